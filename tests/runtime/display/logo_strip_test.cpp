// The view's logo strip: the built-in logo, then the plug-ins' logos side by side in every row.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/display/model_renderer.h"
#include "tovrix/kernel_common.h"

namespace {

// A logo of one colour, its value telling the logo apart.
struct Logo {
    // Holds the storage that data.m_pPixels points into, so a Logo has to stay alive while its
    // data, or a copy of it, is in use.
    std::vector<std::uint32_t> pixels;
    CLogoData data;
    // The logos are 64 rows high; only the width varies.
    Logo(int width, std::uint32_t value) : pixels(static_cast<std::size_t>(width) * 64, value) {
        data.m_iWidth = width;
        data.m_pPixels = pixels.data();
    }
};

std::uint32_t Pixel(const CModelRenderer& r, int row, int column) {
    // Rows are as long as the whole strip, so an index worked out before UpdateLogos widened it no
    // longer fits.
    return r.m_vLogoPixels[static_cast<std::size_t>(row) * r.m_iLogoWidth + column];
}

TEST(LogoStrip, ANewViewShowsTheBuiltInLogoAndTwoLogosFollowIt) {
    CModelRenderer r;
    ASSERT_EQ(r.m_iLogoWidth, 138);
    ASSERT_EQ(r.m_vLogoPixels.size(), 138u * 64u);
    // A copy, since the next calls change the strip. It keeps its own row length of 138.
    const std::vector<std::uint32_t> builtIn = r.m_vLogoPixels;
    EXPECT_EQ(r.UpdateLogos(0, nullptr), 0);
    EXPECT_EQ(r.m_vLogoPixels, builtIn);
    Logo a(40, 0xAAAAAAAA), b(60, 0xBBBBBBBB);
    const CLogoData logos[2] = {a.data, b.data};
    EXPECT_EQ(r.UpdateLogos(2, logos), 0);
    // 138 + 40 + 60 = 238: the first logo takes columns 138 to 177, the second 178 to 237.
    ASSERT_EQ(r.m_iLogoWidth, 238);
    for (int row : {0, 31, 63}) {
        EXPECT_EQ(Pixel(r, row, 137), builtIn[static_cast<std::size_t>(row) * 138 + 137]);
        EXPECT_EQ(Pixel(r, row, 138), 0xAAAAAAAAu);
        EXPECT_EQ(Pixel(r, row, 177), 0xAAAAAAAAu);
        EXPECT_EQ(Pixel(r, row, 178), 0xBBBBBBBBu);
        EXPECT_EQ(Pixel(r, row, 237), 0xBBBBBBBBu);
    }
}

TEST(LogoStrip, ASecondCallKeepsTheEarlierLogosAndEmptyOnesAreSkipped) {
    CModelRenderer r;
    Logo a(40, 0xAAAAAAAA), c(10, 0xCCCCCCCC);
    r.UpdateLogos(1, &a.data);
    CLogoData empty[2];
    empty[1].m_iWidth = 5;  // a width without pixels
    r.UpdateLogos(2, empty);
    r.UpdateLogos(1, &c.data);
    // 138 + 40 + 10 = 188: the two empty entries add no columns and leave no gap.
    ASSERT_EQ(r.m_iLogoWidth, 188);
    EXPECT_EQ(Pixel(r, 10, 138), 0xAAAAAAAAu);
    EXPECT_EQ(Pixel(r, 10, 177), 0xAAAAAAAAu);
    EXPECT_EQ(Pixel(r, 10, 178), 0xCCCCCCCCu);
    EXPECT_EQ(Pixel(r, 10, 187), 0xCCCCCCCCu);
}

}  // namespace
