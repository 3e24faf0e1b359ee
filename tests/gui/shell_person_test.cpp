// The application shell as a person drives it: xdotool's keys, clicks and drags on the X server
// the program draws on; what is checked is what the person sees (the window's map state, the
// texts of menus, panes and dialogs, pixels), in English and in Chinese.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QDrag>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "app/gui/gui_strings.h"
#include "app/gui/input_dialogs.h"
#include "app/gui/script_editor.h"
#include "app/gui/start_page.h"
#include "app/gui/toolbar_customize.h"
#include "app/gui/views/disp_view.h"
#include "app/gui/views/model_frame.h"
#include "app/gui/views/model_view.h"
#include "app/gui/windows_dialog.h"
#include "tests/gui/gui_program.h"

namespace fs = std::filesystem;

namespace {

class ShellPerson : public GuiProgramCase {
protected:
    void StartIn(int langId) {
        WriteSetting("UiSettings/LangID", langId);
        m_iClosed = 0;
        Start();
        Frame()->m_fnClosed = [this] { ++m_iClosed; };
    }
    std::string X(const QString& program, const QStringList& args) {
        QProcess process;
        process.start(program, args);
        EXPECT_TRUE(process.waitForStarted(5000)) << program.toStdString();
        WaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000);
        Settle();
        return process.readAllStandardOutput().toStdString();
    }
    void Xdo(const QStringList& args) { X("xdotool", args); }
    static QPoint Centre(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }
    void MoveTo(QPoint p) { Xdo({"mousemove", QString::number(p.x()), QString::number(p.y())}); }
    void ClickAt(QPoint p) {
        MoveTo(p);
        Xdo({"click", "1"});
    }
    bool Mapped(QWidget* w) {
        const std::string info = X("xwininfo", {"-id", QString::number(w->winId())});
        return info.find("Map State: IsViewable") != std::string::npos;
    }
    static bool IsBox(QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }
    // Answers the next message box by a click on its button, and keeps its text.
    void AnswerBox(QMessageBox::StandardButton which, std::string* text, bool* answered) {
        WhenShown(IsBox, [this, which, text, answered](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box, 10000));
            if (text) *text = box->text().toStdString();
            QAbstractButton* button = box->button(which);
            if (!button) {
                ADD_FAILURE() << "no such button";
                return;
            }
            ClickAt(Centre(button));
            *answered = true;
        });
    }
    // Opens a menu of a window's menu bar by a click on its title; the open menu.
    QMenu* OpenMenu(QMainWindow* window, const QString& title) {
        QMenuBar* bar = window->menuBar();
        for (QAction* a : bar->actions())
            if (a->text() == title && a->menu()) {
                ClickAt(bar->mapToGlobal(bar->actionGeometry(a).center()));
                QMenu* menu = a->menu();
                EXPECT_TRUE(WaitFor([&] { return menu->isVisible(); }, 10000)) << title.toStdString();
                Settle();
                return menu;
            }
        ADD_FAILURE() << "no menu " << title.toStdString();
        return nullptr;
    }
    static QAction* ItemOf(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions())
            if (a->text() == text) return a;
        return nullptr;
    }
    void ClickItem(QMenu* menu, const QString& text) {
        QAction* item = ItemOf(menu, text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        ClickAt(menu->mapToGlobal(menu->actionGeometry(item).center()));
    }
    gui::CScriptEditor* EditorWith(const std::string& name, const std::string& text, bool modify) {
        const fs::path script = m_config / name;
        std::ofstream(script) << text;
        gui::CScriptEditor* editor = m_app->NewScriptEditor(QString::fromStdString(script.string()));
        EXPECT_TRUE(editor && QTest::qWaitForWindowExposed(editor, 10000));
        if (!editor) return nullptr;
        editor->move(Frame()->mapToGlobal(QPoint(60, 60)));
        Settle();
        if (modify) {
            ClickAt(Centre(editor->Edit()));
            Xdo({"key", "ctrl+End"});
            Xdo({"type", "--delay", "2", "// more"});
            EXPECT_TRUE(WaitFor([&] { return editor->Edit()->document()->isModified(); }, 10000));
        }
        return editor;
    }
    void Shot(QWidget* w, const char* name) {
        w->grab().save(QString(TOVRIX_SCREEN_DIR) + "/" + name + ".png");
    }

    int m_iClosed = 0;
};

std::string FileText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// File > Exit with a modified editor: Cancel at its question keeps the model, the main window and
// the editor as they were; No then ends the program with every window closed.
TEST_F(ShellPerson, CancelAtExitKeepsTheModelTheWindowAndEveryEditor) {
    for (int langId : {1033, 2052}) {
        SCOPED_TRACE(langId);
        StartIn(langId);
        m_boxCloser->stop();
        CTovrixDoc* doc = Doc();
        gui::CScriptEditor* plain = EditorWith("plain.js", "print(2);\n", false);
        QPointer<gui::CScriptEditor> edited = EditorWith("edited.js", "print(1);\n", true);
        ASSERT_TRUE(plain && edited);
        QPointer<gui::CScriptEditor> plainKept = plain;
        const QString asked = langId == 2052 ? QString::fromUtf8("是否保存对edited.js的更改？")
                                             : QString("Save changes to edited.js?");
        auto exitAnswering = [&](QMessageBox::StandardButton which) {
            std::string text;
            bool answered = false;
            AnswerBox(which, &text, &answered);
            QMenu* file = OpenMenu(Frame(), gui::Str(gui::POP_FILE));
            ASSERT_NE(file, nullptr);
            ClickItem(file, gui::Str(57665));
            ASSERT_TRUE(WaitFor([&] { return answered; }, 15000));
            Settle();
            EXPECT_EQ(QString::fromStdString(text), asked);
        };
        exitAnswering(QMessageBox::Cancel);
        EXPECT_EQ(m_iClosed, 0);
        EXPECT_TRUE(Mapped(Frame())) << "the main window went";
        EXPECT_EQ(Doc(), doc) << "the model was closed";
        ASSERT_TRUE(edited && plainKept);
        EXPECT_TRUE(edited->isVisible() && plainKept->isVisible());
        EXPECT_TRUE(edited->Edit()->toPlainText().endsWith("// more"));
        EXPECT_TRUE(edited->Edit()->document()->isModified());
        EXPECT_EQ(FileText(m_config / "edited.js"), "print(1);\n");
        // The engine still runs the model's commands.
        EXPECT_TRUE(RunAndWait("print(\"still\");", "still\r\n"));
        Screenshot(langId == 2052 ? "exit_cancelled_zh" : "exit_cancelled_en");

        exitAnswering(QMessageBox::No);
        EXPECT_EQ(m_iClosed, 1);
        EXPECT_TRUE(WaitFor([&] { return !edited && !plainKept; }, 10000)) << "an editor outlived the exit";
        EXPECT_EQ(Doc(), nullptr);
        EXPECT_FALSE(Frame()->isVisible());
        EXPECT_EQ(FileText(m_config / "edited.js"), "print(1);\n");
        m_boxCloser->start(100);
        Stop();
    }
}

