// Clone nodes and contacts rebuilt from the topology work area: glued nodes, contacts with their
// node pairs and spring-force groups, contacts between groups and the document's contact sets.
#include <gtest/gtest.h>

#include <vector>

#include "host_capture.h"
#include "runtime/model/model.h"

using namespace DemV;

namespace {

// count unit hexahedra in a row along x on shared nodes; element i in group groups[i].
void Row(ZOzi& m, const std::vector<int>& groups) {
    const std::size_t n = groups.size();
    for (std::size_t i = 0; i <= n; ++i)
        for (int k = 0; k < 4; ++k) m.m_aNodes.push_back({double(i), double(k & 1), double(k >> 1)});
    for (std::size_t i = 0; i < n; ++i) {
        auto* e = new CElemHex8;
        const unsigned a = static_cast<unsigned>(4 * i), b = a + 4;
        const unsigned nodes[8] = {a, b, b + 1, a + 1, a + 2, b + 2, b + 3, a + 3};
        std::copy(nodes, nodes + 8, e->m_nNode);
        e->m_iGroup = groups[i];
        m.m_aElems.push_back(e);
    }
    m.m_aGroups.resize(4);
    m.OwnWorkArea();
}

std::size_t FacePairs(const ZOzi& m) {
    std::size_t pairs = 0;
    for (const CFaceInfo& f : m.m_pAux->m_aFaces) pairs += f.m_cKind == 2;
    return pairs;
}

// Every node pair of every contact names the same model node on both sides.
void ExpectPairsMatch(ZOzi& m) {
    for (const CSimpleContact* c : m.m_aContacts)
        for (unsigned k = 0; k < c->m_nPairs; ++k)
            EXPECT_EQ(m.m_aElems[c->m_nElem1]->GetNode(c->m_aPair[k][0]),
                      m.m_aElems[c->m_nElem2]->GetNode(c->m_aPair[k][1]));
}

}  // namespace

TEST(CloneContacts, TwoHexahedraGlueOrTouch) {
    HostCapture host;
    ZOzi m;
    Row(m, {0, 0});
    ASSERT_EQ(FacePairs(m), 1u);
    ASSERT_EQ(m.ApplyCloneNodesAndContacts({}), 0);
    EXPECT_TRUE(m.m_aContacts.empty());
    ASSERT_EQ(m.m_aNodeGroups.size(), 4u);  // the shared face's nodes, two occurrences each
    for (const CNodeGroup& g : m.m_aNodeGroups) EXPECT_EQ(g.size(), 2u);
    EXPECT_EQ(m.m_nMaxCloneGroup, 2);

    // With the switch clear every node gets a group, single occurrences included.
    m.m_bSharedGroupsOnly = 0;
    m.SetAllCloneNodes();
    EXPECT_EQ(m.m_aNodeGroups.size(), 12u);
    m.m_bSharedGroupsOnly = 1;

    CContactChoice all;
    all.m_cKind = 0;
    ASSERT_EQ(m.ApplyCloneNodesAndContacts({all}), 0);
    ASSERT_EQ(m.m_aContacts.size(), 1u);
    EXPECT_EQ(m.m_aContacts[0]->m_nPairs, 4);
    ExpectPairsMatch(m);
    EXPECT_TRUE(m.m_aNodeGroups.empty());
    ASSERT_EQ(m.m_aSprFGroups.size(), 8u);
    for (const CSpringForceGroup& g : m.m_aSprFGroups) EXPECT_EQ(g.m_nItems, 1);
    EXPECT_EQ(m.m_aSprFGroups[1].m_aItem[0].m_nSide, 1);
    EXPECT_EQ(HostCapture::Text(), "");
}

