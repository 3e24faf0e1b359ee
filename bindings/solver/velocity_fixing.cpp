// Fixing and freeing node velocity components by region, and the reaction-force condition.
#include <algorithm>
#include <string>

#include "bindings/kit/physical_values.h"
#include "bindings/solver/kelmor_methods.h"
#include "kernel/conditions/static_conditions.h"
#include "kernel/conditions/velocity_fixity.h"

using namespace bkit;

namespace kelmor {

namespace {

// The directions the reader takes; both refusals list them.
const char* const kDirections[] = {"x", "y", "z", "xy", "yz", "zx", "xyz"};

// Joins the entries of kDirections in array order, so that both refusals follow the array when it
// changes. With ", " and no quotes the result is: x, y, z, xy, yz, zx, xyz.
std::string DirectionList(const char* separator, bool quoted) {
    std::string list;
    for (const char* d : kDirections) {
        // The separator goes in front of every entry but the first, which is recognised by the
        // list still being empty. This leaves no separator at the end.
        if (!list.empty()) list += separator;
        list += quoted ? "\"" + std::string(d) + "\"" : std::string(d);
    }
    return list;
}

// Built once, when the program's static objects are initialised. That works because kDirections
// holds only string literals and so is ready before any code runs. This text goes with reading the
// argument; a string that reads well but is not in the list gets the text in DirectionAccepted.
const std::string kDirText =
    "Invalid strDirection argument, you can select from " + DirectionList(", ", false) + ";\r\n";
const std::string kRegionText = "Invalid strRegionDir argument, you can select from x,y,z;\r\n";
const std::string kValueText = "invalid value argument;\r\n";

// A velocity that is no finite number would turn every node it reaches into NaN.
bool VelocityAccepted(double value) {
    return CheckPhysical({{Physical::Finite, "value", value}});
}

// Packs six loose coordinates into the two point arrays that CheckCylinderAxis takes, so that the
// cylinder handlers can test the axis inside their condition chain.
bool Axis_Accepted(double x0, double y0, double z0, double x1, double y1, double z1) {
    const double p1[3] = {x0, y0, z0}, p2[3] = {x1, y1, z1};
    return CheckCylinderAxis(p1, p2);
}

// The direction test, made after every other test of a method.
bool DirectionAccepted(const std::string& direction) {
    // The match is exact, in case and in letter order: "zx" passes, while "ZX", "xz" and an empty
    // string are refused. This is stricter than the condition names of the static conditions,
    // which ignore case.
    for (const char* d : kDirections)
        if (direction == d) return true;
    Fail("Error. The direction could only be " + DirectionList(", ", true) + ". \r\n");
    return false;
}

}  // namespace

// The handlers for fixing and freeing run their tests in one order: read all arguments, test the
// numbers where needed, test the direction, then call the kernel. The || chain stops at the first
// refusal, so a call with both a bad number and a bad direction reports the number.
BKIT_HANDLER(FreeV) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, "Usage: kelmor.FreeV(strDirection, strRegionDir, fLow, fUp);\r\n"))
        return nullptr;
    std::string dir, region;
    double low, up;
    if (!call.Read(
            {Str(0, kDirText, dir), Str(1, kRegionText, region), Num(2, "fLow", low), Num(3, "fUp", up)}) ||
        !DirectionAccepted(dir))
        return nullptr;
    // This is a kernel function, not the C library's free, which takes a single pointer; the four
    // arguments make the difference. The c_str pointers stay valid during the call because dir and
    // region live until the handler returns.
    free(dir.c_str(), region.c_str(), low, up);
    return nullptr;
}

