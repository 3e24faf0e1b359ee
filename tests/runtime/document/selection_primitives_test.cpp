/*
 * Checks how a selection turns into marker vertices for each kind of selection, how the document
 * recolours and rebuilds its current markers, and how index lists are subtracted and intersected.
 * The marker tests share a small document whose node coordinates encode the node number, so a
 * vertex can be traced back to the node it came from. One primitive object is reused for several
 * selections in a row, and the order matters: the later checks rely on the kind left by the call
 * before.
 */
#include "runtime/document/selection_primitives.h"

#include <gtest/gtest.h>

#include "runtime/document/korvan_doc.h"

namespace {

// A document whose model holds a tetrahedron (nodes 0-3) and a hexahedron (nodes 4-11).
struct MarkerDoc : CKorvanDoc {
    MarkerDoc() {
        // Node i lies at x = i, so the x of a marker vertex is the global node number.
        for (int i = 0; i < 12; ++i) m_dem.m_aNodes.push_back({double(i), 2.0 * i, -1.0 * i});
        auto* tet = new DemV::CElemTet4;
        for (unsigned i = 0; i < 4; ++i) tet->m_nNode[i] = i;
        auto* hex = new DemV::CElemHex8;
        for (unsigned i = 0; i < 8; ++i) hex->m_nNode[i] = 4 + i;
        m_dem.m_aElems.push_back(tet);
        m_dem.m_aElems.push_back(hex);
        m_dem.FindIdenticalNodes(*m_dem.m_pAux);
        m_dem.FindIdenticalFacesByGrp(*m_dem.m_pAux);
    }
};

// Vertices are packed as three floats each, so vertex 2 has its x at index 6.
float X(const CSelectionPrimitives& p, int vertex) {
    return p.m_pVerts[static_cast<std::size_t>(3 * vertex)];
}

}  // namespace

TEST(SelectionPrimitives, MarkersOfEveryKind) {
    MarkerDoc doc;
    CSelectionPrimitives& p = *doc.m_pSelPrim;
    EXPECT_EQ(p.m_pDoc, &doc);
    EXPECT_EQ(p.m_aColor[0], 255);

    CSelections nodes(CSelections::SEL_NODES);
    // Local node 3 of element 1, the hexahedron, is global node 4 + 3 = 7, hence x = 7 below.
    nodes.push_back({1, 3});
    nodes.push_back({7, 0});  // no such element: no vertex
    p.GenPrims(CSelections::SEL_NODES, &nodes);
    EXPECT_EQ(p.m_iPrimType, 0);
    ASSERT_EQ(p.m_iVertCount, 1);
    EXPECT_EQ(X(p, 0), 7.0f);

    // A triangular face: four vertices, the last two equal.
    CSelections faces(CSelections::SEL_FACES);
    faces.push_back({0, 0});
    p.GenPrims(CSelections::SEL_FACES, &faces);
    EXPECT_EQ(p.m_iPrimType, 7);
    ASSERT_EQ(p.m_iVertCount, 4);
    const int* face = doc.m_dem.m_aElems[0]->GetFaceNodes(0);
    EXPECT_EQ(X(p, 0), float(face[0]));
    EXPECT_EQ(X(p, 2), X(p, 3));

    CSelections elems(CSelections::SEL_ELEMS);
    elems.push_back({1, 8});
    p.GenPrims(CSelections::SEL_ELEMS, &elems);
    EXPECT_EQ(p.m_iPrimType, 1);
    EXPECT_EQ(p.m_iVertCount, 24) << "twice the twelve edges";

    // Index 9999 lies beyond the interfaces and adds nothing, so the four vertices come from index
    // 0 alone.
    const std::vector<std::uint32_t> interfaces = {0, 9999};
    p.GenPrims(CSelections::SEL_INTERFACES, &interfaces);
    EXPECT_EQ(p.m_iPrimType, 7);
    EXPECT_EQ(p.m_iVertCount, 4);

    // Null clears and keeps the kind; an empty selection leaves no vertices.
    p.GenPrims(CSelections::SEL_NODES, nullptr);
    EXPECT_EQ(p.m_iVertCount, 0);
    EXPECT_EQ(p.m_iPrimType, 7);
    CSelections none(CSelections::SEL_ELEMS);
    p.GenPrims(CSelections::SEL_ELEMS, &none);
    EXPECT_EQ(p.m_iVertCount, 0);
    EXPECT_EQ(p.m_iPrimType, 7);
}

TEST(SelectionPrimitives, NotificationColoursAndRebuildsTheCurrentSet) {
    MarkerDoc doc;
    doc.m_aSelections[0].push_back({0, 2});
    const std::uint8_t colour[4] = {1, 2, 3, 4};
    doc.OnSelectionChanged(colour);
    EXPECT_EQ(doc.m_pSelPrim->m_aColor[3], 4);
    EXPECT_EQ(doc.m_pSelPrim->m_iVertCount, 1);
    CSelectionPrimitives* current = doc.m_pSelPrim;
    doc.SwapSelPrim();
    EXPECT_EQ(doc.m_pSelPrimAlt, current);
    EXPECT_NE(doc.m_pSelPrim, current);
}

TEST(SelectionPrimitives, IndexListAlgebra) {
    const std::vector<std::uint32_t> list = {5, 3, 5, 9}, other = {9, 1, 5, 5};
    // The difference is sorted and free of repeats: 5 and 9 occur in the other list, which leaves
    // 3. With nothing to remove, {5, 3, 5, 9} becomes {3, 5, 9}.
    EXPECT_EQ(IndexListDifference(list, other), (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(IndexListDifference(list, {}), (std::vector<std::uint32_t>{3, 5, 9}));
    // The intersection behaves differently: it keeps the second list's order and repeats, so {9,
    // 1, 5, 5} loses only the 1.
    EXPECT_EQ(IndexListIntersection(list, other), (std::vector<std::uint32_t>{9, 5, 5}));
}
