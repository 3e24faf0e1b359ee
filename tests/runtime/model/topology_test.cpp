// The topology work area on small meshes: node users, face records, hidden and drawn faces,
// section cuts.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "runtime/model/model.h"

using namespace DemV;

namespace {

template <class T>
T* AddElem(ZOzi& model, std::initializer_list<unsigned> nodes, int group = 0) {
    auto* e = new T;
    unsigned k = 0;
    for (unsigned n : nodes) e->GetNode(k++) = n;
    e->m_iGroup = group;
    model.m_aElems.Add(e);
    return e;
}

void AddGroups(ZOzi& model, int count) {
    for (int i = 0; i < count; ++i) {
        CGroupSet g;
        g.m_iId = i + 1;
        model.m_aGroups.Add(g);
    }
}

// Two unit hexahedra stacked in z, sharing nodes 4-7 (top of the first, bottom of the second).
void TwoHexes(ZOzi& model, int group0, int group1) {
    for (int z = 0; z < 3; ++z) {
        model.m_aNodes.Add({0, 0, double(z)});
        model.m_aNodes.Add({1, 0, double(z)});
        model.m_aNodes.Add({1, 1, double(z)});
        model.m_aNodes.Add({0, 1, double(z)});
    }
    AddElem<CElemHex8>(model, {0, 1, 2, 3, 4, 5, 6, 7}, group0);
    AddElem<CElemHex8>(model, {4, 5, 6, 7, 8, 9, 10, 11}, group1);
    AddGroups(model, 2);
}

std::vector<const CFaceInfo*> Pairs(const ZOziAux& aux) {
    std::vector<const CFaceInfo*> pairs;
    for (const CFaceInfo& f : aux.m_aFaces)
        if (f.m_cKind == 2) pairs.push_back(&f);
    return pairs;
}

std::vector<CNodePos> Entries(const CNodePosArray& a) {
    return std::vector<CNodePos>(a.begin(), a.end());
}

constexpr std::uint8_t kHexTop = 1u << 1;     // face 1 (4,5,6,7)
constexpr std::uint8_t kHexBottom = 1u << 0;  // face 0 (3,2,1,0)
constexpr std::uint8_t kSixFaces = 0x3F;

}  // namespace

TEST(TopologyWorkArea, NewWorkAreaDefaults) {
    ZOziAux aux;
    EXPECT_EQ(aux.m_cSection, 0);
    EXPECT_TRUE(std::isnan(aux.m_ptSection[0]));
    EXPECT_EQ(aux.m_vSectionNormal[2], 1.0);
    EXPECT_TRUE(aux.m_aFaces.empty());
}

TEST(TopologyWorkArea, NodeUsersInElementOrder) {
    ZOzi model;
    TwoHexes(model, 0, 0);
    ZOziAux aux;
    EXPECT_EQ(model.FindIdenticalNodes(aux), 0);
    ASSERT_EQ(aux.m_aNodeElems.size(), 12u);
    EXPECT_EQ(Entries(aux.m_aNodeElems[5]), (std::vector<CNodePos>{{0, 5}, {1, 1}}));
    EXPECT_EQ(aux.m_aNodeElems[0].size(), 1u);
    EXPECT_EQ(Entries(aux.m_aNodeElems[11]), (std::vector<CNodePos>{{1, 7}}));
}

TEST(TopologyWorkArea, SharedFaceInOneGroupIsHiddenOnBothSides) {
    ZOzi model;
    TwoHexes(model, 0, 0);
    ZOziAux aux;
    EXPECT_EQ(model.FindIdenticalFacesByGrp(aux), 0);
    EXPECT_EQ(aux.m_aFaces.size(), 11u);
    const auto pairs = Pairs(aux);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0]->m_oFirst, CNodePos(0, 1));
    EXPECT_EQ(pairs[0]->m_oSecond, CNodePos(1, 0));
    EXPECT_EQ(pairs[0]->m_cCount, 4);
    EXPECT_EQ(std::vector<int>(pairs[0]->m_aiNode, pairs[0]->m_aiNode + 4), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(aux.m_aHiddenFace[0], kHexTop);
    EXPECT_EQ(aux.m_aHiddenFace[1], kHexBottom);

    EXPECT_EQ(model.GenFacesByDifGrp(aux), 0);
    EXPECT_EQ(aux.m_aElemShow[0], 1);
    EXPECT_EQ(aux.m_aDrawFace[0] & kSixFaces, kSixFaces & ~kHexTop);
    EXPECT_EQ(aux.m_aDrawFace[1] & kSixFaces, kSixFaces & ~kHexBottom);
}

