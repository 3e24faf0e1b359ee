// The model view's picking, navigation, section and coordinates in a window under Xvfb: rubber
// bands over the 2 x 2 x 2 block of unit hexahedra seen from the front, the dialog picks, the
// fixed views and the scripted rotation, the section conversions and the section cut, the
// status-bar coordinates over a unit cube, and a print to a PDF file read back by pdfinfo.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "app/gui/input_dialogs.h"
#include "app/gui/views/model_view.h"
#include "app/gui/views/model_view_section.h"
#include "runtime/document/output_window.h"
#include "runtime/document/selection_primitives.h"
#include "runtime/model/topology.h"
#include "settings_folder.h"
#include "tests/runtime/display/display_fixture.h"

namespace fs = std::filesystem;
using namespace displaytest;

namespace {

// Runs the command through popen and returns what it printed, with stderr merged in, so that the
// message of a failing tool turns up in the test's own failure text. It blocks until the command
// ends. The exit status is dropped and a failed popen gives an empty string, so callers must judge
// by the text.
std::string Shell(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// Each test fills dd.model() first, then calls Show, and only then uses Project, Mouse or Band,
// because these reach through m_pView, which is null until Show. The tests set the view's pick
// members directly and read the result from its selection, m_status and m_output.
class PickWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart. Tests within one
        // process share the path, which is why it is emptied before use as well as in TearDown.
        m_config = fs::temp_directory_path() / ("tovrix_pick_" + std::to_string(::getpid()));
        fs::remove_all(m_config);
        fs::create_directories(m_config / "Qarnworks");
        UseSettingsFolder(m_config);
        fs::create_directories(TOVRIX_SCREEN_DIR);
        // The sink captures this, so the previous one has to be put back in TearDown before the
        // fixture object goes away.
        m_previous = SetOutputTextSink([this](const std::string& t) { m_output += t; });
    }
    void TearDown() override {
        // Deleting the window also deletes the view, its child, while dd and the display the view
        // was built on still exist. In a test that never called Show the pointer is null and the
        // delete does nothing.
        delete m_pWindow;
        SetOutputTextSink(m_previous);
        fs::remove_all(m_config);
    }
    // The model is built before the window shows; the view is seen from the front.
    void Show(int w = 640, int h = 480) {
        m_pWindow = new QWidget;
        m_pWindow->setWindowTitle("Picking");
        m_pView = new CModelView(dd.display, m_pWindow);
        m_pView->setGeometry(0, 0, w, h);
        m_pWindow->resize(w, h);
        m_pWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow));
        dd.display.OnModelChanged();
        m_pView->ViewFront();
        QApplication::processEvents();
        // Installed last, so m_status holds only what is reported after the window has been set
        // up. Each report replaces the one before, whereas m_output accumulates.
        m_pView->m_fnPickStatus = [this](const QString& t) { m_status = t; };
    }
    // Window pixel of a model point under the view's current transform.
    QPointF Project(double x, double y, double z) {
        double m[16];
        int vp[4];
        m_pView->makeCurrent();
        m_pView->PickMatrix(m, vp);
        m_pView->doneCurrent();
        const double cx = m[0] * x + m[4] * y + m[8] * z + m[12];
        const double cy = m[1] * x + m[5] * y + m[9] * z + m[13];
        const double cw = m[3] * x + m[7] * y + m[11] * z + m[15];
        const double ratio = m_pView->devicePixelRatioF();
        // OpenGL counts rows from the bottom and Qt from the top, hence the subtraction for y.
        // With a height of 480 and a ratio of 1, cy / cw = 1 gives 480 - 480 = 0, the top edge,
        // and cy / cw = 0 gives 240.
        return QPointF((vp[0] + (cx / cw + 1) / 2 * vp[2]) / ratio,
                       (vp[3] - (cy / cw + 1) / 2 * vp[3]) / ratio);
    }
    // Delivers the event synchronously: the view has handled it when this returns. As in Qt,
    // button is the one that changed and held is the state after the event, so a press lists its
    // button in both, a release only in button, and a move passes NoButton with the buttons still
    // down.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QMouseEvent event(type, QPointF(at), m_pView->mapToGlobal(QPointF(at)), button, held, keys);
        QApplication::sendEvent(m_pView, &event);
    }
    // Left drag with a stop halfway, so the view sees movement before the end point. Equal points
    // make it a plain click, which the pick table uses.
    void Drag(QPoint from, QPoint to) {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // A band over the block's columns of x from x0 to x1 (model units), all heights and depths.
    void Band(double x0, double x1) {
        const QPointF a = Project(x0, 0, 2), b = Project(x1, 0, 0);
        Drag(QPoint(int(a.x()), int(a.y()) - 15), QPoint(int(b.x()), int(b.y()) + 15));
    }
    // Selection entries name an element and a local corner, so a node shared by several elements
    // appears several times; the set reduces them to model nodes. This holds for node picks only,
    // since for faces m_cLocal is a face number and not an index into GetNode.
    std::set<unsigned> DistinctNodes() {
        std::set<unsigned> nodes;
        for (const CNodePos& p : m_pView->m_oSelection)
            nodes.insert(dd.model().m_aElems[p.m_uElem]->GetNode()[p.m_cLocal]);
        return nodes;
    }
    // Keeps a picture for inspection by eye. The result of save is not checked, and the picture is
    // compared with nothing.
    void Save(const char* name) { m_pWindow->grab().save(QString(TOVRIX_SCREEN_DIR) + "/" + name + ".png"); }

    DisplayDoc dd;
    fs::path m_config;
    QWidget* m_pWindow = nullptr;
    CModelView* m_pView = nullptr;
    std::string m_output;
    QString m_status;
    std::function<void(const std::string&)> m_previous;
};

