// The shell's pages in the running program under Xvfb: Run Script from the script editor on a
// path holding a double quote and a backslash, the options sheet's opacity and script font,
// the language dialog, the start page's own closing and the about box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/gui/colour_button.h"
#include "app/gui/document/tovrix_doc.h"
#include "app/gui/frame/main_frame.h"
#include "app/gui/gui_strings.h"
#include "app/gui/options_sheet.h"
#include "app/gui/output_pane_view.h"
#include "app/gui/script_editor.h"
#include "app/gui/start_page.h"
#include "app/gui/tovrix_app.h"
#include "app/gui/views/model_frame.h"
#include "app/gui/views/model_view.h"
#include "settings_folder.h"

namespace fs = std::filesystem;

namespace {

// Each test starts a CTovrixApp in this process, with its settings and work folder in a temporary
// directory. SetUp only prepares that directory; a test calls Start itself, so it can write
// settings first. The message hook collects texts in m_messages instead of opening a box.
class ShellPages : public ::testing::Test {
protected:
    void SetUp() override {
        m_start = fs::current_path();
        // The process id keeps test programs running side by side apart; the tests of one program
        // share the name, so what an earlier one left is removed first.
        m_config = fs::temp_directory_path() / ("tovrix_pages_" + std::to_string(::getpid()));
        fs::remove_all(m_config);
        fs::create_directories(m_config / "Qarnworks");
        // Has to precede the first QSettings object below, which takes its file from the path set
        // here.
        UseSettingsFolder(m_config);
        fs::create_directories(TOVRIX_SCREEN_DIR);
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
        // Starts the case from an empty store, even where Qt still holds values of this file from
        // an earlier case; a key that nobody has written since then reads as absent.
        settings.clear();
        settings.setValue("System/WorkDir", QString::fromStdString(m_config.string()));
        settings.sync();
    }
    void TearDown() override {
        // The program goes first, while its folder and m_messages, which its hook writes to, still
        // exist; the working directory is moved back before the folder is deleted.
        m_app.reset();
        fs::current_path(m_start);
        fs::remove_all(m_config);
    }
    // The hooks and the module folder are set before InitInstance, so they already hold while it
    // runs. Start is void because a failing ASSERT returns without a value.
    void Start() {
        m_app = std::make_unique<CTovrixApp>();
        m_app->m_strModuleFolder = TOVRIX_BIN_DIR;
        m_app->m_fnMessage = [this](const QString& t) { m_messages << t; };
        m_app->m_fnAskSave = [](const QString&) { return 1; };
        ASSERT_TRUE(m_app->InitInstance({}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_app->MainFrame()));
        // Startup counts as finished when the output pane is idle, within 20 seconds; events
        // queued by then are handled before the test goes on.
        ASSERT_TRUE(m_app->MainFrame()->Pane().WaitIdle(20000));
        QApplication::processEvents();
    }
    // The condition comes before the clock, so one that already holds returns true without a wait.
    // Between checks the event loop runs for 5 ms and the pane view is drained, which lets a
    // condition on Shown() see new output. A false result means limitMs has passed; Start must
    // have been called.
    template <class Condition>
    bool WaitFor(Condition condition, int limitMs = 30000) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > limitMs) return false;
            QTest::qWait(5);
            m_app->MainFrame()->PaneView()->Drain();
        }
        return true;
    }
    std::string Shown() const { return m_app->MainFrame()->PaneView()->ShownText(); }
    // Runs the options sheet and answers it from inside its event loop.
    void Options(std::function<void(gui::COptionsSheet&)> answer) {
        // Queued before OnOptions, which blocks in the modal sheet; the timer then fires in the
        // sheet's event loop, where the sheet is the active modal widget. The answer must close
        // the sheet, or OnOptions does not return.
        QTimer::singleShot(0, [answer] {
            auto* sheet = dynamic_cast<gui::COptionsSheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            answer(*sheet);
        });
        m_app->OnOptions();
    }
    // Reads the stored value, not the program's copy; -1 stands for a key that has not been
    // written.
    int Setting(const char* key) {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
        return settings.value(key, -1).toInt();
    }

    fs::path m_config, m_start;
    std::unique_ptr<CTovrixApp> m_app;
    QStringList m_messages;
};

