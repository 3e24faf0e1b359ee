// The GUI program's windows in-process: start-up, the main frame, the output pane, the tree, the
// Task commands and closing during a solve. Each case starts the program with its own settings
// folder and saves a screenshot of the main window under gui_screens/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/gui/document/tovrix_doc.h"
#include "app/gui/frame/main_frame.h"
#include "app/gui/gui_strings.h"
#include "app/gui/output_pane_view.h"
#include "app/gui/tovrix_app.h"
#include "app/gui/views/disp_view.h"
#include "app/gui/views/model_frame.h"
#include "app/gui/views/model_view.h"
#include "app/gui/views/model_view_selection.h"
#include "gui_program.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "runtime/document/result_server.h"
#include "runtime/model/model.h"

namespace fs = std::filesystem;

namespace {

// The program with a settings folder of the case's own (tests/gui/gui_program.h).
class GuiProgram : public GuiProgramCase {};

std::vector<std::string> TopItems(CDispView* tree) {
    std::vector<std::string> texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts.push_back(tree->topLevelItem(i)->text(0).toStdString());
    return texts;
}

constexpr char kSolveSetup[] =
    "kelmor.GenBrick3D(4, 4, 4, 4, 4, 4, 1); kelmor.SetModel(\"linear\"); "
    "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); kelmor.FixVAuto(); dyna.Set(\"Gravity 0 0 -9.81\"); "
    "kelmor.ApplyGravity();";

}  // namespace

TEST_F(GuiProgram, StartsMaximisedWithToolbarsDockedPaneAndTheTree) {
    Start();
    CMainFrame* frame = Frame();
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_TRUE(frame->StandardBar()->isVisible());
    EXPECT_TRUE(frame->StepBar()->isVisible());
    EXPECT_EQ(frame->toolBarArea(frame->StandardBar()), Qt::TopToolBarArea);
    EXPECT_EQ(frame->dockWidgetArea(frame->OutputDock()), Qt::BottomDockWidgetArea);
    EXPECT_TRUE(frame->OutputDock()->isVisible());
    EXPECT_EQ(frame->CoordPane()->text().toStdString(), "Coordinates");
    EXPECT_EQ(frame->StepBox()->count(), 2);
    EXPECT_EQ(frame->StepBox()->itemText(0).toStdString(), "Begin");
    EXPECT_EQ(frame->StepBox()->itemText(1).toStdString(), "End");
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->m_oCommon.m_iLanguage, 0);
    EXPECT_EQ(Doc()->m_oCommon.m_pDispCtrl, &Frame()->ModelFrame()->Tree()->GetDispCtrl());
    EXPECT_EQ(
        TopItems(Frame()->ModelFrame()->Tree()),
        (std::vector<std::string>{"Sight", "View Control", "Group Visibility", "Type Visibility", "Render"}));
    EXPECT_EQ(frame->menuBar()->actions().front()->text().toStdString(), "&File");
    Screenshot("main_window");
}

TEST_F(GuiProgram, LanguageIdOfChineseGivesChineseMenusAndLanguageOne) {
    WriteSetting("UiSettings/LangID", 2052);
    Start();
    EXPECT_EQ(Doc()->m_oCommon.m_iLanguage, 1);
    EXPECT_EQ(Frame()->menuBar()->actions().front()->text().toStdString(), "文件(&F)");
    EXPECT_EQ(TopItems(Frame()->ModelFrame()->Tree()).front(), "视图");
    EXPECT_EQ(Frame()->OutputDock()->windowTitle().toStdString(), "输出");
    Screenshot("chinese_menus");
}

