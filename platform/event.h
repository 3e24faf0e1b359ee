// Event objects with manual or automatic reset and a wait for any of several events.
// The owner creates and destroys an event; waiters must have returned before it is destroyed.
#pragma once

#include <cstddef>

namespace tovrix {

class Event {
public:
    enum class ResetMode { Manual, Auto };

    explicit Event(ResetMode mode = ResetMode::Manual, bool signalled = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;

    // Waits until the event is signalled or the time-out (milliseconds, negative = forever)
    // passes. Returns true when signalled; an automatic event is reset by the wake-up.
    bool Wait(int timeoutMs = -1);

    static constexpr int kWaitTimeout = -1;

    // Waits until any of the events is signalled. Returns the lowest index among the signalled
    // ones (so the first event wins when several are set), or kWaitTimeout.
    static int WaitAny(Event* const* events, std::size_t count, int timeoutMs);

private:
    bool TryConsume();  // under the shared lock

    ResetMode m_mode;
    bool m_bSignalled;
};

}  // namespace tovrix
