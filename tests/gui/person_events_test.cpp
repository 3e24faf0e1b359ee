// The program as a person drives it: keys, clicks, drags and the wheel sent by xdotool to the X
// server the program draws on, so that they reach the window as a person's do (through the
// window's focus and the widget under the pointer), never to an inner widget directly. What is
// checked is what a person sees: the pane's text, the window's map state (xwininfo), pixels.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/gui/gui_strings.h"
#include "app/gui/script_editor.h"
#include "app/gui/tree_images.h"
#include "app/gui/views/disp_view.h"
#include "app/gui/views/model_frame.h"
#include "app/gui/views/model_view.h"
#include "app/gui/views/model_view_selection.h"
#include "kernel/core/state.h"
#include "runtime/document/result_server.h"
#include "runtime/model/model.h"
#include "runtime/model/topology.h"
#include "tests/gui/gui_program.h"

namespace fs = std::filesystem;

namespace {

class PersonEvents : public GuiProgramCase {
protected:
    // Runs xdotool (or another X client) and keeps the program's events flowing meanwhile.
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
    void ClickAt(QPoint p, int button = 1) {
        MoveTo(p);
        Xdo({"click", QString::number(button)});
    }
    void Drag(QPoint from, QPoint to, int button) {
        MoveTo(from);
        Xdo({"mousedown", QString::number(button)});
        MoveTo((from + to) / 2);
        MoveTo(to);
        Xdo({"mouseup", QString::number(button)});
    }
    // Types a command into the command box as a person does and ends it with the key.
    void TypeLine(const QString& text, const QString& key = "Return") {
        ClickAt(Centre(Frame()->PaneView()->CommandBox()));
        Xdo({"type", "--delay", "2", text});
        Xdo({"key", key});
    }
    bool TypeAndWait(const QString& text, const std::string& marker) {
        TypeLine(text);
        return WaitFor([&] { return Shown().find(marker) != std::string::npos; }) &&
               WaitFor([&] { return Frame()->Pane().IsRunEnabled(); });
    }
    bool Mapped() {
        const std::string info = X("xwininfo", {"-id", QString::number(Frame()->winId())});
        return info.find("Map State: IsViewable") != std::string::npos;
    }
    CModelView* View() { return Frame()->ModelFrame()->ModelView(); }
    void BuildBlock(const QString& solve) {
        ASSERT_TRUE(
            TypeAndWait("kelmor.GenBrick3D(4, 2, 2, 8, 4, 4, 1); kelmor.SetModel(\"linear\"); "
                        "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); kelmor.FixV(\"xyz\", 0, \"x\", -0.001, "
                        "0.001); dyna.Set(\"Output_Interval 100\"); " +
                            solve + " print(\"built\");",
                        "built\r\n"));
        Settle();
    }
    // Clicks a button of a window as a person does, once the window is on the screen; a button
    // that closes its window is clicked again while the window stays (a busy host may drop the
    // first click before the window has taken its place).
    void ClickButton(QWidget* widget, const QString& text, bool closes) {
        // The window may be deleted once closed.
        QPointer<QWidget> window(widget);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget, 10000)) << text.toStdString();
        for (int attempt = 0; attempt < 5 && window; ++attempt) {
            Settle();
            if (!window) return;
            QPushButton* button = ButtonOf(window, text);
            ASSERT_NE(button, nullptr) << text.toStdString();
            ClickAt(Centre(button));
            if (!closes || WaitFor([&] { return !window || !window->isVisible(); }, 2000)) return;
        }
        if (!window) return;
        ADD_FAILURE() << text.toStdString() << " did not close its window";
    }
    static QPushButton* ButtonOf(QWidget* parent, const QString& text) {
        for (QPushButton* b : parent->findChildren<QPushButton*>())
            if (b->text() == text && b->isVisible()) return b;
        return nullptr;
    }
    // Over the tree, clear of the model view: as a person drags the sheet aside.
    void Aside(QWidget* sheet) {
        const QWidget* tree = Frame()->ModelFrame()->Tree();
        sheet->move(tree->mapToGlobal(QPoint(0, 0)));
        Settle();
    }
    static bool SheetShown(QWidget* w) { return dynamic_cast<gui::CSelectionSheet*>(w) != nullptr; }
    QImage ViewPixels() {
        Settle();
        return View()->grabFramebuffer();
    }
    bool NoDrawError() const { return Shown().find("Error occurred in OnDraw") == std::string::npos; }
    std::size_t Count(const std::string& text) const {
        const std::string shown = Shown();
        std::size_t n = 0;
        for (std::size_t at = shown.find(text); at != std::string::npos; at = shown.find(text, at + 1)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(PersonEvents, ReturnAndKeypadEnterRunTheLineAndClearTheBox) {
    Start();
    TypeLine("print(12345)");
    EXPECT_TRUE(WaitFor([&] { return Shown().find("12345\r\n") != std::string::npos; }, 20000)) << Shown();
    EXPECT_TRUE(Frame()->PaneView()->CommandBox()->currentText().isEmpty());
    TypeLine("print(67890)", "KP_Enter");
    EXPECT_TRUE(WaitFor([&] { return Shown().find("67890\r\n") != std::string::npos; }, 20000)) << Shown();
    EXPECT_TRUE(Frame()->PaneView()->CommandBox()->currentText().isEmpty());
    // Ctrl+Enter runs nothing: the text stays in the box (Enter then runs it).
    TypeLine("print(24680)", "ctrl+Return");
    QTest::qWait(300);
    EXPECT_EQ(Count("24680\r\n"), 0u);
    EXPECT_EQ(Frame()->PaneView()->CommandBox()->currentText(), "print(24680)");
    Xdo({"key", "Return"});
    EXPECT_TRUE(WaitFor([&] { return Count("24680\r\n") == 1; }, 20000)) << Shown();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }, 20000));
    // A repeat and an empty line enter the history too, each at the top; the empty one is echoed
    // and runs nothing.
    TypeLine("print(12345)");
    EXPECT_TRUE(WaitFor([&] { return Count("12345\r\n") == 2; }, 20000)) << Shown();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }, 20000));
    TypeLine("");
    EXPECT_TRUE(WaitFor([&] { return Count("\r\n> \r\n") == 1; }, 20000)) << Shown();
    QComboBox* box = Frame()->PaneView()->CommandBox();
    ASSERT_TRUE(WaitFor([&] { return box->count() == 5; }, 20000)) << box->count();
    EXPECT_EQ(box->itemText(0), "");
    EXPECT_EQ(box->itemText(1), "print(12345)");
    EXPECT_EQ(box->itemText(2), "print(24680)");
    EXPECT_EQ(box->itemText(3), "print(67890)");
    EXPECT_EQ(box->itemText(4), "print(12345)");
    EXPECT_TRUE(box->currentText().isEmpty());
}

