// Constitutive models of block elements by name: all elements, groups, boxes, cylinders and
// planes.
#include <algorithm>
#include <string>

#include "bindings/kit/physical_values.h"
#include "bindings/solver/kelmor_methods.h"
#include "kernel/setup/model_assignment.h"

using namespace bkit;

namespace kelmor {

namespace {

// One row ties a script name to the integer the kernel's model functions receive. The codes are
// part of that interface, so a row may be moved but its number must stay with its name.
struct ModelName {
    const char* name;
    int32_t code;
};
// The search takes the first match and ignores case, so two names that differ only in case would
// hide the later one. Row order also sets the order in the refusal text. Codes run from 0 to 21
// without a gap, and Custom stands apart at 1024.
constexpr ModelName kModels[] = {
    {"none", 0},   {"linear", 1},      {"DP", 2},       {"MC", 3},       {"SoftenMC", 4},  {"burger", 5},
    {"FEP", 6},    {"Joint", 7},       {"TransIso", 8}, {"Landau", 9},   {"JWL", 10},      {"SRSoftenMC", 11},
    {"Air", 12},   {"TransJoint", 13}, {"HJC", 14},     {"JH2", 15},     {"TCK", 16},      {"KUS", 17},
    {"Young", 18}, {"MR", 19},         {"SJRock", 20},  {"SatRock", 21}, {"Custom", 1024},
};

constexpr const char* kNameText = "Invalid strModelName argument.\r\n";

// The refusal lists the names the reader takes, in their order.
std::string ChoiceText() {
    std::string text = "Invalid strModelName argument. You can choose ";
    // Comparing the address of m with the start of the table finds the first row, which gets no
    // comma. The text therefore runs "none","linear","DP" and so on, and a new row shows up in it
    // without further work.
    for (const ModelName& m : kModels) text += std::string(&m == kModels ? "" : ",") + "\"" + m.name + "\"";
    return text + ";\r\n";
}

// The code of a model name; false after raising the refusal.
bool ModelCode(const std::string& name, int32_t& code) {
    // A plain scan of the table: "mc" matches "MC" and yields 3. When nothing matches, code keeps
    // the value the caller gave it, so callers have to stop on false.
    for (const ModelName& m : kModels)
        if (EqualsNoCase(name, m.name)) {
            code = m.code;
            return true;
        }
    Fail(ChoiceText() + "Now it is \"" + name + "\".\r\n");
    return false;
}

// Reads the model name (argument 0) and its code; false after raising the refusal.
bool ReadModel(const Call& call, int32_t& code) {
    std::string name;
    // The && keeps ModelCode from searching for a name that was never read; otherwise a bad
    // argument type would also raise the list of choices.
    return call.Read(Str(0, kNameText, name)) && ModelCode(name, code);
}

}  // namespace

// The number of arguments selects the kernel function: one means all elements, two a single group,
// three a group range. The name is resolved first in each form, so an unknown model is refused
// before any group is read.
BKIT_HANDLER(SetModel) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({1, 2, 3},
                    "Usage: kelmor.SetModel(strModelName); kelmor.SetModel(strModelName, iGroup); "
                    "kelmor.SetModel(strModelName, iGroupLow, iGroupUp);// case insensitive.\n"))
        return nullptr;
    int32_t code = 0, low = 0, up = 0;
    if (!ReadModel(call, code)) return nullptr;
    if (call.Size() == 1) {
        model_1(code);
    } else if (call.Size() == 2) {
        if (!call.Read(Int(1, "iGroup", low))) return nullptr;
        // Here and in model_2 the code is the last argument, while model_4 and model_5 take it
        // first. Group and code are both int32_t, so the compiler would not notice a swap.
        model_3(low, code);
    } else {
        if (!call.Read({Int(1, "iGroupLow", low), Int(2, "iGroupUp", up)})) return nullptr;
        model_2(low, up, code);
    }
    return nullptr;
}

BKIT_HANDLER(SetModelByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {7}, "Usage: kelmor.SetModelByCoord(strModelName, x0, x1, y0, y1, z0, z1);//case insensitive.\n"))
        return nullptr;
    int32_t code = 0;
    double x0, x1, y0, y1, z0, z1;
    if (!ReadModel(call, code)) return nullptr;
    if (!call.Read({Num(1, "x0", x0), Num(2, "x1", x1), Num(3, "y0", y0), Num(4, "y1", y1), Num(5, "z0", z0),
                    Num(6, "z1", z1)}))
        return nullptr;
    // The bounds go on as typed; this handler does not order them, whereas SetModelByGroupAndCoord
    // does.
    model_4(code, x0, x1, y0, y1, z0, z1);
    return nullptr;
}

