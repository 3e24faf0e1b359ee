// UTF-8 <-> UTF-16 conversion: text is UTF-8 in memory, UTF-16 at the script-engine interface.
// Malformed input becomes U+FFFD; nothing throws.
#pragma once

#include <string>
#include <string_view>

namespace tovrix {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace tovrix
