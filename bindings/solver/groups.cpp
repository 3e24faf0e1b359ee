// Groups and rigid elements: group setters by selection, length, id, box, plane, cylinder,
// segment, disc, table polygon and group range; random groupings; rigid flags by group and
// by box.
#include "kernel/contacts/groups.h"

#include <string>
#include <vector>

#include "bindings/kit/physical_values.h"
#include "bindings/solver/kelmor_methods.h"
#include "kernel/particles/seed_ball_groups.h"

using namespace bkit;

namespace kelmor {

namespace {

const std::string kOriginText = "invalid fArrayOrigin[3] argument.\n";
const std::string kNormalText = "invalid fArrayNormal[3] argument.\n";

// x0, x1, y0, y1, z0, z1 from `first` on, as three ranges.
bool ReadBox(const Call& call, int first, double xr[2], double yr[2], double zr[2]) {
    // Each pair of arguments is the two ends of one axis: with first = 1, arguments 1 and 2 fill
    // xr, 3 and 4 fill yr, 5 and 6 fill zr. The ends are stored as given, without sorting. The
    // caller must have checked that argument first + 5 exists.
    return call.Read({Num(first, "x0", xr[0]), Num(first + 1, "x1", xr[1]), Num(first + 2, "y0", yr[0]),
                      Num(first + 3, "y1", yr[1]), Num(first + 4, "z0", zr[0]), Num(first + 5, "z1", zr[1])});
}

// One group argument and one kernel call.
JsValueRef OneGroup(JsValueRef* argv, unsigned short argc, const char* usage, const char* name,
                    void (*apply)(int32_t)) {
    // The count is tested before argument 0 is read, and apply runs only once the group has been
    // read. Handlers that differ just in usage text, argument name and kernel function can share
    // this body; the function must take a single int32_t and return nothing.
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, usage)) return nullptr;
    int32_t group = 0;
    if (!call.Read(Int1(0, name, group))) return nullptr;
    apply(group);
    return nullptr;
}

// Shared by the setting and the clearing of the rigid flag, so both read a box in the same way and
// differ only in the usage text and the function passed as apply.
JsValueRef RigidBox(JsValueRef* argv, unsigned short argc, const char* usage,
                    void (*apply)(const double*, const double*, const double*)) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({6}, usage)) return nullptr;
    // Left unset until ReadBox succeeds; its failure returns before apply could see them.
    double xr[2], yr[2], zr[2];
    if (!ReadBox(call, 0, xr, yr, zr)) return nullptr;
    apply(xr, yr, zr);
    return nullptr;
}

}  // namespace

BKIT_HANDLER(SetGroupByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: kelmor.SetGroupByCoord(<iGroup, x0, x1, y0, y1, z0, z1>);\n"))
        return nullptr;
    int32_t group = 0;
    double xr[2], yr[2], zr[2];
    // The group is argument 0, so the box starts at 1. A failed group read skips the box, and a
    // failure in either leaves the kernel uncalled.
    if (!call.Read(Int1(0, "iGroup", group)) || !ReadBox(call, 1, xr, yr, zr)) return nullptr;
    Group_3(group, xr, yr, zr);
    return nullptr;
}

BKIT_HANDLER(SetGroupByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9},
                    "Usage: kelmor.SetGroupByCylinder(<iGroup, x0,  y0, z0, x1, y1, z1, fRad1, fRad2>);\n"))
        return nullptr;
    int32_t group = 0;
    double x0, y0, z0, x1, y1, z1, r1, r2;
    if (!call.Read({Int1(0, "iGroup", group), Num(1, "x0", x0), Num(2, "y0", y0), Num(3, "z0", z0),
                    Num(4, "x1", x1), Num(5, "y1", y1), Num(6, "z1", z1), Num(7, "fRad1", r1),
                    Num(8, "fRad2", r2)}))
        return nullptr;
    // The coordinates are packed into points just for the axis check; Group_5 takes them as
    // separate numbers. Ends 0, 0, 0 and 0, 0, 10 give p1 = {0, 0, 0} and p2 = {0, 0, 10}.
    const double p1[3] = {x0, y0, z0}, p2[3] = {x1, y1, z1};
    if (!CheckCylinderAxis(p1, p2)) return nullptr;
    Group_5(group, x0, y0, z0, x1, y1, z1, r1, r2);
    return nullptr;
}

BKIT_HANDLER(SetGroupByID) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: kelmor.SetGroupByID(<iGroup, iIDLow, iIDUp>);\n"))
        return nullptr;
    int32_t group = 0, low = 0, up = 0;
    if (!call.Read({Int1(0, "iGroup", group), Int1(1, "idLow", low), Int1(2, "idUp", up)})) return nullptr;
    // The target group comes first, then the id range: 4, 10, 20 from the script becomes
    // Group_2(4, 10, 20). All three are int32_t, so the compiler would not notice a changed order.
    Group_2(group, low, up);
    return nullptr;
}