// In the third case the quote after a is escaped, so evil() remains text within the literal
// instead of becoming a call; a line break and a tab turn into their escapes, and an empty path
// still gives a call with an empty string.
TEST(RunCommandText, PathsBecomeOneScriptString) {
    for (auto [path, command] : {std::pair{"/w/slope.js", "run(\"/w/slope.js\");"},
                                 {"C:\\work\\slope.js", "run(\"C:\\\\work\\\\slope.js\");"},
                                 {"/w/a\"); evil(); (\"", "run(\"/w/a\\\"); evil(); (\\\"\");"},
                                 {"/w/x\ny\t.js", "run(\"/w/x\\ny\\t.js\");"},
                                 {"", "run(\"\");"}})
        EXPECT_EQ(gui::RunCommandText(QString::fromUtf8(path)).toStdString(), command) << path;
}

// Both characters are legal in a Linux file name, and both have to be escaped on the way from the
// editor to the script engine.
TEST_F(ShellPages, RunScriptRunsTheFileWhosePathHoldsAQuoteAndABackslash) {
    Start();
    const fs::path folder = m_config / "odd\"name\\here";
    fs::create_directories(folder);
    const fs::path script = folder / "s.js";
    // The sum makes the output differ from the source: "ran 3" appears only when the script has
    // run, not when its text is shown.
    std::ofstream(script) << "print(\"ran \" + (1 + 2));\n";
    gui::CScriptEditor* editor = m_app->NewScriptEditor(QString::fromStdString(script.string()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Edit()->toPlainText(), "print(\"ran \" + (1 + 2));\n");
    EXPECT_TRUE(editor->RunAction()->isEnabled());
    editor->OnRunScript();
    ASSERT_TRUE(WaitFor([&] { return Shown().find("ran 3\r\n") != std::string::npos; })) << Shown();
    editor->grab().save(QString(TOVRIX_SCREEN_DIR) + "/script_editor.png");
    // Find and replace, then the modified text is saved when the question says yes.
    EXPECT_TRUE(editor->Find("ran"));
    EXPECT_EQ(editor->ReplaceAll("ran", "went"), 1);
    // Here 0 means yes: the changed text goes to the file, and the second run prints "went 3"
    // instead of "ran 3".
    editor->m_fnAskSave = [] { return 0; };
    // The first output can arrive before that run has ended, so the second waits until running is
    // allowed again.
    ASSERT_TRUE(WaitFor([&] { return m_app->MainFrame()->Pane().IsRunEnabled(); }));
    editor->OnRunScript();
    ASSERT_TRUE(WaitFor([&] { return Shown().find("went 3\r\n") != std::string::npos; })) << Shown();
    editor->close();
}

// Collects the command's standard output, in pieces of up to 511 characters; a pipe that cannot be
// opened gives an empty string, which the callers' searches then report.
std::string ShellOut(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    return out;
}

// The editor prints its text on as many pages as it takes, read back by pdfinfo and pdftotext.
TEST(ScriptEditorPrint, TheTextGoesOnAsManyPagesAsItNeeds) {
    const fs::path pdf = fs::temp_directory_path() / ("tovrix_script_" + std::to_string(::getpid()) + ".pdf");
    fs::create_directories(TOVRIX_SCREEN_DIR);
    gui::CScriptEditor editor(QFont("DejaVu Sans Mono", 10));
    editor.m_fnAskSave = [] { return 1; };
    // Each pair is a number of lines and the fewest pages they may take: 3 lines must fit on
    // exactly one page, while 400 need at least three, as their exact count depends on font and
    // paper.
    for (auto [lines, least] : {std::pair{3, 1}, {400, 3}}) {
        QString text;
        for (int i = 0; i < lines; ++i) text += QString("print(\"line %1\");\n").arg(i);
        editor.Edit()->setPlainText(text);
        ASSERT_TRUE(editor.PrintTo(QString::fromStdString(pdf.string())));
        const std::string info = ShellOut("pdfinfo " + pdf.string());
        int pages = 0;
        const std::size_t at = info.find("Pages:");
        ASSERT_NE(at, std::string::npos) << info;
        EXPECT_EQ(std::sscanf(info.c_str() + at, "Pages: %d", &pages), 1);
        if (lines == 3)
            EXPECT_EQ(pages, 1) << info;
        else
            EXPECT_GE(pages, least) << info;
        const std::string words = ShellOut("pdftotext " + pdf.string() + " -");
        EXPECT_NE(words.find("print(\"line 0\");"), std::string::npos) << words.substr(0, 200);
        EXPECT_NE(words.find("line " + std::to_string(lines - 1)), std::string::npos);
    }
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    editor.grab().save(QString(TOVRIX_SCREEN_DIR) + "/script_editor_print.png");
    editor.Edit()->document()->setModified(false);
    fs::remove(pdf);
}

// The colour buttons drop down a palette with the automatic entry and "Other"; a pick is the
// member's colour at once; the legend's "Use global configuration" box is hidden and, checked,
// would disable the legend's colours.
TEST_F(ShellPages, ColourButtonsOfferAutomaticPaletteAndOther) {
    Start();
    {
        // The colour is stored after the program has started, so finding it in the sheet shows
        // that the sheet does not rely on values read at startup; the inner block destroys the
        // QSettings object, which writes the value out.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
        settings.setValue("ModelView/BackColor", 0x123456);
    }
    Options([](gui::COptionsSheet& s) {
        gui::CColourButton* back = s.m_apColour[0];
        EXPECT_EQ(back->Colour(), 0x123456u);
        EXPECT_FALSE(back->IsAutomatic());
        // The palette: 10 columns, the automatic entry above, "Other" below.
        auto* automatic = back->Popup()->findChild<QPushButton*>("Automatic");
        auto* other = back->Popup()->findChild<QPushButton*>("Other");
        ASSERT_NE(automatic, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(automatic->text(), gui::Str(126));
        EXPECT_EQ(other->text(), gui::Str(127) + "...");
        EXPECT_EQ(gui::CColourButton::Palette().size() % 10, 0u);
        auto* grid = back->Popup()->findChild<QGridLayout*>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->columnCount(), 10);
        s.show();
        s.findChild<QTabWidget*>()->setCurrentIndex(1);
        // showMenu() blocks until the popup closes, so the closing has to be queued before it is
        // called.
        QTimer::singleShot(200, [back] {
            back->Popup()->grab().save(QString(TOVRIX_SCREEN_DIR) + "/colour_palette.png");
            back->Popup()->close();
        });
        back->showMenu();  // returns when the popup closes
        // A palette cell: stored at once.
        back->Popup()->findChild<QToolButton*>("Palette3")->click();
        EXPECT_EQ(s.m_crBack, gui::CColourButton::Palette()[3]);
        // Automatic: black for a background, white for a font.
        automatic->click();
        EXPECT_TRUE(back->IsAutomatic());
        EXPECT_EQ(s.m_crBack, 0u);
        s.m_apColour[3]->PickAutomatic();
        EXPECT_EQ(s.m_crLegendFont, 0xFFFFFFu);
        // Other: the colour dialog's choice, nothing when cancelled.
        s.m_apColour[1]->m_fnAskOther = [](std::uint32_t& c) {
            // The hook takes the place of the colour dialog: the colour comes back through the
            // reference, and the result says whether it was accepted.
            c = 0x00FF80;
            return true;
        };
        s.m_apColour[1]->PickOther();
        EXPECT_EQ(s.m_crFont, 0x00FF80u);
        s.m_apColour[1]->m_fnAskOther = [](std::uint32_t& c) {
            // Changed although the dialog counts as cancelled: PickOther must go by the result
            // alone and keep 0x00FF80.
            c = 0x111111;
            return false;
        };
        s.m_apColour[1]->PickOther();
        EXPECT_EQ(s.m_crFont, 0x00FF80u);
        // The hidden box: the legend's colours enabled while it is clear.
        EXPECT_FALSE(s.m_pUseGlobal->isVisible());
        EXPECT_TRUE(s.m_apColour[2]->isEnabled());
        s.m_pUseGlobal->setChecked(true);
        EXPECT_FALSE(s.m_apColour[2]->isEnabled());
        EXPECT_FALSE(s.m_apLegendLabel[1]->isEnabled());
        // Button 0 sets the model view's background, not a legend colour, so the box leaves it
        // enabled.
        EXPECT_TRUE(s.m_apColour[0]->isEnabled());
        s.m_pUseGlobal->setChecked(false);
        EXPECT_TRUE(s.m_apColour[3]->isEnabled());
        s.grab().save(QString(TOVRIX_SCREEN_DIR) + "/options_colours.png");
        QMetaObject::invokeMethod(
            &s, [&s] { s.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); });
    });
    // 0 is the automatic black that replaced the stored 0x123456; the cancelled 0x111111 has left
    // no trace in the font colour.
    EXPECT_EQ(Setting("ModelView/BackColor"), 0);
    EXPECT_EQ(Setting("ModelView/FontColor"), 0x00FF80);
    EXPECT_EQ(Setting("ModelView/LegendFontColor"), -1) << "unchanged: not written";
}

