// Rotation conditions and simple hydraulic fracturing.
// PLACEHOLDER: handlers not written yet.
#include "bindings/solver/kelmor_methods.h"

namespace kelmor {

BKIT_HANDLER(ApplyRotateCondition) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(SetSimpleHyFracPram) {
    return bkit::Fail("not built yet");
}

}  // namespace kelmor
