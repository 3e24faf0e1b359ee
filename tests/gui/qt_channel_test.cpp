// The notification channel over the GUI's event loop, as a run starts: the settle comes back once
// the codes posted before it are handled and the widgets they changed are painted; a GUI thread
// that does not take its events makes it give up at its time limit, and runs it harmlessly later.
#include "app/gui/qt_channel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class CountedWidget : public QWidget {
public:
    std::atomic<int> m_nPaints{0};

protected:
    void paintEvent(QPaintEvent*) override { ++m_nPaints; }
};

// Records the codes in order; a redraw code asks the widget for a repaint, as the views do.
class Recorder : public INotifyHandler {
public:
    explicit Recorder(QWidget& widget) : m_rWidget(widget) {}
    void HandleNotify(std::uint64_t code, std::int64_t) override {
        {
            std::lock_guard lock(m_lock);
            m_aCodes.push_back(code);
        }
        if (code == NotifyRedrawModel) m_rWidget.update();
    }
    std::vector<std::uint64_t> Codes() {
        std::lock_guard lock(m_lock);
        return m_aCodes;
    }

private:
    QWidget& m_rWidget;
    std::mutex m_lock;
    std::vector<std::uint64_t> m_aCodes;
};

TEST(QtNotifyChannel, ASettleComesBackOnceTheCodesBeforeItAreHandledAndPainted) {
    CountedWidget widget;
    widget.resize(200, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QTest::qWait(50);
    CQtNotifyChannel channel;
    Recorder recorder(widget);
    channel.SetHandler(&recorder);

    for (int round = 0; round < 5; ++round) {
        const int paintsBefore = widget.m_nPaints;
        std::atomic<bool> done{false}, settled{false};
        std::atomic<int> paintsAtReturn{-1};
        std::vector<std::uint64_t> codesAtReturn;
        std::thread engine([&] {
            channel.NotifyExtCall(NotifyModelChanged, 0);
            channel.NotifyExtCall(NotifyRedrawModel, 0);
            settled = channel.Settle(10000);
            paintsAtReturn = widget.m_nPaints.load();
            codesAtReturn = recorder.Codes();
            done = true;
        });
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < 20000) QTest::qWait(1);
        engine.join();
        EXPECT_TRUE(settled) << round;
        EXPECT_GT(paintsAtReturn, paintsBefore)
            << "the repaint the codes asked for is drawn first; round " << round;
        const std::vector<std::uint64_t> expected{NotifyModelChanged, NotifyRedrawModel, NotifySettleView};
        EXPECT_EQ(std::vector<std::uint64_t>(codesAtReturn.end() - 3, codesAtReturn.end()), expected)
            << round;
    }

    // On the GUI's own thread the settle runs at once.
    const std::size_t before = recorder.Codes().size();
    EXPECT_TRUE(channel.Settle(0));
    EXPECT_EQ(recorder.Codes().size(), before + 1);
    channel.SetHandler(nullptr);
}

TEST(QtNotifyChannel, ASettleThatTheGuiThreadDoesNotTakeGivesUpAndRunsLater) {
    QWidget widget;
    CQtNotifyChannel channel;
    Recorder recorder(widget);
    channel.SetHandler(&recorder);
    bool settled = true;
    std::chrono::steady_clock::duration waited{};
    std::thread engine([&] {
        const auto start = std::chrono::steady_clock::now();
        settled = channel.Settle(100);
        waited = std::chrono::steady_clock::now() - start;
    });
    // The GUI thread is busy elsewhere (a modal wait) well past the settle's limit.
    engine.join();
    EXPECT_FALSE(settled);
    EXPECT_GE(waited, std::chrono::milliseconds(100));
    EXPECT_TRUE(recorder.Codes().empty());
    // Its events taken later, the settle runs once, with nobody waiting for it.
    QApplication::processEvents();
    EXPECT_EQ(recorder.Codes(), std::vector<std::uint64_t>{NotifySettleView});
    channel.SetHandler(nullptr);
}

}  // namespace
