// Interface materials: normal and shear stiffness, friction angle, cohesion and tensile strength
// of interface springs, on all springs, by groups, box, plane, direction, cylinder, segment,
// fitted path or the current face selection; free springs by group range.
#include <string>
#include <utility>

#include "bindings/kit/physical_values.h"
#include "bindings/solver/kelmor_methods.h"
#include "kernel/contacts/interface_models.h"

using namespace bkit;

namespace kelmor {

namespace {

const std::string kOriginText = "invalid fArrayOrigin[3] argument.\n";
const std::string kNormalText = "invalid fArrayNormal[3] argument.\n";
const std::string kCoord1Text = "invalid fArrayCoord1[3] argument.\n";
const std::string kCoord2Text = "invalid fArrayCoord2[3] argument.\n";

// The five leading properties.
bool ReadMaterial(const Call& call, JointMaterial& m) {
    // Positions 0 to 4 are fixed, so in each handler that calls this the further arguments start
    // at 5. The order of work is count, this read, the handler's own reads, the physical checks
    // and then the kernel.
    return call.Read({Num(0, "normallstiff", m.Kn), Num(1, "shearstiff", m.Ks),
                      Num(2, "friction", m.FrictionAngle), Num(3, "cohesion", m.Cohesion),
                      Num(4, "tension", m.Tension)});
}

// After every argument is read, before the kernel call: the friction angle and the strengths.
bool Physical_Joint(const JointMaterial& m) {
    // The stiffnesses, cohesion and tension go through the NonNegative test and friction through
    // the Angle test. False makes the caller return before its kernel call, so no spring gets part
    // of a refused material.
    return CheckPhysical({{Physical::NonNegative, "normallstiff", m.Kn},
                          {Physical::NonNegative, "shearstiff", m.Ks},
                          {Physical::Angle, "friction", m.FrictionAngle},
                          {Physical::NonNegative, "cohesion", m.Cohesion},
                          {Physical::NonNegative, "tension", m.Tension}});
}

// x0, x1, y0, y1, z0, z1 from `first` on, as three ranges.
bool ReadBox(const Call& call, int first, double xr[2], double yr[2], double zr[2]) {
    // The material handlers pass first = 5: arguments 5 and 6 fill xr, 7 and 8 fill yr, 9 and 10
    // fill zr.
    return call.Read({Num(first, "x0", xr[0]), Num(first + 1, "x1", xr[1]), Num(first + 2, "y0", yr[0]),
                      Num(first + 3, "y1", yr[1]), Num(first + 4, "z0", zr[0]), Num(first + 5, "z1", zr[1])});
}

// Optional iGroup [, jGroup] at `first`: one group is both ends.
bool ReadOptionalGroups(const Call& call, int first, int32_t& g1, int32_t& g2) {
    // Number of group arguments present. With first = 5, six arguments give 1 and seven give 2. At
    // 0 neither branch runs and g1 and g2 keep the values the caller put in, so the caller must
    // set its defaults beforehand.
    const int n = call.Size() - first;
    if (n == 1) {
        if (!call.Read(Int(first, "iGroup", g1))) return false;
        g2 = g1;
    } else if (n == 2) {
        if (!call.Read(
                {IntT(first, "invalid iGroup argument.\r\n", "iGroupLow argument must be integer.\r\n", g1),
                 IntT(first + 1, "invalid jGroup argument.\r\n", "iGroupUp argument must be integer.\r\n",
                      g2)}))
            return false;
    }
    return true;
}

// The five and two points.
using PathCall = void (*)(const JointMaterial&, const double*, const double*);
// Body of both fitted-path handlers: they have the same seven arguments and differ in usage text
// and kernel function. A function passed as apply must match PathCall exactly.
JsValueRef MaterialAlongPath(JsValueRef* argv, unsigned short argc, const char* usage, PathCall apply) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({7}, usage)) return nullptr;
    JointMaterial m{};
    double p1[3], p2[3];
    if (!ReadMaterial(call, m) || !call.Read({List(5, kCoord1Text, p1, 3), List(6, kCoord2Text, p2, 3)}))
        return nullptr;
    if (!Physical_Joint(m)) return nullptr;
    apply(m, p1, p2);
    return nullptr;
}

}  // namespace

