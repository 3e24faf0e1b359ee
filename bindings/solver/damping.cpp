// Local and Rayleigh damping by model, box and group range.
// PLACEHOLDER: handlers not written yet.
#include "bindings/solver/kelmor_methods.h"

namespace kelmor {

BKIT_HANDLER(SetLocalDamp) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(SetLocalDampByCoord) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(SetLocalDampByGroup) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(SetRayleighDamp) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(SetRayleighDampByCoord) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(SetRayleighDampByGroup) {
    return bkit::Fail("not built yet");
}

}  // namespace kelmor
