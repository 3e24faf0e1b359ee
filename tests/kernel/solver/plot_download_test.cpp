// Plot requests and the mesh download against a bound document.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/bars/bar_records.h"
#include "kernel/blocks/block_element.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/hostlink/document_fixture.h"
#include "kernel/hostlink/kernel_results.h"
#include "kernel/hostlink/mesh_download.h"
#include "kernel/hostlink/mesh_upload.h"
#include "kernel/particles/ball.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/seepage/frac_seepage.h"
#include "kernel/solver/plot_requests.h"

namespace {

class PlotAndDownload : public BoundDocument {
protected:
    void SetUp() override {
        BoundDocument::SetUp();
        doc->m_oCommon.m_iLanguage = tovrix::LANG_CHINESE;  // the texts checked here are the Chinese ones
    }
    UniRst::CVarSet* Newest() { return doc->m_pResultSvr->GetNewestSnapshot(); }
    // Slot s of host element row of the universal plot variable in the newest step.
    double Slot(std::uint64_t row, int s) {
        UniRst::CVarSet* set = Newest();
        for (std::uint64_t i = 0; i < set->GetSize(); ++i)
            if (set->GetVar(i)->GetName() == "UnivProp")
                return static_cast<kelmor::UnivPropVar*>(set->GetRecord(i, row))->Value(0, s);
        ADD_FAILURE() << "no UnivProp variable";
        return 0;
    }
    // A host element of class T on the given nodes, in group index g, tagged tag.
    template <class T>
    void HostElem(std::initializer_list<unsigned> nodes, int g, const char* tag) {
        auto* e = new T;
        unsigned k = 0;
        for (unsigned n : nodes) e->GetNode(static_cast<int>(k++)) = n;
        if constexpr (std::is_base_of_v<DemV::CElem, T>) e->m_iGroup = g;
        e->m_iTag = doc->m_dem.AddTag(tag);
        doc->m_dem.m_aElems.push_back(e);
    }
};

TEST_F(PlotAndDownload, ElementAndNodeValuesFillTheirSlots) {
    Quads(2, 1, {4, 9});
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    ASSERT_EQ(Plot_Info_To_Host("Elem", "Group", 1), 0);
    ASSERT_EQ(doc->m_pResultSvr->GetStepCount(), 1);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(Slot(0, s), 4.0);
        EXPECT_EQ(Slot(1, s), 9.0);
    }
    EXPECT_TRUE(ResultsPublished);
    ASSERT_EQ(Plot_Info_To_Host("Node", "Coord", 1), 0);
    EXPECT_EQ(doc->m_pResultSvr->GetStepCount(), 2);
    const BlockElement* second = Elem_Vector[1];
    for (int s = 0; s < 4; ++s) EXPECT_EQ(Slot(1, s), second->Nodes[s]->Coord()[0]);
    EXPECT_STREQ(kelmor::UnivProp_Label(), "Coord");
    EXPECT_TRUE(boxes.empty());
}

// "Interface" sums the springs of interface faces at their nodes; a face given springs because
// its neighbour is missing or has no model (IfBroken) is left out.
TEST_F(PlotAndDownload, InterfaceValuesLeaveOutFacesOfMissingNeighbours) {
    Quads(2, 1);
    BlockElement* e = Elem_Vector[0];
    // Two faces of element 1 with no node in common: the first carries interface springs, the
    // other springs of a missing neighbour.
    int kept = 0, left = -1;
    for (int f = 1; f < e->TotalFace && left < 0; ++f) {
        const ElemFace& a = e->Faces[kept];
        const ElemFace& b = e->Faces[f];
        if (b.Nodes[0] != a.Nodes[0] && b.Nodes[0] != a.Nodes[1] && b.Nodes[1] != a.Nodes[0] &&
            b.Nodes[1] != a.Nodes[1])
            left = f;
    }
    ASSERT_GE(left, 0);
    auto springs = [&](int f, int broken) {
        ElemFace& face = e->Faces[f];
        face.IfFree = 1;
        face.IfBroken = static_cast<uint8_t>(broken);
        for (int p = 0; p < face.NodeCount; ++p) {
            ContactSpring* s = ContactSpring_New();
            s->Active = 1;
            s->Cohesion = s->CohesionInit = 4.0;
            Spring_List_Append(s);
            face.Mut().Springs[p] = s;
        }
    };
    springs(kept, 0);
    springs(left, 1);
    Rebuild_Spring_Vector();
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    ASSERT_EQ(Plot_Info_To_Host("Interface", "Cohesion", 1), 0);
    for (int p = 0; p < 2; ++p) {
        EXPECT_GT(Slot(0, e->Faces[kept].Nodes[p]), 0.0) << "interface node " << p;
        EXPECT_EQ(Slot(0, e->Faces[left].Nodes[p]), 0.0) << "node of the missing neighbour's face " << p;
    }
}

