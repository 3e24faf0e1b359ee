/*
 * Exercises number parsing and formatting that do not depend on the process locale. The parse
 * functions need the whole text to be a number, while the scan functions take the longest numeric
 * prefix and advance a position.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <clocale>

// Blanks around a number are accepted, but a decimal comma, trailing letters, empty text and a
// value beyond the range of double, such as 1e400, are refused.
TEST(Numbers, ParseAcceptsOnlyWholeNumbers) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"1.5", true, 1.5}, {" -2e3 ", true, -2000.0}, {"+4", true, 4.0}, {"1,5", false, 0},
                 {"", false, 0},     {"abc", false, 0},         {"3x", false, 0},  {"1e400", false, 0}};
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(tovrix::ParseDouble(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    long long i = 0;
    EXPECT_TRUE(tovrix::ParseInt("42", i));
    EXPECT_EQ(i, 42);
    EXPECT_FALSE(tovrix::ParseInt("4.2", i));
}

TEST(Numbers, FormatIgnoresProcessLocale) {
    // A locale with a decimal comma, when the machine has one; the "C" output must not change.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    std::string saved = old ? old : "C";
    // When the locale is not installed the call changes nothing, and the check below still holds.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(tovrix::FormatC("%.2f", 1.5), "1.50");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Numbers, ScanTakesTheLongestNumberPrefix) {
    // The end counts skipped blanks: " \t12 3" stops at 4, after two blanks and two digits.
    // 3000000000 is refused because it exceeds 2147483647, while -2147483648 just fits.
    struct Case {
        const char* text;
        bool asInt;
        bool ok;
        double value;
        size_t end;
    } cases[] = {
        {" \t12 3", true, true, 12, 4},
        {"1.5", true, true, 1, 1},
        {"-7x", true, true, -7, 2},
        {"+8", true, true, 8, 2},
        {"+-8", true, false, 0, 0},
        {"x1", true, false, 0, 0},
        {"", true, false, 0, 0},
        {"3000000000", true, false, 0, 0},
        {"-2147483648", true, true, -2147483648.0, 11},
        {".5 1", false, true, 0.5, 2},
        {"1e3,4", false, true, 1000, 3},
        {"-2.5e-1", false, true, -0.25, 7},
        {"1,5", false, true, 1, 1},
        {"  ", false, false, 0, 0},
        {"e5", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        size_t pos = 0;
        double v = 0;
        bool ok;
        if (c.asInt) {
            int32_t i = 0;
            ok = tovrix::ScanInt32(c.text, pos, i);
            v = i;
        } else {
            ok = tovrix::ScanDouble(c.text, pos, v);
        }
        EXPECT_EQ(ok, c.ok) << c.text;
        // A failed scan leaves the position at its start, so the caller can try another reading
        // there.
        EXPECT_EQ(pos, c.ok ? c.end : 0u) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}
