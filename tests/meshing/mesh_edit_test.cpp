// The mesh edits of the selected elements: face adjacency, splitting, refinement, extraction,
// deletion and merging, and regrouping by strata and by image, against counts, orientations and
// measures worked out by hand, and the refusals of bad files.
#include "meshing/mesh/mesh_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "meshing/geometry/geo_model.h"
#include "meshing/mesh/mesh_measure.h"
#include "meshing/mesh/mesh_store.h"
#include "meshing_fixture.h"
#include "runtime/document/korvan_doc.h"
#include "tovrix/kernel_common.h"

using namespace GeoMesh;

namespace {

// Builds small meshes by hand in the store and selects elements or faces on the host's model,
// where the edits look for their input. An edit renumbers elements, so a test selects again before
// the next one.
class MeshEditTest : public MeshingHostTest {
protected:
    void SetUp() override {
        MeshingHostTest::SetUp();
        UseMeshStore(true);
        // With automatic showing off, an edit changes the store but not the host's model. Select
        // therefore writes the model itself, and the last test uses the gap between the two.
        m.IfMeshShowAuto = false;
    }
    // The returned index stays good as the store grows, whereas the reference n may dangle after
    // the next emplace_back and must not be kept.
    int Node(double x, double y, double z = 0) {
        MeshNode& n = m.m_vNodes.emplace_back();
        n.x = x;
        n.y = y;
        n.z = z;
        return static_cast<int>(m.m_vNodes.size() - 1);
    }
    // Puts the element in group 0 and, unlike the brick generators, makes no nodes: the indices
    // must already exist.
    void Elem(int type, std::initializer_list<int> nodes) { m.AddElem(type, 0, nodes); }
    // The current selection: one entry per element (with its local number), made on the model
    // that holds the store's mesh.
    void Select(CSelections::ESelType type, std::vector<std::pair<std::uint32_t, int>> entries) {
        // Has to come before the selection is made: its entries are element numbers of the model,
        // and the edits refuse a selection whose model no longer matches the store.
        m.SetMeshToHost();
        CSelections sel(type);
        for (auto [e, local] : entries) sel.push_back(CNodePos(e, static_cast<std::int8_t>(local)));
        doc.m_aSelections.Add(sel);
        // Earlier selections stay in the document, so the new one has to be made current
        // explicitly.
        doc.m_iCurSel = static_cast<int>(doc.m_aSelections.size() - 1);
    }
    void SelectElems(std::vector<std::uint32_t> elems) {
        std::vector<std::pair<std::uint32_t, int>> entries;
        // The local number -1 stands for the whole element instead of one of its faces.
        for (std::uint32_t e : elems) entries.emplace_back(e, -1);
        Select(CSelections::SEL_ELEMS, entries);
    }
    void SelectAll() {
        std::vector<std::uint32_t> all;
        for (std::uint32_t e = 0; e < m.m_vElems.size(); ++e) all.push_back(e);
        SelectElems(all);
    }
    // The measures are signed, so a piece turned inside out lowers the sum instead of hiding in
    // it. Lengths, areas and volumes would be added together, so it makes sense only for a mesh of
    // one dimension.
    double TotalMeasure() const {
        double sum = 0;
        for (std::size_t e = 0; e < m.m_vElems.size(); ++e)
            sum += StoreElemSignedMeasure(static_cast<int>(e));
        return sum;
    }
    void UnitHex() {
        const double o[3] = {0, 0, 0};
        m.GenBrick3D("g", 1, 1, 1, 1, 1, 1, o);
    }
    // gtest's TempDir already ends in a separator, so the name is simply appended.
    std::string TempPath(const std::string& name) const { return ::testing::TempDir() + name; }
    void Write(const std::string& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
    CMeshing& m = mesh;
};

TEST_F(MeshEditTest, FacesPairTheFirstTwoOwnersThroughIdenticalNodes) {
    // Triangles 0, 1, 2 share the edge 0-1; triangle 3 touches 1 through a coincident copy of a node.
    const int a = Node(0, 0), b = Node(1, 0), c = Node(0, 1), d = Node(1, -1), e = Node(0.5, 2),
              f = Node(2, 0), g = Node(1, 0), h = Node(2, 1);
    Elem(ELEM_TRIANGLE, {a, b, c});
    Elem(ELEM_TRIANGLE, {b, a, d});
    Elem(ELEM_TRIANGLE, {a, b, e});
    Elem(ELEM_TRIANGLE, {g, f, h});
    Elem(ELEM_BAR, {a, f});
    EXPECT_EQ(m.FindIndiFaceForElems(), 0);
    const MeshElem &t0 = m.m_vElems[0], &t1 = m.m_vElems[1], &t2 = m.m_vElems[2];
    // Edge k of a triangle runs from node k to the next one, so a-b is edge 0 of triangle 0 and
    // b-a is edge 0 of triangle 1. The link has to be found whatever the direction.
    EXPECT_EQ(t0.m_vNeighbourElems[0], 1);
    EXPECT_EQ(t0.m_vNeighbourFaces[0], 0);
    EXPECT_EQ(t1.m_vNeighbourElems[0], 0);
    EXPECT_EQ(t0.m_vFaceIds[0], t1.m_vFaceIds[0]);
    // The face lists all three owners, although only the first two are linked as neighbours.
    EXPECT_EQ(m.m_vFaces[t0.m_vFaceIds[0]].owners, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m.m_vFaces[t0.m_vFaceIds[0]].nodes, (std::vector<int>{a, b}));
    EXPECT_EQ(t2.m_vFaceIds[0], -1);  // a third owner has no entries
    EXPECT_EQ(t2.m_vNeighbourElems[0], -1);
    EXPECT_EQ(t0.m_vNeighbourElems[1], -1);  // boundary edge
    EXPECT_GE(t0.m_vFaceIds[1], 0);
    // Triangle 3 has no whole edge in common with the others, and its node g has an index of its
    // own although it lies on b.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m.m_vElems[3].m_vNeighbourElems[k], -1);
    // A bar has no faces, so it gets no entries at all.
    EXPECT_TRUE(m.m_vElems[4].m_vFaceIds.empty());
    const std::size_t faces = m.m_vFaces.size();
    // Triangle 0 brings three edges, triangles 1 and 2 two new ones each because a-b is shared,
    // and triangle 3 another three: ten in all.
    EXPECT_EQ(faces, 3u + 2 + 2 + 3);
    // A second call must rebuild the face list, not append to it.
    m.FindIndiFaceForElems();
    EXPECT_EQ(m.m_vFaces.size(), faces);

    m.FindElemsRelateToNodes();
    // The list is flat pairs of element and local node number: a is node 0 of element 0, node 1 of
    // element 1, node 0 of element 2 and node 0 of the bar, element 4.
    EXPECT_EQ(m.m_vNodes[a].m_vElemUsers, (std::vector<int>{0, 0, 1, 1, 2, 0, 4, 0}));
}

TEST_F(MeshEditTest, SolidsOfDifferentTypesShareFacesAndNeverMeetSurfaceEdges) {
    const int a = Node(0, 0), b = Node(1, 0), c = Node(0, 1), top = Node(0, 0, -1), w3 = Node(0, 0, 1),
              w4 = Node(1, 0, 1), w5 = Node(0, 1, 1);
    // The tetrahedron hangs below the wedge and lists a, c, b so that its volume is positive. The
    // shared face is thus met in opposite directions from the two sides.
    Elem(ELEM_TET, {a, c, b, top});
    Elem(ELEM_WEDGE, {a, b, c, w3, w4, w5});
    Elem(ELEM_TRIANGLE, {a, b, c});
    m.FindIndiFaceForElems();
    EXPECT_EQ(m.m_vElems[1].m_vNeighbourElems[0], 0);
    EXPECT_EQ(m.m_vElems[0].m_vNeighbourElems[0], 1);
    EXPECT_EQ(m.m_vElems[0].m_vNeighbourFaces[0], 0);
    // The triangle has the same three nodes as the shared face, but its own faces are its edges,
    // so it must not become a neighbour of either solid.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m.m_vElems[2].m_vNeighbourElems[k], -1);
}

TEST_F(MeshEditTest, UnitHexahedronSplitsIntoFivePositiveTetrahedraOfVolumeOne) {
    for (int table : {1, 2, 0}) {
        m.Clear();
        UnitHex();
        SelectAll();
        ASSERT_EQ(m.SplitMesh(table), 0);
        ASSERT_EQ(m.m_vElems.size(), 5u);
        EXPECT_EQ(m.m_vNodes.size(), 8u);
        for (int e = 0; e < 5; ++e) {
            EXPECT_EQ(m.m_vElems[e].type, ELEM_TET);
            // The sign is checked piece by piece, as the right total alone does not show which
            // piece is turned over.
            EXPECT_GT(StoreElemSignedMeasure(e), 0) << "table " << table << " piece " << e;
        }
        // Four corner pieces of 1/6 and a central one of 1/3 make 1.
        EXPECT_NEAR(TotalMeasure(), 1.0, 1e-14);
        // The central tetrahedron is a third of the cube.
        EXPECT_NEAR(StoreElemSignedMeasure(4), 1.0 / 3, 1e-14);
    }
    // Table 1: the corner pieces (0,1,4,3), (2,1,3,6), (5,4,1,6) and (7,4,6,3) are turned by
    // swapping their second and third nodes; the central (4,1,3,6) keeps its order.
    m.Clear();
    UnitHex();
    // A copy, not a reference: the split replaces element 0, and the expected nodes are still
    // needed afterwards.
    const std::vector<int> h = m.m_vElems[0].nodes;
    SelectAll();
    m.SplitMesh(1);
    EXPECT_EQ(m.m_vElems[0].nodes, (std::vector<int>{h[0], h[4], h[1], h[3]}));
    EXPECT_EQ(m.m_vElems[3].nodes, (std::vector<int>{h[7], h[6], h[4], h[3]}));
    EXPECT_EQ(m.m_vElems[4].nodes, (std::vector<int>{h[4], h[1], h[3], h[6]}));
}

TEST_F(MeshEditTest, QuadrilateralsPyramidsAndWedgesSplitByTheirTables) {
    const int a = Node(0, 0), b = Node(1, 0), c = Node(1, 1), d = Node(0, 1);
    Elem(ELEM_QUAD, {a, b, c, d});
    SelectAll();
    m.SplitMesh(1);
    ASSERT_EQ(m.m_vElems.size(), 2u);
    // Table 1 cuts along the diagonal a-c and table 2, further down, along b-d.
    EXPECT_EQ(m.m_vElems[0].nodes, (std::vector<int>{a, b, c}));
    EXPECT_EQ(m.m_vElems[1].nodes, (std::vector<int>{c, d, a}));
    // Only the elements are cleared; the four nodes stay, so the indices a to d can be used again.
    m.m_vElems.clear();
    Elem(ELEM_QUAD, {a, b, c, d});
    SelectAll();
    m.SplitMesh(2);
    EXPECT_EQ(m.m_vElems[0].nodes, (std::vector<int>{a, b, d}));
    EXPECT_EQ(m.m_vElems[1].nodes, (std::vector<int>{b, c, d}));

    // A unit wedge (volume 1/2) and a pyramid of height 1 (volume 1/3), both tables.
    for (int table : {1, 2}) {
        m.Clear();
        // Braced initialisers are evaluated from left to right, so the nodes are numbered in the
        // order written.
        const int p[6] = {Node(0, 0), Node(1, 0), Node(0, 1), Node(0, 0, 1), Node(1, 0, 1), Node(0, 1, 1)};
        Elem(ELEM_WEDGE, {p[0], p[1], p[2], p[3], p[4], p[5]});
        const int q[5] = {Node(2, 0), Node(3, 0), Node(3, 1), Node(2, 1), Node(2.5, 0.5, 1)};
        Elem(ELEM_PYRAMID, {q[0], q[1], q[2], q[3], q[4]});
        // Added last but expected first afterwards: elements that are not split are moved ahead of
        // the new pieces.
        Elem(ELEM_TRIANGLE, {p[0], p[1], p[2]});
        SelectAll();
        ASSERT_EQ(m.SplitMesh(table), 0);
        ASSERT_EQ(m.m_vElems.size(), 6u);
        EXPECT_EQ(m.m_vElems[0].type, ELEM_TRIANGLE);  // not splittable: kept, first
        double wedge = 0, pyramid = 0;
        // The wedge gives pieces 1 to 3 and the pyramid pieces 4 and 5, which with the kept
        // triangle makes six elements. The conditional expression picks the sum to add to.
        for (int e = 1; e < 6; ++e) {
            EXPECT_GT(StoreElemSignedMeasure(e), 0) << "table " << table << " piece " << e;
            (e <= 3 ? wedge : pyramid) += StoreElemSignedMeasure(e);
        }
        EXPECT_NEAR(wedge, 0.5, 1e-14);
        EXPECT_NEAR(pyramid, 1.0 / 3, 1e-14);
    }
}

TEST_F(MeshEditTest, RefiningOneTriangleOfASquareReplacesItsNeighbour) {
    const int a = Node(0, 0), b = Node(1, 0), c = Node(1, 1), d = Node(0, 1);
    Elem(ELEM_TRIANGLE, {a, b, c});
    Elem(ELEM_TRIANGLE, {a, c, d});
    SelectElems({0});
    ASSERT_EQ(m.RefineMesh(1), 0);
    ASSERT_EQ(m.m_vElems.size(), 6u);
    // Four corners and three midpoints; the one on the diagonal a-c is shared with the neighbour.
    EXPECT_EQ(m.m_vNodes.size(), 7u);
    EXPECT_NEAR(TotalMeasure(), 1.0, 1e-15);
    for (int e = 0; e < 6; ++e) {
        EXPECT_EQ(m.m_vElems[e].type, ELEM_TRIANGLE);
        // The selected triangle of area 0.5 gives four children of 0.125, which come first. Its
        // neighbour has a midpoint on one edge and is cut there into two halves of 0.25, so that
        // no hanging node is left.
        EXPECT_NEAR(StoreElemSignedMeasure(e), e < 4 ? 0.125 : 0.25, 1e-15) << e;
    }
    // Two selected triangles sharing an edge: five midpoints, eight triangles.
    m.Clear();
    // Clear has restarted the numbering, so these nodes are 0 to 3, as the literal indices below
    // assume.
    Node(0, 0), Node(1, 0), Node(1, 1), Node(0, 1);
    Elem(ELEM_TRIANGLE, {0, 1, 2});
    Elem(ELEM_TRIANGLE, {0, 2, 3});
    SelectAll();
    m.RefineMesh(1);
    EXPECT_EQ(m.m_vElems.size(), 8u);
    EXPECT_EQ(m.m_vNodes.size(), 9u);
    EXPECT_NEAR(TotalMeasure(), 1.0, 1e-15);
}

TEST_F(MeshEditTest, QuadrilateralsBetweenRefinedOnesBecomeTwoOrFivePieces) {
    // A strip of three unit quadrilaterals: the outer two refined, the middle one split between
    // the two midpoints.
    const double o[2] = {0, 0};
    m.GenBrick2D("g", 3, 1, 3, 1, o);
    SelectElems({0, 2});
    ASSERT_EQ(m.RefineMesh(1), 0);
    // Each refined quadrilateral becomes six triangles, and these twelve come first; the middle
    // one's two halves follow as elements 12 and 13.
    ASSERT_EQ(m.m_vElems.size(), 14u);
    EXPECT_EQ(m.m_vElems[12].type, ELEM_QUAD);
    EXPECT_EQ(m.m_vElems[13].type, ELEM_QUAD);
    EXPECT_NEAR(StoreElemSignedMeasure(12), 0.5, 1e-15);
    EXPECT_NEAR(StoreElemSignedMeasure(13), 0.5, 1e-15);
    EXPECT_NEAR(TotalMeasure(), 3.0, 1e-14);
    // Only the four edge midpoints of each refined quadrilateral are added, with no node at its
    // centre.
    EXPECT_EQ(m.m_vNodes.size(), 8u + 8);

    // A quadrilateral whose four neighbours are refined: four triangles and one quadrilateral.
    m.Clear();
    m.GenBrick2D("g", 3, 3, 3, 3, o);
    // In the 3 by 3 grid these are the four cells that share an edge with the central cell 4.
    SelectElems({1, 3, 5, 7});
    m.RefineMesh(1);
    // 24 children, four triangles for each corner quadrilateral (two adjacent hanging edges),
    // four triangles and a quadrilateral in the centre.
    int quads = 0;
    // Children of refined quadrilaterals are triangles too, so the only quadrilateral left is the
    // inner piece of the central cell.
    for (const MeshElem& e : m.m_vElems) quads += e.type == ELEM_QUAD;
    EXPECT_EQ(quads, 1);
    EXPECT_EQ(m.m_vElems.size(), 24u + 16 + 5);
    EXPECT_NEAR(TotalMeasure(), 9.0, 1e-13);
    for (std::size_t e = 0; e < m.m_vElems.size(); ++e)
        EXPECT_GT(StoreElemSignedMeasure(static_cast<int>(e)), 0);
}

TEST_F(MeshEditTest, AThirdOwnerOfAnEdgeGetsItsOwnMidpointAndSolidsAreNotRefined) {
    const int a = Node(0, 0), b = Node(1, 0), c = Node(0, 1), d = Node(1, -1), e = Node(0.5, 2);
    Elem(ELEM_TRIANGLE, {a, b, c});
    Elem(ELEM_TRIANGLE, {b, a, d});
    Elem(ELEM_TRIANGLE, {a, b, e});
    // Triangle 2 is the third owner of a-b and so has no neighbour entry there; refining it cannot
    // reach the other two, which stay whole.
    SelectElems({2});
    ASSERT_EQ(m.RefineMesh(1), 0);
    // Three midpoints of its own; the first two triangles see no midpoint on their edges.
    EXPECT_EQ(m.m_vNodes.size(), 8u);
    EXPECT_EQ(m.m_vElems.size(), 2u + 4);

    m.Clear();
    UnitHex();
    SelectAll();
    // Mode 2 on a solid is an error, whereas mode 1 just finds no surface element to work on and
    // succeeds.
    EXPECT_EQ(m.RefineMesh(2), -1);
    EXPECT_EQ(host.messages.back(), "Error! Solid elements cannot be refined; nothing has been changed.");
    EXPECT_EQ(m.m_vElems.size(), 1u);
    EXPECT_EQ(m.RefineMesh(1), 0);  // "2d" with only solids: nothing
    EXPECT_EQ(m.m_vElems.size(), 1u);
}

TEST_F(MeshEditTest, ExtractionTurnsSolidFacesIntoPositiveSurfaceElements) {
    UnitHex();
    const std::vector<int> h = m.m_vElems[0].nodes;
    const int apex = Node(0.5, 0.5, 2);
    Elem(ELEM_PYRAMID, {h[4], h[5], h[6], h[7], apex});
    // Two entries give a surface element. The pyramid's base is shared with the hexahedron and is
    // left out while the second argument is true; the hexahedron has no face 9, and there is no
    // element 5.
    Select(CSelections::SEL_FACES, {{0, 0}, {0, 4}, {1, 0}, {0, 9}, {5, 0}});
    m.SetTag("t");
    ASSERT_EQ(m.ExtractMesh(false, true, "skin"), 0);
    ASSERT_EQ(m.m_vElems.size(), 4u);
    const MeshElem& bottom = m.m_vElems[2];
    EXPECT_EQ(bottom.type, ELEM_QUAD);
    EXPECT_EQ(bottom.group, m.GroupIndex("skin"));
    EXPECT_EQ(bottom.tag, m.m_iCurTag);
    EXPECT_NEAR(StoreElemSignedMeasure(2), 1.0, 1e-15);                          // turned to face +z
    EXPECT_EQ(m.m_vElems[3].nodes, (std::vector<int>{h[0], h[1], h[5], h[4]}));  // vertical: as the table

    Select(CSelections::SEL_FACES, {{0, 1}});
    // A true first argument drops the four earlier elements, including those not selected, and a
    // false second one lets the shared top face through.
    ASSERT_EQ(m.ExtractMesh(true, false, ""), 0);
    ASSERT_EQ(m.m_vElems.size(), 1u);
    EXPECT_EQ(m.m_vNodes.size(), 9u);  // nodes stay
    EXPECT_EQ(m.m_vElems[0].nodes, (std::vector<int>{h[4], h[5], h[6], h[7]}));

    SelectElems({0});
    EXPECT_EQ(m.ExtractMesh(true, false, ""), -1);
    EXPECT_EQ(host.messages.back(), "Only face selection is allowed, please check!");
}

TEST_F(MeshEditTest, DeletionKeepsOrderAndEmptyingResetsTheTag) {
    const double o[2] = {0, 0};
    m.GenBrick2D("g", 2, 1, 2, 1, o);
    const int far = Node(5, 5);
    m.AddElem(ELEM_TRIANGLE, 0, {0, 1, far});
    // Element type 3 removes only the triangle. Node far was used by nothing else and goes with
    // it, while the brick's six nodes stay.
    SelectAll();
    EXPECT_EQ(m.DeleteMesh(3), 0);
    EXPECT_NE(output.find("1 nodes and 1 elements have been deleted.\n"), std::string::npos);
    ASSERT_EQ(m.m_vElems.size(), 2u);
    EXPECT_EQ(m.m_vNodes.size(), 6u);
    SelectAll();
    output.clear();
    EXPECT_EQ(m.DeleteMesh(8), 0);  // no hexahedra
    EXPECT_EQ(output, "0 nodes and 0 elements have been deleted.\n");
    EXPECT_EQ(m.ElemTypeCheck2(4, 0), 1);
    EXPECT_EQ(m.ElemTypeCheck2(9, 0), 0);

    m.SetTag("a");
    m.SetTag("b");
    ASSERT_EQ(m.m_iCurTag, 1u);
    SelectAll();
    // Type 0 takes every selected element. With the store empty, the group and tag names go as
    // well, so the current tag has to return to 0 and not point at a name that no longer exists.
    EXPECT_EQ(m.DeleteMesh(0), 0);
    EXPECT_TRUE(m.m_vNodes.empty());
    EXPECT_TRUE(m.m_vGroupNames.empty());
    EXPECT_TRUE(m.m_vTagNames.empty());
    EXPECT_EQ(m.m_iCurTag, 0u);

    m.GenBrick2D("g", 1, 1, 1, 1, o);
    // Changes the kind of the selection left from above in place; the call must fail and keep the
    // new quadrilateral.
    doc.m_aSelections.back().m_eType = CSelections::SEL_INTERFACES;
    EXPECT_EQ(m.DeleteMesh(0), -1);
    EXPECT_EQ(m.m_vElems.size(), 1u);
}

TEST_F(MeshEditTest, MergeAbsorbsHigherNodesWithinTolWithoutChains) {
    m.Tol = 1e-3;
    struct Case {
        std::vector<double> xs;
        int deleted;
    };
    // Positions along x in units of Tol: 0, 0.6, 1.2 merges one; 0, 0.9, -0.9 merges both into the
    // first; nodes exactly Tol apart stay.
    for (const Case& c : {Case{{0, 0.6, 1.2}, 1}, Case{{0, 0.9, -0.9}, 2}, Case{{0, 1.0}, 0}}) {
        m.Clear();
        for (double x : c.xs) {
            const int n = Node(x * 1e-3, 0);
            // Every node needs a user, because unused nodes are dropped and counted too and would
            // blur the number of merged ones. In the first case node 1 goes into node 0, but node
            // 2 is 1.2 Tol from node 0 and stays, although it was within reach of node 1.
            m.AddElem(ELEM_MASS_POINT, 0, {n});
        }
        output.clear();
        EXPECT_EQ(m.MergeMesh(), 0);
        EXPECT_EQ(output, std::to_string(c.deleted) + " nodes have been deleted.\n");
        EXPECT_EQ(m.m_vNodes.size(), c.xs.size() - c.deleted);
        EXPECT_EQ(m.m_vElems[0].nodes[0], 0);
        // The lower node keeps its own position; it is not moved to a mean of the merged ones.
        EXPECT_EQ(m.m_vNodes[0].x, 0.0);
    }
    // Two bricks side by side with their own nodes share the 121 nodes of their common face; a
    // node no element uses is dropped and counted too.
    m.Clear();
    // Stops the generator from joining the bricks itself; each then has 11 * 11 * 11 = 1331 nodes,
    // with the common face present twice.
    m.IfMerge = false;
    const double o1[3] = {0, 0, 0}, o2[3] = {10, 0, 0};
    m.GenBrick3D("g", 10, 10, 10, 10, 10, 10, o1);
    m.GenBrick3D("g", 10, 10, 10, 10, 10, 10, o2);
    ASSERT_EQ(m.m_vNodes.size(), 2u * 1331);
    output.clear();
    m.MergeMesh();
    EXPECT_EQ(output, "121 nodes have been deleted.\n");
    EXPECT_EQ(m.m_vNodes.size(), 2u * 1331 - 121);
    EXPECT_NEAR(TotalMeasure(), 2000, 1e-9);
    Node(50, 50, 50);
    output.clear();
    m.MergeMesh();
    EXPECT_EQ(output, "1 nodes have been deleted.\n");
}

TEST_F(MeshEditTest, StrataRegroupByTheFirstSurfaceAtOrBelowTheCentre) {
    const double o[3] = {0, 0, 0};
    m.GenBrick3D("g", 10, 10, 10, 10, 10, 10, o);
    // Writes a level surface at height z: the format word, the two point counts and spacings, then
    // one line per point with x running fastest.
    auto grid = [&](const std::string& name, double z, int nx = 11) {
        std::string text = "QarnGrid\n" + std::to_string(nx) + "\t11\t1.0\t1.0\n";
        for (int j = 0; j < 11; ++j)
            for (int i = 0; i < nx; ++i)
                text += std::to_string(i) + "\t" + std::to_string(j) + "\t" + std::to_string(z) + "\n";
        Write(TempPath(name), text);
        return TempPath(name);
    };
    const std::string top = grid("top.grd", 7.5), mid = grid("mid.grd", 3.2);
    const std::string list = TempPath("strata.txt");
    // The order in the list decides, since the first surface at or below a centre wins. With the
    // lower surface first, it would also take the elements above the upper one.
    Write(list, "2\n" + top + "\n" + mid + "\n");
    SelectAll();
    ASSERT_EQ(m.ResetGroupByStratum(list.c_str()), 0);
    auto count = [&](const std::string& name) {
        int n = 0;
        for (const MeshElem& e : m.m_vElems) n += m.m_vGroupNames[e.group] == name;
        return n;
    };
    // Centres lie at 0.5 to 9.5 with 100 elements per level. Levels 7.5, 8.5 and 9.5 reach the
    // upper surface, the first one exactly, which counts; 3.5 to 6.5 give 400 for the second; the
    // three levels below 3.2 keep their group.
    EXPECT_EQ(count("Layer_1"), 300);
    EXPECT_EQ(count("Layer_2"), 400);
    EXPECT_EQ(count("g"), 300);
    EXPECT_NE(output.find("The group of selected elements has been reset successfully according to stratum's "
                          "information.\n"),
              std::string::npos);
    const std::size_t names = m.m_vGroupNames.size();
    SelectAll();
    ASSERT_EQ(m.ResetGroupByStratum(list.c_str()), 0);
    // A second run must find the layer names again and not append copies.
    EXPECT_EQ(m.m_vGroupNames.size(), names);

    // Refusals: each leaves the groups as they were.
    const std::string longPath(2000, 'a');
    const std::string full = grid("full.grd", 1.0);
    {
        std::ifstream in(full);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // These three fail at different points: a grid with half its text, a wrong format word,
        // and a header that ends after its first number.
        Write(TempPath("cut.grd"), text.substr(0, text.size() / 2));
        Write(TempPath("word.grd"), "Grid\n2 2 1 1\n");
        Write(TempPath("nohead.grd"), "QarnGrid\n11");
    }
    struct Refusal {
        std::string list;
        std::string message;
    };
    // A word in place of the count reads as 0, and a number too large for an int is set to the
    // largest int, so both end in the range check. In the entry with count 2 and a single path,
    // the second name stays empty and cannot be opened.
    const Refusal refusals[] = {
        {"0\n", "Layer number error, with the value 0! Please check\n"},
        {"10001\n", "Layer number error, with the value 10001! Please check\n"},
        {"abc\n", "Layer number error, with the value 0! Please check\n"},
        {"99999999999\n", "Layer number error, with the value 2147483647! Please check\n"},
        {"1 " + longPath, "Error! The path of surface 1 in the stratum list is longer than 1999 characters."},
        {"2 " + top, "Couldn't open file \"\", please check!\n"},
        {"1 " + TempPath("cut.grd"), "File format error."},
        {"1 " + TempPath("word.grd"), "File format error."},
        {"1 " + TempPath("nohead.grd"), "File format error."},
    };
    SelectAll();
    for (const Refusal& r : refusals) {
        Write(list, r.list);
        output.clear();
        EXPECT_EQ(m.ResetGroupByStratum(list.c_str()), -1) << r.list.substr(0, 20);
        EXPECT_EQ(host.messages.back(), r.message);
        // Nothing may be printed before all input has been accepted, and the groups keep their
        // earlier counts.
        EXPECT_EQ(output, "");
        EXPECT_EQ(count("Layer_1"), 300);
    }
    EXPECT_EQ(m.ResetGroupByStratum(TempPath("none.txt").c_str()), -1);
    EXPECT_EQ(host.messages.back(), "Couldn't open file \"" + TempPath("none.txt") + "\", please check!\n");
}

// A bottom-up bitmap of W x H pixels from a colour function (blue, green, red, alpha).
std::string MakeBitmap(int w, int h, int bits, uint32_t (*colour)(int col, int row, int w)) {
    // Bitmap rows are padded to a multiple of four bytes: five pixels of 24 bits are 15 bytes and
    // take 16.
    const std::size_t row = (static_cast<std::size_t>(bits / 8) * w + 3) / 4 * 4;
    // A 14-byte file header and a 40-byte info header make 54. The string is filled with zeros, so
    // fields not set below, such as the compression at offset 30, are 0.
    std::string d(54 + row * h, '\0');
    // Writes the low n bytes of v with the lowest first, the byte order of bitmap files.
    auto put = [&](std::size_t at, uint32_t v, int n) {
        for (int k = 0; k < n; ++k) d[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    d[0] = 'B';
    d[1] = 'M';
    put(2, static_cast<uint32_t>(d.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    // A positive height means that row 0 of the file is the bottom row.
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, static_cast<uint32_t>(bits), 2);
    // With the low byte first, a colour written as 0xAARRGGBB lands as blue, green, red, alpha. At
    // 8 bits only the lowest byte is stored, and no palette comes before the pixels.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) put(54 + r * row + c * (bits / 8), colour(c, r, w), bits / 8);
    return d;
}

uint32_t HalfBlack(int col, int, int w) {
    // All bytes of a pixel are equal, so the halves are black and white at each of the three
    // depths.
    return col < w / 2 ? 0u : 0xFFFFFFFFu;
}
uint32_t Grey(int, int, int) {
    return 0x80808080u;
}
uint32_t RedRight(int col, int, int w) {
    return col < w / 2 ? 0x0000FF00u : 0x00FF0000u;  // green on the left, red on the right
}

TEST_F(MeshEditTest, ImageBandsSplitABlackAndWhitePictureInTwoGroups) {
    const double o[2] = {0, 0};
    for (int bits : {8, 24, 32})
        for (int bands : {2, 4}) {
            m.Clear();
            m.GenBrick2D("g", 10, 10, 10, 10, o);
            const std::string path = TempPath("half.bmp");
            Write(path, MakeBitmap(100, 100, bits, HalfBlack));
            SelectAll();
            ASSERT_EQ(m.Reset2DElemByImage(bands, path.c_str()), 0);
            // With four bands the two middle ones stay empty and must not produce names. Name g
            // remains at index 0 although none of its elements are left.
            ASSERT_EQ(m.m_vGroupNames, (std::vector<std::string>{"g", "ImgGrp_1", "ImgGrp_2"})) << bits;
            for (const MeshElem& e : m.m_vElems) {
                double cx = 0;
                for (int n : e.nodes) cx += m.m_vNodes[n].x / 4;
                // The column centred at 4.5 includes one white pixel column among eleven. Its
                // mean, about 23, is below the first band's limit of 63.75 even with four bands,
                // so it still belongs to the black group.
                EXPECT_EQ(e.group, cx < 5 ? 1u : 2u) << bits << " " << bands << " " << cx;
            }
        }
    // The largest band count costs no storage per band; the column straddling the halves (mean
    // 255/11) now has a band of its own.
    m.Clear();
    m.GenBrick2D("g", 10, 10, 10, 10, o);
    SelectAll();
    ASSERT_EQ(m.Reset2DElemByImage(2147483647, TempPath("half.bmp").c_str()), 0);
    EXPECT_EQ(m.m_vGroupNames, (std::vector<std::string>{"g", "ImgGrp_1", "ImgGrp_2", "ImgGrp_3"}));
    EXPECT_EQ(m.m_vElems[3].group, 1u);
    EXPECT_EQ(m.m_vElems[4].group, 2u);
    EXPECT_EQ(m.m_vElems[5].group, 3u);
    // The picture on disk is the one written in the last round of the loops, hence the 32 bits.
    EXPECT_NE(output.find("Bitmap size: width = 100\t height = 100\nBitmap type: 32\nBitmap OffSet = 54\n"),
              std::string::npos);
    // The import writes these two listings under fixed names in the current directory.
    std::ifstream colour("BitMapColor.txt"), hex("BitMapHexPixelColor.txt");
    std::string line;
    std::getline(colour, line);
    EXPECT_EQ(line, "IdX\tIdY\tRed\tGreen\tBlue\tAlpha\tGray");
    std::getline(colour, line);
    EXPECT_EQ(line, "0\t0\t0.000000\t0.000000\t0.000000\t0.000000\t0.000000");
    std::getline(hex, line);
    std::getline(hex, line);
    EXPECT_EQ(line, "0,  0,  0,  0xFF,");

    // One grey: no group. Colour targets: green catches the left half, red the right.
    m.Clear();
    m.GenBrick2D("g", 10, 10, 10, 10, o);
    Write(TempPath("grey.bmp"), MakeBitmap(20, 20, 24, Grey));
    SelectAll();
    EXPECT_EQ(m.Reset2DElemByImage(4, TempPath("grey.bmp").c_str()), 0);
    EXPECT_EQ(m.m_vGroupNames.size(), 1u);
    Write(TempPath("rg.bmp"), MakeBitmap(100, 100, 24, RedRight));
    SelectAll();
    // Red, green, blue and the permitted distance. No pixel is near the blue target, so it must
    // not add a name.
    const std::vector<double4> targets = {{0, 255, 0, 10}, {255, 0, 0, 10}, {0, 0, 255, 10}};
    EXPECT_EQ(m.Reset2DElemByImage2(targets, TempPath("rg.bmp").c_str()), 0);
    EXPECT_EQ(m.m_vGroupNames.size(), 3u);
    // Elements 0 and 9 are the two ends of the bottom row, one in each half of the picture.
    EXPECT_EQ(m.m_vElems[0].group, 1u);
    EXPECT_EQ(m.m_vElems[9].group, 2u);
    // Two targets both catch the left half: those elements end in the second one's group, and the
    // first one's name is appended all the same.
    SelectAll();
    EXPECT_EQ(m.Reset2DElemByImage2({{0, 255, 0, 10}, {0, 250, 0, 10}}, TempPath("rg.bmp").c_str()), 0);
    EXPECT_EQ(m.m_vGroupNames.size(), 5u);
    EXPECT_EQ(m.m_vElems[0].group, 4u);
    // Red matches neither target, so the right half keeps the group from the previous call.
    EXPECT_EQ(m.m_vElems[9].group, 2u);
}

TEST_F(MeshEditTest, BitmapsTheReaderCannotTakeAreRefused) {
    const double o[2] = {0, 0};
    m.GenBrick2D("g", 2, 2, 2, 2, o);
    SelectAll();
    const std::string good = MakeBitmap(8, 8, 24, HalfBlack);
    // Overwrites n bytes of a copy with the lowest byte first, so each case differs from a good
    // bitmap in a single header field.
    auto with = [&](std::size_t at, uint32_t v, int n) {
        std::string d = good;
        for (int k = 0; k < n; ++k) d[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
        return d;
    };
    struct Case {
        std::string data;
        std::string message;
    };
    const std::string refusedDepth = "Only 8 bit, 24 bit or 32 bit bitmap image is allowed.";
    // Offset 28 is the depth, 30 the compression, 22 the height, 18 the width and 10 the start of
    // the pixels. The two huge values test the size arithmetic: in 32 bits, 0xFFFFFFF0 plus the
    // 192 bytes of pixels would wrap to 176 and seem to fit into the file of 246 bytes.
    const Case cases[] = {
        {with(28, 16, 2), refusedDepth},
        {with(30, 1, 4), "Error! Compressed bitmaps are not allowed."},
        {with(22, static_cast<uint32_t>(-8), 4),
         "Error! The bitmap should have a positive width and height, with its rows stored bottom-up."},
        {with(18, 0, 4),
         "Error! The bitmap should have a positive width and height, with its rows stored bottom-up."},
        {good.substr(0, good.size() - 1), "Error! The bitmap file is shorter than its pixel data."},
        {with(18, 0x7FFFFFFF, 4), "Error! The bitmap file is shorter than its pixel data."},
        {with(10, 0xFFFFFFF0u, 4), "Error! The bitmap file is shorter than its pixel data."},
        {good.substr(0, 40), "Error! The bitmap file is shorter than its header."},
    };
    for (const Case& c : cases) {
        Write(TempPath("bad.bmp"), c.data);
        EXPECT_EQ(m.Reset2DElemByImage(2, TempPath("bad.bmp").c_str()), -1);
        EXPECT_EQ(host.messages.back(), c.message);
        EXPECT_EQ(m.m_vGroupNames.size(), 1u);
    }
    output.clear();
    EXPECT_EQ(m.Reset2DElemByImage(2, TempPath("missing.bmp").c_str()), -1);
    // A file that cannot be opened is reported through the output, unlike the refusals above,
    // which go to the host's messages.
    EXPECT_EQ(output, "The bmp file can not open!\n");
    // Two bytes that are not the bitmap signature; only the failure is checked, not its wording.
    Write(TempPath("text.bmp"), "PK");
    EXPECT_EQ(m.Reset2DElemByImage2({{0, 0, 0, 1}}, TempPath("text.bmp").c_str()), -1);
}

TEST_F(MeshEditTest, ASelectionOnAModelOutOfStepWithTheStoreIsRefused) {
    const double o[2] = {0, 0};
    m.GenBrick2D("g", 2, 1, 2, 1, o);
    SelectElems({0});
    ASSERT_EQ(m.SplitMesh(1), 0);  // the model is not written: the selection names old elements
    // The split quadrilateral gives two triangles beside the untouched one, while the model still
    // holds two elements.
    ASSERT_EQ(m.m_vElems.size(), 3u);
    const auto before = m.m_vElems.size();
    // The named files do not exist, yet the single message expected is about the selection, so
    // that check has to come before a file is opened.
    for (auto edit : std::vector<std::function<int()>>{
             [&] { return m.SplitMesh(1); }, [&] { return m.RefineMesh(1); }, [&] { return m.DeleteMesh(0); },
             [&] { return m.Reset2DElemByImage(2, "none.bmp"); },
             [&] { return m.ResetGroupByStratum("none.txt"); }}) {
        host.messages.clear();
        EXPECT_EQ(edit(), -1);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0], kSelectionStoreUnwritten.english);
        EXPECT_EQ(m.m_vElems.size(), before);
    }
    // Select writes the model again, which brings it back in step before the next change.
    Select(CSelections::SEL_FACES, {{0, 0}});
    m.m_vElems.push_back(m.m_vElems[0]);  // a change behind the model's back
    EXPECT_EQ(m.ExtractMesh(false, false, ""), -1);
    EXPECT_EQ(host.messages.back(), kSelectionStoreUnwritten.english);
}

}  // namespace
