// The model view's trackball and the step command as a person uses them: drags with the right
// button (plain and with Ctrl, which a right-button turn ignores) and menu clicks sent by xdotool to the X
// server. The turn is checked against the ball's formula over the pixels the pointer passed, and the picture
// against the silhouette of the turned block; the step command against the step typed in the step box.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <cmath>
#include <string>

#include "app/gui/gui_strings.h"
#include "app/gui/views/model_frame.h"
#include "app/gui/views/model_view.h"
#include "runtime/display/view_math.h"
#include "tests/gui/gui_program.h"

namespace {

class ViewPerson : public GuiProgramCase {
protected:
    void Xdo(const QStringList& args) {
        QProcess process;
        process.start("xdotool", args);
        EXPECT_TRUE(process.waitForStarted(5000));
        WaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000);
        Settle();
    }
    void MoveTo(QPoint p) { Xdo({"mousemove", QString::number(p.x()), QString::number(p.y())}); }
    void ClickAt(QPoint p) {
        MoveTo(p);
        Xdo({"click", "1"});
    }
    CModelView* View() { return Frame()->ModelFrame()->ModelView(); }
    // A right-button drag through the view points given (view pixels), Ctrl held when asked.
    void Drag(const std::vector<QPoint>& path, bool ctrl) {
        if (ctrl) Xdo({"keydown", "ctrl"});
        MoveTo(View()->mapToGlobal(path.front()));
        Xdo({"mousedown", "3"});
        for (std::size_t i = 1; i < path.size(); ++i) MoveTo(View()->mapToGlobal(path[i]));
        Xdo({"mouseup", "3"});
        if (ctrl) Xdo({"keyup", "ctrl"});
    }
    void BuildBlock(const QString& solve) {
        ASSERT_TRUE(
            RunAndWait("kelmor.GenBrick3D(4, 2, 2, 8, 4, 4, 1); kelmor.SetModel(\"linear\"); "
                       "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); kelmor.FixV(\"xyz\", 0, \"x\", "
                       "-0.001, 0.001); dyna.Set(\"Output_Interval 100\"); " +
                           solve + " print(\"built\");",
                       "built\r\n"));
    }
    // The turn of a drag by the ball's formula: between successive ball points a and b of the
    // pixels passed, 2 asin(|a - b| / 2r) about b x a (r = 0.8), each on the right.
    d3math::quaternion Expected(d3math::quaternion q, const std::vector<QPoint>& path) {
        const float w = static_cast<float>(View()->width()), h = static_cast<float>(View()->height());
        auto ball = [&](QPoint p) {
            const float x = (2.0f * p.x() - w) / w, y = (h - 2.0f * p.y()) / h, d2 = x * x + y * y;
            const float z = 0.32f > d2 ? std::sqrt(0.64f - d2) : 0.64f / (2 * std::sqrt(d2));
            return d3math::vector3(x, y, z);
        };
        for (std::size_t i = 1; i < path.size(); ++i) {
            const d3math::vector3 a = ball(path[i - 1]), b = ball(path[i]);
            const float theta = 2 * std::asin(std::min(1.0f, (a - b).Length() / 1.6f));
            q = d3math::quaternion::Multiply(q, d3math::unitquaternion(theta, d3math::vector3::Cross(b, a)));
        }
        return q;
    }
    // Non-background pixels of the view's middle row, from the centre outward: (left, right).
    static std::pair<int, int> Run(const QImage& image) {
        const QRgb background = image.pixel(image.width() / 2, image.height() - 3);
        const int cx = image.width() / 2, cy = image.height() / 2;
        int left = cx, right = cx;
        while (left > 0 && image.pixel(left - 1, cy) != background) --left;
        while (right < image.width() - 1 && image.pixel(right + 1, cy) != background) ++right;
        return {cx - left, right - cx};
    }
    QImage Pixels() {
        Settle();
        return View()->grabFramebuffer();
    }
};

