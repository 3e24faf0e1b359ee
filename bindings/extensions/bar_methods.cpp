// The `bar` methods: creation and import, properties, sections, group, model and type, fixities
// and loads, the Landau source, values by name and one bar step. Each method reads its script
// arguments and calls one kernel export.
#include "bindings/extensions/bar_methods.h"

#include <string>
#include <string_view>

#include "bindings/kit/binding_kit.h"
#include "bindings/kit/finite_arguments.h"
#include "bindings/kit/physical_values.h"
#include "kernel/bars/bars.h"
#include "platform/numbers.h"

namespace {

// Turns script calls on bars into kernel calls and kernel results into script values. A handler
// checks the argument count, reads the arguments into locals and stops at the first refusal, so
// the kernel is not called with half-read input. Methods that differ only in their target or
// direction share the workers Fix, Value and Model, which take flags, texts or function pointers
// from thin handlers. Most kernel codes pass through Result, and the table at the end ties script
// names to handlers. No changing state is kept here between calls.
const char* const kReturn = "invalid return value.\r\n";
const char* const kValue3 = "invalid fArrayValue[3] argument.\n";
const char* const kValue11 = "invalid fArrayValue[11] argument.\n";
const char* const kFlags = "invalid bArrayType[3] argument.\n";
const char* const kName = "invalid strName argument.\n";

// The kernel's result; a refusal (-1, its message shown) raises, naming the method and why.
JsValueRef Result(const char* method, int result) {
    // Only -1 counts as a refusal. Any other code, 0 included, goes back to the script as a
    // number.
    if (result == -1)
        return bkit::FailWithReason(std::string("Failed to run \"bar.") + method + "(<>)\".\r\n");
    return bkit::Number(result, kReturn);
}

// The flag list: a converted text in comma-separated parts, a flag set by "true" and cleared by
// "false"; parts missing at the end leave their flags clear, parts beyond the third are not read.
// Any other part (a number such as 1, "TRUE", an empty part) is refused rather than taken as a
// clear flag, which would fix nothing without a word.
bool Split_Flags(std::string_view text, uint8_t flags[3]) {
    // All three are cleared before parsing, so "true" alone yields 1, 0, 0. After a refusal the
    // array may be partly filled and must not be used.
    for (int k = 0; k < 3; ++k) flags[k] = 0;
    for (int k = 0; k < 3; ++k) {
        // Without a comma, find gives npos and substr takes the whole rest, so the last part needs
        // no comma after it. The comparison is exact: in "true, false" the second part begins with
        // a space and is refused.
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        if (part != "true" && part != "false") return false;
        flags[k] = part == "true" ? 1 : 0;
        if (comma == std::string_view::npos) return true;
        // The comma is dropped along with the part. "true," therefore leaves an empty text, which
        // the next pass refuses as an empty part.
        text.remove_prefix(comma + 1);
    }
    // Reached only when the third part is itself followed by a comma: "true,false,true,x" succeeds
    // here with x unread.
    return true;
}

// Takes six arguments in a row, lower and upper bound axis by axis, starting at index first. The
// caller's count check must already cover first + 5. The bounds are passed on in the order given,
// without sorting.
bool Read_Box(const bkit::Call& call, int first, double x[2], double y[2], double z[2]) {
    return call.Read({bkit::Num(first, "x0", x[0]), bkit::Num(first + 1, "x1", x[1]),
                      bkit::Num(first + 2, "y0", y[0]), bkit::Num(first + 3, "y1", y[1]),
                      bkit::Num(first + 4, "z0", z[0]), bkit::Num(first + 5, "z1", z[1])});
}

// Takes two pairs in a row: bar ids, then a second range that lo and hi merely label, so
// SetPropByID can reuse it for segments. Neither pair is sorted here, so reversed bounds reach the
// kernel reversed.
bool Read_Ranges(const bkit::Call& call, int first, int32_t ids[2], int32_t nodes[2],
                 const char* lo = "iNodeL", const char* hi = "iNodeU") {
    return call.Read({bkit::Id(first, "iIDL", ids[0]), bkit::Id(first + 1, "iIDU", ids[1]),
                      bkit::Id(first + 2, lo, nodes[0]), bkit::Id(first + 3, hi, nodes[1])});
}

// The model argument: 1 to 3 (truncated) or a word, handed to the kernel in lower case.
constexpr const char* kBadModel =
    "Invalid ModelType argument, should be 1 ~ 3, or one of \"none\", \"linear\", \"failure\"\r\n";

// Accepts a number or a word in argument 0 and yields the table's own spelling, so "LINEAR" and 2
// both give "linear". A number is cut toward zero: 2.9 becomes 2, while 0.9 becomes 0 and is
// refused. The order of the table matters, because the number k picks entry k - 1.
bool Read_Model(const bkit::Call& call, std::string& word) {
    static const char* const words[] = {"none", "linear", "failure"};
    if (call.TypeOf(0) == JsNumber) {
        double v = 0.0;
        if (!call.Read(bkit::NumT(0, kBadModel, v))) return false;
        // The range first: a NaN or an infinity has no integer value.
        const long long k = v > -1e18 && v < 1e18 ? static_cast<long long>(v) : 0;
        // The 0 that stands in for an unusable number fails this test, so such input ends in the
        // same message as 4 or -1.
        if (k >= 1 && k <= 3) {
            word = words[k - 1];
            return true;
        }
        bkit::Fail(kBadModel);
        return false;
    }
    // Digits given as text are not treated as a number: "2" matches none of the words and is
    // refused.
    std::string text;
    if (!call.Read(bkit::Str(0, "Invalid ModelType argument\r\n", text))) return false;
    for (const char* w : words)
        if (bkit::EqualsNoCase(text, w)) {
            word = w;
            return true;
        }
    bkit::Fail(kBadModel);
    return false;
}

// Shared body of the three fixing methods. Flags and values take arguments 0 and 1; the target
// follows from 2, as six bounds (8 arguments in all) or four ids (6 in all). With byCoord set,
// rotate has no effect.
JsValueRef Fix(JsValueRef* argv, unsigned short argc, bool byCoord, bool rotate, const char* usage) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({byCoord ? 8 : 6}, usage)) return nullptr;
    std::string flagText;
    double values[3];
    if (!call.Read({bkit::Txt(0, kFlags, flagText), bkit::List(1, kValue3, values, 3)}) ||
        !bkit::FiniteList(call, 1, "fArrayValue[3]", values, 3))
        return nullptr;
    uint8_t flags[3];
    // The text is parsed before the target is read, so a bad flag is reported ahead of a bad bound
    // or id.
    if (!Split_Flags(flagText, flags)) return bkit::Fail(kFlags);
    if (byCoord) {
        double x[2], y[2], z[2];
        if (!Read_Box(call, 2, x, y, z)) return nullptr;
        return Result("FixVelByCoord", Anchor_fix_by_coord(flags, values, x, y, z));
    }
    int32_t ids[2], nodes[2];
    if (!Read_Ranges(call, 2, ids, nodes)) return nullptr;
    // Both choices must test the same flag, or a failure message would name a method other than
    // the one that ran.
    return Result(
        rotate ? "FixRotateVelByID" : "FixVelByID",
        rotate ? Anchor_fix_rotate(flags, values, ids, nodes) : Anchor_fix_by_id(flags, values, ids, nodes));
}

