// Raising script errors from native functions (engine thread only).
#pragma once

#include <string>

// Raises a script Error whose message is the text. Returns normally; the exception takes effect
// when the native function returns. An exception already pending is kept (the first one wins).
void ThrowException(std::u16string text);
void ThrowException(const std::string& utf8Text);
inline void ThrowException(const char16_t* text) {
    ThrowException(std::u16string(text));
}
inline void ThrowException(const char* utf8Text) {
    ThrowException(std::string(utf8Text));
}
