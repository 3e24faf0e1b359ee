/*
 * Converts in both directions with one pass per call: Decode builds UTF-16 and Encode UTF-8, and
 * the four public functions only choose the keepBytes flag. With it set, a malformed byte becomes
 * a lone low surrogate that Encode turns back into the byte; without it, U+FFFD takes its place.
 */
#include "platform/utf.h"

#include <cstdint>

namespace tovrix {

namespace {

std::u16string Decode(std::string_view text, bool keepBytes) {
    std::u16string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        // Stands for a malformed byte unless a branch below replaces it; len 1 then makes the scan
        // resume at the very next byte.
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c < 0xF5) {
            const std::size_t need = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            bool ok = i + need <= n;
            // The shift leaves the lead byte's payload bits: for E2 82 AC, need is 3 and the mask
            // 0x0F, so v goes 0x2, 0x82, 0x20AC.
            char32_t v = c & (0xFF >> (need + 1));
            for (std::size_t k = 1; ok && k < need; ++k) {
                if ((p[i + k] & 0xC0) != 0x80)
                    ok = false;
                else
                    v = (v << 6) | (p[i + k] & 0x3F);
            }
            // Overlong forms, surrogates and values beyond U+10FFFF are malformed.
            if (ok && ((need == 3 && v < 0x800) || (need == 4 && (v < 0x10000 || v > 0x10FFFF)) ||
                       (v >= 0xD800 && v <= 0xDFFF)))
                ok = false;
            if (ok) {
                cp = v;
                len = need;
            }
        }
        // A real U+FFFD in the input (EF BF BD) has len 3, so the len test keeps it from being
        // taken for a bad byte.
        if (keepBytes && cp == 0xFFFD && len == 1 && c >= 0x80) {
            out.push_back(static_cast<char16_t>(0xDC00 + c));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string Encode(std::u16string_view text, bool keepBytes) {
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t cp = text[i];
        // Pairs are tested before kept bytes, or the low half of a pair such as D83D DC80 would be
        // written as the byte 0x80. Decode never emits a high surrogate without its low one, so a
        // byte it kept cannot be swallowed by a pair.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (keepBytes && cp >= 0xDC80 && cp <= 0xDCFF) {
            out.push_back(static_cast<char>(cp - 0xDC00));
            continue;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    return Decode(text, false);
}
std::string Utf16ToUtf8(std::u16string_view text) {
    return Encode(text, false);
}
std::u16string BytesToUtf16(std::string_view bytes) {
    return Decode(bytes, true);
}
std::string Utf16ToBytes(std::u16string_view text) {
    return Encode(text, true);
}

}  // namespace tovrix
