/*
 * Turns the script arguments of the blast-source and material setters into numbers and hands them
 * to the kernel's table calls. Every definer takes the same path: enter the call, check the
 * argument count, read into locals, apply the range checks made here, then make one table call. A
 * step that fails returns before that call, so a refused command never reaches the table. The bool
 * readers have already raised their text when they return false, so a caller just returns. The
 * definers return nullptr on success as well, so that value tells nothing about the outcome.
 */
#include "bindings/kit/material_table_args.h"

#include <string>

#include "kernel/setup/material_tables.h"

namespace bkit {

bool ReadFirePositions(const Call& call, int index, std::vector<double>& points) {
    if (!call.Read(Open(index, "invalid fArrayFirePos[3] argument.\n", points))) return false;
    // Points are stored flat as x, y, z, so the length must divide by 3: 6 values make two points,
    // while 7 leave a remainder of 1 and are refused.
    if (points.size() % 3 != 0) {
        Fail("Error! The fire position is less than 1 or each position doesn't contain 3 components.");
        return false;
    }
    return true;
}

// Reads in two steps so that time and index are checked before the id range is looked at; with a
// bad time and a bad iIDLow, the script hears about the time. The fields of l may be partly filled
// when this returns false.
bool ReadLeakage(const Call& call, Leakage& l) {
    if (!call.Read({NumT(0, "invalid fCharTime argument\r\n", l.time),
                    NumT(1, "invalid fCharIndex argument\r\n", l.index)}))
        return false;
    // A time of 0 divides the time since arrival by 0 (0/0 at the arrival itself).
    if (!(l.time > 0.0)) {
        Fail("Error! Characteristic time in blast source should be larger than zero.");
        return false;
    }
    // Unlike the time, an index of exactly 0 is accepted.
    if (!(l.index >= 0.0)) {  // NaN too: the leak factor would be no number
        Fail("Error! Characteristic index in blast source should be larger than zero.");
        return false;
    }
    return call.Read({Int1(2, "iIDLow", l.low), Int1(3, "iIDUp", l.up)});
}

// The number is read and checked before the list, so idText wins over badText and countText when
// several arguments are bad. On false, number and values may already hold what was read; use them
// only after true.
bool ReadParameterList(const Call& call, int n, const char* idText, const char* badText,
                       const char* countText, int32_t& number, std::vector<double>& values) {
    if (!call.Read(Int1(0, "iNumber", number))) return false;
    if (number < 1) {
        Fail(idText);
        return false;
    }
    if (!call.Read(Open(1, badText, values))) return false;
    // The count must match exactly, so both a shorter and a longer list are refused. The cast
    // keeps the comparison with n between signed values.
    if (static_cast<int>(values.size()) != n) {
        Fail(countText);
        return false;
    }
    return true;
}

// One handler serves two tables: the caller picks the table through set, and the argument checks
// stay the same for both.
JsValueRef DefineLeakage(JsValueRef* argv, unsigned short argc, const char* usage,
                         int (*set)(double, double, int32_t, int32_t)) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, usage)) return nullptr;
    Leakage l;
    if (!ReadLeakage(call, l)) return nullptr;
    set(l.time, l.index, l.low, l.up);
    return nullptr;
}

// The positions are argument 10 but are read after all the scalars, so a bad fBeginTime (11) or
// fLastTime (12) is reported before a bad position list.
JsValueRef DefineJWLSource(JsValueRef* argv, unsigned short argc, const char* usage) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({13}, usage)) return nullptr;
    int32_t number = 0;
    double density, e0, a, b, r1, r2, omiga, pcj, d, begin, last;
    std::vector<double> points;
    if (!call.Read({Int1(0, "iNumber", number), Num(1, "fdensity", density), Num(2, "fE0", e0),
                    Num(3, "fA", a), Num(4, "fB", b), Num(5, "fR1", r1), Num(6, "fR2", r2),
                    Num(7, "fOmiga", omiga), Num(8, "fP_CJ", pcj), Num(9, "fD", d),
                    Num(11, "fBeginTime", begin), Num(12, "fLastTime", last)}) ||
        !ReadFirePositions(call, 10, points))
        return nullptr;
    // The kernel gets the number of points, not of values: a list of 6 values is passed as 2. The
    // pointer leads into a local vector that ends with this handler.
    Set_JWL_Blast_Source(number, density, e0, a, b, r1, r2, omiga, pcj, d, points.data(),
                         static_cast<int32_t>(points.size() / 3), begin, last);
    return nullptr;
}