TEST_F(ShellPages, OptionsOpacityAndScriptFontReachWhatTheyConcern) {
    Start();
    CModelView* view = m_app->MainFrame()->ModelFrame()->ModelView();
    int drawn = 0;
    view->m_fnDrawn = [&] { ++drawn; };
    // 17850 shows as "70%" and stays 17850.
    Options([](gui::COptionsSheet& s) {
        EXPECT_EQ(s.m_pAlpha->currentText(), "70%");
        s.accept();
    });
    EXPECT_EQ(Setting("ModelView/LegendAlpha"), -1);  // nothing written
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
        settings.setValue("ModelView/LegendAlpha", 15000);
    }
    // 15000 shows as 58.8235% and OK writes the text back truncated: 14999; the view redraws.
    Options([](gui::COptionsSheet& s) {
        EXPECT_EQ(s.m_pAlpha->currentText(), "58.8235%");
        QMetaObject::invokeMethod(
            &s, [&s] { s.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); });
    });
    // One percent is 255 units: 15000 / 255 = 58.8235, and 58.8235 * 255 = 14999.99, cut to 14999.
    EXPECT_EQ(Setting("ModelView/LegendAlpha"), 14999);
    QApplication::processEvents();
    ASSERT_TRUE(WaitFor([&] { return drawn > 0; }, 5000));
    // 55 * 255 = 14025; text without a number gives 0, and 150% is not limited to the value of
    // 100%.
    EXPECT_EQ(gui::AlphaValue("55%"), 14025);
    EXPECT_EQ(gui::AlphaValue("abc"), 0);
    EXPECT_EQ(gui::AlphaValue("150%"), 38250);
    // A script font change reaches every open editor at once and leaves the model view.
    gui::CScriptEditor* a = m_app->NewScriptEditor();
    gui::CScriptEditor* b = m_app->NewScriptEditor();
    // A background written behind the view's back shows only if the view re-reads its settings.
    const QColor before = view->ReadPixels().pixelColor(2, view->height() - 3);
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
        settings.setValue("ModelView/BackColor", before == QColor(Qt::red) ? 0xFF0000 : 0x0000FF);
        settings.setValue("ModelView/LegendAlpha", 17850);  // "70%": stable through OK
    }
    QFont font("DejaVu Serif", 17);
    Options([font](gui::COptionsSheet& s) {
        s.m_lfScript = font;
        s.m_bFontChanged = true;
        s.accept();
    });
    QApplication::processEvents();
    EXPECT_EQ(a->Edit()->font().family(), "DejaVu Serif");
    EXPECT_EQ(b->Edit()->font().pointSize(), 17);
    EXPECT_EQ(view->ReadPixels().pixelColor(2, view->height() - 3), before);
    EXPECT_TRUE(m_messages.isEmpty());
    a->close();
    b->close();
    // Debugging changed alone: written, string 104 shown.
    Options([](gui::COptionsSheet& s) {
        s.m_fnMessage = [](const QString& t) { EXPECT_EQ(t, gui::Str(104)); };
        s.m_pDebug->setChecked(true);
        QMetaObject::invokeMethod(
            &s, [&s] { s.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); });
    });
    EXPECT_EQ(Setting("System/EnableDebug"), 1);
}

