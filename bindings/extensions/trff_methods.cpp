// The `trff` methods: transfer faces between block elements, created and given their model and
// material by group range or box, their values by name and one pass of their computation.
#include "bindings/extensions/trff_methods.h"

#include <algorithm>
#include <string>

#include "bindings/kit/binding_kit.h"
#include "bindings/kit/finite_arguments.h"
#include "kernel/contacts/transfer_faces.h"

namespace {

// Converts a kernel result for the script. When the conversion fails the text is raised and
// nullptr comes back, so a handler can return this outcome directly either way.
JsValueRef Made(double value) {
    return bkit::Number(value, "Failed to convert return value.\r\n");
}

// The group range from the arguments from `first` on: none, every group; one, that group; two,
// the smaller first.
bool Read_Groups(const bkit::Call& call, int first, int32_t& lo, int32_t& hi) {
    // `first` equals the number of required arguments before the range: 6 for SetMat, 1 for
    // SetModel, 0 for CrtFace. SetMat called with 7 arguments gives n = 1, a single group. The
    // callers' Count tests keep n at 2 or less.
    const int n = call.Size() - first;
    if (n <= 0) {
        lo = -1000000;
        hi = 10000000;
        return true;
    }
    if (n == 1) {
        if (!call.Read(bkit::Int(first, "iGroup", lo))) return false;
        hi = lo;
        return true;
    }
    // Read into temporaries, as the order of the bounds is settled only once both are known:
    // arguments 9 and 4 give lo = 4 and hi = 9.
    int32_t a, b;
    if (!call.Read({bkit::Int(first, "iGroupLow", a), bkit::Int(first + 1, "iGroupUp", b)})) return false;
    lo = std::min(a, b);
    hi = std::max(a, b);
    return true;
}

// Reads arguments 0 to 5, the leading part of both SetMat and SetMatByCoord. The values must be
// script numbers, then finite, then not negative. The first failure returns false and the callers
// leave at once, so the kernel gets six accepted values or no call.
bool Read_Mat(const bkit::Call& call, double m[6]) {
    if (!call.Read({bkit::Num(0, "fKn", m[0]), bkit::Num(1, "fKt", m[1]), bkit::Num(2, "fFriction", m[2]),
                    bkit::Num(3, "fCohesion", m[3]), bkit::Num(4, "fTension", m[4]),
                    bkit::Num(5, "fCompression", m[5])}))
        return false;
    static const char* const names[6] = {"fKn", "fKt", "fFriction", "fCohesion", "fTension", "fCompression"};
    // Finiteness is tested before the sign, because a NaN compares false with 0.0 and would pass
    // the test below. `names` must keep the order of `m`, since k indexes both.
    for (int k = 0; k < 6; ++k)
        if (!bkit::Finite(names[k], m + k)) return false;
    for (int k = 0; k < 6; ++k)
        if (m[k] < 0.0) {
            bkit::Fail("The material value of trans face should be equal or larger than 0.0;\r\n");
            return false;
        }
    return true;
}

// Reads argument 0 as the face number for GetValue and SetValue. A value of -1 is refused here,
// before the kernel is called, while 0 passes.
bool Read_Face(const bkit::Call& call, int32_t& id) {
    if (!call.Read(bkit::Int(0, "IDno", id))) return false;
    if (id < 0) {
        bkit::Fail("IDno argument must be positive.\r\n");
        return false;
    }
    return true;
}

BKIT_HANDLER(Solver) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: trff.Solver(<>);\r\n")) return nullptr;
    const int r = API_TRFF_CalculateAll();
    // -1 is the failure mark of this call; other results go back to the script as a number.
    if (r == -1) return bkit::FailWithReason("Failed to calculate trans face.\r\n");
    return Made(r);
}

BKIT_HANDLER(SetMat) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({6, 7, 8},
                                     "Usage: trff.SetMat(fKn, fKt, fFriction, fCohesion, fTension, "
                                     "fCompression, [iGrp [,jGrp]]);\r\n"))
        return nullptr;
    double m[6];
    int32_t lo, hi;
    if (!Read_Mat(call, m) || !Read_Groups(call, 6, lo, hi)) return nullptr;
    const int r = API_TRFF_SetTransMat(m[0], m[1], m[2], m[3], m[4], m[5], lo, hi);
    if (r == -1) return bkit::FailWithReason("Failed to set trans face mat.\r\n");
    return Made(r);
}

BKIT_HANDLER(SetMatByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({12},
                                     "Usage: trff.SetMatByCoord(fKn, fKt, fFriction, fCohesion, fTension, "
                                     "fCompression, fx0, fx1, fy0, fy1, fz0, fz1);\r\n"))
        return nullptr;
    double m[6], x[2], y[2], z[2];
    if (!Read_Mat(call, m) ||
        !call.Read({bkit::Num(6, "fx0", x[0]), bkit::Num(7, "fx1", x[1]), bkit::Num(8, "fy0", y[0]),
                    bkit::Num(9, "fy1", y[1]), bkit::Num(10, "fz0", z[0]), bkit::Num(11, "fz1", z[1])}))
        return nullptr;
    // The two bounds of an axis may come in either order: fx0 = 5 and fx1 = 2 give x = {2, 5}. The
    // list holds pointers, so the swap changes x, y and z themselves.
    for (double* r : {x, y, z})
        if (r[0] > r[1]) std::swap(r[0], r[1]);
    const int r = API_TRFF_SetTransMatByCoord(m[0], m[1], m[2], m[3], m[4], m[5], x, y, z);
    if (r == -1) return bkit::FailWithReason("Failed to set trans face mat by coord.\r\n");
    return Made(r);
}