TEST_F(GuiProgram, PrintInTheCommandBoxShowsTwoAndRecordsIt) {
    Start();
    const fs::path record = m_config / "record.log";
    ASSERT_TRUE(Frame()->Pane().StartRecording(record.string()));
    Type("print(1+1)");
    ASSERT_TRUE(WaitFor([&] { return Shown().find("2\r\n") != std::string::npos; }))
        << Shown() << "|" << Frame()->Pane().GetOutputText() << "|" << Frame()->Pane().IsRunEnabled();
    EXPECT_NE(Shown().find("> print(1+1)\r\n2\r\n"), std::string::npos);
    EXPECT_TRUE(Frame()->PaneView()->TextView()->toPlainText().contains("\n2\n"));
    Frame()->Pane().StopRecording();
    std::ifstream in(record, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_NE(bytes.str().find("2\r\n"), std::string::npos);
    Screenshot("print_command");
}

// A running command's text: its echo at once, then at most one showing a second (each repaints
// the whole window, on the cores the command's solve wants), and its last lines as it ends.
TEST_F(GuiProgram, ARunningCommandsTextIsShownOnceASecondAndItsLastLinesAsItEnds) {
    Start();
    int showings = 0;
    QObject::connect(Frame()->PaneView()->TextView()->document(), &QTextDocument::contentsChanged,
                     [&] { ++showings; });
    // About 2.5 s of a line every 10 ms.
    Type(
        "var t0 = Date.now(), n = 0; while (Date.now() - t0 < 2500) { if (Date.now() - t0 >= 10 * n) "
        "{ print('tick ' + n); ++n; } } print('ticks ' + n);");
    QElapsedTimer clock;
    clock.start();
    // No Drain here: the pane's own timing is what is under test.
    while (Shown().find("> var t0") == std::string::npos && clock.elapsed() < 20000) QTest::qWait(1);
    EXPECT_FALSE(Frame()->Pane().IsRunEnabled()) << "the echo is shown while the command runs";
    showings = 0;
    const qint64 echoed = clock.elapsed();
    while (!Frame()->Pane().IsRunEnabled() && clock.elapsed() < 60000) QTest::qWait(1);
    const qint64 ended = clock.elapsed();
    const int during = showings;
    while (Shown().find("\nticks ") == std::string::npos && clock.elapsed() < 60000) QTest::qWait(1);
    const qint64 last = clock.elapsed();
    EXPECT_LE(during, (ended - echoed) / 1000 + 1) << ended - echoed << " ms";
    EXPECT_GE(during, 1) << "the progress is shown during the run";
    EXPECT_LT(last - ended, 400) << "the last lines do not wait for the next second";
    // Every line is there, in order.
    const std::string shown = Shown();
    const std::size_t at = shown.find("\nticks ");
    ASSERT_NE(at, std::string::npos);
    const int ticks = std::stoi(shown.substr(at + 7));
    ASSERT_GT(ticks, 10);
    std::size_t from = 0;
    for (int i = ticks - 10; i < ticks; ++i) {
        from = shown.find("tick " + std::to_string(i) + "\r\n", from);
        ASSERT_NE(from, std::string::npos) << i;
    }
}

// The view of a model that a command makes, drawn here in 1 s as a large model is on a software
// renderer: a long solve waits for that drawing once it has run for a while, so that the rest of
// its cycles do not share the cores with it, and then goes on; the drawing shows the buttons and
// commands of the running command.
TEST_F(GuiProgram, ALongSolveWaitsForTheDrawingOfItsNewModelAndGoesOn) {
    Start();
    CModelView* view = Frame()->ModelFrame()->ModelView();
    const auto chained = view->m_fnDrawn;
    bool drawn = false, runOffAtDraw = false, saveOffAtDraw = false;
    int midDraw = -1, drawEnd = -1;  // the cycle count halfway through and at the end of the drawing
    view->m_fnDrawn = [&] {
        if (chained) chained();
        if (drawn || Doc()->m_oDisplay.m_oFacePrims.m_nPrimCount == 0) return;
        drawn = true;
        runOffAtDraw = !Frame()->PaneView()->RunButton()->isEnabled();
        saveOffAtDraw = !Frame()->Action(57603)->isEnabled();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        midDraw = Iter_Now;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        drawEnd = Iter_Now;
    };
    Type(QString(kSolveSetup) + " dyna.Solve(100000000);");
    ASSERT_TRUE(WaitFor([&] { return drawEnd >= 0 && Iter_Now > drawEnd + 100; })) << Shown();
    EXPECT_GT(midDraw, 0) << "the solve ran its first cycles beside the drawing";
    EXPECT_EQ(drawEnd, midDraw) << "then it waited for the drawing";
    EXPECT_TRUE(runOffAtDraw);
    EXPECT_TRUE(saveOffAtDraw);
    Frame()->Action(32792)->trigger();  // Cancel Task breaks the solve
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    view->m_fnDrawn = chained;
}

// A script that rebuilds its model and solves it for one cycle, again and again, does not wait
// for the drawing of each model (1.5 s here: a wait would cost more than it saves); each model is
// drawn as its solve ends.
TEST_F(GuiProgram, AOneCycleSolveDoesNotWaitForTheDrawingOfItsModelWhichIsDrawnAsItEnds) {
    Start();
    CModelView* view = Frame()->ModelFrame()->ModelView();
    const auto chained = view->m_fnDrawn;
    int slowDraws = 0, lastPrims = 0, drawnPrims = -1;
    // The first drawing of each new model (its face count differs from the model before) is slow.
    view->m_fnDrawn = [&] {
        if (chained) chained();
        const int prims = Doc()->m_oDisplay.m_oFacePrims.m_nPrimCount;
        if (prims == 0 || prims == lastPrims || slowDraws > 0) return;
        ++slowDraws;
        drawnPrims = prims;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    };
    for (int round = 0; round < 3; ++round) {
        slowDraws = 0;
        const std::string end = "solved " + std::to_string(round) + " in ";
        ASSERT_TRUE(RunAndWait(QString::fromStdString("dyna.Clear(); kelmor.GenBrick3D(2, 2, 2, 4, 4, " +
                                                      std::to_string(4 + round) +
                                                      ", 1); kelmor.SetModel(\"linear\"); "
                                                      "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); "
                                                      "var t0 = Date.now(); dyna.Solve(1); print('" +
                                                      end + "' + (Date.now() - t0) + ' ms');"),
                               end))
            << Shown();
        const std::string shown = Shown();
        EXPECT_LT(std::stoi(shown.substr(shown.rfind(end) + end.size())), 750) << "round " << round;
        ASSERT_TRUE(WaitFor([&] { return slowDraws == 1; }, 5000)) << "round " << round;
        Settle();
        const int prims = Doc()->m_oDisplay.m_oFacePrims.m_nPrimCount;
        EXPECT_EQ(drawnPrims, prims) << "the drawing showed the round's model; round " << round;
        lastPrims = prims;
    }
    view->m_fnDrawn = chained;
}

// While a command runs, the window is drawn at most once every Run_Draw_Gap_Ms, however often
// the model it rebuilds asks for it; as the command ends its last model is drawn.
TEST_F(GuiProgram, ARunningCommandDrawsTheWindowAtMostTenTimesASecond) {
    Start();
    CModelView* view = Frame()->ModelFrame()->ModelView();
    const auto chained = view->m_fnDrawn;
    int draws = 0;
    view->m_fnDrawn = [&] {
        if (chained) chained();
        ++draws;
    };
    Settle();
    draws = 0;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(
        RunAndWait("var t0 = Date.now(), n = 0; while (Date.now() - t0 < 1500) { dyna.Clear(); "
                   "kelmor.GenBrick3D(1, 1, 1, 1, 1, 1 + n % 3, 1); kelmor.SetModel(\"linear\"); ++n; } "
                   "print('rebuilt ' + n + ' times');",
                   "rebuilt "))
        << Shown();
    const qint64 ran = clock.elapsed();
    const std::string shown = Shown();
    const int rebuilt = std::stoi(shown.substr(shown.rfind("rebuilt ") + 8));
    if (rebuilt < 2 * (ran / CMainFrame::Run_Draw_Gap_Ms + 3))
        GTEST_SKIP() << "the models do not come faster than the drawings may (" << rebuilt << " in " << ran
                     << " ms)";
    EXPECT_LE(draws, ran / CMainFrame::Run_Draw_Gap_Ms + 3) << ran << " ms, " << rebuilt << " models";
    EXPECT_GE(draws, 3) << "the view is drawn during the command";
    // The last model is the one shown.
    ASSERT_TRUE(WaitFor(
        [&] { return Doc()->m_dem.m_aElems.size() == static_cast<std::size_t>(1 + (rebuilt - 1) % 3); },
        5000));
    view->m_fnDrawn = chained;
}

TEST_F(GuiProgram, PauseHoldsTheSolveUntilContinue) {
    Start();
    Type(QString(kSolveSetup) + " dyna.Solve(100000000);");
    ASSERT_TRUE(WaitFor([] { return Iter_Now > 200; }));
    Frame()->Action(32790)->trigger();  // Pause
    ASSERT_TRUE(WaitFor([&] { return Shown().find("Script paused by user.\r\n") != std::string::npos; }));
    Frame()->UpdateCommandStates();
    EXPECT_TRUE(Frame()->Action(32790)->isChecked());
    QTest::qWait(100);  // the cycle running at the pause ends at its poll
    const std::int32_t held = Iter_Now;
    QTest::qWait(300);
    EXPECT_EQ(Iter_Now, held);
    Frame()->Action(32790)->trigger();  // Continue
    EXPECT_TRUE(WaitFor([&] { return Shown().find("Script continued by user.\r\n") != std::string::npos; }));
    ASSERT_TRUE(WaitFor([&] { return Iter_Now > held + 100; }));
    Screenshot("pause_continue");
    Frame()->Action(32792)->trigger();  // Cancel Task breaks the solve
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
}

TEST_F(GuiProgram, ClosingDuringAPrintingSolveReturnsWithinFiveSeconds) {
    Start();
    int asked = 0;
    m_app->m_fnAskYesNo = [&](const QString&) {
        ++asked;
        return true;
    };
    // Twenty times: a new document, a solve that prints every 100 cycles, the close; the last
    // time by closing the main window.
    for (int round = 0; round < 20; ++round) {
        if (!Doc()) {
            ASSERT_NE(m_app->OpenDocumentFile(QString()), nullptr);
        }
        ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
        Type(QString(kSolveSetup) + " dyna.Solve(100000000);");
        ASSERT_TRUE(WaitFor([] { return Iter_Now > 300; })) << round;
        if (round == 0) Screenshot("solve_running");
        const auto start = std::chrono::steady_clock::now();
        if (round < 19) {
            EXPECT_TRUE(m_app->CloseDocument());
        } else {
            EXPECT_TRUE(Frame()->close());
            EXPECT_FALSE(Frame()->isVisible());
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << round;
        EXPECT_EQ(asked, round + 1);
        EXPECT_EQ(Doc(), nullptr);
        EXPECT_TRUE(Frame()->Pane().IsRunEnabled());
    }
}

// Bolts made one after another by a script: once the command ends, the model view draws every
// bar segment and the tree lists the bar tag beside the solid one.
TEST_F(GuiProgram, BoltsMadeByAScriptAreDrawnAndListedOnceItEnds) {
    Start();
    Type(
        "kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1); kelmor.SetModel(\"linear\"); "
        "kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0); "
        "for (var b = 0; b < 6; ++b) bar.CreateByCoord(\"blot\", [0.1, 0.3 + 0.25 * b, 1.1], "
        "[1.9, 0.3 + 0.25 * b, 1.1], 4); print(\"bolts made\");");
    ASSERT_TRUE(WaitFor([&] { return Shown().find("bolts made\r\n") != std::string::npos; })) << Shown();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    Settle();
    EXPECT_EQ(Doc()->GetModelElemCount(), 8u + 6u * 4u);
    EXPECT_EQ(Doc()->m_oDisplay.m_oBarPrims.m_nPrimCount, 6 * 4);
    CDispCtrl& ctrl = Frame()->ModelFrame()->Tree()->GetDispCtrl();
    ASSERT_EQ(ctrl.GetTagRoot()->m_vChildren.size(), 2u);
    EXPECT_EQ(ctrl.GetTagRoot()->m_vChildren[0]->m_sText, "SolidElem");
    EXPECT_EQ(ctrl.GetTagRoot()->m_vChildren[1]->m_sText, "Bar");
}

TEST_F(GuiProgram, AGmshModelSolvedListsItsGroupsTypesAndResultSteps) {
    // Two boxes, two physical volumes, meshed by the gmsh program.
    const fs::path geo = m_config / "two.geo", msh = m_config / "two.msh";
    std::ofstream(geo) << "SetFactory(\"OpenCASCADE\");\nMesh.MeshSizeMax = 0.5;\n"
                          "Box(1) = {0, 0, 0, 1, 1, 1};\nBox(2) = {0, 0, 1, 1, 1, 1};\n"
                          "Coherence;\nPhysical Volume(1) = {1};\nPhysical Volume(2) = {2};\n";
    const std::string command =
        "gmsh -3 -format msh2 -o '" + msh.string() + "' '" + geo.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << "gmsh (Debian package gmsh) must be installed";
    Start();
    Type(QString("kelmor.ImportGrid(\"gmsh\", \"%1\"); kelmor.SetModel(\"linear\"); "
                 "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); kelmor.FixVAuto(); "
                 "dyna.Set(\"Gravity 0 0 -9.81\"); kelmor.ApplyGravity(); dyna.Set(\"Output_Interval 100\"); "
                 "dyna.Solve(300); print(\"solved\");")
             .arg(QString::fromStdString(msh.string())));
    ASSERT_TRUE(WaitFor([&] { return Shown().find("solved\r\n") != std::string::npos; })) << Shown();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    Settle();
    CDispView* tree = Frame()->ModelFrame()->Tree();
    CDispCtrl& ctrl = tree->GetDispCtrl();
    ASSERT_EQ(ctrl.GetGroupRoot()->m_vChildren.size(), 2u);
    EXPECT_EQ(ctrl.GetGroupRoot()->m_vChildren[0]->m_iImage, ctrl.GetFirstSwatch());
    EXPECT_EQ(ctrl.GetGroupRoot()->m_vChildren[1]->m_iImage, ctrl.GetFirstSwatch() + 1);
    ASSERT_EQ(ctrl.GetTagRoot()->m_vChildren.size(), 1u);
    EXPECT_EQ(ctrl.GetTagRoot()->m_vChildren[0]->m_sText, "SolidElem");  // the tag of the kernel's solid run
    EXPECT_FALSE(ctrl.GetResultRoot()->m_vChildren.empty());
    const std::int64_t steps = Doc()->StepCount();
    EXPECT_EQ(steps, 3);  // cycles 100, 200 and 300
    EXPECT_EQ(Frame()->StepBox()->currentText().toStdString(), std::to_string(steps - 1));
    // The slider spans exactly the committed steps.
    Frame()->SliderButton()->menu()->popup(QPoint(200, 200));
    QApplication::processEvents();
    ASSERT_NE(Frame()->StepSlider(), nullptr);
    EXPECT_EQ(Frame()->StepSlider()->minimum(), 0);
    EXPECT_EQ(Frame()->StepSlider()->maximum(), steps - 1);
    EXPECT_EQ(Frame()->StepSlider()->size(), QSize(400, 40));
    Frame()->StepSlider()->setValue(0);  // shows step 0
    EXPECT_EQ(Doc()->DispState().m_nShownStep, 0);
    EXPECT_EQ(Frame()->StepBox()->currentText().toStdString(), "0");
    Frame()->SliderButton()->menu()->hide();
    // Keys go to an open popup first: the step box is typed into once the slider is gone.
    ASSERT_TRUE(WaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, 5000));
    Settle();
    ASSERT_TRUE(Frame()->StepBox()->isEnabled())
        << "steps " << Doc()->StepCount() << ", source " << Doc()->DispState().m_iResultSource << ", frame "
        << Frame()->isEnabled() << ", bar " << Frame()->StepBox()->parentWidget()->isEnabled() << ", action "
        << Frame()->Action(32849)->isEnabled() << ", box itself "
        << Frame()->StepBox()->testAttribute(Qt::WA_ForceDisabled);
    Frame()->StepBox()->lineEdit()->setFocus();
    Settle();
    // The step box: a number beyond the last step shows the last, a negative one step 0.
    struct StepCase {
        const char* typed;
        std::int64_t shown;
    };
    for (const StepCase& c :
         {StepCase{"7", 2}, StepCase{"-3", 0}, StepCase{"End", 2}, StepCase{"1x", 1}, StepCase{"Begin", 0}}) {
        QLineEdit* edit = Frame()->StepBox()->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(Doc()->DispState().m_nShownStep, c.shown)
            << c.typed << ": box reads \"" << edit->text().toStdString() << "\", enabled "
            << Frame()->StepBox()->isEnabled() << ", steps " << Doc()->StepCount() << ", boxes "
            << m_vBoxTexts.size();
    }
    Frame()->UpdateCommandStates();
    EXPECT_FALSE(Frame()->Action(32848)->isEnabled());  // no Step Back at step 0
    tree->expandAll();
    tree->scrollToItem(tree->WidgetItem(ctrl.GetGroupRoot()), QAbstractItemView::PositionAtTop);
    Screenshot("gmsh_model_tree");
}

TEST_F(GuiProgram, AUiModuleReceivesItsCodesInOrder) {
    // A module folder: the product's plug-ins and the recording module.
    const fs::path folder = m_config / "modules";
    fs::create_directories(folder);
    for (const char* name : {"pellun.tpq", "odrel.tpq"})
        fs::create_symlink(fs::path(TOVRIX_BIN_DIR) / name, folder / name);
    fs::copy_file(TOVRIX_UI_MODULE, folder / "recording.qxk");
    std::ofstream(folder / "broken.qxk") << "not a library";
    const fs::path record = m_config / "codes.txt";
    ::setenv("TOVRIX_UI_RECORD", record.c_str(), 1);
    WriteSetting("System/WorkDir", QString::fromStdString(m_config.string()));
    m_app = std::make_unique<CTovrixApp>();
    m_app->m_strModuleFolder = folder.string();
    m_app->m_fnAskSave = [](const QString&) { return 1; };
    std::vector<std::string> messages;
    m_app->m_fnMessage = [&](const QString& text) { messages.push_back(text.toStdString()); };
    ASSERT_TRUE(m_app->InitInstance({}));
    EXPECT_EQ(messages, std::vector<std::string>{"Error loading Dynamic Link Library.(broken.qxk)"});
    EXPECT_EQ(m_app->UiModules().Modules().size(), 1u);
    ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
    Settle();
    // Save (the module has data: 1, then 4), close (2), reopen (3 with its data, 7, then 8 once
    // the engine runs), then close (2).
    const fs::path data = m_config / "data.txt", model = m_config / "coded.qvx";
    ::setenv("TOVRIX_UI_DATA", data.c_str(), 1);
    Type("kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1);");
    ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
    Settle();
    ASSERT_TRUE(m_app->SaveDocument(QString::fromStdString(model.string())));
    // The saved document itself is not read again: it is closed first.
    EXPECT_EQ(m_app->OpenDocumentFile(QString::fromStdString(model.string())), Doc());
    ASSERT_TRUE(m_app->CloseDocument());
    ASSERT_NE(m_app->OpenDocumentFile(QString::fromStdString(model.string())), nullptr);
    ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
    Settle();
    EXPECT_EQ(Doc()->GetModelElemCount(), 8u);
    EXPECT_NE(Shown().find(" nodes readin.\r\n"), std::string::npos) << Shown();
    EXPECT_TRUE(m_app->CloseDocument());
    ::unsetenv("TOVRIX_UI_RECORD");
    ::unsetenv("TOVRIX_UI_DATA");
    std::ifstream in(record);
    std::vector<int> codes;
    int drawn = 0;
    for (int code; in >> code;) {
        // Code 9 follows every drawing of the model view: counted apart from the sequence.
        if (code == 9)
            ++drawn;
        else
            codes.push_back(code);
    }
    EXPECT_EQ(codes, (std::vector<int>{10, 0, 6, 8, 1, 4, 2, 3, 7, 8, 2}));
    EXPECT_GT(drawn, 0);
    std::ifstream loaded(data);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(loaded), {}), "recorded");
    EXPECT_TRUE(messages.size() == 1u) << messages.back();
}