// A value method: bar, optional item, name, optional value, optional component; the name is
// read first, then the value, then the numbers.
JsValueRef Value(const char* method, JsValueRef* argv, unsigned short argc, bool hasItem,
                 const char* itemName, bool set, const char* nameText, std::initializer_list<int> counts,
                 const char* usage, int (*get)(int32_t, int32_t, const char*, int32_t, double*),
                 int (*put)(int32_t, int32_t, const char*, int32_t, double)) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count(counts, usage)) return nullptr;
    // The later positions all follow from this one. For SetNodeValue the name is at 2, the value
    // at 3 and the component at 4; for GetBarInfo the name is at 1 and the component at 2.
    const int nameAt = hasItem ? 2 : 1;
    std::string name;
    double value = 0.0;
    // These defaults stand for what the script leaves out: component 1 when there is no last
    // argument, and item 0 for the bar methods, whose adapters ignore it.
    int32_t bar = 0, item = 0, comp = 1;
    if (!call.Read(bkit::Txt(nameAt, nameText, name))) return nullptr;
    if (set && !call.Read(bkit::Num(nameAt + 1, "fValue", value))) return nullptr;
    if (!call.Read(bkit::Id(0, "iBar", bar))) return nullptr;
    if (hasItem && !call.Read(bkit::Id(1, itemName, item))) return nullptr;
    const int compAt = nameAt + (set ? 2 : 1);
    // The size exceeds the index only if the optional argument was given. SetSegValue looks at
    // index 4, so five arguments read it and four keep the default.
    if (call.Size() > compAt && !call.Read(bkit::Id(compAt, "iFlag", comp))) return nullptr;
    // Only the pointer that matches set is called, and the callers here pass nullptr for the other
    // one. A new method must supply the matching pointer.
    if (set) return Result(method, put(bar, item, name.c_str(), comp, value));
    // A getter returns a status and delivers its value through this variable. Result would hand
    // the status to the script, so the -1 test is repeated here instead.
    double out = 0.0;
    if (get(bar, item, name.c_str(), comp, &out) == -1)
        return bkit::FailWithReason(std::string("Failed to run \"bar.") + method + "(<>)\".\r\n");
    return bkit::Number(out, kReturn);
}

