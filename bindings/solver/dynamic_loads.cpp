// Time-history loads by box, cylinder, group range and selection, and the fluid level.
// PLACEHOLDER: handlers not written yet.
#include "bindings/solver/kelmor_methods.h"

namespace kelmor {

BKIT_HANDLER(ApplyDynaSinVarByCoord) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(ApplyDynaLineVarByCoord) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(ApplyDynaVarFromFileByCoord) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(ApplyDynaSinVarByCylinder) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(ApplyDynaLineVarByCylinder) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(ApplyDynaVarFromFileByCylinder) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(ApplyDynaSinVarByGCD) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(ApplyDynaLineVarByGCD) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(ApplyDynaVarFromFileByGCD) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(ApplyDynaSinVarBySel) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(ApplyDynaLineVarBySel) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(ApplyDynaVarFromFileBySel) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(SetFluidLevel) {
    return bkit::Fail("not built yet");
}

}  // namespace kelmor