BKIT_HANDLER(SetGroupByLength) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3}, "Usage: kelmor.SetGroupByLength(<iGroup, fLengthLow, fLengthUp>);\n"))
        return nullptr;
    int32_t group = 0;
    double low, up;
    // The two lengths stand before the group in the list although the group is argument 0; the
    // index in each entry, not its place in the list, picks the argument.
    if (!call.Read({Num(1, "fLengthLow", low), Num(2, "fLengthUp", up), Int1(0, "iGroup", group)}))
        return nullptr;
    Group_1(group, low, up);
    return nullptr;
}

BKIT_HANDLER(SetGroupByGroup) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: kelmor.SetGroupByGroup(<iGroup, iGroupLow, iGroupUp>);\n"))
        return nullptr;
    int32_t group = 0, low = 0, up = 0;
    if (!call.Read({Int1(0, "iGroup", group), Int1(1, "iGroupLow", low), Int1(2, "iGroupUp", up)}))
        return nullptr;
    Group_By_GroupName(group, low, up);
    return nullptr;
}

BKIT_HANDLER(SetGroupByPlane) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4},
                    "Usage: kelmor.SetGroupByPlane(<iGroup, fArrayOrigin[3], fArrayNormal[3], ifAbove>);\n"))
        return nullptr;
    int32_t group = 0;
    double origin[3], normal[3];
    bool above = false;
    // The normal is tested only after the whole list has been read, since || stops at the first
    // failure; otherwise the check would look at unset numbers. A zero vector has no direction and
    // so defines no plane.
    if (!call.Read({Int1(0, "iGroup", group), List(1, kOriginText, origin, 3),
                    List(2, kNormalText, normal, 3), Bool(3, "invalid ifAbove argument.\r\n", above)}) ||
        !CheckNonZeroVector("fArrayNormal[3]", normal))
        return nullptr;
    // The kernel takes the normal before the origin, the reverse of the script. Both are arrays of
    // double, so swapping them compiles and would silently describe another plane. The flag goes
    // on as 1 or 0.
    Group_4(group, normal, origin, above ? 1 : 0);
    return nullptr;
}

BKIT_HANDLER(SetGroupByPlaneAndGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {5},
            "Usage: kelmor.SetGroupByPlaneAndGroup(<iGroup, fArrayOrigin[3], fArrayNormal[3], iGroupLow, "
            "iGroupUp>);\n"))
        return nullptr;
    int32_t group = 0, low = 0, up = 0;
    double origin[3], normal[3];
    if (!call.Read({Int1(0, "iGroup", group), List(1, kOriginText, origin, 3),
                    List(2, kNormalText, normal, 3), Int1(3, "iGroupLow", low), Int1(4, "iGroupUp", up)}) ||
        !CheckNonZeroVector("fArrayNormal[3]", normal))
        return nullptr;
    // Same normal-before-origin order as Group_4, with the group range low, up where that call has
    // its side flag.
    Group_7(group, normal, origin, low, up);
    return nullptr;
}

BKIT_HANDLER(SetGroupByTable) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: kelmor.SetGroupByTable(<iGroup, strTableName>);\n"))
        return nullptr;
    int32_t group = 0;
    std::string table;
    // The table name is read before the group.
    if (!call.Read({Txt(1, "invalid strTableName argument.\n", table), Int1(0, "iGroup", group)}))
        return nullptr;
    Group_6(group, table.c_str());
    return nullptr;
}

BKIT_HANDLER(SetGroupBySel) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: kelmor.SetGroupBySel(<iGroup>);\n")) return nullptr;
    int32_t group = 0;
    if (!call.Read(Int1(0, "iGroup", group))) return nullptr;
    Group_By_Sel(group);
    return nullptr;
}

BKIT_HANDLER(SetGroupByLine) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7, 8}, "Usage: kelmor.SetGroupByLine(<iGroup, x0, y0, z0, x1, y1, z1 [, ftol]>);\n"))
        return nullptr;
    int32_t group = 0;
    // The kernel receives -1.0 when ftol is left out. A script that passes -1 itself is therefore
    // not told apart from one that gives seven arguments.
    double p0[3], p1[3], tol = -1.0;
    if (!call.Read({Int1(0, "iGroup", group), Num(1, "x0", p0[0]), Num(2, "y0", p0[1]), Num(3, "z0", p0[2]),
                    Num(4, "x1", p1[0]), Num(5, "y1", p1[1]), Num(6, "z1", p1[2])}))
        return nullptr;
    if (call.Size() == 8 && !call.Read(Num(7, "ftol", tol))) return nullptr;
    Group_By_Line(group, p0, p1, tol);
    return nullptr;
}

