// The `pfly` methods: fragment shape and air drag, penetration and glue targets, natural
// fragmentation, shape correction, charge ratio and shell mass, and the flight statistics.
#include "bindings/extensions/pfly_methods.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "bindings/kit/binding_kit.h"
#include "kernel/particles/flight_setup.h"
#include "kernel/particles/flight_stats.h"

namespace {

// A number that must be above 0.0, tested after it was read.
bool Positive(double v, const char* name) {
    // The test is written as "above zero" so that a NaN fails it too: any comparison with NaN is
    // false, and control falls through to the message.
    if (v > 0.0) return true;
    bkit::Fail(std::string("\"") + name + "\" should be larger than 0.0.\r\n");
    return false;
}

// The optional end points at `first` and `first + 1`: read when the call has them.
bool Ends(const bkit::Call& call, int first, double e1[3], double e2[3], bool& given) {
    // The caller's argument count decides this. With `first` 7, a call of 7 arguments gives 7 > 7,
    // so false, and a call of 9 gives true. When false, e1 and e2 keep the zeros the caller put
    // there, and the kernel is told through `given`.
    given = call.Size() > first;
    if (!given) return true;
    if (!call.Read({bkit::List(first, "invalid afEnd1 argument.\n", e1, 3),
                    bkit::List(first + 1, "invalid afEnd2 argument.\n", e2, 3)}))
        return false;
    // This is the squared distance between the two points. No root is needed because only zero
    // matters: (0,0,0) and (3,4,0) give 25 and pass, while two equal points give 0 and are
    // refused.
    const double d = (e1[0] - e2[0]) * (e1[0] - e2[0]) + (e1[1] - e2[1]) * (e1[1] - e2[1]) +
                     (e1[2] - e2[2]) * (e1[2] - e2[2]);
    if (d == 0.0) {
        bkit::Fail("Error. Two points with same coordinate.\r\n");
        return false;
    }
    return true;
}

// Reads two group numbers from neighbouring slots and hands them back in ascending order, so a
// script may name them either way round: 9 and 3 become 3 and 9. Equal numbers are accepted and
// describe a single group. On a failed read nothing is swapped and the caller must stop.
bool Ordered_Groups(const bkit::Call& call, int first, const char* low, const char* up, int32_t& lo,
                    int32_t& hi) {
    if (!call.Read({bkit::Grp(first, low, lo), bkit::Grp(first + 1, up, hi)})) return false;
    if (lo > hi) std::swap(lo, hi);
    return true;
}

// Reports the bad code itself, so a caller only has to return when this gives false. SetShapePara
// and FragShapeCorrect share it, which keeps their accepted codes the same.
bool Shape_Code(int32_t shape) {
    if (shape >= 1 && shape <= 4) return true;
    bkit::Fail("\"iShape\" should only be 1(Ball), 2(Cube), 3(Cylinder), or 4(Prism).\r\n");
    return false;
}

// A pair read as a number list of 2, refused when equal, put in ascending order.
bool Range(const bkit::Call& call, int i, const char* name, double out[2]) {
    // `name` goes into both the read message and the message for equal components, so the text
    // matches the argument in the usage line.
    if (!call.Read(bkit::List(i, std::string("invalid ") + name + "[2] argument.\n", out, 2))) return false;
    if (out[0] == out[1]) {
        bkit::Fail(std::string("Error. Two components of \"") + name + "[2]\" are the same.\r\n");
        return false;
    }
    // Equal values have already been refused, so out[0] < out[1] holds strictly for ordinary
    // numbers after this line: {5, 2} leaves as {2, 5}.
    if (out[0] > out[1]) std::swap(out[0], out[1]);
    return true;
}

// CrtPeneTarget and CrtGlueTarget.
bool Target(const bkit::Call& call, double c[3], double& rad, double h[2]) {
    // Reads the six arguments both target methods take, so the two handlers differ only in the
    // kernel function they call. The outputs are meant for use only after a true result, since the
    // callers leave them uninitialised.
    if (!call.Read({bkit::Num(0, "fx", c[0]), bkit::Num(1, "fy", c[1]), bkit::Num(2, "fz", c[2]),
                    bkit::Num(3, "frad", rad), bkit::Num(4, "fHLow", h[0]), bkit::Num(5, "fHUp", h[1])}))
        return false;
    if (!Positive(rad, "frad")) return false;
    // The height limits are put in ascending order but, unlike the pairs in Range, may be equal.
    if (h[0] > h[1]) std::swap(h[0], h[1]);
    return true;
}

}  // namespace