TEST_F(PlotAndDownload, RefusedPlotsCommitNothing) {
    Quads(1, 1);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    const struct {
        const char* type;
        const char* name;
        int component;
        const char* box;
    } cases[] = {
        {"Elements", "Group", 1, "没有Elements这样的绘制类型供显示!"},
        {"PoreSeepage", "PoreP", 1,
         "Error! Pore seepage model option \"Config_PoreSeepage\" should be opened first."},
        {"HeatCond", "Temp", 1, "热传导开关Config_Heat未打开!"},
        {"DynaBound", "Velocity", 1, "动态速度边界的ID号小于1或超过了最大ID号，请检查!"},
        {"DynaBound", "Speed", 1, "不存在Speed这样的动态边界供绘制!"},
        {"ShockWaveBound", "Size", 1, "不存在Size这样的冲击波边界供绘制!"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        EXPECT_EQ(Plot_Info_To_Host(c.type, c.name, c.component), -1) << c.type;
        ASSERT_EQ(boxes.size(), 1u) << c.type;
        // An unknown plot kind lists the kinds on the next line.
        EXPECT_EQ(boxes[0].substr(0, boxes[0].find('\n')), c.box);
    }
    EXPECT_EQ(doc->m_pResultSvr->GetStepCount(), 0);
    // An unknown quantity is refused by the value reader with its own message.
    boxes.clear();
    EXPECT_EQ(Plot_Info_To_Host("Elem", "NoSuchValue", 1), -1);
    EXPECT_FALSE(boxes.empty());
    EXPECT_EQ(doc->m_pResultSvr->GetStepCount(), 0);
    // Shock-wave boundaries: none, so every slot is 0 and the step is committed.
    EXPECT_EQ(Plot_Info_To_Host("ShockWaveBound", "Mass", 0), 0);
    EXPECT_EQ(Slot(0, 2), 0.0);
}

// Particles fill eight slots a host element after the solid run; transfer-face, pore-seepage and
// heat plots read their own records.
TEST_F(PlotAndDownload, ParticleValuesFillEightSlotsAHostElement) {
    Quads(1, 1);
    for (int p = 0; p < 10; ++p) {
        const double c[3] = {5.0 + p, 0, 0};
        Balls.push_back(Ball_Make(c, 0.1 * (p + 1), 1, 1));
    }
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    ASSERT_EQ(HostRunCount[kelmor::RunParticle], 2u);
    ASSERT_EQ(Plot_Info_To_Host("Particle", "Rad", 1), 0);
    const std::uint64_t first = kelmor::Host_Run_First(kelmor::RunParticle);
    for (int p = 0; p < 10; ++p) EXPECT_DOUBLE_EQ(Slot(first + p / 8, p % 8), 0.1 * (p + 1)) << p;
    boxes.clear();
    EXPECT_EQ(Plot_Info_To_Host("Particle", "NoSuchValue", 1), -1);
    EXPECT_FALSE(boxes.empty());
    Balls.clear();

    // No transfer face: every node slot 0.
    ASSERT_EQ(Plot_Info_To_Host("TranFace", "Force", 1), 0);
    EXPECT_EQ(Slot(0, 3), 0.0);
}

// A quadrilateral face is one host element of four slots, a hexagon a fan of four triangles.
TEST_F(PlotAndDownload, RigidFaceValuesFillTheirFacesRows) {
    Quads(1, 1);
    RigidFace_Add_Face(Rigid_Face_Set, 2, 3, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
    std::vector<Vec3> hexagon;
    for (int k = 0; k < 6; ++k) hexagon.push_back({std::cos(k * M_PI / 3), std::sin(k * M_PI / 3), 2});
    RigidFace_Add_Face(Rigid_Face_Set, 2, 5, hexagon);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    ASSERT_EQ(HostRunCount[kelmor::RunRigidFace], 5u);
    ASSERT_EQ(Plot_Info_To_Host("RdFaceElem", "Group", 1), 0);
    const std::uint64_t first = kelmor::Host_Run_First(kelmor::RunRigidFace);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(Slot(first, s), 3.0) << s;
    for (int r = 1; r <= 4; ++r)
        for (int s = 0; s < 3; ++s) EXPECT_EQ(Slot(first + r, s), 5.0) << r << " " << s;
}

TEST_F(PlotAndDownload, DownloadSortsByTagAndKeepsGroupNumbers) {
    doc->m_oCommon.m_iLanguage =
        tovrix::LANG_ENGLISH;  // the download lines checked here are the English ones
    DemV::ZOzi& m = doc->m_dem;
    for (int i = 0; i < 10; ++i) m.m_aNodes.push_back({double(i), double(i % 3), double(i % 2)});
    m.m_aGroups.resize(4);
    m.m_aGroups[0].m_strName = "12";
    m.m_aGroups[1].m_strName = "";
    m.m_aGroups[3].m_strName = "rock";
    HostElem<DemV::CElemTri3>({0, 1, 2}, 0, "General");
    HostElem<DemV::CElemQuad4>({2, 3, 4, 5}, 3, "SolidElem");
    HostElem<DemV::CElemTri3>({5, 6, 7}, 1, "PAR3d");  // a triangle is no particle
    HostElem<DemV::CElemBar2>({7, 8}, -1, "General");  // a bar is no block
    HostElem<DemV::CElemTri3>({0, 2, 5}, -1, "General");
    ASSERT_EQ(Get_Mesh_From_Host(), 0);
    EXPECT_NE(output.find("Element 3 doesn't match element type \"Particle\""), std::string::npos) << output;
    EXPECT_NE(output.find("Element 4 doesn't match element type \"SolidElem\""), std::string::npos) << output;
    EXPECT_NE(output.find("Elements is loaded successfully from Tovrix platform."), std::string::npos);
    ASSERT_EQ(Elem_Vector.size(), 3u);
    EXPECT_EQ(Elem_Vector[0]->Group, 12);
    EXPECT_EQ(Elem_Vector[1]->Group, 4) << "a name with letters: index + 1";
    EXPECT_EQ(Elem_Vector[2]->Group, 0) << "no group";
    EXPECT_EQ(Total_Node_Num, 6) << "nodes 6 to 9 are used by no downloaded block";
    EXPECT_TRUE(boxes.empty());
    // The mesh went back to the document under the kernel's own tags and group names.
    EXPECT_EQ(m.m_aElems.size(), 3u);

    // A second download finds block elements in the kernel.
    EXPECT_EQ(Get_Mesh_From_Host(), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "Block elements have been created already. Please create a new project or clear the block "
              "information first.");
}

// Every kind under its download tag, the tag compared without case, beside block elements the
// kernel already holds: a quadrilateral "FracSP" becomes fracture seepage, a bar "RDFACE" a
// segment face, a crack segment "cable" is refused as a bar, two "cable" bars on one node become
// two bars, an eight-particle "par2d" element one disc from its first particle. The mesh goes
// back under the kernel's own tags.
TEST_F(PlotAndDownload, DownloadOfEveryKindBesideBlocksTheKernelHolds) {
    doc->m_oCommon.m_iLanguage = tovrix::LANG_ENGLISH;
    Quads(1, 1);
    const std::size_t blocks = Elem_Vector.size();
    DemV::ZOzi& m = doc->m_dem;
    m.ReleaseElements();
    m.m_aNodes.Clear();
    m.m_aGroups.Clear();
    for (int i = 0; i < 12; ++i) m.m_aNodes.push_back({double(i), double(i % 4), 0.0});
    HostElem<DemV::CElemQuad4>({0, 1, 2, 3}, -1, "FracSP");
    HostElem<DemV::CElemBar2>({4, 5}, -1, "RDFACE");
    HostElem<DemV::CElemSeg2>({5, 6}, -1, "cable");
    HostElem<DemV::CElemBar2>({6, 7}, -1, "Cable");
    HostElem<DemV::CElemBar2>({7, 8}, -1, "cable");
    auto* par = new DemV::CElemPar8;
    for (int k = 0; k < 8; ++k) {
        par->m_nNode[k] = 9 + (k % 3);
        par->m_dRadius[k] = 0.1 * (k + 1);
        par->m_iNodeGrp[k] = -1;
    }
    par->m_iTag = m.AddTag("par2d");
    m.m_aElems.push_back(par);
    const std::size_t barsBefore = BarList.size();
    const std::size_t facesBefore = Rigid_Face_Set.Faces.size();
    ASSERT_EQ(Get_Mesh_From_Host(), 0) << output;
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(output.find("Element 3 doesn't match element type \"Bar\""), std::string::npos) << output;
    EXPECT_EQ(Elem_Vector.size(), blocks) << "the blocks present stay";
    EXPECT_EQ(Frac_Model().Elems.size(), 1u);
    EXPECT_EQ(Frac_Model().Nodes.size(), 4u);
    ASSERT_EQ(Rigid_Face_Set.Faces.size(), facesBefore + 1);
    EXPECT_EQ(Rigid_Face_Set.Faces.back().Type, 1);
    EXPECT_EQ(BarList.size(), barsBefore + 2);
    EXPECT_EQ(BarList.back().Type, 2);
    ASSERT_EQ(Balls.size(), 1u);
    EXPECT_EQ(Balls[0].Type, 1);
    EXPECT_DOUBLE_EQ(Balls[0].Rad, 0.1);
    EXPECT_EQ(Balls[0].Centroid[0], 9.0);
    EXPECT_EQ(Balls[0].Group, 0);
    std::vector<std::string> tags;
    for (std::size_t i = 0; i < m.m_aElems.size(); ++i) {
        const std::string tag = m.GetTagInfo(m.m_aElems[i]->m_iTag).m_strName;
        if (tags.empty() || tags.back() != tag) tags.push_back(tag);
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"SolidElem", "FSElem", "RigidFace", "Bar", "Particle"}));
    Balls.clear();
}

