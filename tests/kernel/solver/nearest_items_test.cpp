// Nearest element, node, spring and face to a point, and the cell grid queries.
#include "kernel/solver/nearest_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/kernel_fixture.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"

namespace {

using testmesh::MeshBuilder;

// Two unit cubes side by side along x (element 1 on 0..1, element 2 on 1..2) and one node
// (13) used by no element.
class NearestItems : public FreshKernel {
protected:
    // Nodes are numbered from 1 in the order they are made: 1 to 4 at x = 0, 5 to 8 at x = 1, 9 to
    // 12 at x = 2.
    void SetUp() override {
        FreshKernel::SetUp();
        mesh = std::make_unique<MeshBuilder>();
        for (int i = 0; i < 3; ++i) {
            mesh->Node(i, 0, 0), mesh->Node(i, 1, 0), mesh->Node(i, 1, 1), mesh->Node(i, 0, 1);
        }
        // Nodes 4i+1..4i+4 form the square at x = i.
        auto cube = [&](int i) {
            // For i = 0, a = 1 and b = 5, which gives nodes 1, 5, 6, 2 at z = 0 and then 4, 8, 7,
            // 3 above them at z = 1, in the same order round the square.
            const int a = 4 * i + 1, b = 4 * (i + 1) + 1;
            return mesh->Element(ElemType_Hex, {a, b, b + 1, a + 1, a + 3, b + 3, b + 2, a + 2});
        };
        e1 = cube(0);
        e2 = cube(1);
        // Sits on the centroid of element 1, so a node search that let it in would find it before
        // a corner.
        lone = mesh->Node(0.5, 0.5, 0.5);
        mesh->Finish();
        MeshBuilder::Elastic(1e9, 0.25, 2000.0);
    }
    // Spring_Vector holds plain pointers into springs, which dies with the fixture object, so it
    // is emptied here. The grid is reset before the mesh goes, so that no cell keeps an element of
    // it.
    void TearDown() override {
        Spring_Vector.clear();
        CellGrid_Release();
        BlockCellGrid = CellGrid{};
        mesh.reset();
        FreshKernel::TearDown();
    }

    ContactSpring* AddSpring(BlockElement* e, int32_t face, int32_t faceNode, int32_t id) {
        ContactSpring& s = springs.emplace_back();
        s.Active = 1;
        s.Id = id;
        s.Model = 1;
        s.Elem = e;
        s.Face = face;
        // faceNode counts within the face; the face's entry is in turn an index into the element's
        // node list, hence the two look-ups.
        s.Node = e->Nodes[e->Faces[face].Nodes[faceNode]];
        Spring_Vector.push_back(&s);
        return &s;
    }

    // A grid of nx x 1 x 1 cells over x in 0..2 (flat when lower == upper on an axis).
    void Grid(int32_t nx, double z1 = 1.0) {
        const double lo[3] = {0, 0, 0}, hi[3] = {2, 1, z1};
        for (int a = 0; a < 3; ++a) {
            CellGrid_SetMinCoord(&BlockCellGrid, a, lo[a]);
            CellGrid_SetMaxCoord(&BlockCellGrid, a, hi[a]);
        }
        CellGrid_SetCellNum(&BlockCellGrid, 0, nx);
        CellGrid_SetCellNum(&BlockCellGrid, 1, 1);
        CellGrid_SetCellNum(&BlockCellGrid, 2, 1);
        // Nested as x, y, z; the sizes must agree with the cell counts set above. assign also
        // empties what an earlier grid held.
        BlockCellGrid.Cells.assign(static_cast<std::size_t>(nx),
                                   std::vector<std::vector<GridCell>>(1, std::vector<GridCell>(1)));
    }

