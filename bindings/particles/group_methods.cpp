// Group numbers of particles by box, plane, circle, segment, cylinder, named table and number
// range, and the random split of a group.
#include <string>
#include <vector>

#include "bindings/kit/physical_values.h"
#include "bindings/particles/sabulo_methods.h"
#include "kernel/particles/particle_groups.h"

using namespace bkit;

namespace sabulo {

namespace {

// The group number as argument i, with its own two texts. The box, line, plane, cylinder and
// circle methods share it; SetGroupByTable and SetGroupByID build theirs separately because their
// texts differ, so a change of wording here does not reach those two.
Arg Group_No(int i, int32_t& out) {
    return IntT(i, "invalid GroupNo argument.", "GroupNo argument must be integer.\r\n", out);
}

// Arguments 2 to 7 of the plane and circle methods: the normal, then the point.
bool Read_Normal_Point(const Call& call, double n[3], double c[3]) {
    // Indices count from 0, so script argument 2 is index 1; index 0 is the group number, which
    // the caller reads first.
    return call.Read({Num(1, "nx", n[0]), Num(2, "ny", n[1]), Num(3, "nz", n[2]), Num(4, "cx", c[0]),
                      Num(5, "cy", c[1]), Num(6, "cz", c[2])});
}

// Arguments 2 to 7 of the segment and cylinder methods: the two end points.
bool Read_Ends(const Call& call, double p[3], double q[3]) {
    // The first end fills p and the second q. The caller must have checked the argument count,
    // since indices 1 to 6 are read without a test of their own.
    return call.Read({Num(1, "x0", p[0]), Num(2, "y0", p[1]), Num(3, "z0", p[2]), Num(4, "x1", q[0]),
                      Num(5, "y1", q[1]), Num(6, "z1", q[2])});
}

}  // namespace

// Gives the group number to the particles of a box. As in the other handlers here, each step runs
// only if the one before succeeded, so a refused call never reaches the kernel. Success and
// refusal both return nullptr; what tells them apart is the raised error.
BKIT_HANDLER(SetGroupByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: sabulo.SetGroupByCoord(<GroupNo, x0, x1, y0, y1, z0, z1>);\r\n"))
        return nullptr;
    int32_t group;
    double x[2], y[2], z[2];
    // The variables have no starting values, so nothing may use them unless both reads succeed.
    if (!call.Read(Group_No(0, group)) || !Read_Box(call, 1, x, y, z)) return nullptr;
    bkit::Refused(Ball_Set_Group(group, x, y, z), "Failed to run sabulo.SetGroupByCoord.\r\n");
    return nullptr;
}

BKIT_HANDLER(SetGroupByLine) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7, 8}, "Usage: sabulo.SetGroupByLine(<GroupNo, x0, y0, z0, x1, y1, z1[, ftol]>);\r\n"))
        return nullptr;
    int32_t group;
    double p[3], q[3], tol = 0.0;
    if (!call.Read(Group_No(0, group)) || !Read_Ends(call, p, q)) return nullptr;
    // With seven arguments the tolerance is left out of the kernel call, so the kernel's own
    // choice applies and not the 0.0 that tol starts with.
    if (call.Size() == 8) {
        if (!call.Read(Num(7, "ftol", tol))) return nullptr;
        Ball_Set_Group_Line(group, p, q, tol);
    } else {
        Ball_Set_Group_Line(group, p, q);
    }
    return nullptr;
}

BKIT_HANDLER(SetGroupByPlane) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7, 8}, "Usage: sabulo.SetGroupByPlane(<GroupNo, nx, ny, nz, cx, cy, cz[, ftol]>);\r\n"))
        return nullptr;
    int32_t group;
    double n[3], c[3], tol = 0.0;
    // A zero normal gives a plane no direction, so it is refused before any kernel call. The test
    // comes ahead of ftol: a call with a zero normal and an unreadable ftol reports the normal.
    if (!call.Read(Group_No(0, group)) || !Read_Normal_Point(call, n, c) ||
        !CheckNonZeroVector("(nx, ny, nz)", n))
        return nullptr;
    if (call.Size() == 8) {
        if (!call.Read(Num(7, "ftol", tol))) return nullptr;
        Ball_Set_Group_Plane(group, n, c, tol);
    } else {
        Ball_Set_Group_Plane(group, n, c);
    }
    return nullptr;
}

