// Quiet boundaries by box, cylinder, plane and the current face selection. The methods set
// dashpots on all three axes of the faces they reach.
#include "kernel/conditions/quiet_bounds.h"

#include "bindings/kit/finite_arguments.h"
#include "bindings/kit/physical_values.h"
#include "bindings/solver/kelmor_methods.h"

using namespace bkit;

namespace kelmor {

BKIT_HANDLER(SetQuietBoundByCoord) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({6}, "Usage: kelmor.SetQuietBoundByCoord(xL, xU, yL, yU, zL, zU);\n"))
        return nullptr;
    double xL, xU, yL, yU, zL, zU;
    if (!call.Read({Num(0, "xL", xL), Num(1, "xU", xU), Num(2, "yL", yL), Num(3, "yU", yU), Num(4, "zL", zL),
                    Num(5, "zU", zU)}))
        return nullptr;
    no_reflection(true, true, true, xL, xU, yL, yU, zL, zU);
    return nullptr;
}

BKIT_HANDLER(SetQuietBoundByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: kelmor.SetQuietBoundByCylinder(point1[3],point2[3],fRad1,fRad2);\n"))
        return nullptr;
    CylinderPoints c;
    if (!ReadCylinderPoints(call, c) || !CheckCylinderAxis(c.p1, c.p2)) return nullptr;
    no_reflection(true, true, true, c.p1[0], c.p1[1], c.p1[2], c.p2[0], c.p2[1], c.p2[2], c.r1, c.r2);
    return nullptr;
}

BKIT_HANDLER(SetQuietBoundByPlane) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: kelmor.SetQuietBoundByPlane(n[3],origin[3],tol);\n"))
        return nullptr;
    double normal[3], origin[3], tol;
    // The normal is refused with the origin's text and the origin with the normal's.
    if (!call.Read({List(0, "invalid origin[3] argument.\n", normal, 3),
                    List(1, "invalid normal[3] argument.\n", origin, 3), Num(2, "tol", tol)}) ||
        !NotNaN("tol", &tol) || !CheckNonZeroVector("n[3]", normal))
        return nullptr;
    no_reflection(true, true, true, normal, origin, tol);
    return nullptr;
}

BKIT_HANDLER(SetQuietBoundBySel) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: kelmor.SetQuietBoundBySel();\n")) return nullptr;
    no_reflection_by_sel(true, true, true);  // a refusal is the kernel's message alone
    return nullptr;
}

}  // namespace kelmor