TEST_F(PickWindow, RubberBandOverTheLeftHalfSelectsItsNodesAndReportsTheCount) {
    AddHexBlock(dd.model(), 2, 2, 2, [](int, int, int) { return 0; });
    Show();
    // Kind and mode must be set before the drag, and the mode again before each further pick,
    // because a finished pick puts it back to 5, navigation.
    m_pView->m_iPickType = 0;
    m_pView->m_iPickMode = 1;
    Band(-0.2, 1.5);
    // The 18 model nodes with x <= 1; one entry per element that holds a node: the four
    // elements of the left column with all 8 corners, the four of the right one with 4.
    EXPECT_EQ(DistinctNodes().size(), 18u);
    // The left elements give 4 x 8 = 32 entries and the right ones, which touch x = 1 with one
    // side, 4 x 4 = 16.
    EXPECT_EQ(m_pView->m_oSelection.size(), 48u);
    EXPECT_EQ(m_status.toStdString(), "48 nodes selected.\r\n");
    EXPECT_NE(m_output.find("48 nodes selected.\r\n"), std::string::npos);
    EXPECT_EQ(m_pView->m_iPickMode, 5);
    // One vertex is drawn per entry, not per distinct node: 48 and not 18.
    EXPECT_EQ(dd.doc.m_pSelPrim->m_iVertCount, 48);
    Save("pick_nodes_left_half");
}