BKIT_HANDLER(SetGroupByCircle) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8}, "Usage: kelmor.SetGroupByCircle(<iGroup, frad, fcx, fcy, fcz, fnx, fny, fnz>);\n"))
        return nullptr;
    int32_t group = 0;
    double rad, centre[3], normal[3];
    if (!call.Read({Int1(0, "iGroup", group), Num(1, "frad", rad), Num(2, "fcx", centre[0]),
                    Num(3, "fcy", centre[1]), Num(4, "fcz", centre[2]), Num(5, "fnx", normal[0]),
                    Num(6, "fny", normal[1]), Num(7, "fnz", normal[2])}))
        return nullptr;
    // Here centre and normal come from the script as six single numbers, not as two lists, and the
    // radius goes in front of them.
    Group_By_Circle(group, rad, centre, normal);
    return nullptr;
}

BKIT_HANDLER(SetRigidElemByCoord) {
    return RigidBox(argv, argc, "Usage: kelmor.SetRigidElemByCoord(<x0, x1, y0, y1, z0, z1>);\n",
                    Stiff_Wall_2);
}

BKIT_HANDLER(SetRigidElemByGroup) {
    return OneGroup(argv, argc, "Usage: kelmor.SetRigidElemByGroup(<iGroup>);\n", "iGroup", Stiff_Wall_1);
}

BKIT_HANDLER(UnsetRigidElemByCoord) {
    return RigidBox(argv, argc, "Usage: kelmor.UnsetRigidElemByCoord(<x0, x1, y0, y1, z0, z1>);\n",
                    UnStiff_Wall_2);
}

BKIT_HANDLER(UnsetRigidElemByGroup) {
    return OneGroup(argv, argc, "Usage: kelmor.UnsetRigidElemByGroup(<iGroup>);\n", "iGroup", UnStiff_Wall_1);
}

BKIT_HANDLER(RandomizeGroupByElem) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3}, "Usage: kelmor.RandomizeGroupByElem(<iTotal, fArrayValue, iMainGroup>);\n"))
        return nullptr;
    int32_t total = 0, mainGroup = 0;
    std::string text;
    if (!call.Read({Int1(0, "iTotal", total), Txt(1, "invalid fArrayValue[3] argument.\n", text),
                    Int1(2, "iMainGroup", mainGroup)}))
        return nullptr;
    // At most iTotal fractions are read; missing ones are 0. One zero stands for all of them (the
    // zero-width intervals after the last sum take nothing the first of them would not), so the
    // kernel never reads past the list and a huge iTotal stores nothing. iTotal of 0 or less
    // passes unchanged with no fraction.
    std::vector<double> fractions;
    int32_t count = total;
    if (total > 0) {
        // With iTotal = 5 and the two fractions 0.2 and 0.3, one zero is added and count becomes
        // 3. With iTotal = 2 and four fractions, the last two are cut and count is 2. An empty
        // result becomes a single zero with count 1.
        fractions = ReadOpenList(text);
        if (fractions.size() > static_cast<std::size_t>(total))
            fractions.resize(static_cast<std::size_t>(total));
        else if (fractions.size() < static_cast<std::size_t>(total))
            fractions.push_back(0.0);
        // Never exceeds iTotal: a zero is added only when the list is shorter, so the size fits
        // int32_t.
        count = static_cast<int32_t>(fractions.size());
    }
    // data() may be null when the vector is empty, which goes together with a count of 0 or less.
    random_block_group_1(count, fractions.data(), mainGroup);
    return nullptr;
}

BKIT_HANDLER(RandomizeGroupByBall) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {5}, "Usage: kelmor.RandomizeGroupByBall(<fRadMin, fRadMax, fEmbed, iTotalNo, iMainGroup>);\n"))
        return nullptr;
    double radMin = 0.0, radMax = 0.0, embed = 0.0;
    int32_t count = 0, mainGroup = 0;
    if (!call.Read({Num(0, "fRadMin", radMin), Num(1, "fRadMax", radMax), Num(2, "fEmbed", embed),
                    Int1(3, "iTotalNo", count), Int1(4, "iMainGroup", mainGroup)}))
        return nullptr;
    random_block_group_2(radMin, radMax, embed, count, mainGroup);
    return nullptr;
}

BKIT_HANDLER(RandomizeGroupByNode) {
    // OneGroup hands this name to the argument reader, so it should match the usage text.
    return OneGroup(argv, argc, "Usage: kelmor.RandomizeGroupByNode(<iMainGroup>);\n", "iMainGroup",
                    random_block_group_cell_ball);
}

}  // namespace kelmor