namespace pfly {

// The checks run in steps: shape code, then the three sizes, then the groups. The kernel is called
// only when all of them pass, so a refused call changes nothing there. The handler returns nullptr
// on success and on failure alike, so a null return says nothing about the outcome.
BKIT_HANDLER(SetShapePara) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6}, "Usage: pfly.SetShapePara( <iShape, fEquiR, fMass, fEquiArea, iGrpL, iGrpU> );\r\n"))
        return nullptr;
    int32_t shape = 0, lo = 0, hi = 0;
    double r = 0, m = 0, a = 0;
    // The || matters: Shape_Code looks at `shape` only after the read succeeded. Otherwise it
    // would judge the initial 0 and add a second, misleading message.
    if (!call.Read(bkit::Grp(0, "iShape", shape)) || !Shape_Code(shape)) return nullptr;
    if (!call.Read({bkit::Num(1, "fEquiR", r), bkit::Num(2, "fMass", m), bkit::Num(3, "fEquiArea", a)}))
        return nullptr;
    if (!Positive(r, "fEquiR") || !Positive(m, "fMass") || !Positive(a, "fEquiArea")) return nullptr;
    if (!Ordered_Groups(call, 4, "iGrpL", "iGrpU", lo, hi)) return nullptr;
    bkit::Refused(Ball_Set_ShapePara(shape, r, m, a, lo, hi), "Failed to run pfly.SetShapePara.\r\n");
    return nullptr;
}

// The meaning of the fourth argument depends on the third. Types 1 to 3 take a number above zero,
// and type 4 takes a file name. The type therefore has to be read and checked before slot 3 is
// touched.
BKIT_HANDLER(SetFlyPara) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: pfly.SetFlyPara( <fDensity, fHeight, iDragCoeffType, GenPara> );\r\n"))
        return nullptr;
    double density = 0, height = 0;
    int32_t type = 0;
    if (!call.Read({bkit::Num(0, "fDensity", density), bkit::Num(1, "fHeight", height)})) return nullptr;
    if (!Positive(density, "fDensity") || !call.Read(bkit::Grp(2, "iDragCoeffType", type))) return nullptr;
    if (type < 1 || type > 4)
        return bkit::Fail(
            "\"iDragCoeffType\" should only be 1(Constant coefficient), 2(Mach coefficient), 3(Reynold "
            "coefficient), or 4(User defined coefficient).\r\n");
    int result = 0;
    if (type == 4) {
        std::string path;
        if (!call.Read(bkit::Str(3, "invalid filename argument\r\n", path))) return nullptr;
        // `path` lives only in this block, so its c_str() pointer is valid for this call and no
        // longer.
        result = Ball_Set_AirResistPraByUdfFILE(density, height, 4, path.c_str());
    } else {
        double para = 0;
        if (!call.Read(bkit::Num(3, "fGenPara", para)) || !Positive(para, "fGenPara")) return nullptr;
        result = Ball_Set_AirResistPra(density, height, type, para);
    }
    // Both branches leave their kernel result in `result`, and only -1 counts as a failure. The 0
    // it starts with is overwritten in either branch.
    if (result == -1) return bkit::FailWithReason("Failed to run \"pfly.SetFlyPara(<>)\".\r\n");
    return nullptr;
}

// Target has ordered the heights by the time the kernel sees them, so h[0] is the lower limit even
// if the script gave fHLow and fHUp the other way round.
BKIT_HANDLER(CrtPeneTarget) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6}, "Usage: pfly.CrtPeneTarget( <fx, fy, fz, frad, fHLow, fHUp> );\r\n"))
        return nullptr;
    double c[3], rad, h[2];
    if (!Target(call, c, rad, h)) return nullptr;
    bkit::Refused(Ball_Set_PeneCircleTargetPlate(c, rad, h[0], h[1]),
                  "Failed to run pfly.CrtPeneTarget.\r\n");
    return nullptr;
}