BKIT_HANDLER(SetGroupByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9},
                    "Usage: sabulo.SetGroupByCylinder(<GroupNo, x0, y0, z0, x1, y1, z1, fRad1, fRad2>);\r\n"))
        return nullptr;
    int32_t group;
    double p[3], q[3], r1, r2;
    // The axis test needs both end points. It stands after the radii, so an unreadable radius is
    // reported before a bad axis.
    if (!call.Read(Group_No(0, group)) || !Read_Ends(call, p, q) ||
        !call.Read(
            {NumT(7, "invalid fRad1 argument.\r\n", r1), NumT(8, "invalid fRad2 argument.\r\n", r2)}) ||
        !CheckCylinderAxis(p, q))
        return nullptr;
    bkit::Refused(Ball_Set_Group_Cylinder(group, p[0], p[1], p[2], q[0], q[1], q[2], r1, r2),
                  "Failed to run sabulo.SetGroupByCylinder.\r\n");
    return nullptr;
}

BKIT_HANDLER(SetGroupByTable) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: sabulo.SetGroupByTable(<GroupNo, strTableName >);\r\n"))
        return nullptr;
    int32_t group;
    std::string name;
    // The second text names igroup while the script argument is GroupNo, which is why Group_No is
    // not used here.
    if (!call.Read({IntT(0, "invalid GroupNo argument.", "igroup argument must be integer.\r\n", group),
                    Txt(1, "invalid strTableName argument.\n", name)}))
        return nullptr;
    // The pointer from c_str() holds only while name lives and is unchanged, which covers this
    // call.
    bkit::Refused(Ball_Set_Group_By_Table(group, name.c_str()), "Failed to run sabulo.SetGroupByTable.\r\n");
    return nullptr;
}

BKIT_HANDLER(SetGroupByCircle) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8}, "Usage: sabulo.SetGroupByCircle(<GroupNo, nx, ny, nz, cx, cy, cz, frad>);\r\n"))
        return nullptr;
    int32_t group;
    double n[3], c[3], rad;
    // The radius is required here, unlike the optional ftol that stands at the same index 7 in the
    // line and plane methods.
    if (!call.Read(Group_No(0, group)) || !Read_Normal_Point(call, n, c) || !call.Read(Num(7, "frad", rad)))
        return nullptr;
    Ball_Set_Group_Circle(group, n, c, rad);
    return nullptr;
}

BKIT_HANDLER(SetGroupByID) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: sabulo.SetGroupByID(<GroupNo, id1, id2 >);\r\n"))
        return nullptr;
    int32_t group, id1, id2;
    // Int words the refusal from the argument's name, so a bad group number reads differently here
    // than through Group_No.
    if (!call.Read({Int(0, "GroupNo", group), Int(1, "id1", id1), Int(2, "id2", id2)})) return nullptr;
    bkit::Refused(Ball_Set_Group_By_ID(group, id1, id2), "Failed to run sabulo.SetGroupByID.\r\n");
    return nullptr;
}

BKIT_HANDLER(RandomizeGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3}, "Usage: sabulo.RandomizeGroup(<iTotal, fArrayValue[], iMainGroup >);\r\n"))
        return nullptr;
    int32_t total, mainGroup;
    std::vector<double> fractions;
    // The two numbers are listed ahead of the array, so index 2 comes before index 1. Reordering
    // the list could change which text a call with several bad arguments gets.
    if (!call.Read({Int(0, "iTotal", total), Int(2, "iMainGroup", mainGroup),
                    Open(1, "invalid value[] argument.\n", fractions)}))
        return nullptr;
    // The vector is handed over with std::move, so fractions must not be used after this call.
    Ball_Group_Random(total, std::move(fractions), mainGroup);
    return nullptr;
}

}  // namespace sabulo
