/*
 * Checks how notifications pass from engine threads to the thread that owns the channel. A code
 * posted from another thread waits in the queue until ProcessPending; one sent on the owner's
 * thread, or with NotifyWaitFlag, is handled before the call returns. The handler records codes
 * and threads, and it frees the closure records that travel as plain integers. The sending threads
 * are joined before the tests check the lists.
 */
#include "runtime/document/notify_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Records what it handles, on which thread, and whether two handlings ever overlapped.
class RecordingHandler : public INotifyHandler {
public:
    void HandleNotify(std::uint64_t code, std::int64_t param) override {
        // fetch_add gives the count before this call, so anything but 0 means that another
        // handling is still running. A nested call on the same thread counts as overlap too.
        if (inside.fetch_add(1) != 0) overlapped = true;
        {
            // The lock ends before the closure runs: a closure may send again and come back here
            // on the same thread, which must not lock a std::mutex twice.
            std::lock_guard lock(mutex);
            codes.push_back(code);
            threads.push_back(std::this_thread::get_id());
        }
        if (code == NotifyRunClosure) {
            // The record belongs to the handler from here on and is freed even when pfnRun is
            // null.
            std::unique_ptr<ExtCallClosure> closure(reinterpret_cast<ExtCallClosure*>(param));
            if (closure->pfnRun) closure->pfnRun(closure->pArg);
        }
        inside.fetch_sub(1);
    }
    std::mutex mutex;
    std::vector<std::uint64_t> codes;
    std::vector<std::thread::id> threads;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
};

std::int64_t Closure(void (*fn)(void*), void* arg) {
    return reinterpret_cast<std::int64_t>(new ExtCallClosure{fn, arg});
}

TEST(NotifyChannel, PostedFromAnotherThreadWaitsForTheOwner) {
    CConsoleNotifyChannel channel;
    RecordingHandler handler;
    channel.SetHandler(&handler);
    std::thread engine([&] {
        channel.NotifyExtCall(NotifyModelChanged, 0);
        channel.NotifyExtCall(NotifyResultStep, 0);
        channel.NotifyExtCall(NotifyDrawings, 0);
    });
    engine.join();
    EXPECT_TRUE(handler.codes.empty());
    EXPECT_EQ(channel.PendingCount(), 3u);
    EXPECT_TRUE(channel.WaitPending(0));
    EXPECT_EQ(channel.ProcessPending(), 3u);
    EXPECT_EQ(handler.codes, (std::vector<std::uint64_t>{1, 2, 8}));
    for (auto id : handler.threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_FALSE(channel.WaitPending(0));
}

TEST(NotifyChannel, PostedOnTheOwnerThreadRunsBeforeReturning) {
    CConsoleNotifyChannel channel;
    RecordingHandler handler;
    channel.SetHandler(&handler);
    bool ran = false;
    channel.NotifyExtCall(NotifyRunClosure, Closure([](void* p) { *static_cast<bool*>(p) = true; }, &ran));
    EXPECT_TRUE(ran);
    EXPECT_EQ(channel.PendingCount(), 0u);
}

TEST(NotifyChannel, WaitedCodeRunsBeforeSenderGoesOnAndKeepsOrder) {
    CConsoleNotifyChannel channel;
    RecordingHandler handler;
    channel.SetHandler(&handler);
    std::atomic<bool> ran{false};
    bool seenAfterReturn = false;
    std::thread engine([&] {
        channel.NotifyExtCall(NotifyModelChanged, 0);
        // The main thread sits in join and handles nothing, so the sending thread itself must run
        // the queued code 1 and then this one. The handler gets 9, without the wait flag.
        channel.NotifyExtCall(
            NotifyWaitFlag | NotifyRunClosure,
            Closure([](void* p) { static_cast<std::atomic<bool>*>(p)->store(true); }, &ran));
        seenAfterReturn = ran.load();
    });
    engine.join();
    EXPECT_TRUE(seenAfterReturn);
    // The posted code ahead of it was handled first.
    EXPECT_EQ(handler.codes, (std::vector<std::uint64_t>{1, 9}));
    EXPECT_EQ(channel.PendingCount(), 0u);
}

TEST(NotifyChannel, HandlingIsSerialisedAcrossThreads) {
    CConsoleNotifyChannel channel;
    RecordingHandler handler;
    channel.SetHandler(&handler);
    std::atomic<bool> stop{false};
    std::thread owner([&] {
        while (!stop) {
            // The short wait lets the loop look at stop again when nothing comes.
            channel.WaitPending(1);
            channel.ProcessPending();
        }
    });
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&, t] {
            // Odd rounds wait and even rounds post, so both ways in compete; 4 threads with 200
            // codes each make 800.
            for (int i = 0; i < 200; ++i)
                channel.NotifyExtCall(i % 2 ? NotifyWaitFlag | NotifyCalcDone : NotifyDrawings, t);
        });
    }
    for (auto& s : senders) s.join();
    stop = true;
    owner.join();
    // Codes posted after the owner's last pass may still be queued and are handled here.
    channel.ProcessPending();
    EXPECT_EQ(handler.codes.size(), 800u);
    EXPECT_FALSE(handler.overlapped);
}

TEST(NotifyChannel, ClosureSendingAgainFromInsideIsHandledAtOnce) {
    CConsoleNotifyChannel channel;
    RecordingHandler handler;
    channel.SetHandler(&handler);
    struct Ctx {
        CConsoleNotifyChannel* channel;
        RecordingHandler* handler;
        std::size_t countInside = 0;
    } ctx{&channel, &handler};
    std::thread engine([&] {
        channel.NotifyExtCall(NotifyWaitFlag | NotifyRunClosure,
                              Closure(
                                  [](void* p) {
                                      auto* c = static_cast<Ctx*>(p);
                                      // The outer handling cannot end before this call returns, so
                                      // the inner code must be handled at once, not queued behind
                                      // it. Code 9 was noted before the closure ran, which makes
                                      // the count 2.
                                      c->channel->NotifyExtCall(NotifyWaitFlag | NotifyFitView, 0);
                                      c->countInside = c->handler->codes.size();
                                  },
                                  &ctx));
    });
    engine.join();
    EXPECT_EQ(ctx.countInside, 2u);
    EXPECT_EQ(handler.codes, (std::vector<std::uint64_t>{9, 11}));
}

// The channel frees the closure records nobody handles: the one sent on the owner's thread at
// once, the queued one when the channel goes. The sanitizer build's leak checker (on in the test
// command) fails this test if either record is not freed.
TEST(NotifyChannel, ClosureRecordsAreFreedWithoutHandler) {
    CConsoleNotifyChannel channel;
    channel.NotifyExtCall(NotifyRunClosure, Closure(nullptr, nullptr));
    EXPECT_EQ(channel.PendingCount(), 0u);
    std::thread engine([&] { channel.NotifyExtCall(NotifyRunClosure, Closure(nullptr, nullptr)); });
    engine.join();
    EXPECT_EQ(channel.PendingCount(), 1u) << "sent from another thread: queued for the owner";
}

}  // namespace
