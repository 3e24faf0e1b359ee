// The offscreen model view over EGL surfaceless: a hexahedral block in two groups drawn into
// images and a video without any X server, read back by PIL and ffprobe.
#include "runtime/display/offscreen_view.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "runtime/document/result_server.h"
#include "tests/runtime/display/display_fixture.h"

using namespace displaytest;

namespace {

// Draws small hexahedral blocks through COffscreenModelView and checks pixels, either in the files
// it writes or in the buffer from ReadRgb. BlockScene fills the model, creates the view and then
// announces the model change; the fixture does this before each test and skips the test where no
// context can be made. The block's left half is red and its right half green, so a sample point on
// each side shows both position and group. Shell returns a tool's output together with its error
// text, and the helpers below turn that text into sizes and colours.
std::string Shell(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

std::string Temp(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("tovrix_view_" + name)).string();
}

struct Rgb {
    int r, g, b;
};

// Pixels of an image file read back by PIL, (x, y) with y counted from the top.
std::vector<Rgb> Pixels(const std::string& path, const std::vector<std::pair<int, int>>& at) {
    std::string list;
    // The trailing comma after each pair is valid in a Python list, so the last pair needs no
    // special case.
    for (auto [x, y] : at) list += "(" + std::to_string(x) + "," + std::to_string(y) + "),";
    const std::string out =
        Shell("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
              "').convert('RGB'); print(im.size[0], im.size[1]); [print(*im.getpixel(p)) for p in [" + list +
              "]]\"");
    std::vector<Rgb> px;
    const char* s = out.c_str();
    int w, h, n;
    // %n stores how many characters were read and does not count as a conversion, hence 2. Without
    // a size at the start the result is empty, which the callers catch by asserting the number of
    // pixels.
    if (std::sscanf(s, "%d %d%n", &w, &h, &n) != 2) return px;
    s += n;
    Rgb c;
    // Each pass moves s past one triple, and %d skips the line break before the next. The colours
    // come out in the order of the points asked for.
    while (std::sscanf(s, "%d %d %d%n", &c.r, &c.g, &c.b, &n) == 3) {
        px.push_back(c);
        s += n;
    }
    return px;
}

std::string ImageSize(const std::string& path) {
    // The result is the printed tuple with its line break, such as "(640, 480)\n", so comparisons
    // must include the break.
    return Shell("/usr/bin/python3 -c \"from PIL import Image; print(Image.open('" + path + "').size)\"");
}

bool RedHue(Rgb c) {
    // The bounds leave room for shading and JPEG loss, yet black and the other group's colour both
    // fail them.
    return c.r > 120 && c.g < 60 && c.b < 60;
}
bool GreenHue(Rgb c) {
    return c.g > 120 && c.r < 60 && c.b < 60;
}
bool Near(Rgb c, int r, int g, int b, int tol) {
    return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

// A 2 x 2 x 2 block of unit hexahedra: x < 1 group 0 (red), x > 1 group 1 (green).
struct BlockScene : DisplayDoc {
    // Built after the base's document and display and destroyed before them, so the display it was
    // given outlives it.
    COffscreenModelView view{display};
    // Returns false when the view cannot be created, which SetUp turns into a skip.
    bool Make(int w, int h) {
        AddHexBlock(model(), 2, 2, 2, [](int i, int, int) { return i; });
        if (!view.Create(w, h)) return false;
        display.OnModelChanged();  // hint 1: the scene box is the model box
        return true;
    }
};

class OffscreenView : public ::testing::Test {
protected:
    void SetUp() override {
        if (!scene.Make(640, 480)) GTEST_SKIP() << "no EGL: " << scene.view.GetLastError();
    }
    BlockScene scene;
};

TEST_F(OffscreenView, ContextIsACompatibilityProfile) {
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(scene.view.GetProfile().rfind("Compatibility", 0), 0u) << scene.view.GetProfile();
}

TEST_F(OffscreenView, JpegOfTheBlockShowsEachGroupsHueTheBackgroundAndTheTriad) {
    const std::string path = Temp("block.jpg");
    ASSERT_EQ(scene.view.DrawImage(path, "JPG", 95), 0) << scene.view.GetLastError();
    EXPECT_EQ(ImageSize(path), "(640, 480)\n");
    // Looking down z: x to the right. The block spans x 80 ... 560 of the image.
    const std::vector<Rgb> px = Pixels(path, {{200, 240}, {440, 240}, {620, 460}, {88, 421}, {600, 421}});
    ASSERT_EQ(px.size(), 5u);
    EXPECT_TRUE(RedHue(px[0])) << px[0].r << " " << px[0].g << " " << px[0].b;
    EXPECT_TRUE(GreenHue(px[1])) << px[1].r << " " << px[1].g << " " << px[1].b;
    EXPECT_TRUE(Near(px[2], 0, 0, 0, 8)) << "background of the profile (black)";
    // The triad's x arrow: red, to the right of its origin 12 % of the height from the lower left.
    EXPECT_TRUE(RedHue(px[3])) << px[3].r << " " << px[3].g << " " << px[3].b;
    EXPECT_FALSE(RedHue(px[4]) && !GreenHue(px[4]) && px[4].r > 250);
}

TEST_F(OffscreenView, AModelInTheUpperHalfIsAtTheTopOfTheFile) {
    // The box is 4 units high over 480 pixels, so 120 pixels a unit, and the block covers x 200 to
    // 440, y 0 to 240 of the image. A file written upside down would put black at the first two
    // points and colour at the last two.
    const double box[6] = {0, 2, -2, 2, 0, 2};  // the block (y 0 ... 2) fills the upper half
    scene.view.FitScene(box);
    const std::string path = Temp("upper.jpg");
    ASSERT_EQ(scene.view.DrawImage(path, "jpeg", 95), 0) << scene.view.GetLastError();
    const std::vector<Rgb> px = Pixels(path, {{260, 120}, {380, 120}, {320, 360}, {320, 300}});
    ASSERT_EQ(px.size(), 4u);
    EXPECT_TRUE(RedHue(px[0]));
    EXPECT_TRUE(GreenHue(px[1]));
    EXPECT_TRUE(Near(px[2], 0, 0, 0, 8));
    EXPECT_TRUE(Near(px[3], 0, 0, 0, 8));
}

TEST_F(OffscreenView, A301By200ViewGivesJpegAndTiffOfItsSizeWithTheViewColours) {
    // A row of 301 RGB pixels takes 903 bytes, not a multiple of 4, so a mistake in row padding
    // would shear the picture.
    ASSERT_TRUE(scene.view.Resize(301, 200));
    // Red is in the lowest byte, then green, then blue. The shifts bind tighter than the |, so no
    // parentheses are needed.
    scene.view.WithContext([&] { scene.view.Renderer().SetBackColor(10 | 20 << 8 | 30 << 16); });
    const std::string jpg = Temp("small.jpg"), tif = Temp("small.TIF");
    ASSERT_EQ(scene.view.DrawImage(jpg, "jpg", 90), 0);
    ASSERT_EQ(scene.view.DrawImage(tif, "TIF", 90), 0);
    // An image kind that is not supported gives 2.
    EXPECT_EQ(scene.view.DrawImage(Temp("small.png"), "png", 90), 2);
    EXPECT_EQ(ImageSize(jpg), "(301, 200)\n");
    const std::string info = Shell("tiffinfo " + tif);
    EXPECT_NE(info.find("Image Width: 301 Image Length: 200"), std::string::npos) << info;
    EXPECT_NE(info.find("Samples/Pixel: 4"), std::string::npos);
    EXPECT_NE(info.find("unassoc-alpha"), std::string::npos);
    EXPECT_NE(info.find("Resolution: 150, 150 pixels/inch"), std::string::npos);
    EXPECT_NE(info.find("Rows/Strip: 1"), std::string::npos);
    const std::string corner = Shell("/usr/bin/python3 -c \"from PIL import Image; print(Image.open('" + tif +
                                     "').getpixel((300, 199)))\"");
    // (300, 199) is the bottom right corner, where just the background shows. TIFF keeps it
    // exactly, with full alpha.
    EXPECT_EQ(corner, "(10, 20, 30, 255)\n");
}

TEST_F(OffscreenView, AnInjectedGlErrorLeavesTheFollowingFramesDrawn) {
    // GL keeps an error pending until it is queried, so this one is still waiting when the next
    // Render starts.
    scene.view.WithContext([] { glEnable(0x7FFF); });  // GL_INVALID_ENUM
    // Render returns the GL error it met. The first call reports the injected one and the second
    // must be clean, which shows that the error does not stick.
    EXPECT_NE(scene.view.Render(), 0u);
    EXPECT_EQ(scene.view.Render(), 0u);
    const std::vector<unsigned char> rgb = scene.view.ReadRgb();
    // Rows are packed without padding: (240 * 640 + 200) * 3 = 461400, a point in the red half.
    const std::size_t at = (240u * 640u + 200u) * 3u;
    EXPECT_TRUE(RedHue({rgb[at], rgb[at + 1], rgb[at + 2]}));
}

// One value per element; eight steps of rising values.
using ElemScalar = UniRst::TVar<1, 1, double, 332, 1>;

TEST_F(OffscreenView, EightResultStepsMakeARawBgrVideoOfTheRoundedSize) {
    ElemScalar::SetNames("Stress", {"Sxx"});
    scene.doc.SetPathName(Temp("video.qvx"));
    // Result files of an earlier run under the same base name are removed, so that the video
    // covers just the eight steps written here.
    std::filesystem::remove(Temp("video.uvr"));
    std::filesystem::remove(Temp("video.uvi"));
    UniRst::CVarSet& work = *scene.doc.m_pResultSvr->GetWorkSet();
    work.AllocElemVar(ElemScalar(), UniRst::CVarSet::VarOrdinary);
    for (int step = 0; step < 8; ++step) {
        // The block has 2 * 2 * 2 = 8 elements. Values run from 0 to 7 in step 0 and from 7 to 14
        // in step 7, so the steps differ.
        for (std::uint64_t e = 0; e < 8; ++e)
            static_cast<ElemScalar*>(work.GetRecord(0, e))->Value(0, 0) = double(e) + step;
        // Commits the values just filled in as one step, with times from 0 to 0.7. It has to
        // follow the loop over the elements.
        work.CommitBuffer(0, static_cast<std::uint64_t>(step), step * 0.1);
    }
    scene.doc.DispState().m_iShowMode = 1;
    // Recording goes through the other steps, so the shown step is set here to check below that it
    // is put back.
    scene.doc.DispState().m_nShownStep = 7;
    ASSERT_TRUE(scene.view.Resize(803, 601));
    const std::string path = Temp("steps.avi");
    // The range 0 to -1 takes in all eight steps, as the frame count below confirms.
    ASSERT_EQ(scene.view.RecordResultVideo(path, 15.0, 0, -1), 0) << scene.view.GetLastError();
    EXPECT_EQ(scene.doc.DispState().m_nShownStep, 7);
    const std::string probe = Shell(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_read_frames -of default=nw=1 " +
        path);
    EXPECT_NE(probe.find("codec_name=rawvideo"), std::string::npos) << probe;
    EXPECT_NE(probe.find("pix_fmt=bgr24"), std::string::npos) << probe;
    EXPECT_NE(probe.find("width=800\nheight=600"), std::string::npos) << probe;
    EXPECT_NE(probe.find("r_frame_rate=15/1"), std::string::npos) << probe;
    EXPECT_NE(probe.find("nb_read_frames=8"), std::string::npos) << probe;
    // Frame 0's top-left pixel is the view's (its lower-left 800 x 600 pixels, top row 1).
    ASSERT_EQ(scene.doc.m_pResultSvr->SetCurDrawingStep(0), 0);
    scene.view.Render();
    const std::vector<unsigned char> rgb = scene.view.ReadRgb();
    // ReadRgb gives the top row first. The view has 601 rows and the video 600, so row 0 is cut
    // off and the video starts at row 1, byte 2409.
    const std::size_t at = 1u * 803u * 3u;
    const std::string png = Temp("steps0.png");
    Shell("ffmpeg -v error -y -i " + path + " -frames:v 1 " + png);
    const std::vector<Rgb> px = Pixels(png, {{0, 0}});
    ASSERT_EQ(px.size(), 1u);
    // Raw video and PNG both keep the pixels as they are, so the tolerance is 0.
    EXPECT_TRUE(Near(px[0], rgb[at], rgb[at + 1], rgb[at + 2], 0));
}

}  // namespace

namespace {

TEST(OffscreenViewLazy, TheContextIsMadeAtTheFirstImage) {
    DisplayDoc dd;
    AddHexBlock(dd.model(), 1, 1, 1, [](int, int, int) { return 0; });
    dd.display.OnModelChanged();
    COffscreenModelView view(dd.display);
    EXPECT_FALSE(view.IsCreated());
    // The result is held until IsCreated has been asked: without a context the test is skipped,
    // but a failure after the context exists still counts.
    const int rc = view.DrawImage(Temp("lazy.tiff"), "tiff", 90);
    if (!view.IsCreated()) GTEST_SKIP() << "no EGL: " << view.GetLastError();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(view.Width(), COffscreenModelView::kDefaultWidth);
    EXPECT_EQ(ImageSize(Temp("lazy.tiff")), "(800, 600)\n");
}

}  // namespace

namespace {

TEST(OffscreenViewPair, TwoViewsKeepTheirOwnGlObjectsAndOneOutlivesTheOther) {
    DisplayDoc dd;
    AddHexBlock(dd.model(), 2, 1, 1, [](int i, int, int) { return i; });
    // Held by pointer so that it can be destroyed in the middle of the test while the second view
    // lives on.
    auto first = std::make_unique<COffscreenModelView>(dd.display);
    COffscreenModelView second(dd.display);
    if (!first->Create(320, 240) || !second.Create(320, 240)) GTEST_SKIP() << "no EGL";
    dd.display.OnModelChanged();
    EXPECT_EQ(first->Render(), 0u);
    first.reset();
    // Were GL objects shared between the views, the second would now draw with ones that went away
    // with the first.
    EXPECT_EQ(second.Render(), 0u);
    const std::vector<unsigned char> rgb = second.ReadRgb();
    // Byte (120 * 320 + 100) * 3 = 115500; x = 100 is left of the centre at 160 and so in group 0.
    const std::size_t at = (120u * 320u + 100u) * 3u;
    EXPECT_TRUE(RedHue({rgb[at], rgb[at + 1], rgb[at + 2]}));
}

}  // namespace
