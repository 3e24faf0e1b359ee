/*
 * Checks how elements are sorted into the global BlockCellGrid and found again by box queries. The
 * brick generators fill the grid as part of building a mesh, so the search method, cell length and
 * clip box must be set before they run. Method 1 enters an element in the one cell of its
 * centroid, method 2 in all cells around its node box. Later changes to coordinates or settings
 * take effect only through ResetElemCellKernel or SetCellGridRangeAndSize. The memory tests swap
 * the hook that reports free memory for one returning a chosen figure.
 */
#include "kernel/contacts/cell_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_creation.h"
#include "kernel/setup/mesh_generators.h"
#include "kernel/setup/setup_fixture.h"

namespace {

// Kept outside the fixture because the hook is a plain function pointer and cannot carry a test
// object; tests change this value to steer what Fixed_Memory reports.
uint64_t Memory_MiB = 0;
uint64_t Fixed_Memory() {
    return Memory_MiB;
}

class CellGridTest : public SetupKernel {
protected:
    // The saved hook goes back even for tests that never replaced it, which is harmless, and keeps
    // a chosen memory figure from reaching later tests.
    void TearDown() override {
        kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::CellGrid_Available_Memory_MiB>(saved_);
        SetupKernel::TearDown();
    }
    // Counts entries over all cells, so an element entered twice in the same cell counts twice,
    // and 0 means no cell holds it.
    static std::size_t Registrations(const BlockElement* e) {
        std::size_t n = 0;
        for (auto& row : BlockCellGrid.Cells)
            for (auto& col : row)
                for (auto& cell : col) n += std::count(cell.Elems.begin(), cell.Elems.end(), e);
        return n;
    }
    static std::set<int> Ids(const std::vector<BlockElement*>& list) {
        std::set<int> ids;
        for (const BlockElement* e : list) ids.insert(e->Id);
        return ids;
    }
    // Read while the fixture is constructed, before any test body can replace the hook, so it
    // holds the function to put back.
    uint64_t (*saved_)() = kelmor::Kernel_Modules().GetHook<kelmor::Hook::CellGrid_Available_Memory_MiB>();
};

TEST_F(CellGridTest, IndexDividesTheBoxIntoCountMinusOneWidths) {
    CellGrid g;
    CellGrid_SetMinCoord(&g, 0, 0.0);
    CellGrid_SetMaxCoord(&g, 0, 10.0);
    CellGrid_SetCellNum(&g, 0, 5);  // width 10, cell length 2.5
    EXPECT_EQ(CellGrid_Index(g, 0, 0.0), 0);
    EXPECT_EQ(CellGrid_Index(g, 0, 2.49), 0);
    EXPECT_EQ(CellGrid_Index(g, 0, 2.5), 1);
    EXPECT_EQ(CellGrid_Index(g, 0, 7.5), 3);
    EXPECT_EQ(CellGrid_Index(g, 0, 9.99), 3);
    EXPECT_EQ(CellGrid_Index(g, 0, 10.0), 4);
    // Positions outside the box are not clamped: -5 / 2.5 gives -2. NaN comes out negative and a
    // huge value above the cell count, so a plain range test on the index rejects both.
    EXPECT_EQ(CellGrid_Index(g, 0, -5.0), -2);
    EXPECT_LT(CellGrid_Index(g, 0, std::nan("")), 0);
    EXPECT_GT(CellGrid_Index(g, 0, 1e300), 5);
    // A flat axis has index 0 everywhere.
    CellGrid_SetMaxCoord(&g, 1, 3.0);
    CellGrid_SetMinCoord(&g, 1, 3.0);
    CellGrid_SetCellNum(&g, 1, 1);
    EXPECT_EQ(CellGrid_Index(g, 1, 100.0), 0);
}

TEST_F(CellGridTest, CentroidMappingOfAFlatModel) {
    Contact_Search_Method = 1;
    ASSERT_EQ(GenBrick2DKernel(10, 10, 4, 4, 1), 0);
    EXPECT_EQ(CellGrid_GetCellNum(&BlockCellGrid, 2), 1);
    const double L = Max_Cell_Length * 1.001;  // the element diagonal
    EXPECT_NEAR(Max_Cell_Length, 2.5 * std::sqrt(2.0), 1e-12);
    // With a diagonal of about 3.536, L is about 3.539 and 10 / L + 1 = 3.83, which truncates to 3
    // cells.
    EXPECT_EQ(CellGrid_GetCellNum(&BlockCellGrid, 0), static_cast<int>(10.0 / L + 1.0));
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        EXPECT_EQ(Registrations(e), 1u);
        const int ix = CellGrid_Index(BlockCellGrid, 0, e->Centroid[0]);
        const int iy = CellGrid_Index(BlockCellGrid, 1, e->Centroid[1]);
        const auto& cell = CellGrid_GetCell(&BlockCellGrid, ix, iy, 0).Elems;
        EXPECT_NE(std::find(cell.begin(), cell.end(), e), cell.end());
    }
}

