// A small tagged value in place of the COM VARIANT, with the type codes the bindings test.
// Plain value type: copying copies the text; nothing to clear.
#pragma once

#include <cstdint>
#include <string>

enum VARENUM : unsigned short {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_BOOL = 11,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
};

using VARTYPE = unsigned short;
using VARIANT_BOOL = short;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Only the field that matches vt is meaningful; integers of every width live in llVal.
struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    std::int64_t llVal = 0;  // VT_I1 .. VT_I8, VT_INT, VT_UI1 .. VT_UI8, VT_UINT
    double dblVal = 0.0;     // VT_R4, VT_R8
    VARIANT_BOOL boolVal = VARIANT_FALSE;
    std::u16string bstrVal;  // VT_BSTR

    static VARIANT Int(std::int32_t v) {
        VARIANT r;
        r.vt = VT_I4;
        r.llVal = v;
        return r;
    }
    static VARIANT Double(double v) {
        VARIANT r;
        r.vt = VT_R8;
        r.dblVal = v;
        return r;
    }
    static VARIANT Bool(bool v) {
        VARIANT r;
        r.vt = VT_BOOL;
        r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
        return r;
    }
    static VARIANT String(std::u16string v) {
        VARIANT r;
        r.vt = VT_BSTR;
        r.bstrVal = std::move(v);
        return r;
    }
};
