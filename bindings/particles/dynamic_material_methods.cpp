// The explosive sources and dynamic material tables as the particle binding defines them, and
// their binders to particle groups.
#include <string>
#include <vector>

#include "bindings/kit/material_table_args.h"
#include "bindings/particles/sabulo_methods.h"
#include "kernel/particles/particle_props.h"
#include "kernel/setup/material_tables.h"

using namespace bkit;

namespace sabulo {

namespace {

int32_t Point_Count(const std::vector<double>& points) {
    return static_cast<int32_t>(points.size() / 3);
}

// The sign rule of a parameter list: parameter `special` (from 1) below 0, every other one at
// least 0 (strict false) or above 0 (strict true).
bool Check_Signs(const std::vector<double>& v, std::size_t special, bool strict, const char* specialText,
                 const char* otherText) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        const bool ok = i + 1 == special ? v[i] < 0.0 : (strict ? v[i] > 0.0 : v[i] >= 0.0);
        if (!ok) {
            Fail(i + 1 == special ? specialText : otherText);
            return false;
        }
    }
    return true;
}

JsValueRef Leak(JsValueRef* argv, unsigned short argc, const char* usage,
                int (*set)(double, double, int32_t, int32_t)) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, usage)) return nullptr;
    Leakage l;
    if (!ReadLeakage(call, l)) return nullptr;
    set(l.time, l.index, l.low, l.up);
    return nullptr;
}

}  // namespace

BKIT_HANDLER(SetJWLSource) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({13},
                                     "Usage: sabulo.SetJWLSource(iNumber, fdensity, fE0, fA, fB, fR1, fR2, "
                                     "fOmiga, fP_CJ, fD, fArrayFirePos[N][3], fBeginTime, fLastTime);\n"))
        return nullptr;
    int32_t number = 0;
    double density, e0, a, b, r1, r2, omiga, pcj, d, begin, last;
    std::vector<double> points;
    if (!call.Read({Int1(0, "iNumber", number), Num(1, "fdensity", density), Num(2, "fE0", e0),
                    Num(3, "fA", a), Num(4, "fB", b), Num(5, "fR1", r1), Num(6, "fR2", r2),
                    Num(7, "fOmiga", omiga), Num(8, "fP_CJ", pcj), Num(9, "fD", d),
                    Num(11, "fBeginTime", begin), Num(12, "fLastTime", last)}) ||
        !ReadFirePositions(call, 10, points))
        return nullptr;
    Set_JWL_Blast_Source(number, density, e0, a, b, r1, r2, omiga, pcj, d, points.data(), Point_Count(points),
                         begin, last);
    return nullptr;
}

BKIT_HANDLER(SetJWLGasLeakMat) {
    return Leak(argv, argc, "Usage: sabulo.SetJWLGasLeakMat(fCharTime, fCharIndex, iIDLow, iIDUp);\n",
                &Set_JWL_Leakage_Mat);
}

BKIT_HANDLER(BindJWLSource) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindJWLSource(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_JWL_Blast_Prop_Attach);
}

BKIT_HANDLER(SetLandauSource) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({10},
                    "Usage: sabulo.SetLandauSource(iNumber, fdensity, fD, fQ, fGama1, fGama2, "
                    "fP_CJ, fArrayFirePos[N][3], fBeginTime, fLastTime);\n"))
        return nullptr;
    int32_t number = 0;
    double density, d, q, gama1, gama2, pcj, begin, last;
    std::vector<double> points;
    if (!call.Read({Int1(0, "iNumber", number), Num(1, "fdensity", density), Num(2, "fD", d), Num(3, "fQ", q),
                    Num(4, "fGama1", gama1), Num(5, "fGama2", gama2), Num(6, "fP_CJ", pcj),
                    Num(8, "fBeginTime", begin), Num(9, "fLastTime", last)}) ||
        !ReadFirePositions(call, 7, points))
        return nullptr;
    Set_LangDao_Blast_Source(number, density, d, q, gama1, gama2, pcj, points.data(), Point_Count(points),
                             begin, last);
    return nullptr;
}

BKIT_HANDLER(SetLandauGasLeakMat) {
    return Leak(argv, argc, "Usage: sabulo.SetLandauGasLeakMat(fCharTime, fCharIndex, iIDLow, iIDUp);\n",
                &Set_LangDao_Leakage_Mat);
}

BKIT_HANDLER(BindLandauSource) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindLandauSource(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_LangDao_Blast_Prop_Attach);
}

BKIT_HANDLER(SetAirMat) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, "Usage: sabulo.SetAirMat(<iNumber, fdensity,fP0,fGama>);\n"))
        return nullptr;
    int32_t number = 0;
    double density, p0, gama;
    if (!call.Read({Int1(0, "iNumber", number), Num(1, "fdensity", density),
                    NumT(2, "invalid initial fP0 argument\r\n", p0), Num(3, "fGama", gama)}))
        return nullptr;
    if (number < 1) return Fail("iNumber should be positive.\n");
    if (density <= 0.0 || p0 <= 0.0 || gama < 0.0)
        return Fail("fdensity, fP0 or fGama should be positive.\n");
    Set_Air_State_Prop(number, density, p0, gama);
    return nullptr;
}