BKIT_HANDLER(FreeVByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: kelmor.FreeVByCoord(strDirection, x0, x1, y0, y1, z0, z1);\r\n"))
        return nullptr;
    std::string dir;
    double x0, x1, y0, y1, z0, z1;
    if (!call.Read({Str(0, kDirText, dir), Num(1, "x0", x0), Num(2, "x1", x1), Num(3, "y0", y0),
                    Num(4, "y1", y1), Num(5, "z0", z0), Num(6, "z1", z1)}) ||
        !DirectionAccepted(dir))
        return nullptr;
    // The label "range" and the letters 'x', 'y' and 'z' mark the bounds that follow them, so each
    // pair must stay behind its own letter.
    free(dir.c_str(), "range", 'x', x0, x1, 'y', y0, y1, 'z', z0, z1);
    return nullptr;
}

BKIT_HANDLER(FreeVByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9},
                    "Usage: kelmor.FreeVByCylinder(strDirection, x0, y0, z0, x1, y1, z1, fRad1, fRad2);\r\n"))
        return nullptr;
    std::string dir;
    double x0, y0, z0, x1, y1, z1, r1, r2;
    // The end points are refused with the box texts, in box order.
    if (!call.Read({Str(0, kDirText, dir), Num(1, "x0", x0), Num(2, "x1", y0), Num(3, "y0", z0),
                    Num(4, "y1", x1), Num(5, "z0", y1), Num(6, "z1", z1), Num(7, "fRad1", r1),
                    Num(8, "fRad2", r2)}) ||
        !Axis_Accepted(x0, y0, z0, x1, y1, z1) || !DirectionAccepted(dir))
        return nullptr;
    // The names are right again at this point: script arguments 1 to 3 are the first end point and
    // 4 to 6 the second, whatever name a refusal used for them.
    free(dir.c_str(), x0, y0, z0, x1, y1, z1, r1, r2);
    return nullptr;
}

BKIT_HANDLER(FreeVByPlane) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {4},
            "Usage: kelmor.FreeVByPlane(strDirection, fArrayOrigin[3], fArrayNormal[3], fTolerance);\r\n"))
        return nullptr;
    std::string dir;
    double origin[3], normal[3], tol;
    if (!call.Read({Str(0, kDirText, dir), List(1, "invalid fArrayOrigin[3] argument.\n", origin, 3),
                    List(2, "invalid fArrayNormal[3] argument.\n", normal, 3), Num(3, "fTolerance", tol)}) ||
        !CheckNonZeroVector("fArrayNormal[3]", normal) || !DirectionAccepted(dir))
        return nullptr;
    // The script gives origin then normal, and the kernel takes normal then origin. The exchange
    // is intended, and since both are double arrays nothing but the order here keeps them apart.
    free(dir.c_str(), normal, origin, tol);
    return nullptr;
}

BKIT_HANDLER(FixBoundVByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8}, "Usage: kelmor.FixBoundVByCoord(strDirection, value, x0, x1, y0, y1, z0, z1);\r\n"))
        return nullptr;
    std::string dir;
    double value, x[2], y[2], z[2];
    if (!call.Read({Str(0, kDirText, dir), NumT(1, kValueText, value), Num(2, "x0", x[0]), Num(3, "x1", x[1]),
                    Num(4, "y0", y[0]), Num(5, "y1", y[1]), Num(6, "z0", z[0]), Num(7, "z1", z[1])}) ||
        !VelocityAccepted(value) || !DirectionAccepted(dir))
        return nullptr;
    // Takes one array of two bounds per axis, unlike the labelled list that FixVByCoord passes for
    // the same script arguments.
    fix_doundary(dir.c_str(), value, x, y, z);
    return nullptr;
}

BKIT_HANDLER(FixVAuto) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1}, "Usage: kelmor.FixVAuto([fTol]);\r\n")) return nullptr;
    // Used when the script gives no argument. It goes through the same test below as a given
    // value.
    double tol = 0.001;
    // The size is tested first so that argument 0 is read only when it exists. With no argument
    // the && ends at once and tol keeps 0.001; with one, a failed read leaves before the kernel is
    // called.
    if (call.Size() == 1 && !call.Read(NumT(0, "invalid fTol argument;\r\n", tol))) return nullptr;
    // Below 0 (or NaN) no face would be chosen, and the fixity would be reported as applied.
    if (!CheckPhysical({{Physical::NonNegative, "fTol", tol}})) return nullptr;
    FixAuto(tol);
    return nullptr;
}

