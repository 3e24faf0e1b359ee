// State commands: interface rebuild, stiffness matrices, initial state and stress clearing.
// PLACEHOLDER: handlers not written yet.
#include "bindings/solver/kelmor_methods.h"

namespace kelmor {

BKIT_HANDLER(UpdateIFaceMesh) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(InitialBlockState) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(CalElemStiffMatrix) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(ClearStress) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(ClearStressByGroup) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(ClearStressByCylinder) {
    return bkit::Fail("not built yet");
}

}  // namespace kelmor
