// The gas grid on the host: one host node per cell centre after the block and particle nodes,
// one quadrilateral or hexahedron over each 2 x 2 (x 2) block of neighbouring centres, grouped
// as plain gas, solid or burnable cloud by most of its corners; pushed by the grid generation
// while the host shows no results.
#include <gtest/gtest.h>

#include "kernel/gas/gas_exports.h"
#include "kernel/gas/shock_wave_solver.h"
#include "kernel/hostlink/document_fixture.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/hostlink/kernel_results.h"
#include "kernel/hostlink/mesh_upload.h"
#include "kernel/solver/plot_requests.h"
#include "runtime/model/elements.h"

namespace {

class GasHost : public BoundDocument {
protected:
    void TearDown() override {
        ShockWave_Reset();
        BoundDocument::TearDown();
    }
};

TEST_F(GasHost, GridGenerationPushesCellNodesQuadsAndGroups) {
    Quads(1, 1, {7});
    // 3 x 3 cells of 0.5 from (10, 20): elements over cells (0 1 4 3), (1 2 5 4), (3 4 7 6), (4 5 8 7).
    const double lengths[3] = {1.5, 1.5, 0}, origin[3] = {10, 20, 0};
    const int32_t counts[3] = {3, 3, 0};
    ASSERT_EQ(GenerateGrid(2, lengths, counts, origin), 0);
    DemV::ZOzi& m = doc->m_dem;
    ASSERT_EQ(m.m_aNodes.size(), 4u + 9u);
    EXPECT_EQ(m.m_aNodes[4 + 5].x, 11.0);
    EXPECT_EQ(m.m_aNodes[4 + 5].y, 20.5);
    EXPECT_EQ(HostRunCount[kelmor::RunShockWave], 4u);
    ASSERT_EQ(m.m_aElems.size(), 1u + 4u);
    const unsigned corners[4][4] = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}};
    for (int r = 0; r < 4; ++r) {
        auto* quad = dynamic_cast<DemV::CElemQuad4*>(m.m_aElems[1 + r]);
        ASSERT_NE(quad, nullptr);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(quad->m_nNode[k], 4 + corners[r][k]) << r;
        EXPECT_EQ(m.GetTagInfo(quad->m_iTag).m_strName, "ShockWave");
    }

    // Three solid corners make a solid element, three cloud corners a cloud element; two of
    // either leave plain gas.
    for (int c : {0, 1, 3}) ShockWave.Cells[c].Solid = 1;
    for (int c : {5, 7, 8}) ShockWave.Cells[c].GasType = 1.0;
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    // Groups 1, 2, 3 of the gas and 7 of the block, sorted.
    ASSERT_EQ(m.m_aGroups.size(), 4u);
    EXPECT_EQ(m.m_aGroups[3].m_strName, "7");
    EXPECT_EQ(dynamic_cast<DemV::CElem*>(m.m_aElems[0])->m_iGroup, 3);
    const int expected[4] = {1, 0, 0, 2};  // solid, gas, gas, cloud
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(dynamic_cast<DemV::CElem*>(m.m_aElems[1 + r])->m_iGroup, expected[r]);
    EXPECT_TRUE(boxes.empty());

    // Once results are shown the grid generation leaves the host model as it is.
    ResultsPublished = true;
    const int32_t more[3] = {4, 3, 0};
    ASSERT_EQ(GenerateGrid(2, lengths, more, origin), 0);
    EXPECT_EQ(m.m_aNodes.size(), 4u + 9u);
    ResultsPublished = false;
}

TEST_F(GasHost, ThreeDimensionalGridMakesHexahedraOverNeighbouringCentres) {
    // 3 x 2 x 2 cells: two hexahedra; no block, so the gas nodes come first.
    const double lengths[3] = {3, 2, 2}, origin[3] = {0.5, 0.5, 0.5};
    const int32_t counts[3] = {3, 2, 2};
    ASSERT_EQ(GenerateGrid(3, lengths, counts, origin), 0);
    DemV::ZOzi& m = doc->m_dem;
    ASSERT_EQ(m.m_aNodes.size(), 12u);
    ASSERT_EQ(m.m_aElems.size(), 2u);
    auto* hex = dynamic_cast<DemV::CElemHex8*>(m.m_aElems[1]);
    ASSERT_NE(hex, nullptr);
    const unsigned expected[8] = {1, 2, 5, 4, 7, 8, 11, 10};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(hex->m_nNode[k], expected[k]) << k;
    // A grid one cell thick along an axis has no host elements and no gas nodes.
    const int32_t flat[3] = {3, 1, 2};
    ASSERT_EQ(GenerateGrid(3, lengths, flat, origin), 0);
    EXPECT_TRUE(m.m_aElems.empty());
    EXPECT_TRUE(m.m_aNodes.empty());
}

// The newest committed value of slot s of host element row.
double PlotSlot(CKorvanDoc& doc, std::uint64_t row, int s) {
    UniRst::CVarSet* set = doc.m_pResultSvr->GetNewestSnapshot();
    for (std::uint64_t i = 0; set && i < set->GetSize(); ++i)
        if (set->GetVar(i)->GetName() == "UnivProp")
            return static_cast<kelmor::UnivPropVar*>(set->GetRecord(i, row))->Value(0, s);
    ADD_FAILURE() << "no UnivProp variable";
    return 0.0;
}

// "SkWave" plots a cell value at the corner cells of every gas host element, in their node order.
TEST_F(GasHost, SkWavePlotFillsTheCornersOfTheGasQuadrilaterals) {
    Quads(1, 1);
    const double lengths[3] = {1.5, 1.5, 0}, origin[3] = {0, 0, 0};
    const int32_t counts[3] = {3, 3, 0};
    ASSERT_EQ(GenerateGrid(2, lengths, counts, origin), 0);
    for (std::size_t c = 0; c < ShockWave.Cells.size(); ++c) ShockWave.Cells[c].Pressure = 100.0 + c;
    ASSERT_EQ(Plot_Info_To_Host("SkWave", "Pressure", 1), 0);
    ASSERT_EQ(doc->m_pResultSvr->GetStepCount(), 1);
    const int corners[4][4] = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(PlotSlot(*doc, 1 + r, k), 100.0 + corners[r][k]) << r << " " << k;
    // A name the cell reader refuses commits nothing.
    EXPECT_EQ(Plot_Info_To_Host("SkWave", "Colour", 1), -1);
    EXPECT_EQ(doc->m_pResultSvr->GetStepCount(), 1);
}

// 3 x 2 x 2 cells: two hexahedra, the upper layer in slots 5 to 8.
TEST_F(GasHost, SkWavePlotFillsTheCornersOfTheGasHexahedra) {
    const double box[3] = {3, 2, 2}, origin[3] = {0, 0, 0};
    const int32_t cells[3] = {3, 2, 2};
    ASSERT_EQ(GenerateGrid(3, box, cells, origin), 0);
    for (std::size_t c = 0; c < ShockWave.Cells.size(); ++c) ShockWave.Cells[c].Density = 1.0 + c;
    ASSERT_EQ(Plot_Info_To_Host("SkWave", "Density", 1), 0);
    const int hex[8] = {1, 2, 5, 4, 7, 8, 11, 10};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(PlotSlot(*doc, 1, k), 1.0 + hex[k]) << k;
}

}  // namespace