// Saved as a second name, a named document leaves its pair as it was saved and unlocked; the
// steps that follow go with the new document, which holds the lock, and reach its pair when it is
// saved.
TEST_F(GuiProgram, SaveAsAnotherNameTakesTheLaterStepsAlong) {
    Start();
    auto solve = [&](const char* text, int steps) {
        Type(QString(text) + " print(\"solved\");");
        EXPECT_TRUE(WaitFor([&] { return Doc()->StepCount() == steps; }, 20000)) << Doc()->StepCount();
        EXPECT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
        Settle();
    };
    solve((std::string(kSolveSetup) + " dyna.Set(\"Output_Interval 100\"); dyna.Solve(200);").c_str(), 2);
    const fs::path a = m_config / "a.qvx", b = m_config / "b.qvx";
    ASSERT_TRUE(m_app->SaveDocument(QString::fromStdString(a.string())));
    ASSERT_TRUE(fs::exists(m_config / "a.uvr"));
    solve("dyna.Solve(100);", 3);
    ASSERT_TRUE(m_app->SaveDocument(QString::fromStdString(b.string())));
    const auto aData = fs::file_size(m_config / "a.uvr"), aIndex = fs::file_size(m_config / "a.uvi");
    solve("dyna.Solve(100);", 4);
    EXPECT_EQ(fs::file_size(m_config / "a.uvr"), aData) << "a step went to the old document's pair";
    EXPECT_EQ(fs::file_size(m_config / "a.uvi"), aIndex);
    ASSERT_TRUE(fs::exists(m_config / "b.uvi"));
    EXPECT_GT(fs::file_size(m_config / "b.uvi"), aIndex);
    CDocumentLock other;
    std::string why;
    EXPECT_FALSE(other.Take(b.string(), 0, why)) << "the new document is held";
    EXPECT_TRUE(other.Take(a.string(), 0, why)) << why;
    other.Release();
    // Each reopens with the steps it was saved with; the step after the last save went with the
    // document closed unsaved.
    ASSERT_TRUE(m_app->CloseDocument());
    for (const char* left : {"a.uvr.unsaved", "a.uvi.unsaved", "b.uvr.unsaved", "b.uvi.unsaved"})
        EXPECT_FALSE(fs::exists(m_config / left)) << left;
    for (const auto& [path, steps] : {std::pair{a, 2}, std::pair{b, 3}}) {
        ASSERT_NE(m_app->OpenDocumentFile(QString::fromStdString(path.string())), nullptr);
        ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
        Settle();
        EXPECT_EQ(Doc()->StepCount(), steps) << path;
        ASSERT_TRUE(m_app->CloseDocument());
    }
}

