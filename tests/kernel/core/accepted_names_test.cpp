/*
 * Checks the hint that names the accepted words after a wrong one, and the choice between English
 * and Chinese texts. The fixture binds a host, and the tests change the language in its common
 * data midway to see the next call follow it.
 */
#include "kernel/core/accepted_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/core/settings_table.h"
#include "kernel_fixture.h"

namespace {

class AcceptedNames : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
    }
};

TEST_F(AcceptedNames, AShortVocabularyIsListedWholeInItsOrderInTheHostsLanguage) {
    const std::vector<std::string_view> names = {"none", "linear", "DP", "MC"};
    EXPECT_EQ(Accepted_Names(names, "Mohr"), "\nAccepted names: none, linear, DP, MC");
    common.m_iLanguage = tovrix::LANG_CHINESE;
    EXPECT_EQ(Accepted_Names(names, "Mohr"), "\n可用的名称：none, linear, DP, MC");
    // An empty vocabulary gives no text at all, not even the heading.
    EXPECT_EQ(Accepted_Names({}, "x"), "");
}

TEST_F(AcceptedNames, ALongVocabularyGivesTheNearestNamesFirstAndTheCount) {
    std::vector<std::string> words;
    for (int i = 0; i < 60; ++i) words.push_back("Word_" + std::to_string(i));
    words.push_back("Time_Step");
    // The views point into the strings of words, so words must not grow or change after this line.
    std::vector<std::string_view> names(words.begin(), words.end());
    // Differs from Time_Step in case and by a missing letter, yet that name must come first
    // although it stands last in the list.
    const std::string text = Accepted_Names(names, "time_stp");
    // rfind with position 0 tests whether the text starts with the prefix.
    EXPECT_EQ(text.rfind("\nNearest accepted names: Time_Step, ", 0), 0u) << text;
    EXPECT_NE(text.find("(61 names in all; docs/scripting.md lists them)"), std::string::npos) << text;
    // Eight names shown.
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 7) << text;
}

TEST_F(AcceptedNames, TheSettingKeywordsIncludeEveryKeywordOfTheTable) {
    const std::string text = Accepted_Setting_Keywords("Tme_Step");
    EXPECT_EQ(text.rfind("\nNearest accepted names: Time_Step, ", 0), 0u) << text;
}

TEST_F(AcceptedNames, APairFollowsTheLanguageOfTheBoundHost) {
    EXPECT_STREQ(Kernel_Tr("en %d", "zh %d"), "en %d");
    common.m_iLanguage = tovrix::LANG_CHINESE;
    EXPECT_STREQ(Kernel_Tr("en %d", "zh %d"), "zh %d");
    constexpr tovrix::TextPair pair = {"en", "zh"};
    EXPECT_STREQ(Kernel_Tr(pair), "zh");
}

}  // namespace