TEST_F(ShellPages, LanguageDialogWritesTheChoiceAndShowsString104) {
    Start();
    QTimer::singleShot(0, [] {
        auto* d = dynamic_cast<gui::CDlgLanguage*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // SetUp has cleared the settings, so no language is stored yet.
        EXPECT_EQ(d->m_pList->currentText(), "Default");
        d->m_pList->setCurrentText("Chinese(Simplified)");
        d->accept();
    });
    m_app->OnLanguageDialog();
    EXPECT_EQ(Setting("UiSettings/LangID"), 2052);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0], gui::Str(104));
    EXPECT_TRUE(m_app->m_bResetWorkspace);
}

TEST(StartPage, ClosesByItselfAfterSixSecondsAtThePictureSize) {
    gui::CDlgCover cover;
    cover.m_strStartText = "Tovrix Version 1.0\nmodule one\nmodule two";
    bool closed = false;
    QObject::connect(&cover, &QDialog::finished, [&] { closed = true; });
    QElapsedTimer clock;
    clock.start();
    // open() returns at once, unlike exec(), so the test can watch the page while its time runs.
    cover.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    EXPECT_EQ(cover.size(), QSize(640, 417));
    QTest::qWait(500);
    cover.grab().save(QString(TOVRIX_SCREEN_DIR) + "/start_page.png");
    EXPECT_FALSE(closed);
    while (!closed && clock.elapsed() < 8000) QTest::qWait(20);
    EXPECT_TRUE(closed);
    // Leaves 100 ms of slack below six seconds; the loop above stops at eight, so a page that
    // stays open fails instead of hanging the test.
    EXPECT_GE(clock.elapsed(), 5900);
    EXPECT_EQ(cover.result(), QDialog::Accepted);
    // The probe finds counts among 2, 4 and 6 only, the best first.
    const gui::CMsFormats f = gui::ProbeMultisample();
    for (int n : {f.m_iMsFormat2, f.m_iMsFormat4, f.m_iMsFormat6})
        EXPECT_TRUE(n == 0 || n == 2 || n == 4 || n == 6);
    // Best() must prefer 6 over 4 over 2 and give 0 when none was found; formats of 2, 4 and 0
    // give 4.
    EXPECT_EQ(f.Best(), f.m_iMsFormat6 ? 6 : f.m_iMsFormat4 ? 4 : f.m_iMsFormat2);
}

