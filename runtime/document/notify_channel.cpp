/*
 * Routes each notification code to the installed handler, at once or through a queue.
 * NotifyExtCall splits waited codes from posted ones; in the console channel the paths that
 * dispatch at once drain m_qPending first, so older codes run before newer ones. m_mRun serialises
 * the handling, while m_mQueue guards just the deque.
 */
#include "runtime/document/notify_channel.h"

#include <chrono>

namespace {

void FreeClosure(std::uint64_t code, std::int64_t param) {
    if (code == NotifyRunClosure) delete reinterpret_cast<ExtCallClosure*>(param);
}

}  // namespace

void CNotifyChannel::SetHandler(INotifyHandler* handler) {
    std::lock_guard lock(m_mHandler);
    m_pHandler = handler;
}

void CNotifyChannel::NotifyExtCall(std::uint64_t code, std::int64_t param) {
    // With the flag added, 0x8009 goes to Send as 9; a plain 9 goes to Post.
    if (code >= NotifyWaitFlag)
        Send(code & 0x7FFF, param);
    else
        Post(code, param);
}

bool CNotifyChannel::Settle(int) {
    Send(NotifySettleView, 0);
    return true;
}

void CNotifyChannel::Dispatch(std::uint64_t code, std::int64_t param) {
    INotifyHandler* handler;
    {
        // The pointer is copied under the lock and used after its release, so a handler can itself
        // call SetHandler or send again without deadlock.
        std::lock_guard lock(m_mHandler);
        handler = m_pHandler;
    }
    if (handler)
        handler->HandleNotify(code, param);
    else
        FreeClosure(code, param);
}

CConsoleNotifyChannel::CConsoleNotifyChannel() : m_idOwner(std::this_thread::get_id()) {}

CConsoleNotifyChannel::~CConsoleNotifyChannel() {
    std::lock_guard lock(m_mQueue);
    for (const Entry& e : m_qPending) FreeClosure(e.code, e.param);
    m_qPending.clear();
}

std::size_t CConsoleNotifyChannel::ProcessPending() {
    std::lock_guard run(m_mRun);
    std::size_t count = 0;
    for (;;) {
        Entry e;
        {
            // m_mQueue is released before Dispatch, so other threads can post while a code runs;
            // this same loop then picks those codes up.
            std::lock_guard lock(m_mQueue);
            if (m_qPending.empty()) break;
            e = m_qPending.front();
            m_qPending.pop_front();
        }
        Dispatch(e.code, e.param);
        // Codes drained by a nested call from a handler are counted there, not here.
        ++count;
    }
    return count;
}

bool CConsoleNotifyChannel::WaitPending(int timeoutMs) {
    std::unique_lock lock(m_mQueue);
    return m_cvQueue.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return !m_qPending.empty(); });
}

std::size_t CConsoleNotifyChannel::PendingCount() const {
    std::lock_guard lock(m_mQueue);
    return m_qPending.size();
}

void CConsoleNotifyChannel::Post(std::uint64_t code, std::int64_t param) {
    if (std::this_thread::get_id() == m_idOwner) {
        std::lock_guard run(m_mRun);
        ProcessPending();
        Dispatch(code, param);
        return;
    }
    {
        std::lock_guard lock(m_mQueue);
        m_qPending.push_back({code, param});
    }
    m_cvQueue.notify_all();
}

void CConsoleNotifyChannel::Send(std::uint64_t code, std::int64_t param) {
    // Held across both calls so that no other thread's code is handled between the drain and this
    // one.
    std::lock_guard run(m_mRun);
    ProcessPending();
    Dispatch(code, param);
}