BKIT_HANDLER(SetIMat) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5, 6, 7},
                    "Usage: kelmor.SetIMat(normallstiff, shearstiff, friction, cohesion, tension); // case "
                    "insensitive.\n"))
        return nullptr;
    JointMaterial m{};
    int32_t g1 = 0, g2 = 0;
    // Runs left to right: material, groups, then the physical test, stopping at the first failure.
    // The test needs all five values, so it cannot move in front of ReadMaterial.
    if (!ReadMaterial(call, m) || !ReadOptionalGroups(call, 5, g1, g2) || !Physical_Joint(m)) return nullptr;
    // Without groups the overload for all springs is used; g1 and g2 are still 0 there and would
    // otherwise name group 0. Six arguments ending in 2 give jprop(m, 2, 2), seven ending in 2, 5
    // give jprop(m, 2, 5).
    if (call.Size() == 5)
        jprop(m);
    else
        jprop(m, g1, g2);
    return nullptr;
}

BKIT_HANDLER(SetBoundIMat) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {3, 4, 5},
            "Usage: kelmor.SetBoundIMat(normallstiff, shearstiff, friction [, iGroup [, jGroup]]); \n"))
        return nullptr;
    double kn, ks, friction;
    // The range used when no group is given; ReadOptionalGroups leaves it alone in that case. A
    // group number beyond these limits would fall outside it.
    int32_t g1 = -100000000, g2 = 100000000;
    if (!call.Read({Num(0, "normallstiff", kn), Num(1, "shearstiff", ks), Num(2, "friction", friction)}) ||
        !ReadOptionalGroups(call, 3, g1, g2) ||
        !CheckPhysical({{Physical::NonNegative, "normallstiff", kn},
                        {Physical::NonNegative, "shearstiff", ks},
                        {Physical::Angle, "friction", friction}}))
        return nullptr;
    // The script may give the groups in either order: 7, 3 becomes the range 3 to 7. SetIMat
    // passes its pair on as given.
    if (g1 > g2) std::swap(g1, g2);
    SetBoundJointProp(kn, ks, friction, g1, g2);
    return nullptr;
}

BKIT_HANDLER(SetIMatBySel) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7},
                    "Usage: kelmor.SetIMatBySel(<normallstiff, shearstiff, friction, cohesion, tension, "
                    "fTenF, fSheF>); // case insensitive.\n"))
        return nullptr;
    JointMaterial m{};
    double gt, gs;
    // These two values are not stored in m; they are read after the material and go to the kernel
    // next to it.
    if (!ReadMaterial(call, m) || !call.Read({Num(5, "fTenF", gt), Num(6, "fSheF", gs)})) return nullptr;
    if (!Physical_Joint(m)) return nullptr;
    jprop_bysel(m, gt, gs);
    return nullptr;
}

BKIT_HANDLER(SetIMatByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {11},
            "Usage: kelmor.SetIMatByCoord(normallstiff, shearstiff, friction, cohesion, tension, x0, x1, "
            "y0, y1, z0, z1); // case insensitive.\n"))
        return nullptr;
    JointMaterial m{};
    double xr[2], yr[2], zr[2];
    if (!ReadMaterial(call, m) || !ReadBox(call, 5, xr, yr, zr)) return nullptr;
    if (!Physical_Joint(m)) return nullptr;
    // Six separate numbers select the box overload of jprop. The handlers that combine the box
    // with a direction or plane pass the three arrays instead.
    jprop(m, xr[0], xr[1], yr[0], yr[1], zr[0], zr[1]);
    return nullptr;
}