    std::unique_ptr<MeshBuilder> mesh;
    BlockElement* e1 = nullptr;
    BlockElement* e2 = nullptr;
    BlockNode* lone = nullptr;
    // A deque, because emplace_back leaves the earlier springs where they are; with a vector the
    // addresses in Spring_Vector could go stale as it grows.
    std::deque<ContactSpring> springs;
};

TEST(NearestItemsEmpty, EmptyModelGivesNoneAndLeavesTheOutput) {
    MeshBuilder empty;
    Spring_Vector.clear();
    int32_t id = 77;
    EXPECT_EQ(GetElementIDNearCoord(0, 0, 0, &id), -1);
    EXPECT_EQ(GetNodeIDNearCoord(0, 0, 0, &id), -1);
    EXPECT_EQ(GetSpringIDNearCoord(0, 0, 0, &id), -1);
    EXPECT_EQ(GetFaceIDNearCoord(1, 0, 0, 0, &id), -1);
    EXPECT_EQ(id, 77);
    std::vector<int32_t> ids = {5};
    const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    // With no elements the box search still succeeds and empties the list, while the cell query
    // below succeeds and leaves the list as it was.
    EXPECT_EQ(Stoneva_GetPotentialElem(lo, hi, &ids), 0);
    EXPECT_TRUE(ids.empty());
    ids = {5};
    EXPECT_EQ(Stoneva_GetElemIdInCell(0, 0, 0, &ids), 0);
    EXPECT_EQ(ids, std::vector<int32_t>{5});
    int32_t cell[3] = {9, 9, 9};
    EXPECT_EQ(Stoneva_GetCellIDNearCoord(1, 1, 1, cell), 0);
    EXPECT_EQ(cell[0], 0);
}

TEST_F(NearestItems, ElementTiesGoToTheEarlierAndFarPointsToTheNearest) {
    // The centroids lie at x = 0.5 and x = 1.5. At x = 50 the x distances are 49.5 and 48.5 with
    // equal y and z parts, so element 2 wins. At x = 1.0 both are 0.5 however large y and z are,
    // so the tie stays exact.
    struct {
        double x, y, z;
        int32_t expected;
    } cases[] = {
        {1.0, 0.5, 0.5, 1},   // equidistant from both centroids
        {1.6, 0.5, 0.5, 2},   //
        {1.5, 0.5, 0.5, 2},   // on a centroid
        {50, -40, 30, 2},     // far outside, on the side of element 2
        {-50, 0.5, 0.5, 1},   // far outside, the other side
        {1.0, 1e6, -1e6, 1},  // far outside, equidistant
    };
    for (const auto& c : cases) {
        int32_t id = -5;
        ASSERT_EQ(GetElementIDNearCoord(c.x, c.y, c.z, &id), 0);
        EXPECT_EQ(id, c.expected) << c.x << " " << c.y << " " << c.z;
    }
}

TEST_F(NearestItems, OnlyLiveElementsWithAModelCount) {
    int32_t id = -5;
    e1->Model = 0;
    ASSERT_EQ(GetElementIDNearCoord(0.5, 0.5, 0.5, &id), 0);
    EXPECT_EQ(id, 2);
    // With elements present but none eligible the return value is 0, not the -1 of an empty model,
    // so a caller learns of it from the unchanged output.
    e2->IfUsed = 0;
    id = -5;
    ASSERT_EQ(GetElementIDNearCoord(0.5, 0.5, 0.5, &id), 0);  // none eligible: output kept
    EXPECT_EQ(id, -5);
}

TEST_F(NearestItems, NodesUsedByNoElementAreNeverReturned) {
    int32_t id = -5;
    ASSERT_EQ(GetNodeIDNearCoord(0.5, 0.5, 0.5, &id), 0);
    EXPECT_NE(id, lone->Id);
    // (0.5, 0, 0) is as far from node 1 (0,0,0) as from node 5 (1,0,0): the earlier wins.
    ASSERT_EQ(GetNodeIDNearCoord(0.5, 0, 0, &id), 0);
    EXPECT_EQ(id, 1);
    ASSERT_EQ(GetNodeIDNearCoord(2.2, 1.1, 1.3, &id), 0);
    EXPECT_EQ(id, 11);  // (2, 1, 1)
    // Measured at the current coordinates.
    mesh->node(11)->Coord()[0] = 7.0;
    ASSERT_EQ(GetNodeIDNearCoord(7.1, 1, 1, &id), 0);
    EXPECT_EQ(id, 11);
}

TEST_F(NearestItems, ANodeWithin1e12EndsTheSearch) {
    // A later node with elements sits exactly on the query point, node 6 (1, 1, 0) 0.9e-12 from it.
    BlockNode* twin = mesh->Node(1, 1, 0.9e-12);
    // No element uses this node, so the count is set by hand to make it eligible, and the vectors
    // are rebuilt because it was made after Finish.
    twin->NeighborElemCount() = 1;
    MeshBuilder::Rebuild_Vectors();
    int32_t id = -5;
    ASSERT_EQ(GetNodeIDNearCoord(1, 1, 0.9e-12, &id), 0);
    EXPECT_EQ(id, 6);
    // Farther than 1e-12 the walk goes on and the exact node wins.
    twin->Coord()[2] = 1e-9;
    ASSERT_EQ(GetNodeIDNearCoord(1, 1, 1e-9, &id), 0);
    EXPECT_EQ(id, twin->Id);
}

TEST_F(NearestItems, SpringsMeasureFromTheShrunkenPoint) {
    // Spring 10 on face 0 of element 1, spring 20 on face 0 of element 2.
    ContactSpring* s1 = AddSpring(e1, 0, 0, 10);
    ContactSpring* s2 = AddSpring(e2, 0, 0, 20);
    Shrunken_Ratio = 0.0;
    int32_t id = -5;
    // With ratio 0 a spring is measured at its own node. Two springs on one node would tie at
    // distance 0, and the earlier one, 10, would be the answer.
    ASSERT_EQ(GetSpringIDNearCoord(s2->Node->Coord()[0], s2->Node->Coord()[1], s2->Node->Coord()[2], &id), 0);
    EXPECT_EQ(id, s2->Node == s1->Node ? 10 : 20);
    // Halfway from the own node to the own face's centroid.
    Shrunken_Ratio = 0.5;
    const double* c = e2->Faces[0].Centroid();
    const double* n = s2->Node->Coord();
    ASSERT_EQ(GetSpringIDNearCoord(0.5 * (n[0] + c[0]), 0.5 * (n[1] + c[1]), 0.5 * (n[2] + c[2]), &id), 0);
    EXPECT_EQ(id, 20);
    // Inactive springs and springs without a model are skipped.
    s2->Active = 0;
    ASSERT_EQ(GetSpringIDNearCoord(n[0], n[1], n[2], &id), 0);
    EXPECT_EQ(id, 10);
    s1->Model = 0;
    id = -5;
    ASSERT_EQ(GetSpringIDNearCoord(n[0], n[1], n[2], &id), 0);
    EXPECT_EQ(id, -5);
}

TEST_F(NearestItems, NearestFaceOfOneElement) {
    // A face is named by one coordinate of its centroid, so the test does not depend on the local
    // face order: (0.5, -0.1, 0.5) must give the face at y = 0.
    struct {
        double x, y, z;
        int axis;
        double value;
    } cases[] = {
        {-3, 0.5, 0.5, 0, 0.0}, {0.5, 0.5, 9, 2, 1.0}, {0.5, -0.1, 0.5, 1, 0.0}, {5, 0.5, 0.5, 0, 1.0}};
    for (const auto& c : cases) {
        int32_t face = -5;
        ASSERT_EQ(GetFaceIDNearCoord(1, c.x, c.y, c.z, &face), 0);
        ASSERT_GE(face, 1);
        ASSERT_LE(face, 6);
        EXPECT_NEAR(e1->Faces[face - 1].Centroid()[c.axis], c.value, 1e-12)
            << c.x << " " << c.y << " " << c.z;
    }
    int32_t face = -5;
    // Element numbers run from 1 to 2 here, so 0 and 3 are refused. An element whose Model is 0 is
    // refused as well, and no refusal touches the output.
    EXPECT_EQ(GetFaceIDNearCoord(0, 0, 0, 0, &face), -1);
    EXPECT_EQ(GetFaceIDNearCoord(3, 0, 0, 0, &face), -1);
    e2->Model = 0;
    EXPECT_EQ(GetFaceIDNearCoord(2, 0, 0, 0, &face), -1);
    EXPECT_EQ(face, -5);
}

TEST_F(NearestItems, BoxSearchReplacesTheIdsWithEachElementOnce) {
    Contact_Search_Method = 2;
    Contact_Detect_Tol = 0.0;
    Grid(4);
    // Element 1 sits in cells 0 and 1, element 2 in cells 2 and 3, a dead reference in cell 1.
    auto& cells = BlockCellGrid.Cells;
    cells[0][0][0].Elems = {e1};
    cells[1][0][0].Elems = {e1, nullptr};
    cells[2][0][0].Elems = {e2};
    cells[3][0][0].Elems = {e2};
    std::vector<int32_t> ids = {99, 98, 97};
    const double lo[3] = {0.1, 0.1, 0.1}, hi[3] = {1.9, 0.9, 0.9};
    // Both elements are listed in two cells and still come back once; the null entry in cell 1 is
    // passed over.
    ASSERT_EQ(Stoneva_GetPotentialElem(lo, hi, &ids), 0);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2}));
    e1->Model = 0;
    ASSERT_EQ(Stoneva_GetPotentialElem(lo, hi, &ids), 0);
    EXPECT_EQ(ids, std::vector<int32_t>{2});
}