// A document's saved results change only when it is saved. Reopened and solved again, it keeps
// its pair while the new steps go apart: closed unsaved, the pair is as it was; saved under
// another name, the new document takes the new steps and the first keeps its own; saved, the
// pair is the new one. Saved under another name without a solve, it takes a copy of its pair.
TEST_F(GuiProgram, ANewSolveChangesTheSavedResultsOnlyWhenTheDocumentIsSaved) {
    Start();
    // The kernel's model is built again in each session (the same mesh, so the pair fits it), then
    // solved on.
    auto solve = [&](const char* text, int steps, bool build = true) {
        Type((build ? QString("dyna.Clear(); ") + kSolveSetup + " dyna.Set(\"Output_Interval 100\"); "
                    : QString()) +
             text + " print(\"solved\");");
        EXPECT_TRUE(WaitFor([&] { return Doc()->StepCount() == steps; }, 20000)) << Doc()->StepCount();
        EXPECT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
        Settle();
    };
    auto bytes = [&](const char* name) {
        std::ifstream in(m_config / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto open = [&](const fs::path& path, int steps) {
        ASSERT_NE(m_app->OpenDocumentFile(QString::fromStdString(path.string())), nullptr) << path;
        ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
        Settle();
        EXPECT_EQ(Doc()->StepCount(), steps) << path;
    };
    auto noneUnsaved = [&] {
        for (const auto& entry : fs::directory_iterator(m_config))
            EXPECT_EQ(entry.path().string().find(".unsaved"), std::string::npos) << entry.path();
    };
    solve("dyna.Solve(300);", 3);
    const fs::path a = m_config / "a.qvx", b = m_config / "b.qvx", c = m_config / "c.qvx";
    ASSERT_TRUE(m_app->SaveDocument(QString::fromStdString(a.string())));
    ASSERT_TRUE(m_app->CloseDocument());
    const std::string aData = bytes("a.uvr"), aIndex = bytes("a.uvi");

    // (i) Solved again and closed without saving.
    open(a, 3);
    solve("dyna.Solve(100);", 1);
    EXPECT_TRUE(bytes("a.uvr") == aData) << "the new run wrote into the saved pair";
    EXPECT_TRUE(fs::exists(m_config / "a.uvr.unsaved"));
    m_app->m_fnAskSave = [](const QString&) { return 1; };
    ASSERT_TRUE(m_app->CloseDocument());
    EXPECT_TRUE(bytes("a.uvr") == aData);
    EXPECT_TRUE(bytes("a.uvi") == aIndex);
    noneUnsaved();

    // (ii) Solved again and saved under another name.
    open(a, 3);
    solve("dyna.Solve(200);", 2);
    ASSERT_TRUE(m_app->SaveDocument(QString::fromStdString(b.string())));
    EXPECT_TRUE(bytes("a.uvr") == aData);
    EXPECT_EQ(Doc()->StepCount(), 2);
    ASSERT_TRUE(m_app->CloseDocument());
    noneUnsaved();
    open(b, 2);
    ASSERT_TRUE(m_app->CloseDocument());

    // Opened only and saved under another name: the copy has the pair's steps.
    open(a, 3);
    ASSERT_TRUE(m_app->SaveDocument(QString::fromStdString(c.string())));
    EXPECT_TRUE(bytes("c.uvr") == aData);
    EXPECT_TRUE(bytes("c.uvi") == aIndex);
    ASSERT_TRUE(m_app->CloseDocument());
    open(c, 3);
    ASSERT_TRUE(m_app->CloseDocument());

    // Solved again and saved by the Save command: the new steps are the document's; a solve after
    // that save leaves them as saved until the next.
    open(a, 3);
    solve("dyna.Solve(100);", 1);
    Frame()->Action(57603)->trigger();
    Settle();
    EXPECT_FALSE(Doc()->IsModified());
    const std::string saved = bytes("a.uvr");
    EXPECT_TRUE(saved != aData);
    solve("dyna.Solve(100);", 2, false);
    EXPECT_TRUE(bytes("a.uvr") == saved);
    ASSERT_TRUE(m_app->CloseDocument());
    noneUnsaved();
    open(a, 1);
    ASSERT_TRUE(m_app->CloseDocument());
    Screenshot("saved_results");
}

TEST_F(GuiProgram, TheResultImportReadsAnEarlierResultPairIntoANewModel) {
    Start();
    Type(QString(kSolveSetup) + " dyna.Set(\"Output_Interval 100\"); dyna.Solve(300); print(\"solved\");");
    ASSERT_TRUE(WaitFor([&] { return Shown().find("solved\r\n") != std::string::npos; })) << Shown();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    Settle();
    ASSERT_EQ(Doc()->StepCount(), 3);
    ASSERT_TRUE(m_app->CloseDocument());
    for (const char* ext : {".uvr", ".uvi"})
        fs::copy_file(m_config / (std::string("temprslt") + ext), m_config / (std::string("earlier") + ext));
    ASSERT_NE(m_app->OpenDocumentFile(QString()), nullptr);
    ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
    Frame()->UpdateCommandStates();
    EXPECT_FALSE(Frame()->Action(32772)->isEnabled()) << "no element yet";
    Type(QString(kSolveSetup));
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    // The model reaches the document through a posted notification: wait for its elements.
    ASSERT_TRUE(WaitFor([&] { return Doc()->HasElements(); }, 20000));
    Settle();
    Frame()->UpdateCommandStates();
    EXPECT_TRUE(Frame()->Action(32772)->isEnabled());
    // Another extension is refused and changes nothing.
    std::vector<std::string> boxes;
    Doc()->m_fnMessageBox = [&](const std::string& text, const std::string&, int) {
        boxes.push_back(text);
        return 0;
    };
    EXPECT_NE(Doc()->OnImportResult(QString::fromStdString((m_config / "earlier.txt").string())), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"Unidentified file format."});
    EXPECT_EQ(Doc()->StepCount(), 0);
    EXPECT_NE(Doc()->OnImportResult(QString::fromStdString((m_config / "earlier.UVR").string())), 0)
        << "the pair's name in another case does not exist";
    EXPECT_EQ(Doc()->OnImportResult(QString::fromStdString((m_config / "earlier.uvi").string())), 0);
    Settle();
    EXPECT_EQ(Doc()->StepCount(), 3);
    EXPECT_EQ(Frame()->StepBox()->currentText().toStdString(), "2");
    Screenshot("result_imported");
}

// Started with a file that is no model document, or with one that does not exist, the program
// says which file it could not read, in its language, and its start-up ends.
TEST_F(GuiProgram, ADocumentOnTheCommandLineThatCannotBeReadEndsTheStartUp) {
    const fs::path bad = m_config / "corrupt.qvx";
    std::ofstream(bad, std::ios::binary) << std::string(64, '\x7f');
    struct Case {
        fs::path file;
        int langId;
        const char* text;
    };
    const Case cases[] = {
        {bad, 1033, "Error! The model document %1 cannot be read."},
        {m_config / "missing.qvx", 1033, "Error! The model document %1 cannot be read."},
        {m_config / "missing.qvx", 2052, "错误！模型文档 %1 无法读取。"},
    };
    m_boxCloser->stop();
    for (const Case& c : cases) {
        std::vector<std::string> boxes;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(box->text().toStdString());
                box->done(QMessageBox::Ok);
            }
        });
        closer.start(100);
        WriteSetting("System/WorkDir", QString::fromStdString(m_config.string()));
        WriteSetting("UiSettings/LangID", c.langId);
        m_app = std::make_unique<CTovrixApp>();
        m_app->m_strModuleFolder = TOVRIX_BIN_DIR;
        EXPECT_FALSE(m_app->InitInstance({QString::fromStdString(c.file.string())})) << c.file;
        closer.stop();
        EXPECT_EQ(Doc(), nullptr) << c.file;
        const std::string expected =
            QString::fromUtf8(c.text).arg(QString::fromStdString(c.file.string())).toStdString();
        // The loader's own reason (an unknown format) may come first.
        ASSERT_FALSE(boxes.empty()) << c.file;
        EXPECT_EQ(boxes.back(), expected) << c.file;
        m_app.reset();
        QApplication::processEvents();
    }
    EXPECT_FALSE(fs::exists(m_config / "missing.qvx")) << "nothing is made in its place";
}