TEST_F(CellGridTest, ZeroCellLengthGivesOneCell) {
    Contact_Search_Method = 1;
    If_Opti_Cell_Length = 0;
    // A length of 0 cannot be divided by, so each axis must fall back to a single cell, which then
    // holds all 3 x 2 x 1 = 6 elements.
    Max_Cell_Length = 0.0;
    ASSERT_EQ(GenBrick3DKernel(3, 2, 1, 3, 2, 1, 1), 0);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(BlockCellGrid.CellNum[a], 1);
    EXPECT_EQ(BlockCellGrid.Cells[0][0][0].Elems.size(), 6u);
}

TEST_F(CellGridTest, BoxMappingAndQueries) {
    Contact_Search_Method = 2;
    If_Opti_Cell_Length = 0;
    Min_Cell_Length = 0.999;
    Contact_Detect_Tol = 0.001;  // cell length 1
    ASSERT_EQ(GenBrick3DKernel(4, 4, 4, 4, 4, 4, 1), 0);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(BlockCellGrid.CellNum[a], 5);
    // Every element sits in the cells of its node box widened by one cell on each side.
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        // Multiplies the cells covered per axis. An element from 0 to 1 has indices 0 and 1,
        // widened to -1 to 2 and cut to 0 to 2, so 3 cells; one from 1 to 2 covers 0 to 3, so 4. A
        // corner element therefore has 27 entries.
        std::size_t expected = 1;
        for (int a = 0; a < 3; ++a) {
            double lo = 1e20, hi = -1e20;
            for (int n = 0; n < e->TotalVertex; ++n) {
                lo = std::min(lo, e->Nodes[n]->Coord()[a]);
                hi = std::max(hi, e->Nodes[n]->Coord()[a]);
            }
            const int i0 = std::max(0, CellGrid_Index(BlockCellGrid, a, lo) - 1);
            const int i1 = std::min(4, CellGrid_Index(BlockCellGrid, a, hi) + 1);
            expected *= static_cast<std::size_t>(i1 - i0 + 1);
        }
        EXPECT_EQ(Registrations(e), expected);
    }

    // A small box in the corner finds the corner elements once each, never one without a model.
    Elem_List.first->Model = 0;
    std::vector<BlockElement*> list;
    const double P[3] = {0.1, 0.1, 0.1}, Q[3] = {0.2, 0.2, 0.2};
    EXPECT_EQ(GetPotentialElemKernel(P, Q, list), 0);
    EXPECT_FALSE(list.empty());
    // Ids drops repeats, so equal sizes prove that no element was returned twice, although each is
    // entered in many cells.
    EXPECT_EQ(Ids(list).size(), list.size());
    EXPECT_EQ(Ids(list).count(1), 0u);
    // Widening also puts elements that start at 1 into cell 0, so centroids of 1.5 are legitimate
    // hits for a box near the origin.
    for (const BlockElement* e : list) EXPECT_LT(e->Centroid[0], 3.0);
    // Calling again adds nothing: the list already holds them.
    const std::size_t found = list.size();
    GetPotentialElemKernel(P, Q, list);
    EXPECT_EQ(list.size(), found);

    // Boxes wholly beyond one side of the grid give nothing.
    list.clear();
    // Only x lies beyond the grid, which ends at 4; being outside on one axis is enough for an
    // empty result.
    const double farP[3] = {10, 0, 0}, farQ[3] = {11, 1, 1};
    GetPotentialElemKernel(farP, farQ, list);
    GetPotentialElemNearBox(farP, farQ, list);
    EXPECT_TRUE(list.empty());
    // Just below the grid, the edge query still reaches the border cells.
    const double lowP[3] = {-0.2, 0.5, 0.5}, lowQ[3] = {-0.1, 0.6, 0.6};
    GetPotentialElemNearBox(lowP, lowQ, list);
    EXPECT_FALSE(list.empty());
}