// Takes the same arguments under the same checks as CrtPeneTarget; a change to Target affects both
// methods.
BKIT_HANDLER(CrtGlueTarget) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6}, "Usage: pfly.CrtGlueTarget( <fx, fy, fz, frad, fHLow, fHUp> );\r\n"))
        return nullptr;
    double c[3], rad, h[2];
    if (!Target(call, c, rad, h)) return nullptr;
    bkit::Refused(Ball_Set_GluePlate(c, rad, h[0], h[1]), "Failed to run pfly.CrtGlueTarget.\r\n");
    return nullptr;
}

// Each number is read and checked before the next one is read, so the message concerns the first
// bad argument in script order. The two end points are optional, and they come as a pair after the
// seven required arguments.
BKIT_HANDLER(GenFragments) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {7, 9},
            "Usage: pfly.GenFragments( <fDensity, iAverNo, fMu, fBegMass, fMassStep, iGrpLow, iGrpUp [, "
            "afEnd1[3], afEnd2[3]]  > );\r\n"))
        return nullptr;
    // The end points start at zero because Ends leaves them alone when the call omits them, and
    // they are passed to the kernel in either case together with `given`.
    double density = 0, mu = 0, m0 = 0, dm = 0, e1[3] = {0, 0, 0}, e2[3] = {0, 0, 0};
    int32_t n0 = 0, lo = 0, hi = 0;
    bool given = false;
    if (!call.Read(bkit::Num(0, "fDensity", density)) || !Positive(density, "fDensity")) return nullptr;
    if (!call.Read(bkit::Grp(1, "iAverNo", n0))) return nullptr;
    if (n0 < 1) return bkit::Fail("\"iAverNo\" should be larger than 0.\r\n");
    if (!call.Read(bkit::Num(2, "fMu", mu)) || !Positive(mu, "fMu")) return nullptr;
    if (!call.Read(bkit::Num(3, "fBegMass", m0)) || !Positive(m0, "fBegMass")) return nullptr;
    if (!call.Read(bkit::Num(4, "fMassStep", dm)) || !Positive(dm, "fMassStep")) return nullptr;
    // The groups sit in slots 5 and 6, so the optional points start at slot 7. Adding a required
    // argument means moving this index and both accepted counts.
    if (!Ordered_Groups(call, 5, "iGrpLow", "iGrpUp", lo, hi) || !Ends(call, 7, e1, e2, given))
        return nullptr;
    bkit::Refused(Ball_Gen_Nature_Fragments(density, n0, mu, m0, dm, lo, hi, e1, e2, given),
                  "Failed to run pfly.GenFragments.\r\n");
    return nullptr;
}

BKIT_HANDLER(FragShapeCorrect) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3, 4}, "Usage: pfly.FragShapeCorrect( <fL1Ratio, fL2Ratio, fL3Ratio [, iShape]> );\r\n"))
        return nullptr;
    double l[3];
    if (!call.Read(
            {bkit::Num(0, "fL1Ratio", l[0]), bkit::Num(1, "fL2Ratio", l[1]), bkit::Num(2, "fL3Ratio", l[2])}))
        return nullptr;
    // The condition is a negated conjunction rather than three "<= 0" tests, so a NaN ratio is
    // refused as well.
    if (!(l[0] > 0.0 && l[1] > 0.0 && l[2] > 0.0))
        return bkit::Fail("\"fL1Ratio\", \"fL2Ratio\" and \"fL3Ratio\" should be larger than zero.\r\n");
    // The default, 4 (Prism), applies when the call has three arguments. It is one of the codes
    // Shape_Code accepts, so only a code given by the script needs the check below.
    int32_t shape = 4;
    if (call.Size() == 4 && (!call.Read(bkit::Grp(3, "iShape", shape)) || !Shape_Code(shape))) return nullptr;
    bkit::Refused(Ball_Fragments_Shape_Correct(l[0], l[1], l[2], shape),
                  "Failed to run pfly.FragShapeCorrect.\r\n");
    return nullptr;
}

