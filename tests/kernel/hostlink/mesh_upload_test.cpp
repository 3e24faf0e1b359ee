/*
 * Checks how kernel blocks, particles, bars and links are turned into host nodes, elements and
 * groups. A test builds a small kernel model, calls Set_Mesh_To_Host and compares doc->m_dem with
 * the kernel's own arrays. Both nodes and elements are laid out in runs with the blocks first, and
 * HostRunCount holds the number of elements in a run. Elements refer to their group by its index
 * in a sorted array, so a new group with a lower number shifts the indices after it.
 * Set_Group_To_Host refreshes those indices on elements already uploaded, and
 * Reset_Group_Name_To_Host changes names only.
 */
#include "kernel/hostlink/mesh_upload.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "kernel/bars/bars.h"
#include "kernel/bars/links.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/core/clear_all.h"
#include "kernel/hostlink/document_fixture.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_creation.h"
#include "runtime/model/elements.h"

namespace {

using MeshUpload = BoundDocument;

TEST_F(MeshUpload, BlockNodesElementsAndSortedGroupsReachTheModel) {
    // A strip of four quadrilaterals has 5 x 2 = 10 nodes. The group numbers are unsorted and 5
    // occurs twice, so both the sorting and the merging are exercised.
    Quads(4, 1, {5, 2, 5, 9});
    Node_Vector[5]->Coord()[0] = 42.0;  // moved node: the upload takes the reference coordinates
    ASSERT_EQ(Set_Mesh_To_Host(), 0);

    DemV::ZOzi& m = doc->m_dem;
    ASSERT_EQ(m.m_aNodes.size(), 10u);
    for (std::size_t i = 0; i < Node_Vector.size(); ++i) {
        EXPECT_EQ(m.m_aNodes[i].x, Node_Vector[i]->Coord0[0]);
        EXPECT_EQ(m.m_aNodes[i].y, Node_Vector[i]->Coord0[1]);
    }
    ASSERT_EQ(m.m_aElems.size(), 4u);
    EXPECT_EQ(HostRunCount[kelmor::RunSolid], 4u);
    for (std::size_t r = 0; r < 4; ++r) {
        auto* elem = dynamic_cast<DemV::CElemQuad4*>(m.m_aElems[r]);
        ASSERT_NE(elem, nullptr);
        // Kernel node ids count from one and host node indices from zero, hence the minus one.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(elem->m_nNode[k], unsigned(Elem_Vector[r]->NodeIds[k] - 1));
        EXPECT_EQ(elem->m_bLive, 1);
        EXPECT_EQ(m.GetTagInfo(elem->m_iTag).m_strName, "SolidElem");
    }
    ASSERT_EQ(m.m_aGroups.size(), 3u);
    const char* names[] = {"2", "5", "9"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(m.m_aGroups[k].m_strName, names[k]);
        EXPECT_EQ(m.m_aGroups[k].m_iMat, 0);
    }
    // Indices into the sorted groups 2, 5, 9: the elements' groups 5, 2, 5, 9 become 1, 0, 1, 2.
    const int expected[] = {1, 0, 1, 2};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(dynamic_cast<DemV::CElem*>(m.m_aElems[r])->m_iGroup, expected[r]);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MeshUpload, UnboundKernelLeavesTheModelAlone) {
    Quads(1, 1);
    // Mode 0 unbinds the kernel. The upload then still returns 0, so a caller cannot tell from the
    // result that nothing was sent.
    HostOutputMode = 0;
    EXPECT_EQ(Set_Mesh_To_Host(), 0);
    EXPECT_TRUE(doc->m_dem.m_aNodes.empty());
    EXPECT_TRUE(doc->m_dem.m_aElems.empty());
}

TEST_F(MeshUpload, EmptyKernelModelEmptiesTheHostModel) {
    Quads(2, 1);
    // The first upload fills the host arrays; without it the checks for emptiness below would
    // prove nothing.
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    mesh.reset();  // frees every kernel record
    // The vectors still hold pointers to the freed records, so they must be emptied before the
    // next upload walks them.
    Elem_Vector.clear();
    Node_Vector.clear();
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    EXPECT_TRUE(doc->m_dem.m_aNodes.empty());
    EXPECT_TRUE(doc->m_dem.m_aElems.empty());
    EXPECT_TRUE(doc->m_dem.m_aGroups.empty());
}

TEST_F(MeshUpload, UnknownSolidTypeIsRefusedAfterTheLocksAreReleased) {
    Quads(2, 1);
    Elem_Vector[1]->ElemType = 6;  // a pyramid: the host class is not available
    // Sections are re-entrant for their owner: probe them from another thread.
    doc->m_fnMessageBox = [this](const std::string& text, const std::string&, int) {
        bool free = false;
        std::thread probe([&] {
            // A blocking lock would hang here if the upload still held the section: the uploading
            // thread waits in join() for this one.
            std::unique_lock<std::recursive_mutex> l1(doc->m_dem.m_cs1, std::try_to_lock);
            std::unique_lock<std::recursive_mutex> l2(doc->m_dem.m_cs2, std::try_to_lock);
            free = l1.owns_lock() && l2.owns_lock();
        });
        // The probe writes free through a reference, so it has to finish before the value is read.
        probe.join();
        boxes.push_back(text + (free ? "" : " (under lock)"));
        return tovrix::ID_OK;
    };
    // The refused element is the second one, so a valid element precedes it in the array.
    EXPECT_EQ(Set_Mesh_To_Host(), -1);
    EXPECT_EQ(boxes, std::vector<std::string>{"Solid element type error."});
    EXPECT_TRUE(doc->m_dem.m_aElems.empty());  // no reader meets a half-built array
    EXPECT_EQ(kelmor::Host_Run_Total(), 0u);
}

TEST_F(MeshUpload, PlaneInterfaceFacesWithSpringsBecomeFractureFlags) {
    Quads(2, 1);
    ContactSpring springs[2];
    BlockElement* e = Elem_Vector[0];
    int face = -1;
    // Face nodes are local slots, and NodeIds turns them into mesh ids. In the 2 x 1 mesh the two
    // elements share the edge between nodes 2 and 5, which may be listed in either direction.
    for (int f = 0; f < e->TotalFace; ++f) {
        const ElemFace& fc = e->Faces[f];
        const int32_t a = e->NodeIds[fc.Nodes[0]], b = e->NodeIds[fc.Nodes[1]];
        if ((a == 2 && b == 5) || (a == 5 && b == 2)) face = f;  // the shared edge
    }
    ASSERT_GE(face, 0);
    e->Faces[face].IfFree = 1;
    e->Faces[face].Mut().Springs[0] = &springs[0];
    e->Faces[face].Mut().Springs[1] = &springs[1];
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    EXPECT_EQ(HostRunCount[kelmor::RunFractureFlag], 1u);
    // Two solids come first, so the single flag has index 2.
    ASSERT_EQ(doc->m_dem.m_aElems.size(), 3u);
    auto* seg = dynamic_cast<DemV::CElemSeg2*>(doc->m_dem.m_aElems[2]);
    ASSERT_NE(seg, nullptr);
    // The flag keeps the node order of the face, shifted to host indices: ids 2 and 5 become 1 and
    // 4.
    EXPECT_EQ(seg->m_nNode[0], unsigned(e->NodeIds[e->Faces[face].Nodes[0]] - 1));
    EXPECT_EQ(seg->m_nNode[1], unsigned(e->NodeIds[e->Faces[face].Nodes[1]] - 1));
    EXPECT_EQ(doc->m_dem.GetTagInfo(seg->m_iTag).m_strName, "FractureFlag");
    // The springs live on this function's stack while the mesh belongs to the fixture and outlives
    // them, so the pointers are taken out before the test ends.
    e->Faces[face].Mut().Springs[0] = e->Faces[face].Mut().Springs[1] = nullptr;
}

TEST_F(MeshUpload, ChineseTagNames) {
    // The kernel is reset and bound again with the language already set, so the test holds for tag
    // names picked at binding as well as at upload.
    Kelmor_ResetToLoadState();
    doc->m_oCommon.m_iLanguage = tovrix::LANG_CHINESE;
    InitKelmor(nullptr, nullptr, &doc->m_dem, &doc->m_oCommon, &doc->m_oIndividual);
    Quads(1, 1);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    EXPECT_EQ(doc->m_dem.GetTagInfo(doc->m_dem.m_aElems[0]->m_iTag).m_strName, "固体单元");
}

TEST_F(MeshUpload, GroupUploadAfterAnotherMeshReplacedTheModelChangesNothing) {
    Quads(2, 1, {3, 4});
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    {
        // The braces end the write lock before the group upload starts.
        DemV::CModelWriteLock lock(doc->m_dem);
        doc->m_dem.ReleaseElements();  // another component rebuilt the model with one element
        doc->m_dem.m_aElems.push_back(new DemV::CElemTri3());
    }
    // The host now has one element against the kernel's two, so kernel rows no longer match host
    // elements. The call returns 0 and the two groups of the first upload stay.
    EXPECT_EQ(Set_Group_To_Host(), 0);
    EXPECT_EQ(doc->m_dem.m_aGroups.size(), 2u);
}

TEST_F(MeshUpload, GroupRenameRenamesEveryMatchAndOnlyWhenBound) {
    Quads(2, 1, {3, 4});
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    doc->m_dem.m_aGroups[1].m_strName = "3";  // two groups of one name
    EXPECT_EQ(Reset_Group_Name_To_Host("3", "rock"), 0);
    EXPECT_EQ(doc->m_dem.m_aGroups[0].m_strName, "rock");
    EXPECT_EQ(doc->m_dem.m_aGroups[1].m_strName, "rock");
    // No match also returns 0, so the result does not tell whether a group was renamed.
    EXPECT_EQ(Reset_Group_Name_To_Host("Rock", "x"), 0);  // exact, case-sensitive
    EXPECT_EQ(doc->m_dem.m_aGroups[0].m_strName, "rock");
    HostOutputMode = 0;
    EXPECT_EQ(Reset_Group_Name_To_Host("rock", "y"), 0);
    EXPECT_EQ(doc->m_dem.m_aGroups[0].m_strName, "rock");
}

// A group renamed in the host keeps its name when the kernel puts its mesh again; the clear-all
// forgets the names, so the next model's groups are named by their numbers.
TEST_F(MeshUpload, RenamedGroupsKeepTheirNameAtTheNextUploadUntilTheClear) {
    Quads(2, 1, {3, 4});
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    EXPECT_EQ(Reset_Group_Name_To_Host("4", "soil"), 0);
    // Two passes show that a remembered name is not used up by the first upload that applies it.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(Set_Mesh_To_Host(), 0);
        ASSERT_EQ(doc->m_dem.m_aGroups.size(), 2u);
        EXPECT_EQ(doc->m_dem.m_aGroups[0].m_strName, "3");
        EXPECT_EQ(doc->m_dem.m_aGroups[1].m_strName, "soil");
        // Only the name changes; the id remains the kernel's group number.
        EXPECT_EQ(doc->m_dem.m_aGroups[1].m_iId, 4);
    }
    ASSERT_EQ(delete_all_dynamic_memory(), 0);
    // The same group numbers are used again on purpose: a name that survived the clear would show
    // up as "soil" on group 4.
    Quads(2, 1, {3, 4});
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    ASSERT_EQ(doc->m_dem.m_aGroups.size(), 2u);
    EXPECT_EQ(doc->m_dem.m_aGroups[1].m_strName, "4");
}

}  // namespace

