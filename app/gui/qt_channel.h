// The Qt side of the notification channel and of the engine's calls into the GUI: a QObject
// living on the GUI thread. Posted codes run by queued invocation in send order, waited codes by
// blocking queued invocation, and a call made on the GUI thread runs at once. After each code
// the tree widget is brought up to date (m_fnAfter).
#pragma once

#include <QObject>
#include <functional>

#include "runtime/document/notify_channel.h"

class CQtNotifyChannel : public QObject, public CNotifyChannel {
public:
    explicit CQtNotifyChannel(QObject* parent = nullptr);

    // Runs after every handled code, on the GUI thread.
    std::function<void()> m_fnAfter;
    // Runs in a settle before the widgets are painted: drawings held back are let through.
    std::function<void()> m_fnBeforeSettlePaint;

    // The settle runs in turn with the codes posted before it; it then paints the widgets those
    // codes changed. A waiter that gave up leaves it harmless.
    bool Settle(int timeoutMs) override;

protected:
    void Post(std::uint64_t code, std::int64_t param) override;
    void Send(std::uint64_t code, std::int64_t param) override;

private:
    void Run(std::uint64_t code, std::int64_t param);
};

namespace gui {

// True on the thread of the application object.
bool OnGuiThread();

// Runs fn on the GUI thread and waits for it (at once when already there).
void RunOnGuiThread(const std::function<void()>& fn);

// Runs fn on the GUI thread later; returns at once.
void PostToGuiThread(std::function<void()> fn);

}  // namespace gui
