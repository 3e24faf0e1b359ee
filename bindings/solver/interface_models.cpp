// Interface models: the force law of interface springs by name, on all springs, a group, a
// group pair or range, a box or along a line.
#include "kernel/contacts/interface_models.h"

#include <string>

#include "bindings/solver/kelmor_methods.h"

using namespace bkit;

namespace kelmor {

namespace {

// A row ties one spelling that scripts may use to the kernel's code for that force law.
struct ModelName {
    const char* name;
    int32_t code;
};

// ReadModel searches the rows from top to bottom and stops at the first match without regard to
// case, so two names must differ in more than case. A row added here is accepted and listed in the
// refusal text at once.
const ModelName kModels[] = {
    {"linear", Interface_Linear},   {"brittleMC", Interface_BrittleMC},
    {"idealMC", Interface_IdealMC}, {"SSMC", Interface_SSMC},
    {"SSDM", Interface_SSDM},       {"SRBMC", Interface_SRBMC},
    {"EPSFM", Interface_EPSFM},     {"FracE", Interface_FracE},
    {"ETSFM", Interface_ETSFM},     {"IndiFS", Interface_IndiFS},
    {"RSFM", Interface_RSFM},       {"HydroSupport", Interface_HydroSupport},
    {"Custom", Interface_Custom},
};

// Reads the model name (argument 0) and gives its code.
bool ReadModel(const Call& call, int32_t& code) {
    std::string name;
    if (!call.Read(Str(0, "Invalid strModelName argument.\r\n", name))) return false;
    for (const ModelName& m : kModels)
        if (EqualsNoCase(name, m.name)) {
            // The code is written only on a match; after a refusal the caller's variable keeps its
            // old value.
            code = m.code;
            return true;
        }
    // The refusal lists the names the reader takes, in their order.
    std::string text = "Invalid strModelName argument. You can choose ";
    // Comparing addresses finds the first row, which gets no comma, so the list begins
    // "linear","brittleMC","idealMC".
    for (const ModelName& m : kModels) text += std::string(&m == kModels ? "" : ",") + "\"" + m.name + "\"";
    Fail(text + ";\r\nNow it is \"" + name + "\".\r\n");
    return false;
}

// Name, then two groups: the range form or the pair form of the kernel.
JsValueRef NameAndTwoGroups(JsValueRef* argv, unsigned short argc, const char* usage, const char* first,
                            const char* second, bool pair) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, usage)) return nullptr;
    int32_t code = 0, g1 = 0, g2 = 0;
    // The name is read before the groups, so a call wrong in both is refused for its name. The
    // labels first and second are passed in because the two callers name their groups differently.
    if (!ReadModel(call, code) || !call.Read({Int(1, first, g1), Int(2, second, g2)})) return nullptr;
    // Both kernel calls take the same three integers, so the compiler can't catch a swap. For
    // groups 2 and 5, the first gets them as a pair and the second as the range from 2 to 5.
    if (pair)
        jmodel_interface(g1, g2, code);
    else
        jmodel(g1, g2, code);
    return nullptr;
}

}  // namespace

BKIT_HANDLER(SetIModel) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({1, 2, 3}, "Usage: kelmor.SetIModel(strModelName); // case insensitive.\n"))
        return nullptr;
    int32_t code = 0, g1 = 0, g2 = 0;
    if (!ReadModel(call, code)) return nullptr;
    // The number of arguments picks the scope: the name alone means all springs. Count has let
    // only 1, 2 or 3 through, so the last branch has exactly three.
    if (call.Size() == 1) {
        jmodel(code);
    } else if (call.Size() == 2) {
        if (!call.Read(Int(1, "iGroup", g1))) return nullptr;
        // One group is passed as a range with equal ends: group 4 becomes 4 to 4.
        jmodel(g1, g1, code);
    } else {
        if (!call.Read({Int(1, "iGroupLow", g1), Int(2, "iGroupUp", g2)})) return nullptr;
        jmodel_interface(g1, g2, code);
    }
    return nullptr;
}

BKIT_HANDLER(SetIModelByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7},
                    "Usage: kelmor.SetIModelByCoord(strModelName, x0, x1, y0, y1, z0, z1); // case "
                    "insensitive.\n"))
        return nullptr;
    int32_t code = 0;
    double b[6];
    if (!ReadModel(call, code) || !call.Read({Num(1, "x0", b[0]), Num(2, "x1", b[1]), Num(3, "y0", b[2]),
                                              Num(4, "y1", b[3]), Num(5, "z0", b[4]), Num(6, "z1", b[5])}))
        return nullptr;
    // The array already has the kernel's order, low and high bound for each axis in turn. The code
    // comes first in this overload and last in the group and line ones.
    jmodel(code, b[0], b[1], b[2], b[3], b[4], b[5]);
    return nullptr;
}

BKIT_HANDLER(SetIModelByGroup) {
    return NameAndTwoGroups(
        argv, argc,
        "Usage: kelmor.SetIModelByGroup(strModelName, iGroupLow, iGroupUp); // case insensitive.\n",
        "iGroupLow", "iGroupUp", false);
}

BKIT_HANDLER(SetIModelByGroupInterface) {
    return NameAndTwoGroups(
        argv, argc,
        "Usage: kelmor.SetIModelByGroupInterface(strModelName, iGroup1, iGroup2); // case insensitive.\n",
        "iGroup1", "iGroup2", true);
}

BKIT_HANDLER(SetIModelByLine) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4},
                    "Usage: kelmor.SetIModelByLine(strModelName, fArrayCoord1, fArrayCoord2, fTolerance); // "
                    "case insensitive.\n"))
        return nullptr;
    int32_t code = 0;
    double p1[3], p2[3], tol;
    if (!ReadModel(call, code) ||
        !call.Read({List(1, "invalid fArrayCoord1[3] argument.\n", p1, 3),
                    List(2, "invalid fArrayCoord2[3] argument.\n", p2, 3), Num(3, "fTolerance", tol)}))
        return nullptr;
    // The points and the tolerance have no initial values; the reads above fill them, and a failed
    // read returns before this call.
    jmodel(p1, p2, tol, code);
    return nullptr;
}

}  // namespace kelmor
