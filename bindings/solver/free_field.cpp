// Free-field boundaries and their 3-D corner columns.
// PLACEHOLDER: handlers not written yet.
#include "bindings/solver/kelmor_methods.h"

namespace kelmor {

BKIT_HANDLER(SetFreeFieldBound) {
    return bkit::Fail("not built yet");
}

BKIT_HANDLER(SetFreeFieldBound3DColumn) {
    return bkit::Fail("not built yet");
}

}  // namespace kelmor