// The six adapters from here on give differing kernel calls the one signature that Value's
// pointers require. The two bar adapters drop the item number, which has no meaning for them.
int Get_Bar(int32_t bar, int32_t, const char* name, int32_t comp, double* out) {
    return GetBarValue(bar, name, comp, out);
}
int Set_Bar(int32_t bar, int32_t, const char* name, int32_t comp, double value) {
    return SetBarValue(bar, name, comp, value);
}
int Get_Seg(int32_t bar, int32_t seg, const char* name, int32_t comp, double* out) {
    return GetBarSegValue(bar, seg, name, comp, out);
}
int Set_Seg(int32_t bar, int32_t seg, const char* name, int32_t comp, double value) {
    return SetBarSegValue(bar, seg, name, comp, value);
}
int Get_Node(int32_t bar, int32_t node, const char* name, int32_t comp, double* out) {
    return GetBarNodalValue(bar, node, name, comp, out);
}
int Set_Node(int32_t bar, int32_t node, const char* name, int32_t comp, double value) {
    return SetBarNodalValue(bar, node, name, comp, value);
}

BKIT_HANDLER(ApplyForceByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: bar.ApplyForceByCoord(<fArrayValue[3], x0, x1, y0, y1, z0, z1>);\n"))
        return nullptr;
    double f[3], x[2], y[2], z[2];
    // The order in this chain matters: the list must be filled before its values are tested for
    // being finite, and the first failure skips the rest.
    if (!call.Read(bkit::List(0, kValue3, f, 3)) || !bkit::FiniteList(call, 0, "fArrayValue[3]", f, 3) ||
        !Read_Box(call, 1, x, y, z))
        return nullptr;
    return Result("ApplyForceByCoord", Anchor_apply_force(f, x, y, z));
}

BKIT_HANDLER(ApplyForceByID) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5}, "Usage: bar.ApplyForceByID(<fArrayValue[3], iIDL, iIDU, iNodeL, iNodeU>);\n"))
        return nullptr;
    double f[3];
    int32_t ids[2], nodes[2];
    if (!call.Read(bkit::List(0, kValue3, f, 3)) || !bkit::FiniteList(call, 0, "fArrayValue[3]", f, 3) ||
        !Read_Ranges(call, 1, ids, nodes))
        return nullptr;
    // The int32_t pairs select a different overload of the kernel function from the one
    // ApplyForceByCoord reaches with its pairs of doubles. Changing the type of these arrays would
    // change the call.
    return Result("ApplyForceByID", Anchor_apply_force(f, ids, nodes));
}