BKIT_HANDLER(FixVByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8}, "Usage: kelmor.FixVByCoord(strDirection, value, x0, x1, y0, y1, z0, z1);\r\n"))
        return nullptr;
    std::string dir;
    double value, x0, x1, y0, y1, z0, z1;
    // The value is argument 1 and the box starts at argument 2, one place later than in
    // FreeVByCoord, which has no value.
    if (!call.Read({Str(0, kDirText, dir), NumT(1, kValueText, value), Num(2, "x0", x0), Num(3, "x1", x1),
                    Num(4, "y0", y0), Num(5, "y1", y1), Num(6, "z0", z0), Num(7, "z1", z1)}) ||
        !VelocityAccepted(value) || !DirectionAccepted(dir))
        return nullptr;
    fix(dir.c_str(), value, "range", 'x', x0, x1, 'y', y0, y1, 'z', z0, z1);
    return nullptr;
}

BKIT_HANDLER(FixV) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5}, "Usage: kelmor.FixV(strDirection, value, strRegionDir, fLow, fUp);\r\n"))
        return nullptr;
    std::string dir, region;
    double value, low, up;
    // The region direction, argument 2, is listed ahead of the value, argument 1. The indexes keep
    // each reader on its own argument.
    if (!call.Read({Str(0, kDirText, dir), Str(2, kRegionText, region), NumT(1, kValueText, value),
                    Num(3, "fLow", low), Num(4, "fUp", up)}))
        return nullptr;
    // Puts the bounds in ascending order, so the script may give them either way round: fLow = 2
    // and fUp = -1 become low = -1 and up = 2. Equal bounds stay as they are.
    if (low > up) std::swap(low, up);
    // Made after the swap, but independent of it: these tests look only at the value and the
    // direction.
    if (!VelocityAccepted(value) || !DirectionAccepted(dir)) return nullptr;
    fix(dir.c_str(), value, region.c_str(), low, up);
    return nullptr;
}

BKIT_HANDLER(FixVBySel) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6}, "Usage: kelmor.FixVBySel(< xFlag, yFlag, zFlag, xValue, yValue, zValue>);\r\n"))
        return nullptr;
    int32_t flag[3];
    double value[3];
    // All six arguments must be readable, even a value whose flag is 0; only the test for a finite
    // number further down depends on the flag.
    if (!call.Read({Int1(0, "xFlag", flag[0]), Int1(1, "yFlag", flag[1]), Int1(2, "zFlag", flag[2]),
                    NumT(3, "invalid xVluae argument;\r\n", value[0]), Num(4, "yValue", value[1]),
                    Num(5, "zValue", value[2])}))
        return nullptr;
    // Entry k belongs to flag k, as do the entries of kValueNames below, so the order x, y, z must
    // be the same in all these arrays.
    static const char* const kFlagText[] = {"xFlag should only be -1, 0, or 1.\r\n",
                                            "yFlag should only be -1, 0, or 1.\r\n",
                                            "zFlag should only be -1, 0, or 1.\r\n"};
    // The flags are checked before the values because the next loop uses them to decide which
    // values matter. With several bad flags, the first in the order x, y, z is the one reported.
    for (int k = 0; k < 3; ++k)
        if (flag[k] < -1 || flag[k] > 1) return Fail(kFlagText[k]);
    // A value is used only where its flag is not 0.
    static const char* const kValueNames[] = {"xValue", "yValue", "zValue"};
    // With flags 1, 0, -1 the x and z values must be finite, while the y value is not tested. It
    // is still handed to the kernel together with its flag 0.
    for (int k = 0; k < 3; ++k)
        if (flag[k] != 0 && !CheckPhysical({{Physical::Finite, kValueNames[k], value[k]}})) return nullptr;
    FixBySel(flag[0], flag[1], flag[2], value[0], value[1], value[2]);
    return nullptr;
}

