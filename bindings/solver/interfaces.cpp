// Interface creation: marks the element faces that are to carry interfaces, by groups, box,
// cylinder, plane, direction, segment or the current face selection; the boundary variants mark
// free faces only and split no node.
#include "kernel/contacts/interfaces.h"

#include <string>

#include "bindings/kit/finite_arguments.h"
#include "bindings/kit/physical_values.h"
#include "bindings/solver/kelmor_methods.h"

using namespace bkit;

namespace kelmor {

namespace {

const std::string kOriginText = "invalid fArrayOrigin[3] argument.\n";
// Used for the plane's normal and also for the single vector of CrtIFaceByDirection.
const std::string kNormalText = "invalid fArrayNormal[3] argument.\n";

// The box is the whole argument list of both callers, so the positions are fixed from 0 to 5 and
// no start index is needed.
bool ReadBox(const Call& call, double b[6]) {
    return call.Read({Num(0, "x0", b[0]), Num(1, "x1", b[1]), Num(2, "y0", b[2]), Num(3, "y1", b[3]),
                      Num(4, "z0", b[4]), Num(5, "z1", b[5])});
}

// iGroup, fArrayOrigin[3], fArrayNormal[3], fTolerance.
bool ReadGroupPlane(const Call& call, int32_t& group, double origin[3], double normal[3], double& tol) {
    // The checks run only after all four reads have succeeded, as they look at the values read. A
    // tolerance that is not a number would make every comparison with it false, and a zero normal
    // would give the plane no direction.
    return call.Read({Int1(0, "iGroup", group), List(1, kOriginText, origin, 3),
                      List(2, kNormalText, normal, 3), Num(3, "fTolerance", tol)}) &&
           NotNaN("fTolerance", &tol) && CheckNonZeroVector("fArrayNormal[3]", normal);
}

// The selection commands take no argument.
bool NoArguments(const Call& call, const char* usage) {
    // False means the call is to be left without touching the kernel; both selection methods
    // return on it at once.
    return call.Enter() && call.Count({0}, usage);
}

}  // namespace

BKIT_HANDLER(CrtBoundIFaceByCoord) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({6}, "Usage: kelmor.CrtBoundIFaceByCoord(<x0, x1, y0, y1, z0, z1>);\n"))
        return nullptr;
    double b[6];
    if (!ReadBox(call, b)) return nullptr;
    joint_face_boundary_2(b[0], b[1], b[2], b[3], b[4], b[5]);
    return nullptr;
}

BKIT_HANDLER(CrtBoundIFaceByGroup) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: kelmor.CrtBoundIFaceByGroup(<iGroup>);\n")) return nullptr;
    int32_t group = 0;
    if (!call.Read(Int1(0, "iGroup", group))) return nullptr;
    joint_face_boundary_1(group);
    return nullptr;
}

BKIT_HANDLER(CrtBoundIFaceByPlaneAndGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4},
                    "Usage: kelmor.CrtBoundIFaceByPlaneAndGroup(<iGroup, fArrayOrigin[3], fArrayNormal[3], "
                    "fTolerance>);\n"))
        return nullptr;
    int32_t group = 0;
    double origin[3], normal[3], tol;
    if (!ReadGroupPlane(call, group, origin, normal, tol)) return nullptr;
    // The kernel takes the normal before the origin, while the script gives the origin first. Both
    // are arrays of three doubles, so a swap would compile without a word.
    joint_face_boundary_3(normal, origin, tol, group);
    return nullptr;
}

BKIT_HANDLER(CrtIFaceByCoord) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({6}, "Usage: kelmor.CrtIFaceByCoord(<x0, x1, y0, y1, z0, z1>);\n"))
        return nullptr;
    double b[6];
    if (!ReadBox(call, b)) return nullptr;
    joint_face_5(b[0], b[1], b[2], b[3], b[4], b[5]);
    return nullptr;
}

BKIT_HANDLER(CrtIFaceByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8}, "Usage: kelmor.CrtIFaceByCylinder(<x0, y0, z0, x1, y1, z1, fRad1, fRad2>);\n"))
        return nullptr;
    double x0, y0, z0, x1, y1, z1, r1, r2;
    if (!call.Read({Num(0, "x0", x0), Num(1, "y0", y0), Num(2, "z0", z0), Num(3, "x1", x1), Num(4, "y1", y1),
                    Num(5, "z1", z1), Num(6, "fRad1", r1), Num(7, "fRad2", r2)}))
        return nullptr;
    // The points are put together only for the axis check; the kernel call below takes the six
    // coordinates singly.
    const double p1[3] = {x0, y0, z0}, p2[3] = {x1, y1, z1};
    // The check has to come before the kernel call, since two equal end points define no axis.
    if (!CheckCylinderAxis(p1, p2)) return nullptr;
    joint_face_2(x0, y0, z0, x1, y1, z1, r1, r2);
    return nullptr;
}