BKIT_HANDLER(ApplyGravity) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: bar.ApplyGravity(<fgx, fgy, fgz>);\n")) return nullptr;
    double g[3];
    // Each component is tested on its own through its address, so a refusal can name the one that
    // is not finite.
    if (!call.Read({bkit::Num(0, "fgx", g[0]), bkit::Num(1, "fgy", g[1]), bkit::Num(2, "fgz", g[2])}) ||
        !bkit::Finite("fgx", g) || !bkit::Finite("fgy", g + 1) || !bkit::Finite("fgz", g + 2))
        return nullptr;
    return Result("ApplyGravity", Anchor_Gravity(g));
}

BKIT_HANDLER(ApplyMomentByID) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5}, "Usage: bar.ApplyMomentByID(<fArrayValue[3], iIDL, iIDU, iNodeL, iNodeU>);\n"))
        return nullptr;
    double m[3];
    int32_t ids[2], nodes[2];
    if (!call.Read(bkit::List(0, kValue3, m, 3)) || !bkit::FiniteList(call, 0, "fArrayValue[3]", m, 3) ||
        !Read_Ranges(call, 1, ids, nodes))
        return nullptr;
    return Result("ApplyMomentByID", Anchor_apply_moment(m, ids, nodes));
}

BKIT_HANDLER(ApplyPreTenForce) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5}, "Usage: bar.ApplyPreTenForce(<fValue, iIDL, iIDU, iNodeL, iNodeU>);\n"))
        return nullptr;
    double f;
    int32_t ids[2], nodes[2];
    // The index in each reader, not its place in the list, decides which argument it takes: bar
    // ids come from 1 and 2, nodes from 3 and 4.
    if (!call.Read({bkit::NumT(0, "invalid fValue argument.\r\n", f), bkit::Id(3, "iNodeL", nodes[0]),
                    bkit::Id(4, "iNodeU", nodes[1]), bkit::Id(1, "iIDL", ids[0]),
                    bkit::Id(2, "iIDU", ids[1])}) ||
        !bkit::Finite("fValue", &f))
        return nullptr;
    return Result("ApplyPreTenForce", Anchor_pre_tension(f, ids, nodes));
}

BKIT_HANDLER(BindLandauSource) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: bar.BindLandauSource(<iIDNo, iIDL, iIDU>);\n"))
        return nullptr;
    int32_t no, lo, hi;
    if (!call.Read({bkit::Id(0, "iIDNo", no), bkit::Id(1, "iIDL", lo), bkit::Id(2, "iIDU", hi)}))
        return nullptr;
    return Result("BindLandauSource", Anchor_Bind_LangDaoProp(no, lo, hi));
}

BKIT_HANDLER(FixRotateVelByID) {
    // The two bare flags are byCoord and rotate, in that order.
    return Fix(argv, argc, false, true,
               "Usage: bar.FixRotateVelByID(<bArrayType[3], fArrayValue[3], iIDL, iIDU, iNodeL, iNodeU>);\n");
}

BKIT_HANDLER(FixVelByCoord) {
    return Fix(argv, argc, true, false,
               "Usage: bar.FixVelByCoord(<bArrayType[3], fArrayValue[3], x0, x1, y0, y1, z0, z1>);\n");
}

BKIT_HANDLER(FixVelByID) {
    return Fix(argv, argc, false, false,
               "Usage: bar.FixVelByID(<bArrayType[3], fArrayValue[3], iIDL, iIDU, iNodeL, iNodeU>);\n");
}