TEST_F(ViewPerson, RightDragsTurnTheBlockAsTheBallSaysWithOrWithoutCtrl) {
    Start();
    BuildBlock("");
    // Clear of the resize hold, the block small enough to turn inside the view.
    ASSERT_TRUE(WaitFor([&] { return (View()->m_iDragState & 0x80) == 0; }, 5000));
    MoveTo(View()->mapToGlobal(View()->rect().center()));
    for (int k = 0; k < 3; ++k) Xdo({"click", "4"});
    const d3math::quaternion start = View()->Renderer().Ball().GetRotation();
    ASSERT_NEAR(start.w, 1, 1e-6) << "the view starts unturned";
    const QImage before = Pixels();
    const auto [left0, right0] = Run(before);
    ASSERT_GT(left0 + right0, 40);

    // Along the middle row from the centre to the right: a turn about the screen's y axis.
    const int w = View()->width(), h = View()->height();
    const std::vector<QPoint> across = {{w / 2, h / 2}, {w / 2 + w / 20, h / 2}, {w / 2 + w / 10, h / 2}};
    Drag(across, false);
    const d3math::quaternion turned = View()->Renderer().Ball().GetRotation();
    const d3math::quaternion expected = Expected(start, across);
    EXPECT_NEAR(turned.w, expected.w, 1e-5);
    EXPECT_NEAR(turned.x(), expected.x(), 1e-5);
    EXPECT_NEAR(turned.y(), expected.y(), 1e-5);
    EXPECT_NEAR(turned.z(), expected.z(), 1e-5);
    EXPECT_NEAR(turned.x(), 0, 1e-6);
    EXPECT_NEAR(turned.z(), 0, 1e-6);
    // The block, a prism along y, now shows hx cos t + hz sin t of its half width on every row.
    const CDisplayRecords& d = Doc()->m_oDisplay;
    const double hx = (d.m_vModelMax[0] - d.m_vModelMin[0]) / 2,
                 hz = (d.m_vModelMax[2] - d.m_vModelMin[2]) / 2;
    const double t = 2 * std::acos(std::min(1.0, static_cast<double>(std::fabs(turned.w))));
    const auto [left1, right1] = Run(Pixels());
    const double ratio = (std::cos(t) * hx + std::sin(t) * hz) / hx;
    EXPECT_NEAR(static_cast<double>(left1 + right1) / (left0 + right0), ratio, 0.03)
        << left0 + right0 << " -> " << left1 + right1 << " at " << t * 180 / M_PI << " degrees";

    // Ctrl held: a right-button turn takes no axis constraint in the model view; the same drag
    // turns as far again. Then up the column: a turn about the screen's x axis on the right.
    Drag(across, true);
    const d3math::quaternion again = View()->Renderer().Ball().GetRotation();
    const d3math::quaternion expectedAgain = Expected(turned, across);
    EXPECT_NEAR(again.w, expectedAgain.w, 1e-5);
    EXPECT_NEAR(again.y(), expectedAgain.y(), 1e-5);
    const std::vector<QPoint> up = {{w / 2, h / 2}, {w / 2, h / 2 - h / 12}, {w / 2, h / 2 - h / 8}};
    Drag(up, false);
    const d3math::quaternion tilted = View()->Renderer().Ball().GetRotation();
    const d3math::quaternion expectedTilt = Expected(again, up);
    EXPECT_NEAR(tilted.w, expectedTilt.w, 1e-5);
    EXPECT_NEAR(tilted.x(), expectedTilt.x(), 1e-5);
    EXPECT_NEAR(tilted.y(), expectedTilt.y(), 1e-5);
    EXPECT_NEAR(tilted.z(), expectedTilt.z(), 1e-5);
    Screenshot("view_person_turned");
}

// View Results > Step... shows the step typed in the step box, as Return would; with the focus
// elsewhere it does nothing.
TEST_F(ViewPerson, TheStepCommandShowsTheStepTypedInTheStepBox) {
    Start();
    BuildBlock("dyna.Solve(300);");
    ASSERT_TRUE(WaitFor([&] { return Doc()->StepCount() == 3; }));
    Frame()->UpdateCommandStates();
    ASSERT_EQ(Doc()->DispState().m_nShownStep, 2);
    QComboBox* box = Frame()->StepBox();
    QMenuBar* bar = Frame()->menuBar();
    QAction* results = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == gui::Str(gui::POP_VIEW_RESULTS)) results = a;
    ASSERT_NE(results, nullptr);
    auto chooseStep = [&] {
        ClickAt(bar->mapToGlobal(bar->actionGeometry(results).center()));
        QMenu* menu = results->menu();
        ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }, 10000));
        Settle();
        QAction* step = Frame()->Action(32849);
        ASSERT_TRUE(menu->actions().contains(step));
        ClickAt(menu->mapToGlobal(menu->actionGeometry(step).center()));
        WaitFor([&] { return !menu->isVisible(); }, 10000);
        Settle();
    };
    // Typed into the box, not entered: the command shows it.
    ClickAt(box->lineEdit()->mapToGlobal(box->lineEdit()->rect().center()));
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "0"});
    ASSERT_EQ(Doc()->DispState().m_nShownStep, 2) << "typing alone shows nothing";
    chooseStep();
    EXPECT_EQ(Doc()->DispState().m_nShownStep, 0);
    EXPECT_NE(Doc()->m_oDisplay.m_strTitle.find("Step: 100,"), std::string::npos)
        << Doc()->m_oDisplay.m_strTitle;
    // A step beyond the last shows the last.
    ClickAt(box->lineEdit()->mapToGlobal(box->lineEdit()->rect().center()));
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "99"});
    chooseStep();
    EXPECT_EQ(Doc()->DispState().m_nShownStep, 2);
    // The focus in the view: nothing.
    ClickAt(View()->mapToGlobal(QPoint(5, 5)));
    box->lineEdit()->setText("1");
    chooseStep();
    EXPECT_EQ(Doc()->DispState().m_nShownStep, 2);
}

}  // namespace