TEST_F(GuiProgram, ADocumentCutOffInItsUiRecordsOpensWithOneMessageAndItsModel) {
    Start();
    std::vector<std::string> messages;
    m_app->m_fnMessage = [&](const QString& text) { messages.push_back(text.toStdString()); };
    Type("kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1);");
    ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
    Settle();
    const fs::path model = m_config / "cut.qvx";
    ASSERT_TRUE(m_app->SaveDocument(QString::fromStdString(model.string())));
    ASSERT_TRUE(m_app->CloseDocument());
    // As an earlier build wrote it (no check section, 24 bytes, and 0 in place of the mark of a
    // build that writes one, at byte 8), without the end and version bytes: the record list is cut
    // off. (A document of this build cut so is refused as damaged.)
    fs::resize_file(model, fs::file_size(model) - 24 - 2);
    {
        std::fstream file(model, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(8);
        file.write("\0\0\0\0", 4);
    }
    ASSERT_NE(m_app->OpenDocumentFile(QString::fromStdString(model.string())), nullptr);
    ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
    Settle();
    EXPECT_EQ(messages, std::vector<std::string>{"Error reading UI data."});
    EXPECT_EQ(Doc()->GetModelElemCount(), 8u);
    EXPECT_EQ(Frame()->ModelFrame()->Tree()->GetDispCtrl().GetGroupRoot()->m_vChildren.size(), 1u);
    Screenshot("cut_document_opened");
    // An empty file is not read: it opens as an empty model under its name, with no message.
    messages.clear();
    const fs::path empty = m_config / "empty.qvx";
    std::ofstream(empty, std::ios::binary).flush();
    ASSERT_NE(m_app->OpenDocumentFile(QString::fromStdString(empty.string())), nullptr);
    ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
    Settle();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(Doc()->GetModelElemCount(), 0u);
    EXPECT_EQ(Doc()->Title(), "empty");
    EXPECT_EQ(Shown().find("0 elements, 0 nodes readin."), std::string::npos) << Shown();
}

namespace {

HTREEITEM FindData(HTREEITEM root, std::int64_t data) {
    for (const auto& child : root->m_vChildren) {
        if (child->m_nData == data) return child.get();
        if (HTREEITEM found = FindData(child.get(), data)) return found;
    }
    return nullptr;
}

// A point on the item's state image, the icon or the label (hit 1, 2 or 3).
QPoint PointOn(CDispView* tree, QTreeWidgetItem* item, int hit) {
    const QRect rect = tree->visualItemRect(item);
    for (int x = rect.left(); x < rect.right(); ++x) {
        const QPoint p(x, rect.center().y());
        if (tree->HitTest(p, nullptr) == hit) return p + QPoint(hit == 3 ? 10 : 3, 0);
    }
    return {};
}

}  // namespace

TEST_F(GuiProgram, TreeClicksToggleTheSwitchesAndSpaceOnTheColourFolderHidesExcavated) {
    Start();
    CDispView* tree = Frame()->ModelFrame()->Tree();
    CDispCtrl& ctrl = tree->GetDispCtrl();
    tree->expandAll();
    Settle();
    HTREEITEM frameItem = FindData(ctrl.GetRoot(), 203);
    ASSERT_NE(frameItem, nullptr);
    const bool shownBefore = Doc()->DispState().m_bShowFrame;
    QTreeWidgetItem* w = tree->WidgetItem(frameItem);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, PointOn(tree, w, 1));
    EXPECT_NE(Doc()->DispState().m_bShowFrame, shownBefore);
    EXPECT_EQ(ctrl.GetItemCheck(frameItem), shownBefore ? TS_UNCHECKED : TS_CHECKED);
    // A click on the label toggles nothing.
    w = tree->WidgetItem(frameItem);
    const QPoint label = PointOn(tree, w, 3);
    ASSERT_FALSE(label.isNull());
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // two clicks, not a double click
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, label);
    EXPECT_NE(Doc()->DispState().m_bShowFrame, shownBefore);

    // The space key on "Color Control" toggles hide-excavated and marks the folder.
    const bool hideBefore = Doc()->DispState().m_bHideExcavated;
    HTREEITEM colour = frameItem->m_pParent->m_pParent->m_vChildren[1].get();
    ASSERT_EQ(colour->m_sText, "Color Control");
    tree->setCurrentItem(tree->WidgetItem(colour));
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_NE(Doc()->DispState().m_bHideExcavated, hideBefore);
    EXPECT_EQ(ctrl.GetItemCheck(colour), hideBefore ? TS_UNCHECKED : TS_CHECKED);
    // On "Hide Excavated" it toggles the switch back.
    HTREEITEM hide = FindData(ctrl.GetRoot(), 206);
    ASSERT_EQ(hide->m_sText, "Hide Excavated");
    tree->setCurrentItem(tree->WidgetItem(hide));
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_EQ(Doc()->DispState().m_bHideExcavated, hideBefore);
    // A render mode moves the render radio mark.
    HTREEITEM contour = FindData(ctrl.GetRoot(), 213);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, PointOn(tree, tree->WidgetItem(contour), 1));
    EXPECT_EQ(Doc()->DispState().m_iRenderMode, 2);
    EXPECT_EQ(ctrl.GetItemCheck(FindData(ctrl.GetRoot(), 213)), TS_RADIO_ON);
    EXPECT_EQ(ctrl.GetItemCheck(FindData(ctrl.GetRoot(), 212)), TS_RADIO_OFF);
    Screenshot("tree_clicks");
}

TEST_F(GuiProgram, OutputWindowRuleDropsTheFirst4096CharactersBeyond0x7000) {
    struct Case {
        std::size_t before;
        bool trimmed;
    };
    for (const Case& c : {Case{0, false}, Case{0x7000, false}, Case{0x7001, true}}) {
        std::string shown(c.before, 'a');
        if (!shown.empty()) shown.back() = 'z';
        EXPECT_EQ(COutputPaneView::AppendShown(shown, "x\r\n"), c.trimmed) << c.before;
        EXPECT_EQ(shown.size(), c.before + 3 - (c.trimmed ? 4096 : 0)) << c.before;
        EXPECT_EQ(shown.substr(shown.size() - 3), "x\r\n");
    }
    // A multi-byte character across the cut goes whole, so the shown text starts at a character.
    std::string shown(4094, 'a');
    while (shown.size() <= 0x7000) shown += "\xE4\xB8\xAD";
    const std::size_t before = shown.size();
    EXPECT_TRUE(COutputPaneView::AppendShown(shown, "x"));
    EXPECT_EQ(shown.size(), before + 1 - 4094 - 3);
    EXPECT_EQ(shown.substr(0, 3), "\xE4\xB8\xAD");
}