TEST_F(PersonEvents, PickingKeepsTheMainWindowMappedAndTheViewPicks) {
    Start();
    BuildBlock("");
    ASSERT_TRUE(Mapped());
    std::size_t rounds = 0;
    for (const char* end : {"Cancel", "OK"}) {
        ++rounds;
        const std::size_t picks = Count("nodes selected.");
        bool acted = false;
        // The sheet runs its own event loop: a person's actions come while it is open.
        WhenShown(SheetShown, [&](QWidget* sheet) {
            acted = true;
            EXPECT_TRUE(Mapped()) << "while the sheet is open";
            // The sheet stands aside, as a person drags it, and a box drawn in the view picks.
            Aside(sheet);
            Settle();
            ClickButton(sheet, "Box Pick", false);
            const QRect area = View()->rect();
            // From the middle of the view (clear of the sheet) to its bottom right.
            Drag(View()->mapToGlobal(area.center() - QPoint(area.width() / 8, area.height() / 3)),
                 View()->mapToGlobal(area.bottomRight() - QPoint(5, 5)), 1);
            EXPECT_TRUE(WaitFor([&] { return Count("nodes selected.") > picks; }, 10000));
            EXPECT_EQ(Shown().find("\r\n0 nodes selected."), std::string::npos) << Shown();
            EXPECT_TRUE(Mapped()) << "after the pick";
            ClickButton(sheet, end, true);
        });
        TypeLine("sel.pick(\"node\"); print(\"pick over\");");
        EXPECT_TRUE(WaitFor([&] { return Count("pick over\r\n") == rounds; }, 30000)) << end;
        EXPECT_TRUE(acted);
        EXPECT_TRUE(Mapped()) << "after " << end;
    }
    // Escape in a dialog of the sheet closes that dialog only.
    WhenShown(SheetShown, [&](QWidget* sheet) {
        Aside(sheet);
        Settle();
        WhenShown(
            [sheet](QWidget* w) { return w != sheet && SheetShown(w) == false && qobject_cast<QDialog*>(w); },
            [&](QWidget* shown) {
                QPointer<QWidget> dialog(shown);
                EXPECT_TRUE(QTest::qWaitForWindowExposed(shown, 10000));
                for (int attempt = 0; attempt < 5 && dialog && dialog->isVisible(); ++attempt) {
                    Xdo({"key", "Escape"});
                    WaitFor([&] { return !dialog || !dialog->isVisible(); }, 2000);
                }
            });
        ClickButton(sheet, "Box Input", false);
        Settle();
        EXPECT_TRUE(Mapped());
        EXPECT_TRUE(Frame()->isVisible());
        ClickButton(sheet, "Cancel", true);
    });
    TypeLine("sel.pick(\"node\"); print(\"pick over\");");
    EXPECT_TRUE(WaitFor([&] { return Count("pick over\r\n") == rounds + 1; }, 30000));
    EXPECT_TRUE(Mapped());
    // The model is modified: closing asks.
    const int asked = m_iSaveAsked;
    Frame()->close();
    EXPECT_EQ(m_iSaveAsked, asked + 1);
}

TEST_F(PersonEvents, SectionAndInformationKeepTheMainWindowMapped) {
    Start();
    BuildBlock("dyna.Solve(100);");
    for (int id : {32785, 32783}) {
        bool cancelled = false;
        // The dialog or sheet that the command opened: cancelled by its button.
        WhenShown(
            [this](QWidget* w) { return w != Frame() && qobject_cast<QDialog*>(w) && ButtonOf(w, "Cancel"); },
            [&](QWidget* w) {
                EXPECT_TRUE(Mapped()) << "while the dialog is open";
                ClickButton(w, "Cancel", true);
                cancelled = true;
            });
        // The commands are enabled by the frame's state timer once the model has elements.
        ASSERT_TRUE(WaitFor([&] { return Frame()->Action(id)->isEnabled(); }, 20000)) << id;
        Frame()->Action(id)->trigger();
        EXPECT_TRUE(WaitFor([&] { return cancelled; }, 20000)) << id;
        Settle();
        EXPECT_TRUE(Mapped()) << id;
    }
    EXPECT_TRUE(NoDrawError()) << Shown();
}

TEST_F(PersonEvents, StepBoxListsTheStoredStepsAndTheTreeKeepsItsOpenBranch) {
    Start();
    BuildBlock("dyna.Solve(300);");
    ASSERT_TRUE(WaitFor([&] { return Doc()->StepCount() == 3; }));
    Frame()->UpdateCommandStates();
    QComboBox* box = Frame()->StepBox();
    ASSERT_EQ(box->count(), 5);
    EXPECT_EQ(box->itemText(0), gui::Str(10001));
    EXPECT_EQ(box->itemText(2), "1");
    EXPECT_EQ(box->itemText(4), gui::Str(10002));
    // Chosen from the list with the keyboard: Begin, 0, 1.
    ClickAt(box->mapToGlobal(QPoint(box->width() - 8, box->height() / 2)));
    ASSERT_TRUE(WaitFor([&] { return box->view()->isVisible(); }, 10000)) << "the list opens";
    Settle();
    Xdo({"key", "Home", "Down", "Down", "Return"});
    EXPECT_TRUE(
        WaitFor([&] { return Doc()->m_oDisplay.m_strTitle.find("Step: 200,") != std::string::npos; }, 10000))
        << Doc()->m_oDisplay.m_strTitle;

    // A branch opened by a click on its arrow stays open over five step changes.
    CDispView* tree = Frame()->ModelFrame()->Tree();
    QTreeWidgetItem* displace = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == "Displace") displace = *it;
    ASSERT_NE(displace, nullptr);
    const QRect row = tree->visualItemRect(displace);
    ClickAt(tree->viewport()->mapToGlobal(QPoint(row.left() - tree->indentation() / 2, row.center().y())));
    auto displaceOpen = [&] {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == "Displace") return (*it)->isExpanded();
        return false;
    };
    ASSERT_TRUE(displaceOpen());
    QToolButton* back = ToolButtonOf(32848);
    QToolButton* next = ToolButtonOf(32850);
    ASSERT_NE(back, nullptr);
    for (int k = 0; k < 5; ++k) {
        ClickAt(Centre(k % 2 == 0 && next ? static_cast<QWidget*>(next) : back));
        EXPECT_TRUE(displaceOpen()) << "after step change " << k + 1;
    }
}

// The step slider dropped down from its button's arrow: the arrow keys move it and show each
// step at once; Enter or Escape closes it and the step the last move showed stays.
TEST_F(PersonEvents, TheStepSliderFollowsTheArrowKeysAndClosesOnEnterOrEscape) {
    Start();
    BuildBlock("dyna.Solve(500);");
    ASSERT_TRUE(WaitFor([&] { return Doc()->StepCount() == 5 && Doc()->DispState().m_nShownStep == 4; }));
    Frame()->UpdateCommandStates();
    QToolButton* button = Frame()->SliderButton();
    ASSERT_TRUE(button->isEnabled());
    struct Round {
        const char* closing;
        std::int64_t shown;  // after Left, Left
    };
    for (const Round& r : {Round{"Return", 2}, Round{"Escape", 0}, Round{"KP_Enter", 0}}) {
        // The popup runs its own event loop: the keys go from there.
        std::int64_t whileOpen = -1;
        bool closed = false;
        WhenShown([](QWidget* w) { return qobject_cast<QMenu*>(w) && w->findChild<QSlider*>(); },
                  [&](QWidget*) {
                      Xdo({"key", "Left", "Left"});
                      WaitFor([&] { return Doc()->DispState().m_nShownStep == r.shown; }, 10000);
                      whileOpen = Doc()->DispState().m_nShownStep;
                      Xdo({"key", r.closing});
                      closed = WaitFor([] { return !QApplication::activePopupWidget(); }, 5000);
                      if (!closed) QApplication::activePopupWidget()->close();  // fails below, not hangs
                  });
        ClickAt(button->mapToGlobal(QPoint(button->width() - 4, button->height() / 2)));
        ASSERT_TRUE(WaitFor([&] { return whileOpen >= 0 && !QApplication::activePopupWidget(); }, 20000))
            << r.closing;
        EXPECT_TRUE(closed) << r.closing << " leaves the slider open";
        EXPECT_EQ(whileOpen, r.shown) << r.closing;
        EXPECT_EQ(Doc()->DispState().m_nShownStep, r.shown) << r.closing;
        EXPECT_EQ(Frame()->StepBox()->currentText().toStdString(), std::to_string(r.shown)) << r.closing;
    }
}