// Built like DefineJWLSource, with the positions at argument 7; the scalar list therefore skips
// from 6 to 8, and the indices must be kept in step with the usage text.
JsValueRef DefineLandauSource(JsValueRef* argv, unsigned short argc, const char* usage) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({10}, usage)) return nullptr;
    int32_t number = 0;
    double density, d, q, gama1, gama2, pcj, begin, last;
    std::vector<double> points;
    if (!call.Read({Int1(0, "iNumber", number), Num(1, "fdensity", density), Num(2, "fD", d), Num(3, "fQ", q),
                    Num(4, "fGama1", gama1), Num(5, "fGama2", gama2), Num(6, "fP_CJ", pcj),
                    Num(8, "fBeginTime", begin), Num(9, "fLastTime", last)}) ||
        !ReadFirePositions(call, 7, points))
        return nullptr;
    // Here too the flat list is passed with its length divided by 3, so 9 values stand for 3
    // points.
    Set_LangDao_Blast_Source(number, density, d, q, gama1, gama2, pcj, points.data(),
                             static_cast<int32_t>(points.size() / 3), begin, last);
    return nullptr;
}

// The range checks wait until all four arguments have been read, so an argument of the wrong type
// is reported before a value out of range.
JsValueRef DefineAirMat(JsValueRef* argv, unsigned short argc, const char* usage) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, usage)) return nullptr;
    int32_t number = 0;
    double density, p0, gama;
    if (!call.Read({Int1(0, "iNumber", number), Num(1, "fdensity", density),
                    NumT(2, "invalid initial fP0 argument\r\n", p0), Num(3, "fGama", gama)}))
        return nullptr;
    if (number < 1) return Fail("iNumber should be positive.\n");
    // density and p0 must be above 0, while a gama of 0 is let through.
    if (density <= 0.0 || p0 <= 0.0 || gama < 0.0)
        return Fail("fdensity, fP0 or fGama should be positive.\n");
    Set_Air_State_Prop(number, density, p0, gama);
    return nullptr;
}

// Makes no range checks of its own beyond those of the argument readers; the values go on as read.
JsValueRef DefineJCMat(JsValueRef* argv, unsigned short argc, const char* usage) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({11}, usage)) return nullptr;
    int32_t number = 0;
    double a, b, n, c, m, tb, tm, hc, chr;
    bool change = false;
    if (!call.Read({Int1(0, "iNumber", number), Num(1, "fA", a), Num(2, "fB", b), Num(3, "fn", n),
                    Num(4, "fC", c), Num(5, "fm", m), Num(6, "fTb", tb), Num(7, "fTm", tm), Num(8, "fHc", hc),
                    Num(9, "fChr", chr), Bool(10, "invalid bIfChangeTemp argument.\r\n", change)}))
        return nullptr;
    // The kernel takes the flag as an int, so the bool is passed as 1 or 0.
    Set_Johnson_Cook_Prop(number, a, b, n, c, m, tb, tm, hc, chr, change ? 1 : 0);
    return nullptr;
}

// Positions 0 to 5 follow the usage order, and the kernel call takes the values in that same
// order; moving one means moving both.
JsValueRef DefineMGMat(JsValueRef* argv, unsigned short argc, const char* usage) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({6}, usage)) return nullptr;
    int32_t number = 0;
    double density, c, lamuda, gama, a;
    if (!call.Read({Int1(0, "iNumber", number), Num(1, "fdensity", density), Num(2, "fC", c),
                    Num(3, "fLamuda", lamuda), Num(4, "fGama", gama), Num(5, "fa", a)}))
        return nullptr;
    Set_Mie_Grueisen_Prop(number, density, c, lamuda, gama, a);
    return nullptr;
}

// v and kNames run in parallel: entry i is script argument i + 1, because argument 0 is the table
// number. The same names serve the read errors and the range errors, so both kinds of text agree.
JsValueRef DefineTCKUSMat(JsValueRef* argv, unsigned short argc, const char* usage) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({6}, usage)) return nullptr;
    int32_t number = 0;
    double v[5];
    static const char* const kNames[5] = {"fKIC", "fLimStrRatio", "fk", "fm", "fSita"};
    if (!call.Read({Int1(0, "iNumber", number), Num(1, kNames[0], v[0]), Num(2, kNames[1], v[1]),
                    Num(3, kNames[2], v[2]), Num(4, kNames[3], v[3]), Num(5, kNames[4], v[4])}))
        return nullptr;
    // Stops at the first value not above 0, in argument order: with v = {1, 0, -2, 1, 1} the text
    // names fLimStrRatio, not fk. The negated test refuses NaN too, which a plain v[i] <= 0.0
    // would let through.
    for (int i = 0; i < 5; ++i)
        if (!(v[i] > 0.0))
            return Fail(std::string("Error. \"") + kNames[i] +
                        "\" in TCK or KUS model should be larger than 0.0;\n");
    Set_TCK_KUS_Prop(number, v[0], v[1], v[2], v[3], v[4]);
    return nullptr;
}

}  // namespace bkit
