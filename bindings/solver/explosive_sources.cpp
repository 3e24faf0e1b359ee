// Explosive sources (JWL and Landau) with their gas leakage, and the air material, with their
// bindings to element groups.
#include <string>
#include <vector>

#include "bindings/kit/material_table_args.h"
#include "bindings/solver/kelmor_methods.h"
#include "kernel/setup/material_tables.h"

using namespace bkit;

namespace kelmor {

// Parsing is left to the shared Define helpers, with just the usage text supplied here. A source
// number set by this command is put on element groups by BindJWLSource.
BKIT_HANDLER(SetJWLSource) {
    return DefineJWLSource(argv, argc,
                           "Usage: kelmor.SetJWLSource(iNumber, fdensity, fE0, fA, fB, fR1, fR2, fOmiga, "
                           "fP_CJ, fD, fArrayFirePos[N][3], fBeginTime, fLastTime);\n");
}

// Leakage carries its id range in the same call, so it has no Bind command here. Both leakage
// commands share one reader and differ in the kernel setter passed to it.
BKIT_HANDLER(SetJWLGasLeakMat) {
    return DefineLeakage(argv, argc,
                         "Usage: kelmor.SetJWLGasLeakMat(fCharTime, fCharIndex, iIDLow, iIDUp);\n",
                         &Set_JWL_Leakage_Mat);
}

// The argument order is not that of the JWL source: fD comes third here and tenth there, so the
// two lists cannot be exchanged.
BKIT_HANDLER(SetLandauSource) {
    return DefineLandauSource(argv, argc,
                              "Usage: kelmor.SetLandauSource(iNumber, fdensity, fD, fQ, fGama1, fGama2, "
                              "fP_CJ, fArrayFirePos[N][3], fBeginTime, fLastTime);\n");
}

// The kernel functions spell this source LangDao where the script commands say Landau;
// BindLandauSource pairs with the same spelling.
BKIT_HANDLER(SetLandauGasLeakMat) {
    return DefineLeakage(argv, argc,
                         "Usage: kelmor.SetLandauGasLeakMat(fCharTime, fCharIndex, iIDLow, iIDUp);\n",
                         &Set_LangDao_Leakage_Mat);
}

BKIT_HANDLER(SetAirMat) {
    return DefineAirMat(argv, argc, "Usage: kelmor.SetAirMat(<iNumber, fdensity,fP0,fGama>);\n");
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