TEST_F(CellGridTest, RefillKeepsTheOldBox) {
    Contact_Search_Method = 1;
    ASSERT_EQ(GenBrick2DKernel(4, 2, 4, 2, 1), 0);
    const double max0 = BlockCellGrid.MaxCoord[0];
    const int n0 = BlockCellGrid.CellNum[0];
    If_Renew_Bound_Box = 0;
    // Nodes and centroids are stored separately, so both are moved by hand: the centroid decides
    // the cell, the nodes the renewed box.
    for (BlockNode* n = Node_List.first; n; n = n->Next) n->Coord()[0] += 100.0;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) e->Centroid[0] += 100.0;
    ResetElemCellKernel();
    EXPECT_EQ(BlockCellGrid.MaxCoord[0], max0);
    EXPECT_EQ(BlockCellGrid.CellNum[0], n0);
    // The old box still ends at 4 while the centroids lie beyond 100, so the elements drop out of
    // the grid instead of being pushed into its border cells.
    for (BlockElement* e = Elem_List.first; e; e = e->Next) EXPECT_EQ(Registrations(e), 0u);
    If_Renew_Bound_Box = 1;
    ResetElemCellKernel();
    EXPECT_NEAR(BlockCellGrid.MaxCoord[0], 104.0, 1e-12);
    for (BlockElement* e = Elem_List.first; e; e = e->Next) EXPECT_EQ(Registrations(e), 1u);
}

TEST_F(CellGridTest, ClipBoxLeavesCentroidsBeyondItOut) {
    Contact_Search_Method = 1;
    Bounding_Box.Node_Bound_Box_Max[0] = 2.0;
    ASSERT_EQ(GenBrick2DKernel(8, 1, 8, 1, 1), 0);
    EXPECT_EQ(BlockCellGrid.MaxCoord[0], 2.0);
    ASSERT_EQ(BlockCellGrid.CellNum[0], 2);  // one width of 2: indices 0 and 1 reach x < 4
    // Centroids between 2 and 4 lie outside the clip box but still get index 1, so neither check
    // below covers them.
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->Centroid[0] < 2.0) {
            EXPECT_EQ(Registrations(e), 1u) << e->Centroid[0];
        }
        if (e->Centroid[0] > 4.0) {
            EXPECT_EQ(Registrations(e), 0u) << e->Centroid[0];
        }
    }
}

TEST_F(CellGridTest, MemoryGuardEnlargesTheCellLengthOnce) {
    Memory_MiB = 1;  // limit 0.5 MiB: about a thousand cells
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::CellGrid_Available_Memory_MiB>(&Fixed_Memory);
    Contact_Search_Method = 2;
    If_Opti_Cell_Length = 0;
    // Cells of 0.001 in a box of 10 would mean about 10001 per axis, some 10^12 in all, far over
    // the limit.
    Min_Cell_Length = 1e-3;
    ASSERT_EQ(GenBrick3DKernel(10, 10, 10, 2, 2, 2, 1), 0);
    EXPECT_GT(Min_Cell_Length, 0.1);
    double cells = 1;
    for (int a = 0; a < 3; ++a) cells *= static_cast<int>(10.0 / Min_Cell_Length + 1.0);
    // At 1.2 x 500 bytes per cell, 0.5 MiB holds about 873 cells. Nine per axis make 729 and fit,
    // ten make 1000 and do not, so the length must end above 10 / 9.
    EXPECT_LE(cells * 1.2 * 500.0 / 1048576.0, 0.5);
    const std::string out = host.Output();
    const std::string line = "The minimal cell length for contact detection had been reset to";
    const std::size_t at = out.find(line);
    ASSERT_NE(at, std::string::npos) << out;
    // Searching on from the first hit shows that the notice is printed once, not at every
    // enlargement step.
    EXPECT_EQ(out.find(line, at + 1), std::string::npos);
    // A later mapping starts from the enlarged length and prints nothing.
    host.ClearRecords();
    const double enlarged = Min_Cell_Length;
    ResetElemCellKernel();
    EXPECT_EQ(Min_Cell_Length, enlarged);
    EXPECT_EQ(host.Output().find(line), std::string::npos);

    // With no free memory at all the enlargement still ends, at a single cell.
    Memory_MiB = 0;
    Min_Cell_Length = 1e-3;
    EXPECT_EQ(SetCellGridRangeAndSize(), 0);
    // The limit is 0, which not even one cell meets, so the enlargement has to end on the cell
    // count: above 10, 10 / length + 1 truncates to 1 on each axis.
    EXPECT_GT(Min_Cell_Length, 10.0);
}