TEST_F(PlotAndDownload, DownloadRefusals) {
    EXPECT_EQ(Get_Mesh_From_Host(), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "There is no element in Tovrix platform for downloading to kernel.");
    boxes.clear();
    DemV::ZOzi& m = doc->m_dem;
    for (int i = 0; i < 3; ++i) m.m_aNodes.push_back({double(i), 0, 0});
    HostElem<DemV::CElemBar2>({0, 1}, -1, "General");
    HostElem<DemV::CElemTri3>({0, 1, 2}, -1, "cable");
    EXPECT_EQ(Get_Mesh_From_Host(), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "There are no valid elements in Tovrix platform for downloading to kernel.");
    EXPECT_NE(output.find("Element 2 doesn't match element type \"Bar\""), std::string::npos);
    EXPECT_TRUE(Elem_Vector.empty());

    // A bar of zero length is left out with a line; a block on a node that is no number refuses
    // the whole download.
    boxes.clear();
    output.clear();
    m.ReleaseElements();
    m.m_aNodes.push_back({0.0, 0.0, 0.0});
    HostElem<DemV::CElemBar2>({0, 3}, -1, "cable");
    HostElem<DemV::CElemBar2>({0, 1}, -1, "cable");
    const std::size_t bars = BarList.size();
    ASSERT_EQ(Get_Mesh_From_Host(), 0);
    EXPECT_NE(output.find("Element 1 is a bar of zero length and is not downloaded."), std::string::npos)
        << output;
    EXPECT_EQ(BarList.size(), bars + 1);
    boxes.clear();
    m.ReleaseElements();  // the download put the bar's mesh back: new nodes too
    m.m_aNodes.Clear();
    for (int i = 0; i < 3; ++i) m.m_aNodes.push_back({double(i), double(i % 2), 0.0});
    m.m_aNodes[2].x = std::nan("");
    HostElem<DemV::CElemTri3>({0, 1, 2}, -1, "General");
    EXPECT_EQ(Get_Mesh_From_Host(), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "Error! The mesh of the Tovrix platform cannot be downloaded: a coordinate of node 3 is not a "
              "finite number.");
    EXPECT_TRUE(Elem_Vector.empty());
}

}  // namespace