TEST(CloneContacts, ListedFaceIsAContactTheOtherIsGlued) {
    ZOzi m;
    Row(m, {0, 0, 0});
    ASSERT_EQ(FacePairs(m), 2u);
    std::uint32_t first = 0, second = 0;
    for (std::uint32_t i = 0, seen = 0; i < m.m_pAux->m_aFaces.size(); ++i)
        if (m.m_pAux->m_aFaces[i].m_cKind == 2) {
            const CFaceInfo& f = m.m_pAux->m_aFaces[i];
            const bool between01 = f.m_oFirst.m_uElem + f.m_oSecond.m_uElem == 1;
            (between01 ? first : second) = i;
            ++seen;
        }
    CContactChoice listed;
    listed.m_cKind = 3;
    listed.m_aFaces = {first, 100000};  // an index beyond the face list is ignored
    ASSERT_EQ(m.ApplyCloneNodesAndContacts({listed}), 0);
    ASSERT_EQ(m.m_aContacts.size(), 1u);
    EXPECT_EQ(m.m_aContacts[0]->m_nElem1 + m.m_aContacts[0]->m_nElem2, 1u);
    ExpectPairsMatch(m);
    // The second shared face glues its four nodes; the contact face's nodes get no group.
    ASSERT_EQ(m.m_aNodeGroups.size(), 4u);
    for (const CNodeGroup& g : m.m_aNodeGroups) {
        ASSERT_EQ(g.size(), 2u);
        EXPECT_EQ(m.m_aElems[g[0].m_uElem]->GetNode(g[0].m_cLocal),
                  m.m_aElems[g[1].m_uElem]->GetNode(g[1].m_cLocal));
        EXPECT_NE(g[0].m_uElem, 0u);
        EXPECT_NE(g[1].m_uElem, 0u);
    }
    (void)second;
}

TEST(CloneContacts, GroupSetsAndTheirOrder) {
    ZOzi m;
    Row(m, {0, 1, 2});
    // Kind 2 between groups 1 and 2, then kind 1 (not applied after it): one contact.
    CContactChoice between, different;
    between.m_cKind = 2;
    between.m_iGroupA = 2;
    between.m_iGroupB = 1;
    different.m_cKind = 1;
    ASSERT_EQ(m.ApplyCloneNodesAndContacts({between, different}), 0);
    ASSERT_EQ(m.m_aContacts.size(), 1u);
    EXPECT_EQ(m.m_aContacts[0]->m_nElem1 + m.m_aContacts[0]->m_nElem2, 3u);
    EXPECT_EQ(m.m_aNodeGroups.size(), 4u);
    // Kind 1 alone: both faces between different groups become contacts.
    ASSERT_EQ(m.ApplyCloneNodesAndContacts({different}), 0);
    EXPECT_EQ(m.m_aContacts.size(), 2u);
    EXPECT_TRUE(m.m_aNodeGroups.empty());
    ExpectPairsMatch(m);

    // Between groups 0 and 1: a contact there; the nodes shared by groups 1 and 2 are glued.
    ASSERT_EQ(m.SetContactsByTwoGrp(*m.m_pAux, 0, 1), 0);
    EXPECT_EQ(m.m_aContacts.size(), 1u);
    EXPECT_EQ(m.m_aNodeGroups.size(), 4u);
    EXPECT_EQ(m.m_nMaxCloneGroup, 2);
}

TEST(CloneContacts, OneGroupContactsInsideIt) {
    ZOzi m;
    Row(m, {3, 3});
    ASSERT_EQ(m.SetContactsByTwoGrp(*m.m_pAux, 3, 3), 0);
    EXPECT_EQ(m.m_aContacts.size(), 1u);
    EXPECT_TRUE(m.m_aNodeGroups.empty());
    EXPECT_EQ(m.m_nMaxCloneGroup, 1);
}

TEST(CloneContacts, WedgeFaceOnAHexahedronFace) {
    ZOzi m;
    Row(m, {0});
    // A wedge whose quadrilateral face lies on the hexahedron's face x = 1.
    m.m_aNodes.push_back({2, 0, 0});
    m.m_aNodes.push_back({2, 0, 1});
    auto* w = new CElemWedge6;
    // Triangles (4, 5, 8) and (6, 7, 9) with 4..7 on x = 1.
    const unsigned nodes[6] = {4, 5, 8, 6, 7, 9};
    std::copy(nodes, nodes + 6, w->m_nNode);
    w->m_iGroup = 0;
    m.m_aElems.push_back(w);
    m.m_pAux.reset();
    m.OwnWorkArea();
    ASSERT_EQ(FacePairs(m), 1u);
    ASSERT_EQ(m.SetAllContacts(), 0);
    ASSERT_EQ(m.m_aContacts.size(), 1u);
    EXPECT_EQ(m.m_aContacts[0]->m_nPairs, 4);
    ExpectPairsMatch(m);
}
