// The commands' states follow what changes them as it happens: a command typed by a person (keys
// sent by xdotool) greys Run and Save while it runs and gives them back as it ends, a scripted cut
// enables Undo Section while its script still runs, and stored steps enable the step commands
// during the solve that publishes them. Each state is read back while only posted events (the
// notifications) are handled: no timer runs meanwhile, so nothing polled could have set it.
#include <QProcess>
#include <QThread>
#include <QToolButton>

#include "app/gui/frame/command_ids.h"
#include "tests/gui/gui_program.h"

namespace {

class CommandStates : public GuiProgramCase {
protected:
    void Xdo(const QStringList& args) {
        QProcess process;
        process.start("xdotool", args);
        ASSERT_TRUE(process.waitForStarted(5000));
        WaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000);
    }
    // Types a line into the command box as a person does and presses Return.
    void TypeLine(const QString& text) {
        QWidget* box = Frame()->PaneView()->CommandBox();
        const QPoint centre = box->mapToGlobal(box->rect().center());
        Xdo({"mousemove", QString::number(centre.x()), QString::number(centre.y())});
        Xdo({"click", "1"});
        Xdo({"type", "--delay", "2", text});
        Xdo({"key", "Return"});
    }
    // Handles posted events only (queued notifications, never a timer) until the condition
    // holds; false after the limit.
    template <class Condition>
    bool PostedOnly(Condition condition, int limitMs) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > limitMs) return false;
            QCoreApplication::sendPostedEvents();
            QThread::msleep(1);
        }
        return true;
    }
    bool Enabled(int id) { return Frame()->Action(id)->isEnabled(); }
    // The Standard toolbar's button of a command, as a person sees it.
    bool ButtonEnabled(int id) {
        QToolButton* button = ToolButtonOf(id);
        EXPECT_NE(button, nullptr) << id;
        return button && button->isEnabled();
    }
    static QString Spin(int ms) {
        return QString("var t0 = Date.now(); while (Date.now() - t0 < %1) {}").arg(ms);
    }
};

TEST_F(CommandStates, RunAndSaveAreGreyWhileATypedCommandRunsAndBackAsItEnds) {
    Start();
    ASSERT_TRUE(Enabled(cmd::RunScript));
    ASSERT_TRUE(Enabled(cmd::FileSave));
    TypeLine(Spin(1500) + " print(\"spun\");");
    // The engine takes the command: the commands grey at the notification of its start.
    ASSERT_TRUE(PostedOnly([&] { return !Frame()->Pane().IsRunEnabled(); }, 20000));
    EXPECT_TRUE(PostedOnly([&] { return !Enabled(cmd::RunScript); }, 2000)) << "Run while a command runs";
    for (int id : {cmd::FileSave, cmd::FileSaveAs}) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(ButtonEnabled(cmd::RunScript));
    EXPECT_FALSE(ButtonEnabled(cmd::FileSave));
    // And back at the notification of its end.
    ASSERT_TRUE(PostedOnly([&] { return Frame()->Pane().IsRunEnabled(); }, 30000));
    EXPECT_TRUE(PostedOnly([&] { return Enabled(cmd::RunScript) && Enabled(cmd::FileSave); }, 2000))
        << "Run and Save once the command ended";
    EXPECT_TRUE(ButtonEnabled(cmd::RunScript));
    EXPECT_TRUE(ButtonEnabled(cmd::FileSave));
    EXPECT_TRUE(Enabled(cmd::FileSaveAs));
}

