/*
 * Exercises a host that forwards output to stdout and messages to stderr while recording both, and
 * answers message boxes without waiting for a user. The tests also cover its single pending script
 * error and its run-control word. Each test builds its own host, so no records carry over.
 */
#include "platform/console_host.h"

#include <gtest/gtest.h>

using tovrix::ConsoleHost;

TEST(ConsoleHost, KeepsOutputAndMessagesAndAnswersDefaults) {
    ConsoleHost host;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    host.OutputText("a\r\n");
    host.OutputText("b");
    EXPECT_EQ(host.ShowMessage("Overwrite?", "Kelmor", tovrix::MB_YESNOCANCEL), tovrix::ID_YES);
    EXPECT_EQ(host.ShowMessage("Done.\n", "Kelmor", tovrix::MB_OKCANCEL), tovrix::ID_OK);
    // A line break is added to "Overwrite?" but not to "Done.\n", which already ends in one.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Overwrite?\nDone.\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a\r\nb");
    EXPECT_EQ(host.Output(), "a\r\nb");
    ASSERT_EQ(host.Messages().size(), 2u);
    EXPECT_EQ(host.Messages()[0].caption, "Kelmor");
    EXPECT_EQ(host.Messages()[0].answer, tovrix::ID_YES);
    host.ClearRecords();
    EXPECT_EQ(host.Output(), "");
    EXPECT_TRUE(host.Messages().empty());
}

TEST(ConsoleHost, FirstPendingScriptErrorWins) {
    ConsoleHost host;
    EXPECT_FALSE(host.PendingScriptError());
    host.RaiseScriptError("first");
    host.RaiseScriptError("second");
    EXPECT_EQ(host.TakeScriptError().value_or(""), "first");
    // Taking the error empties the slot, so "third" is accepted below; PendingScriptError alone
    // leaves it in place.
    EXPECT_FALSE(host.PendingScriptError());
    host.RaiseScriptError("third");
    EXPECT_EQ(host.PendingScriptError().value_or(""), "third");
}

TEST(ConsoleHost, OwnRunControlWord) {
    ConsoleHost a, b;
    a.RunFlags()->fetch_or(tovrix::RUNFLAG_BREAK);
    EXPECT_EQ(a.RunFlags()->load(), tovrix::RUNFLAG_BREAK);
    EXPECT_EQ(b.RunFlags()->load(), 0);
}
