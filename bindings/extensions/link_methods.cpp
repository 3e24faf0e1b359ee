// The `link` methods: link elements between block nodes, created one by one or along boundary
// faces, their properties and model by group, and their values by name.
#include "bindings/extensions/link_methods.h"

#include <string>

#include "bindings/kit/binding_kit.h"
#include "bindings/kit/finite_arguments.h"
#include "kernel/bars/links.h"

namespace {

// Lets scripts create links, set their model and properties by group, and read or write their
// values by name. Each handler enters the call, checks the argument count and reads into locals
// before it calls the link kernel, so bad arguments return early with no link touched. The
// creation calls and group setters pass the kernel's integer through Result, which raises on -1
// and otherwise returns it to the script. The two value handlers test for -1 themselves, because
// there the integer is only a status. Scripts reach the handlers through the table at the end.
const char* const kReturn = "invalid return value.\r\n";
const char* const kPoint1 = "invalid fArrayCoord1[3] argument.\n";
const char* const kPoint2 = "invalid fArrayCoord2[3] argument.\n";

// Builds the text from the bare method name, so "GetElemValue" gives: Failed to run
// "link.GetElemValue(<>)". The name passed in should match the one in the method table.
std::string Failed(const char* method) {
    return std::string("Failed to run \"link.") + method + "(<>)\".\r\n";
}

// The kernel's result; a refusal (-1, its message shown) raises, naming the method and why.
JsValueRef Result(const char* method, int result) {
    // Only exactly -1 is a refusal; zero or another negative number goes back to the script as an
    // ordinary result.
    if (result == -1) return bkit::FailWithReason(Failed(method));
    return bkit::Number(result, kReturn);
}

BKIT_HANDLER(CreateByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3}, "Usage: link.CreateByCoord(<fArrayCoord1[3], fArrayCoord2[3], iGroup>);\n"))
        return nullptr;
    double p1[3], p2[3];
    int32_t group;
    if (!call.Read(
            {bkit::List(0, kPoint1, p1, 3), bkit::List(1, kPoint2, p2, 3), bkit::Int(2, "iGroup", group)}))
        return nullptr;
    return Result("CreateByCoord", CreatOneLink(p1, p2, group));
}

BKIT_HANDLER(CreateFromElemByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({6}, "Usage: link.CreateFromElemByCoord(<x0, x1, y0, y1, z0, z1>);\n"))
        return nullptr;
    double x[2], y[2], z[2];
    // Arguments come as low and high pairs per axis, so 0 and 1 fill x, 2 and 3 fill y, 4 and 5
    // fill z.
    if (!call.Read({bkit::Num(0, "x0", x[0]), bkit::Num(1, "x1", x[1]), bkit::Num(2, "y0", y[0]),
                    bkit::Num(3, "y1", y[1]), bkit::Num(4, "z0", z[0]), bkit::Num(5, "z1", z[1])}))
        return nullptr;
    return Result("CreateFromElemByCoord", CreatLinkFromBlockBoundaryByCoord(x, y, z));
}

BKIT_HANDLER(CreateFromElemByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: link.CreateFromElemByGroup(<iGroupLow, iGroupUp>);\n"))
        return nullptr;
    int32_t lo, hi;
    if (!call.Read({bkit::Int(0, "iGroupLow", lo), bkit::Int(1, "iGroupUp", hi)})) return nullptr;
    // The bounds go on in the order given: a call with 5 and 2 passes lo 5 and hi 2, with no swap
    // here.
    return Result("CreateFromElemByGroup", CreatLinkFromBlockBoundaryByGroup(lo, hi));
}

BKIT_HANDLER(CreateFromElemByLine) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3},
                    "Usage: link.CreateFromElemByLine(<fArrayCoord1[3], fArrayCoord2[3], fTolerance>);\n"))
        return nullptr;
    double p1[3], p2[3], tol;
    // The tolerance is checked only after the read has filled it, which the order of the ||
    // operands ensures. NaN has to be stopped because every ordered comparison with it is false,
    // so a distance test against it could never behave as a tolerance.
    if (!call.Read({bkit::List(0, kPoint1, p1, 3), bkit::List(1, kPoint2, p2, 3),
                    bkit::Num(2, "fTolerance", tol)}) ||
        !bkit::NotNaN("fTolerance", &tol))
        return nullptr;
    return Result("CreateFromElemByLine", CreatLinkFromBlockBoundaryByLine(p1, p2, tol));
}