BKIT_HANDLER(CalChargeRatio) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({2, 4},
                    "Usage: pfly.CalChargeRatio( <fDensRatio, iChargeGrp [, afEnd1[3], afEnd2[3]]  > );\r\n"))
        return nullptr;
    double ratio = 0, e1[3] = {0, 0, 0}, e2[3] = {0, 0, 0};
    int32_t group = 0;
    bool given = false;
    if (!call.Read(bkit::Num(0, "fDensRatio", ratio)) || !Positive(ratio, "fDensRatio")) return nullptr;
    if (!call.Read(bkit::Grp(1, "iChargeGrp", group)) || !Ends(call, 2, e1, e2, given)) return nullptr;
    const double value = Ball_Cal_Charge_Ratio(ratio, group, e1, e2, given);
    // A negative kernel result is the failure signal, so it must be caught before the conversion.
    // Zero is a valid ratio and is returned to the script.
    if (value < 0.0) return bkit::Fail("\"pfly.CalChargeRatio();\" run error.\r\n");
    return bkit::Number(value, "invalid value argument when converting.\r\n");
}

// Follows the same path as CalChargeRatio, but takes a range of groups instead of one, which moves
// the optional end points from slot 2 to slot 3.
BKIT_HANDLER(CalShellMass) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {3, 5},
            "Usage: pfly.CalShellMass( <fShellDens, iShellGrpL, iShellGrpU [, afEnd1[3], afEnd2[3]]  > "
            ");\r\n"))
        return nullptr;
    double density = 0, e1[3] = {0, 0, 0}, e2[3] = {0, 0, 0};
    int32_t lo = 0, hi = 0;
    bool given = false;
    if (!call.Read(bkit::Num(0, "fShellDens", density)) || !Positive(density, "fShellDens")) return nullptr;
    if (!Ordered_Groups(call, 1, "iShellGrpL", "iShellGrpU", lo, hi) || !Ends(call, 3, e1, e2, given))
        return nullptr;
    const double value = Ball_Cal_Shell_Mass(density, lo, hi, e1, e2, given);
    // As with the charge ratio, only a negative value means failure; a mass of 0 goes back to the
    // script as a result.
    if (value < 0.0) return bkit::Fail("\"pfly.CalShellMass();\" run error.\r\n");
    return bkit::Number(value, "invalid value argument when converting.\r\n");
}

BKIT_HANDLER(ExportPeneTargetInfo) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {3, 4},
            "Usage: pfly.ExportPeneTargetInfo( <fFlyAngle, fCriEnergy, fEffectDens [, iExportTargetFlag]> "
            ");\r\n"))
        return nullptr;
    double angle = 0, energy = 0, dens = 0;
    if (!call.Read({bkit::Num(0, "fFlyAngle", angle), bkit::Num(1, "fCriEnergy", energy),
                    bkit::Num(2, "fEffectDens", dens)}))
        return nullptr;
    if (!Positive(angle, "fFlyAngle") || !Positive(energy, "fCriEnergy") || !Positive(dens, "fEffectDens"))
        return nullptr;
    // Omitting the fourth argument is the same as passing 1.
    int32_t flag = 1;
    if (call.Size() == 4 && !call.Read(bkit::Grp(3, "iExportTargetFlag", flag))) return nullptr;
    // The flag is reduced to 0 or 1 before the call, so a script value of -3 or 7 reaches the
    // kernel as 1.
    bkit::Refused(Ball_Export_PeneCircleTargetPlateInfo(angle, energy, dens, flag != 0 ? 1 : 0),
                  "Failed to run pfly.ExportPeneTargetInfo.\r\n");
    return nullptr;
}