// New Project asks every editor first: Cancel keeps the model and the editors; No closes them
// with the old model and a fresh one takes its place. Opening a recent file asks the same.
TEST_F(ShellPerson, NewProjectAndOpenAskEachEditorFirst) {
    StartIn(1033);
    m_boxCloser->stop();
    ASSERT_TRUE(RunAndWait("print(\"old\");", "old\r\n"));
    const fs::path saved = m_config / "kept.qvx";
    ASSERT_TRUE(m_app->SaveDocument(QString::fromStdString(saved.string())));
    CTovrixDoc* doc = Doc();
    QPointer<gui::CScriptEditor> edited = EditorWith("edited.js", "print(1);\n", true);
    QPointer<gui::CScriptEditor> plain = EditorWith("plain.js", "print(2);\n", false);
    ASSERT_TRUE(edited && plain);
    QToolButton* fresh = ToolButtonOf(57600);
    ASSERT_NE(fresh, nullptr);

    bool answered = false;
    AnswerBox(QMessageBox::Cancel, nullptr, &answered);
    ClickAt(Centre(fresh));
    ASSERT_TRUE(WaitFor([&] { return answered; }, 15000));
    Settle();
    EXPECT_EQ(Doc(), doc);
    EXPECT_TRUE(edited && edited->isVisible() && plain && plain->isVisible());

    // The recent file (the model itself would be returned as it is: another one is named).
    const fs::path other = m_config / "other.qvx";
    fs::copy_file(saved, other);
    m_app->AddRecentFile(QString::fromStdString(other.string()));
    answered = false;
    AnswerBox(QMessageBox::Cancel, nullptr, &answered);
    QMenu* file = OpenMenu(Frame(), gui::Str(gui::POP_FILE));
    ASSERT_NE(file, nullptr);
    ClickItem(file, "&1 " + QString::fromStdString(other.string()));
    ASSERT_TRUE(WaitFor([&] { return answered; }, 15000));
    Settle();
    EXPECT_EQ(Doc(), doc);
    EXPECT_TRUE(edited && plain);

    answered = false;
    AnswerBox(QMessageBox::No, nullptr, &answered);
    ClickAt(Centre(fresh));
    ASSERT_TRUE(WaitFor([&] { return answered; }, 15000));
    EXPECT_TRUE(WaitFor([&] { return !edited && !plain; }, 10000));
    // The saved model gave way to an untitled one.
    ASSERT_TRUE(
        WaitFor([&] { return Doc() && Doc()->GetDocPath().empty() && Frame()->Pane().IsRunEnabled(); }));
    EXPECT_EQ(FileText(m_config / "edited.js"), "print(1);\n");
    m_boxCloser->start(100);
}

// The File menu lists the recent files newest first, kept in the settings for the next start; a
// chosen one opens, one that is gone leaves the list. Without any, a disabled item says so.
TEST_F(ShellPerson, RecentFilesShowInTheFileMenuAndOpen) {
    StartIn(2052);
    QMenu* file = OpenMenu(Frame(), gui::Str(gui::POP_FILE));
    ASSERT_NE(file, nullptr);
    QAction* none = ItemOf(file, QString::fromUtf8("最近的文件(&F)"));
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->isEnabled());
    Xdo({"key", "Escape"});
    Stop();

    StartIn(1033);
    const fs::path a = m_config / "a.qvx", b = m_config / "b.qvx";
    ASSERT_TRUE(m_app->SaveDocument(QString::fromStdString(a.string())));
    ASSERT_TRUE(m_app->SaveDocument(QString::fromStdString(b.string())));
    Stop();
    StartIn(1033);
    file = OpenMenu(Frame(), gui::Str(gui::POP_FILE));
    ASSERT_NE(file, nullptr);
    const QString itemA = "&2 " + QString::fromStdString(a.string());
    const QString itemB = "&1 " + QString::fromStdString(b.string());
    ASSERT_NE(ItemOf(file, itemB), nullptr);
    ASSERT_NE(ItemOf(file, itemA), nullptr);
    // The list lies between Print Setup and Exit.
    const QList<QAction*> items = file->actions();
    EXPECT_LT(items.indexOf(Frame()->Action(57606)), items.indexOf(ItemOf(file, itemB)));
    EXPECT_LT(items.indexOf(ItemOf(file, itemA)), items.indexOf(Frame()->Action(57665)));
    Shot(file, "recent_files_menu");
    ClickItem(file, itemA);
    ASSERT_TRUE(WaitFor([&] { return Doc() && Doc()->GetDocPath() == a.string(); }));
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));

    fs::remove(b);
    m_bBoxesExpected = true;
    file = OpenMenu(Frame(), gui::Str(gui::POP_FILE));
    ASSERT_NE(file, nullptr);
    ClickItem(file, "&2 " + QString::fromStdString(b.string()));
    ASSERT_TRUE(WaitFor([&] { return !m_vBoxTexts.empty(); }, 15000));
    Settle();
    // As any file that cannot be read: the open model was closed before (after its questions).
    EXPECT_EQ(Doc(), nullptr);
    EXPECT_EQ(m_app->m_astrRecentFiles, QStringList{QString::fromStdString(a.string())});
}

// A model file dragged from another window and dropped on the main window opens.
TEST_F(ShellPerson, AFileDroppedOnTheMainWindowOpens) {
    StartIn(1033);
    const fs::path model = m_config / "dropped.qvx";
    ASSERT_TRUE(m_app->SaveDocument(QString::fromStdString(model.string())));
    ASSERT_TRUE(m_app->OpenDocumentFile(QString()));
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    // The drag source: a window that starts a drag of the file's URL when pressed.
    struct Source : QLabel {
        QUrl url;
        void mousePressEvent(QMouseEvent*) override {
            auto* drag = new QDrag(this);
            auto* data = new QMimeData;
            data->setUrls({url});
            drag->setMimeData(data);
            drag->exec(Qt::CopyAction);
        }
    } source;
    source.url = QUrl::fromLocalFile(QString::fromStdString(model.string()));
    source.setText("dropped.qvx");
    source.setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    source.setGeometry(20, 700, 200, 60);
    source.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&source));
    Settle();
    const QPoint from = Centre(&source);
    const QPoint to = Centre(Frame()->ModelFrame()->ModelView());
    // One xdotool run: the press starts the drag's own loop, which the moves then drive.
    QProcess drag;
    QStringList args = {"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"};
    for (int step = 1; step <= 6; ++step) {
        const QPoint p = from + (to - from) * step / 6;
        args << "sleep"
             << "0.2"
             << "mousemove" << QString::number(p.x()) << QString::number(p.y());
    }
    args << "sleep"
         << "0.3"
         << "mouseup"
         << "1";
    drag.start("xdotool", args);
    ASSERT_TRUE(drag.waitForStarted(5000));
    EXPECT_TRUE(WaitFor([&] { return Doc() && Doc()->GetDocPath() == model.string(); }, 20000));
    WaitFor([&] { return drag.state() == QProcess::NotRunning; }, 10000);
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
}