// Five short solves with a long output interval list five steps; the untitled model saved by
// Ctrl+S under a name takes them along, a solve after the save adds its step beside the document,
// and the model reopened lists all six.
TEST_F(PersonEvents, FiveShortSolvesListFiveStepsThatTheSavedModelKeeps) {
    Start();
    BuildBlock("dyna.Set(\"Output_Interval 100000\"); for (var k = 0; k < 5; ++k) dyna.Solve(10);");
    ASSERT_TRUE(WaitFor([&] { return Doc()->StepCount() == 5; }, 20000)) << Doc()->StepCount();
    Frame()->UpdateCommandStates();
    EXPECT_EQ(Frame()->StepBox()->count(), 7);  // Begin, 0 to 4, End
    EXPECT_NE(Doc()->m_oDisplay.m_strTitle.find("Step: 50,"), std::string::npos)
        << Doc()->m_oDisplay.m_strTitle;

    const fs::path model = m_config / "stepped.qvx";
    auto typeInto = [&](const fs::path& path, bool& done) {
        WhenShown([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                  [&, path](QWidget* dialog) {
                      EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 10000));
                      Xdo({"type", "--delay", "2", QString::fromStdString(path.string())});
                      Xdo({"key", "Return"});
                      done = true;
                  });
    };
    bool named = false;
    typeInto(model, named);
    ClickAt(Centre(View()));
    Xdo({"key", "ctrl+s"});
    ASSERT_TRUE(WaitFor([&] { return named && Doc()->GetDocPath() == model.string(); }, 30000));
    EXPECT_TRUE(fs::exists(m_config / "stepped.uvr"));
    EXPECT_TRUE(fs::exists(m_config / "stepped.uvi"));
    EXPECT_FALSE(fs::exists(m_config / "temprslt.uvr")) << "the pair moved with the document";
    // The next solve's step goes apart from the saved pair until the document is saved again.
    const auto savedIndex = fs::file_size(m_config / "stepped.uvi");
    ASSERT_TRUE(TypeAndWait("dyna.Solve(10); print(\"sixth\");", "sixth\r\n"));
    ASSERT_TRUE(WaitFor([&] { return Doc()->StepCount() == 6; }, 20000)) << Doc()->StepCount();
    EXPECT_EQ(fs::file_size(m_config / "stepped.uvi"), savedIndex);
    EXPECT_TRUE(fs::exists(m_config / "stepped.uvi.unsaved"));

    // A new model (the changed one closed without saving), then the saved one opened again: its
    // five steps, the newest shown.
    QToolButton* fresh = ToolButtonOf(57600);
    ASSERT_NE(fresh, nullptr);
    ClickAt(Centre(fresh));
    ASSERT_TRUE(WaitFor([&] { return Doc() && !Doc()->HasElements() && Frame()->Pane().IsRunEnabled(); }));
    Settle();
    bool chosen = false;
    typeInto(model, chosen);
    ClickAt(Centre(View()));
    Xdo({"key", "ctrl+o"});
    ASSERT_TRUE(WaitFor([&] { return chosen && Doc() && Doc()->GetDocPath() == model.string(); }, 30000));
    Settle();
    EXPECT_EQ(Doc()->StepCount(), 5);
    EXPECT_EQ(Doc()->DispState().m_nShownStep, 4);
    EXPECT_NE(Doc()->m_oDisplay.m_strTitle.find("Step: 50,"), std::string::npos)
        << Doc()->m_oDisplay.m_strTitle;
}

// A plot of a value that does not exist and a DelVar of a variable the store does not hold are
// refused with their messages and leave the display as it was: the view's picture is unchanged,
// and a component picked in the Result tree afterwards is drawn for the shown step.
TEST_F(PersonEvents, AFailedPlotOrDelVarLeavesTheShownStepAsItWas) {
    Start();
    BuildBlock("dyna.Solve(300);");
    ASSERT_TRUE(WaitFor([&] { return Doc()->StepCount() == 3; }));
    const QImage before = ViewPixels();
    const std::string title = Doc()->m_oDisplay.m_strTitle;
    m_bBoxesExpected = true;
    // The kernel's refusal is its message box and the script error of the call.
    ASSERT_TRUE(TypeAndWait("try { dyna.Plot(\"Elem\", \"nosuch\"); } catch (e) { print(\"plot refused\"); }",
                            "plot refused\r\n"));
    ASSERT_TRUE(WaitFor([&] { return m_vBoxTexts.size() >= 1; }, 10000));
    ASSERT_TRUE(
        TypeAndWait("try { DelVar(99); } catch (e) { print(\"delvar refused\"); }", "delvar refused\r\n"));
    ASSERT_TRUE(WaitFor([&] { return m_vBoxTexts.size() >= 2; }, 10000));
    EXPECT_NE(m_vBoxTexts[0].find("There is no element value named nosuch"), std::string::npos)
        << m_vBoxTexts[0];
    EXPECT_NE(m_vBoxTexts[1].find("CVarset bound exceeded."), std::string::npos) << m_vBoxTexts[1];
    EXPECT_EQ(Doc()->m_oDisplay.m_strTitle, title);
    EXPECT_TRUE(ViewPixels() == before) << "the picture changed";

    // Uy picked in the tree: drawn for the shown step.
    CDispView* tree = Frame()->ModelFrame()->Tree();
    auto find = [&](const QString& text) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == text) return *it;
        return nullptr;
    };
    ASSERT_TRUE(WaitFor([&] { return find("Displace") != nullptr; }));
    QRect row = tree->visualItemRect(find("Displace"));
    ClickAt(tree->viewport()->mapToGlobal(QPoint(row.left() - tree->indentation() / 2, row.center().y())));
    ASSERT_TRUE(WaitFor([&] { return find("Uy") != nullptr && find("Displace")->isExpanded(); }, 10000));
    // A click on the item's radio mark, at the left of its row.
    row = tree->visualItemRect(find("Uy"));
    ClickAt(tree->viewport()->mapToGlobal(QPoint(row.left() + 7, row.center().y())));
    EXPECT_TRUE(WaitFor([&] { return Doc()->m_oDisplay.m_strTitle.rfind("Uy, Step: 300,", 0) == 0; }, 10000))
        << Doc()->m_oDisplay.m_strTitle;
    EXPECT_TRUE(NoDrawError()) << Shown();
}