// The rows run in order on one view and each starts from the selection the row before left behind,
// so moving or removing a row changes the counts expected further down.
TEST_F(PickWindow, ModesKindsInterfacesClicksAndEscapeAsOneTable) {
    AddHexBlock(dd.model(), 2, 2, 2, [](int, int, int) { return 0; });
    Show();
    struct Step {
        const char* what;
        // type is 0 for nodes, 1 for faces, 2 for elements and 3 for interfaces; mode is 1 to
        // replace, 2 to add, 3 to subtract and 4 to intersect.
        int type, mode;
        double x0, x1;  // band; x0 > x1 means a click at the middle, x0 = x1 = 99 Escape
        std::size_t count;
        const char* line;
    };
    // Node counts are element corners: the whole block has 8 x 8 = 64, and taking away the 48 with
    // x <= 1 leaves 4 x 4 = 16 at x = 2. The left column shows 12 outer faces: four at x = 0 and
    // two on each of its front, back, top and bottom. Adding nodes again changes nothing, but
    // adding interfaces appends them, 12 + 12 = 24, and subtracting removes both copies.
    const Step steps[] = {
        {"replace, nodes of x <= 1", 0, 1, -0.2, 1.5, 48, "48 nodes selected.\r\n"},
        {"add the same nodes: unchanged", 0, 2, -0.2, 1.5, 48, "48 nodes selected.\r\n"},
        {"add the right column: all", 0, 2, 0.5, 2.2, 64, "64 nodes selected.\r\n"},
        {"subtract x <= 1: the right column's x = 2 corners", 0, 3, -0.2, 1.5, 16, "16 nodes selected.\r\n"},
        {"intersect with x >= 1: kept", 0, 4, 0.5, 2.2, 16, "16 nodes selected.\r\n"},
        {"intersect with x <= 1: none", 0, 4, -0.2, 1.5, 0, "0 nodes selected.\r\n"},
        {"elements of the left column", 2, 1, -0.2, 1.5, 4, "4 elements selected.\r\n"},
        {"faces: outer faces of the left column", 1, 1, -0.2, 1.5, 12, "12 faces selected.\r\n"},
        {"interfaces: the same outer faces", 3, 1, -0.2, 1.5, 12, "12 faces selected.\r\n"},
        {"interfaces picked again count twice", 3, 2, -0.2, 1.5, 24, "24 faces selected.\r\n"},
        {"interfaces subtracted", 3, 3, -0.2, 1.5, 0, "0 faces selected.\r\n"},
        {"a click without a drag picks nothing", 0, 1, 1, 0, 0, "0 nodes selected.\r\n"},
    };
    for (const Step& s : steps) {
        m_pView->m_iPickType = s.type;
        m_pView->m_iPickMode = s.mode;
        // Neighbouring rows can expect the same line, so without clearing it a step that reported
        // nothing would pass on the text of the one before.
        m_status.clear();
        if (s.x0 > s.x1) {
            const QPointF c = Project(0.5, 0, 0.5);
            Drag(c.toPoint(), c.toPoint());
        } else {
            Band(s.x0, s.x1);
        }
        // Interfaces are kept in a list of their own and do not show in m_oSelection.
        const std::size_t count =
            s.type == 3 ? m_pView->m_vPickedInterfaces.size() : m_pView->m_oSelection.size();
        EXPECT_EQ(count, s.count) << s.what;
        EXPECT_EQ(m_status.toStdString(), s.line) << s.what;
        EXPECT_EQ(m_pView->m_iPickMode, 5) << s.what;
    }
    // Escape during a pick: back to navigation, nothing picked, nothing reported.
    const std::size_t before = m_pView->m_oSelection.size();
    m_pView->m_iPickType = 2;
    m_pView->m_iPickMode = 1;
    m_status.clear();
    const QPointF a = Project(-0.2, 0, 2), b = Project(2.2, 0, 0);
    Mouse(QEvent::MouseButtonPress, a.toPoint(), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, b.toPoint(), Qt::NoButton, Qt::LeftButton);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QApplication::sendEvent(m_pView, &escape);
    // The release arrives after Escape has ended the pick and must not complete it. The last table
    // row left the selection empty and the band crosses the whole width of the block, so a pick
    // that still ran would show in the count or in the status text.
    Mouse(QEvent::MouseButtonRelease, b.toPoint(), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_pView->m_iPickMode, 5);
    EXPECT_EQ(m_pView->m_oSelection.size(), before);
    EXPECT_TRUE(m_status.isEmpty());
    Save("pick_table_end");
}