// In Chinese (language 2052) Qt's own texts are Chinese too: the standard buttons of the
// options sheet and the about box, the labels and buttons of the file dialog that Save As opens;
// the program run in English afterwards has them in English again.
TEST_F(ShellPages, InChineseTheStandardButtonsAndTheFileDialogAreChinese) {
    auto buttons = [](QWidget* w) {
        QStringList texts;
        // Hidden buttons and those with an icon alone are left out, so the list holds what a user
        // can read.
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isVisible() && !b->text().isEmpty()) texts << b->text();
        return texts;
    };
    auto labels = [](QWidget* w) {
        QStringList texts;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisible()) texts << l->text();
        return texts;
    };
    // Answers the next modal window from inside its event loop, once it is on the screen.
    auto whenShown = [](std::function<void(QWidget*)> answer) {
        // On the heap, as the polling goes on after whenShown has returned and until a modal
        // window is visible; then the timer schedules its own deletion.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, answer] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            // Stopped before the wait below: qWait runs the event loop, where a timer still
            // running would answer the same window a second time.
            poll->stop();
            poll->deleteLater();
            QTest::qWait(200);
            answer(w);
        });
        poll->start(50);
    };
    struct Language {
        int id;
        const char *ok, *cancel, *lookIn, *fileName, *fileType, *save, *options;
    };
    for (const Language& l :
         {Language{2052, "确定", "取消", "查找范围：", "文件名称(&N)：", "文件类型：", "保存(&S)", "选项"},
          Language{1033, "OK", "Cancel", "Look in:", "File &name:", "Files of type:", "&Save", "Options"}}) {
        {
            // Written before Start, so the program finds the language when it sets itself up.
            QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
            settings.setValue("UiSettings/LangID", l.id);
            settings.sync();
        }
        Start();
        const std::string tag = l.id == 2052 ? "_zh" : "_en";
        QStringList options, about, dialogButtons, dialogLabels;
        QString optionsCaption;
        Options([&](gui::COptionsSheet& sheet) {
            options = buttons(&sheet);
            optionsCaption = sheet.windowTitle();
            sheet.grab().save(QString(TOVRIX_SCREEN_DIR) + "/options_sheet" + tag.c_str() + ".png");
            sheet.reject();
        });
        whenShown([&](QWidget* w) {
            about = buttons(w);
            w->grab().save(QString(TOVRIX_SCREEN_DIR) + "/about_box" + tag.c_str() + ".png");
            static_cast<QDialog*>(w)->reject();
        });
        m_app->OnAppAbout();
        whenShown([&](QWidget* w) {
            dialogButtons = buttons(w);
            dialogLabels = labels(w);
            w->grab().save(QString(TOVRIX_SCREEN_DIR) + "/save_as_dialog" + tag.c_str() + ".png");
            static_cast<QDialog*>(w)->reject();
        });
        EXPECT_FALSE(m_app->SaveDocument());  // Save As of the untitled model, cancelled
        EXPECT_TRUE(options.contains(l.ok) && options.contains(l.cancel)) << options.join('|').toStdString();
        EXPECT_EQ(optionsCaption, QString::fromUtf8(l.options));
        EXPECT_TRUE(about.contains(l.ok)) << about.join('|').toStdString();
        for (const char* label : {l.lookIn, l.fileName, l.fileType})
            EXPECT_TRUE(dialogLabels.contains(QString::fromUtf8(label)))
                << label << " among " << dialogLabels.join('|').toStdString();
        for (const char* button : {l.save, l.cancel})
            EXPECT_TRUE(dialogButtons.contains(QString::fromUtf8(button)))
                << button << " among " << dialogButtons.join('|').toStdString();
        // Ends this program before the next language is stored and Start creates another one, so
        // the English pass shows that no Chinese texts stay behind in the process.
        m_app.reset();
    }
}

TEST(AboutBox, AsWideAsItsPictureWithTheVersion) {
    // The version comes from the test, so a title with a fixed one would fail below.
    gui::CAboutDlg about("2.5");
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.width(), 380);
    EXPECT_TRUE(about.m_pTitle->text().endsWith("Version 2.5"));
    about.grab().save(QString(TOVRIX_SCREEN_DIR) + "/about_box.png");
}

}  // namespace