TEST(TopologyWorkArea, SharedFaceBetweenGroupsStaysDrawn) {
    ZOzi model;
    TwoHexes(model, 0, 1);
    ZOziAux aux;
    model.FindIdenticalFacesByGrp(aux);
    EXPECT_EQ(Pairs(aux).size(), 1u);
    EXPECT_EQ(aux.m_aHiddenFace[0], 0);
    EXPECT_EQ(aux.m_aHiddenFace[1], 0);

    // Regrouping without a rebuild: the refresh hides the first side only.
    static_cast<CElem*>(model.m_aElems[1])->m_iGroup = 0;
    model.RefreshIdenticalFacesByGrp_del(aux);
    EXPECT_EQ(aux.m_aHiddenFace[0], kHexTop);
    EXPECT_EQ(aux.m_aHiddenFace[1], 0);
    static_cast<CElem*>(model.m_aElems[1])->m_iGroup = 1;
    model.RefreshIdenticalFacesByGrp_del(aux);
    EXPECT_EQ(aux.m_aHiddenFace[0], 0);
}

TEST(TopologyWorkArea, RefreshByElementFlags) {
    ZOzi model;
    TwoHexes(model, 0, 1);
    ZOziAux aux;
    model.FindIdenticalFacesByGrp(aux);
    model.RefreshIdenticalFacesByVisibility(aux);  // flags cleared by the build: equal
    EXPECT_EQ(aux.m_aHiddenFace[0], kHexTop);
    aux.m_aElemFlag[1] = 1;
    model.RefreshIdenticalFacesByVisibility(aux);
    EXPECT_EQ(aux.m_aHiddenFace[0], 0);
    EXPECT_EQ(aux.m_aHiddenFace[1], 0);
}

TEST(TopologyWorkArea, VisibilityDrawsTheVisibleSideOfAGroupBoundary) {
    ZOzi model;
    TwoHexes(model, 0, 1);
    model.m_aGroups[1].m_bShow = 0;
    ZOziAux aux;
    model.FindIdenticalFacesByGrp(aux);
    EXPECT_EQ(model.GenFacesByVisibility(aux), 0);
    EXPECT_EQ(aux.m_aDrawFace[0], kSixFaces);
    EXPECT_EQ(aux.m_aDrawFace[1], 0);

    model.GenFacesByDifGrp(aux);
    EXPECT_EQ(aux.m_aElemShow[1], 0);
    EXPECT_EQ(aux.m_aDrawFace[1], 0);
    EXPECT_EQ(aux.m_aElemShow[0], 1);
}

TEST(TopologyWorkArea, HiddenTagHidesItsElements) {
    ZOzi model;
    TwoHexes(model, 0, 0);
    model.AddTag(nullptr);
    model.SetTag("Other");
    auto* extra = AddElem<CElemTri3>(model, {0, 1, 2}, 0);
    EXPECT_EQ(extra->m_iTag, 1);
    model.GetTagInfo(1).m_bShow = 0;
    ZOziAux aux;
    model.FindIdenticalFacesByGrp(aux);
    model.GenFacesByDifGrp(aux);
    EXPECT_EQ(aux.m_aElemShow[0], 1);
    EXPECT_EQ(aux.m_aElemShow[2], 0);
    EXPECT_EQ(aux.m_aDrawFace[2], 0);
}