BKIT_HANDLER(SetModelByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, std::string("Usage: link.") + "SetModelByGroup" +
                                              "(<iModel, iGroupLow, iGroupUp>);" + "\n"))
        return nullptr;
    int32_t model, lo, hi;
    if (!call.Read(
            {bkit::Int(0, "iModel", model), bkit::Int(1, "iGroupLow", lo), bkit::Int(2, "iGroupUp", hi)}))
        return nullptr;
    return Result("SetModelByGroup", SetModelForLink(model, lo, hi));
}

BKIT_HANDLER(SetPropByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6}, std::string("Usage: link.") + "SetPropByGroup" +
                             "(<fCrossArea, fYoungM, fShearM, fTension, iGroupLow, iGroupUp>);" + "\n"))
        return nullptr;
    double a, e, g, t;
    int32_t lo, hi;
    if (!call.Read({bkit::Num(0, "fCrossArea", a), bkit::Num(1, "fYoungM", e), bkit::Num(2, "fShearM", g),
                    bkit::Num(3, "fTension", t), bkit::Int(4, "iGroupLow", lo),
                    bkit::Int(5, "iGroupUp", hi)}))
        return nullptr;
    return Result("SetPropByGroup", SetPropForLink(a, e, g, t, lo, hi));
}

BKIT_HANDLER(GetElemValue) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({2, 3}, "Usage: link.GetElemValue(<IDNo, msValueName [,iflag]>);\n"))
        return nullptr;
    std::string name;
    // comp keeps the value 1 when the script leaves out iflag.
    int32_t id, comp = 1;
    if (!call.Read({bkit::Txt(1, "invalid strName argument.\n", name), bkit::Id(0, "iElem", id)}))
        return nullptr;
    // Argument 2 exists only in the three-argument form, so it must not be read without this size
    // test.
    if (call.Size() == 3 && !call.Read(bkit::Id(2, "iflag", comp))) return nullptr;
    double value = 0.0;
    // The value comes back through the pointer and the return is only a status, so a link value
    // that happens to be -1 is not taken for a failure.
    if (GetLinkValue(id, name.c_str(), comp, &value) == -1)
        return bkit::FailWithReason(Failed("GetElemValue"));
    return bkit::Number(value, "invalid value argument when converting.\r\n");
}

BKIT_HANDLER(SetElemValue) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3, 4}, "Usage: link.SetElemValue(<IDNo, msValueName, fValue [,iflag]>);\n"))
        return nullptr;
    std::string name;
    double value;
    int32_t id, comp = 1;
    if (!call.Read({bkit::Txt(1, "invalid strName argument.\n", name), bkit::Num(2, "fValue", value),
                    bkit::Id(0, "iElem", id)}))
        return nullptr;
    // fValue takes index 2 here, which moves iflag to index 3 and the full count to 4, one more
    // than in GetElemValue.
    if (call.Size() == 4 && !call.Read(bkit::Id(3, "iflag", comp))) return nullptr;
    if (SetLinkValue(id, name.c_str(), comp, value) == -1)
        return bkit::FailWithReason(Failed("SetElemValue"));
    return nullptr;
}

}  // namespace

// A const object at namespace scope has internal linkage by default; the extern declaration in the
// included header is what makes this table visible to other source files. Dropping that include
// would break the link.
const CFuncInfo kLinkMethods[] = {
    {u"CreateByCoord", bkit::Refusing<CreateByCoord>},
    {u"CreateFromElemByCoord", bkit::Refusing<CreateFromElemByCoord>},
    {u"CreateFromElemByGroup", bkit::Refusing<CreateFromElemByGroup>},
    {u"CreateFromElemByLine", bkit::Refusing<CreateFromElemByLine>},
    {u"SetModelByGroup", bkit::Refusing<SetModelByGroup>},
    {u"SetPropByGroup", bkit::Refusing<SetPropByGroup>},
    {u"GetElemValue", bkit::Refusing<GetElemValue>},
    {u"SetElemValue", bkit::Refusing<SetElemValue>},
};
// Taken from the array itself, so a new row is counted without further edits. It has to be
// computed here, since the header declares the array without its length.
const std::size_t kLinkMethodCount = std::size(kLinkMethods);