// Supports two call forms, told apart by count alone: type, two point lists and iSeg make 4; type,
// six numbers and iSeg make 8. Both fill the same locals, so the length check and the kernel call
// are common to them.
BKIT_HANDLER(CreateByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4, 8},
                    "Usage: bar.CreateByCoord(<strBarType, fArrayCoord1[3], fArrayCoord2[3], "
                    "iSeg>);  or  bar.CreateByCoord(<strBarType, x0, y0, z0, x1, y1, z1, iSeg>);\n"))
        return nullptr;
    std::string type;
    double p0[3], p1[3];
    int32_t seg;
    if (!call.Read(bkit::Txt(0, "invalid strBarType argument.\n", type))) return nullptr;
    if (call.Size() == 4) {
        if (!call.Read({bkit::List(1, "invalid fArrayCoord1[3] argument.\n", p0, 3),
                        bkit::List(2, "invalid fArrayCoord2[3] argument.\n", p1, 3),
                        bkit::Id(3, "iSeg", seg)}))
            return nullptr;
    } else {
        static const char* const names[6] = {"x0", "y0", "z0", "x1", "y1", "z1"};
        for (int k = 0; k < 6; ++k) {
            // The first three numbers go to p0 and the rest to p1: k = 4 reads argument 5, named
            // "y1", into p1[1].
            double& v = k < 3 ? p0[k] : p1[k - 3];
            // The type is tested before the read, so a text such as "3" is refused here whatever
            // the reader itself would accept.
            if (call.TypeOf(1 + k) != JsNumber || !call.Read(bkit::Num(1 + k, names[k], v))) {
                return bkit::Fail(bkit::NumberText(names[k]));
            }
            if (!bkit::Finite(names[k], &v)) return nullptr;
        }
        if (!call.Read(bkit::Id(7, "iSeg", seg))) return nullptr;
    }
    // Two finite points more than the largest double apart give a bar of infinite length.
    double span[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    // The three-argument hypot avoids overflow in the squares, so differences near 1e200 still
    // give a finite length. Only a length that is itself too large for a double becomes infinite.
    const double length = std::hypot(span[0], span[1], span[2]);
    // This also covers the list form, whose values are not tested one by one: an infinite or NaN
    // coordinate makes the length infinite or NaN. The label names an argument the script really
    // passed in the form it used.
    if (!bkit::Finite(call.Size() == 4 ? "fArrayCoord2[3]" : "x1", &length)) return nullptr;
    return Result("CreateByCoord", AnchorCreatByTwoCoords(type.c_str(), p0, p1, seg));
}

BKIT_HANDLER(CreateByDir) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5},
                    "Usage: bar.CreateByDir(<strBarType, fArrayOrigin, fArrayNormal, fLength, iSeg>);\n"))
        return nullptr;
    std::string type;
    double origin[3], dir[3], length;
    int32_t seg;
    if (!call.Read({bkit::Txt(0, "invalid strBarType argument.\n", type),
                    bkit::List(1, "invalid fArrayOrigin[3] argument.\n", origin, 3),
                    bkit::List(2, "invalid fArrayNormal[3] argument.\n", dir, 3),
                    bkit::Num(3, "fLength", length), bkit::Id(4, "iSeg", seg)}) ||
        !bkit::Finite("fLength", &length))
        return nullptr;
    // The far end must be a finite point too.
    const double norm = std::hypot(dir[0], dir[1], dir[2]);
    // A zero direction has no far end to compute. The loop is then skipped, which avoids a
    // division by zero, and the kernel receives the direction as given.
    for (int k = 0; k < 3 && norm > 0.0; ++k) {
        // Dividing by the norm first makes the size of the direction irrelevant. With origin 1,
        // length 10 and direction (0, 3, 4) the norm is 5, and the y end is 1 + 10 * 0.6 = 7.
        const double end = origin[k] + length * (dir[k] / norm);
        if (!bkit::Finite("fLength", &end)) return nullptr;
    }
    // The kernel gets the direction as the script gave it, not the normalised one used for the
    // check.
    return Result("CreateByDir", AnchorCreatByDir(type.c_str(), origin, dir, length, seg));
}

BKIT_HANDLER(GetBarInfo) {
    return Value("GetBarInfo", argv, argc, false, "", false, "invalid strValueName argument.\n", {2, 3},
                 "Usage: bar.GetBarInfo(<iBar, strValueName [,iFlag]>);\n", &Get_Bar, nullptr);
}

BKIT_HANDLER(SetBarInfo) {
    return Value("SetBarInfo", argv, argc, false, "", true, kName, {3, 4},
                 "Usage: bar.SetBarInfo(<iBar, strValueName, fValue [,iFlag]>);\n", nullptr, &Set_Bar);
}