// Help's Contents, Index and Search, F1 and the context help of Shift+F1 and a click open the
// help file at their places; without the file, "Failed to launch help." F6 and Shift+F6 move the
// keyboard between the tree and the model view.
TEST_F(ShellPerson, HelpKeysAndMenusOpenTheHelpAndF6SwitchesPanes) {
    StartIn(1033);
    const fs::path help = m_config / "Tovrix.html";
    std::ofstream(help) << "<html><body>help</body></html>\n";
    m_app->m_strHelpFile = QString::fromStdString(help.string());
    std::vector<QUrl> opened;
    m_app->m_fnOpenUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    const QUrl base = QUrl::fromLocalFile(QString::fromStdString(help.string()));
    ClickAt(Centre(Frame()->ModelFrame()->ModelView()));
    Xdo({"key", "F1"});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), base);
    const struct {
        int id;
        const char* fragment;
    } items[] = {{32799, ""}, {57666, "index"}, {32800, "search"}};
    for (const auto& item : items) {
        QMenu* menu = OpenMenu(Frame(), gui::Str(gui::POP_HELP));
        ASSERT_NE(menu, nullptr);
        ClickItem(menu, Frame()->Action(item.id)->text());
        const std::size_t count = 2 + static_cast<std::size_t>(&item - items);
        ASSERT_TRUE(WaitFor([&] { return opened.size() == count; }, 5000)) << item.id;
        EXPECT_EQ(opened.back().fragment(), item.fragment);
        EXPECT_EQ(opened.back().adjusted(QUrl::RemoveFragment), base);
    }
    Xdo({"key", "shift+F1"});
    ClickAt(Centre(Frame()->CoordPane()));
    ASSERT_TRUE(WaitFor([&] { return opened.size() == 5; }, 5000));
    EXPECT_EQ(opened.back().fragment(), "CoordPane");

    fs::remove(help);
    m_bBoxesExpected = true;
    Xdo({"key", "F1"});
    ASSERT_TRUE(WaitFor([&] { return !m_vBoxTexts.empty(); }, 5000));
    EXPECT_EQ(m_vBoxTexts.back(), "Failed to launch help.");
    Settle();

    QWidget* tree = Frame()->ModelFrame()->Tree();
    QWidget* view = Frame()->ModelFrame()->ModelView();
    auto in = [](QWidget* pane) {
        QWidget* f = QApplication::focusWidget();
        return f && (f == pane || pane->isAncestorOf(f));
    };
    ClickAt(Centre(Frame()->PaneView()->CommandBox()));
    Xdo({"key", "F6"});
    EXPECT_TRUE(WaitFor([&] { return in(tree); }, 5000));
    Xdo({"key", "F6"});
    EXPECT_TRUE(WaitFor([&] { return in(view); }, 5000));
    Xdo({"key", "shift+F6"});
    EXPECT_TRUE(WaitFor([&] { return in(tree); }, 5000));
}

// The status bar: the idle text, a menu item's prompt while the mouse is over it, the idle text
// again when the menu has gone; CAP, NUM and SCRL follow their keys.
TEST_F(ShellPerson, StatusBarPromptsIdleTextAndLockKeys) {
    for (int langId : {1033, 2052}) {
        SCOPED_TRACE(langId);
        StartIn(langId);
        QLabel* message = Frame()->MessagePane();
        EXPECT_EQ(message->text(), langId == 2052 ? QString::fromUtf8("就绪") : QString("Ready"));
        EXPECT_TRUE(message->isVisible());
        QMenu* file = OpenMenu(Frame(), gui::Str(gui::POP_FILE));
        ASSERT_NE(file, nullptr);
        QAction* open = Frame()->Action(57601);
        MoveTo(file->mapToGlobal(file->actionGeometry(open).center()));
        const QString prompt =
            langId == 2052 ? QString::fromUtf8("打开现有文档") : QString("Open an existing document");
        EXPECT_TRUE(WaitFor([&] { return Frame()->statusBar()->currentMessage() == prompt; }, 5000))
            << Frame()->statusBar()->currentMessage().toStdString();
        Frame()->statusBar()->grab().save(QString(TOVRIX_SCREEN_DIR) + "/status_prompt_" +
                                          (langId == 2052 ? "zh" : "en") + ".png");
        Xdo({"key", "Escape"});
        Xdo({"key", "Escape"});
        MoveTo(Centre(Frame()->ModelFrame()->ModelView()));
        EXPECT_TRUE(WaitFor([&] { return Frame()->statusBar()->currentMessage().isEmpty(); }, 5000));
        EXPECT_TRUE(WaitFor([&] { return message->isVisible(); }, 5000));

        ClickAt(Centre(Frame()->PaneView()->CommandBox()));
        // The server's key map lights Caps Lock and Num Lock from their keys; it binds no indicator
        // to Scroll_Lock, so the indicator is lit as such a keyboard would before the key arrives.
        const struct {
            const char* key;
            int pane;
            const char* indicator;
        } locks[] = {{"Caps_Lock", 59137, nullptr},
                     {"Num_Lock", 59138, nullptr},
                     {"Scroll_Lock", 59139, "Scroll Lock"}};
        for (const auto& lock : locks) {
            QLabel* shown = Frame()->LockPane(lock.pane);
            const QString on = gui::Str(lock.pane);
            EXPECT_TRUE(shown->text().isEmpty()) << lock.key;
            for (const char* state : {"on", "off"}) {
                if (lock.indicator) X(TOVRIX_SET_INDICATOR, {lock.indicator, state});
                Xdo({"key", lock.key});
                const bool lit = std::string(state) == "on";
                EXPECT_TRUE(WaitFor([&] { return shown->text() == (lit ? on : QString()); }, 5000))
                    << lock.key << " " << state;
                if (lit)
                    Frame()->statusBar()->grab().save(QString(TOVRIX_SCREEN_DIR) + "/status_" + lock.key +
                                                      ".png");
            }
        }

        // View > Status Bar carries its check mark while the bar shows; a click hides the bar and
        // takes the mark away, a second click brings both back.
        QStatusBar* bar = Frame()->statusBar();
        QAction* toggle = Frame()->Action(59393);
        for (bool shownBefore : {true, false}) {
            SCOPED_TRACE(shownBefore);
            EXPECT_EQ(Mapped(bar), shownBefore);
            QMenu* view = OpenMenu(Frame(), gui::Str(gui::POP_VIEW));
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(view->actions().contains(toggle));
            EXPECT_EQ(toggle->isChecked(), shownBefore);
            Shot(view, shownBefore ? "status_bar_item_checked" : "status_bar_item_unchecked");
            ClickAt(view->mapToGlobal(view->actionGeometry(toggle).center()));
            EXPECT_TRUE(WaitFor([&] { return Mapped(bar) == !shownBefore; }, 5000));
            EXPECT_EQ(toggle->isChecked(), !shownBefore);
        }
        Stop();
    }
}

