/*
 * Set and Reset change a flag under one process-wide lock, and waiters sleep on one shared
 * condition. Any Set wakes them all, and each looks through its own events again under the lock.
 */
#include "platform/event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tovrix {
namespace {

// One lock and condition for every event: waits for any of several events stay simple, and the
// process holds only a handful of events.
std::mutex& EventLock() {
    static std::mutex lock;
    return lock;
}

std::condition_variable& EventCondition() {
    static std::condition_variable condition;
    return condition;
}

}  // namespace

Event::Event(ResetMode mode, bool signalled) : m_mode(mode), m_bSignalled(signalled) {}

void Event::Set() {
    {
        std::lock_guard<std::mutex> guard(EventLock());
        m_bSignalled = true;
    }
    // Waiters for different events share the condition, so notify_one could wake one that waits
    // for something else and leave the right one asleep.
    EventCondition().notify_all();
}

void Event::Reset() {
    std::lock_guard<std::mutex> guard(EventLock());
    m_bSignalled = false;
}

bool Event::IsSet() const {
    std::lock_guard<std::mutex> guard(EventLock());
    return m_bSignalled;
}

bool Event::TryConsume() {
    if (!m_bSignalled) return false;
    // Clearing the flag under the lock lets one waiter through per Set; a manual event stays set
    // for all.
    if (m_mode == ResetMode::Auto) m_bSignalled = false;
    return true;
}

bool Event::Wait(int timeoutMs) {
    Event* self = this;
    return WaitAny(&self, 1, timeoutMs) == 0;
}

int Event::WaitAny(Event* const* events, std::size_t count, int timeoutMs) {
    std::unique_lock<std::mutex> lock(EventLock());
    auto consumeFirst = [&]() -> int {
        for (std::size_t i = 0; i < count; ++i)
            if (events[i]->TryConsume()) return static_cast<int>(i);
        return kWaitTimeout;
    };
    int index = consumeFirst();
    if (index != kWaitTimeout) return index;
    if (timeoutMs < 0) {
        for (;;) {
            EventCondition().wait(lock);
            if ((index = consumeFirst()) != kWaitTimeout) return index;
        }
    }
    // A fixed deadline keeps wake-ups for other events from extending the time-out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // A Set may slip in before the lock is regained, so the events are tested once more.
        if (EventCondition().wait_until(lock, deadline) == std::cv_status::timeout) return consumeFirst();
        if ((index = consumeFirst()) != kWaitTimeout) return index;
    }
}

}  // namespace tovrix