// The script view object in the window: draw.point and draw.commit show one white point of five
// pixels over the model and fit the view; the images come from the window's own framebuffer.
TEST_F(GuiProgram, AScriptPointShowsWhiteOverTheModelAndTheViewFits) {
    Start();
    const std::string folder = m_config.string();
    auto whitePixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 200 && c.blue() > 200) ++count;
            }
        return count;
    };
    Type(QString::fromStdString("kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1); view.SaveJpeg('" + folder +
                                "/before.jpg'); draw.point(1, 2, 3); draw.commit(); view.SaveJpeg('" +
                                folder + "/after.jpg'); print('saved')"));
    ASSERT_TRUE(WaitFor([&] { return Shown().find("saved\r\n") != std::string::npos; })) << Shown();
    const QImage before(QString::fromStdString(folder + "/before.jpg"));
    const QImage after(QString::fromStdString(folder + "/after.jpg"));
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(after.size(), before.size());
    const int added = whitePixels(after) - whitePixels(before);
    EXPECT_GE(added, 9) << added;
    EXPECT_LE(added, 60) << added;
    // The fitted scene box holds the point: y up to 3 units (the model's 1 and the point's 2).
    const CDisplayRecords& d = Doc()->m_oDisplay;
    EXPECT_GE(d.m_vSceneMax[1], 2.0);
    EXPECT_GE(d.m_vSceneMax[2], 3.0);
    Type("draw.AutoZoom = 1");
    ASSERT_TRUE(WaitFor([&] {
        return Shown().find("Invalid type, should be true or false.") != std::string::npos;
    })) << Shown();
}

// The view object's turns and recording in the window: degrees and radians give one picture, and
// five recorded frames of the window's size (rounded down to multiples of 4) make the video.
TEST_F(GuiProgram, ScriptTurnsAndAVideoComeFromTheWindow) {
    Start();
    const std::string f = m_config.string();
    const std::string script =
        "kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1); view.SaveJpeg('F/plain.jpg');"
        "view.Rotate(90, 0, 0, 1); view.SaveJpeg('F/deg.jpg'); view.Rotate(-90, 0, 0, 1);"
        "view.RotateR(1.5707963267948966, 0, 0, 1); view.SaveJpeg('F/rad.jpeg');"
        "view.BeginRec('F/v', 25); for (var i = 0; i < 5; ++i) view.RecFrame();"
        "view.EndRec(); print('recorded')";
    Type(QString::fromStdString(script).replace("F/", QString::fromStdString(f + "/")));
    ASSERT_TRUE(WaitFor([&] { return Shown().find("recorded\r\n") != std::string::npos; })) << Shown();
    const QImage plain(QString::fromStdString(f + "/plain.jpg"));
    const QImage deg(QString::fromStdString(f + "/deg.jpg"));
    const QImage rad(QString::fromStdString(f + "/rad.jpeg"));
    ASSERT_FALSE(deg.isNull());
    ASSERT_EQ(rad.size(), deg.size());
    auto difference = [](const QImage& a, const QImage& b) {
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                       std::abs(p.blue() - q.blue());
            }
        return sum / (3.0 * a.width() * a.height());
    };
    EXPECT_LT(difference(deg, rad), 2.0);  // JPEG noise only
    EXPECT_GT(difference(deg, plain), 2.0);
    const int w = deg.width() & ~3, h = deg.height() & ~3;
    const auto bytes = fs::file_size(m_config / "v.avi");
    EXPECT_GE(bytes, 5u * w * h * 3);
    EXPECT_LT(bytes, 6u * w * h * 3);
}

// The tests need one QApplication for the whole program.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display (and leaves nothing for a leak checker to find).
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    CModelView::SetDefaultSurfaceFormat();
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

// PickFile shows the open dialog with the script's kind and extension as its first filter; the
// chosen path comes back as the script's result, a cancelled dialog gives undefined.
TEST_F(GuiProgram, PickFileShowsAFileDialogAndReturnsTheChosenPath) {
    Start();
    const fs::path chosen = m_config / "pick me.msh";
    std::ofstream(chosen) << "x";
    QStringList filters;
    bool accept = true;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        filters = dialog->nameFilters();
        if (accept) {
            // As a user types it into the name field.
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                name->setText(QString::fromStdString(chosen.string()));
            static_cast<QDialog*>(dialog)->accept();
        } else {
            static_cast<QDialog*>(dialog)->reject();
        }
    });
    answer.start(50);
    Type("print('picked ' + PickFile('a', 'Mesh', 'msh'))");
    ASSERT_TRUE(WaitFor([&] { return Shown().find("picked /") != std::string::npos; })) << Shown();
    EXPECT_NE(Shown().find("picked " + chosen.string() + "\r\n"), std::string::npos) << Shown();
    EXPECT_EQ(filters, QStringList({"Mesh (*.msh)", "All Files (*.*)"}));
    accept = false;
    Type("print('then ' + PickFile('a', 'Mesh', 'msh', false))");
    ASSERT_TRUE(WaitFor([&] { return Shown().find("then undefined\r\n") != std::string::npos; })) << Shown();
}

// view.Section() without arguments opens the section page beside the model view, as the menu's
// Section... does.
TEST_F(GuiProgram, ScriptSectionWithoutArgumentsOpensTheSectionPage) {
    Start();
    CModelView* view = Frame()->ModelFrame()->ModelView();
    ASSERT_EQ(view->m_pSectionSheet, nullptr);
    Type("kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1); view.Section(); print('asked')");
    ASSERT_TRUE(WaitFor([&] { return Shown().find("asked\r\n") != std::string::npos; })) << Shown();
    ASSERT_TRUE(WaitFor([&] { return view->m_pSectionSheet != nullptr; }, 10000));
    EXPECT_TRUE(view->m_pSectionSheet->isVisible());
}

// A model change, a finished pick and a finished section mark the document modified; a save
// or a cancelled sheet does not; closing a modified document asks whether to save it.
TEST_F(GuiProgram, PicksAndSectionsMarkTheDocumentModifiedAndClosingAsksToSave) {
    Start();
    EXPECT_FALSE(Doc()->IsModified()) << "a new document";
    Type("kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1);");
    ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
    Settle();
    EXPECT_TRUE(Doc()->IsModified()) << "the model changed";
    const fs::path model = m_config / "marked.qvx";
    ASSERT_TRUE(m_app->SaveDocument(QString::fromStdString(model.string())));
    EXPECT_FALSE(Doc()->IsModified());
    CModelView* view = Frame()->ModelFrame()->ModelView();
    view->ViewFront();
    Settle();
    // A cancelled pick leaves it clear, a finished one (interfaces too) sets it.
    for (int kind : {2, 3}) {
        for (bool finish : {false, true}) {
            QTimer::singleShot(0, [&, finish, kind] {
                auto* sheet = view->findChild<gui::CSelectionSheet*>();
                ASSERT_NE(sheet, nullptr);
                if (!finish) return sheet->reject();
                view->m_iPickMode = 1;
                view->PickRect(QRect(0, 0, view->width(), view->height()));
                if (kind == 3) view->m_vPickedInterfaces.assign(1, 0);
                sheet->OnFinish();
            });
            view->DoSelPick(kind);
            EXPECT_EQ(Doc()->IsModified(), finish) << kind;
        }
        ASSERT_TRUE(m_app->SaveDocument());
    }
    // The section sheet: cancelled, then accepted.
    for (bool accept : {false, true}) {
        view->OnViewSection();
        ASSERT_NE(view->m_pSectionSheet, nullptr);
        auto* sheet = qobject_cast<QDialog*>(view->m_pSectionSheet);
        accept ? sheet->accept() : sheet->reject();
        Settle();
        EXPECT_EQ(Doc()->IsModified(), accept);
    }
    // A script's section marks it too.
    ASSERT_TRUE(m_app->SaveDocument());
    EXPECT_FALSE(Doc()->IsModified());
    Type("view.Section(1, 1, 1, 0, 0, 0); print('cut')");
    ASSERT_TRUE(WaitFor([&] { return Shown().find("cut\r\n") != std::string::npos; })) << Shown();
    EXPECT_TRUE(WaitFor([&] { return Doc()->IsModified(); })) << "a scripted section";
    Screenshot("modified_section");
    // Cancel keeps the document, Save writes it and closes.
    m_app->m_fnAskSave = [&](const QString& name) {
        EXPECT_EQ(name, "marked.qvx");
        ++m_iSaveAsked;
        return 2;
    };
    EXPECT_FALSE(m_app->CloseDocument());
    EXPECT_NE(Doc(), nullptr);
    const auto before = fs::last_write_time(model);
    fs::last_write_time(model, before - std::chrono::hours(1));
    m_app->m_fnAskSave = [&](const QString&) {
        ++m_iSaveAsked;
        return 0;
    };
    EXPECT_TRUE(m_app->CloseDocument());
    EXPECT_EQ(Doc(), nullptr);
    EXPECT_GT(fs::last_write_time(model), before - std::chrono::hours(1)) << "saved before closing";
    EXPECT_EQ(m_iSaveAsked, 2);
    // Reopened, it is not modified, and closes without a question.
    ASSERT_NE(m_app->OpenDocumentFile(QString::fromStdString(model.string())), nullptr);
    ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
    Settle();
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(m_app->CloseDocument());
    EXPECT_EQ(m_iSaveAsked, 2);
}

