// The cross-thread notification channel: any thread asks the GUI thread to rebuild display data.
// A code below NotifyWaitFlag is posted (the sender goes on); with the flag added the sender waits
// until the code has been handled. The handler (the model and result tree) runs every code under
// its own lock. The GUI shell supplies a channel over its event loop; CConsoleNotifyChannel serves
// the console shell, which has no GUI thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

enum ExtCallCode : std::uint64_t {
    NotifyModelChanged = 1,
    NotifyResultStep = 2,
    NotifyCalcDone = 3,
    NotifyDynResult = 4,
    NotifySelection = 5,
    NotifyRedrawModel = 6,
    NotifyResetResults = 7,
    NotifyDrawings = 8,
    NotifyRunClosure = 9,
    NotifyPick = 10,
    NotifyFitView = 11,
    NotifyDrawingsFit = 12,
    // The model changed, its view is rebuilt later: before the next other code, or at
    // NotifyCommandEnd. Many changes in one command rebuild the view once.
    NotifyModelChangedLater = 13,
    // A script command ended: a model change still waiting rebuilds the view now.
    NotifyCommandEnd = 14,
    // A run is about to start (CNotifyChannel::Settle): the codes before it are handled and what
    // they changed is drawn now.
    NotifySettleView = 15,
};
inline constexpr std::uint64_t NotifyWaitFlag = 0x8000;

// Parameter of NotifyRunClosure: allocated by the sender with new, owned by the handler once sent.
struct ExtCallClosure {
    void (*pfnRun)(void*) = nullptr;
    void* pArg = nullptr;
};

class INotifyHandler {
public:
    virtual ~INotifyHandler() = default;
    // Runs one code (wait flag removed); takes ownership of a closure record.
    virtual void HandleNotify(std::uint64_t code, std::int64_t param) = 0;
};

class CNotifyChannel {
public:
    virtual ~CNotifyChannel() = default;
    void SetHandler(INotifyHandler* handler);
    // Callable from any thread.
    void NotifyExtCall(std::uint64_t code, std::int64_t param);
    // Sends NotifySettleView and waits until the host has handled it and drawn, at most
    // timeoutMs; true when it did in time. On the host's own thread it runs at once.
    virtual bool Settle(int timeoutMs);

protected:
    virtual void Post(std::uint64_t code, std::int64_t param) = 0;
    virtual void Send(std::uint64_t code, std::int64_t param) = 0;
    // Hands one code to the handler; without one, a closure record is freed unrun.
    void Dispatch(std::uint64_t code, std::int64_t param);

private:
    std::mutex m_mHandler;
    INotifyHandler* m_pHandler = nullptr;
};

// Channel without a GUI. The owner thread (the one that made the channel, the console's main
// thread) runs posted codes when it calls ProcessPending; posted from the owner thread they run at
// once. A waited code runs on the sender's thread right away, after the codes still queued, so
// codes from one thread keep their order.
class CConsoleNotifyChannel : public CNotifyChannel {
public:
    CConsoleNotifyChannel();
    ~CConsoleNotifyChannel() override;

    // Runs the queued codes in order on the calling thread; returns how many ran.
    std::size_t ProcessPending();
    // Waits until a code is queued or the time-out passes; true when one is queued.
    bool WaitPending(int timeoutMs);
    std::size_t PendingCount() const;

protected:
    void Post(std::uint64_t code, std::int64_t param) override;
    void Send(std::uint64_t code, std::int64_t param) override;

private:
    struct Entry {
        std::uint64_t code;
        std::int64_t param;
    };
    std::thread::id m_idOwner;
    std::recursive_mutex m_mRun;  // one thread runs codes at a time; a handler may send again
    mutable std::mutex m_mQueue;
    std::condition_variable m_cvQueue;
    std::deque<Entry> m_qPending;
};