TEST_F(CommandStates, AScriptedCutEnablesUndoSectionWhileItsScriptStillRuns) {
    Start();
    // Without elements there is nothing to inform about or cut.
    for (int id : {cmd::NodalInfo, cmd::Section, cmd::UndoSection}) EXPECT_FALSE(Enabled(id)) << id;
    ASSERT_TRUE(RunAndWait("kelmor.GenBrick3D(4, 2, 2, 8, 4, 4, 1); print(\"built\");", "built\r\n"));
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    Settle();
    // The model changed: the element commands came with it.
    EXPECT_TRUE(Enabled(cmd::NodalInfo));
    EXPECT_TRUE(Enabled(cmd::Section));
    EXPECT_FALSE(Enabled(cmd::UndoSection));
    EXPECT_FALSE(Frame()->Action(cmd::Section)->isChecked());

    TypeLine("view.Cut(2, 1, 1, 90, 0, 0); " + Spin(3000) + " view.Section(); " + Spin(3000) +
             " print(\"uncut\");");
    ASSERT_TRUE(PostedOnly([&] { return Enabled(cmd::UndoSection); }, 20000)) << "Undo Section after the cut";
    EXPECT_FALSE(Frame()->Pane().IsRunEnabled()) << "the cut's script still runs";
    EXPECT_TRUE(Frame()->Action(cmd::Section)->isChecked());
    EXPECT_TRUE(ButtonEnabled(cmd::UndoSection));
    // The section ended by the same script greys it again, the script still running.
    ASSERT_TRUE(PostedOnly([&] { return !Enabled(cmd::UndoSection); }, 20000))
        << "no Undo Section once ended";
    EXPECT_FALSE(Frame()->Pane().IsRunEnabled());
    EXPECT_FALSE(Frame()->Action(cmd::Section)->isChecked());
    ASSERT_TRUE(WaitFor([&] { return Shown().find("uncut\r\n") != std::string::npos; }));
}

TEST_F(CommandStates, StepCommandsComeWithTheStepsASolvePublishes) {
    Start();
    for (int id : {cmd::StepBack, cmd::StepNext, cmd::ResultVideo}) EXPECT_FALSE(Enabled(id)) << id;
    TypeLine(
        "kelmor.GenBrick3D(4, 2, 2, 8, 4, 4, 1); kelmor.SetModel(\"linear\"); "
        "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); kelmor.FixV(\"xyz\", 0, \"x\", -0.001, 0.001); "
        "dyna.Set(\"Output_Interval 50\"); dyna.Solve(200); " +
        Spin(3000) + " print(\"solved\");");
    // Steps stored while the command still runs: Next and the video at once, Back once a later
    // step than the first is shown.
    ASSERT_TRUE(PostedOnly([&] { return Enabled(cmd::StepNext); }, 30000)) << "Step Next with stored steps";
    EXPECT_FALSE(Frame()->Pane().IsRunEnabled()) << "the solve's command still runs";
    EXPECT_TRUE(Enabled(cmd::ResultVideo));
    EXPECT_TRUE(Frame()->StepBox()->isEnabled());
    EXPECT_TRUE(PostedOnly([&] { return Enabled(cmd::StepBack); }, 30000));
    EXPECT_GT(Frame()->StepBox()->count(), 2) << "the box lists the steps";
    ASSERT_TRUE(WaitFor([&] { return Shown().find("solved\r\n") != std::string::npos; }));
}

TEST_F(CommandStates, JumpNextIsCheckedAtTheClickAndLetGoWhenTheSolveIsSkipped) {
    Start();
    ASSERT_TRUE(
        RunAndWait("kelmor.GenBrick3D(4, 2, 2, 8, 4, 4, 1); kelmor.SetModel(\"linear\"); "
                   "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); dyna.Set(\"Output_Interval 100000000\"); "
                   "print(\"built\");",
                   "built\r\n"));
    ASSERT_TRUE(WaitFor([&] { return Frame()->Pane().IsRunEnabled(); }));
    Settle();
    // A solve far longer than the case, then the rest of the script.
    TypeLine("dyna.Solve(100000000); " + Spin(4000) + " print(\"went on\");");
    ASSERT_TRUE(PostedOnly([&] { return !Frame()->Pane().IsRunEnabled(); }, 20000));
    QToolButton* jump = ToolButtonOf(cmd::JumpNext);
    ASSERT_NE(jump, nullptr);
    const QPoint at = jump->mapToGlobal(jump->rect().center());
    Xdo({"mousemove", QString::number(at.x()), QString::number(at.y())});
    Xdo({"click", "1"});
    // The kernel takes the skip off the run-control word and the script goes on: the mark goes
    // with it while the script still runs.
    ASSERT_TRUE(WaitFor([&] { return Shown().find("Script skipped by user.") != std::string::npos; }, 30000));
    EXPECT_TRUE(PostedOnly([&] { return !Frame()->Action(cmd::JumpNext)->isChecked(); }, 2000))
        << "Jump Next still checked after the skip";
    EXPECT_FALSE(Frame()->Pane().IsRunEnabled()) << "the script goes on after the skipped solve";
    EXPECT_FALSE(Doc()->IsSkipRequested());
    ASSERT_TRUE(WaitFor([&] { return Shown().find("went on\r\n") != std::string::npos; }));
}

}  // namespace
