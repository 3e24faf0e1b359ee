// The output pane shows the engine's text as it comes: a line after a quiet spell at once, a
// stream of lines a few times a second (each showing repaints the window, which a software
// renderer draws on the cores that a running kernel wants), every line kept and in order.
#include "scripthost/output_pane.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/gui/output_pane_view.h"

namespace {

TEST(OutputPaneView, AStreamOfLinesIsShownAFewTimesASecondAndWhole) {
    CJsOutputWnd pane;
    COutputPaneView view(pane);
    view.show();
    int showings = 0;
    QObject::connect(view.TextView()->document(), &QTextDocument::contentsChanged, [&] { ++showings; });

    // After a quiet spell a line is shown as soon as the GUI thread takes its events.
    view.QueueText("first\r\n");
    QApplication::processEvents();
    EXPECT_EQ(view.ShownText(), "first\r\n");
    EXPECT_EQ(showings, 1);

    // A line every 2 ms from the engine's thread for about a fifth of a second.
    constexpr int lines = 100;
    std::atomic<bool> done{false};
    QElapsedTimer clock;
    clock.start();
    showings = 0;
    std::thread engine([&] {
        for (int i = 0; i < lines; ++i) {
            view.QueueText("line " + std::to_string(i) + "\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        done = true;
    });
    std::string expected = "first\r\n";
    for (int i = 0; i < lines; ++i) expected += "line " + std::to_string(i) + "\r\n";
    while ((!done || view.ShownText() != expected) && clock.elapsed() < 20000) QTest::qWait(1);
    engine.join();
    const qint64 spell = clock.elapsed();
    EXPECT_EQ(view.ShownText(), expected);
    // No more than five showings a second, besides one at the start and one at the end.
    EXPECT_LE(showings, spell / 200 + 2) << spell << " ms";
    EXPECT_GE(showings, 1);

    // Drain shows at once what is queued (the tests settle the view with it).
    view.QueueText("last\r\n");
    view.Drain();
    EXPECT_EQ(view.ShownText(), expected + "last\r\n");
    QTest::qWait(2 * COutputPaneView::Drain_Gap_Ms);
    EXPECT_EQ(view.ShownText(), expected + "last\r\n") << "a posted showing after Drain adds nothing";
}

}  // namespace
