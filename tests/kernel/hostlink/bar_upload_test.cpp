#include "kernel/hostlink/bar_upload.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "kernel/bars/bars.h"
#include "kernel/bars/links.h"
#include "kernel/hostlink/document_fixture.h"
#include "kernel/hostlink/mesh_upload.h"
#include "runtime/model/elements.h"

namespace {

using BarUpload = BoundDocument;

// Everything the host model shows: nodes, elements (kind, nodes, live flag, group, tag), groups.
std::string Snapshot(const DemV::ZOzi& m) {
    std::string s;
    for (const auto& n : m.m_aNodes)
        s += std::to_string(n.x) + "," + std::to_string(n.y) + "," + std::to_string(n.z) + ";";
    s += "|";
    for (DemV::CVirtualElem* v : m.m_aElems) {
        auto* e = dynamic_cast<DemV::CElem*>(v);
        s += std::to_string(v->GetNodeCount()) + ":";
        for (unsigned k = 0; k < v->GetNodeCount(); ++k) s += std::to_string(v->GetNode()[k]) + ",";
        s += std::to_string(e ? e->m_bLive : -1) + "," + std::to_string(e ? e->m_iGroup : -1) + "," +
             std::to_string(e ? e->m_iTag : -1) + ";";
    }
    s += "|";
    for (const auto& g : m.m_aGroups) s += std::to_string(g.m_iId) + "=" + g.m_strName + ";";
    return s;
}

int Bolt(double y, int segments) {
    const double a[3] = {0.1, y, 0.5}, b[3] = {1.9, y, 0.5};
    return AnchorCreatByTwoCoords("blot", a, b, segments);
}

// Bars made one after another: the host model holds what one whole upload gives, and none of
// them rebuilt it (the solid elements stay the same records).
TEST_F(BarUpload, AppendedBarsMatchTheWholeUpload) {
    Hexes(2, 2);
    for (BlockElement* e = Elem_List.first; e; e = e->Next) e->Group = 1;  // the bars' group
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    DemV::ZOzi& m = doc->m_dem;
    // A mark on a solid element that only a whole upload would overwrite.
    auto* firstSolid = dynamic_cast<DemV::CElem*>(m.m_aElems[0]);
    ASSERT_NE(firstSolid, nullptr);
    firstSolid->m_iGroup = 77;
    const std::uint64_t generation = m.m_uMeshGeneration;
    ASSERT_EQ(Bolt(0.5, 3), 0);
    ASSERT_EQ(Bolt(1.0, 1), 0);
    ASSERT_EQ(Bolt(1.5, 4), 0);
    ASSERT_EQ(m.m_aElems[0], firstSolid);
    EXPECT_EQ(firstSolid->m_iGroup, 77);
    firstSolid->m_iGroup = 0;
    EXPECT_NE(m.m_uMeshGeneration, generation);  // the mesh store sees the change
    EXPECT_EQ(HostRunCount[kelmor::RunBarSegment], 8u);
    ASSERT_EQ(m.m_aNodes.size(), Node_Vector.size() + 4 + 2 + 5);
    EXPECT_EQ(m.m_aNodes[Node_Vector.size() + 6].y, 1.5);  // the third bar's first node
    const std::string appended = Snapshot(m);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    EXPECT_EQ(Snapshot(m), appended);
    EXPECT_TRUE(boxes.empty());
}

// Whatever happens between two bars, the host model after the second equals a whole upload.
struct Between {
    const char* name;
    void (*act)();
};
const Between kBetween[] = {
    {"nothing", [] {}},
    {"bar model none", [] { ASSERT_EQ(Set_Anchor_Model("none", 1, 1), 0); }},
    {"bar value set", [] { ASSERT_EQ(SetBarNodalValue(1, 2, "Displace", 2, 0.75), 0); }},
    {"bar step",
     [] {
         BarList[0].Nodes[1].Coord[1] += 0.25;
         If_Cal_Bar = 1;
         Bar_Cal_Step();
         If_Cal_Bar = 0;
     }},
    {"bar group", [] { ASSERT_EQ(Set_Anchor_Group(6, 1, 1), 0); }},
    {"cycle", [] { ++Iter_Now; }},
    {"link",
     [] {
         const double p[3] = {0, 0, 0}, q[3] = {1, 0, 0};
         ASSERT_EQ(CreatOneLink(p, q, 4), 0);
     }},
    {"list emptied then a longer bar",
     [] {
         Bar_Reset_To_Load();
         ASSERT_EQ(Bolt(0.25, 5), 0);
     }},
};

class BarUploadBetween : public BoundDocument, public ::testing::WithParamInterface<Between> {};

TEST_P(BarUploadBetween, SecondBarGivesTheWholeUpload) {
    Hexes(2, 2);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    ASSERT_EQ(Bolt(0.5, 2), 0);
    GetParam().act();
    ASSERT_EQ(Bolt(1.5, 3), 0);
    const std::string after = Snapshot(doc->m_dem);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    EXPECT_EQ(Snapshot(doc->m_dem), after);
    Bar_Reset_To_Load();
    Link_Clear();
}

INSTANTIATE_TEST_SUITE_P(Cases, BarUploadBetween, ::testing::ValuesIn(kBetween),
                         [](const ::testing::TestParamInfo<Between>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