TEST_F(NearestItems, CellContentsClampTheIndicesAndAppend) {
    Grid(3);
    auto& cells = BlockCellGrid.Cells;
    cells[0][0][0].Elems = {e1, nullptr};
    cells[2][0][0].Elems = {e2};
    std::vector<int32_t> ids;
    ASSERT_EQ(Stoneva_GetElemIdInCell(-5, 0, 0, &ids), 0);
    EXPECT_EQ(ids, std::vector<int32_t>{1});
    // Each index is clamped on its own: (-5, -1, 7) becomes (0, 0, 0), and (40, 3, 3) below
    // becomes (2, 0, 0).
    ASSERT_EQ(Stoneva_GetElemIdInCell(-5, -1, 7, &ids), 0);  // called twice: doubled
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 1}));
    ids.clear();
    ASSERT_EQ(Stoneva_GetElemIdInCell(40, 3, 3, &ids), 0);  // past the end: the last cell
    EXPECT_EQ(ids, std::vector<int32_t>{2});
}

TEST_F(NearestItems, CellOfAPointUsesCellsLessOne) {
    // The x spacing is 2 / (3 - 1) = 1, not 2 / 3, so 0.99 gives index 0, 1.0 and 1.99 give 1, and
    // the last cell begins at 2.0. Points outside are clamped to the end cells, and a NaN gives 0.
    // With no z extent, z = 5 and z = -5 both give 0.
    Grid(3, 0.0);  // flat along z
    struct {
        double x, z;
        int32_t ix;
    } cases[] = {{0.0, 0, 0}, {0.99, 0, 0}, {1.0, 5, 1}, {1.99, -5, 1},
                 {2.0, 0, 2}, {-7, 0, 0},   {100, 0, 2}, {std::nan(""), 0, 0}};
    for (const auto& c : cases) {
        int32_t cell[3] = {-9, -9, -9};
        ASSERT_EQ(Stoneva_GetCellIDNearCoord(c.x, 0.5, c.z, cell), 0);
        EXPECT_EQ(cell[0], c.ix) << c.x;
        EXPECT_EQ(cell[1], 0);
        EXPECT_EQ(cell[2], 0);
    }
    double lo[3], hi[3];
    int32_t n[3];
    ASSERT_EQ(Stoneva_GetCellInfo(lo, hi, n), 0);
    EXPECT_EQ(lo[0], 0.0);
    EXPECT_EQ(hi[0], 2.0);
    EXPECT_EQ(hi[2], 0.0);
    EXPECT_EQ(n[0], 3);
    EXPECT_EQ(n[1], 1);
}

