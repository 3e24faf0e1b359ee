// Explosive sources (JWL and Landau) with their gas leakage, and the air material, with their
// bindings to element groups.
#include <string>
#include <vector>

#include "bindings/kit/material_table_args.h"
#include "bindings/solver/kelmor_methods.h"
#include "kernel/setup/material_tables.h"

using namespace bkit;

namespace kelmor {

namespace {

int32_t PointCount(const std::vector<double>& points) {
    return static_cast<int32_t>(points.size() / 3);
}

}  // namespace

BKIT_HANDLER(SetJWLSource) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({13},
                                     "Usage: kelmor.SetJWLSource(iNumber, fdensity, fE0, fA, fB, fR1, fR2, "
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
    Set_JWL_Blast_Source(number, density, e0, a, b, r1, r2, omiga, pcj, d, points.data(), PointCount(points),
                         begin, last);
    return nullptr;
}

BKIT_HANDLER(SetJWLGasLeakMat) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: kelmor.SetJWLGasLeakMat(fCharTime, fCharIndex, iIDLow, iIDUp);\n"))
        return nullptr;
    Leakage l;
    if (!ReadLeakage(call, l)) return nullptr;
    Set_JWL_Leakage_Mat(l.time, l.index, l.low, l.up);
    return nullptr;
}

BKIT_HANDLER(SetLandauSource) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({10},
                                     "Usage: kelmor.SetLandauSource(iNumber, fdensity, fD, fQ, fGama1, "
                                     "fGama2, fP_CJ, fArrayFirePos[N][3], fBeginTime, fLastTime);\n"))
        return nullptr;
    int32_t number = 0;
    double density, d, q, gama1, gama2, pcj, begin, last;
    std::vector<double> points;
    if (!call.Read({Int1(0, "iNumber", number), Num(1, "fdensity", density), Num(2, "fD", d), Num(3, "fQ", q),
                    Num(4, "fGama1", gama1), Num(5, "fGama2", gama2), Num(6, "fP_CJ", pcj),
                    Num(8, "fBeginTime", begin), Num(9, "fLastTime", last)}) ||
        !ReadFirePositions(call, 7, points))
        return nullptr;
    Set_LangDao_Blast_Source(number, density, d, q, gama1, gama2, pcj, points.data(), PointCount(points),
                             begin, last);
    return nullptr;
}

BKIT_HANDLER(SetLandauGasLeakMat) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: kelmor.SetLandauGasLeakMat(fCharTime, fCharIndex, iIDLow, iIDUp);\n"))
        return nullptr;
    Leakage l;
    if (!ReadLeakage(call, l)) return nullptr;
    Set_LangDao_Leakage_Mat(l.time, l.index, l.low, l.up);
    return nullptr;
}

BKIT_HANDLER(SetAirMat) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, "Usage: kelmor.SetAirMat(<iNumber, fdensity,fP0,fGama>);\n"))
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

BKIT_HANDLER(BindJWLSource) {
    return BindTableEntry(argv, argc, "Usage: kelmor.BindJWLSource(iNumber, iGroupLow, iGroupUp);\n",
                          &Block_JWL_Blast_Prop_Attach);
}

BKIT_HANDLER(BindLandauSource) {
    return BindTableEntry(argv, argc, "Usage: kelmor.BindLandauSource(iNumber, iGroupLow, iGroupUp);\n",
                          &Block_LangDao_Blast_Prop_Attach);
}

BKIT_HANDLER(BindAirMat) {
    return BindTableEntry(argv, argc, "Usage: kelmor.BindAirMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Block_Air_State_Prop_Attach);
}

}  // namespace kelmor