// Each application look has a face of its own: the window's colour read back after the look was
// chosen from View > Application Look.
TEST_F(ShellPerson, EachApplicationLookHasItsOwnColours) {
    StartIn(1033);
    std::map<int, QRgb> seen;
    for (int look : {211, 212, 213, 214, 215, 218}) {
        QMenu* view = OpenMenu(Frame(), gui::Str(gui::POP_VIEW));
        ASSERT_NE(view, nullptr);
        QAction* looks = ItemOf(view, gui::Str(gui::POP_LOOK));
        ASSERT_NE(looks, nullptr);
        ClickAt(view->mapToGlobal(view->actionGeometry(looks).center()));
        QMenu* sub = looks->menu();
        ASSERT_TRUE(WaitFor([&] { return sub->isVisible(); }, 5000));
        Settle();
        ClickItem(sub, gui::Str(look));
        ASSERT_TRUE(WaitFor([&] { return m_app->m_nAppLook == look; }, 5000));
        Settle();
        const QImage bar = Frame()->statusBar()->grab().toImage();
        seen[look] = bar.pixel(bar.width() / 3, bar.height() / 2);
        EXPECT_EQ(m_app->Profile().value("Workspace/ApplicationLook").toInt(), look);
    }
    std::set<QRgb> distinct;
    for (const auto& [look, colour] : seen) distinct.insert(colour);
    EXPECT_EQ(distinct.size(), seen.size());
    Screenshot("look_214");
}

// The Plugins button's popup opens under the button, its top-left at the button's bottom-left.
// Its menu has Chinese texts only: the English interface shows them too.
TEST_F(ShellPerson, ThePluginsPopupOpensUnderItsButton) {
    for (int langId : {1033, 2052}) {
        SCOPED_TRACE(langId);
        StartIn(langId);
        QMenuBar* bar = Frame()->menuBar();
        QAction* plugins = Frame()->Action(32797);
        ASSERT_TRUE(bar->actions().contains(plugins));
        const QRect button = bar->actionGeometry(plugins);
        QPoint shownAt(-1, -1);
        QString title, first;
        WhenShown([](QWidget* w) { return w->objectName() == "PluginsMenu"; },
                  [&](QWidget* w) {
                      EXPECT_TRUE(QTest::qWaitForWindowExposed(w, 5000));
                      auto* menu = static_cast<QMenu*>(w);
                      shownAt = w->geometry().topLeft();
                      title = menu->title();
                      first = menu->actions().front()->text();
                      Shot(w, langId == 2052 ? "plugins_popup_zh" : "plugins_popup_en");
                      Xdo({"key", "Escape"});
                  });
        // Pressed away from its left edge: the popup still starts at the edge.
        ClickAt(bar->mapToGlobal(button.center() + QPoint(button.width() / 4, 0)));
        ASSERT_TRUE(WaitFor([&] { return shownAt.x() >= 0; }, 10000));
        EXPECT_EQ(shownAt, bar->mapToGlobal(QPoint(button.left(), button.bottom())));
        EXPECT_EQ(title, langId == 2052 ? QString::fromUtf8("插件(&P)") : QString("&Plug-ins"));
        EXPECT_EQ(first, langId == 2052 ? QString::fromUtf8("刷新列表(&R)") : QString("&Refresh list"));
        Stop();
    }
}

// View > Windows... lists the model window and each editor; the chosen ones are activated or
// closed, a modified editor asking its question first.
TEST_F(ShellPerson, TheWindowsDialogListsActivatesAndClosesWindows) {
    for (int langId : {1033, 2052}) {
        SCOPED_TRACE(langId);
        StartIn(langId);
        m_boxCloser->stop();
        QPointer<gui::CScriptEditor> one = EditorWith("one.js", "print(1);\n", false);
        QPointer<gui::CScriptEditor> two = EditorWith("two.js", "print(2);\n", true);
        ASSERT_TRUE(one && two);
        // Clear of the dialog in the middle of the screen, as a person places them.
        for (gui::CScriptEditor* e : {one.data(), two.data()}) e->setGeometry(840, 640, 420, 360);
        Frame()->activateWindow();
        Settle();
        bool checked = false;
        WhenShown(
            [](QWidget* w) { return dynamic_cast<gui::CDlgWindows*>(w) != nullptr; },
            [&](QWidget* w) {
                auto* dialog = static_cast<gui::CDlgWindows*>(w);
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 5000));
                EXPECT_EQ(dialog->windowTitle(),
                          langId == 2052 ? QString::fromUtf8("窗口") : QString("Windows"));
                QListWidget* list = dialog->List();
                ASSERT_EQ(list->count(), 3);
                EXPECT_EQ(list->item(1)->text(), one->windowTitle());
                EXPECT_EQ(list->item(2)->text(), two->windowTitle());
                Shot(dialog, langId == 2052 ? "windows_dialog_zh" : "windows_dialog_en");
                auto press = [&](int text) {
                    for (QPushButton* b : dialog->findChildren<QPushButton*>())
                        if (b->text() == gui::Str(text)) ClickAt(Centre(b));
                };
                // The first editor is activated, then closed.
                ClickAt(list->mapToGlobal(list->visualItemRect(list->item(1)).center()));
                press(10211);
                EXPECT_TRUE(WaitFor([&] { return one && one->isActiveWindow(); }, 5000));
                dialog->raise();
                dialog->activateWindow();
                Settle();
                ClickAt(list->mapToGlobal(list->visualItemRect(list->item(1)).center()));
                press(10214);
                EXPECT_TRUE(WaitFor([&] { return (!one || !one->isVisible()) && list->count() == 2; }, 5000));
                // The modified one asks; Cancel keeps it listed.
                bool answered = false;
                AnswerBox(QMessageBox::Cancel, nullptr, &answered);
                ClickAt(list->mapToGlobal(list->visualItemRect(list->item(1)).center()));
                press(10214);
                EXPECT_TRUE(WaitFor([&] { return answered; }, 10000));
                Settle();
                EXPECT_TRUE(two && list->count() == 2);
                press(10212);
                checked = true;
            });
        QMenu* view = OpenMenu(Frame(), gui::Str(gui::POP_VIEW));
        ASSERT_NE(view, nullptr);
        ClickItem(view, gui::Str(132));
        ASSERT_TRUE(WaitFor([&] { return checked; }, 30000));
        Settle();
        EXPECT_TRUE(two && two->isVisible());
        if (two) two->CloseAnswered();
        m_boxCloser->start(100);
        Stop();
    }
}