TEST_F(NearestItems, ResetRegistersEveryElementInTheCellOfItsCentroid) {
    Contact_Search_Method = 1;
    Grid(2);
    ASSERT_EQ(Stoneva_ResetElemCell(), 0);
    int32_t n[3];
    double lo[3], hi[3];
    ASSERT_EQ(Stoneva_GetCellInfo(lo, hi, n), 0);
    // The cell query appends, so one list gathers the whole grid, and {1, 2} shows each element
    // registered exactly once.
    std::vector<int32_t> all;
    for (int32_t i = 0; i < n[0]; ++i)
        for (int32_t j = 0; j < n[1]; ++j)
            for (int32_t k = 0; k < n[2]; ++k) ASSERT_EQ(Stoneva_GetElemIdInCell(i, j, k, &all), 0);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int32_t>{1, 2}));
    for (const BlockElement* e : {e1, e2}) {
        // The cell is asked of the point query rather than written down, so registration and
        // look-up must follow the same rule. With two cells the spacing is 2 / (2 - 1) = 2, and
        // the centroids at 0.5 and 1.5 both fall in cell 0.
        int32_t cell[3];
        ASSERT_EQ(Stoneva_GetCellIDNearCoord(e->Centroid[0], e->Centroid[1], e->Centroid[2], cell), 0);
        std::vector<int32_t> ids;
        ASSERT_EQ(Stoneva_GetElemIdInCell(cell[0], cell[1], cell[2], &ids), 0);
        EXPECT_NE(std::find(ids.begin(), ids.end(), e->Id), ids.end()) << e->Id;
    }
}

}  // namespace
