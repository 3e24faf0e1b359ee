/*
 * Builds an Error object from the text and leaves it pending in the engine; if a step fails, it
 * returns silently with nothing raised.
 */
#include "scripthost/script_error.h"

#include "platform/utf.h"
#include "scripthost/engine/engine_api.h"

void ThrowException(std::u16string text) {
    bool pending = false;
    // An unreadable exception state also ends here.
    if (JsHasException(&pending) != JsNoError || pending) return;
    JsValueRef message = nullptr, error = nullptr;
    if (JsPointerToString(text.data(), text.size(), &message) != JsNoError) return;
    if (JsCreateError(message, &error) != JsNoError) return;
    JsSetException(error);
}

void ThrowException(const std::string& utf8Text) {
    ThrowException(tovrix::Utf8ToUtf16(utf8Text));
}
