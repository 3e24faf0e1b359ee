/*
 * Parses numbers with std::from_chars, which ignores the locale, and prints them with vsnprintf
 * under a temporary "C" locale. The Parse functions need the whole text to be one number, while
 * the Scan functions take a prefix and advance a position, so repeated calls can walk along a
 * line.
 */
#include "platform/numbers.h"

#include <locale.h>

#include <charconv>
#include <clocale>
#include <cstdarg>
#include <cstdio>

namespace tovrix {
namespace {

std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n";
    size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

locale_t CLocale() {
    // Created once on first use and kept until the process ends, so it is never freed.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
    return loc;
}

}  // namespace

bool ParseDouble(std::string_view text, double& out) {
    std::string_view s = Trim(text);
    // from_chars accepts a leading minus but no plus, so the plus is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Both tests are needed: "12abc" parses without an error but stops at the "a". On failure out
    // keeps its value.
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

bool ParseInt(std::string_view text, long long& out) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    long long v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

namespace {

// Skips white space and an optional sign; returns the start of the digits, or npos.
size_t ScanStart(std::string_view text, size_t pos, bool& negative) {
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) ++pos;
    negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // The sign is already taken, and from_chars would accept another minus, so "--5" has to be
    // refused here.
    if (pos >= text.size() || text[pos] == '+' || text[pos] == '-') return std::string_view::npos;
    return pos;
}

}  // namespace

bool ScanInt32(std::string_view text, size_t& pos, int32_t& out) {
    bool negative = false;
    size_t start = ScanStart(text, pos, negative);
    if (start == std::string_view::npos) return false;
    // The digits are read without their sign into 64 bits, because 2147483648 fits an int32_t only
    // once negated. The range test follows the negation.
    int64_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + text.size(), v);
    if (ec != std::errc()) return false;
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    // For "12,7" read from 0, out becomes 12 and pos 2, at the comma.
    pos = static_cast<size_t>(ptr - text.data());
    return true;
}

bool ScanDouble(std::string_view text, size_t& pos, double& out) {
    bool negative = false;
    size_t start = ScanStart(text, pos, negative);
    if (start == std::string_view::npos) return false;
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + text.size(), v);
    if (ec != std::errc()) return false;
    out = negative ? -v : v;
    pos = static_cast<size_t>(ptr - text.data());
    return true;
}

std::string FormatC(const char* format, ...) {
    // uselocale switches the calling thread only, so other threads keep their locale. The old one
    // must be restored before returning.
    locale_t old = uselocale(CLocale());
    va_list ap;
    va_start(ap, format);
    va_list ap2;
    // The measuring pass uses up ap, so the writing pass needs its own copy.
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n));
        // The extra byte is for the terminating null, which falls on the one the string keeps
        // behind its last character.
        std::vsnprintf(out.data(), out.size() + 1, format, ap2);
    }
    va_end(ap2);
    uselocale(old);
    return out;
}

}  // namespace tovrix