BKIT_HANDLER(SetModel) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({1, 2, 3}, std::string("Usage: trff.") + "SetModel" +
                                                    "(strModelName, [iGrp [,jGrp]]);" + "\r\n"))
        return nullptr;
    // The position of a word is the model number handed to the kernel, from 0 for "none" to 4 for
    // "SSMC". Reordering the words would change what a script's name selects, and the loop bound
    // and the refusal text below must follow the list.
    static const char* const words[] = {"none", "linear", "brittleMC", "idealMC", "SSMC"};
    std::string word;
    if (!call.Read(bkit::Str(0, "Invalid strModelName argument.\r\n", word))) return nullptr;
    // -1 remains when no word matches. Case is ignored, so "BRITTLEMC" gives 2.
    int32_t model = -1;
    for (int32_t k = 0; k < 5; ++k)
        if (bkit::EqualsNoCase(word, words[k])) model = k;
    if (model < 0)
        return bkit::Fail(
            "Invalid strModelName argument. You can choose "
            "\"none\",\"linear\",\"brittleMC\",\"idealMC\",\"SSMC\";"
            "\r\n");
    int32_t lo, hi;
    if (!Read_Groups(call, 1, lo, hi)) return nullptr;
    const int r = API_TRFF_SetTransModel(model, lo, hi);
    if (r == -1) return bkit::FailWithReason("Failed to set trans face model.\r\n");
    return Made(r);
}

BKIT_HANDLER(CrtFace) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1, 2}, "Usage: trff.CrtFace([iGrp [,jGrp]]);\r\n")) return nullptr;
    int32_t lo, hi;
    if (!Read_Groups(call, 0, lo, hi)) return nullptr;
    const int r = API_TRFF_CrtTransFace(lo, hi);
    if (r == -1) return bkit::FailWithReason("Failed to create trans face.\r\n");
    return Made(r);
}

BKIT_HANDLER(GetValue) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({2, 3}, "Usage: trff.GetValue(IDno,msValueName[,iflag]);\r\n"))
        return nullptr;
    // `comp` stays 1 when the script leaves out iflag.
    int32_t id, comp = 1;
    std::string name;
    if (!Read_Face(call, id) || !call.Read(bkit::Str(1, "Invalid msValueName argument\r\n", name)))
        return nullptr;
    if (call.Size() == 3 && !call.Read(bkit::Int(2, "iflag", comp))) return nullptr;
    double value = 0.0;
    // Here only 0 means success, unlike the calls tested against -1, and the value comes back
    // through the pointer. A stored value of -1 is therefore not mistaken for a failure.
    if (API_TRFF_GetValue(id, name.c_str(), comp, &value) != 0)
        return bkit::FailWithReason("Failed to get parameter.\r\n");
    return Made(value);
}

BKIT_HANDLER(SetValue) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({3, 4}, "Usage: trff.SetValue(IDno,msValueName,fValue[,iflag]);\r\n"))
        return nullptr;
    int32_t id, comp = 1;
    std::string name;
    double value;
    if (!Read_Face(call, id) ||
        !call.Read({bkit::Str(1, "Invalid msValueName argument\r\n", name), bkit::Num(2, "fValue", value)}))
        return nullptr;
    if (call.Size() == 4 && !call.Read(bkit::Int(3, "iflag", comp))) return nullptr;
    if (API_TRFF_SetValue(id, name.c_str(), comp, value) == -1)
        return bkit::FailWithReason("Failed to set trans face.\r\n");
    // Success returns no value. bkit::Refusing then raises any message the kernel showed during
    // the call, so a refusal that did not come back as -1 still reaches the script as an error.
    return nullptr;
}

}  // namespace

// Each handler is wrapped in bkit::Refusing, which forgets older kernel messages before the call
// and raises new ones when the handler returns nothing. A method added without the wrapper would
// lose that rule.
const CFuncInfo kTrffMethods[] = {
    {u"Solver", bkit::Refusing<Solver>},
    {u"SetMat", bkit::Refusing<SetMat>},
    {u"SetMatByCoord", bkit::Refusing<SetMatByCoord>},
    {u"SetModel", bkit::Refusing<SetModel>},
    {u"CrtFace", bkit::Refusing<CrtFace>},
    {u"GetValue", bkit::Refusing<GetValue>},
    {u"SetValue", bkit::Refusing<SetValue>},
};
// The count follows the table by itself. The included header declares both names extern; without
// that a const at namespace scope would be local to this file and could not be linked from
// outside.
const std::size_t kTrffMethodCount = std::size(kTrffMethods);
