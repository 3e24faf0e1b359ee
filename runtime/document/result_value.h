// A small tagged value in place of the COM VARIANT: a type code and one value.
// Returned by value from result variables; it owns nothing, so there is nothing to clear.
#pragma once

#include <cstdint>

namespace UniRst {

enum VarTypeCode : std::uint16_t {
    VT_EMPTY = 0,
    VT_R4 = 4,  // single-precision float
    VT_R8 = 5,  // double
    VT_BOOL = 11,
    VT_I1 = 16,   // signed byte
    VT_UI1 = 17,  // unsigned byte
};

struct Variant {
    std::uint16_t vt = VT_EMPTY;
    union {
        double dblVal;
        float fltVal;
        std::int8_t cVal;
        std::uint8_t bVal;
        bool boolVal;
    };
    Variant() : dblVal(0.0) {}
};

}  // namespace UniRst
