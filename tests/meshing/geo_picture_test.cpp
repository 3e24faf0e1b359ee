// The geometry drawn by the offscreen renderer: curves in blue, shrunk surfaces in magenta and
// picked lines in red reach the picture.
#include <gtest/gtest.h>

#include "../common/recording_host.h"
#include "meshing/geometry/geo_model.h"
#include "runtime/display/offscreen_view.h"
#include "tests/runtime/display/display_fixture.h"
#include "tovrix/kernel_common.h"

namespace {

// The store reaches the display through the host record, so the document is wired into `common`
// before anything is drawn. Data then runs from the store to the display lists, the renderer and
// the pixel counts.
TEST(GeoPicture, CurvesSurfacesAndPicksShowInTheirColours) {
    displaytest::DisplayDoc dd;
    COffscreenModelView view{dd.display};
    if (!view.Create(320, 240)) GTEST_SKIP() << "no EGL: " << view.GetLastError();
    RecordingHost host;
    IKernelCommon common;
    common.m_pHost = &host;
    common.m_pDoc = &dd.doc;
    SetGeoHost(&common);
    CGeoModel& m = GeoModel();
    m.ResetToLoadState();
    m.GenRectS(0, 0, 0, 1, 1, 0, 0.1, 1);
    m.GenLineByCoord(0.2, 1.3, 0, 0.8, 1.3, 0, -1, -1);
    m.Draw();
    m.Pick("line", 5, 5);
    dd.doc.GenDrawLines();
    const double box[6] = {-0.5, 1.5, -0.5, 1.8, -0.5, 0.5};
    view.FitScene(box);
    ASSERT_EQ(view.Render(), 0u);
    const std::vector<unsigned char> rgb = view.ReadRgb();
    int blue = 0, magenta = 0, red = 0;
    for (std::size_t k = 0; k + 2 < rgb.size(); k += 3) {
        // Each comparison adds 0 or 1, and a pixel must match all three channels exactly, so
        // blended edge pixels count for no colour.
        blue += rgb[k] == 0 && rgb[k + 1] == 0 && rgb[k + 2] == 225;
        magenta += rgb[k] == 255 && rgb[k + 1] == 0 && rgb[k + 2] == 255;
        red += rgb[k] == 225 && rgb[k + 1] == 0 && rgb[k + 2] == 0;
    }
    EXPECT_GT(blue, 50);
    EXPECT_GT(magenta, 50);
    EXPECT_GT(red, 10);
    // The record is a local, so the pointer to it is dropped while it still exists.
    SetGeoHost(nullptr);
    m.ResetToLoadState();
}

}  // namespace
