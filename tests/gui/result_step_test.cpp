// The step the tree's result items show: a result item picked while the step box names an
// earlier step shows that step (its title and its values), not the newest one.
#include <QDialog>
#include <QLineEdit>
#include <regex>
#include <vector>

#include "app/gui/views/disp_view.h"
#include "app/gui/views/model_frame.h"
#include "runtime/document/result_server.h"
#include "tests/gui/gui_program.h"

namespace {

class ResultStepShown : public GuiProgramCase {
protected:
    void ShowStepByBox(const char* typed) {
        QLineEdit* edit = Frame()->StepBox()->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        Settle();
    }
    HTREEITEM Item(const std::string& name) {
        CDispCtrl& ctrl = Frame()->ModelFrame()->Tree()->GetDispCtrl();
        for (int k = 0; k < 699; ++k)
            if (HTREEITEM h = ctrl.GetResultItem(k); h && h->m_sText == name) return h;
        return nullptr;
    }
    static HTREEITEM WithData(HTREEITEM item, std::int64_t data) {
        if (item->m_nData == data) return item;
        for (auto& child : item->m_vChildren)
            if (HTREEITEM found = WithData(child.get(), data)) return found;
        return nullptr;
    }
    void Pick(const std::string& name) {
        HTREEITEM item = Item(name);
        ASSERT_NE(item, nullptr) << name;
        Frame()->ModelFrame()->Tree()->OnTreeItemState(item);
        Settle();
    }
    // What the model view draws: its title and the texture coordinates of the faces (the shown
    // values on the legend's scale), with the legend's range.
    struct Drawn {
        std::string title;
        std::vector<float> values;
        double lo = 0, hi = 0;
    };
    Drawn Now() {
        const CDisplayRecords& d = Doc()->m_oDisplay;
        Drawn out;
        out.title = d.m_strTitle;
        const CPrimitiveBuffer& f = d.m_oFacePrims;
        if (f.m_pTexCoords) out.values.assign(f.m_pTexCoords, f.m_pTexCoords + f.m_nVertCount);
        out.lo = f.m_dValMin;
        out.hi = f.m_dValMax;
        return out;
    }
};

}  // namespace

TEST_F(ResultStepShown, AnItemPickedAtStepZeroShowsStepZero) {
    Start();
    ASSERT_TRUE(
        RunAndWait("kelmor.GenBrick3D(4, 4, 4, 4, 4, 4, 1); kelmor.SetModel(\"linear\"); "
                   "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); kelmor.FixVAuto(); "
                   "dyna.Set(\"Gravity 0 0 -9.81\"); kelmor.ApplyGravity(); "
                   "dyna.Set(\"Output_Interval 100\"); dyna.Solve(300); print(\"solved\");",
                   "solved\r\n"));
    // Every committed step has reached the tree (the last one shows itself).
    ASSERT_TRUE(WaitFor([&] {
        return Doc()->StepCount() == 3 && Doc()->DispState().m_nShownStep == 2 && Item("Uz");
    }));  // cycles 100, 200 and 300
    QTest::qWait(100);
    Settle();
    // The newest step, then the reference: item "Uz" brought to step 0 by the step box.
    Pick("Uz");
    const Drawn newest = Now();
    ShowStepByBox("0");
    ASSERT_EQ(Doc()->DispState().m_nShownStep, 0);
    const Drawn stepZero = Now();
    EXPECT_NE(stepZero.title, newest.title);
    EXPECT_NE(stepZero.title.find("Step: 100"), std::string::npos) << stepZero.title;
    EXPECT_NE(stepZero.values, newest.values);
    // Another item at step 0 and back: the box still says 0 and step 0 is drawn.
    Pick("Ux");
    EXPECT_EQ(Frame()->StepBox()->currentText().toStdString(), "0");
    EXPECT_NE(Now().title.find("Step: 100"), std::string::npos) << Now().title;
    Pick("Uz");
    const Drawn again = Now();
    EXPECT_EQ(again.title, stepZero.title);
    EXPECT_EQ(again.lo, stepZero.lo);
    EXPECT_EQ(again.hi, stepZero.hi);
    EXPECT_EQ(again.values, stepZero.values);
    Screenshot("result_item_at_step_zero");
    // The group hidden and shown again: built again at step 0, without and then with its faces.
    CDispCtrl& ctrl = Frame()->ModelFrame()->Tree()->GetDispCtrl();
    ASSERT_EQ(ctrl.GetGroupRoot()->m_vChildren.size(), 1u);
    HTREEITEM group = ctrl.GetGroupRoot()->m_vChildren[0].get();
    Frame()->ModelFrame()->Tree()->OnTreeItemState(group);
    Settle();
    EXPECT_TRUE(Now().values.empty());
    EXPECT_NE(Now().title.find("Step: 100"), std::string::npos) << Now().title;
    Frame()->ModelFrame()->Tree()->OnTreeItemState(group);
    Settle();
    EXPECT_EQ(Now().title, stepZero.title);
    EXPECT_EQ(Now().values, stepZero.values);
    // A display scale typed into the Displacements dialog: the step-0 shape displaced, its values
    // as before.
    HTREEITEM displace = WithData(ctrl.GetRoot(), 205);
    ASSERT_NE(displace, nullptr);
    QTimer::singleShot(50, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* scale = dialog->findChild<QLineEdit*>("1004");
        ASSERT_NE(scale, nullptr);
        scale->setText("1000");
        dialog->accept();
    });
    const std::vector<float> flat(
        Doc()->m_oDisplay.m_oFacePrims.m_pVertices,
        Doc()->m_oDisplay.m_oFacePrims.m_pVertices + 3 * Doc()->m_oDisplay.m_oFacePrims.m_nVertCount);
    Frame()->ModelFrame()->Tree()->OnTreeItemState(displace);
    Settle();
    EXPECT_EQ(Doc()->DispState().m_dDispScale, 1000.0);
    EXPECT_EQ(Now().title, stepZero.title);
    EXPECT_EQ(Now().values, stepZero.values);
    const CPrimitiveBuffer& faces = Doc()->m_oDisplay.m_oFacePrims;
    const std::vector<float> moved(faces.m_pVertices, faces.m_pVertices + 3 * faces.m_nVertCount);
    EXPECT_NE(moved, flat);
}

