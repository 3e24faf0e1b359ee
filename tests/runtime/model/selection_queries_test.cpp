#include <gtest/gtest.h>

#include <vector>

#include "runtime/model/model.h"

namespace {

using namespace DemV;

// Four unit cubes in a 2 x 2 square (x and y from 0 to 2, z from 0 to 1); elements 0 and 1
// (y < 1) are in group 1, elements 2 and 3 in group 2. Node (i, j, k) is i + 3j + 9k.
struct SelectionQueriesOnBlocks : ::testing::Test {
    ZOzi model;
    void SetUp() override {
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) model.m_aNodes.push_back({double(i), double(j), double(k)});
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                auto* e = new CElemHex8;
                const unsigned b = static_cast<unsigned>(i + 3 * j);
                const unsigned nodes[8] = {b, b + 1, b + 4, b + 3, b + 9, b + 10, b + 13, b + 12};
                std::copy(nodes, nodes + 8, e->m_nNode);
                e->m_iGroup = j == 0 ? 1 : 2;
                model.m_aElems.push_back(e);
            }
        model.m_pAux = std::make_unique<ZOziAux>();
        model.FindIdenticalNodes(*model.m_pAux);
        model.FindIdenticalFacesByGrp(*model.m_pAux);
    }
    // Model node of a node entry.
    unsigned NodeOf(const CNodePos& p) { return model.m_aElems[p.m_uElem]->GetNode()[p.m_cLocal]; }
};

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

TEST(SelectionQueries, EmptyModelGivesEmptySelectionsOfTheirKind) {
    ZOzi empty;
    EXPECT_EQ(empty.SelectNearNodes(0, 0, 0).m_eType, CSelections::SEL_NODES);
    EXPECT_TRUE(empty.SelectNearNodes(0, 0, 0).empty());
    EXPECT_EQ(empty.SelectBoxFaces(-1, 1, -1, 1, -1, 1).m_eType, CSelections::SEL_FACES);
    EXPECT_EQ(empty.SelectSphereElems(0, 0, 0, 0, 1, 3).m_eType, CSelections::SEL_ELEMS);
    std::vector<std::uint32_t> keep = {7};
    EXPECT_EQ(empty.SelectBoxInterfaces(-1, 1, -1, 1, -1, 1, -1, -1, keep), 0);
    EXPECT_EQ(keep, (std::vector<std::uint32_t>{7}));
}

TEST_F(SelectionQueriesOnBlocks, ANodeSharedByFourElementsGivesFourEntries) {
    const CSelections sel = model.SelectBoxNodes(0.5, 1.5, 0.5, 1.5, -0.5, 0.5);
    ASSERT_EQ(sel.size(), 4u);
    for (std::uint32_t e = 0; e < 4; ++e) {
        EXPECT_EQ(sel[e].m_uElem, e);
        EXPECT_EQ(NodeOf(sel[e]), 4u);
    }
    // The group filter keeps the entries of group 2, and -1 in the plain member means every group.
    EXPECT_EQ(model.SelectBoxNodesM(0.5, 1.5, 0.5, 1.5, -0.5, 0.5, 2).size(), 2u);
    EXPECT_EQ(model.SelectBoxNodes(0.5, 1.5, 0.5, 1.5, -0.5, 0.5, -1).size(), 4u);
    EXPECT_TRUE(model.SelectBoxNodesM(0.5, 1.5, 0.5, 1.5, -0.5, 0.5, -1).empty());
}

TEST_F(SelectionQueriesOnBlocks, NearestNodesKeepEveryTie) {
    // (1, 0.5, 0) is as far from node 1 (two elements) as from node 4 (four elements).
    const CSelections tie = model.SelectNearNodes(1, 0.5, 0);
    ASSERT_EQ(tie.size(), 6u);
    int at1 = 0, at4 = 0;
    for (const CNodePos& p : tie) {
        at1 += NodeOf(p) == 1;
        at4 += NodeOf(p) == 4;
    }
    EXPECT_EQ(at1, 2);
    EXPECT_EQ(at4, 4);
    const CSelections one = model.SelectNearNodes(-0.1, -0.2, -0.3);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(NodeOf(one[0]), 0u);
    EXPECT_EQ(model.SelectNearNodesM(1, 0.5, 0, 2).size(), 2u);
}