// A cut set by a script is ended by Undo Section on the toolbar, answered Yes: the picture is the
// uncut one again, and the command is disabled with no section shown.
TEST_F(PersonEvents, UndoSectionEndsAScriptedCut) {
    Start();
    BuildBlock("dyna.Solve(100);");
    const QImage whole = ViewPixels();
    ASSERT_TRUE(TypeAndWait("view.Cut(2, 1, 1, 90, 0, 0); print(\"cut\");", "cut\r\n"));
    const QImage cut = ViewPixels();
    EXPECT_FALSE(cut == whole) << "the cut is drawn";
    ASSERT_TRUE(WaitFor([&] { return Frame()->Action(32786)->isEnabled(); }, 20000));
    // The question is the case's to answer.
    m_boxCloser->stop();
    bool asked = false;
    WhenShown([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
              [&](QWidget* box) {
                  asked = true;
                  EXPECT_EQ(static_cast<QMessageBox*>(box)->text(),
                            QString("Do you want to remove the section?"));
                  QAbstractButton* yes = static_cast<QMessageBox*>(box)->button(QMessageBox::Yes);
                  ASSERT_NE(yes, nullptr);
                  ClickButton(box, yes->text(), true);
              });
    QToolButton* undo = ToolButtonOf(32786);
    ASSERT_NE(undo, nullptr);
    ClickAt(Centre(undo));
    ASSERT_TRUE(WaitFor([&] { return asked && Doc()->m_dem.m_pAux->m_cSection == 0; }, 20000));
    m_boxCloser->start(100);
    EXPECT_TRUE(ViewPixels() == whole) << "the uncut picture";
    EXPECT_TRUE(WaitFor([&] { return !Frame()->Action(32786)->isEnabled(); }, 20000));
    EXPECT_TRUE(NoDrawError()) << Shown();
}

TEST_F(PersonEvents, WheelUpZoomsOutAboutTheViewCentreAndNavigationDrawsWithoutErrors) {
    Start();
    BuildBlock("");
    QImage before = ViewPixels();
    ASSERT_FALSE(before.isNull());
    const QRgb background = before.pixel(before.width() / 2, before.height() - 3);
    // The block's run along the view's middle row, from the view's centre to either side.
    const int cx = before.width() / 2, cy = before.height() / 2;
    auto run = [&](const QImage& image) {
        int left = cx, right = cx;
        while (left > 0 && image.pixel(left - 1, cy) != background) --left;
        while (right < image.width() - 1 && image.pixel(right + 1, cy) != background) ++right;
        return std::pair<int, int>(cx - left, right - cx);
    };
    ASSERT_NE(before.pixel(cx, cy), background) << "the block is at the centre";
    const auto [left0, right0] = run(before);
    ASSERT_GT(left0, 20);
    ASSERT_GT(right0, 20);
    // One notch away from the user with the cursor off the centre, over the block's left part.
    const double ratio = View()->devicePixelRatioF();
    MoveTo(View()->mapToGlobal(
        QPoint(static_cast<int>((cx - left0 / 2) / ratio), static_cast<int>(cy / ratio))));
    Xdo({"click", "4"});
    const QImage after = ViewPixels();
    const auto [left1, right1] = run(after);
    // The volume grows by 2^(1/3.6) = 1.212 about the centre: the block shrinks alike on both sides.
    EXPECT_NEAR(static_cast<double>(left0) / left1, 1.212, 0.06) << left0 << " -> " << left1;
    EXPECT_NEAR(static_cast<double>(right0) / right1, 1.212, 0.06) << right0 << " -> " << right1;
    // A notch toward the user undoes it.
    Xdo({"click", "5"});
    const auto [left2, right2] = run(ViewPixels());
    EXPECT_NEAR(left2, left0, 2);
    EXPECT_NEAR(right2, right0, 2);

    // Pan with the left button, rotate with the right one, a section: no drawing error.
    const QPoint centre = View()->mapToGlobal(View()->rect().center());
    Drag(centre, centre + QPoint(40, 25), 1);
    Drag(centre, centre + QPoint(-30, 40), 3);
    MoveTo(centre + QPoint(10, 10));
    Xdo({"click", "4"});
    bool sectioned = false;
    WhenShown(
        [this](QWidget* w) { return w != Frame() && qobject_cast<QDialog*>(w) && ButtonOf(w, "Cancel"); },
        [&](QWidget* w) {
            // A frame drawn with the section plane, then the page closed.
            ViewPixels();
            ClickButton(w, "Cancel", true);
            sectioned = true;
        });
    ASSERT_TRUE(WaitFor([&] { return Frame()->Action(32785)->isEnabled(); }, 20000));
    Frame()->Action(32785)->trigger();
    EXPECT_TRUE(WaitFor([&] { return sectioned; }, 20000));
    ViewPixels();
    EXPECT_TRUE(NoDrawError()) << Shown();
    EXPECT_TRUE(Mapped());
}

TEST_F(PersonEvents, ASecondEnterBeforeTheEngineTakesTheCommandLosesNothing) {
    Start();
    // Return pressed twice at once (a bounce, an impatient hand): the second press comes before
    // the engine has read the first command, and with an empty box.
    for (int k = 1; k <= 8; ++k) {
        const std::string marker = "line " + std::to_string(k) + " ran\r\n";
        ClickAt(Centre(Frame()->PaneView()->CommandBox()));
        Xdo({"type", "--delay", "2", QString("print(\"line %1 ran\")").arg(k)});
        Xdo({"key", "--delay", "0", "Return", "Return"});
        EXPECT_TRUE(WaitFor([&] { return Count(marker) == 1; }, 20000)) << k << "\n" << Shown();
        ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
        Settle();
    }
    // A command typed while one is queued stays in the box and runs with the next Enter. The first
    // runs for a while, so that the engine cannot have ended it before the second comes.
    Frame()->PaneView()->RunCommand(
        "var t0 = Date.now(); while (Date.now() - t0 < 300) {} print(\"first of two\")");
    Frame()->PaneView()->RunCommand("print(\"second of two\")");
    EXPECT_TRUE(WaitFor([&] { return Count("first of two\r\n") == 1; }, 20000)) << Shown();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    Settle();
    EXPECT_EQ(Count("second of two\r\n"), 0u) << Shown();
}

TEST_F(PersonEvents, ANewDocumentOrClearedResultsShowNoOldStepOrCoordinates) {
    Start();
    BuildBlock("dyna.Solve(300);");
    ASSERT_TRUE(WaitFor([&] { return Doc()->StepCount() == 3; }));
    Frame()->UpdateCommandStates();
    QComboBox* box = Frame()->StepBox();
    EXPECT_EQ(box->currentText().toStdString(), "2");
    // The cursor over the block shows where it points.
    const auto* coords = Frame()->findChild<QLabel*>("CoordPane");
    ASSERT_NE(coords, nullptr);
    MoveTo(View()->mapToGlobal(View()->rect().center()));
    MoveTo(View()->mapToGlobal(View()->rect().center() + QPoint(3, 3)));
    EXPECT_TRUE(WaitFor([&] { return coords->text().startsWith("X:"); }, 10000))
        << coords->text().toStdString();

    ASSERT_TRUE(TypeAndWait("result.clear(); print(\"cleared\");", "cleared\r\n"));
    ASSERT_TRUE(WaitFor([&] { return Doc()->StepCount() == 0; }));
    Frame()->UpdateCommandStates();
    EXPECT_EQ(box->currentText().toStdString(), "") << "no step after the results are cleared";

    ASSERT_TRUE(TypeAndWait("dyna.Solve(200); print(\"again\");", "again\r\n"));
    ASSERT_TRUE(WaitFor([&] { return Doc()->StepCount() > 0; }));
    Frame()->UpdateCommandStates();
    ASSERT_FALSE(box->currentText().isEmpty());
    // File > New from the toolbar: an empty model, no step and no coordinates of the old view.
    QToolButton* fresh = ToolButtonOf(57600);
    ASSERT_NE(fresh, nullptr);
    ClickAt(Centre(fresh));
    ASSERT_TRUE(WaitFor([&] { return Doc() && !Doc()->HasElements() && Frame()->Pane().IsRunEnabled(); }));
    Settle();
    Frame()->UpdateCommandStates();
    EXPECT_EQ(Doc()->StepCount(), 0);
    EXPECT_EQ(box->currentText().toStdString(), "");
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(coords->text().toStdString(), gui::Str(109).toStdString());
}

TEST_F(PersonEvents, TheLegendRangeDialogOfARunningSolveLetsTheSolveGoOn) {
    Start();
    BuildBlock("dyna.Solve(200);");
    TypeLine("dyna.Solve(100000000);");
    ASSERT_TRUE(WaitFor([&] { return !Frame()->Pane().IsRunEnabled() && Iter_Now > 1000; }));
    // The Displace branch opened by its arrow, then a double click on its first component.
    CDispView* tree = Frame()->ModelFrame()->Tree();
    auto find = [&](const QString& text) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == text) return *it;
        return nullptr;
    };
    ASSERT_TRUE(WaitFor([&] { return find("Displace") != nullptr; }));
    QRect row = tree->visualItemRect(find("Displace"));
    ClickAt(tree->viewport()->mapToGlobal(QPoint(row.left() - tree->indentation() / 2, row.center().y())));
    ASSERT_TRUE(WaitFor([&] { return find("Ux") != nullptr && find("Displace")->isExpanded(); }, 10000));
    bool shown = false, wentOn = false;
    WhenShown([](QWidget* w) { return w->windowTitle() == "Color Bar Setting"; },
              [&](QWidget* dialog) {
                  shown = true;
                  EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 10000));
                  // While the dialog is open the solve goes on and commits its steps.
                  const std::int32_t held = Iter_Now;
                  const std::int64_t steps = Doc()->StepCount();
                  wentOn = WaitFor([&] { return Iter_Now > held + 2000 && Doc()->StepCount() > steps + 2; },
                                   30000);
                  QPointer<QWidget> open(dialog);
                  for (int attempt = 0; attempt < 5 && open && open->isVisible(); ++attempt) {
                      Xdo({"key", "Escape"});
                      WaitFor([&] { return !open || !open->isVisible(); }, 2000);
                  }
              });
    row = tree->visualItemRect(find("Ux"));
    MoveTo(tree->viewport()->mapToGlobal(QPoint(row.left() + 30, row.center().y())));
    Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
    EXPECT_TRUE(WaitFor([&] { return shown; }, 20000));
    EXPECT_TRUE(wentOn) << "the solve stood still at cycle " << Iter_Now;
    Frame()->Action(32792)->trigger();  // Cancel Task
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    Settle();

    // Typed, locked and confirmed with Enter, the range becomes the legend's.
    bool typed = false;
    WhenShown([](QWidget* w) { return w->windowTitle() == "Color Bar Setting"; },
              [&](QWidget* dialog) {
                  EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 10000));
                  auto* low = dialog->findChild<QLineEdit*>("1004");
                  auto* high = dialog->findChild<QLineEdit*>("1005");
                  ASSERT_TRUE(low && high);
                  for (auto [edit, text] : {std::pair{low, "-0.25"}, std::pair{high, "0.5"}}) {
                      ClickAt(Centre(edit));
                      Xdo({"key", "ctrl+a"});
                      Xdo({"type", "--", text});
                  }
                  auto* lock = dialog->findChild<QCheckBox*>("1008");
                  ASSERT_NE(lock, nullptr);
                  ClickAt(Centre(lock));
                  EXPECT_TRUE(lock->isChecked());
                  ClickAt(Centre(high));
                  QPointer<QWidget> open(dialog);
                  Xdo({"key", "Return"});
                  typed = WaitFor([&] { return !open || !open->isVisible(); }, 5000);
              });
    ASSERT_TRUE(WaitFor([&] { return find("Ux") != nullptr; }, 10000));
    row = tree->visualItemRect(find("Ux"));
    MoveTo(tree->viewport()->mapToGlobal(QPoint(row.left() + 30, row.center().y())));
    Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(WaitFor([&] { return typed; }, 20000));
    UniRst::CUniResultSvr* server = Doc()->m_pResultSvr;
    std::lock_guard lock(server->m_csResult);
    ASSERT_FALSE(server->m_vRangeMin.empty());
    EXPECT_EQ(server->m_vRangeMin[0][0], -0.25);
    EXPECT_EQ(server->m_vRangeMax[0][0], 0.5);
    EXPECT_EQ(server->m_vRangeUser[0][0], 1);
    EXPECT_EQ(server->m_vRangeLock[0][0], 1);
    EXPECT_DOUBLE_EQ(server->m_vRangeScale[0][0], 1 / 0.75);
}