BKIT_HANDLER(GetNodeValue) {
    return Value("GetNodeValue", argv, argc, true, "iNode", false, kName, {3, 4},
                 "Usage: bar.GetNodeValue(<iBar, iNode, strValueName [,iFlag]>);\n", &Get_Node, nullptr);
}

BKIT_HANDLER(GetSegValue) {
    return Value("GetSegValue", argv, argc, true, "iSeg", false, kName, {3, 4},
                 "Usage: bar.GetSegValue(<iBar, iSeg, strValueName [,iFlag]>);\n", &Get_Seg, nullptr);
}

// Both type words are checked before a path is requested, so the user is not asked to choose a
// file for a call that would be refused anyway.
BKIT_HANDLER(Import) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({2, 3}, "Usage: bar.Import(<strFileType, strBarType, [strFilename]>);\n"))
        return nullptr;
    struct Format {
        const char* word;
        const char* extension;
        const char* filter;
    };
    // The word selects the row; the extension and filter serve only when the path has to be asked
    // for.
    static const Format formats[] = {
        {"patran", "out", "ANSYS Qarn File (*.out)|*.out|All Files (*.*)|*.*||"},
        {"ansys", "dat", "ANSYS Qarn File (*.dat)|*.dat|All Files (*.*)|*.*||"},
        {"gid", "msh", "GiD Mesh File (*.msh)|*.msh|All Files (*.*)|*.*||"},
        {"midas", "fpn", "Midas Mesh File (*.fpn)|*.fpn|All Files (*.*)|*.*||"},
    };
    std::string fileType, barType, path;
    if (!call.Read(bkit::Txt(0, "invalid strFileType argument.\n", fileType))) return nullptr;
    const Format* format = nullptr;
    for (const Format& f : formats)
        if (bkit::EqualsNoCase(fileType, f.word)) format = &f;
    if (!format)
        return bkit::Fail(
            "When importing bar elements, only patran, ansys, gid or midas format are allowed.\n");
    if (!call.Read(bkit::Txt(1, "invalid strBarType argument.\n", barType))) return nullptr;
    // The code is used only to test the name, 0 meaning unknown. The kernel call below takes the
    // name itself.
    if (Bar_Type_Code(barType.c_str(), true) == 0)
        return bkit::Fail("Bar type, only blot, cable, pile, BlastHole1 or BlastHole2 are allowed.\n");
    if (call.Size() == 3 && !call.Read(bkit::Txt(2, "invalid filename argument\r\n", path))) return nullptr;
    // An omitted filename and an empty one are treated alike: both lead to the request for a path.
    if (path.empty()) {
        bkit::PathChoice choice;
        choice.filter = format->filter;
        choice.extension = format->extension;
        // If no path comes back, the method ends without importing and without raising a failure
        // of its own.
        if (!bkit::AskFilePath(choice, path) || path.empty()) return nullptr;
    }
    return Result("Import", AnchorImport(fileType.c_str(), barType.c_str(), path.c_str()));
}

BKIT_HANDLER(SetLengthAndWidthByID) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6},
                    "Usage: bar.SetLengthAndWidthByID(<fLength, fWidth, iIDL, iIDU, iNodeL, iNodeU>);\n"))
        return nullptr;
    double length, width;
    int32_t ids[2], segs[2];
    if (!call.Read({bkit::Num(0, "fLength", length), bkit::Num(1, "fWidth", width)}) ||
        !Read_Ranges(call, 2, ids, segs))
        return nullptr;
    return Result("SetLengthAndWidthByID", Anchor_Set_Length_Width(length, width, ids, segs));
}