namespace {

// Particles follow the block nodes as nodes at their reference centres and reach the host
// eight to an element, the remainder in one element of their count; each particle keeps the
// index of its group in the sorted group array, which holds the particles' groups too.
TEST_F(MeshUpload, ParticlesFormTheirRunAfterTheBlocks) {
    Quads(2, 1, {5, 5});
    // Eleven particles make one element of eight and one of three. The group changes from 4 to 6
    // at the ninth particle, exactly where the second element begins.
    for (int k = 0; k < 11; ++k) {
        const double c[3] = {10.0 + k, 0, 0};
        Ball_SingleCreat(k < 8 ? 4 : 6, 1, 0.25, c);
    }
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    DemV::ZOzi& m = doc->m_dem;
    ASSERT_EQ(m.m_aNodes.size(), Node_Vector.size() + 11);
    // Particle 3 has its centre at x = 10 + 3 and sits behind the six block nodes, at index 9.
    EXPECT_EQ(m.m_aNodes[Node_Vector.size() + 3].x, 13.0);
    EXPECT_EQ(HostRunCount[kelmor::RunParticle], 2u);
    ASSERT_EQ(m.m_aElems.size(), 2u + 2u);
    auto* full = dynamic_cast<DemV::CElemPar8*>(m.m_aElems[2]);
    auto* rest = dynamic_cast<DemV::CElemParN*>(m.m_aElems[3]);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetNodeCount(), 3u);
    EXPECT_EQ(full->m_nNode[7], unsigned(Node_Vector.size() + 7));
    EXPECT_EQ(rest->m_dRadius[2], 0.25);
    ASSERT_EQ(m.m_aGroups.size(), 3u);
    EXPECT_EQ(m.m_aGroups[0].m_strName, "4");
    EXPECT_EQ(m.m_aGroups[1].m_strName, "5");
    EXPECT_EQ(m.m_aGroups[2].m_strName, "6");
    // The blocks' group 5 has index 1, not 0, because the particles' group 4 sorts before it.
    EXPECT_EQ(dynamic_cast<DemV::CElem*>(m.m_aElems[0])->m_iGroup, 1);
    EXPECT_EQ(full->m_iNodeGrp[0], 0);
    EXPECT_EQ(rest->m_iNodeGrp[0], 2);
    EXPECT_EQ(rest->m_iNodeGrp[2], 2);
    // A group-only upload re-indexes them.
    Balls[0].Group = 9;
    // Groups become 4, 5, 6, 9, so particle 0 moves to index 3 and particle 1 stays at 0. The
    // pointers full and rest are used again below, which relies on this call keeping the element
    // objects.
    ASSERT_EQ(Set_Group_To_Host(), 0);
    ASSERT_EQ(m.m_aGroups.size(), 4u);
    EXPECT_EQ(m.m_aGroups[3].m_iId, 9);
    EXPECT_EQ(full->m_iNodeGrp[0], 3);
    EXPECT_EQ(full->m_iNodeGrp[1], 0);
    EXPECT_EQ(m.GetTagInfo(rest->m_iTag).m_strName, "Particle");
    Balls.clear();
}

}  // namespace