BKIT_HANDLER(FixVByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {10},
            "Usage: kelmor.FixVByCylinder(strDirection, value, x0, y0, z0, x1, y1, z1, fRad1, fRad2);\r\n"))
        return nullptr;
    std::string dir;
    double value, x0, y0, z0, x1, y1, z1, r1, r2;
    // The end points are refused with the box texts, in box order.
    if (!call.Read({Str(0, kDirText, dir), NumT(1, kValueText, value), Num(2, "x0", x0), Num(3, "x1", y0),
                    Num(4, "y0", z0), Num(5, "y1", x1), Num(6, "z0", y1), Num(7, "z1", z1),
                    Num(8, "fRad1", r1), Num(9, "fRad2", r2)}) ||
        !VelocityAccepted(value) || !Axis_Accepted(x0, y0, z0, x1, y1, z1) || !DirectionAccepted(dir))
        return nullptr;
    // The velocity value comes before the end points and radii; otherwise the arguments are those
    // of the cylinder form of free.
    fix(dir.c_str(), value, x0, y0, z0, x1, y1, z1, r1, r2);
    return nullptr;
}

BKIT_HANDLER(FixVByGroupInterface) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: kelmor.FixVByGroupInterface(strDirection, value, iGroup1, iGroup2);\r\n"))
        return nullptr;
    std::string dir;
    double value;
    int32_t g1, g2;
    if (!call.Read({Str(0, kDirText, dir), NumT(1, kValueText, value), Int(2, "iGroup1", g1),
                    Int(3, "iGroup2", g2)}) ||
        !VelocityAccepted(value) || !DirectionAccepted(dir))
        return nullptr;
    // The region is given by two group numbers instead of coordinates, so the only tests after the
    // read are those of the value and the direction.
    fix_by_group(dir.c_str(), value, g1, g2);
    return nullptr;
}

BKIT_HANDLER(FixVByPlane) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({5},
                                     "Usage: kelmor.FixVByPlane(strDirection, value, fArrayOrigin[3], "
                                     "fArrayNormal[3], fTolerance);\r\n"))
        return nullptr;
    std::string dir;
    double value, origin[3], normal[3], tol;
    // A non-finite velocity is refused before a zero normal, and both before an unknown direction.
    // The tolerance is only read here and passed on.
    if (!call.Read({Str(0, kDirText, dir), NumT(1, kValueText, value),
                    List(2, "invalid fArrayOrigin[3] argument.\n", origin, 3),
                    List(3, "invalid fArrayNormal[3] argument.\n", normal, 3), Num(4, "fTolerance", tol)}) ||
        !VelocityAccepted(value) || !CheckNonZeroVector("fArrayNormal[3]", normal) || !DirectionAccepted(dir))
        return nullptr;
    fix(dir.c_str(), value, normal, origin, tol);
    return nullptr;
}

BKIT_HANDLER(ApplyReactForceByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: kelmor.ApplyReactForceByCoord(strDirection, x0, x1, y0, y1, z0, z1);\r\n"))
        return nullptr;
    std::string dir;
    double x0, x1, y0, y1, z0, z1;
    if (!call.Read({Str(0, kDirText, dir), Num(1, "x0", x0), Num(2, "x1", x1), Num(3, "y0", y0),
                    Num(4, "y1", y1), Num(5, "z0", z0), Num(6, "z1", z1)}) ||
        !DirectionAccepted(dir))
        return nullptr;
    // Takes a direction and a box like FreeVByCoord, but as plain numbers without labels, so the
    // order of the six bounds alone says which axis each belongs to.
    ApplyReactForceByCoordKernel(dir.c_str(), x0, x1, y0, y1, z0, z1);
    return nullptr;
}

}  // namespace kelmor