BKIT_HANDLER(SetModelByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9},
                    "Usage: kelmor.SetModelByCylinder(strModelName, x0, y0, z0, x1, y1, z1, fRad1, fRad2);"
                    "//case insensitive.\n"))
        return nullptr;
    int32_t code = 0;
    double x0, y0, z0, x1, y1, z1, r1, r2;
    if (!ReadModel(call, code)) return nullptr;
    // The end points are refused with the box texts, in box order.
    if (!call.Read({Num(1, "x0", x0), Num(2, "x1", y0), Num(3, "y0", z0), Num(4, "y1", x1), Num(5, "z0", y1),
                    Num(6, "z1", z1), Num(7, "fRad1", r1), Num(8, "fRad2", r2)}))
        return nullptr;
    // The end points are gathered into arrays only for the axis check. The kernel call below takes
    // the six coordinates one by one.
    const double p1[3] = {x0, y0, z0}, p2[3] = {x1, y1, z1};
    if (!CheckCylinderAxis(p1, p2)) return nullptr;
    model_5(code, x0, y0, z0, x1, y1, z1, r1, r2);
    return nullptr;
}

BKIT_HANDLER(SetModelByPlaneAndGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5},
                    "Usage: kelmor.SetModelByPlaneAndGroup(strModelName, fArrayOrigin[3], fArrayNormal[3], "
                    "iGroupLow, iGroupUp);//case insensitive.\n"))
        return nullptr;
    int32_t code = 0, low = 0, up = 0;
    double origin[3], normal[3];
    if (!ReadModel(call, code)) return nullptr;
    // Read must succeed before the normal is tested, since the array has no values until then. A
    // normal of (0, 0, 0) defines no plane and is refused.
    if (!call.Read({Int1(3, "iGroupLow", low), Int1(4, "iGroupUp", up),
                    List(1, "invalid fArrayOrigin[3] argument.\n", origin, 3),
                    List(2, "invalid fArrayNormal[3] argument.\n", normal, 3)}) ||
        !CheckNonZeroVector("fArrayNormal[3]", normal))
        return nullptr;
    // The kernel takes the normal before the origin, the reverse of the script order. Both are
    // arrays of three doubles, so exchanging them would compile and select by a different plane.
    model_6(normal, origin, low, up, code);
    return nullptr;
}

BKIT_HANDLER(SetModelByGroupAndCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({9},
                    "Usage: kelmor.SetModelByGroupAndCoord(strModelName, iGrpL, iGrpU, fx0, fx1, fy0, fy1, "
                    "fz0, fz1);\n"))
        return nullptr;
    int32_t code = 0, low = 0, up = 0;
    double x[2], y[2], z[2];
    if (!ReadModel(call, code)) return nullptr;
    if (!call.Read({Int(1, "iGroupLow", low), Int(2, "iGroupUp", up), Num(3, "fx0", x[0]),
                    Num(4, "fx1", x[1]), Num(5, "fy0", y[0]), Num(6, "fy1", y[1]), Num(7, "fz0", z[0]),
                    Num(8, "fz1", z[1])}))
        return nullptr;
    // Reversed ranges are accepted and put in order here: groups 9 to 4 become 4 to 9.
    if (low > up) std::swap(low, up);
    // The loop runs over pointers to the three arrays, so the swap changes the arrays themselves.
    // An x of {4, 1} reaches the kernel as {1, 4}.
    for (double* pair : {x, y, z})
        if (pair[0] > pair[1]) std::swap(pair[0], pair[1]);
    model_by_Group_Coord(code, low, up, x, y, z);
    return nullptr;
}

BKIT_HANDLER(SetModelByTable) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({2}, "Usage: kelmor.SetModelByTable(strModelName, strTableName);//case insensitive.\n"))
        return nullptr;
    std::string name, table;
    int32_t code = 0;
    // The table name is tested before the model name.
    if (!call.Read({Str(0, kNameText, name), Str(1, "Invalid strTableName argument.\r\n", table)}) ||
        !ModelCode(name, code))
        return nullptr;
    // The pointer from c_str() is valid only while the local string lives, which covers this call.
    model_Table(table.c_str(), code);
    return nullptr;
}

}  // namespace kelmor