namespace {

// Bar nodes follow the block nodes; one two-node element per bar segment and per link, under
// their tags, with their bars' and links' groups.
TEST_F(MeshUpload, BarSegmentsAndLinksFormTheirRuns) {
    Quads(2, 1, {3, 3});
    const double a[3] = {0, 0.5, 0}, b[3] = {2, 0.5, 0};
    // Two segments give this bar three nodes, at x = 0, 1 and 2; the next bar adds one segment and
    // two nodes.
    ASSERT_EQ(AnchorCreatByTwoCoords("cable", a, b, 2), 0);
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", a, b, 1), 0);
    // The range 2 to 2 selects the second bar alone, here and in the model call below, which makes
    // its segment not live.
    ASSERT_EQ(Set_Anchor_Group(7, 2, 2), 0);
    ASSERT_EQ(Set_Anchor_Model("none", 2, 2), 0);
    const double p[3] = {0, 0, 0}, q[3] = {1, 0, 0};
    ASSERT_EQ(CreatOneLink(p, q, 4), 0);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    DemV::ZOzi& m = doc->m_dem;
    const std::size_t blockNodes = Node_Vector.size();
    // Five nodes come from the bars, 3 + 2. The link adds none, as it joins existing block nodes.
    ASSERT_EQ(m.m_aNodes.size(), blockNodes + 5);
    EXPECT_EQ(m.m_aNodes[blockNodes + 1].x, 1.0);
    EXPECT_EQ(HostRunCount[kelmor::RunBarSegment], 3u);
    EXPECT_EQ(HostRunCount[kelmor::RunLink], 1u);
    ASSERT_EQ(m.m_aElems.size(), 2u + 3u + 1u);
    // Element order is solids 0 and 1, the first bar's segments 2 and 3, the second bar's segment
    // 4 and the link 5.
    auto* s1 = dynamic_cast<DemV::CElemBar2*>(m.m_aElems[3]);
    auto* s2 = dynamic_cast<DemV::CElemBar2*>(m.m_aElems[4]);
    auto* link = dynamic_cast<DemV::CElemBar2*>(m.m_aElems[5]);
    ASSERT_TRUE(s1 && s2 && link);
    EXPECT_EQ(s1->m_nNode[1], unsigned(blockNodes + 2));
    EXPECT_EQ(s2->m_nNode[0], unsigned(blockNodes + 3));  // the second bar's first node
    EXPECT_EQ(s2->m_bLive, 0);
    EXPECT_EQ(m.GetTagInfo(s1->m_iTag).m_strName, "Bar");
    EXPECT_EQ(m.GetTagInfo(link->m_iTag).m_strName, "LinkElem");
    EXPECT_EQ(link->m_bLive, 1);  // the default model -1 is not 0
    // The group is looked up through the element's index and compared by id, so the check does not
    // depend on where 7 falls in the sorted array.
    EXPECT_EQ(m.m_aGroups[dynamic_cast<DemV::CElem*>(m.m_aElems[4])->m_iGroup].m_iId, 7);
    EXPECT_EQ(m.m_aGroups[link->m_iGroup].m_iId, 4);
    // Bars and links are held outside the fixture's mesh, so the test removes its own.
    Bar_Reset_To_Load();
    Link_Clear();
}

}  // namespace