TEST_F(PickWindow, DialogPicksCombineAndTheNumberPickRefusesWhatIsNotInTheModel) {
    AddHexBlock(dd.model(), 2, 2, 2, [](int, int, int) { return 0; });
    Show();
    // Box: centroids of the left column's faces (x <= 1 and the model's y, z).
    m_pView->m_iPickType = 2;
    m_pView->m_iPickMode = 1;
    // Limits come in pairs: x from -0.1 to 1.1, then y, then z. Elements of the left column have
    // their centroid at x = 0.5, inside, and those of the right one at 1.5, outside, so four of
    // the eight are taken.
    const double left[6] = {-0.1, 1.1, -0.1, 2.1, -0.1, 2.1};
    m_pView->ApplyBox(left);
    EXPECT_EQ(m_pView->m_oSelection.size(), 4u);
    m_pView->m_iPickMode = 2;
    const double all[6] = {-0.1, 2.1, -0.1, 2.1, -0.1, 2.1};
    m_pView->ApplyBox(all);
    EXPECT_EQ(m_pView->m_oSelection.size(), 8u);
    // Cylinder about the vertical axis through (1, 1), radius 0 to 1: every element centroid.
    m_pView->m_iPickMode = 3;
    // Two points on the axis, (1, 1, -1) and (1, 1, 3), which reach past the block at both ends.
    // Each centroid lies 0.5 off the axis in x and in y, a distance of about 0.71 and so within
    // radius 1. Mode 3 therefore subtracts all eight.
    const double axis[6] = {1, 1, -1, 1, 1, 3};
    m_pView->ApplyCylinder(axis, 0, 1);
    EXPECT_EQ(m_pView->m_oSelection.size(), 0u);
    // Nearest node: one entry; faces are not served and the selection stays.
    m_pView->m_iPickType = 0;
    m_pView->m_iPickMode = 1;
    // The closest node is the corner (2, 2, 2), number 26 as the last of the 3 x 3 x 3 = 27
    // counted from 0. Only one element holds it.
    m_pView->ApplyNear(2.1, 2.1, 2.1);
    ASSERT_EQ(m_pView->m_oSelection.size(), 1u);
    EXPECT_EQ(
        dd.model().m_aElems[m_pView->m_oSelection[0].m_uElem]->GetNode()[m_pView->m_oSelection[0].m_cLocal],
        26u);
    // By number: element 7, local face 5; then out of range refused without a change.
    m_pView->m_iPickType = 1;
    EXPECT_TRUE(m_pView->ApplyNumber(7, 5));
    ASSERT_EQ(m_pView->m_oSelection.size(), 1u);
    EXPECT_EQ(m_pView->m_oSelection[0], CNodePos(7, 5));
    EXPECT_EQ(m_pView->m_oSelection.m_eType, CSelections::SEL_FACES);
    // Elements run from 0 to 7 and the faces of a hexahedron from 0 to 5, so 8 and 6 are the first
    // values past the end; 0xFFFFFFFF is what -1 becomes as an unsigned number. Corners run to 7,
    // which is why the node check below refuses 8 and takes 7.
    for (auto [elem, local] : {std::pair{8u, 0u}, std::pair{7u, 6u}, std::pair{0xFFFFFFFFu, 0u}}) {
        EXPECT_FALSE(m_pView->ApplyNumber(elem, local)) << elem << " " << local;
        EXPECT_EQ(m_pView->m_oSelection[0], CNodePos(7, 5));
    }
    m_pView->m_iPickType = 0;
    EXPECT_FALSE(m_pView->ApplyNumber(0, 8));
    EXPECT_TRUE(m_pView->ApplyNumber(0, 7));
    // The box dialog: Cancel changes nothing; OK with the model box picks every element.
    m_pView->m_iPickType = 2;
    m_pView->m_iPickMode = 1;
    const std::size_t before = m_pView->m_oSelection.size();
    // SelBoxInput blocks in the dialog's own event loop, so the answer has to be queued
    // beforehand; the timer then fires inside that loop, when the dialog is the active modal
    // widget.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    EXPECT_NE(m_pView->SelBoxInput(), 1);
    EXPECT_EQ(m_pView->m_oSelection.size(), before);
    // Cancel leaves the mode at replace, so the second call below can run without setting it
    // again.
    EXPECT_EQ(m_pView->m_iPickMode, 1);
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
    });
    m_status.clear();
    EXPECT_EQ(m_pView->SelBoxInput(), 1);
    EXPECT_EQ(m_pView->m_oSelection.size(), 8u);
    EXPECT_EQ(m_status.toStdString(), "8 elements selected.\r\n");
    EXPECT_EQ(m_pView->m_iPickMode, 5);
}

TEST_F(PickWindow, FixedViewsScriptedRotationAndEscapeOnAnEmptyModel) {
    Show();
    // A pick on an empty model changes nothing but the mode.
    m_pView->m_iPickType = 0;
    m_pView->m_iPickMode = 1;
    Drag(QPoint(100, 100), QPoint(300, 300));
    EXPECT_TRUE(m_pView->m_oSelection.empty());
    EXPECT_EQ(m_pView->m_iPickMode, 5);
    auto rotation = [&] { return m_pView->Renderer().Ball().GetRotation(); };
    // Two arbitrary turns first, so that the identity expected after ViewTop can only come from a
    // reset and not from a view that was never moved.
    m_pView->Rotate(0.7, 0.3, -1, 0.4);
    m_pView->Rotate(1.1, 1, 0, 0);
    m_pView->ViewTop();
    EXPECT_FLOAT_EQ(rotation().w, 1.0f);
    EXPECT_FLOAT_EQ(rotation().v.x, 0.0f);
    EXPECT_FLOAT_EQ(rotation().v.y, 0.0f);
    EXPECT_FLOAT_EQ(rotation().v.z, 0.0f);
    m_pView->ViewIso();
    const d3math::unitquaternion before = rotation();
    // Turning by a and then by -a about the same axis must lead back to the starting view. The
    // axis is deliberately not of unit length, and the tolerance allows for rounding in single
    // precision.
    for (double a : {0.5, 2.0, -1.3}) {
        m_pView->Rotate(a, 0.2, 0.7, -0.4);
        m_pView->Rotate(-a, 0.2, 0.7, -0.4);
        EXPECT_NEAR(rotation().w, before.w, 1e-6) << a;
        EXPECT_NEAR(rotation().v.x, before.v.x, 1e-6) << a;
        EXPECT_NEAR(rotation().v.y, before.v.y, 1e-6) << a;
        EXPECT_NEAR(rotation().v.z, before.v.z, 1e-6) << a;
    }
    // Front: 90 degrees about x, so the model's z axis points up the screen.
    m_pView->ViewFront();
    // A unit quaternion holds the half angle: for 90 degrees both w and x are the cosine and sine
    // of 45 degrees, about 0.7071.
    EXPECT_NEAR(rotation().w, std::cos(M_PI / 4), 1e-6);
    EXPECT_NEAR(rotation().v.x, std::sin(M_PI / 4), 1e-6);
}