// The editor's menus are menu 388's: File with New, Open, the recent files and Exit, then Edit,
// View, Tools, Plugins, Help and Language; its Exit ends the program, its New > Project makes a
// new model, its Toolbar item hides its toolbar.
TEST_F(ShellPerson, TheEditorsMenusAreTheProgramsMenus) {
    for (int langId : {1033, 2052}) {
        SCOPED_TRACE(langId);
        WriteSetting("Recent File List/Files", QStringList());
        StartIn(langId);
        QPointer<gui::CScriptEditor> editor = EditorWith("menus.js", "print(1);\n", false);
        ASSERT_TRUE(editor);
        QStringList titles;
        for (QAction* a : editor->menuBar()->actions()) titles << a->text();
        const QStringList expected = langId == 2052
                                         ? QStringList{"文件(&F)", "编辑(&E)", "任务(&T)", "视图(&V)",
                                                       "工具(&O)", "插件(&P)", "帮助(&H)", "语言(&L)..."}
                                         : QStringList{"&File",  "&Edit",    "&Task", "&View",
                                                       "&Tools", "&Plugins", "&Help", "&Language..."};
        EXPECT_EQ(titles, expected);
        QMenu* file = OpenMenu(editor, gui::Str(gui::POP_FILE));
        ASSERT_NE(file, nullptr);
        QStringList items;
        for (QAction* a : file->actions())
            if (!a->isSeparator()) items << a->text();
        const QString recent = "&1 " + QString::fromStdString((m_config / "menus.js").string());
        const QStringList fileItems = {gui::Str(gui::POP_NEW),
                                       gui::Str(57601).section('\t', 0, 0),
                                       gui::Str(57602),
                                       gui::Str(57603).section('\t', 0, 0),
                                       gui::Str(57604),
                                       gui::Str(57607).section('\t', 0, 0),
                                       gui::Str(57609),
                                       gui::Str(57606),
                                       recent,
                                       gui::Str(57665)};
        EXPECT_EQ(items, fileItems);
        Shot(editor, langId == 2052 ? "editor_menus_zh" : "editor_menus_en");
        Xdo({"key", "Escape"});
        Settle();
        QMenu* view = OpenMenu(editor, gui::Str(gui::POP_VIEW));
        ASSERT_NE(view, nullptr);
        QAction* bars = ItemOf(view, gui::Str(gui::POP_EDITOR_TOOLBARS));
        ASSERT_NE(bars, nullptr);
        ClickAt(view->mapToGlobal(view->actionGeometry(bars).center()));
        ASSERT_TRUE(WaitFor([&] { return bars->menu()->isVisible(); }, 5000));
        Settle();
        ClickItem(bars->menu(), gui::Str(59392));
        EXPECT_TRUE(
            WaitFor([&] { return !editor->template findChild<QToolBar*>("ScriptBar")->isVisible(); }, 5000));
        // New > Project from the editor: a fresh model (the unmodified editor closes with the old).
        ASSERT_TRUE(RunAndWait("var oldModel = 1; print(\"marked\");", "marked\r\n"));
        file = OpenMenu(editor, gui::Str(gui::POP_FILE));
        ASSERT_NE(file, nullptr);
        QAction* fresh = ItemOf(file, gui::Str(gui::POP_NEW));
        ClickAt(file->mapToGlobal(file->actionGeometry(fresh).center()));
        ASSERT_TRUE(WaitFor([&] { return fresh->menu()->isVisible(); }, 5000));
        Settle();
        ClickItem(fresh->menu(), Frame()->Action(57600)->text());
        EXPECT_TRUE(WaitFor([&] { return !editor; }, 10000));
        // A fresh engine: the old model's script variables are gone.
        ASSERT_TRUE(WaitFor([&] { return Doc() && Frame()->Pane().IsRunEnabled(); }));
        EXPECT_TRUE(RunAndWait("print(\"kind \" + typeof oldModel);", "kind undefined\r\n"));
        // Exit from an editor ends the program.
        editor = EditorWith("exit.js", "print(1);\n", false);
        ASSERT_TRUE(editor);
        file = OpenMenu(editor, gui::Str(gui::POP_FILE));
        ASSERT_NE(file, nullptr);
        ClickItem(file, gui::Str(57665));
        EXPECT_TRUE(WaitFor([&] { return m_iClosed == 1; }, 10000));
        EXPECT_TRUE(WaitFor([&] { return !editor; }, 5000));
        Stop();
        m_iClosed = 0;
    }
}