TEST_F(PersonEvents, AResultFileThatCannotBeReadIsNamedAndChangesNothing) {
    Start();
    BuildBlock("dyna.Set(\"Msr_Out 1\"); dyna.Solve(300);");
    fs::path stream;
    for (const auto& entry : fs::directory_iterator(m_config))
        if (fs::exists(entry.path() / "StonevaResult.msr")) stream = entry.path() / "StonevaResult.msr";
    ASSERT_FALSE(stream.empty());
    const fs::path junk = m_config / "junk.uvr";
    {
        std::ofstream out(junk, std::ios::binary);
        out << "not a result pair at all";
    }
    std::ofstream(m_config / "junk.uvi", std::ios::binary) << "nor its index";
    const CDispDocState& s = Doc()->DispState();
    m_bBoxesExpected = true;
    // File > Import > Result, the file typed into its dialog: first the stream, then the junk.
    for (const fs::path& file : {stream, junk}) {
        bool chosen = false;
        WhenShown([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                  [&](QWidget* dialog) {
                      EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 10000));
                      Xdo({"type", "--delay", "2", QString::fromStdString(file.string())});
                      Xdo({"key", "Return"});
                      chosen = true;
                  });
        ASSERT_TRUE(WaitFor([&] { return Frame()->Action(32772)->isEnabled(); }, 20000));
        Frame()->Action(32772)->trigger();
        ASSERT_TRUE(chosen) << file;
        Settle();
        if (file == stream) {
            ASSERT_EQ(s.m_iResultSource, 0);
            ASSERT_EQ(Doc()->StepCount(), 3);
            Doc()->ShowStep(1);
        }
    }
    ASSERT_TRUE(WaitFor([&] { return !m_vBoxTexts.empty(); }, 10000));
    EXPECT_EQ(m_vBoxTexts.size(), 1u);
    EXPECT_NE(m_vBoxTexts.back().find("The result file " + junk.string() + " cannot be imported: "),
              std::string::npos)
        << m_vBoxTexts.back();
    // The stream stays the shown result, at the step it showed.
    EXPECT_EQ(s.m_iResultSource, 0);
    EXPECT_EQ(Doc()->StepCount(), 3);
    EXPECT_EQ(s.m_nShownStep, 1);
    EXPECT_EQ(Doc()->m_oDisplay.m_strTitle, "Ux, Step: 1");
}

TEST_F(PersonEvents, TheModelIsNotClosedUnderAnOpenSelectionSheet) {
    Start();
    BuildBlock("");
    m_bBoxesExpected = true;
    QMenuBar* bar = Frame()->menuBar();
    // File > Close as a person chooses it: the menu title, then the item.
    auto fileClose = [&] {
        QAction* title = bar->actions().front();
        ClickAt(bar->mapToGlobal(bar->actionGeometry(title).center()));
        QMenu* file = title->menu();
        ASSERT_TRUE(WaitFor([&] { return file->isVisible(); }, 10000));
        Settle();
        ClickAt(file->mapToGlobal(file->actionGeometry(Frame()->Action(57602)).center()));
    };
    // The sheet of a script's pick (the engine waits for it) and of the Nodal Info command.
    for (const bool script : {true, false}) {
        m_vBoxTexts.clear();
        bool acted = false;
        WhenShown(SheetShown, [&](QWidget* sheet) {
            Aside(sheet);
            fileClose();
            EXPECT_TRUE(WaitFor([&] { return !m_vBoxTexts.empty(); }, 10000));
            EXPECT_TRUE(Doc() && Doc()->HasElements()) << "the model stays";
            ClickButton(sheet, "Cancel", true);
            acted = true;
        });
        if (script) {
            TypeLine("sel.pick(\"node\"); print(\"pick over\");");
            EXPECT_TRUE(WaitFor([&] { return Count("pick over\r\n") == 1; }, 30000)) << Shown();
        } else {
            ASSERT_TRUE(WaitFor([&] { return Frame()->Action(32783)->isEnabled(); }, 20000));
            Frame()->Action(32783)->trigger();
        }
        EXPECT_TRUE(WaitFor([&] { return acted; }, 30000)) << script;
        ASSERT_EQ(m_vBoxTexts.size(), 1u) << script;
        EXPECT_EQ(m_vBoxTexts[0],
                  "The selection page is still open: finish or cancel it before the model is closed.");
        EXPECT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }, 20000)) << "the engine is free";
        Settle();
    }
    // With the sheet gone the model closes.
    const int asked = m_iSaveAsked;
    fileClose();
    EXPECT_TRUE(WaitFor([&] { return Doc() == nullptr; }, 20000));
    EXPECT_EQ(m_iSaveAsked, asked + 1);
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "Tovrix") << "no document's name";
    // With no model no engine runs: a typed command stays in the box, the run button is off, and
    // the command runs once a new model is there.
    TypeLine("print(\"typed without a model\")");
    Settle();
    EXPECT_EQ(Frame()->PaneView()->CommandBox()->currentText().toStdString(),
              "print(\"typed without a model\")");
    EXPECT_TRUE(WaitFor([&] { return !Frame()->PaneView()->RunButton()->isEnabled(); }, 5000));
    ClickAt(Centre(ToolButtonOf(57600)));
    ASSERT_TRUE(WaitFor([&] { return Doc() && Frame()->Pane().IsRunEnabled(); }, 20000));
    ASSERT_TRUE(WaitFor([&] { return Frame()->PaneView()->RunButton()->isEnabled(); }, 5000));
    ClickAt(Centre(Frame()->PaneView()->RunButton()));
    EXPECT_TRUE(WaitFor([&] { return Count("typed without a model\r\n") == 1; }, 20000)) << Shown();
}