// A wedge whose quadrilateral face 2 (0,1,4,3) has the sorted nodes q = (0,1,3,4), met by a
// tetrahedron whose face 0 lies on three of them.
TEST(TopologyWorkArea, TriangleAgainstQuadrilateralFace) {
    struct Case {
        const char* name;
        unsigned a, b, c;
        bool pairs;
    };
    const Case cases[] = {
        {"q0 q1 q2", 0, 1, 3, true},
        {"q0 q2 q3", 0, 3, 4, true},
        {"q0 q1 q3", 0, 1, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool wedgeFirst : {true, false}) {
            ZOzi model;
            model.m_aNodes.SetSize(7);
            if (wedgeFirst) AddElem<CElemWedge6>(model, {0, 1, 2, 3, 4, 5});
            // tetrahedron face 0 is local (1,0,2)
            AddElem<CElemTet4>(model, {c.a, c.b, c.c, 6});
            if (!wedgeFirst) AddElem<CElemWedge6>(model, {0, 1, 2, 3, 4, 5});
            AddGroups(model, 1);
            const std::uint32_t tet = wedgeFirst ? 1 : 0;
            const std::uint32_t wedge = wedgeFirst ? 0 : 1;
            ZOziAux aux;
            model.FindIdenticalFacesByGrp(aux);
            const auto pairs = Pairs(aux);
            if (!c.pairs) {
                EXPECT_TRUE(pairs.empty());
                EXPECT_EQ(aux.m_aHiddenFace[tet], 0);
                EXPECT_EQ(aux.m_aHiddenFace[wedge], 0);
                continue;
            }
            ASSERT_EQ(pairs.size(), 1u) << "wedge first " << wedgeFirst;
            if (wedgeFirst) {
                // The triangle gets a pair record of its own; the quadrilateral stays single.
                EXPECT_EQ(pairs[0]->m_oFirst, CNodePos(tet, 0));
                EXPECT_EQ(pairs[0]->m_oSecond, CNodePos(wedge, 2));
                EXPECT_EQ(pairs[0]->m_cCount, 3);
                EXPECT_EQ(aux.m_aHiddenFace[tet], 1u << 0);
                EXPECT_EQ(aux.m_aHiddenFace[wedge], 0);
                EXPECT_EQ(aux.m_aFaces.size(), 5u + 1u + 3u);
            } else {
                // The stored triangle becomes the pair; the quadrilateral is added as a single face.
                EXPECT_EQ(pairs[0]->m_oFirst, CNodePos(tet, 0));
                EXPECT_EQ(pairs[0]->m_oSecond, CNodePos(wedge, 2));
                EXPECT_EQ(aux.m_aHiddenFace[tet], 1u << 0);
                EXPECT_EQ(aux.m_aHiddenFace[wedge], 0);
                EXPECT_EQ(aux.m_aFaces.size(), 4u + 5u);
            }
        }
    }
}

// A quadrilateral that takes the place of a stored triangle in the middle of the records listed
// under their smallest node is found there by the next equal quadrilateral, which pairs with it.
TEST(TopologyWorkArea, QuadrilateralTakesTheTrianglesPlaceInItsList) {
    ZOzi model;
    model.m_aNodes.SetSize(12);
    AddElem<CElemTet4>(model, {0, 7, 8, 9});            // faces at node 0 listed first
    AddElem<CElemTet4>(model, {0, 1, 3, 6});            // face 0 is (0, 1, 3)
    AddElem<CElemWedge6>(model, {0, 1, 2, 3, 4, 5});    // face 2 is (0, 1, 4, 3)
    AddElem<CElemWedge6>(model, {0, 1, 10, 3, 4, 11});  // the same quadrilateral
    AddGroups(model, 1);
    ZOziAux aux;
    model.FindIdenticalFacesByGrp(aux);
    const auto pairs = Pairs(aux);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0]->m_oFirst, CNodePos(1, 0));
    EXPECT_EQ(pairs[0]->m_oSecond, CNodePos(2, 2));
    EXPECT_EQ(pairs[1]->m_oFirst, CNodePos(2, 2));
    EXPECT_EQ(pairs[1]->m_oSecond, CNodePos(3, 2));
    EXPECT_EQ(pairs[1]->m_cCount, 4);
    EXPECT_EQ(aux.m_aHiddenFace[2], 1u << 2);
    EXPECT_EQ(aux.m_aHiddenFace[3], 1u << 2);
    // Records: 4 + 4 of the tetrahedra, the wedges' 5 + 5 less the paired quadrilateral.
    EXPECT_EQ(aux.m_aFaces.size(), 4u + 4u + 5u + 4u);
}

