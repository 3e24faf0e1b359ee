/*
 * Exercises an event in its manual and automatic reset modes, a wait on several events at once,
 * and a wake-up from another thread.
 */
#include "platform/event.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using tovrix::Event;

TEST(Event, ManualStaysSetAutoResetsOnWake) {
    Event manual(Event::ResetMode::Manual, true);
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(0));

    Event automatic(Event::ResetMode::Auto, true);
    EXPECT_TRUE(automatic.Wait(0));
    // The successful wait above consumed the signal.
    EXPECT_FALSE(automatic.Wait(0));
    EXPECT_FALSE(automatic.IsSet());
}

TEST(Event, WaitAnyReturnsTheLowestSignalledIndexOrTimeout) {
    Event stop, command;
    Event* events[2] = {&stop, &command};
    EXPECT_EQ(Event::WaitAny(events, 2, 10), Event::kWaitTimeout);
    command.Set();
    EXPECT_EQ(Event::WaitAny(events, 2, 10), 1);
    stop.Set();
    EXPECT_EQ(Event::WaitAny(events, 2, 10), 0);  // stop wins when both are set
}

TEST(Event, SetFromAnotherThreadWakesAWaiter) {
    Event event(Event::ResetMode::Auto);
    std::thread setter([&] { event.Set(); });
    // The setter may run before the wait begins; the event stays set until a waiter takes it, so
    // either order passes.
    EXPECT_TRUE(event.Wait(-1));
    setter.join();
}

}  // namespace
