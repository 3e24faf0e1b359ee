// The model view in a window under Xvfb: the block of two groups drawn as the headless view
// draws it (a window screenshot against the offscreen JPEG, both read back by PIL), the profile's
// colours, and the mouse: wheel zoom, pan, the resize hold and the rotation.
#include "app/gui/views/model_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/gui/input_dialogs.h"
#include "runtime/display/offscreen_view.h"
#include "runtime/document/result_server.h"
#include "settings_folder.h"
#include "tests/runtime/display/display_fixture.h"

namespace fs = std::filesystem;
using namespace displaytest;

namespace {

struct Rgb {
    int r, g, b;
};

std::string Shell(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// Pixels of an image file as PIL reads them, (x, y) from the top left.
std::vector<Rgb> FilePixels(const std::string& path, const std::vector<QPoint>& at) {
    std::string list;
    for (const QPoint& p : at) list += "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + "),";
    const std::string out = Shell("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
                                  "').convert('RGB'); [print(*im.getpixel(p)) for p in [" + list + "]]\"");
    std::vector<Rgb> px;
    const char* s = out.c_str();
    Rgb c;
    int n = 0;
    while (std::sscanf(s, "%d %d %d%n", &c.r, &c.g, &c.b, &n) == 3) {
        px.push_back(c);
        s += n;
    }
    return px;
}

bool Near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
bool RedHue(Rgb c) {
    return c.r > 120 && c.g < 60 && c.b < 60;
}
bool GreenHue(Rgb c) {
    return c.g > 120 && c.r < 60 && c.b < 60;
}
Rgb At(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return {c.red(), c.green(), c.blue()};
}
std::string Text(Rgb c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

// A settings folder of the test's own, so the "ModelView" profile is what the test writes.
class ModelViewWindow : public ::testing::Test {
protected:
    void SetUp() override {
        m_config = fs::temp_directory_path() / ("tovrix_view_" + std::to_string(::getpid()));
        fs::remove_all(m_config);
        fs::create_directories(m_config / "Qarnworks");
        UseSettingsFolder(m_config);
        fs::create_directories(TOVRIX_SCREEN_DIR);
        // The 2 x 2 x 2 block: x < 1 group 0 (red), x > 1 group 1 (green).
        AddHexBlock(dd.model(), 2, 2, 2, [](int i, int, int) { return i; });
    }
    void TearDown() override {
        delete m_pWindow;
        fs::remove_all(m_config);
    }
    void Show(int w = 640, int h = 480) {
        m_pWindow = new QWidget;
        m_pWindow->setWindowTitle("Model view");
        m_pView = new CModelView(dd.display, m_pWindow);
        m_pView->setGeometry(0, 0, w, h);
        m_pWindow->resize(w, h);
        m_pWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow));
        dd.display.OnModelChanged();  // hint 1: the scene box is the model box
        QApplication::processEvents();
    }
    std::string Screen(const char* name) const {
        return std::string(TOVRIX_SCREEN_DIR) + "/" + name + ".png";
    }
    void Wheel(int delta, Qt::KeyboardModifiers keys, QPointF at = QPointF(320, 240)) {
        QWheelEvent wheel(at, m_pView->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_pView, &wheel);
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), m_pView->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(m_pView, &event);
    }
    std::array<double, 4> Volume() {
        std::array<double, 4> v;
        m_pView->Renderer().GetVolume(v[0], v[1], v[2], v[3]);
        return v;
    }

    fs::path m_config;
    DisplayDoc dd;
    QWidget* m_pWindow = nullptr;
    CModelView* m_pView = nullptr;
};