BKIT_HANDLER(BindAirMat) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindAirMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_Air_State_Prop_Attach);
}

BKIT_HANDLER(SetJCMat) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {11},
            "Usage: sabulo.SetJCMat(iNumber,fA, fB, fn, fC, fm, fTb, fTm, fHc, fChr, bIfChangeTemp);\n"))
        return nullptr;
    int32_t number = 0;
    double a, b, n, c, m, tb, tm, hc, chr;
    bool change = false;
    if (!call.Read({Int1(0, "iNumber", number), Num(1, "fA", a), Num(2, "fB", b), Num(3, "fn", n),
                    Num(4, "fC", c), Num(5, "fm", m), Num(6, "fTb", tb), Num(7, "fTm", tm), Num(8, "fHc", hc),
                    Num(9, "fChr", chr), Bool(10, "invalid bIfChangeTemp argument.\r\n", change)}))
        return nullptr;
    Set_Johnson_Cook_Prop(number, a, b, n, c, m, tb, tm, hc, chr, change ? 1 : 0);
    return nullptr;
}

BKIT_HANDLER(BindJCMat) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindJCMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_Johnson_Cook_Prop_Attach);
}

BKIT_HANDLER(SetMGMat) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6}, "Usage: sabulo.SetMGMat(iNumber,fdensity, fC, fLamuda, fGama, fa);\n"))
        return nullptr;
    int32_t number = 0;
    double density, c, lamuda, gama, a;
    if (!call.Read({Int1(0, "iNumber", number), Num(1, "fdensity", density), Num(2, "fC", c),
                    Num(3, "fLamuda", lamuda), Num(4, "fGama", gama), Num(5, "fa", a)}))
        return nullptr;
    Set_Mie_Grueisen_Prop(number, density, c, lamuda, gama, a);
    return nullptr;
}

BKIT_HANDLER(BindMGMat) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindMGMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_Mie_Grueisen_Prop_Attach);
}

BKIT_HANDLER(SetJH2Mat) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: sabulo.SetJH2Mat(iNumber,afPara[17]);\n")) return nullptr;
    int32_t number = 0;
    std::vector<double> v;
    if (!ReadParameterList(call, JH2_Param_Count, "The ID of JH2 Mat should be larger than 0.\n",
                           "invalid afPara[17] argument.\n",
                           "Error! The number of JH2 material parameters should be 17.", number, v) ||
        !Check_Signs(v, 3, false, "Error! The third parameter of JH2 model should be smaller than 0.0.",
                     "Error! The parameters of JH2 model should be equal or larger than 0.0."))
        return nullptr;
    Set_JH2_Prop(number, v.data(), JH2_Param_Count);
    return nullptr;
}

BKIT_HANDLER(BindJH2Mat) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindJH2Mat(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_JH2_Prop_Attach);
}

BKIT_HANDLER(SetHJCMat) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: sabulo.SetHJCMat(iNumber,afPara[18]);\n")) return nullptr;
    int32_t number = 0;
    std::vector<double> v;
    if (!ReadParameterList(call, HJC_Param_Count, "The ID of HJC Mat should be larger than 0.\n",
                           "invalid afPara[18] argument.\n",
                           "Error! The number of HJC material parameters should be 18.", number, v) ||
        !Check_Signs(v, 14, true, "Error! The 14th parameter of HJC model should be smaller than 0.0.",
                     "Error! The parameters of HJC model should be larger than 0.0."))
        return nullptr;
    Set_HJC_Prop(number, v.data(), HJC_Param_Count);
    return nullptr;
}

BKIT_HANDLER(BindHJCMat) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindHJCMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_HJC_Prop_Attach);
}

BKIT_HANDLER(SetTCKUSMat) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6}, "Usage: sabulo.SetTCKUSMat(<iNumber, fKIC, fLimStrRatio, fk, fm, fSita>);\n"))
        return nullptr;
    int32_t number = 0;
    double v[5];
    static const char* const kNames[5] = {"fKIC", "fLimStrRatio", "fk", "fm", "fSita"};
    if (!call.Read({Int1(0, "iNumber", number), Num(1, kNames[0], v[0]), Num(2, kNames[1], v[1]),
                    Num(3, kNames[2], v[2]), Num(4, kNames[3], v[3]), Num(5, kNames[4], v[4])}))
        return nullptr;
    for (int i = 0; i < 5; ++i)
        if (!(v[i] > 0.0))
            return Fail(std::string("Error. \"") + kNames[i] +
                        "\" in TCK or KUS model should be larger than 0.0;\n");
    Set_TCK_KUS_Prop(number, v[0], v[1], v[2], v[3], v[4]);
    return nullptr;
}

BKIT_HANDLER(BindTCKUSMat) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindTCKUSMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_TCK_KUS_Prop_Attach);
}

}  // namespace sabulo
