// What the fracture-seepage, pore-seepage and heat methods read and run alike: the argument
// texts, the box and the time-table head, the node values by name and the single passes.
#pragma once

#include <string>

#include "bindings/kit/binding_kit.h"

namespace seepcalls {

inline constexpr const char* kDensity = "invalid fDensity  argument\r\n";
inline constexpr const char* kGrad = "invalid fArrayGrad[3] argument.\n";
inline constexpr const char* kStrVar = "invalid strVar argument.\n";
inline constexpr const char* kVName = "Invalid strVName argument\r\n";
inline constexpr const char* kValueName = "invalid strName argument.\n";
inline constexpr const char* kConvert = "invalid value argument when converting.\r\n";
inline constexpr const char* kTable = "invalid afvalues[n][2] argument.\n";
inline constexpr const char* kTableShort =
    "Error! Dynamic bound values is less than 2, or each value doesn't contain two components (time, value).";

// x0, x1, y0, y1, z0, z1 from position `first` on, as three pairs.
inline bool Read_Box(const bkit::Call& call, int first, double x[2], double y[2], double z[2]) {
    return call.Read({bkit::Num(first, "x0", x[0]), bkit::Num(first + 1, "x1", x[1]),
                      bkit::Num(first + 2, "y0", y[0]), bkit::Num(first + 3, "y1", y[1]),
                      bkit::Num(first + 4, "z0", z[0]), bkit::Num(first + 5, "z1", z[1])});
}

// The time-table word ("pp", "flux" or "source": kind 1, 2 or 3; another word raises
// `wordText`), table and gradient, read first by every time-table method.
inline bool Read_Dyna_Head(const bkit::Call& call, int32_t& kind, bkit::PairTable& table, double grad[3],
                           const char* wordText) {
    std::string word;
    if (!call.Read(bkit::Txt(0, kStrVar, word))) return false;
    if (bkit::EqualsNoCase(word, "pp"))
        kind = 1;
    else if (bkit::EqualsNoCase(word, "flux"))
        kind = 2;
    else if (bkit::EqualsNoCase(word, "source"))
        kind = 3;
    else
        return bkit::Fail(wordText), false;
    return call.Read({bkit::Pairs(1, kTable, kTableShort, table, 4), bkit::List(2, kGrad, grad, 3)});
}

// A single pass without arguments; with `refused`, a refusal of the pass raises that text.
inline JsValueRef Run(JsValueRef* argv, unsigned short argc, int (*pass)(), const char* usage,
                      const char* refused = nullptr) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, usage)) return nullptr;
    const int result = pass();
    if (refused) bkit::Refused(result, refused);
    return nullptr;
}

// The same for a pass that gives its unbalance ratio, which the method returns.
inline JsValueRef Run_Ratio(JsValueRef* argv, unsigned short argc, int (*pass)(double*), const char* usage,
                            const char* refused = nullptr) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, usage)) return nullptr;
    double ratio = 0.0;
    const int result = pass(&ratio);
    if (refused) bkit::Refused(result, refused);
    return bkit::Number(ratio, kConvert);
}

// SetNodeValue(iNode, strValueName, fValue): a refused write raises `refused` where the kernel
// showed no text.
inline JsValueRef Set_Node_Value(JsValueRef* argv, unsigned short argc, int (*set)(int, const char*, double),
                                 const char* usage, const char* refused) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, usage)) return nullptr;
    std::string name;
    double value;
    int32_t node;
    if (!call.Read(
            {bkit::Txt(1, kValueName, name), bkit::Num(2, "fValue", value), bkit::Id(0, "iNode", node)}))
        return nullptr;
    bkit::Refused(set(node, name.c_str(), value) != 0 ? -1 : 0, refused);
    return nullptr;
}

// GetNodeValue(iNode, strValueName): a refused read (the module off, no such node or name)
// raises, as a 0 would read as a value.
inline JsValueRef Get_Node_Value(JsValueRef* argv, unsigned short argc, int (*get)(int, const char*, double*),
                                 const char* usage, const char* refused) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, usage)) return nullptr;
    std::string name;
    int32_t node;
    if (!call.Read({bkit::Txt(1, kValueName, name), bkit::Id(0, "iNode", node)})) return nullptr;
    double value = 0.0;
    if (get(node, name.c_str(), &value) != 0) return bkit::Refused(-1, refused), nullptr;
    return bkit::Number(value, kConvert);
}

}  // namespace seepcalls
