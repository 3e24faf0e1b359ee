// Arguments that place, size or load something must be finite numbers: a NaN or an infinity
// would be stored and spread through the calculation. A refusal raises the text that names the
// argument, before anything changes.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "bindings/kit/binding_kit.h"
#include "platform/numbers.h"

namespace bkit {

inline bool RefuseNotFinite(const char* name) {
    Fail(tovrix::FormatC(
        Tr("Error! The argument %s should be a finite number.\r\n", "错误! 参数%s应为有限数。\r\n"), name));
    return false;
}

// count values read from the argument called name.
inline bool Finite(const char* name, const double* values, int count = 1) {
    for (int k = 0; k < count; ++k)
        if (!std::isfinite(values[k])) return RefuseNotFinite(name);
    return true;
}

// A tolerance or bound that may be infinite (it then takes everything) but not NaN, which would
// take nothing without a word.
inline bool NotNaN(const char* name, const double* value) {
    return !std::isnan(*value) || RefuseNotFinite(name);
}

// A list argument (index), read into values: a list reader takes the text "NaN" or "Infinity"
// of a piece as 0, so the pieces are looked at as well.
inline bool FiniteList(const Call& call, int index, const char* name, const double* values, int count) {
    if (!Finite(name, values, count)) return false;
    std::string text;
    if (!call.Read(Txt(index, "", text))) return false;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        std::string_view piece = rest.substr(0, comma);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
        if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) piece.remove_prefix(1);
        if (piece == "NaN" || piece == "Infinity") return RefuseNotFinite(name);
        if (comma == std::string_view::npos) return true;
        rest.remove_prefix(comma + 1);
    }
}

}  // namespace bkit