TEST(SectionConversions, AnglesNormalsAndOccurrences) {
    struct NormalCase {
        double yaw, pitch, nx, ny, nz;
    };
    // The cases fit the normal (sin yaw cos pitch, -sin pitch, cos yaw cos pitch). For yaw 0 and
    // pitch 30 that is (0, -0.5, 0.866).
    for (const NormalCase c : {NormalCase{0, 0, 0, 0, 1},
                               {90, 0, 1, 0, 0},
                               {0, 90, 0, -1, 0},
                               {0, 30, 0, -0.5, std::sqrt(3.0) / 2}}) {
        double n[3];
        gui::SectionNormal(c.yaw, c.pitch, n);
        EXPECT_NEAR(n[0], c.nx, 1e-12) << c.yaw << " " << c.pitch;
        EXPECT_NEAR(n[1], c.ny, 1e-12) << c.yaw << " " << c.pitch;
        EXPECT_NEAR(n[2], c.nz, 1e-12) << c.yaw << " " << c.pitch;
        // The rotation of the angles turns the z axis onto the normal (third column).
        double q[4];
        // The third angle, 25, turns the plane about its own normal, so it must not affect the
        // direction checked below.
        gui::SectionRotation(c.yaw, c.pitch, 25, q);
        const D3dmath::unitquaternion u(D3dmath::quaternion(q[0], q[1], q[2], q[3]));
        const D3dmath::matrix4 m = u.ToMatrix();
        // Takes the third column under either storage order of the matrix, as the check is about
        // the direction and not the layout.
        const double z[3] = {m.m[2], m.m[6], m.m[10]};
        const double zt[3] = {m.m[8], m.m[9], m.m[10]};
        const bool either = (std::abs(z[0] - c.nx) < 1e-9 && std::abs(z[1] - c.ny) < 1e-9) ||
                            (std::abs(zt[0] - c.nx) < 1e-9 && std::abs(zt[1] - c.ny) < 1e-9);
        EXPECT_TRUE(either) << c.yaw << " " << c.pitch;
        double back[3];
        gui::AnglesOfRotation(q, back);
        // At pitch 90 the yaw and the third angle turn about the same line, so the split between
        // them is a convention; the case expects the yaw to come back as 0.
        EXPECT_NEAR(back[0], c.yaw, 1e-9);
        EXPECT_NEAR(back[1], c.pitch == 90 ? 90 : c.pitch, 1e-6);
    }
    struct VectorCase {
        double x, y, z, yaw, pitch;
    };
    for (const VectorCase c :
         {VectorCase{0, 1, 0, 0, -90}, {0, 0, -1, 180, 0}, {0, -0.5, std::sqrt(3.0) / 2, 0, 30}}) {
        double yaw, pitch;
        gui::AnglesOfNormal(c.x, c.y, c.z, yaw, pitch);
        EXPECT_NEAR(yaw, c.yaw, 1e-9) << c.x << c.y << c.z;
        EXPECT_NEAR(pitch, c.pitch, 1e-9) << c.x << c.y << c.z;
    }
    double yaw, pitch, a, b;
    // The results here fit yaw = -a, brought back by a full turn where needed, and pitch = b - 90:
    // 350 gives -350 + 360 = 10, and 30 gives -60.
    gui::AnglesOfOccurrence(350, 30, yaw, pitch);
    EXPECT_NEAR(yaw, 10, 1e-12);
    EXPECT_NEAR(pitch, -60, 1e-12);
    gui::OccurrenceOfAngles(0, 0, a, b);
    EXPECT_NEAR(a, 180, 1e-12);
    EXPECT_NEAR(b, 90, 1e-12);
    gui::AnglesOfOccurrence(a, b, yaw, pitch);
    EXPECT_NEAR(yaw, -180, 1e-12);
    EXPECT_NEAR(pitch, 0, 1e-12);
    // The plane unchanged, its normal reversed.
    gui::OccurrenceOfAngles(30, 20, a, b);
    gui::AnglesOfOccurrence(a, b, yaw, pitch);
    EXPECT_NEAR(yaw, -150, 1e-9);
    EXPECT_NEAR(pitch, -20, 1e-9);
    // Edits read numbers as atof does.
    for (auto [text, value] : {std::pair{"12abc", 12.0}, {"", 0.0}, {"abc", 0.0}, {"-3.5e1x", -35.0}})
        EXPECT_EQ(gui::LeadingNumber(text), value) << text;
}