// A command that steps by dyna.Solve(1) keeps a step a call and shows its last cycle when it
// ends, and so does the next.
TEST_F(ResultStepShown, TheLastStepOfACommandSteppingByOneCycleIsShownWhenItEnds) {
    Start();
    ASSERT_TRUE(
        RunAndWait("kelmor.GenBrick3D(4, 4, 4, 4, 4, 4, 1); kelmor.SetModel(\"linear\"); "
                   "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); kelmor.FixVAuto(); "
                   "dyna.Set(\"Gravity 0 0 -9.81\"); kelmor.ApplyGravity(); "
                   "for (var i = 0; i < 5; ++i) dyna.Solve(1); print(\"stepped\");",
                   "stepped\r\n"));
    ASSERT_TRUE(WaitFor([&] { return Doc()->StepCount() == 5 && Doc()->DispState().m_nShownStep == 4; }))
        << Doc()->StepCount();  // cycles 1 to 5
    Settle();
    EXPECT_NE(Now().title.find("Step: 5"), std::string::npos) << Now().title;
    ASSERT_TRUE(RunAndWait("dyna.Solve(2); dyna.Solve(1); print(\"again\");", "again\r\n"));
    ASSERT_TRUE(WaitFor([&] { return Doc()->StepCount() == 7 && Doc()->DispState().m_nShownStep == 6; }))
        << Doc()->StepCount();  // cycles 7 and 8
    Settle();
    EXPECT_NE(Now().title.find("Step: 8"), std::string::npos) << Now().title;
    Screenshot("result_step_after_calls_of_one_cycle");
}

// A loop of one-step commands (bar.Solver, mpm.Solver) counts their cycles: dyna.PutStep()
// after it titles the step with the cycle and time reached, not step 0 at time 0.
TEST_F(ResultStepShown, APutStepAfterALoopOfOneStepCommandsShowsTheCycleReached) {
    Start();
    ASSERT_TRUE(
        RunAndWait("dyna.Set(\"If_Cal_Bar 1\"); dyna.Set(\"Time_Step 0.001\"); "
                   "bar.CreateByCoord(\"blot\", [0, 0, 0], [2, 0, 0], 4); "
                   "bar.SetPropByID([0.025, 7800, 2e11, 0.3, 1e15, 1e15, 0, 0, 1e6, 0.8, 0], 1, 1, 1, 4); "
                   "for (var i = 0; i < 40; ++i) bar.Solver(); dyna.PutStep(); print(\"stepped\");",
                   "stepped\r\n"));
    ASSERT_TRUE(WaitFor([&] { return Now().title.find("Step: 40,") != std::string::npos; })) << Now().title;
    EXPECT_NE(Now().title.find("Time: 0.04"), std::string::npos) << Now().title;
    Screenshot("result_step_after_bar_solver_loop");
}