TEST_F(ModelViewWindow, TheWindowShowsTheBlockAsTheHeadlessJpegDoes) {
    Show();
    EXPECT_EQ(m_pView->Profile().rfind("Compatibility", 0), 0u) << m_pView->Profile();
    // The window as a person sees it, saved and read back from the file.
    const std::string shot = Screen("model_view_block");
    ASSERT_TRUE(m_pWindow->grab().save(QString::fromStdString(shot)));
    const QImage mine = m_pView->ReadPixels();
    // One thread has one current context: Qt's goes before the EGL one is made current.
    if (QOpenGLContext* current = QOpenGLContext::currentContext()) current->doneCurrent();
    COffscreenModelView headless(dd.display);
    if (!headless.Create(640, 480)) GTEST_SKIP() << "no EGL: " << headless.GetLastError();
    dd.display.OnModelChanged();
    const std::string jpeg = (m_config / "headless.jpg").string();
    ASSERT_EQ(headless.DrawImage(jpeg, "jpg", 95), 0) << headless.GetLastError();
    // Faces of both groups, the background, the triad's x arrow and the logo strip's panel.
    const std::vector<QPoint> at = {{200, 240}, {440, 240}, {620, 460}, {88, 421}, {12, 50}};
    const std::vector<Rgb> window = FilePixels(shot, at), file = FilePixels(jpeg, at);
    ASSERT_EQ(window.size(), at.size());
    ASSERT_EQ(file.size(), at.size());
    EXPECT_TRUE(RedHue(window[0])) << Text(window[0]);
    EXPECT_TRUE(GreenHue(window[1])) << Text(window[1]);
    EXPECT_TRUE(Near(window[2], {0, 0, 0}, 2)) << Text(window[2]);
    EXPECT_TRUE(RedHue(window[3])) << Text(window[3]);
    EXPECT_FALSE(Near(window[4], {0, 0, 0}, 8)) << "the logo panel: " << Text(window[4]);
    for (std::size_t k = 0; k < at.size(); ++k)
        EXPECT_TRUE(Near(window[k], file[k], 2))
            << "sample " << k << ": window " << Text(window[k]) << ", jpeg " << Text(file[k]);
    // The view's own framebuffer against the headless one, before any image coding.
    ASSERT_EQ(mine.size(), QSize(640, 480));
    const std::vector<unsigned char> rgb = headless.ReadRgb();
    for (const QPoint& p : at) {
        const std::size_t i = (static_cast<std::size_t>(p.y()) * 640 + p.x()) * 3;
        EXPECT_TRUE(Near(At(mine, p.x(), p.y()), {rgb[i], rgb[i + 1], rgb[i + 2]}, 2))
            << p.x() << "," << p.y();
    }
}

TEST_F(ModelViewWindow, TheModelViewProfileGivesBackgroundAndLegendColours) {
    QSettings profile(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
    profile.setValue("ModelView/BackColor", 10 | 20 << 8 | 30 << 16);
    profile.setValue("ModelView/LegendFontColor", 0x0000FF);
    profile.sync();
    Show();
    const QImage image = m_pView->ReadPixels();
    EXPECT_TRUE(Near(At(image, 620, 460), {10, 20, 30}, 1)) << Text(At(image, 620, 460));
    const CLegendSetting& legend = dd.doc.m_oDisplay.m_oLegend;
    EXPECT_EQ(legend.m_clrBack[3], 178);  // "LegendAlpha" missing: 17850 / 100
    EXPECT_EQ(legend.m_clrFont[2], 255);  // red, in the blue-green-red order
    EXPECT_EQ(legend.m_clrFont[0], 0);
    // Hint 2 reads the profile again.
    profile.setValue("ModelView/BackColor", 0x00FF00);
    profile.sync();
    dd.doc.UpdateAllViews(2);
    EXPECT_TRUE(Near(At(m_pView->ReadPixels(), 620, 460), {0, 255, 0}, 1));
}

TEST_F(ModelViewWindow, AWheelNotchAwayFromTheUserZoomsOutAboutTheViewCentre) {
    Show();
    struct Case {
        int delta;
        Qt::KeyboardModifiers keys;
        QPointF at;
        double factor;  // growth of the volume's width
    };
    // Away from the user (+) the volume grows: the scene shrinks on the screen. The volume keeps
    // its centre wherever the cursor is.
    const QPointF centre(320, 240), corner(160, 120);
    for (const Case& c :
         {Case{240, Qt::NoModifier, centre, std::pow(2.0, 2 / 3.6)},
          Case{-240, Qt::NoModifier, centre, std::pow(2.0, -2 / 3.6)},
          Case{240, Qt::ShiftModifier, centre, std::pow(2.0, 2 / 57.6)},
          Case{240, Qt::ShiftModifier | Qt::ControlModifier, centre, std::pow(2.0, 2 / 230.4)},
          Case{120, Qt::NoModifier, corner, std::pow(2.0, 1 / 3.6)},
          Case{-120, Qt::NoModifier, corner, std::pow(2.0, -1 / 3.6)}}) {
        const std::array<double, 4> before = Volume();
        Wheel(c.delta, c.keys, c.at);
        const std::array<double, 4> after = Volume();
        EXPECT_NEAR((after[1] - after[0]) / (before[1] - before[0]), c.factor, 1e-12) << c.delta;
        EXPECT_NEAR((after[3] - after[2]) / (before[3] - before[2]), c.factor, 1e-12) << c.delta;
        EXPECT_NEAR(after[0] + after[1], before[0] + before[1], 1e-9) << c.at.x();
        EXPECT_NEAR(after[2] + after[3], before[2] + before[3], 1e-9) << c.at.x();
    }
}

TEST_F(ModelViewWindow, LeftDragPansTheSceneWithTheMouseAfterTheResizeHold) {
    Show();
    // Within 2000 ms of the resize the mouse moves nothing.
    EXPECT_NE(m_pView->m_iDragState & 0x80, 0);
    const std::array<double, 4> start = Volume();
    Mouse(QEvent::MouseButtonPress, {320, 240}, Qt::LeftButton, Qt::LeftButton);
    m_pView->m_iDragState |= 0x80;
    Mouse(QEvent::MouseMove, {380, 240}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Volume(), start);
    Mouse(QEvent::MouseButtonRelease, {380, 240}, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (m_pView->m_iDragState & 0x80) == 0; }, 3000));
    // 120 pixels to the right and 60 up: the volume moves the other way by as many eye units.
    const double perPixel = (start[1] - start[0]) / 640;
    Mouse(QEvent::MouseButtonPress, {320, 240}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {440, 180}, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {440, 180}, Qt::LeftButton, Qt::NoButton);
    const std::array<double, 4> moved = Volume();
    EXPECT_NEAR(moved[0] - start[0], -120 * perPixel, 1e-9);
    EXPECT_NEAR(moved[1] - start[1], -120 * perPixel, 1e-9);
    EXPECT_NEAR(moved[2] - start[2], -60 * perPixel, 1e-9);
    EXPECT_NEAR(moved[3] - start[3], -60 * perPixel, 1e-9);
    EXPECT_EQ(m_pView->m_iDragState, 0);
    // The red group now lies under the pixel 120 to the right and 60 up of where it was.
    const QImage image = m_pView->ReadPixels();
    EXPECT_TRUE(RedHue(At(image, 320, 180))) << Text(At(image, 320, 180));
    m_pWindow->grab().save(QString::fromStdString(Screen("model_view_panned")));
}

