#include "app/gui/qt_channel.h"

#include <QCoreApplication>
#include <QThread>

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
    QMetaObject::invokeMethod(
        this, [this, code, param] { Run(code, param); }, Qt::BlockingQueuedConnection);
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
    QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
}

void PostToGuiThread(std::function<void()> fn) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

}  // namespace gui