BKIT_HANDLER(CrtIFaceByDirection) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: kelmor.CrtIFaceByDirection(<fArrayNormal[3]>);\n"))
        return nullptr;
    double direction[3];
    if (!call.Read(List(0, kNormalText, direction, 3))) return nullptr;
    joint_face_1(direction);
    return nullptr;
}

BKIT_HANDLER(CrtIFaceByGroup) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: kelmor.CrtIFaceByGroup(<iGroup1, iGroup2>);\n"))
        return nullptr;
    int32_t g1 = 0, g2 = 0;
    if (!call.Read({Int1(0, "iGroup1", g1), Int1(1, "iGroup2", g2)})) return nullptr;
    // The pair call: with 2 and 5 the kernel gets these as two groups, not as the ends of a range.
    joint_face_3(g1, g2);
    return nullptr;
}

BKIT_HANDLER(CrtIFaceByGroupRange) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: kelmor.CrtIFaceByGroupRange(<iGroupLow, iGroupUp>);\n"))
        return nullptr;
    int32_t low = 0, up = 0;
    if (!call.Read({Int1(0, "iGroupLow", low), Int1(1, "iGroupUp", up)})) return nullptr;
    // The range call: with 2 and 5 the kernel gets a lower and an upper group number. The
    // arguments look the same as in CrtIFaceByGroup, so only the function name tells the two
    // apart.
    joint_face_groupLU(low, up);
    return nullptr;
}

BKIT_HANDLER(CrtIFaceByLine) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3}, "Usage: kelmor.CrtIFaceByLine(<fArrayCoord1[3], fArrayCoord2[3], fTolerance>);\n"))
        return nullptr;
    double p1[3], p2[3], tol;
    // Each reader carries its own argument index, so listing the tolerance first does not change
    // where it comes from: it is still argument 2. The test for a number needs its value and so
    // follows the reads.
    if (!call.Read({Num(2, "fTolerance", tol), List(0, "invalid fArrayCoord1[3] argument.\n", p1, 3),
                    List(1, "invalid fArrayCoord2[3] argument.\n", p2, 3)}) ||
        !NotNaN("fTolerance", &tol))
        return nullptr;
    joint_face_6(p1, p2, tol);
    return nullptr;
}

BKIT_HANDLER(CrtIFaceByPlaneAndGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4},
                    "Usage: kelmor.CrtIFaceByPlaneAndGroup(<iGroup, fArrayOrigin[3], fArrayNormal[3], "
                    "fTolerance>);\n"))
        return nullptr;
    int32_t group = 0;
    double origin[3], normal[3], tol;
    if (!ReadGroupPlane(call, group, origin, normal, tol)) return nullptr;
    // The argument order matches joint_face_boundary_3, with the normal ahead of the origin.
    joint_face_4(normal, origin, tol, group);
    return nullptr;
}

BKIT_HANDLER(CrtIFace) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1, 2}, "Usage: kelmor.CrtIFace(<iGroup, <jGroup>>);\n"))
        return nullptr;
    int32_t g1 = 0, g2 = 0;
    // Count has limited the size to 0, 1 or 2, so the default branch is the case of two groups.
    switch (call.Size()) {
        case 0:
            // The whole model is taken as a box from -1e100 to 1e100 on each axis, far beyond
            // usable coordinates, so this needs no kernel function besides the one behind
            // CrtIFaceByCoord.
            joint_face_5(-1e100, 1e100, -1e100, 1e100, -1e100, 1e100);
            break;
        case 1:
            if (!call.Read(Int(0, "iGroup", g1))) return nullptr;
            // One group is a range with equal ends: group 3 becomes 3 to 3.
            joint_face_groupLU(g1, g1);
            break;
        default:
            if (!call.Read({Int(0, "iGroupLow", g1), Int(1, "iGroupUp", g2)})) return nullptr;
            // Two groups go to the same pair call as in CrtIFaceByGroup, not to the range call of
            // the branch above.
            joint_face_3(g1, g2);
            break;
    }
    return nullptr;
}

BKIT_HANDLER(CrtIFaceBySel) {
    Call call(argv, argc);
    if (!NoArguments(call, "Usage: kelmor.CrtIFaceBySel();\n")) return nullptr;
    // The faces come from the selection held outside this handler, so the script has to select
    // them before the call; the same command acts on other faces once the selection changes.
    joint_face_sel();
    return nullptr;
}

BKIT_HANDLER(CrtBoundIFaceBySel) {
    Call call(argv, argc);
    if (!NoArguments(call, "Usage: kelmor.CrtBoundIFaceBySel();\n")) return nullptr;
    // Reads the selection as CrtIFaceBySel does, but through the boundary call, so the two are not
    // interchangeable on the same selection.
    joint_face_bound_sel();
    return nullptr;
}

}  // namespace kelmor
