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

// The sign rule of a parameter list: parameter `special` (from 1) below 0, every other one at
// least 0 (strict false) or above 0 (strict true).
bool Check_Signs(const std::vector<double>& v, std::size_t special, bool strict, const char* specialText,
                 const char* otherText) {
    // special counts from 1 while i counts from 0, hence i + 1: with special 3 it is v[2] that
    // must be negative. The loop stops at the first value that breaks its rule, so one call
    // reports one error.
    for (std::size_t i = 0; i < v.size(); ++i) {
        // A NaN fails each of these comparisons and is therefore refused in every position. Zero
        // passes only for the ordinary parameters, and only when strict is false.
        const bool ok = i + 1 == special ? v[i] < 0.0 : (strict ? v[i] > 0.0 : v[i] >= 0.0);
        if (!ok) {
            Fail(i + 1 == special ? specialText : otherText);
            return false;
        }
    }
    return true;
}

}  // namespace

// The reading and checking of the arguments is left to DefineJWLSource. This handler adds only the
// usage line, which carries the name the script knows.
BKIT_HANDLER(SetJWLSource) {
    return DefineJWLSource(argv, argc,
                           "Usage: sabulo.SetJWLSource(iNumber, fdensity, fE0, fA, fB, fR1, fR2, fOmiga, "
                           "fP_CJ, fD, fArrayFirePos[N][3], fBeginTime, fLastTime);\n");
}

// The same DefineLeakage serves the JWL and the Landau sources. The setter passed last decides
// which table is written, so it must agree with the name in the usage line.
BKIT_HANDLER(SetJWLGasLeakMat) {
    return DefineLeakage(argv, argc,
                         "Usage: sabulo.SetJWLGasLeakMat(fCharTime, fCharIndex, iIDLow, iIDUp);\n",
                         &Set_JWL_Leakage_Mat);
}

// Binding is separate from defining: iNumber picks the table entry, and the group bounds pick the
// particles it is attached to through the kernel function given here.
BKIT_HANDLER(BindJWLSource) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindJWLSource(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_JWL_Blast_Prop_Attach);
}

BKIT_HANDLER(SetLandauSource) {
    return DefineLandauSource(argv, argc,
                              "Usage: sabulo.SetLandauSource(iNumber, fdensity, fD, fQ, fGama1, fGama2, "
                              "fP_CJ, fArrayFirePos[N][3], fBeginTime, fLastTime);\n");
}

// The scripts say Landau where the kernel functions say LangDao, so a search for one spelling does
// not find the other side.
BKIT_HANDLER(SetLandauGasLeakMat) {
    return DefineLeakage(argv, argc,
                         "Usage: sabulo.SetLandauGasLeakMat(fCharTime, fCharIndex, iIDLow, iIDUp);\n",
                         &Set_LangDao_Leakage_Mat);
}

// Differs from the other Bind handlers only in its usage name and attach function. A wrong
// function of the same signature would compile and bind the entry to another model.
BKIT_HANDLER(BindLandauSource) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindLandauSource(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_LangDao_Blast_Prop_Attach);
}

BKIT_HANDLER(SetAirMat) {
    return DefineAirMat(argv, argc, "Usage: sabulo.SetAirMat(<iNumber, fdensity,fP0,fGama>);\n");
}

BKIT_HANDLER(BindAirMat) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindAirMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_Air_State_Prop_Attach);
}

// The reading of the eleven values named in the usage line happens in DefineJCMat.
BKIT_HANDLER(SetJCMat) {
    return DefineJCMat(
        argv, argc,
        "Usage: sabulo.SetJCMat(iNumber,fA, fB, fn, fC, fm, fTb, fTm, fHc, fChr, bIfChangeTemp);\n");
}

BKIT_HANDLER(BindJCMat) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindJCMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_Johnson_Cook_Prop_Attach);
}

BKIT_HANDLER(SetMGMat) {
    return DefineMGMat(argv, argc, "Usage: sabulo.SetMGMat(iNumber,fdensity, fC, fLamuda, fGama, fa);\n");
}

BKIT_HANDLER(BindMGMat) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindMGMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_Mie_Grueisen_Prop_Attach);
}

// The parameters come as one list instead of separate arguments, so the call has just two. The
// list must pass ReadParameterList before its signs are checked, and nothing is stored unless both
// succeed.
BKIT_HANDLER(SetJH2Mat) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: sabulo.SetJH2Mat(iNumber,afPara[17]);\n")) return nullptr;
    int32_t number = 0;
    std::vector<double> v;
    // The expected length is JH2_Param_Count, but the 17 in the usage line and in the messages is
    // typed out and has to be changed along with it.
    if (!ReadParameterList(call, JH2_Param_Count, "The ID of JH2 Mat should be larger than 0.\n",
                           "invalid afPara[17] argument.\n",
                           "Error! The number of JH2 material parameters should be 17.", number, v) ||
        !Check_Signs(v, 3, false, "Error! The third parameter of JH2 model should be smaller than 0.0.",
                     "Error! The parameters of JH2 model should be equal or larger than 0.0."))
        return nullptr;
    // The kernel gets a bare pointer and a count. That is sound because ReadParameterList was
    // given the same count to check the list against.
    Set_JH2_Prop(number, v.data(), JH2_Param_Count);
    return nullptr;
}

BKIT_HANDLER(BindJH2Mat) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindJH2Mat(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_JH2_Prop_Attach);
}

// Built like SetJH2Mat with a stricter sign rule: parameter 14, which is v[13], must be negative
// and the others above zero, so a 0 that JH2 accepts is refused here.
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
    // Reached only when both the length and the signs have passed, so a refused list leaves an
    // entry defined earlier under this number as it was.
    Set_HJC_Prop(number, v.data(), HJC_Param_Count);
    return nullptr;
}

BKIT_HANDLER(BindHJCMat) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindHJCMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_HJC_Prop_Attach);
}

// Only the usage line is supplied here. Unlike JH2 and HJC, the parameters are separate arguments,
// and DefineTCKUSMat reads them.
BKIT_HANDLER(SetTCKUSMat) {
    return DefineTCKUSMat(argv, argc,
                          "Usage: sabulo.SetTCKUSMat(<iNumber, fKIC, fLimStrRatio, fk, fm, fSita>);\n");
}

BKIT_HANDLER(BindTCKUSMat) {
    return BindTableEntry(argv, argc, "Usage: sabulo.BindTCKUSMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Ball_TCK_KUS_Prop_Attach);
}

}  // namespace sabulo
