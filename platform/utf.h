// UTF-8 <-> UTF-16 conversion: text is UTF-8 in memory, UTF-16 at the script-engine interface.
// Malformed input becomes U+FFFD; nothing throws.
#pragma once

#include <string>
#include <string_view>

namespace tovrix {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// As above, but each byte of malformed input travels as the lone surrogate U+DC00 + byte
// (0x80 to 0xFF) and comes back as that byte: paths and names are bytes, kept as they are.
std::u16string BytesToUtf16(std::string_view bytes);
std::string Utf16ToBytes(std::u16string_view text);

}  // namespace tovrix
