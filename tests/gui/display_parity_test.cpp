// The script of the console's display test run in the window: the same face count of sel.box and
// a geometry drawn by geo.Draw in the next picture, read back from the saved JPEG files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <filesystem>

#include "app/gui/frame/main_frame.h"
#include "app/gui/output_pane_view.h"
#include "app/gui/tovrix_app.h"
#include "settings_folder.h"

namespace fs = std::filesystem;

namespace {

// Counts the pixels that pass as blue line colour. The limits are strict and loose enough for JPEG
// colour shifts: (60, 60, 200) counts, while (90, 60, 200) and a white (255, 255, 255) do not.
int BlueLinePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 120 && c.red() < 80 && c.green() < 80) ++count;
        }
    return count;
}

TEST(DisplayParity, TheConsoleScriptSelectsTheSameFacesAndDrawsTheGeometryInTheWindow) {
    // The process id keeps test programs running at the same time out of each other's folder. A
    // failed ASSERT leaves the test before its clean-up, so a leftover of the same name is removed
    // first.
    const fs::path config = fs::temp_directory_path() / ("tovrix_parity_" + std::to_string(::getpid()));
    fs::remove_all(config);
    fs::create_directories(config / "Qarnworks");
    UseSettingsFolder(config);
    const fs::path start = fs::current_path();
    {
        // The inner block ends the QSettings object, which writes its values to the file, before
        // InitInstance starts the program that works with them.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
        settings.setValue("System/WorkDir", QString::fromStdString(config.string()));
    }
    auto app = std::make_unique<CTovrixApp>();
    app->m_strModuleFolder = TOVRIX_BIN_DIR;
    app->m_fnAskSave = [](const QString&) { return 1; };
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame* frame = app->MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    ASSERT_TRUE(frame->Pane().WaitIdle(20000));
    const std::string script = std::string(TOVRIX_SOURCE_DIR) + "/tests/scripts/data/display_parity.js";
    QLineEdit* edit = frame->PaneView()->CommandBox()->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, QString::fromStdString("run('" + script + "')"));
    QTest::keyClick(edit, Qt::Key_Return);
    QElapsedTimer clock;
    clock.start();
    auto shown = [&] { return frame->PaneView()->ShownText(); };
    // qWait runs the event loop and Drain brings waiting output into the pane. Running out of the
    // 60 s is no failure here; the checks below then fail on what is missing.
    while (shown().find("display parity done") == std::string::npos && clock.elapsed() < 60000) {
        QTest::qWait(5);
        frame->PaneView()->Drain();
    }
    const std::string text = shown();
    EXPECT_NE(text.find("18 faces selected."), std::string::npos) << text;
    const QImage before(QString::fromStdString((config / "parity_before.jpg").string()));
    const QImage drawn(QString::fromStdString((config / "parity_geo.jpg").string()));
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(drawn.size(), before.size());
    // Blue already in the first picture is subtracted, so 40 pixels before need at least 140
    // after. The equal sizes checked above keep the two counts comparable.
    EXPECT_GE(BlueLinePixels(drawn) - BlueLinePixels(before), 100);
    EXPECT_EQ(text.find("Error occurred in OnDraw"), std::string::npos) << text;
    app.reset();
    fs::current_path(start);
    fs::remove_all(config);
}

}  // namespace

namespace {

// The main window opens at four fifths of the 1280 x 1024 screen the first time, and at the size
// the user left the next time.
TEST(MainFrameSize, OpensAtASensibleShareOfTheScreenThenKeepsTheSizeLeft) {
    const fs::path config = fs::temp_directory_path() / ("tovrix_size_" + std::to_string(::getpid()));
    fs::remove_all(config);
    fs::create_directories(config / "Qarnworks");
    UseSettingsFolder(config);
    const fs::path start = fs::current_path();
    // The lambda returns a value, so it uses EXPECT: gtest's ASSERT macros return void and would
    // not compile here.
    auto open = [] {
        auto app = std::make_unique<CTovrixApp>();
        app->m_strModuleFolder = TOVRIX_BIN_DIR;
        app->m_fnAskSave = [](const QString&) { return 1; };
        EXPECT_TRUE(app->InitInstance({}));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app->MainFrame()));
        EXPECT_TRUE(app->MainFrame()->Pane().WaitIdle(20000));
        QApplication::processEvents();
        return app;
    };
    auto app = open();
    const QSize first = app->MainFrame()->size();
    // Four fifths of 1280 x 1024 is 1024 x 819; the bounds lie a little below that.
    EXPECT_GE(first.width(), 1000) << first.width();
    EXPECT_GE(first.height(), 780) << first.height();
    // 900 x 700 is under both bounds above, so a second start at the first-time size cannot pass.
    app->MainFrame()->resize(900, 700);
    QApplication::processEvents();
    app->MainFrame()->close();
    // Without this reset, the assignment below would build the second program while the first
    // still exists.
    app.reset();
    app = open();
    EXPECT_EQ(app->MainFrame()->size(), QSize(900, 700));
    app->MainFrame()->close();
    app.reset();
    fs::current_path(start);
    fs::remove_all(config);
}

}  // namespace