// Step numbers typed into the step box (its text selected or deleted first) while a solve
// publishes a step every 200 cycles stay as typed until Return or leaving the box, also when they
// start several listed step numbers ("2" among 2, 20 to 29 and 200 on); Return shows the step
// typed; once the box is left it follows the shown step again, and when the solve ends it reads
// the step the view shows.
TEST_F(PersonEvents, AStepTypedDuringASolveStaysUntilReturnShowsIt) {
    Start();
    TypeLine(
        "kelmor.GenBrick3D(4, 2, 2, 4, 2, 2, 1); kelmor.SetModel(\"linear\"); "
        "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); kelmor.FixV(\"xyz\", 0, \"x\", -0.001, 0.001); "
        "dyna.Set(\"Output_Interval 200\"); dyna.Solve(100000000);");
    ASSERT_TRUE(WaitFor([&] { return Doc()->StepCount() > 210; }, 120000)) << Doc()->StepCount();
    QComboBox* box = Frame()->StepBox();
    QLineEdit* edit = box->lineEdit();
    ClickAt(Centre(edit));
    ASSERT_TRUE(WaitFor([&] { return edit->hasFocus(); }, 5000));
    auto stepsGoOn = [&] {
        const std::int64_t from = Doc()->StepCount();
        return WaitFor([&] { return Doc()->StepCount() >= from + 5; }, 30000);
    };
    struct Case {
        QStringList keys;   // xdotool key names, then what is typed
        const char* typed;  // the text typed
        const char* reads;  // what the box reads while the steps go on
    };
    const Case cases[] = {
        {{"End", "shift+Home", "BackSpace"}, "2", "2"},
        {{}, "3", "23"},
        {{"BackSpace", "BackSpace"}, "200", "200"},
        {{"End", "shift+Home"}, "2", "2"},
    };
    for (const Case& c : cases) {
        if (!c.keys.isEmpty()) Xdo(QStringList{"key"} + c.keys);
        Xdo({"type", "--delay", "20", c.typed});
        ASSERT_TRUE(stepsGoOn()) << c.typed;
        EXPECT_EQ(edit->text().toStdString(), c.reads) << "typed " << c.typed;
        EXPECT_EQ(edit->cursorPosition(), edit->text().size()) << "typed " << c.typed;
        EXPECT_TRUE(edit->hasFocus()) << "typed " << c.typed;
    }
    // Paused, so that no newer step takes the view at once: Return shows step 2.
    const std::size_t paused = Count("Script paused by user.");
    ClickAt(Centre(ToolButtonOf(32790)));
    ASSERT_TRUE(WaitFor([&] { return Count("Script paused by user.") > paused; }, 10000));
    QTest::qWait(300);
    Settle();
    EXPECT_EQ(edit->text().toStdString(), "2");
    ClickAt(Centre(edit));
    Xdo({"key", "End", "Return"});
    EXPECT_TRUE(WaitFor([&] { return Doc()->DispState().m_nShownStep == 2; }, 5000))
        << Doc()->DispState().m_nShownStep;
    EXPECT_EQ(edit->text().toStdString(), "2");
    // Typed again, then left for the view: the box reads the shown step at once, and follows the
    // steps the solve shows.
    Xdo({"type", "--delay", "20", "7"});
    EXPECT_EQ(edit->text().toStdString(), "27");
    ClickAt(Centre(View()));
    EXPECT_EQ(edit->text().toStdString(), "2");
    ClickAt(Centre(ToolButtonOf(32790)));  // Continue
    ASSERT_TRUE(stepsGoOn());
    Settle();
    EXPECT_EQ(edit->text().toStdString(), std::to_string(Doc()->DispState().m_nShownStep));
    Frame()->Action(32792)->trigger();  // Cancel Task breaks the solve
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    QTest::qWait(300);
    Settle();
    EXPECT_EQ(Doc()->DispState().m_nShownStep, Doc()->StepCount() - 1);
    EXPECT_EQ(edit->text().toStdString(), std::to_string(Doc()->DispState().m_nShownStep))
        << "the view's title: " << Doc()->m_oDisplay.m_strTitle;
}

TEST_F(PersonEvents, ANewModelWhilePausedReplacesTheOldOne) {
    Start();
    int forced = 0;
    // The person answers Yes to "The script is running ... terminate anyway?".
    m_app->m_fnAskYesNo = [&](const QString&) {
        ++forced;
        return true;
    };
    // Paused with no command running (the pause holds the run button), and paused in a solve.
    for (const bool solving : {false, true}) {
        BuildBlock("");
        if (solving) {
            TypeLine("dyna.Solve(100000000);");
            ASSERT_TRUE(WaitFor([&] { return !Frame()->Pane().IsRunEnabled() && Iter_Now > 100; }));
        }
        const std::size_t paused = Count("Script paused by user.");
        ClickAt(Centre(ToolButtonOf(32790)));
        ASSERT_TRUE(WaitFor([&] { return Count("Script paused by user.") > paused; }, 10000));
        Frame()->UpdateCommandStates();
        ASSERT_FALSE(Frame()->Pane().IsRunEnabled());
        const int asked = forced;
        ClickAt(Centre(ToolButtonOf(57600)));
        EXPECT_EQ(forced, asked + 1) << solving;
        EXPECT_TRUE(
            WaitFor([&] { return Doc() && !Doc()->HasElements() && Frame()->Pane().IsRunEnabled(); }, 20000))
            << solving;
        Settle();
        // The new model takes commands.
        EXPECT_TRUE(
            TypeAndWait(QString("print(\"fresh %1\");").arg(solving), "fresh " + std::to_string(solving)))
            << solving;
    }
}

TEST_F(PersonEvents, FullSightFramesABlockMovedBySolve) {
    Start();
    // A block carried 0.6 m along x and 0.4 m along y by fixed velocities: its result is drawn
    // displaced (at scale 1) and the rotation centre follows it to the displayed box.
    ASSERT_TRUE(TypeAndWait(
        "kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1); kelmor.SetModel(\"linear\"); "
        "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); dyna.Set(\"If_Virtural_Mass 0\"); "
        "kelmor.SetLocalDamp(0); "
        "dyna.Set(\"Time_Step 1e-4\"); kelmor.FixV(\"x\", 2.4, \"x\", -1, 2); kelmor.FixV(\"y\", 1.6, \"x\", "
        "-1, 2); "
        "kelmor.FixV(\"z\", 0, \"x\", -1, 2); dyna.Set(\"Output_Interval 1000000\"); dyna.DynaCycle(0.25); "
        "print(\"moved \" + kelmor.GetNodeValue(kelmor.GetNodeID(1, 1, 1), \"Displace\", 2).toFixed(2));",
        "moved 0.40\r\n"));
    ASSERT_TRUE(WaitFor([&] { return Doc()->StepCount() >= 1; }));
    CDispView* tree = Frame()->ModelFrame()->Tree();
    QTreeWidgetItem* full = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == "Full Sight") full = *it;
    ASSERT_NE(full, nullptr);
    ClickAt(tree->viewport()->mapToGlobal(tree->visualItemRect(full).center()));
    const QImage image = ViewPixels();
    ASSERT_FALSE(image.isNull());
    // The block's contour colour (one value: the first colour of the map, blue) left of the
    // legend: as far from the top as from the bottom, and clear of the left edge.
    int top = image.height(), bottom = -1, left = image.width();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() * 3 / 5; ++x) {
            const QColor c(image.pixel(x, y));
            if (c.blue() > 150 && c.red() < 60 && c.green() < 60) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
            }
        }
    ASSERT_GE(bottom, 0) << "the block is shown";
    EXPECT_GT(top, 5);
    EXPECT_NEAR(top, image.height() - 1 - bottom, 3) << "top " << top << " bottom " << bottom;
    EXPECT_GT(left, 5);
}

