// Spring boundaries and the air-blast load.
// PLACEHOLDER: handlers not written yet.
#include "bindings/solver/kelmor_methods.h"

namespace kelmor {

BKIT_HANDLER(SetSpringBoundByCoord) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(SetSpringBoundByPlane) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(SetSpringBoundBySel) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(SetSpringBoundState) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(ApplyShockWaveByCoord) {
    return bkit::Fail("not built yet");
}

}  // namespace kelmor
