/*
 * Exercises conversion between UTF-8 and UTF-16 in two forms. The text form turns malformed input
 * into U+FFFD, while the byte form keeps such bytes as escapes so that they come back unchanged.
 */
#include "platform/utf.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf, ConvertsBothWaysIncludingSurrogatePairs) {
    // Ten bytes of lengths 1, 2, 3 and 4 become five UTF-16 units, the last character taking two.
    const std::string utf8 = "A\xCE\xA9\xE4\xB8\xAD\xF0\x9D\x84\x9E";  // A, Omega, a CJK character, a clef
    const std::u16string utf16 = u"A\u03A9\u4E2D\U0001D11E";
    EXPECT_EQ(tovrix::Utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(tovrix::Utf16ToUtf8(utf16), utf8);
}

TEST(Utf, MalformedInputBecomesReplacementCharacters) {
    // Here each rejected byte yields its own U+FFFD, so the three bytes of an encoded surrogate
    // give three.
    const std::pair<std::string, std::u16string> cases[] = {
        {"\xFF", u"\uFFFD"},                      // invalid lead byte
        {"a\xC3", u"a\uFFFD"},                    // truncated sequence
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(tovrix::Utf8ToUtf16(in), out);
    EXPECT_EQ(tovrix::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
}

}  // namespace

TEST(Utf, BytesOfMalformedInputTravelAndComeBackAsThey) {
    for (const std::string bytes : {std::string("f\xE9/s\xFF.js"), std::string("a\xC3"),
                                    std::string("\xC0\xAF"), std::string("\xED\xA0\x80"),
                                    std::string("\xF0\x9F\x98\x80\x80"), std::string("\xEF\xBF\xBD plain")}) {
        EXPECT_EQ(tovrix::Utf16ToBytes(tovrix::BytesToUtf16(bytes)), bytes);
    }
    // The escape is 0xDC00 plus the byte: 0xE9 becomes 0xDCE9. 0xDC41 would stand for the ASCII
    // byte 0x41, which never needs an escape, so it is replaced instead.
    EXPECT_EQ(tovrix::BytesToUtf16("\xE9"), u"\xDCE9");
    EXPECT_EQ(tovrix::BytesToUtf16("\xC3\xA9"), u"\u00E9");      // well formed: as Utf8ToUtf16
    EXPECT_EQ(tovrix::Utf16ToBytes(u"\xDC41"), "\xEF\xBF\xBD");  // no byte's escape
    EXPECT_EQ(tovrix::Utf16ToUtf8(tovrix::BytesToUtf16("\xE9")), "\xEF\xBF\xBD");  // shown as U+FFFD
}