TEST(TopologyWorkArea, TwoDimensionalElementsPairButAreNeverHidden) {
    ZOzi model;
    model.m_aNodes.SetSize(4);
    AddElem<CElemTri3>(model, {0, 1, 2});
    AddElem<CElemTri3>(model, {2, 1, 0});
    AddElem<CElemTri3>(model, {1, 3, 2});  // shares only the edge 1-2
    AddGroups(model, 1);
    ZOziAux aux;
    model.FindIdenticalFacesByGrp(aux);
    ASSERT_EQ(aux.m_aFaces.size(), 2u);
    EXPECT_EQ(aux.m_aFaces[0].m_cKind, 2);
    EXPECT_EQ(aux.m_aFaces[0].m_aiNode[3], -1);
    EXPECT_EQ(aux.m_aFaces[1].m_cKind, 1);
    EXPECT_EQ(aux.m_aFaces[1].m_oSecond, CNodePos());
    for (std::uint8_t hidden : aux.m_aHiddenFace) EXPECT_EQ(hidden, 0);
}

TEST(TopologyWorkArea, LineAndParticleElementsHaveNoFaces) {
    ZOzi model;
    model.m_aNodes.SetSize(2);
    AddElem<CElemBar2>(model, {0, 1});
    AddElem<CElemSeg2>(model, {1, 0});
    auto* par = new CElemPar1;
    par->GetNode(0) = 0;
    par->GetNodeGrpNo()[0] = 0;
    model.m_aElems.Add(par);
    ZOziAux aux;
    model.FindIdenticalFacesByGrp(aux);
    EXPECT_TRUE(aux.m_aFaces.empty());
    EXPECT_EQ(aux.m_aHiddenFace.size(), 3u);
}

TEST(TopologyWorkArea, ParticleDrawBitsFollowParticleGroups) {
    ZOzi model;
    model.m_aNodes.SetSize(4);
    AddGroups(model, 2);
    model.m_aGroups[1].m_bShow = 0;
    auto* par = new CElemPar4;
    for (int j = 0; j < 4; ++j) {
        par->GetNode(j) = j;
        par->GetNodeGrpNo()[j] = j % 2;
        par->GetRadius()[j] = 0.1;
    }
    model.m_aElems.Add(par);
    ZOziAux aux;
    model.FindIdenticalFacesByGrp(aux);
    model.GenFacesByDifGrp(aux);
    EXPECT_EQ(aux.m_aElemShow[0], 1);
    EXPECT_EQ(aux.m_aDrawFace[0], 0b0101);
}

TEST(TopologyWorkArea, SectionCut) {
    ZOzi model;
    // Element 0 from z=0 to z=1 (on the plane and above), element 1 from -0.5 to 0.5, element 2
    // from -2 to -1.
    const double bottoms[] = {0.0, -0.5, -2.0};
    for (int e = 0; e < 3; ++e) {
        const unsigned b = static_cast<unsigned>(model.m_aNodes.size());
        for (double z : {bottoms[e], bottoms[e] + 1.0}) {
            model.m_aNodes.Add({0, 0, z});
            model.m_aNodes.Add({1, 0, z});
            model.m_aNodes.Add({1, 1, z});
            model.m_aNodes.Add({0, 1, z});
        }
        AddElem<CElemHex8>(model, {b, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7});
    }
    AddGroups(model, 1);
    ZOziAux aux;
    model.FindIdenticalFacesByGrp(aux);
    model.GenFacesByDifGrp(aux);
    aux.m_cSection = 1;
    aux.m_ptSection[0] = aux.m_ptSection[1] = aux.m_ptSection[2] = 0.0;

    EXPECT_EQ(model.FindElemCut(aux), 2);
    EXPECT_EQ(aux.m_aElemCut[0], 0);
    EXPECT_EQ(aux.m_aDrawFace[0], 0) << "wholly on the non-negative side: not drawn";
    EXPECT_EQ(aux.m_aNodeSide[0], 0xFF);
    EXPECT_EQ(aux.m_aElemCut[1], 1);
    EXPECT_EQ(aux.m_aNodeSide[1], 0xF0) << "top nodes 4-7 above the plane";
    EXPECT_NE(aux.m_aDrawFace[1], 0);
    EXPECT_EQ(aux.m_aElemCut[2], 0);
    EXPECT_EQ(aux.m_aNodeSide[2], 0);
    EXPECT_EQ(aux.m_aDrawFace[2] & kSixFaces, kSixFaces) << "wholly below: drawn unchanged";

    // A section switched on with a zero normal cuts nothing.
    aux.m_vSectionNormal[0] = aux.m_vSectionNormal[1] = aux.m_vSectionNormal[2] = 0.0;
    EXPECT_EQ(model.FindElemCut(aux), 0);
    EXPECT_EQ(aux.m_aElemCut[1], 0);
    // and a work area that was never built cuts nothing either.
    ZOziAux empty;
    empty.m_cSection = 1;
    EXPECT_EQ(model.FindElemCut(empty), 0);
}

