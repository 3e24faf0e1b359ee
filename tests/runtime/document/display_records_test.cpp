// Display records of a new document, the buffer sizing rule and the drawing-set protocol.
#include "runtime/document/display_records.h"

#include <gtest/gtest.h>

#include <thread>

#include "runtime/document/korvan_doc.h"

namespace {

TEST(DisplayRecords, NewDocumentShowsNoDrawingsAndHasTheDefaultLegend) {
    CKorvanDoc doc;
    const CDisplayRecords& d = doc.m_oDisplay;
    EXPECT_FALSE(d.m_pDrawLines->m_bDirty);
    EXPECT_FALSE(d.m_pDrawPolygons->m_bDirty);
    EXPECT_FALSE(d.m_pDrawPoints->m_bDirty);
    // An empty list with the dirty flag down means there is nothing to draw and nothing waiting to
    // be picked up.
    EXPECT_EQ(d.m_pDrawLines->m_lstItems.GetCount(), 0u);
    EXPECT_FLOAT_EQ(d.m_pDrawPoints->m_fPointSize, 5.0f);
    EXPECT_EQ(d.m_oLegend.m_nIntervals, 10);
    EXPECT_EQ(d.m_oLegend.m_iFontPoints, 90);
    EXPECT_FLOAT_EQ(d.m_oLegend.m_fAlpha, 0.8f);
    EXPECT_EQ(d.m_oLegend.m_clrBack[3], 255);
    EXPECT_EQ(d.m_oLegend.m_clrFrame[0], 255);
    EXPECT_TRUE(d.m_oLegend.m_saLabels.empty());
    for (const CPrimitiveBuffer* b : {&d.m_oFacePrims, &d.m_oFramePrims, &d.m_oDrawLinePrims}) {
        EXPECT_EQ(b->m_pVertices, nullptr);
        EXPECT_EQ(b->m_nPrimCount, 0);
        EXPECT_EQ(b->m_nVertPerPrim, 3);
        // Here -1 stands for no value source; a successful Allocate changes it to 0.
        EXPECT_EQ(b->m_iValueSrc, -1);
        EXPECT_EQ(b->m_bSmooth, 1u);
    }
    EXPECT_EQ(d.m_oParticlePrims.m_nCount, 0);
    EXPECT_EQ(d.m_oParticlePrims.m_pPositions, nullptr);
}

TEST(DisplayRecords, SetRgbQuadStoresBlueFirst) {
    std::uint8_t quad[4];
    // The third argument lands in byte 0 and the first in byte 2, while the second and fourth keep
    // their positions.
    SetRgbQuad(quad, 10, 20, 30, 40);
    EXPECT_EQ(quad[0], 30);
    EXPECT_EQ(quad[1], 20);
    EXPECT_EQ(quad[2], 10);
    EXPECT_EQ(quad[3], 40);
}

TEST(PrimitiveBuffer, AllocateSizesByPrimitiveType) {
    struct Case {
        int prims, type, perPrim, verts;
    };
    // The type sets the vertices per primitive: type 4 makes 5 * 3 = 15 and type 7 makes 2 * 4 =
    // 8. Type 9 takes the count itself as the size of one primitive, so 5 gives 5 per primitive
    // and 5 in all. Type 2 gets no vertices, yet the call still returns 0 and keeps the primitive
    // count of 4.
    for (const Case c : {Case{5, 9, 5, 5}, Case{5, 4, 3, 15}, Case{2, 1, 2, 4}, Case{3, 0, 1, 3},
                         Case{2, 7, 4, 8}, Case{4, 2, 0, 0}}) {
        CPrimitiveBuffer b;
        ASSERT_EQ(b.Allocate(c.prims, c.type, 1, 20, 1, 4), 0);
        EXPECT_EQ(b.m_nVertPerPrim, c.perPrim) << c.type;
        EXPECT_EQ(b.m_nVertCount, c.verts) << c.type;
        // Three coordinates per vertex, so the 15 vertices of the second case need 45 floats and,
        // at four bytes each, 60 colour bytes.
        EXPECT_EQ(b.m_nVertFloats, 3 * c.verts);
        EXPECT_EQ(b.m_nColorBytes, 4 * c.verts);
        EXPECT_EQ(b.m_nPrimCount, c.prims);
        EXPECT_EQ(b.m_iValueSrc, 0);
    }
}

TEST(PrimitiveBuffer, ZeroPrimitivesLeaveTheBufferEmptyAndNoColoursMeanNoColourArray) {
    CPrimitiveBuffer b;
    b.Allocate(3, 4, 1, 20, 1, 4);
    // The buffer was filled just before, so this also proves that the old arrays are dropped and
    // not kept beside a count of 0.
    EXPECT_EQ(b.Allocate(0, 4, 1, 20, 1, 4), 0);
    EXPECT_EQ(b.m_pVertices, nullptr);
    EXPECT_EQ(b.m_pNormals, nullptr);
    EXPECT_EQ(b.m_pColors, nullptr);
    EXPECT_EQ(b.m_pTexCoords, nullptr);
    EXPECT_EQ(b.m_nVertCount, 0);
    EXPECT_EQ(b.m_nPrimCount, 0);
    ASSERT_EQ(b.Allocate(2, 1, 0, 1, 1, 0), 0);
    EXPECT_EQ(b.m_pColors, nullptr);
    EXPECT_EQ(b.m_pTexCoords, nullptr);
    EXPECT_NE(b.m_pVertices, nullptr);
}

TEST(PrimitiveBuffer, AnUnrepresentableSizeFailsAndLeavesTheBufferEmpty) {
    CPrimitiveBuffer b;
    // 2^30 primitives of three vertices make 3221225472, more than a signed 32-bit count can hold.
    // The call has to notice this before it sizes an array and report it with 1.
    EXPECT_EQ(b.Allocate(1 << 30, 4, 1, 20, 1, 4), 1);
    EXPECT_EQ(b.m_pVertices, nullptr);
    EXPECT_EQ(b.m_nPrimCount, 0);
    EXPECT_EQ(b.m_nVertCount, 0);
}

TEST(PrimitiveBuffer, FlatNormalsPerTriangleAndZeroForADegenerateOne) {
    CPrimitiveBuffer b;
    b.Allocate(2, 4, 0, 0, 0, 3);
    // The first triangle lies in the xy plane, and its edges (1,0,0) and (0,1,0) give the normal
    // (0,0,1). The second has its corners at x = 0, 1 and 2 on one line, so the cross product is
    // zero and there is no length to divide by.
    const float v[18] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0};
    std::copy(v, v + 18, b.m_pVertices);
    b.ComputeFlatNormals();
    for (int j = 0; j < 3; ++j) {
        EXPECT_FLOAT_EQ(b.m_pNormals[3 * j + 2], 1.0f);
        EXPECT_FLOAT_EQ(b.m_pNormals[3 * j], 0.0f);
        // Offset 9 skips the three normals of the first triangle. An undivided zero is expected
        // here; a NaN would fail the comparison.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(b.m_pNormals[9 + 3 * j + k], 0.0f);
    }
}

