// The GUI program in-process for a test case: its own settings folder (written before the
// start), a box closer that fails the case on an unexpected message box, typing into the
// command box and waiting for the output pane.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/gui/document/tovrix_doc.h"
#include "app/gui/frame/main_frame.h"
#include "app/gui/output_pane_view.h"
#include "app/gui/tovrix_app.h"
#include "settings_folder.h"

class GuiProgramCase : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        m_start = fs::current_path();
        m_config = fs::temp_directory_path() / ("tovrix_guic_" + std::to_string(::getpid()));
        fs::remove_all(m_config);
        fs::create_directories(m_config / "Qarnworks");
        UseSettingsFolder(m_config);
        fs::create_directories(TOVRIX_SCREEN_DIR);
        m_boxCloser = new QTimer;
        QObject::connect(m_boxCloser, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The file dialogs' own questions are the cases' to answer.
            if (box && box->parentWidget() && box->parentWidget()->inherits("QFileDialog")) return;
            if (box) {
                if (!m_bBoxesExpected) ADD_FAILURE() << "message box: " << box->text().toStdString();
                m_vBoxTexts.push_back(box->text().toStdString());
                box->done(QMessageBox::Ok);
            }
        });
        m_boxCloser->start(100);
    }
    void TearDown() override {
        // A poll that never met its window goes before the program does.
        for (QTimer* poll : m_oPolls.findChildren<QTimer*>()) delete poll;
        m_app.reset();
        std::filesystem::current_path(m_start);
        delete m_boxCloser;
        std::filesystem::remove_all(m_config);
    }
    // Once a visible top-level window answers the test, runs the action in whatever event loop
    // runs then (a dialog's or a menu's own), once.
    void WhenShown(std::function<bool(QWidget*)> test, std::function<void(QWidget*)> action) {
        auto* poll = new QTimer(&m_oPolls);
        QObject::connect(poll, &QTimer::timeout, [poll, test, action] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && test(w)) {
                    poll->stop();
                    poll->deleteLater();
                    action(w);
                    return;
                }
        });
        poll->start(100);
    }
    QToolButton* ToolButtonOf(int id) {
        for (QToolBar* bar : Frame()->findChildren<QToolBar*>())
            if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(Frame()->Action(id)));
                b && b->isVisible())
                return b;
        return nullptr;
    }
    void WriteSetting(const QString& key, const QVariant& value) {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
        settings.setValue(key, value);
        settings.sync();
    }
    void Start() {
        // Result files of the test's own, in its own working folder.
        WriteSetting("System/WorkDir", QString::fromStdString(m_config.string()));
        m_app = std::make_unique<CTovrixApp>();
        m_app->m_strModuleFolder = TOVRIX_BIN_DIR;
        // A modified document closes without saving unless a case answers otherwise.
        m_app->m_fnAskSave = [this](const QString&) {
            ++m_iSaveAsked;
            return 1;
        };
        ASSERT_TRUE(m_app->InitInstance({}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
        ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
        Settle();
    }
    // Closes the program as the user does; the settings stay.
    void Stop() {
        m_app.reset();
        QApplication::processEvents();
    }
    CMainFrame* Frame() const { return m_app->MainFrame(); }
    CTovrixDoc* Doc() const { return m_app->Document(); }
    void Settle() {
        QApplication::processEvents();
        Frame()->PaneView()->Drain();
        QApplication::processEvents();
    }
    void Screenshot(const char* name) {
        Frame()->setGeometry(0, 0, 1280, 1000);
        Settle();
        Frame()->grab().save(QString(TOVRIX_SCREEN_DIR) + "/" + name + ".png");
    }
    void Type(const QString& command) {
        QLineEdit* edit = Frame()->PaneView()->CommandBox()->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, command);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    template <class Condition>
    bool WaitFor(Condition condition, int limitMs = 60000) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > limitMs) return false;
            QTest::qWait(5);
            Frame()->PaneView()->Drain();
        }
        return true;
    }
    // Runs a command and waits until the pane shows marker and the engine is idle again.
    bool RunAndWait(const QString& command, const std::string& marker, int limitMs = 60000) {
        Type(command);
        if (!WaitFor([&] { return Shown().find(marker) != std::string::npos; }, limitMs)) return false;
        if (!WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }, limitMs)) return false;
        Settle();
        return true;
    }
    std::string Shown() const { return Frame()->PaneView()->ShownText(); }

    std::filesystem::path m_config, m_start;
    std::unique_ptr<CTovrixApp> m_app;
    QTimer* m_boxCloser = nullptr;
    QObject m_oPolls;  // the polls of WhenShown
    bool m_bBoxesExpected = false;
    std::vector<std::string> m_vBoxTexts;
    int m_iSaveAsked = 0;  // save questions of the program's own answer
};