// The start page takes its picture's size centred on the screen and scrolls the program's and
// the system's modules with their versions.
TEST_F(ShellPerson, TheStartPageIsCentredOnTheScreenWithTheModuleVersions) {
    StartIn(1033);
    const QString text = m_app->StartText();
    EXPECT_TRUE(text.startsWith("<marquee scrollamount=\"1.5\" direction=\"up\" height=\"40\">\n"));
    EXPECT_TRUE(text.endsWith("</marquee>"));
    // The main window at the top left of the screen, not yet where it ends up.
    Frame()->showNormal();
    Frame()->setGeometry(0, 0, 500, 400);
    Settle();
    auto* cover = new gui::CDlgCover(Frame());
    cover->setAttribute(Qt::WA_DeleteOnClose);
    cover->m_bAutoClose = false;
    cover->m_strStartText = text;
    QPointer<gui::CDlgCover> kept = cover;
    EXPECT_EQ(cover->StartLines(),
              (QStringList{"Tovrix " + m_app->m_strVersion, "Pellun " + m_app->m_strVersion,
                           "Odrel " + m_app->m_strVersion, "Vistal " + m_app->m_strVersion}));
    cover->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cover, 10000));
    Settle();
    const QRect screen = cover->screen()->geometry();
    EXPECT_EQ(cover->size(), QSize(640, 417));
    EXPECT_LE((cover->geometry().center() - screen.center()).manhattanLength(), 2);
    // The screen's pixels: the picture's dark blue at the centre, nothing of it at the edges.
    const QImage shown = cover->screen()->grabWindow(0).toImage();
    shown.save(QString(TOVRIX_SCREEN_DIR) + "/start_page_screen.png");
    const QColor centre = shown.pixelColor(screen.center().x(), screen.center().y() - 150);
    EXPECT_LT(centre.red(), 80);
    EXPECT_GT(centre.blue(), centre.red());
    ClickAt(Centre(cover));
    EXPECT_TRUE(WaitFor([&] { return !kept || !kept->isVisible(); }, 5000));
}

// The program's own start: the start page is modal and alone on the screen; start-up goes on
// once it has closed (here by a click), and only then the main window shows.
TEST_F(ShellPerson, TheStartPageIsModalAndTheMainWindowShowsOnceItCloses) {
    WriteSetting("UiSettings/LangID", 1033);
    WriteSetting("System/WorkDir", QString::fromStdString(m_config.string()));
    m_app = std::make_unique<CTovrixApp>();
    m_app->m_strModuleFolder = TOVRIX_BIN_DIR;
    m_app->m_bStartPage = true;
    bool clicked = false, modal = false, waited = false, frameShown = true;
    QImage screen;
    WhenShown([](QWidget* w) { return w->objectName() == "StartPage"; },
              [&](QWidget* w) {
                  EXPECT_TRUE(QTest::qWaitForWindowExposed(w, 10000));
                  Settle();
                  modal =
                      w->windowModality() == Qt::ApplicationModal && QApplication::activeModalWidget() == w;
                  // Start-up waits for the page: a second on, still no document and no main window.
                  QTest::qWait(1000);
                  waited = !m_app->Document();
                  frameShown = m_app->MainFrame()->isVisible();
                  screen = w->screen()->grabWindow(0).toImage();
                  screen.save(QString(TOVRIX_SCREEN_DIR) + "/start_page_alone.png");
                  ClickAt(Centre(w));
                  clicked = true;
              });
    ASSERT_TRUE(m_app->InitInstance({}));
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(waited);
    EXPECT_FALSE(frameShown);
    // Nothing but the page: the screen's corners are the bare background.
    ASSERT_FALSE(screen.isNull());
    const QRgb corner = screen.pixel(5, 5);
    for (QPoint p : {QPoint(screen.width() - 5, 5), QPoint(5, screen.height() - 5),
                     QPoint(screen.width() - 5, screen.height() - 5), QPoint(screen.width() / 2, 40)})
        EXPECT_EQ(screen.pixel(p), corner) << p.x() << "," << p.y();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame(), 10000));
    EXPECT_TRUE(Mapped(Frame()));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == "StartPage" && w->isVisible());
    ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
    Screenshot("after_start_page");
}

// Every input dialog in both languages: its caption, its labels, and its refusals.
TEST_F(ShellPerson, InputDialogsSpeakBothLanguages) {
    StartIn(2052);
    struct Case {
        std::function<gui::CInputDialog*()> make;
        const char* caption;
        int field;
        const char* label;
    };
    const std::vector<Case> cases = {
        {[] { return new gui::CDlgDispScale; }, "缩放系数", 1004, "比例:"},
        {[] { return new gui::CDlgMaxMinVal; }, "色标设置", 1004, "最小值:"},
        {[] { return new gui::CDlgJpegQuality; }, "JPEG质量", 1004, "质量等级(0 ~ 100):"},
        {[] { return new gui::CDlgBoxInput; }, "输入长方体", 1021, "最大 X:"},
        {[] { return new gui::CDlgCoord; }, "坐标", 1004, "X:"},
        {[] { return new gui::CDlgCoord(373, nullptr); }, "输入向量", 1005, "Y 分量"},
        {[] { return new gui::CDlgCoord(374, nullptr); }, "产状", 1005, "倾角:"},
        {[] { return new gui::CDlgCylinderInput; }, "圆柱参数", 1026, "d"},
        {[] { return new gui::CDlgNoInput; }, "输入", 1004, "单元编号:"},
        {[] { return new gui::CDlgVideoSettings; }, "视频设置", 1004, "帧率:"},
    };
    m_bBoxesExpected = true;
    for (const Case& c : cases) {
        std::unique_ptr<gui::CInputDialog> dialog(c.make());
        SCOPED_TRACE(c.caption);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), 5000));
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
        QLineEdit* field = dialog->Field(c.field);
        ASSERT_NE(field, nullptr);
        bool labelled = false;
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->buddy() == field) labelled = l->text() == QString::fromUtf8(c.label);
        EXPECT_TRUE(labelled);
        // Letters in a number field are refused with the Chinese message; the dialog stays.
        ClickAt(Centre(field));
        Xdo({"key", "ctrl+a"});
        Xdo({"type", "abc"});
        m_vBoxTexts.clear();
        QPushButton* ok = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8("确定")) ok = b;
        ASSERT_NE(ok, nullptr);
        ClickAt(Centre(ok));
        ASSERT_TRUE(WaitFor([&] { return !m_vBoxTexts.empty(); }, 5000));
        const bool integral =
            c.field == 1004 && (std::string(c.caption) == "JPEG质量" || std::string(c.caption) == "输入");
        EXPECT_EQ(m_vBoxTexts.front(), integral ? "请输入一个整数。" : "请输入一个数字。");
        Settle();
        EXPECT_TRUE(dialog->isVisible());
        if (std::string(c.caption) == "色标设置") Shot(dialog.get(), "colour_bar_dialog_zh");
    }
    // The legend range: a minimum above the maximum.
    gui::CDlgMaxMinVal range;
    range.m_dMin = 5;
    range.m_dMax = 1;
    range.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&range, 5000));
    m_vBoxTexts.clear();
    for (QPushButton* b : range.findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8("确定")) ClickAt(Centre(b));
    ASSERT_TRUE(WaitFor([&] { return !m_vBoxTexts.empty(); }, 5000));
    EXPECT_EQ(m_vBoxTexts.front(), "最大值应大于最小值。");
    // A frame rate out of its range.
    gui::CDlgVideoSettings video;
    video.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&video, 5000));
    ClickAt(Centre(video.Field(1004)));
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "500"});
    m_vBoxTexts.clear();
    for (QPushButton* b : video.findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8("确定")) ClickAt(Centre(b));
    ASSERT_TRUE(WaitFor([&] { return !m_vBoxTexts.empty(); }, 5000));
    EXPECT_EQ(m_vBoxTexts.front(), "请输入 0.1 和 120 之间的数字。");
    Stop();
    // English: the same dialogs keep their English texts.
    StartIn(1033);
    gui::CDlgCoord occurrence(374, nullptr);
    EXPECT_EQ(occurrence.windowTitle(), "Occurrence");
    // The labels of the section page's two dialogs.
    gui::CDlgCoord vector(373, nullptr);
    for (auto [dialog, field, label] : {std::tuple{&vector, 1004, "X Component"},
                                        {&vector, 1006, "Z Component"},
                                        {&occurrence, 1004, "Proneness:"},
                                        {&occurrence, 1005, "Dip"}}) {
        QString shown;
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->buddy() == dialog->Field(field)) shown = l->text();
        EXPECT_EQ(shown.toStdString(), label) << field;
    }
    gui::CDlgVideoSettings english;
    EXPECT_EQ(english.windowTitle(), "Video Settings");
}

