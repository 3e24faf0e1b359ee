// dyna.Set texts whose numbers do not all read: the script gets the method's error, the message
// box says why, and the setting keeps its value.
#include <string>

#include "binding_engine.h"

namespace {

using SettingsText = BindingTest;

TEST_F(SettingsText, NumbersThatDoNotReadAreRefused) {
    const std::string gravity = "[1, 2, 3].map(function (i) { return dyna.GetValue('Gravity', i); }).join()";
    ASSERT_EQ(engine.ValueOf(gravity), "0,-9.8,0");
    for (const char* text : {"Gravity 0, 0, -9.81", "Gravity 0 0,-9.81", "Gravity 0 zero -9.81"}) {
        engine.m_host.messages.clear();
        // The error carries the reason that the message box shows.
        EXPECT_EQ(
            engine.ErrorOf("dyna.Set('" + std::string(text) + "')"),
            "Fail to run dyna.Set(<>);\r\nThe values of the global setting Gravity must be numbers separated "
            "by blanks, now it is: " +
                std::string(text) + "\n")
            << text;
        ASSERT_EQ(engine.m_host.messages.size(), 1u) << text;
        EXPECT_EQ(
            engine.m_host.messages[0],
            "The values of the global setting Gravity must be numbers separated by blanks, now it is: " +
                std::string(text));
        EXPECT_EQ(engine.ValueOf(gravity), "0,-9.8,0") << text;
    }
    // Numbers separated by blanks are read; fewer than the three of gravity are refused.
    engine.m_host.messages.clear();
    EXPECT_EQ(engine.ErrorOf("dyna.Set('Gravity 0 0 -9.81')"), "<none>");
    EXPECT_EQ(engine.ValueOf(gravity), "0,0,-9.81");
    EXPECT_TRUE(engine.m_host.messages.empty());
    EXPECT_EQ(engine.ErrorOf("dyna.Set('Gravity 1')"),
              "Fail to run dyna.Set(<>);\r\nError. \"Gravity\" needs 3 values, now: Gravity 1\n");
    EXPECT_EQ(engine.ValueOf(gravity), "0,0,-9.81");
}

}  // namespace