TEST_F(ModelViewWindow, RightDragRotatesAndLeavesTheVolume) {
    Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return (m_pView->m_iDragState & 0x80) == 0; }, 3000));
    const std::array<double, 4> start = Volume();
    Mouse(QEvent::MouseButtonPress, {320, 240}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(m_pView->m_iDragState, 2);
    Mouse(QEvent::MouseMove, {420, 240}, Qt::NoButton, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, {420, 240}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(m_pView->m_iDragState, 0);
    EXPECT_EQ(Volume(), start);
    // A turn about the vertical axis: the rotation is no longer the identity.
    EXPECT_LT(std::abs(m_pView->Renderer().Ball().GetRotation().w), 0.9999);
    m_pWindow->grab().save(QString::fromStdString(Screen("model_view_rotated")));
}

}  // namespace

namespace {

// One value per element; steps of rising values.
using ElemScalar = UniRst::TVar<1, 1, double, 332, 1>;

std::string Probe(const std::string& path) {
    return Shell(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_read_frames -of default=nw=1 " +
        path);
}

TEST_F(ModelViewWindow, EightStepsRecordedFromTheWindowMakeAnAviOfTheRoundedSize) {
    ElemScalar::SetNames("Stress", {"Sxx"});
    dd.doc.SetPathName((m_config / "video.qvx").string());
    UniRst::CVarSet& work = *dd.doc.m_pResultSvr->GetWorkSet();
    work.AllocElemVar(ElemScalar(), UniRst::CVarSet::VarOrdinary);
    for (int step = 0; step < 8; ++step) {
        for (std::uint64_t e = 0; e < 8; ++e)
            static_cast<ElemScalar*>(work.GetRecord(0, e))->Value(0, 0) = double(e) + step;
        work.CommitBuffer(0, static_cast<std::uint64_t>(step), step * 0.1);
    }
    dd.doc.DispState().m_iResultSource = 1;
    dd.doc.DispState().m_iShowMode = 1;
    dd.doc.DispState().m_nShownStep = 7;
    Show(803, 601);
    const std::string path = (m_config / "steps.avi").string();
    ASSERT_EQ(m_pView->RecordVideo(path, 15.0, 0, ~0ull, false), 0) << m_pView->LastError();
    EXPECT_EQ(dd.doc.DispState().m_nShownStep, 7);
    const std::string probe = Probe(path);
    EXPECT_NE(probe.find("codec_name=rawvideo"), std::string::npos) << probe;
    EXPECT_NE(probe.find("pix_fmt=bgr24"), std::string::npos) << probe;
    EXPECT_NE(probe.find("width=800\nheight=600"), std::string::npos) << probe;
    EXPECT_NE(probe.find("r_frame_rate=15/1"), std::string::npos) << probe;
    EXPECT_NE(probe.find("nb_read_frames=8"), std::string::npos) << probe;
    // Frame 0's top-left pixel is the window's pixel (0, 1): the video is its lower-left 800 x 600.
    ASSERT_EQ(dd.doc.m_pResultSvr->SetCurDrawingStep(0), 0);
    const QImage image = m_pView->ReadPixels();
    const std::string png = (m_config / "steps0.png").string();
    Shell("ffmpeg -v error -y -i " + path + " -frames:v 1 " + png);
    const std::vector<Rgb> first = FilePixels(png, {{0, 0}, {400, 300}});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(Near(first[0], At(image, 0, 1), 0));
    EXPECT_TRUE(Near(first[1], At(image, 400, 301), 0)) << Text(first[1]) << " " << Text(At(image, 400, 301));
}

TEST_F(ModelViewWindow, EscapeEndsTheRecordingAndTheShownStepComesBack) {
    UniRst::CVarSet& work = *dd.doc.m_pResultSvr->GetWorkSet();
    ElemScalar::SetNames("Stress", {"Sxx"});
    dd.doc.SetPathName((m_config / "escape.qvx").string());
    work.AllocElemVar(ElemScalar(), UniRst::CVarSet::VarOrdinary);
    for (int step = 0; step < 8; ++step) work.CommitBuffer(0, static_cast<std::uint64_t>(step), step * 0.1);
    dd.doc.DispState().m_iResultSource = 1;
    dd.doc.DispState().m_nShownStep = 5;
    Show();
    // The key press waits in the queue and is seen before the first step.
    QCoreApplication::postEvent(m_pView, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    const std::string path = (m_config / "escaped.avi").string();
    ASSERT_EQ(m_pView->RecordVideo(path, 10.0, 0, ~0ull, false), 0) << m_pView->LastError();
    EXPECT_EQ(dd.doc.DispState().m_nShownStep, 5);
    // Not one frame of 640 x 480 x 3 bytes was written.
    EXPECT_LT(fs::file_size(path), 640u * 480u * 3u);
}

}  // namespace

// Take Screenshot: the file dialog, the quality dialog for a JPEG (none for a TIFF), extensions
// in any case; the written files read back show the window's pixels. A quality over 100 is
// refused with a message and the dialog stays; cancelled, nothing is written.
TEST_F(ModelViewWindow, TakeScreenshotWritesWhatTheWindowShows) {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    Show();
    const QImage shown = m_pView->ReadPixels();
    const std::vector<QPoint> at = {{200, 240}, {440, 240}, {620, 460}};
    QString file, quality;
    int asked = 0, refusals = 0;
    // Answers the modal dialogs as a person would.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // The name typed into the dialog's name box, then its OK.
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(file);
            static_cast<QDialog*>(dialog)->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ++refusals;
            box->accept();
        } else if (auto* q = dynamic_cast<gui::CDlgJpegQuality*>(modal)) {
            if (++asked == 1) q->grab().save(QString(TOVRIX_SCREEN_DIR) + "/jpeg_quality.png");
            if (refusals > 0) return q->reject();
            q->Field(1004)->setText(quality);
            // Outside this timer's call: a refusal's box runs its own loop, where the timer fires.
            QMetaObject::invokeMethod(
                q, [q] { q->accept(); }, Qt::QueuedConnection);
        }
    });
    answer.start(50);
    for (const char* name : {"shot.JPG", "shot.Tiff"}) {
        const std::string path = (m_config / name).string();
        file = QString::fromStdString(path);
        quality = "95";
        asked = 0;
        m_pView->OnToolsScreen();
        const bool jpeg = std::string(name).find("JPG") != std::string::npos;
        EXPECT_EQ(asked, jpeg ? 1 : 0) << name;
        ASSERT_TRUE(fs::exists(path)) << path;
        const std::vector<Rgb> pixels = FilePixels(path, at);
        ASSERT_EQ(pixels.size(), at.size()) << name;
        for (std::size_t k = 0; k < at.size(); ++k)
            EXPECT_TRUE(Near(pixels[k], At(shown, at[k].x(), at[k].y()), jpeg ? 8 : 0))
                << name << " sample " << k << ": " << Text(pixels[k]);
    }
    file = QString::fromStdString((m_config / "refused.jpg").string());
    quality = "101";
    asked = 0;
    m_pView->OnToolsScreen();
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(fs::exists(m_config / "refused.jpg"));
}