// Shared body of the two model setters. Read_Model looks at argument 0, so the model must stay
// first; byGroup picks the labels, the usage text and the kernel function together.
JsValueRef Model(JsValueRef* argv, unsigned short argc, bool byGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3}, byGroup ? "Usage: bar.SetModelByGroup(<ModelType, groupL, groupU>);\r\n"
                                 : "Usage: bar.SetModelByID(<ModelType, iIDL, iIDU>);\r\n"))
        return nullptr;
    std::string word;
    int32_t lo, hi;
    if (!Read_Model(call, word) || !call.Read({bkit::Id(1, byGroup ? "groupL" : "iIDL", lo),
                                               bkit::Id(2, byGroup ? "groupU" : "iIDU", hi)}))
        return nullptr;
    return Result(
        byGroup ? "SetModelByGroup" : "SetModelByID",
        byGroup ? Set_Anchor_Model_ByGroup(word.c_str(), lo, hi) : Set_Anchor_Model(word.c_str(), lo, hi));
}

BKIT_HANDLER(SetModelByID) {
    return Model(argv, argc, false);
}

BKIT_HANDLER(SetModelByGroup) {
    return Model(argv, argc, true);
}

BKIT_HANDLER(SetGroupByID) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: bar.SetGroupByID(<iGrp, iIDL, iIDU>);\r\n")) return nullptr;
    int32_t group, lo, hi;
    if (!call.Read({bkit::Id(0, "iGrp", group), bkit::Id(1, "iIDL", lo), bkit::Id(2, "iIDU", hi)}))
        return nullptr;
    // The bounds may come in either order: 9 and 4 are passed on as 4 and 9.
    return Result("SetGroupByID", Set_Anchor_Group(group, std::min(lo, hi), std::max(lo, hi)));
}

BKIT_HANDLER(SetTypeByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: bar.SetTypeByGroup(<sType, groupL, groupU>);\r\n"))
        return nullptr;
    std::string type;
    int32_t lo, hi;
    if (!call.Read(bkit::Str(0, "Invalid sType argument\r\n", type))) return nullptr;
    // Unlike Import, this method passes the numeric code on to the kernel, so an unknown name has
    // to stop here, before the group bounds are read.
    const int32_t code = Bar_Type_Code(type.c_str(), true);
    if (code == 0)
        return bkit::Fail(
            "Invalid bar type argument, should be \"blot\", \"cable\", \"pile\", \"BlastHole1\", "
            "\"BlastHole2\". "
            "\r\n");
    if (!call.Read({bkit::Id(1, "groupL", lo), bkit::Id(2, "groupU", hi)})) return nullptr;
    return Result("SetTypeByGroup", Set_Anchor_Type(code, std::min(lo, hi), std::max(lo, hi)));
}

BKIT_HANDLER(SetNodeValue) {
    return Value("SetNodeValue", argv, argc, true, "iNode", true, kName, {4, 5},
                 "Usage: bar.SetNodeValue(<iBar, iNode, strValueName, fValue [, iFlag]>);\n", nullptr,
                 &Set_Node);
}

// The three property setters refuse a list of fewer than 11 values, whose missing values would
// read 0 (a bar of no diameter or stiffness).
BKIT_HANDLER(SetPropByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: bar.SetPropByCoord(<fArrayValue[11], x0, x1, y0, y1, z0, z1>);\n"))
        return nullptr;
    double v[11], x[2], y[2], z[2];
    // The count check comes last in the chain but still ahead of the kernel call, so a short list
    // is refused before any property is set.
    if (!call.Read(bkit::List(0, kValue11, v, 11)) || !Read_Box(call, 1, x, y, z) ||
        !bkit::CheckListCount(call, 0, 11, "bar.SetPropByCoord"))
        return nullptr;
    return Result("SetPropByCoord", Anchor_Prop_Set(v, x, y, z));
}

BKIT_HANDLER(SetPropByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, std::string("Usage: bar.") + "SetPropByGroup" +
                                              "(<fArrayValue[11], groupL, groupU>);" + "\n"))
        return nullptr;
    double v[11];
    int32_t lo, hi;
    if (!call.Read({bkit::List(0, kValue11, v, 11), bkit::Id(1, "groupL", lo), bkit::Id(2, "groupU", hi)}) ||
        !bkit::CheckListCount(call, 0, 11, "bar.SetPropByGroup"))
        return nullptr;
    // Plain integers select the group overload of Anchor_Prop_Set; the two sibling setters reach
    // theirs with pairs of doubles and pairs of int32_t.
    return Result("SetPropByGroup", Anchor_Prop_Set(v, lo, hi));
}