// The section sheet opened from its toolbar button speaks the interface's language; Cancel
// closes it.
TEST_F(ShellPerson, TheSectionSheetSpeaksBothLanguages) {
    struct Language {
        int id;
        const char* caption;
        const char* centre;
        const char* profile;
        const char* cancel;
    };
    for (const Language& l :
         {Language{2052, "查看切开断面", "切面中心", "显示为剖面", "取消"},
          Language{1033, "View cut section", "Cut Center", "View as Profile", "Cancel"}}) {
        SCOPED_TRACE(l.id);
        StartIn(l.id);
        Type("kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1); print(\"built\");");
        ASSERT_TRUE(WaitFor([&] { return Shown().find("built\r\n") != std::string::npos; }));
        ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
        Settle();
        Frame()->UpdateCommandStates();
        QToolButton* section = ToolButtonOf(32785);
        ASSERT_NE(section, nullptr);
        ClickAt(Centre(section));
        QWidget* sheet = nullptr;
        ASSERT_TRUE(WaitFor(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->objectName() == "SectionSheet") sheet = w;
                return sheet != nullptr;
            },
            10000));
        EXPECT_EQ(sheet->windowTitle(), QString::fromUtf8(l.caption));
        std::set<QString> texts;
        for (QGroupBox* g : sheet->findChildren<QGroupBox*>()) texts.insert(g->title());
        for (QAbstractButton* b : sheet->findChildren<QAbstractButton*>()) texts.insert(b->text());
        EXPECT_TRUE(texts.count(QString::fromUtf8(l.centre)));
        EXPECT_TRUE(texts.count(QString::fromUtf8(l.profile)));
        if (l.id == 2052) Shot(sheet, "section_sheet_zh");
        QPushButton* cancel = nullptr;
        for (QPushButton* b : sheet->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(l.cancel)) cancel = b;
        ASSERT_NE(cancel, nullptr);
        QPointer<QWidget> open(sheet);
        ClickAt(Centre(cancel));
        EXPECT_TRUE(WaitFor([&] { return !open || !open->isVisible(); }, 10000));
        Stop();
    }
}

// File > Print Setup... sets up the printer that printing then uses: landscape chosen in its
// dialog stays for the next Print.
TEST_F(ShellPerson, PrintSetupSetsUpThePrinterPrintingUses) {
    StartIn(1033);
    ASSERT_EQ(Frame()->Printer().pageLayout().orientation(), QPageLayout::Portrait);
    bool done = false;
    WhenShown([](QWidget* w) { return w->inherits("QPageSetupDialog"); },
              [&](QWidget* dialog) {
                  EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 5000));
                  Shot(dialog, "print_setup");
                  QRadioButton* landscape = nullptr;
                  for (QRadioButton* b : dialog->findChildren<QRadioButton*>())
                      if (b->text().remove('&') == "Landscape" && b->isVisible()) landscape = b;
                  ASSERT_NE(landscape, nullptr);
                  // On its indicator: a radio button takes clicks on its circle and its label only.
                  ClickAt(landscape->mapToGlobal(QPoint(8, landscape->height() / 2)));
                  EXPECT_TRUE(WaitFor([&] { return landscape->isChecked(); }, 5000));
                  for (QPushButton* b : dialog->findChildren<QPushButton*>())
                      if (b->text().remove('&') == "OK" && b->isVisible()) ClickAt(Centre(b));
                  done = true;
              });
    QMenu* file = OpenMenu(Frame(), gui::Str(gui::POP_FILE));
    ASSERT_NE(file, nullptr);
    ClickItem(file, gui::Str(57606));
    ASSERT_TRUE(WaitFor([&] { return done; }, 20000));
    EXPECT_TRUE(WaitFor(
        [&] { return Frame()->Printer().pageLayout().orientation() == QPageLayout::Landscape; }, 5000));
}