// Elements that point beyond the node array, or a work area left from an older mesh, are passed
// over instead of being followed out of range.
TEST(TopologyWorkArea, StaleOrBrokenReferencesArePassedOver) {
    ZOzi model;
    TwoHexes(model, 0, 0);
    AddElem<CElemTet4>(model, {0, 1, 2, 99});
    ZOziAux aux;
    model.FindIdenticalNodes(aux);
    EXPECT_EQ(aux.m_aNodeElems[0].size(), 2u);
    model.FindIdenticalFacesByGrp(aux);
    EXPECT_EQ(aux.m_aHiddenFace.size(), 3u);
    const std::size_t faces = aux.m_aFaces.size();
    EXPECT_EQ(faces, 11u + 1u) << "only the tetrahedron face without node 99 is kept";

    // One triangle replaces the three elements; the work area still describes the old mesh.
    model.ReleaseElements();
    AddElem<CElemTri3>(model, {0, 1, 2});
    const std::vector<std::uint8_t> hidden = aux.m_aHiddenFace;
    EXPECT_EQ(model.RefreshIdenticalFacesByGrp_del(aux), 0);
    EXPECT_EQ(aux.m_aHiddenFace, hidden) << "pairs of elements that are gone are left alone";
    EXPECT_EQ(model.RefreshIdenticalFacesByVisibility(aux), 0);
    EXPECT_EQ(aux.m_aHiddenFace, hidden);
    EXPECT_EQ(model.GenFacesByVisibility(aux), 0);
    EXPECT_EQ(aux.m_aDrawFace[1], 0) << "no face drawn for an element that is gone";
    EXPECT_EQ(aux.m_aDrawFace[2], 0);
    EXPECT_EQ(model.GenFacesByDifGrp(aux), 0);
    EXPECT_EQ(aux.m_aElemShow[0], 1) << "the triangle is shown";
    EXPECT_EQ(aux.m_aDrawFace[0], static_cast<std::uint8_t>(~aux.m_aHiddenFace[0]));
    EXPECT_EQ(aux.m_aDrawFace[1], 0);
    EXPECT_EQ(aux.m_aDrawFace[2], 0);

    // A section below the triangle: it lies wholly above, so it is one-sided and not drawn;
    // the entries of the elements that are gone keep what they had.
    aux.m_cSection = 1;
    aux.m_ptSection[0] = aux.m_ptSection[1] = 0.0;
    aux.m_ptSection[2] = -0.5;
    const std::vector<std::uint8_t> sides = aux.m_aNodeSide, cuts = aux.m_aElemCut;
    EXPECT_EQ(model.FindElemCut(aux), 1);
    EXPECT_EQ(aux.m_aElemCut[0], 0);
    EXPECT_EQ(aux.m_aNodeSide[0] & 0x07, 0x07) << "its three nodes above the plane";
    EXPECT_EQ(aux.m_aDrawFace[0], 0);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(aux.m_aNodeSide[i], sides[i]) << "element " << i;
        EXPECT_EQ(aux.m_aElemCut[i], cuts[i]) << "element " << i;
    }
}