// Half the length of the cross product of two edges. v holds nine floats, three corners of x, y,
// z; the winding does not matter and a collapsed triangle gives 0.
double TriangleArea(const float* v) {
    const double a[3] = {v[3] - v[0], v[4] - v[1], v[5] - v[2]};
    const double b[3] = {v[6] - v[0], v[7] - v[1], v[8] - v[2]};
    const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    return 0.5 * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

// Answers the next modal dialog: fields by control id, then OK.
void AnswerDialog(std::vector<std::pair<int, QString>> fields) {
    QTimer::singleShot(0, [fields] {
        auto* d = dynamic_cast<gui::CInputDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        for (const auto& [id, text] : fields)
            if (QLineEdit* e = d->Field(id)) e->setText(text);
        d->accept();
    });
}

TEST_F(PickWindow, SectionSheetAppliesEveryKeystrokeAndCutsTheCubeOnOk) {
    AddHexBlock(dd.model(), 1, 1, 1, [](int, int, int) { return 0; });
    Show();
    // The sheet is not modal: the call returns with it open and the test goes on working on both
    // the sheet and the view, which stays in mode 6 meanwhile.
    m_pView->OnViewSection();
    ASSERT_NE(m_pView->m_pSectionSheet, nullptr);
    auto* page = m_pView->m_pSectionSheet->findChild<gui::CPgViewSec*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(m_pView->m_iPickMode, 6);
    // Typing moves the plane at once; "12abc" is 12 and an empty field 0.
    QTest::keyClicks(page->m_apEdit[3], "12abc");
    EXPECT_EQ(page->m_dYaw, 12.0);
    page->m_apEdit[3]->clear();
    QTest::keyClicks(page->m_apEdit[3], "");
    // QLineEdit emits textEdited for user input only, not for clear(), and typing an empty string
    // sends no key. The signal is therefore raised by hand to stand for the user emptying the
    // field.
    page->m_apEdit[3]->textEdited(QString());
    EXPECT_EQ(page->m_dYaw, 0.0);
    // "Normal Vec..." (0, 1, 0): yaw 0, pitch -90; (0, 0, -1): yaw 180.
    AnswerDialog({{1004, "0"}, {1005, "1"}, {1006, "0"}});
    page->OnNormalVec();
    EXPECT_NEAR(page->m_dYaw, 0, 1e-9);
    EXPECT_NEAR(page->m_dPitch, -90, 1e-9);
    EXPECT_EQ(page->m_apEdit[4]->text(), "-90");
    AnswerDialog({{1004, "0"}, {1005, "0"}, {1006, "-1"}});
    page->OnNormalVec();
    EXPECT_NEAR(page->m_dYaw, 180, 1e-9);
    // "Occurrence..." 350 / 30: yaw 10, pitch -60.
    AnswerDialog({{1004, "350"}, {1005, "30"}, {1006, "0"}});
    page->OnOccurrence();
    EXPECT_NEAR(page->m_dYaw, 10, 1e-9);
    EXPECT_NEAR(page->m_dPitch, -60, 1e-9);
    // Through the centre with normal (1, 0, 0), as a profile.
    for (int i = 0; i < 3; ++i) {
        page->m_apEdit[i]->clear();
        QTest::keyClicks(page->m_apEdit[i], "0.5");
    }
    page->m_apEdit[3]->clear();
    QTest::keyClicks(page->m_apEdit[3], "90");
    page->m_apEdit[4]->clear();
    QTest::keyClicks(page->m_apEdit[4], "0");
    page->m_pViewAs->button(1)->click();
    double angles[3];
    m_pView->SectionAngles(angles);
    EXPECT_NEAR(angles[0], 90, 1e-9);
    EXPECT_EQ(m_pView->m_vSectionCentre[1], 0.5);
    Save("section_sheet_open");
    // OK writes the section into the model and closes the sheet. The page is a child of the sheet,
    // so it must not be used from here on.
    qobject_cast<QDialog*>(m_pView->m_pSectionSheet)->accept();
    QApplication::processEvents();
    EXPECT_EQ(m_pView->m_pSectionSheet, nullptr);
    EXPECT_EQ(m_pView->m_iPickMode, 0);
    const DemV::ZOziAux& aux = *dd.model().m_pAux;
    EXPECT_EQ(aux.m_cSection, 3);
    EXPECT_NEAR(aux.m_vSectionNormal[0], 1, 1e-12);
    EXPECT_NEAR(aux.m_vSectionNormal[1], 0, 1e-12);
    EXPECT_NEAR(aux.m_vSectionNormal[2], 0, 1e-12);
    double area = 0;
    const CPrimitiveBuffer& faces = dd.d().m_oFacePrims;
    // Each triangle takes nine floats. The plane x = 0.5 cuts the unit cube in a 1 x 1 square, so
    // the sum is 1 however the square is split into triangles. The outer faces of a remaining half
    // cube would add 1 + 4 x 0.5 = 3.
    for (int t = 0; t < faces.m_nPrimCount; ++t) area += TriangleArea(faces.m_pVertices + 9 * t);
    EXPECT_NEAR(area, 1.0, 1e-9);
    Save("section_profile");
}

TEST_F(PickWindow, CancelledSectionSheetLeavesTheModelSection) {
    AddHexBlock(dd.model(), 1, 1, 1, [](int, int, int) { return 0; });
    Show();
    m_pView->OnViewSection();
    auto* page = m_pView->m_pSectionSheet->findChild<gui::CPgViewSec*>();
    // Typing moves the view's plane at once, but the model's own section is written on OK only, so
    // after Cancel its kind and angle must still be 0.
    QTest::keyClicks(page->m_apEdit[3], "45");
    qobject_cast<QDialog*>(m_pView->m_pSectionSheet)->reject();
    QApplication::processEvents();
    EXPECT_EQ(dd.model().m_pAux->m_cSection, 0);
    EXPECT_EQ(dd.model().m_pAux->m_aSectionAngle[0], 0);
    EXPECT_EQ(m_pView->m_iPickMode, 0);
}

TEST_F(PickWindow, StatusBarShowsTheTopFaceCoordinatesUnderTheMouse) {
    AddHexBlock(dd.model(), 1, 1, 1, [](int, int, int) { return 0; });
    Show();
    QLabel pane;
    m_pView->m_pCoordPane = &pane;
    m_pView->ViewTop();
    // Draws the top view before the mouse moves, so that the position is not read against the
    // front view that Show left on screen.
    m_pView->repaint();
    QApplication::processEvents();
    // The top face hides the bottom one at this pixel, so z must come out as 1 and not 0.
    const QPointF centre = Project(0.5, 0.5, 1);
    Mouse(QEvent::MouseMove, centre.toPoint(), Qt::NoButton, Qt::NoButton);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(pane.text().toLatin1().constData(), "X:%lf, Y:%lf, Z:%lf", &x, &y, &z), 3)
        << pane.text().toStdString();
    // One pixel's extent of the view volume, and the depth buffer's 24-bit resolution over it.
    double l, r, b, t;
    m_pView->Renderer().GetVolume(l, r, b, t);
    // Model units per pixel. The mouse position is rounded to whole pixels, so x and y can be off
    // by a fraction of this.
    const double pixel = (r - l) / m_pView->Renderer().Width();
    EXPECT_NEAR(x, 0.5, pixel);
    EXPECT_NEAR(y, 0.5, pixel);
    EXPECT_NEAR(z, 1.0, 2 * m_pView->Renderer().Depth() / (1 << 24) * 4);
    Save("coordinates_top_face");
}