// The mesh imports: each needs a model without elements, replaces the mesh, rebuilds the tree
// and takes the file's title; a file without elements says "File format error.".
TEST_F(GuiProgram, MeshImportsFillAnEmptyModelAndTakeTheFilesTitle) {
    Start();
    std::vector<std::string> boxes;
    Doc()->m_fnMessageBox = [&](const std::string& text, const std::string&, int) {
        boxes.push_back(text);
        return 0;
    };
    Frame()->UpdateCommandStates();
    for (int id : {32774, 32776, 32777, 32817}) EXPECT_TRUE(Frame()->Action(id)->isEnabled()) << id;
    EXPECT_FALSE(Frame()->Action(32772)->isEnabled());
    // A Gmsh file that holds no element is refused.
    const fs::path empty = m_config / "empty.msh";
    std::ofstream(empty) << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n0\n$EndNodes\n$Elements\n0\n"
                            "$EndElements\n";
    Doc()->OnImportMesh(32777, QString::fromStdString(empty.string()));
    Settle();
    EXPECT_EQ(boxes, std::vector<std::string>{"File format error."});
    EXPECT_EQ(Doc()->GetModelElemCount(), 0u);
    EXPECT_EQ(Doc()->Title(), "empty") << "the title follows the file whatever the result";
    // One hexahedron of physical group 7.
    const fs::path cube = m_config / "cube.msh";
    std::ofstream(cube) << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$PhysicalNames\n1\n3 7 \"rock\"\n"
                           "$EndPhysicalNames\n$Nodes\n8\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n"
                           "5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n$EndNodes\n$Elements\n1\n"
                           "1 5 2 7 1 1 2 3 4 5 6 7 8\n$EndElements\n";
    ASSERT_EQ(Doc()->OnImportMesh(32777, QString::fromStdString(cube.string())), 0);
    Settle();
    EXPECT_EQ(Doc()->GetModelElemCount(), 1u);
    EXPECT_NE(Shown().find("1 elements, 8 nodes readin.\r\n"), std::string::npos) << Shown();
    EXPECT_EQ(Doc()->Title(), "cube");
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "cube - " + gui::Str(57344).toStdString());
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Frame()->ModelFrame()->Tree()->GetDispCtrl().GetGroupRoot()->m_vChildren.size(), 1u);
    Frame()->UpdateCommandStates();
    for (int id : {32774, 32776, 32777, 32817}) EXPECT_FALSE(Frame()->Action(id)->isEnabled()) << id;
    EXPECT_TRUE(Frame()->Action(32772)->isEnabled());
    EXPECT_EQ(Doc()->ResultFileName(), "cube.uvr");
    Screenshot("gmsh_imported");
    // A GiD mesh into a new document: two materials, two groups. The save question names the
    // imported model by its title.
    QString asked;
    m_app->m_fnAskSave = [&](const QString& name) {
        asked = name;
        return 1;
    };
    ASSERT_TRUE(m_app->CloseDocument());
    EXPECT_EQ(asked, "cube");
    ASSERT_NE(m_app->OpenDocumentFile(QString()), nullptr);
    ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
    Settle();
    const fs::path gid = m_config / "plate.msh";
    std::ofstream(gid) << "MESH \"one\" dimension 3 ElemType Triangle Nnode 3\nCOORDINATES\n"
                          "1 0 0 0\n2 1 0 0\n3 0 1 0\n4 1 1 0\nEND COORDINATES\nELEMENTS\n"
                          "1 1 2 3 1\n2 2 4 3 2\nEND ELEMENTS\n";
    ASSERT_EQ(Doc()->OnImportMesh(32776, QString::fromStdString(gid.string())), 0);
    Settle();
    EXPECT_EQ(Doc()->GetModelElemCount(), 2u);
    EXPECT_EQ(Doc()->Title(), "plate");
    EXPECT_EQ(boxes.size(), 1u);
}

// Copy, cut and paste keys while the step box has the focus act on the step box's text.
TEST_F(GuiProgram, ClipboardKeysInTheStepBoxActOnItsText) {
    Start();
    // Steps to show: the box is enabled.
    Type(QString(kSolveSetup) + " dyna.Set(\"Output_Interval 100\"); dyna.Solve(300); print(\"solved\");");
    ASSERT_TRUE(WaitFor([&] { return Shown().find("solved\r\n") != std::string::npos; })) << Shown();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    Settle();
    QComboBox* box = Frame()->StepBox();
    ASSERT_TRUE(WaitFor([&] { return box->isEnabled(); }, 5000));
    QLineEdit* edit = box->lineEdit();
    ASSERT_NE(edit, nullptr);
    Frame()->activateWindow();
    edit->setFocus();
    Settle();
    edit->clear();
    QTest::keyClicks(edit, "12");
    edit->selectAll();
    QApplication::clipboard()->clear();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(QApplication::clipboard()->text(), "12");
    // A solve that publishes and shows steps while the person edits relists the box: what they
    // typed and selected stays.
    const int listed = box->count();
    Frame()->PaneView()->RunCommand("dyna.Solve(200); print(\"more\");");
    ASSERT_TRUE(WaitFor([&] { return Shown().find("more\r\n") != std::string::npos; })) << Shown();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    ASSERT_TRUE(WaitFor([&] { return box->count() > listed; }, 5000)) << box->count();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "12");
    EXPECT_EQ(edit->selectedText(), "12");
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "1212");
    // A cursor inside the text and a selection made backwards keep their places too.
    edit->setCursorPosition(2);
    Frame()->ListSteps(box->count() - 1);
    EXPECT_EQ(edit->cursorPosition(), 2);
    edit->setSelection(3, -2);
    Frame()->ListSteps(box->count() - 1);
    EXPECT_EQ(edit->selectedText(), "21");
    EXPECT_EQ(edit->cursorPosition(), 1);
}

// A message box asked for by a thread that holds the result lock is shown later, when the GUI
// thread is free; the asking thread does not wait for it (the GUI may be waiting for the lock).
TEST_F(GuiProgram, AMessageUnderTheResultLockIsQueuedAndTheThreadGoesOn) {
    Start();
    m_boxCloser->stop();
    QStringList boxes;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->done(QMessageBox::Ok);
        }
    });
    closer.start(50);
    UniRst::CUniResultSvr* server = Doc()->ResultServer();
    ASSERT_NE(server, nullptr);
    std::atomic<bool> returned{false};
    std::atomic<int> depth{-1};
    std::thread worker([&] {
        std::lock_guard lock(server->m_csResult);
        depth = DemV::ModelLockDepth();
        Doc()->ShowMessage("under the result lock", "", tovrix::MB_OK);
        returned = true;
    });
    // The worker returns without the GUI thread handling anything.
    for (int i = 0; i < 500 && !returned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(returned);
    worker.join();
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(DemV::ModelLockDepth(), 0);
    ASSERT_TRUE(WaitFor([&] { return !boxes.isEmpty(); }, 5000));
    EXPECT_EQ(boxes, QStringList{"under the result lock"});
}

// Jump Next skips the running call and the script goes on, also from a pause; Cancel Task
// breaks the script.
TEST_F(GuiProgram, JumpNextSkipsTheSolveAndCancelTaskBreaksTheScript) {
    Start();
    Type(QString(kSolveSetup) + " print('ready');");
    ASSERT_TRUE(WaitFor([&] { return Shown().find("ready\r\n") != std::string::npos; })) << Shown();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    for (bool paused : {false, true}) {
        const std::int32_t before = Iter_Now;
        Type("dyna.Solve(100000000); print('went on');");
        ASSERT_TRUE(WaitFor([before] { return Iter_Now > before + 300; }));
        if (paused) {
            Frame()->Action(32790)->trigger();
            ASSERT_TRUE(
                WaitFor([&] { return Shown().find("Script paused by user.\r\n") != std::string::npos; }));
        }
        Frame()->Action(32791)->trigger();  // Jump Next
        EXPECT_FALSE(Doc()->IsPaused());
        ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
        Settle();
        const std::string shown = Shown();
        const std::size_t skipped = shown.rfind("Script skipped by user.");
        ASSERT_NE(skipped, std::string::npos) << shown;
        EXPECT_NE(shown.find("went on\r\n", skipped), std::string::npos) << shown;
        EXPECT_FALSE(Doc()->IsSkipRequested());
    }
    const std::int32_t before = Iter_Now;
    Type("dyna.Solve(100000000); print('not reached');");
    ASSERT_TRUE(WaitFor([before] { return Iter_Now > before + 300; }));
    Frame()->Action(32792)->trigger();  // Cancel Task
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    Settle();
    EXPECT_NE(Shown().find("Script broken by user."), std::string::npos) << Shown();
    EXPECT_EQ(Shown().find("not reached\r\n"), std::string::npos);
    EXPECT_FALSE(Doc()->IsBreakRequested());
    Screenshot("jump_next_cancel");
}