TEST_F(PersonEvents, ADocumentSavedByTheConsoleOpensWithItsStepsShown) {
    const fs::path model = m_config / "column.qvx";
    const fs::path script = m_config / "column.js";
    std::ofstream(script) << "kelmor.GenBrick3D(4, 2, 2, 8, 4, 4, 1); kelmor.SetModel(\"linear\");\n"
                             "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);\n"
                             "kelmor.FixV(\"xyz\", 0, \"x\", -0.001, 0.001);\n"
                             "dyna.Set(\"Output_Interval 100\"); dyna.Solve(300);\n";
    QProcess console;
    console.setWorkingDirectory(QString::fromStdString(m_config.string()));
    console.start(TOVRIX_BIN_DIR "/tovrix-console",
                  {"--doc", QString::fromStdString(model.string()), QString::fromStdString(script.string())});
    ASSERT_TRUE(console.waitForFinished(120000));
    ASSERT_EQ(console.exitCode(), 0) << console.readAllStandardError().toStdString();
    ASSERT_TRUE(fs::exists(m_config / "column.uvr"));

    Start();
    bool chosen = false;
    WhenShown([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
              [&](QWidget* dialog) {
                  EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 10000));
                  Xdo({"type", "--delay", "2", QString::fromStdString(model.string())});
                  Xdo({"key", "Return"});
                  chosen = true;
              });
    ClickAt(Centre(View()));
    Xdo({"key", "ctrl+o"});
    ASSERT_TRUE(WaitFor([&] { return chosen && Doc() && Doc()->GetDocPath() == model.string(); }, 30000));
    Settle();
    // The three stored steps are listed, the newest is shown and the tree offers its items.
    ASSERT_EQ(Doc()->StepCount(), 3);
    EXPECT_EQ(Doc()->DispState().m_nShownStep, 2);
    EXPECT_EQ(Frame()->StepBox()->currentText(), "2");
    EXPECT_NE(Doc()->m_oDisplay.m_strTitle.find("Step: 300,"), std::string::npos)
        << Doc()->m_oDisplay.m_strTitle;
    bool displace = false;
    for (QTreeWidgetItemIterator it(Frame()->ModelFrame()->Tree()); *it; ++it)
        if ((*it)->text(0) == "Displace") displace = true;
    EXPECT_TRUE(displace);
}

TEST_F(PersonEvents, ANewModelGetsBackTheRoomTheOutputPaneHadBeforeTheOldWasClosed) {
    // A second session: the layout of the first is restored from the profile.
    Start();
    m_app->SaveWorkspaceState();
    m_app.reset();
    Start();
    BuildBlock("");
    QDockWidget* pane = Frame()->OutputDock();
    ASSERT_NE(pane, nullptr);
    const int paneHeight = pane->height();
    const int frameHeight = Frame()->ModelFrame()->height();
    ASSERT_GT(frameHeight, paneHeight / 2);
    auto sameRoom = [&] {
        return Frame()->ModelFrame() && std::abs(pane->height() - paneHeight) <= 2 &&
               std::abs(Frame()->ModelFrame()->height() - frameHeight) <= 2;
    };
    // File > New from the toolbar straight over the model, then File > Close and New again.
    QToolButton* fresh = ToolButtonOf(57600);
    ASSERT_NE(fresh, nullptr);
    ClickAt(Centre(fresh));
    ASSERT_TRUE(WaitFor([&] { return Doc() && !Doc()->HasElements() && Frame()->Pane().IsRunEnabled(); }));
    EXPECT_TRUE(WaitFor(sameRoom, 5000)) << "pane " << pane->height() << " of " << paneHeight;

    QMenuBar* bar = Frame()->menuBar();
    QAction* title = bar->actions().front();
    ClickAt(bar->mapToGlobal(bar->actionGeometry(title).center()));
    QMenu* file = title->menu();
    ASSERT_TRUE(WaitFor([&] { return file->isVisible(); }, 10000));
    Settle();
    ClickAt(file->mapToGlobal(file->actionGeometry(Frame()->Action(57602)).center()));
    ASSERT_TRUE(WaitFor([&] { return !Doc(); }, 10000));
    // Without a model the pane fills the window.
    EXPECT_TRUE(WaitFor([&] { return pane->height() > frameHeight; }, 5000));
    fresh = ToolButtonOf(57600);
    ASSERT_NE(fresh, nullptr);
    ClickAt(Centre(fresh));
    ASSERT_TRUE(WaitFor([&] { return Doc() && Frame()->Pane().IsRunEnabled(); }));
    EXPECT_TRUE(WaitFor(sameRoom, 5000)) << "pane " << pane->height() << " of " << paneHeight;
}

TEST_F(PersonEvents, EscapeAtTheEditorsSaveQuestionKeepsTheEditorAndItsText) {
    Start();
    const fs::path script = m_config / "kept.js";
    std::ofstream(script) << "print(1);\n";
    m_app->NewScriptEditor(QString::fromStdString(script.string()));
    ASSERT_FALSE(m_app->Editors().empty());
    QPointer<gui::CScriptEditor> editor = m_app->Editors().back();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.data(), 10000));
    editor->move(Frame()->mapToGlobal(QPoint(40, 40)));
    Settle();
    ClickAt(Centre(editor->Edit()));
    Xdo({"key", "ctrl+End"});
    Xdo({"type", "--delay", "2", "// more"});
    ASSERT_TRUE(WaitFor([&] { return editor->Edit()->toPlainText().contains("// more"); }));
    // The question stays up for the keys; its parent is the editor.
    m_boxCloser->stop();
    auto closeThroughTheMenu = [&](const QString& key) {
        bool answered = false;
        WhenShown([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                  [&](QWidget* box) {
                      EXPECT_TRUE(QTest::qWaitForWindowExposed(box, 10000));
                      Xdo({"key", key});
                      answered = true;
                  });
        QMenuBar* bar = editor->menuBar();
        QAction* title = bar->actions().front();
        ClickAt(bar->mapToGlobal(bar->actionGeometry(title).center()));
        QMenu* file = title->menu();
        ASSERT_TRUE(WaitFor([&] { return file->isVisible(); }, 10000));
        Settle();
        QAction* close = nullptr;
        for (QAction* a : file->actions())
            if (a->text() == gui::Str(57602)) close = a;
        ASSERT_NE(close, nullptr);
        ClickAt(file->mapToGlobal(file->actionGeometry(close).center()));
        ASSERT_TRUE(WaitFor([&] { return answered; }, 10000));
        Settle();
    };
    closeThroughTheMenu("Escape");
    ASSERT_TRUE(editor && editor->isVisible()) << "Escape closed the editor";
    EXPECT_TRUE(editor->Edit()->toPlainText().contains("// more"));
    std::ifstream in(script);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "print(1);\n");
    // Return takes the default answer, Yes: the text is saved and the editor closes.
    closeThroughTheMenu("Return");
    EXPECT_TRUE(WaitFor([&] { return !editor; }, 10000));
    std::ifstream saved(script);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "print(1);\n// more");
}