// n intervals give n + 1 labels, both ends included, each written with about four significant
// digits.
TEST(Legend, SetRangeLabelsRunFromTheMinimumToTheMaximum) {
    CLegendSetting legend;
    legend.SetRange(0, 1, 10);
    const std::vector<std::string> tenths = {"0",   "0.1", "0.2", "0.3", "0.4", "0.5",
                                             "0.6", "0.7", "0.8", "0.9", "1"};
    EXPECT_EQ(legend.m_saLabels, tenths);
    legend.SetRange(-2.5e-5, 2.5e-5, 2);
    EXPECT_EQ(legend.m_saLabels, (std::vector<std::string>{"-2.5e-05", "0", "2.5e-05"}));
    // A range of no width still gives one label for each level, all alike.
    legend.SetRange(5, 5, 4);
    EXPECT_EQ(legend.m_saLabels, std::vector<std::string>(5, "5"));
    // A range ending at 0 (a fixed end's displacement, the minimum a float): the top label is
    // the maximum itself, where adding the step up ten times gave -1.084e-18.
    legend.SetRange(static_cast<double>(-0.008333398f), 0, 10);
    ASSERT_EQ(legend.m_saLabels.size(), 11u);
    EXPECT_EQ(legend.m_saLabels.front(), "-0.008333");
    EXPECT_EQ(legend.m_saLabels[5], "-0.004167");
    EXPECT_EQ(legend.m_saLabels.back(), "0");
    // A level inside the range that is zero up to rounding reads 0, on either side of it.
    legend.SetRange(-0.3, 0.7, 10);
    EXPECT_EQ(legend.m_saLabels, (std::vector<std::string>{"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3",
                                                           "0.4", "0.5", "0.6", "0.7"}));
    legend.SetRange(-0.7, 0.3, 10);
    EXPECT_EQ(legend.m_saLabels[7], "0");
    // A range near zero keeps its small labels.
    legend.SetRange(1e-20, 2e-20, 2);
    EXPECT_EQ(legend.m_saLabels, (std::vector<std::string>{"1e-20", "1.5e-20", "2e-20"}));
}

TEST(DrawingSets, AWriterMarksTheSetAndAReaderNeverSeesAHalfWrittenList) {
    CDrawLineSet set;
    std::thread writer([&] {
        for (int round = 0; round < 200; ++round) {
            std::vector<CDrawLine> lines(10);
            set.Replace(lines.begin(), lines.end());
        }
    });
    for (int i = 0; i < 200; ++i) {
        // The reader takes the set's own lock, the one Replace has to hold while it swaps the
        // list. It may then find 0 items, before the first round, or 10, but no count between.
        std::lock_guard lock(set.m_csLock);
        const auto n = set.m_lstItems.GetCount();
        EXPECT_TRUE(n == 0 || n == 10) << n;
    }
    writer.join();
    // Read without the lock, which is fine only because the writer has been joined.
    EXPECT_TRUE(set.m_bDirty);
}

TEST(DrawingSets, PolygonVertexColoursRepeatTheLastColour) {
    CDrawPolygon poly;
    // Twelve floats are four vertices of three coordinates. With two colours given, vertices 2 and
    // 3 fall back on the second one.
    poly.m_vVertices.assign(12, 0.0f);
    poly.m_vColors = {0x0000FF, 0x00FF00};
    EXPECT_EQ(poly.GetVertexCount(), 4u);
    EXPECT_EQ(poly.GetVertexColor(0), 0x0000FFu);
    EXPECT_EQ(poly.GetVertexColor(1), 0x00FF00u);
    EXPECT_EQ(poly.GetVertexColor(3), 0x00FF00u);
}

}  // namespace