// The guard's box holds every particle whole (centre plus and minus its radius; a disc's z
// bounds are 0), not only the centres: a lone sphere of radius 5 with cells of 1 needs 11^3
// cells, a box by centres one.
TEST_F(CellGridTest, MemoryGuardBoxHoldsWholeParticles) {
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::CellGrid_Available_Memory_MiB>(&Fixed_Memory);
    Contact_Search_Method = 2;
    struct Case {
        int32_t type;
        uint64_t memory;  // MiB
        bool widened;
    };
    // 11^3 cells of 500 B are 0.63 MiB; a disc's 11^2 x 1 are 0.06 MiB.
    for (const Case c : {Case{2, 1, true}, Case{2, 4, false}, Case{1, 1, false}}) {
        // Each case needs exactly one particle, because both the box and the memory limit depend
        // on the particles present.
        Balls.clear();
        const double centre[3] = {0, 0, 3};
        ASSERT_EQ(Ball_SingleCreat(1, c.type, 5.0, centre), 0);
        Memory_MiB = c.memory;  // the limit is half of it over sqrt(1)
        // Set anew for each case, since a widened length would otherwise carry over into the next
        // one.
        Min_Cell_Length = 1.0;
        EXPECT_EQ(SetCellGridRangeAndSize(), 0);
        // The sphere needs 0.63 MiB: 1 MiB of memory allows only 0.5, so the length grows, while 4
        // MiB allow 2. The disc is one cell thick and fits even with 1 MiB.
        EXPECT_EQ(Min_Cell_Length > 1.0, c.widened) << c.type << " " << c.memory << " " << Min_Cell_Length;
    }
    Balls.clear();
}

TEST_F(CellGridTest, NoQueriesAfterClearAllAndNewElementsJoinTheirCell) {
    Contact_Search_Method = 1;
    ASSERT_EQ(GenBrick2DKernel(2, 2, 2, 2, 1), 0);
    std::vector<BlockElement*> list;
    const double P[3] = {0, 0, 0}, Q[3] = {2, 2, 0};
    GetPotentialElemKernel(P, Q, list);
    EXPECT_EQ(list.size(), 4u);

    BlockElement* extra = BlockElement_New();
    const double at[3] = {0.1, 0.1, 0.0};
    BlockElement_Init_Type(extra, ElemType_Triangle, at);
    // Setting the type also enters the element in the existing grid, with no remapping; the point
    // (0.1, 0.1) falls in cell 0, 0, 0, where it is appended last.
    EXPECT_EQ(Registrations(extra), 1u);
    EXPECT_EQ(CellGrid_GetCell(&BlockCellGrid, 0, 0, 0).Elems.back(), extra);

    delete_all_dynamic_memory();
    // The list still holds pointers to elements just deleted, so it is emptied before being handed
    // to the queries, which take its existing entries into account.
    list.clear();
    GetPotentialElemKernel(P, Q, list);
    GetPotentialElemNearBox(P, Q, list);
    EXPECT_TRUE(list.empty());
}

}  // namespace