// With ".\UserImages.bmp" where the program starts, a button of a user toolbar shows one of its
// 16 x 16 images: a toolbar made in the Customize dialog with Options... on the second image;
// the button runs Options... and the choice comes back at the next start.
TEST_F(ShellPerson, AUserToolbarButtonShowsAUserImage) {
    // Three images: red, green, blue.
    QImage strip(48, 16, QImage::Format_RGB32);
    const QRgb colours[3] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) strip.setPixel(16 * k + x, y, colours[k]);
    ASSERT_TRUE(strip.save(QString::fromStdString((m_config / "UserImages.bmp").string()), "BMP"));
    fs::current_path(m_config);
    StartIn(1033);
    ASSERT_EQ(Frame()->UserImages().size(), 3u);
    m_boxCloser->stop();
    bool edited = false;
    WhenShown([](QWidget* w) { return dynamic_cast<gui::CDlgCustomizeToolbars*>(w) != nullptr; },
              [&](QWidget* w) {
                  auto* dialog = static_cast<gui::CDlgCustomizeToolbars*>(w);
                  EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 5000));
                  auto button = [&](const char* name) { return dialog->findChild<QPushButton*>(name); };
                  // New...: the name dialog, taken as it is offered.
                  bool named = false;
                  WhenShown([](QWidget* n) { return n->inherits("QInputDialog"); },
                            [&](QWidget* n) {
                                EXPECT_TRUE(QTest::qWaitForWindowExposed(n, 5000));
                                Xdo({"key", "Return"});
                                named = true;
                            });
                  ClickAt(Centre(button("NewToolbar")));
                  ASSERT_TRUE(WaitFor([&] { return named; }, 10000));
                  Settle();
                  // The command from the list, then Add.
                  auto choose = [&](QComboBox* box, const QString& text) {
                      ClickAt(Centre(box));
                      ASSERT_TRUE(WaitFor([&] { return box->view()->isVisible(); }, 5000));
                      Settle();
                      const int at = box->findText(text);
                      ASSERT_GE(at, 0) << text.toStdString();
                      QAbstractItemView* list = box->view();
                      list->scrollTo(list->model()->index(at, 0));
                      Settle();
                      ClickAt(list->viewport()->mapToGlobal(
                          list->visualRect(list->model()->index(at, 0)).center()));
                      EXPECT_TRUE(WaitFor([&] { return box->currentIndex() == at; }, 5000));
                  };
                  choose(dialog->CommandBox(), "Options...");
                  ClickAt(Centre(button("AddCommand")));
                  ASSERT_TRUE(WaitFor([&] { return dialog->ImageBox()->isEnabled(); }, 5000));
                  choose(dialog->ImageBox(), "Image 2");
                  Shot(dialog, "customize_user_image");
                  for (QPushButton* b : dialog->findChildren<QPushButton*>())
                      if (b->text().remove('&') == "OK") ClickAt(Centre(b));
                  edited = true;
              });
    QMenu* view = OpenMenu(Frame(), gui::Str(gui::POP_VIEW));
    ASSERT_NE(view, nullptr);
    QAction* bars = ItemOf(view, gui::Str(gui::POP_TOOLBARS));
    ASSERT_NE(bars, nullptr);
    ClickAt(view->mapToGlobal(view->actionGeometry(bars).center()));
    ASSERT_TRUE(WaitFor([&] { return bars->menu()->isVisible(); }, 5000));
    Settle();
    ClickItem(bars->menu(), Frame()->Action(126)->text());
    ASSERT_TRUE(WaitFor([&] { return edited; }, 30000));
    Settle();

    auto userButton = [&]() -> QToolButton* {
        QToolBar* bar = Frame()->Toolbar("User1");
        if (!bar) return nullptr;
        for (QAction* a : bar->actions())
            if (a->objectName() == "UserImageButton" && a->property("command").toInt() == 32793)
                return qobject_cast<QToolButton*>(bar->widgetForAction(a));
        return nullptr;
    };
    QToolButton* shown = userButton();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(WaitFor([&] { return shown->isVisible(); }, 5000));
    Settle();
    const QImage face = shown->grab().toImage();
    face.save(QString(TOVRIX_SCREEN_DIR) + "/user_image_button.png");
    EXPECT_EQ(face.pixelColor(face.width() / 2, face.height() / 2), QColor(0, 255, 0));
    // The button runs the command: the options sheet opens.
    bool options = false;
    WhenShown(
        [](QWidget* w) { return w->inherits("gui::COptionsSheet") || w->objectName() == "OptionsSheet"; },
        [&](QWidget* w) {
            options = true;
            static_cast<QDialog*>(w)->reject();
        });
    ClickAt(Centre(shown));
    EXPECT_TRUE(WaitFor([&] { return options; }, 10000));
    m_boxCloser->start(100);
    Stop();
    StartIn(1033);
    shown = userButton();
    ASSERT_NE(shown, nullptr);
    const QImage again = shown->grab().toImage();
    EXPECT_EQ(again.pixelColor(again.width() / 2, again.height() / 2), QColor(0, 255, 0));
}

namespace {

// A Plugins entry chosen as a person does: one without a module runs its second text as typed
// into the command box; one with a module is no script; while a script holds the engine (here a
// pause), the text waits in the command box.
TEST_F(ShellPerson, APluginsEntryWithoutAModuleRunsItsTextInTheCommandBox) {
    StartIn(1033);
    Doc()->m_astrPluginGroups = {"Scripts"};
    CKorvanDoc::CPluginEntry script, native;
    script.m_strText = "Say hello";
    script.m_strText2 = "print(\"hello from the menu\");";
    native.m_strText = "Native";
    native.m_strText2 = "print(\"not a script\");";
    native.m_hModule = &native;  // never called: a module's entry is no script
    Doc()->m_aPlugins = {script, native};
    QMenuBar* bar = Frame()->menuBar();
    QAction* plugins = Frame()->Action(32797);
    ASSERT_TRUE(bar->actions().contains(plugins));
    auto choose = [&](const QString& entry) {
        bool chosen = false;
        WhenShown([](QWidget* w) { return w->objectName() == "PluginsMenu"; },
                  [&](QWidget* w) {
                      auto* menu = static_cast<QMenu*>(w);
                      EXPECT_TRUE(QTest::qWaitForWindowExposed(menu, 5000));
                      QAction* group = nullptr;
                      for (QAction* a : menu->actions())
                          if (a->text() == "Scripts") group = a;
                      ASSERT_NE(group, nullptr);
                      MoveTo(menu->mapToGlobal(menu->actionGeometry(group).center()));
                      QMenu* sub = group->menu();
                      ASSERT_TRUE(WaitFor([&] { return sub->isVisible(); }, 5000));
                      for (QAction* a : sub->actions())
                          if (a->text() == entry) {
                              ClickAt(sub->mapToGlobal(sub->actionGeometry(a).center()));
                              chosen = true;
                          }
                  });
        ClickAt(bar->mapToGlobal(bar->actionGeometry(plugins).center()));
        EXPECT_TRUE(WaitFor([&] { return chosen; }, 10000)) << entry.toStdString();
        Settle();
    };
    choose("Say hello");
    EXPECT_TRUE(
        WaitFor([&] { return Shown().find("\nhello from the menu\r\n") != std::string::npos; }, 10000))
        << Shown();
    ASSERT_TRUE(Frame()->Pane().WaitIdle(10000));
    choose("Native");
    QTest::qWait(500);
    Settle();
    EXPECT_EQ(Shown().find("not a script\r\n"), std::string::npos) << Shown();
    // Paused: the text waits in the box, unrun.
    Frame()->Action(32790)->trigger();
    ASSERT_TRUE(WaitFor([&] { return !Frame()->Pane().IsRunEnabled(); }, 5000));
    const std::size_t before = Shown().size();
    choose("Say hello");
    EXPECT_EQ(Frame()->PaneView()->CommandBox()->currentText().toStdString(), script.m_strText2);
    QTest::qWait(300);
    Settle();
    EXPECT_EQ(Shown().find("hello from the menu", before), std::string::npos);
    Frame()->Action(32790)->trigger();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }, 5000));
}

}  // namespace