// A DXF import of one polyline of 1,000,000 vertices (several seconds) ends when the person
// clicks Cancel Task while it reads or makes its curves: the script is broken, nothing after the
// import runs, and the program takes the next command.
TEST_F(PersonEvents, CancelTaskEndsALongDxfImport) {
    const fs::path drawing = m_config / "long.dxf";
    {
        std::ofstream out(drawing);
        const int n = 1000000;
        out << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n" << n << "\n70\n0\n";
        for (int i = 0; i < n; ++i) out << "10\n" << i * 0.01 << "\n20\n" << (i % 2) * 0.01 << "\n";
        out << "0\nENDSEC\n0\nEOF\n";
    }
    Start();
    TypeLine(QString("print(\"importing\"); geo.Import(\"dxf\", \"%1\"); print(\"imported\");")
                 .arg(QString::fromStdString(drawing.string())));
    ASSERT_TRUE(WaitFor([&] { return Count("importing\r\n") == 1; }, 30000)) << Shown();
    ASSERT_FALSE(Frame()->Pane().IsRunEnabled());
    QToolButton* cancel = ToolButtonOf(32792);
    ASSERT_NE(cancel, nullptr);
    ClickAt(Centre(cancel));
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }, 20000));
    Settle();
    EXPECT_NE(Shown().find("Script broken by user."), std::string::npos) << Shown();
    EXPECT_EQ(Count("imported\r\n"), 0u) << Shown();
    EXPECT_TRUE(TypeAndWait("print(\"after the import\");", "after the import\r\n"));
}

// The Task buttons clicked while no script runs: Pause marks itself and holds the run button,
// Jump Next and Cancel Task end the pause, and the idle engine drops their request within its
// 20 ms wait, so that their marks go without any other event. Read back from the buttons.
TEST_F(PersonEvents, TheTaskButtonsOfAnIdleEngineMarkAndClearTheirRequests) {
    Start();
    for (int request : {32791, 32792}) {
        QToolButton* button = ToolButtonOf(request);
        ASSERT_NE(button, nullptr);
        MoveTo(Centre(View()));  // no button under the mouse when read back
        QTest::qWait(100);
        Settle();
        const QImage unmarked = button->grab().toImage();
        const std::size_t paused = Count("Script paused by user.");
        ClickAt(Centre(ToolButtonOf(32790)));
        ASSERT_TRUE(WaitFor([&] { return Count("Script paused by user.") > paused; }, 5000));
        Settle();
        EXPECT_TRUE(Frame()->Action(32790)->isChecked());
        EXPECT_FALSE(Frame()->Pane().IsRunEnabled()) << "a pause holds the run button";
        ClickAt(Centre(button));
        EXPECT_TRUE(WaitFor(
            [&] { return !Frame()->Action(32790)->isChecked() && Frame()->Pane().IsRunEnabled(); }, 2000))
            << request;
        EXPECT_TRUE(WaitFor([&] { return !Frame()->Action(request)->isChecked(); }, 1000)) << request;
        EXPECT_EQ(Doc()->m_iRunFlags.load(), 0) << request;
        MoveTo(Centre(View()));
        QTest::qWait(100);
        Settle();
        EXPECT_EQ(button->grab().toImage(), unmarked) << request;
    }
    // Pause and Continue say so, and leave the run button enabled.
    ClickAt(Centre(ToolButtonOf(32790)));
    ASSERT_TRUE(WaitFor([&] { return !Frame()->Pane().IsRunEnabled(); }, 5000));
    ClickAt(Centre(ToolButtonOf(32790)));
    ASSERT_TRUE(WaitFor([&] { return Count("Script continued by user.") == 1; }, 5000));
    EXPECT_TRUE(Frame()->Pane().IsRunEnabled());
    EXPECT_NE(Shown().find("Script paused by user.\r\nScript continued by user.\r\n"), std::string::npos)
        << Shown();
    Screenshot("task_buttons_idle");
}

// View > Nodal Info... chosen as a person does: the sheet under its caption shows the selection
// page under its own; "Main Material:" lists "All" and the material names of the three groups,
// "2nd. Material:" "None" and the same names, each with the tree's swatch, the second list
// disabled for nodes. Elem Info... likewise, and Cancel opens no information dialog.
TEST_F(PersonEvents, TheInformationSheetsListTheMaterialsWithTheirSwatches) {
    Start();
    BuildBlock("");
    ASSERT_TRUE(TypeAndWait(
        "kelmor.SetGroupByID(2, 1, 10); kelmor.SetGroupByID(3, 11, 20); print(\"grouped\");", "grouped\r\n"));
    ASSERT_TRUE(WaitFor([&] { return Doc()->m_dem.m_aGroups.size() == 3; }, 10000));
    Settle();
    QMenuBar* bar = Frame()->menuBar();
    QAction* viewTitle = nullptr;
    for (QAction* a : bar->actions())
        if (a->menu() && a->menu()->actions().contains(Frame()->Action(32783))) viewTitle = a;
    ASSERT_NE(viewTitle, nullptr);
    const std::vector<QPixmap> images = gui::CreateNormalImages();
    for (const int command : {32783, 32784}) {
        bool acted = false;
        WhenShown(SheetShown, [&](QWidget* sheet) {
            acted = true;
            EXPECT_EQ(sheet->windowTitle(), command == 32783 ? "Nodal Infomation" : "Element Infomation");
            const QList<QLabel*> labels = sheet->findChildren<QLabel*>();
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
                return l->text() == "Select Objects" && l->isVisible();
            }));
            // The left panel's picture.
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
                return l->objectName() == "SelectionPicture" && l->isVisible() && !l->pixmap().isNull();
            }));
            auto* main = sheet->findChild<QComboBox*>("MainMaterial");
            auto* second = sheet->findChild<QComboBox*>("SecondMaterial");
            ASSERT_TRUE(main && second);
            ASSERT_EQ(main->count(), 4);
            ASSERT_EQ(second->count(), 4);
            EXPECT_EQ(main->itemText(0), "All");
            EXPECT_EQ(second->itemText(0), "None");
            for (int i = 1; i <= 3; ++i) {
                const QString name = QString::fromStdString(Doc()->m_dem.m_aMatInfo[i - 1].m_strName);
                EXPECT_EQ(main->itemText(i), name);
                EXPECT_EQ(second->itemText(i), name);
                EXPECT_EQ(
                    main->itemIcon(i).pixmap(16, 13).toImage().pixelColor(8, 6),
                    images[static_cast<std::size_t>(gui::kTreeIconCount + 2 + i - 1)].toImage().pixelColor(8,
                                                                                                           6))
                    << i;
            }
            EXPECT_TRUE(main->isEnabled());
            EXPECT_FALSE(second->isEnabled()) << "nodes and elements pick no second material";
            sheet->grab().save(QString(TOVRIX_SCREEN_DIR) + "/information_sheet.png");
            ClickButton(sheet, "Cancel", true);
        });
        ClickAt(bar->mapToGlobal(bar->actionGeometry(viewTitle).center()));
        ASSERT_TRUE(WaitFor([&] { return viewTitle->menu()->isVisible(); }, 10000));
        Settle();
        ClickAt(viewTitle->menu()->mapToGlobal(
            viewTitle->menu()->actionGeometry(Frame()->Action(command)).center()));
        EXPECT_TRUE(WaitFor([&] { return acted; }, 20000)) << command;
        Settle();
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && qobject_cast<QDialog*>(w)) << "no dialog after Cancel";
    }
}