BKIT_HANDLER(SetIMatByCoordAndDirection) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({12},
                    "Usage: kelmor.SetIMatByCoordAndDirection(normallstiff, shearstiff, friction, cohesion, "
                    "tension, x0, x1, y0, y1, z0, z1, fArrayNormal[3]); // case insensitive.\n"))
        return nullptr;
    JointMaterial m{};
    double xr[2], yr[2], zr[2], direction[3];
    if (!ReadMaterial(call, m) || !ReadBox(call, 5, xr, yr, zr) ||
        !call.Read(List(11, kNormalText, direction, 3)))
        return nullptr;
    if (!Physical_Joint(m)) return nullptr;
    // The three ranges and the direction are all arrays of double, so their order decides their
    // meaning and the compiler cannot catch a mix-up.
    jprop(m, xr, yr, zr, direction);
    return nullptr;
}

BKIT_HANDLER(SetIMatByCoordAndPlane) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {14},
            "Usage: kelmor.SetIMatByCoordAndPlane(normallstiff, shearstiff, friction, cohesion, tension, "
            "x0, x1, y0, y1, z0, z1, fArrayOrigin[3], fArrayNormal[3], fTolerance); // case "
            "insensitive.\n"))
        return nullptr;
    JointMaterial m{};
    double xr[2], yr[2], zr[2], origin[3], normal[3], tol;
    if (!ReadMaterial(call, m) || !ReadBox(call, 5, xr, yr, zr) ||
        !call.Read(
            {List(11, kOriginText, origin, 3), List(12, kNormalText, normal, 3), Num(13, "fTolerance", tol)}))
        return nullptr;
    // The normal is looked at only after the material has passed, so a bad friction angle is
    // refused before a zero normal is.
    if (!Physical_Joint(m) || !CheckNonZeroVector("fArrayNormal[3]", normal)) return nullptr;
    // Normal before origin, although the script gives the origin as argument 11 and the normal as
    // argument 12.
    jprop(m, xr, yr, zr, normal, origin, tol);
    return nullptr;
}

BKIT_HANDLER(SetIMatByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {13},
            "Usage: kelmor.SetIMatByCylinder(normallstiff, shearstiff, friction, cohesion, tension, x0, "
            "y0, z0, x1, y1, z1, fRad1, fRad2); // case insensitive.\n"))
        return nullptr;
    JointMaterial m{};
    double x0, y0, z0, x1, y1, z1, r1, r2;
    if (!ReadMaterial(call, m) ||
        !call.Read({Num(5, "x0", x0), Num(6, "y0", y0), Num(7, "z0", z0), Num(8, "x1", x1), Num(9, "y1", y1),
                    Num(10, "z1", z1), Num(11, "fRad1", r1), Num(12, "fRad2", r2)}))
        return nullptr;
    // Points built for CheckCylinderAxis alone; jprop takes the same coordinates one by one.
    const double p1[3] = {x0, y0, z0}, p2[3] = {x1, y1, z1};
    if (!Physical_Joint(m) || !CheckCylinderAxis(p1, p2)) return nullptr;
    jprop(m, x0, y0, z0, x1, y1, z1, r1, r2);
    return nullptr;
}

BKIT_HANDLER(SetIMatByDirection) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7},
                    "Usage: kelmor.SetIMatByDirection(normallstiff, shearstiff, friction, cohesion, tension, "
                    "fArrayNormal[3], fTolerance); // case insensitive.\n"))
        return nullptr;
    JointMaterial m{};
    double normal[3], tol;
    if (!ReadMaterial(call, m) || !call.Read({List(5, kNormalText, normal, 3), Num(6, "fTolerance", tol)}))
        return nullptr;
    if (!Physical_Joint(m)) return nullptr;
    // One array and one number select the direction overload; the plane overload has two arrays
    // before the number.
    jprop(m, normal, tol);
    return nullptr;
}

