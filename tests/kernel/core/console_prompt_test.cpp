/*
 * Checks that Wait_For_Key_Y reads up to the first lower-case y and returns at end of input, with
 * standard input swapped for a pipe holding the test's text.
 */
#include "kernel/core/console_prompt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Feeds `text` to standard input (then end of input) for the life of the object.
class StdinFeed {
public:
    explicit StdinFeed(const std::string& text) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        // Nothing reads the pipe yet, so the text must fit in its buffer or this write blocks.
        EXPECT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fds[1]);
        saved_ = dup(0);
        dup2(fds[0], 0);
        close(fds[0]);
        clearerr(stdin);
    }
    ~StdinFeed() {
        // Empties stdio's buffer as well, so no leftover text reaches the next test.
        while (std::getchar() != EOF) {
        }
        dup2(saved_, 0);
        close(saved_);
        clearerr(stdin);
    }

private:
    int saved_ = -1;
};

}  // namespace

TEST(ConsolePrompt, StopsAtFirstY) {
    StdinFeed feed("abYcy rest");
    testing::internal::CaptureStdout();
    Wait_For_Key_Y();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "If continue, please press keyword: y\n");
    EXPECT_EQ(std::getchar(), ' ');  // nothing read past the y
}

TEST(ConsolePrompt, ReturnsAtEndOfInput) {
    StdinFeed feed("nothing to match\n");
    testing::internal::CaptureStdout();
    Wait_For_Key_Y();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::getchar(), EOF);
}
