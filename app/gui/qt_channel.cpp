#include "app/gui/qt_channel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/event.h"
#include "runtime/model/model.h"

namespace {

// A thread under a model section or the result lock never waits for the GUI thread: the GUI
// may be waiting for that lock. The sanitizer build stops at the first such wait.
void CheckNoLockHeld(const char* what) {
#if defined(__SANITIZE_ADDRESS__)
    if (DemV::ModelLockDepth() > 0) {
        std::fprintf(stderr, "%s waits for the GUI thread under a model or result lock\n", what);
        std::abort();
    }
#else
    (void)what;
#endif
}

}  // namespace

CQtNotifyChannel::CQtNotifyChannel(QObject* parent) : QObject(parent) {}

void CQtNotifyChannel::Run(std::uint64_t code, std::int64_t param) {
    Dispatch(code, param);
    if (m_fnAfter) m_fnAfter();
}

void CQtNotifyChannel::Post(std::uint64_t code, std::int64_t param) {
    if (QThread::currentThread() == thread()) {
        Run(code, param);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, code, param] { Run(code, param); }, Qt::QueuedConnection);
}

void CQtNotifyChannel::Send(std::uint64_t code, std::int64_t param) {
    if (QThread::currentThread() == thread()) {
        Run(code, param);
        return;
    }
    CheckNoLockHeld("A waited notification");
    QMetaObject::invokeMethod(
        this, [this, code, param] { Run(code, param); }, Qt::BlockingQueuedConnection);
}

bool CQtNotifyChannel::Settle(int timeoutMs) {
    const auto settled = std::make_shared<tovrix::Event>();
    auto settle = [this, settled] {
        Run(NotifySettleView, 0);
        if (m_fnBeforeSettlePaint) m_fnBeforeSettlePaint();
        // The widgets' repaints wait as low-priority events: they are drawn now, before the run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        settled->Set();
    };
    if (QThread::currentThread() == thread()) {
        settle();
        return true;
    }
    // Under a model or result lock the GUI may be waiting for that lock: no settle then.
    if (DemV::ModelLockDepth() > 0) return false;
    QMetaObject::invokeMethod(this, settle, Qt::QueuedConnection);
    return settled->Wait(timeoutMs);
}

namespace gui {

bool OnGuiThread() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void RunOnGuiThread(const std::function<void()>& fn) {
    if (OnGuiThread()) {
        fn();
        return;
    }
    CheckNoLockHeld("A dialog");
    QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
}

void PostToGuiThread(std::function<void()> fn) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

}  // namespace gui