TEST_F(SelectionQueriesOnBlocks, FlatShapesAndTheirRefusals) {
    // A flat box: the node member refuses it, centroid members accept a centroid on it.
    EXPECT_TRUE(model.SelectBoxNodes(1, 1, 0, 2, 0, 1).empty());
    const CSelections faces = model.SelectBoxFaces(1, 1, 0, 2, 0, 1);
    EXPECT_EQ(faces.size(), 4u) << "the shared faces at x = 1, once from each side";
    EXPECT_EQ(model.SelectBoxElems(0.5, 0.5, 0.5, 0.5, 0.5, 0.5, -1).size(), 1u);
    EXPECT_TRUE(model.SelectBoxNodes(0, 0, 0, 1, kIdentity).empty());
    EXPECT_TRUE(model.SelectSphereNodes(0, 0, 0, 1, 1).empty());
    const CSelections elem = model.SelectBoxElems(-1, 1.2, -1, 1.2, -1, 1.2, -1);
    ASSERT_EQ(elem.size(), 1u);
    EXPECT_EQ(elem[0].m_cLocal, 8) << "an element entry carries the node count";
}

TEST_F(SelectionQueriesOnBlocks, RectangleUnderAProjection) {
    // Identity: x and y as they are, depth free. A scale of 2 in w halves every coordinate.
    EXPECT_EQ(model.SelectBoxNodes(-0.1, 0.1, -0.1, 0.1, kIdentity).size(), 2u) << "nodes 0 and 9";
    double half[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
    EXPECT_EQ(model.SelectBoxNodes(0.4, 0.6, -0.1, 0.1, half).size(), 4u)
        << "nodes 1 and 10, two elements each";
    const CSelections elems = model.SelectBoxElems(-0.1, 1.1, -0.1, 2.1, kIdentity, -1);
    ASSERT_EQ(elems.size(), 2u);
    EXPECT_EQ(elems[1].m_uElem, 2u);
    EXPECT_EQ(model.SelectBoxElems(-0.1, 1.1, -0.1, 2.1, kIdentity, 2).size(), 1u);
    EXPECT_EQ(model.SelectBoxFaces(-0.1, 1.1, -0.1, 1.1, kIdentity).size(), 8u)
        << "every face of element 0 and the faces of elements 1 and 2 that it shares";
}

TEST_F(SelectionQueriesOnBlocks, ShellCylinderAndPlane) {
    EXPECT_EQ(model.SelectSphereNodes(0, 0, 0, 0.5, 1.0).size(), 5u)
        << "nodes 1 and 3 (two elements each), 9";
    EXPECT_EQ(model.SelectSphereElems(1, 1, 0.5, 0, 1, 2).m_eType, CSelections::SEL_ELEMS);
    EXPECT_EQ(model.SelectSphereElems(1, 1, 0.5, 0, 1, 2).size(), 2u);

    // Axis x = y = 1 from z = 0 to 1: radius 0 (the axis nodes) to 1 (the mid-side nodes).
    const CSelections inner = model.SelectCylinderNodes(1, 1, 0, 1, 1, 1, 0, 1);
    const CSelections swapped = model.SelectCylinderNodes(1, 1, 0, 1, 1, 1, 1, 0);
    EXPECT_EQ(inner.size(), 2u * (4 + 2 + 2 + 2 + 2));
    EXPECT_EQ(swapped.size(), inner.size());
    EXPECT_EQ(model.SelectCylinderNodesM(1, 1, 0, 1, 1, 1, 0, 1, 1).size(), 12u);
    EXPECT_TRUE(model.SelectCylinderFaces(1, 1, 0, 1, 1, 1, 1, 0, -1, -1).empty())
        << "the two-group member refuses";
    // Coinciding axis points let every point pass where they are not refused.
    EXPECT_EQ(model.SelectCylinderNodes(1, 1, 0, 1, 1, 0, 0, 1).size(), 32u);
    EXPECT_TRUE(model.SelectCylinderFaces(1, 1, 0, 1, 1, 0, 0, 1, -1, -1).empty());
    std::vector<std::uint32_t> out;
    EXPECT_EQ(model.SelectCylinderInterfaces(1, 1, 0, 1, 1, 0, 0, 1, -1, -1, out), 1);
    EXPECT_TRUE(out.empty());

    // The plane x = 1: its nodes on neither side, all of them within tolerance 0.
    const std::size_t above = model.SelectPlaneNodes(1, 0, 0, 1, 0, 0, true).size();
    const std::size_t below = model.SelectPlaneNodes(1, 0, 0, 1, 0, 0, false).size();
    const std::size_t on = model.SelectPlaneNodes(1, 0, 0, 2, 0, 0, 0.0).size();
    EXPECT_EQ(above, 8u);
    EXPECT_EQ(below, 8u);
    EXPECT_EQ(on, 16u);
    EXPECT_EQ(above + below + on, 32u);
    EXPECT_EQ(model.SelectPlaneElems(1, 0, 0, 1, 0, 0, true).size(), 2u);
    EXPECT_EQ(model.SelectPlaneFaces(0, 0, 1, 0, 0, 3, 1e-12).size(), 4u) << "the top faces";
}

TEST_F(SelectionQueriesOnBlocks, FacesAndInterfacesBetweenGroups) {
    const auto& faces = model.m_pAux->m_aFaces;
    struct Case {
        int g1, g2;
        std::size_t count;
        int group;  // group of every reported element
    } cases[] = {
        {-1, -1, 16, 0},  // outer faces
        {-1, 2, 2, 1},    // faces between groups 1 and 2, from the side not in group 2
        {2, -1, 8, 2},    // outer faces of group 2
        {2, 1, 2, 2},     // from the side in group 2
        {1, 1, 0, 0},     // refused
    };
    for (const Case& c : cases) {
        const CSelections sel = model.SelectBoxFaces(-1, 3, -1, 3, -1, 2, c.g1, c.g2);
        EXPECT_EQ(sel.size(), c.count) << c.g1 << " " << c.g2;
        for (const CNodePos& p : sel) {
            if (c.group) {
                EXPECT_EQ(model.m_aElems[p.m_uElem]->GetGroupNo(), c.group) << c.g1 << " " << c.g2;
            }
        }
    }
    std::vector<std::uint32_t> out = {99};
    EXPECT_EQ(model.SelectBoxInterfaces(-1, 3, -1, 3, -1, 2, 1, 1, out), 1);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{99}));
    EXPECT_EQ(model.SelectBoxInterfaces(-1, 3, -1, 3, -1, 2, -1, 2, out), 0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(faces[out[1]].m_cKind, 2);
    // The rectangle member takes g1 = g2: the faces shared inside group 1.
    out.clear();
    EXPECT_EQ(model.SelectBoxInterfaces(-1, 3, -1, 3, kIdentity, 1, 1, out), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(model.m_aElems[faces[out[0]].m_oSecond.m_uElem]->GetGroupNo(), 1);
    EXPECT_TRUE(model.SelectBoxFaces(0, 0, -1, 3, kIdentity, -1, -1).empty());
    EXPECT_TRUE(model.SelectSphereFaces(1, 1, 0.5, 0, 5, 2, 2).empty());
    EXPECT_EQ(model.SelectSphereFaces(1, 1, 0.5, 0, 5, -1, -1).size(), 16u);
}