// A model of particles alone, solved: its result steps reach the window, and the velocity
// component Vx picked in the tree shows as contours of the particles whose legend spans the
// kernel's least and greatest Vx.
TEST_F(GuiProgram, AParticleModelShowsItsVelocityContours) {
    Start();
    Type(
        "dyna.Set(\"Gravity 0 -9.81 0\"); dyna.Set(\"If_Virtural_Mass 0\"); dyna.Set(\"Time_Step 1e-4\"); "
        "for (var i = 0; i < 20; ++i) sabulo.SingleCreate(1, 1, 0.1, 0.25 * i, 0.05 * (i % 3), 0); "
        "sabulo.SetMat(2500, 1e7, 0.25, 0, 0, 30, 0, 0); sabulo.SetModel(\"linear\"); "
        "for (var i = 1; i <= 20; ++i) sabulo.SetParticleValue(i, \"Velocity\", 0.05 + 0.01 * i, 1); "
        "dyna.Set(\"Output_Interval 50\"); dyna.Solve(100); print(\"solved\");");
    ASSERT_TRUE(WaitFor([&] { return Shown().find("solved\r\n") != std::string::npos; })) << Shown();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    Settle();
    ASSERT_EQ(Doc()->StepCount(), 2);
    CDispView* tree = Frame()->ModelFrame()->Tree();
    CDispCtrl& ctrl = tree->GetDispCtrl();
    HTREEITEM vx = nullptr;
    for (const auto& var : ctrl.GetResultRoot()->m_vChildren)
        if (var->m_sText == "Velocity" && !var->m_vChildren.empty()) vx = var->m_vChildren[0].get();
    ASSERT_NE(vx, nullptr) << "no Velocity in the result tree";
    ASSERT_EQ(vx->m_sText, "Vx");
    tree->expandAll();
    Settle();
    tree->scrollToItem(tree->WidgetItem(vx));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, PointOn(tree, tree->WidgetItem(vx), 1));
    Settle();
    EXPECT_EQ(Doc()->DispState().m_iShowMode, 1);
    EXPECT_EQ(ctrl.GetItemCheck(vx), TS_RADIO_ON);
    double lo = 1e300, hi = -1e300;
    for (const Ball& b : Balls) {
        lo = std::min(lo, b.Velocity[0]);
        hi = std::max(hi, b.Velocity[0]);
    }
    ASSERT_LT(lo, hi);
    EXPECT_NEAR(lo, 0.06, 1e-3);  // the horizontal speeds set, unchanged by the fall
    EXPECT_NEAR(hi, 0.25, 1e-3);
    const CDisplayRecords& d = Doc()->m_oDisplay;
    EXPECT_NEAR(d.m_oFacePrims.m_dValMin, lo, 1e-6 * hi);  // the particles' values are floats
    EXPECT_NEAR(d.m_oFacePrims.m_dValMax, hi, 1e-6 * hi);
    ASSERT_EQ(d.m_oParticlePrims.m_nCount, 20);
    ASSERT_FALSE(d.m_oLegend.m_saLabels.empty());
    EXPECT_NEAR(std::stod(d.m_oLegend.m_saLabels.front()), lo, 1e-3 * hi) << d.m_oLegend.m_saLabels.front();
    EXPECT_NEAR(std::stod(d.m_oLegend.m_saLabels.back()), hi, 1e-3 * hi) << d.m_oLegend.m_saLabels.back();
    EXPECT_NE(d.m_strTitle.find("Vx"), std::string::npos) << d.m_strTitle;
    // The slowest and the fastest particle take the two ends of the colour map.
    const std::uint8_t* slow = &d.m_oParticlePrims.m_pRGBA[0];
    const std::uint8_t* fast = &d.m_oParticlePrims.m_pRGBA[4 * 19];
    EXPECT_NE(std::vector<int>(slow, slow + 3), std::vector<int>(fast, fast + 3));
    Screenshot("particle_velocity_contours");
}

TEST_F(GuiProgram, ADocumentThatAnotherRunHoldsIsNeitherOpenedNorSavedOver) {
    Start();
    std::vector<std::string> messages;
    m_app->m_fnMessage = [&](const QString& text) { messages.push_back(text.toStdString()); };
    Type("kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1);");
    ASSERT_TRUE(Frame()->Pane().WaitIdle(20000));
    Settle();
    const fs::path mine = m_config / "mine.qvx", theirs = m_config / "theirs.qvx";
    ASSERT_TRUE(m_app->SaveDocument(QString::fromStdString(mine.string())));
    // The open document is held: another run (here a lock of the test's own) cannot take it.
    CDocumentLock other;
    std::string why;
    EXPECT_FALSE(other.Take(mine.string(), 0, why));
    EXPECT_NE(why.find("mine.qvx.lock"), std::string::npos) << why;
    // Held by the other run: not saved over, not opened; the open document stays.
    { std::ofstream(theirs) << "their document"; }
    ASSERT_TRUE(other.Take(theirs.string(), 0, why)) << why;
    EXPECT_FALSE(m_app->SaveDocument(QString::fromStdString(theirs.string())));
    EXPECT_EQ(m_app->OpenDocumentFile(QString::fromStdString(theirs.string())), nullptr);
    ASSERT_EQ(messages.size(), 2u);
    for (const std::string& m : messages)
        EXPECT_NE(m.find("is open in another run (process " + std::to_string(::getpid()) +
                         "), which holds its lock file " + theirs.string() + ".lock"),
                  std::string::npos)
            << m;
    std::ifstream in(theirs);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "their document");
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->GetDocPath(), mine.string());
    EXPECT_EQ(Doc()->GetModelElemCount(), 8u);
    // Closed, the document is free again and its lock file gone.
    ASSERT_TRUE(m_app->CloseDocument());
    EXPECT_FALSE(fs::exists(fs::path(mine.string() + ".lock")));
    EXPECT_TRUE(other.Take(mine.string(), 0, why)) << why;
}

TEST_F(GuiProgram, AnImportedResultStreamIsShownLikeStoredSteps) {
    Start();
    Type(QString(kSolveSetup) +
         " dyna.Set(\"Msr_Out 1\"); dyna.Set(\"Output_Interval 100\"); dyna.Solve(300); print(\"solved\");");
    ASSERT_TRUE(WaitFor([&] { return Shown().find("solved\r\n") != std::string::npos; })) << Shown();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    Settle();
    fs::path stream;
    for (const auto& entry : fs::directory_iterator(m_config))
        if (fs::exists(entry.path() / "StonevaResult.msr")) stream = entry.path() / "StonevaResult.msr";
    ASSERT_FALSE(stream.empty()) << "no stream under a Result folder of " << m_config;
    ASSERT_EQ(Doc()->OnImportResult(QString::fromStdString(stream.string())), 0);
    Settle();
    const CDispDocState& s = Doc()->DispState();
    EXPECT_EQ(s.m_iResultSource, 0);
    EXPECT_EQ(s.m_iShowMode, 1) << "contours, not the model";
    EXPECT_EQ(Doc()->StepCount(), 3);
    EXPECT_EQ(s.m_nShownStep, 2) << "the last frame";
    EXPECT_EQ(Doc()->m_oDisplay.m_strTitle, "Ux, Step: 2");
    Doc()->ShowStep(0);
    EXPECT_EQ(Doc()->m_oDisplay.m_strTitle, "Ux, Step: 0");
    EXPECT_EQ(Frame()->StepBox()->currentIndex() >= 0, true);
    // A step committed afterwards is shown from the store.
    Type("dyna.PutStep(); print(\"put\");");
    ASSERT_TRUE(WaitFor([&] { return Shown().find("put\r\n") != std::string::npos; })) << Shown();
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    Settle();
    EXPECT_EQ(s.m_iResultSource, 1);
    EXPECT_EQ(Doc()->StepCount(), 4);
}