BKIT_HANDLER(SetIMatByGroupAndPlane) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {9},
            "Usage: kelmor.SetIMatByGroupAndPlane(normallstiff, shearstiff, friction, cohesion, tension, "
            "fArrayOrigin[3], fArrayNormal[3], fTolerance, iGroup); // case insensitive.\n"))
        return nullptr;
    JointMaterial m{};
    double origin[3], normal[3], tol;
    int32_t group = 0;
    if (!ReadMaterial(call, m) ||
        !call.Read({List(5, kOriginText, origin, 3), List(6, kNormalText, normal, 3),
                    Num(7, "fTolerance", tol), Int(8, "iGroup", group)}))
        return nullptr;
    if (!Physical_Joint(m) || !CheckNonZeroVector("fArrayNormal[3]", normal)) return nullptr;
    // The trailing group is what sets this call apart from the one in SetIMatByPlane, which takes
    // the same plane and tolerance and no group.
    jprop(m, normal, origin, tol, group);
    return nullptr;
}

BKIT_HANDLER(SetIMatByGroupInterface) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {7},
            "Usage: kelmor.SetIMatByGroupInterface(normallstiff, shearstiff, friction, cohesion, tension, "
            "iGroup1, iGroup2); // case insensitive.\n"))
        return nullptr;
    JointMaterial m{};
    int32_t g1 = 0, g2 = 0;
    if (!ReadMaterial(call, m) || !call.Read({Int(5, "iGroup1", g1), Int(6, "iGroup2", g2)})) return nullptr;
    if (!Physical_Joint(m)) return nullptr;
    // The same overload as in SetIMat with two groups: 3 and 4 as the last arguments give jprop(m,
    // 3, 4) from both handlers. A change to that overload therefore affects both.
    jprop(m, g1, g2);
    return nullptr;
}

BKIT_HANDLER(SetIMatByLine) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8},
                    "Usage: kelmor.SetIMatByLine(normallstiff, shearstiff, friction, cohesion, tension, "
                    "fArrayCoord1[3], fArrayCoord2[3], fTolerance); // case insensitive.\n"))
        return nullptr;
    JointMaterial m{};
    double p1[3], p2[3], tol;
    if (!ReadMaterial(call, m) ||
        !call.Read({List(5, kCoord1Text, p1, 3), List(6, kCoord2Text, p2, 3), Num(7, "fTolerance", tol)}))
        return nullptr;
    if (!Physical_Joint(m)) return nullptr;
    // Needs a function name of its own: two arrays and a number passed to jprop would choose the
    // plane overload and take the points for a normal and an origin.
    jprop_2CoordDist(m, p1, p2, tol);
    return nullptr;
}

BKIT_HANDLER(SetIMatByLineFit1) {
    // The fitted forms take no tolerance: where SetIMatByLine has eight arguments, these have
    // seven.
    return MaterialAlongPath(argv, argc,
                             "Usage: kelmor.SetIMatByLineFit1(normallstiff, shearstiff, friction, cohesion, "
                             "tension, fArrayCoord1[3], fArrayCoord2[3]); // case insensitive.\n",
                             jprop_2CoordDistFit);
}

BKIT_HANDLER(SetIMatByLineFit2) {
    return MaterialAlongPath(argv, argc,
                             "Usage: kelmor.SetIMatByLineFit2(normallstiff, shearstiff, friction, cohesion, "
                             "tension, fArrayCoord1[3], fArrayCoord2[3]); // case insensitive.\n",
                             jprop_2CoordDistFit2);
}

BKIT_HANDLER(SetIMatByPlane) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8},
                    "Usage: kelmor.SetIMatByPlane(normallstiff, shearstiff, friction, cohesion, tension, "
                    "fArrayOrigin[3], fArrayNormal[3], fTolerance); // case insensitive.\n"))
        return nullptr;
    JointMaterial m{};
    double origin[3], normal[3], tol;
    if (!ReadMaterial(call, m) || !call.Read({List(5, kOriginText, origin, 3),
                                              List(6, kNormalText, normal, 3), Num(7, "fTolerance", tol)}))
        return nullptr;
    // Both checks follow the complete read, so normal is filled before it is examined.
    if (!Physical_Joint(m) || !CheckNonZeroVector("fArrayNormal[3]", normal)) return nullptr;
    // The script gives the origin first; the two change places here to fit the kernel's parameter
    // order.
    jprop(m, normal, origin, tol);
    return nullptr;
}

}  // namespace kelmor