TEST_F(PickWindow, PrintWritesOnePdfPage) {
    AddHexBlock(dd.model(), 2, 2, 2, [](int i, int, int) { return i; });
    Show();
    const std::string pdf = (m_config / "view.pdf").string();
    ASSERT_TRUE(m_pView->PrintTo(QString::fromStdString(pdf)));
    // Needs pdfinfo on the path. If it cannot be run, the shell's message lands in info and is
    // printed by the assertion below.
    const std::string info = Shell("pdfinfo " + pdf);
    int pages = 0;
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    EXPECT_EQ(std::sscanf(info.c_str() + at, "Pages: %d", &pages), 1);
    EXPECT_EQ(pages, 1) << info;
    Save("print_view");
}

}  // namespace

namespace {

TEST_F(PickWindow, SectionDragsWithShiftMoveThePlaneAndWithCtrlPanTheModelUnderIt) {
    AddHexBlock(dd.model(), 2, 2, 2, [](int, int, int) { return 0; });
    Show();
    m_pView->ViewTop();
    m_pView->OnViewSection();
    auto* page = m_pView->m_pSectionSheet->findChild<gui::CPgViewSec*>();
    ASSERT_NE(page, nullptr);
    const QPoint a(300, 240), b(340, 240);
    // Unlike the fixture's Drag this takes the button and keeps the modifier keys down through
    // press, moves and release. The path is 40 pixels to the right at constant height.
    auto drag = [&](Qt::MouseButton button, Qt::KeyboardModifiers keys) {
        Mouse(QEvent::MouseButtonPress, a, button, button, keys);
        Mouse(QEvent::MouseMove, (a + b) / 2, Qt::NoButton, button, keys);
        Mouse(QEvent::MouseMove, b, Qt::NoButton, button, keys);
        Mouse(QEvent::MouseButtonRelease, b, button, Qt::NoButton, keys);
    };
    double l, r, bottom, top;
    m_pView->Renderer().GetVolume(l, r, bottom, top);
    const double pixel = (r - l) / m_pView->Renderer().Width();
    // Shift + left: the plane follows the mouse 40 pixels to the right (+x seen from the top);
    // the view stays; the page shows the new centre.
    const double x0 = m_pView->m_vSectionCentre[0];
    drag(Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_NEAR(m_pView->m_vSectionCentre[0] - x0, 40 * pixel, 1e-9);
    EXPECT_NEAR(page->m_dCutX, m_pView->m_vSectionCentre[0], 1e-12);
    double l2, r2, b2, t2;
    m_pView->Renderer().GetVolume(l2, r2, b2, t2);
    EXPECT_EQ(l2, l);
    // Without a key the view pans and the plane keeps its place in the model.
    const double x1 = m_pView->m_vSectionCentre[0];
    drag(Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(m_pView->m_vSectionCentre[0], x1);
    m_pView->Renderer().GetVolume(l2, r2, b2, t2);
    // Dragging the model to the right moves the visible range to the left over it, hence the minus
    // sign.
    EXPECT_NEAR(l2 - l, -40 * pixel, 1e-6);
    // Ctrl + left: the view pans and the plane moves with the screen (the window centre's shift).
    drag(Qt::LeftButton, Qt::ControlModifier);
    // The plane stays put on the screen while the model slides 40 pixels to the right beneath it,
    // so in model coordinates its centre moves 40 pixels to the left.
    EXPECT_NEAR(m_pView->m_vSectionCentre[0] - x1, -40 * pixel, 1e-6);
    // Shift + right: the plane turns, the view stays; the page shows the new angles.
    const d3math::unitquaternion view = m_pView->Renderer().Ball().GetRotation();
    drag(Qt::RightButton, Qt::ShiftModifier);
    double angles[3];
    m_pView->SectionAngles(angles);
    // The angles are in degrees; a sum above 1 shows that the drag really turned the plane and
    // that the page is not just compared with an unchanged value.
    EXPECT_GT(std::abs(angles[0]) + std::abs(angles[1]) + std::abs(angles[2]), 1.0);
    EXPECT_NEAR(page->m_dYaw, angles[0], 1e-9);
    EXPECT_FLOAT_EQ(m_pView->Renderer().Ball().GetRotation().w, view.w);
    EXPECT_FALSE(m_pView->m_bSectionDrag);
    Save("section_dragged");
    // Escape restores a minimised sheet instead of ending a pick.
    m_pView->m_pSectionSheet->showMinimized();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QApplication::sendEvent(m_pView, &escape);
    EXPECT_FALSE(m_pView->m_pSectionSheet->isMinimized());
    // With the sheet open Escape must leave section mode 6 alone, whereas during a pick it sets
    // the mode to 5.
    EXPECT_EQ(m_pView->m_iPickMode, 6);
}

}  // namespace