BKIT_HANDLER(SetPropByID) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5}, "Usage: bar.SetPropByID(<fArrayValue[11], iIDL, iIDU, iSegL, iSegU>);\n"))
        return nullptr;
    double v[11];
    int32_t ids[2], segs[2];
    if (!call.Read(bkit::List(0, kValue11, v, 11)) || !Read_Ranges(call, 1, ids, segs, "iSegL", "iSegU") ||
        !bkit::CheckListCount(call, 0, 11, "bar.SetPropByID"))
        return nullptr;
    return Result("SetPropByID", Anchor_Prop_Set(v, ids, segs));
}

BKIT_HANDLER(SetSegValue) {
    return Value("SetSegValue", argv, argc, true, "iSeg", true, kName, {4, 5},
                 "Usage: bar.SetSegValue(<iBar, iSeg, strValueName, fValue [,iFlag]>);\n", nullptr, &Set_Seg);
}

BKIT_HANDLER(Solver) {
    bkit::Call call(argv, argc);
    // Result is bypassed below because it would turn -1 into a raised failure, whereas the script
    // receives it here as an ordinary number.
    if (!call.Enter() || !call.Count({0}, "Usage: bar.Solver();\n")) return nullptr;
    // 0 when the step was made, -1 once the bars diverged (the step is then not made again).
    return bkit::Number(API_BarSolver(), kReturn);
}

}  // namespace

// The handlers have internal linkage, so a row here is what makes one reachable from a script. The
// name and the handler in a row are paired by hand, and a mismatch would still compile. Each
// handler goes through the Refusing wrapper.
const CFuncInfo kBarMethods[] = {
    {u"ApplyForceByCoord", bkit::Refusing<ApplyForceByCoord>},
    {u"ApplyForceByID", bkit::Refusing<ApplyForceByID>},
    {u"ApplyGravity", bkit::Refusing<ApplyGravity>},
    {u"ApplyMomentByID", bkit::Refusing<ApplyMomentByID>},
    {u"ApplyPreTenForce", bkit::Refusing<ApplyPreTenForce>},
    {u"BindLandauSource", bkit::Refusing<BindLandauSource>},
    {u"FixRotateVelByID", bkit::Refusing<FixRotateVelByID>},
    {u"FixVelByCoord", bkit::Refusing<FixVelByCoord>},
    {u"FixVelByID", bkit::Refusing<FixVelByID>},
    {u"CreateByCoord", bkit::Refusing<CreateByCoord>},
    {u"CreateByDir", bkit::Refusing<CreateByDir>},
    {u"GetBarInfo", bkit::Refusing<GetBarInfo>},
    {u"SetBarInfo", bkit::Refusing<SetBarInfo>},
    {u"GetNodeValue", bkit::Refusing<GetNodeValue>},
    {u"GetSegValue", bkit::Refusing<GetSegValue>},
    {u"Import", bkit::Refusing<Import>},
    {u"SetLengthAndWidthByID", bkit::Refusing<SetLengthAndWidthByID>},
    {u"SetModelByID", bkit::Refusing<SetModelByID>},
    {u"SetModelByGroup", bkit::Refusing<SetModelByGroup>},
    {u"SetGroupByID", bkit::Refusing<SetGroupByID>},
    {u"SetTypeByGroup", bkit::Refusing<SetTypeByGroup>},
    {u"SetNodeValue", bkit::Refusing<SetNodeValue>},
    {u"SetPropByCoord", bkit::Refusing<SetPropByCoord>},
    {u"SetPropByGroup", bkit::Refusing<SetPropByGroup>},
    {u"SetPropByID", bkit::Refusing<SetPropByID>},
    {u"SetSegValue", bkit::Refusing<SetSegValue>},
    {u"Solver", bkit::Refusing<Solver>},
};
// Taken from the array itself, so adding or removing a row needs no second edit.
const std::size_t kBarMethodCount = std::size(kBarMethods);
