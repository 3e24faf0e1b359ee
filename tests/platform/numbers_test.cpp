#include <clocale>

#include <gtest/gtest.h>

#include "platform/numbers.h"

TEST(Numbers, ParseAcceptsOnlyWholeNumbers) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"1.5", true, 1.5},   {" -2e3 ", true, -2000.0}, {"+4", true, 4.0}, {"1,5", false, 0},
                 {"", false, 0},        {"abc", false, 0},          {"3x", false, 0}, {"1e400", false, 0}};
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
    std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(tovrix::FormatC("%.2f", 1.5), "1.50");
    std::setlocale(LC_NUMERIC, saved.c_str());
}