// The usage line writes the method as a script calls it (pfly.Name), as every other one does.
BKIT_HANDLER(ExportGroundTargetInfo) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {7, 8},
            "Usage: pfly.ExportGroundTargetInfo( <fCriE, fx[2], fz[2], divno[2], fTargetB[2], iGrpL, iGrpU "
            "[, iExportFlag] > );\r\n"))
        return nullptr;
    double e = 0, x[2], z[2], band[2];
    int32_t div[2] = {0, 0}, lo = 0, hi = 0, flag = 1;
    if (!call.Read(bkit::Num(0, "fCriE", e)) || !Positive(e, "fCriE")) return nullptr;
    // Both horizontal ranges must have two different ends and arrive in ascending order, so each
    // has a width that can be divided into cells.
    if (!Range(call, 1, "fx", x) || !Range(call, 2, "fz", z)) return nullptr;
    if (!call.Read(bkit::IntList(3, "invalid divno[3] argument.\n", div, 2))) return nullptr;
    // At least one cell is required in each direction; a count of 0 or less would leave a range
    // with no cells.
    if (div[0] < 1 || div[1] < 1)
        return bkit::Fail("Error. The component of \"divno\" should be larger than 0.\r\n");
    if (!Range(call, 4, "fTargetB", band) || !Ordered_Groups(call, 5, "iGrpL", "iGrpU", lo, hi))
        return nullptr;
    if (call.Size() == 8 && !call.Read(bkit::Grp(7, "iExportFlag", flag))) return nullptr;
    // The script gives no limits for y, so the range is made wide enough to take in practically
    // any height, and the single y cell below keeps it undivided.
    const double y[2] = {-1.0e20, 1.0e20};
    // The script's two counts belong to x and z, so the second moves to index 2: divno {10, 20}
    // becomes {10, 1, 20}, which is 200 cells.
    const int32_t cells[3] = {div[0], 1, div[1]};
    bkit::Refused(Ball_FlyInfoExport(e, x, y, z, cells, band, lo, hi, flag != 0 ? 1 : 0),
                  "Failed to run pfly.ExportGroundTargetInfo.\r\n");
    return nullptr;
}

BKIT_HANDLER(ExportGroundStatiInfo) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {8},
            "Usage: pfly.ExportGroundStatiInfo( <fcx, fcy, fcz, fRadBegin, fRadStep, iRadNo, iGrpL, iGrpU> "
            ");\r\n"))
        return nullptr;
    double c[3], begin = 0, step = 0;
    int32_t n = 0, groups[2] = {0, 0};
    if (!call.Read({bkit::Num(0, "fcx", c[0]), bkit::Num(1, "fcy", c[1]), bkit::Num(2, "fcz", c[2]),
                    bkit::Num(3, "fRadBegin", begin), bkit::Num(4, "fRadStep", step)}))
        return nullptr;
    if (!Positive(begin, "fRadBegin") || !Positive(step, "fRadStep")) return nullptr;
    if (!call.Read(bkit::Grp(5, "iRadNo", n))) return nullptr;
    if (n < 1) return bkit::Fail("\"iRadNo\" should be larger than 0.\r\n");
    // The two array elements are passed by reference, so `groups` itself ends up in ascending
    // order and can go to the kernel as one array.
    if (!Ordered_Groups(call, 6, "iGrpL", "iGrpU", groups[0], groups[1])) return nullptr;
    bkit::Refused(Ball_InfoCircleOutput(c, begin, step, n, groups),
                  "Failed to run pfly.ExportGroundStatiInfo.\r\n");
    return nullptr;
}

}  // namespace pfly

// Each row ties the name a script uses to its handler, and every handler goes through
// bkit::Refusing. A new method needs a row here as well as a handler. The include of
// pfly_methods.h has to stay: a const object at namespace scope has internal linkage unless an
// extern declaration is seen first.
const CFuncInfo kPflyMethods[] = {
    {u"SetShapePara", bkit::Refusing<pfly::SetShapePara>},
    {u"SetFlyPara", bkit::Refusing<pfly::SetFlyPara>},
    {u"CrtPeneTarget", bkit::Refusing<pfly::CrtPeneTarget>},
    {u"CrtGlueTarget", bkit::Refusing<pfly::CrtGlueTarget>},
    {u"GenFragments", bkit::Refusing<pfly::GenFragments>},
    {u"FragShapeCorrect", bkit::Refusing<pfly::FragShapeCorrect>},
    {u"CalChargeRatio", bkit::Refusing<pfly::CalChargeRatio>},
    {u"CalShellMass", bkit::Refusing<pfly::CalShellMass>},
    {u"ExportPeneTargetInfo", bkit::Refusing<pfly::ExportPeneTargetInfo>},
    {u"ExportGroundTargetInfo", bkit::Refusing<pfly::ExportGroundTargetInfo>},
    {u"ExportGroundStatiInfo", bkit::Refusing<pfly::ExportGroundStatiInfo>},
};
// The count is taken from the array itself, so it follows when rows are added or removed.
const std::size_t kPflyMethodCount = std::size(kPflyMethods);
