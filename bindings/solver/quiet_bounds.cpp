// Quiet boundaries by box, cylinder, plane and the current face selection.
// PLACEHOLDER: handlers not written yet.
#include "bindings/solver/kelmor_methods.h"

namespace kelmor {

BKIT_HANDLER(SetQuietBoundByCoord) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(SetQuietBoundByCylinder) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(SetQuietBoundByPlane) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(SetQuietBoundBySel) {
    return bkit::Fail("not built yet");
}

}  // namespace kelmor
