// Argument readers of the numbered material tables, shared by the block and particle bindings:
// ignition points, gas-leak parameters, fixed-length parameter lists and the Bind methods.
#pragma once

#include <cstdint>
#include <vector>

#include "bindings/kit/binding_kit.h"

namespace bkit {

// The ignition points of an open list, three values a point; false once refused.
bool ReadFirePositions(const Call& call, int index, std::vector<double>& points);

// fCharTime, fCharIndex (neither below 0), iIDLow, iIDUp of the gas-leak methods.
struct Leakage {
    double time = 0, index = 0;
    int32_t low = 0, up = 0;
};
bool ReadLeakage(const Call& call, Leakage& l);

// iNumber (at least 1, else idText) and a parameter list of exactly n values (else countText).
bool ReadParameterList(const Call& call, int n, const char* idText, const char* badText,
                       const char* countText, int32_t& number, std::vector<double>& values);

// The definers of the explosive-source and dynamic-material tables, each a whole handler but
// for its usage text: the count, the arguments in their order with their texts, the table call.
JsValueRef DefineJWLSource(JsValueRef* argv, unsigned short argc, const char* usage);
JsValueRef DefineLandauSource(JsValueRef* argv, unsigned short argc, const char* usage);
// The two gas-leak setters (set: the JWL or the Landau table's).
JsValueRef DefineLeakage(JsValueRef* argv, unsigned short argc, const char* usage,
                         int (*set)(double, double, int32_t, int32_t));
JsValueRef DefineAirMat(JsValueRef* argv, unsigned short argc, const char* usage);
JsValueRef DefineJCMat(JsValueRef* argv, unsigned short argc, const char* usage);
JsValueRef DefineMGMat(JsValueRef* argv, unsigned short argc, const char* usage);
JsValueRef DefineTCKUSMat(JsValueRef* argv, unsigned short argc, const char* usage);

// The Bind methods of the numbered material tables: iNumber, iGroupLow, iGroupUp, then the
// kernel's attach of the table (its result is not read).
template <class Attach>
JsValueRef BindTableEntry(JsValueRef* argv, unsigned short argc, const char* usage, Attach attach) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, usage)) return nullptr;
    int32_t number = 0, low = 0, up = 0;
    if (!call.Read({Int1(0, "iNumber", number), Int1(1, "iGroupLow", low), Int1(2, "iGroupUp", up)}))
        return nullptr;
    attach(number, low, up);
    return nullptr;
}

}  // namespace bkit
