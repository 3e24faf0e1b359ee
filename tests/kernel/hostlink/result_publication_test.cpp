#include "kernel/hostlink/result_publication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "kernel/bars/bars.h"
#include "kernel/bars/links.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/node_fields.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/settings.h"
#include "kernel/hostlink/document_fixture.h"
#include "kernel/hostlink/kernel_results.h"
#include "kernel/hostlink/mesh_upload.h"
#include "kernel/seepage/frac_seepage.h"

namespace {

class Publication : public BoundDocument {
protected:
    UniRst::CVarSet* Newest() { return doc->m_pResultSvr->GetNewestSnapshot(); }
    static int Index(UniRst::CVarSet* set, const std::string& name) {
        for (std::uint64_t i = 0; i < set->GetSize(); ++i)
            if (set->GetVar(i)->GetName() == name) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(Publication, BlocksWithoutSpringsPublishTheirVariablesInOrder) {
    Quads(2, 1);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    EXPECT_EQ(Set_ResultData_To_Host(3, 77, 0.5), 0);
    EXPECT_EQ(VarNames(),
              (std::vector<std::string>{"Displace", "Velocity", "Acceleration", "MagValue", "Stress",
                                        "Strain", "PrincipalStress", "AverStress", "PlasticStrain", "Failure",
                                        "Availability", "RDispShow"}));
    EXPECT_EQ(WorkSet()->GetUsedVar(), 10);
    EXPECT_EQ(WorkSet()->GetDispVar(), 11);
    EXPECT_TRUE(ResultsPublished);
    ASSERT_EQ(doc->m_pResultSvr->GetStepCount(), 1);
    EXPECT_EQ(Newest()->GetStage(), 3u);
    EXPECT_EQ(Newest()->GetStep(), 77u);
    EXPECT_EQ(Newest()->GetTime(), 0.5);
    // The document is not saved: its steps are written apart from its pair.
    EXPECT_TRUE(std::filesystem::exists(folder / "model.uvr.unsaved"));
    EXPECT_TRUE(std::filesystem::exists(folder / "model.uvi.unsaved"));
    EXPECT_FALSE(std::filesystem::exists(folder / "model.uvr"));
    EXPECT_TRUE(boxes.empty());
}

// Records are made by the kernel's classes: sizes and component names as the host reads them.
TEST_F(Publication, PublishedRecordsHaveTheirSizesAndComponentNames) {
    Quads(1, 1);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    Set_ResultData_To_Host(0, 1, 0.0);
    const struct {
        const char* name;
        int size;
        int perElem;
        const char* first;
        const char* last;
    } cases[] = {
        {"Displace", 200, 8, "Ux", "Uz"},
        {"Velocity", 200, 8, "Vx", "Vz"},
        {"Acceleration", 200, 8, "Ax", "Az"},
        {"MagValue", 200, 8, "MagDis", "MagAcc"},
        {"Stress", 392, 8, "Sx", "Txz"},
        {"Strain", 392, 8, "ex", "exz"},
        {"PrincipalStress", 200, 8, "Min", "Max"},
        {"AverStress", 136, 8, "Bulk", "Mises"},
        {"PlasticStrain", 136, 8, "Bulk", "Shear"},
        {"Failure", 40, 1, "State", "C_D"},
        {"Availability", 16, 8, "Used", "Used"},
        {"RDispShow", 200, 8, "rux", "ruz"},
    };
    ASSERT_EQ(WorkSet()->GetSize(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const UniRst::CBaseVar* v = WorkSet()->GetVar(i);
        EXPECT_EQ(v->GetName(), cases[i].name);
        EXPECT_EQ(v->GetRecordSize(), cases[i].size);
        EXPECT_EQ(v->GetPerElemCount(), cases[i].perElem);
        EXPECT_EQ(v->GetCompName(0), cases[i].first);
        EXPECT_EQ(v->GetCompName(v->GetCompCount() - 1), cases[i].last);
        EXPECT_EQ(v->GetKind(), 1);
    }
    EXPECT_EQ(WorkSet()->GetVar(10)->GetValueSize(), 1);
}

TEST_F(Publication, NodeAndElementValuesReachTheirRowsAndSlots) {
    Quads(2, 1);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    const double tau = 2.5e5;
    BlockElement* e = Elem_Vector[1];
    BlockNode* n = e->Nodes[2];
    Node_Averages_For_Store(n).Stress[3] = tau;  // pure shear xy
    n->Displace()[0] = 3.0;
    n->Displace()[1] = 4.0;
    Node_Averages_For_Store(n).PlasticStrain[0] = Node_Averages_For_Store(n).PlasticStrain[1] =
        Node_Averages_For_Store(n).PlasticStrain[2] = 0.01;  // volumetric only
    e->MatCold().Tension0 = 0.0;                             // no initial tension: fully damaged in tension
    e->MatCold().Cohesion0 = 2.0;
    e->Cohesion = 1.5;
    Elem_Vector[0]->Model = 0;  // removed
    Set_ResultData_To_Host(0, 1, 0.0);

    UniRst::CVarSet* snap = Newest();
    ASSERT_NE(snap, nullptr);
    auto value = [&](const char* name, int row, int comp, int slot) {
        return snap->GetRecord(Index(snap, name), row)->GetDouble(comp, slot);
    };
    EXPECT_NEAR(value("AverStress", 1, 1, 2), std::sqrt(3.0) * tau, 1e-9 * tau);
    EXPECT_NEAR(value("AverStress", 1, 0, 2), 0.0, 1e-12);
    EXPECT_NEAR(value("PrincipalStress", 1, 0, 2), -tau, 1e-9 * tau);
    EXPECT_NEAR(value("PrincipalStress", 1, 2, 2), tau, 1e-9 * tau);
    EXPECT_EQ(value("MagValue", 1, 0, 2), 5.0);
    EXPECT_EQ(value("Displace", 1, 1, 2), 4.0);
    EXPECT_EQ(value("RDispShow", 1, 0, 2), 3.0);
    EXPECT_NEAR(value("PlasticStrain", 1, 0, 2), 0.03, 1e-15);
    EXPECT_NEAR(value("PlasticStrain", 1, 1, 2), 0.0, 1e-15);
    EXPECT_EQ(value("Failure", 1, 1, 0), 1.0);   // T_D without initial tension
    EXPECT_EQ(value("Failure", 1, 2, 0), 0.25);  // S_D = 1 - 1.5 / 2
    EXPECT_EQ(value("Failure", 1, 3, 0), 1.0);   // C_D needs both initial values
    EXPECT_EQ(value("Availability", 0, 0, 0), 0.0);
    EXPECT_EQ(value("Availability", 1, 0, 0), 1.0);
    EXPECT_EQ(value("Availability", 1, 0, 7), 1.0);  // unwritten slots keep the prototype's 1
}

// Spring faces: an interface face fills "JFailure" at its nodes' slots and gives a fracture-flag
// row shown in the crack colour once its springs are joints; a face given springs because its
// neighbour is missing or removed (IfBroken) does neither.
TEST_F(Publication, InterfaceFacesFillJointFailureAndFlagsButFacesOfMissingNeighboursDoNot) {
    Quads(2, 1);
    BlockElement* e = Elem_Vector[0];
    int shared = -1, outer = -1;
    for (int f = 0; f < e->TotalFace; ++f) {
        const int32_t a = e->NodeIds[e->Faces[f].Nodes[0]], b = e->NodeIds[e->Faces[f].Nodes[1]];
        if ((a == 2 && b == 5) || (a == 5 && b == 2)) shared = f;
    }
    ASSERT_GE(shared, 0);
    for (int f = 0; f < e->TotalFace; ++f) {
        const ElemFace& fc = e->Faces[f];
        const ElemFace& sh = e->Faces[shared];
        if (fc.Nodes[0] != sh.Nodes[0] && fc.Nodes[0] != sh.Nodes[1] && fc.Nodes[1] != sh.Nodes[0] &&
            fc.Nodes[1] != sh.Nodes[1])
            outer = f;  // the opposite edge: no node in common
    }
    ASSERT_GE(outer, 0);
    auto springs = [&](int f, int broken, int stateNow) {
        ElemFace& face = e->Faces[f];
        face.IfFree = 1;
        face.IfBroken = static_cast<uint8_t>(broken);
        for (int p = 0; p < face.NodeCount; ++p) {
            ContactSpring* s = ContactSpring_New();
            s->InContact = 1;
            s->BrokenTypeInit = 2;
            s->BrokenTypeNow = stateNow;
            s->RealJointFlag = 1;
            s->TensionInit = 2.0;
            s->Tension = 1.0;
            s->CohesionInit = 4.0;
            s->Cohesion = 4.0;
            Spring_List_Append(s);
            face.Mut().Springs[p] = s;
        }
    };
    springs(shared, 0, 3);
    springs(outer, 1, 1);
    Crack_Color = 5;
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    EXPECT_EQ(HostRunCount[kelmor::RunFractureFlag], 1u);  // the shared edge only
    Set_ResultData_To_Host(0, 1, 0.0);
    UniRst::CVarSet* snap = Newest();
    ASSERT_NE(snap, nullptr);
    ASSERT_EQ(Index(snap, "JFailure"), 10);
    auto value = [&](const char* name, int row, int comp, int slot) {
        return snap->GetRecord(Index(snap, name), row)->GetDouble(comp, slot);
    };
    for (int p = 0; p < 2; ++p) {
        const int s = e->Faces[shared].Nodes[p];
        SCOPED_TRACE(s);
        EXPECT_EQ(value("JFailure", 0, 0, s), 1.0);  // IfContact
        EXPECT_EQ(value("JFailure", 0, 1, s), 2.0);  // State_ini
        EXPECT_EQ(value("JFailure", 0, 2, s), 3.0);  // State_now
        EXPECT_EQ(value("JFailure", 0, 3, s), 0.5);  // T_D = 1 - 1 / 2
        EXPECT_EQ(value("JFailure", 0, 4, s), 0.0);  // S_D: cohesion intact
        EXPECT_EQ(value("JFailure", 0, 5, s), 0.5);  // C_D = 1 - 1 * 0.5
        const int o = e->Faces[outer].Nodes[p];
        for (int c = 0; c < 6; ++c) EXPECT_EQ(value("JFailure", 0, c, o), 0.0) << c;
    }
    EXPECT_EQ(value("Availability", 2, 0, 0), 5.0);  // every spring a joint: the crack colour
}

// Every published row of the pore-seepage and heat node tables lands in its component of
// "PoreSeepage" and "Heat", in the slot of each element node: the table's published value from
// the node's record; for a node without records 0 for the records' members and the pressure,
// held by the node, still shown.
TEST_F(Publication, EveryPublishedRowOfTheNodeTablesIsInItsVariable) {
    Quads(2, 1);
    Config_PoreSeepage = 1;
    Config_Heat = 1;
    BlockNode* bare = Elem_Vector[1]->Nodes[2];
    for (std::size_t i = 0; i < Node_Vector.size(); ++i) {
        BlockNode* n = Node_Vector[i];
        n->PoreP() = 100.0 + static_cast<double>(i);
        if (n == bare) continue;
        n->PoreData = new NodePoreData;
        n->HeatData = new NodeHeatData;
        const double s = 0.125 * static_cast<double>(i + 1);
        NodePoreData& d = *n->PoreData;
        d.Sat = i % 2 ? 1.5 : 0.5 * s, d.Porosity = 0.1 + s, d.FXVel = s, d.FYVel = -2 * s, d.FZVel = 3 + s;
        NodeHeatData& h = *n->HeatData;
        h.Temp = 20 + s, h.HXVel = -s, h.HYVel = 1 / 3.0 + s, h.HZVel = 7 * s;
    }
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    Set_ResultData_To_Host(0, 1, 0.0);
    UniRst::CVarSet* snap = Newest();
    ASSERT_NE(snap, nullptr);
    const auto expect = [&](auto table, const char* var, FieldPublished v, auto record, int width) {
        SCOPED_TRACE(var);
        const int index = Index(snap, var);
        ASSERT_GE(index, 0);
        using R = std::remove_pointer_t<std::decay_t<decltype(bare->*record)>>;
        const R defaults{};
        std::vector<int> components;
        for (const auto& f : table) {
            if (f.published != v) continue;
            components.push_back(f.publishedComponent);
            for (std::size_t r = 0; r < Elem_Vector.size(); ++r) {
                const BlockElement* e = Elem_Vector[r];
                for (int s = 0; s < e->TotalVertex; ++s) {
                    const BlockNode* n = e->Nodes[s];
                    const double want =
                        n == bare ? (f.at ? 0.0 : f.Watched(*n, defaults)) : f.Watched(*n, *(n->*record));
                    EXPECT_EQ(snap->GetRecord(index, r)->GetDouble(f.publishedComponent, s), want)
                        << f.name << " row " << r << " slot " << s;
                }
            }
        }
        std::sort(components.begin(), components.end());
        ASSERT_EQ(static_cast<int>(components.size()), width);
        for (int c = 0; c < width; ++c) EXPECT_EQ(components[static_cast<std::size_t>(c)], c);
    };
    expect(Pore_Node_Fields(), "PoreSeepage", FieldPublished::PoreSeepage, &BlockNode::PoreData, 7);
    expect(Heat_Node_Fields(), "Heat", FieldPublished::Heat, &BlockNode::HeatData, 5);
    // The clamped saturation, zero without a permeability.
    const BlockNode* wet = Elem_Vector[0]->Nodes[1];
    ASSERT_NE(wet, bare);
    EXPECT_EQ(Get_Node_Result_Value("satruation", wet), std::clamp(wet->PoreData->Sat, 0.0, 1.0));
    wet->PoreData->KCoeff1 = wet->PoreData->KCoeff2 = wet->PoreData->KCoeff3 = 0.0;
    EXPECT_EQ(Get_Node_Result_Value("satruation", wet), 0.0);
    EXPECT_EQ(Get_Node_Result_Value("Mag_Heat_Vel", bare), 0.0);
    EXPECT_EQ(snap->GetRecord(Index(snap, "PoreSeepage"), 1)->GetDouble(0, 2), bare->PoreP());
}

TEST_F(Publication, NothingToPublishCommitsNoStep) {
    Quads(1, 1);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    Mechanic_Cal = 0;
    If_Cal_FEM_DEM_Evolvement = 0;
    EXPECT_EQ(Set_ResultData_To_Host(), 0);
    EXPECT_EQ(WorkSet()->GetSize(), 0u);
    EXPECT_EQ(doc->m_pResultSvr->GetStepCount(), 0);
    EXPECT_FALSE(ResultsPublished);
}

TEST_F(Publication, UnboundKernelPublishesNothing) {
    Quads(1, 1);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    HostOutputMode = 0;
    EXPECT_EQ(Set_ResultData_To_Host(), 0);
    EXPECT_EQ(doc->m_pResultSvr->GetStepCount(), 0);
}

TEST_F(Publication, ShortFormTakesTheClockAndWidensANegativeStep) {
    Quads(1, 1);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    Iter_Now = -3;
    Time_Now = 1.25;
    Set_ResultData_To_Host();
    ASSERT_NE(Newest(), nullptr);
    EXPECT_EQ(Newest()->GetStage(), 0u);
    EXPECT_EQ(Newest()->GetStep(), static_cast<std::uint64_t>(-3));
    EXPECT_EQ(Newest()->GetTime(), 1.25);
}

TEST_F(Publication, AfterClearAllALargerModelIsPublishedOverFreshVariables) {
    Quads(2, 1);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    Set_ResultData_To_Host(0, 1, 0.0);
    ASSERT_EQ(doc->m_pResultSvr->GetStepCount(), 1);

    mesh.reset();
    delete_all_dynamic_memory();
    ResultsPublished = false;
    Quads(4, 2);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    ASSERT_EQ(doc->m_dem.m_aElems.size(), 8u);
    for (BlockNode* n : Node_Vector) n->Displace()[0] = 1.0 + n->Id;
    Set_ResultData_To_Host(0, 2, 0.0);

    EXPECT_EQ(doc->m_pResultSvr->GetStepCount(), 2);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_EQ(WorkSet()->GetSize(), 12u);  // the old two-element variables are gone
    for (std::uint64_t i = 0; i < WorkSet()->GetSize(); ++i) EXPECT_EQ(WorkSet()->GetRecordCount(i), 8u);
    UniRst::CVarSet* snap = Newest();
    const BlockElement* last = Elem_Vector[7];
    EXPECT_EQ(snap->GetRecord(0, 7)->GetDouble(0, 3), 1.0 + last->Nodes[3]->Id);
}

TEST_F(Publication, AfterClearAllAModelOfTheSameSizeAppendsASecondSet) {
    Quads(2, 1);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    Set_ResultData_To_Host(0, 1, 0.0);
    mesh.reset();
    delete_all_dynamic_memory();
    Quads(2, 1);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    Set_ResultData_To_Host(0, 2, 0.0);
    EXPECT_EQ(WorkSet()->GetSize(), 24u);
    EXPECT_EQ(WorkSet()->GetVar(12)->GetName(), "Displace");
    EXPECT_EQ(doc->m_pResultSvr->GetStepCount(), 2);
}

TEST_F(Publication, RowsPastABufferAreNeverWritten) {
    Quads(2, 1);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    Set_ResultData_To_Host(0, 1, 0.0);
    // A mesh edit that ignores ResultsPublished grows the host model under the old buffers (as
    // particles added after a step do): they are forgotten, and the step goes to buffers of the
    // new rows (sanitizer builds catch a write past the old ones).
    mesh.reset();
    Elem_Vector.clear();
    Node_Vector.clear();
    Quads(4, 2);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    Set_ResultData_To_Host(0, 2, 0.0);
    EXPECT_EQ(doc->m_pResultSvr->GetStepCount(), 2);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    for (std::uint64_t i = 0; i < WorkSet()->GetSize(); ++i) EXPECT_EQ(WorkSet()->GetRecordCount(i), 8u);
}

}  // namespace

namespace {

// The joint codes of one spring: contact, failure types and the three damages, unclamped.
TEST(JointResultValue, CodesReadTheSpringsStateAndDamage) {
    const double none = 0.0;
    struct Case {
        const char* what;
        double tension, tension0, cohesion, cohesion0;
        double d22, d23, d24;
    };
    for (const Case& c : {
             Case{"intact", 2, 2, 4, 4, 0, 0, 0},
             Case{"half the tension, a quarter of the cohesion lost", 1, 2, 3, 4, 0.5, 0.25, 1 - 0.75 * 0.5},
             Case{"strengths above their initial values", 4, 2, 4, 4, -1, 0, -1},
             Case{"no initial tension", 0, 0, 2, 4, none, 0.5, none},
             Case{"no initial cohesion", 1, 2, 0, 0, 0.5, none, none},
         }) {
        ContactSpring s;
        s.Tension = c.tension;
        s.TensionInit = c.tension0;
        s.Cohesion = c.cohesion;
        s.CohesionInit = c.cohesion0;
        EXPECT_DOUBLE_EQ(Get_Joint_Result_Value(22, &s), c.d22) << c.what;
        EXPECT_DOUBLE_EQ(Get_Joint_Result_Value(23, &s), c.d23) << c.what;
        EXPECT_DOUBLE_EQ(Get_Joint_Result_Value(24, &s), c.d24) << c.what;
    }
    ContactSpring s;
    s.InContact = 1;
    s.BrokenTypeInit = 2;
    s.BrokenTypeNow = 3;
    EXPECT_EQ(Get_Joint_Result_Value(6, &s), 1.0);
    EXPECT_EQ(Get_Joint_Result_Value(25, &s), 2.0);
    EXPECT_EQ(Get_Joint_Result_Value(26, &s), 3.0);
    EXPECT_EQ(Get_Joint_Result_Value(7, &s), 0.0);
    // A softening spring reports its integrities while the softening law is on.
    s.Jssdm = std::make_unique<JssdmState>();
    s.Jssdm->NormalIntegrity = 0.5;
    s.Jssdm->ShearIntegrity = 0.25;
    const uint8_t saved = Config_JSSDM;
    Config_JSSDM = 1;
    EXPECT_DOUBLE_EQ(Get_Joint_Result_Value(22, &s), 0.5);
    EXPECT_DOUBLE_EQ(Get_Joint_Result_Value(23, &s), 0.75);
    EXPECT_DOUBLE_EQ(Get_Joint_Result_Value(24, &s), 1 - 0.125);
    Config_JSSDM = saved;
}

}  // namespace

namespace {

// Bar segments publish their forces, moments and states in the bar run and their end nodes'
// motion in the block variables' rows; the used flags and display shifts cover bars and links.
TEST_F(Publication, BarSegmentAndLinkRowsCarryTheirValues) {
    Quads(2, 1);
    const double a[3] = {0, 0.5, 0}, b[3] = {2, 0.5, 0};
    ASSERT_EQ(AnchorCreatByTwoCoords("blot", a, b, 2), 0);
    const double p[3] = {0, 0, 0}, q[3] = {1, 0, 0};
    ASSERT_EQ(CreatOneLink(p, q, 1), 0);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    BarList[0].Segments[1].LocalForce[2] = 7e3;
    BarList[0].Segments[1].FailType = 1;
    BarList[0].Nodes[2].GroutFailType = 1;
    BarList[0].Nodes[2].Displace[1] = 0.25;
    Link_Model.Links[0].Model = 0;
    Node_Vector[Link_Model.Links[0].Node2]->Displace()[0] = 0.5;
    Set_ResultData_To_Host(0, 1, 0.0);
    UniRst::CVarSet* snap = Newest();
    ASSERT_NE(snap, nullptr);
    ASSERT_GE(Index(snap, "Bar"), 0);
    auto value = [&](const char* name, int row, int comp, int slot) {
        return snap->GetRecord(Index(snap, name), row)->GetDouble(comp, slot);
    };
    const int seg2 = 2 + 1, link = 2 + 2;  // rows: 2 solids, 2 segments, 1 link
    EXPECT_EQ(value("Bar", seg2, 2, 0), 7e3);
    EXPECT_EQ(value("Bar", seg2, 2, 1), 7e3);
    EXPECT_EQ(value("Bar", seg2, 6, 1), 1.0);
    EXPECT_EQ(value("Bar", seg2, 7, 1), 1.0);  // the grout state of end node 2
    EXPECT_EQ(value("Bar", seg2, 7, 0), 0.0);
    EXPECT_EQ(value("Displace", seg2, 1, 1), 0.25);
    EXPECT_EQ(value("RDispShow", seg2, 1, 1), 0.25);
    EXPECT_EQ(value("Availability", seg2, 0, 0), 1.0);
    EXPECT_EQ(value("Availability", link, 0, 0), 0.0);
    EXPECT_EQ(value("RDispShow", link, 0, 1), 0.5);
    Bar_Reset_To_Load();
    Link_Clear();
}

}  // namespace

#include "kernel/gas/gas_exports.h"
#include "kernel/gas/shock_wave_solver.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/ball_fields.h"
#include "runtime/document/disp_document.h"

namespace {

// A result file pair reopened by a store of its own, as the result import does.
class PairReader : public IDispDocument {
public:
    PairReader(const std::filesystem::path& uvr, std::uint64_t elems)
        : elems_(elems), server_(this, nullptr) {
        EXPECT_EQ(server_.GetWorkSet()->ImportUvrFile(uvr.string()), 0) << server_.GetFileError();
    }
    CDispDocState& DispState() override { return state_; }
    UniRst::CUniResultSvr* ResultServer() override { return &server_; }
    std::uint64_t GetModelElemCount() const override { return elems_; }
    std::uint64_t GetModelNodeCount() const override { return 0; }
    std::string GetDocPath() const override { return {}; }
    std::int64_t Steps() const { return server_.GetStepCount(); }
    // Component comp, slot s of host element row of variable name in the last step; NaN when absent.
    double Value(const std::string& name, std::uint64_t row, int comp, int slot) {
        if (server_.SetCurDrawingStep(server_.GetStepCount() - 1) != 0) return std::nan("");
        const auto& vars = server_.GetStepVars();
        for (std::size_t v = 0; v < vars.size(); ++v) {
            if (vars[v].sName != name) continue;
            std::vector<double> record(std::size_t(vars[v].nCompCount) * vars[v].nPerElem);
            if (!server_.ReadStepValues(static_cast<int>(v), row, 1, record.data())) return std::nan("");
            return record[std::size_t(comp) * vars[v].nPerElem + slot];
        }
        return std::nan("");
    }

private:
    std::uint64_t elems_;
    CDispDocState state_;
    UniRst::CUniResultSvr server_;
};

// A fracture-seepage element switched off after the mesh went to the host is hidden by the next
// step; the others stay shown.
TEST_F(Publication, FractureSeepageRowsShowWhetherTheirElementIsActive) {
    FracSeepageModel& m = Frac_Model();
    m.Nodes.resize(3);
    for (int k = 0; k < 3; ++k) m.Nodes[k].Coord[1] = k;
    m.Elems.resize(2);
    m.Elems[0].NodeID = {0, 1};
    m.Elems[1].NodeID = {1, 2};
    m.Config_FracSeepage = 1;
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    ASSERT_EQ(HostRunCount[kelmor::RunFracSeepage], 2u);
    m.Elems[1].IfUsed = false;
    Set_ResultData_To_Host(0, 1, 0.0);
    UniRst::CVarSet* snap = Newest();
    const int used = Index(snap, "Availability");
    ASSERT_GE(used, 0);
    const std::uint64_t first = kelmor::Host_Run_First(kelmor::RunFracSeepage);
    EXPECT_EQ(snap->GetRecord(used, first)->GetDouble(0, 0), 1.0);
    EXPECT_EQ(snap->GetRecord(used, first + 1)->GetDouble(0, 0), 0.0);
    m.ClearNetwork();
}

class ParticlePublication : public Publication {
protected:
    void TearDown() override {
        Balls.clear();
        ShockWave_Reset();
        Publication::TearDown();
    }
    // count discs of radius 0.1 along x, particle i with velocity (i, -i, 0) and radius 0.1 + i/100.
    void Discs(int count) {
        for (int i = 0; i < count; ++i) {
            const double c[3] = {0.25 * i, 3.0, 0.0};
            Ball b = Ball_Make(c, 0.1 + 0.01 * i, 1, 1);
            b.Velocity[0] = i;
            b.Velocity[1] = -i;
            b.Displace[1] = 0.001 * i;
            b.Cold().Stress[3] = 100.0 * i;  // pure shear xy
            b.FailType = i % 3;
            Balls.push_back(b);
        }
    }
    double Value(const char* name, std::uint64_t row, int comp, int slot) {
        UniRst::CVarSet* snap = Newest();
        const int var = Index(snap, name);
        EXPECT_GE(var, 0) << name;
        return var < 0 ? -999.0 : snap->GetRecord(var, row)->GetDouble(comp, slot);
    }
};

// Twenty particles alone: three rows of 8, 8 and 4 particles; the block variables, "ParInfo",
// the used flags and display shifts; slots past the fourth of the last row keep the prototype.
TEST_F(ParticlePublication, TwentyParticlesFillThreeRowsOfEightEightAndFour) {
    Discs(20);
    Balls[3].PPList().resize(2);
    Balls[3].PFContacts.resize(1);
    Balls[3].PBContacts.resize(3);
    Balls[17].Model = 0;  // ended
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    ASSERT_EQ(HostRunCount[kelmor::RunParticle], 3u);
    Set_ResultData_To_Host(0, 5, 0.25);
    ASSERT_EQ(doc->m_pResultSvr->GetStepCount(), 1);
    EXPECT_EQ(VarNames(),
              (std::vector<std::string>{"Displace", "Velocity", "Acceleration", "MagValue", "Stress",
                                        "Strain", "PrincipalStress", "AverStress", "PlasticStrain", "ParInfo",
                                        "Availability", "RDispShow"}));
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const std::uint64_t row = static_cast<std::uint64_t>(i / 8);
        const int slot = i % 8;
        EXPECT_EQ(Value("Velocity", row, 0, slot), Balls[i].Velocity[0]);
        EXPECT_EQ(Value("Velocity", row, 1, slot), Balls[i].Velocity[1]);
        EXPECT_NEAR(Value("MagValue", row, 1, slot), std::sqrt(2.0) * i, 1e-12 * (i + 1));
        EXPECT_EQ(Value("Displace", row, 1, slot), Balls[i].Displace[1]);
        EXPECT_EQ(Value("RDispShow", row, 1, slot), Balls[i].Displace[1]);
        EXPECT_NEAR(Value("AverStress", row, 1, slot), std::sqrt(3.0) * 100.0 * i, 1e-9 * (i + 1));
        EXPECT_EQ(Value("ParInfo", row, 0, slot), Balls[i].Rad);
        EXPECT_EQ(Value("ParInfo", row, 4, slot), i % 3);
        EXPECT_EQ(Value("Availability", row, 0, slot), i == 17 ? 0.0 : 1.0);
    }
    EXPECT_EQ(Value("ParInfo", 0, 1, 3), 2.0);
    EXPECT_EQ(Value("ParInfo", 0, 2, 3), 1.0);
    EXPECT_EQ(Value("ParInfo", 0, 3, 3), 3.0);
    for (int slot = 4; slot < 8; ++slot) {
        EXPECT_EQ(Value("Velocity", 2, 0, slot), 0.0);
        EXPECT_EQ(Value("Availability", 2, 0, slot), 1.0);
    }
    EXPECT_TRUE(boxes.empty());
}

// Every published row of the particle field table lands in its variable, component by component,
// for every particle of a row.
TEST_F(ParticlePublication, EveryPublishedRowOfTheFieldTableIsInItsVariable) {
    Discs(10);
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        int k = 0;
        for (const BallField& f : Ball_Field_Table())
            if (f.published != BallFieldPublished::None)
                for (int32_t c = 0; c < f.width; ++c) f.Write(Balls[i], c, 1.0 + 10.0 * i + 0.5 * k++);
    }
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    Set_ResultData_To_Host(0, 1, 0.0);
    const struct {
        BallFieldPublished v;
        const char* name;
    } vars[] = {{BallFieldPublished::Displace, "Displace"},
                {BallFieldPublished::Velocity, "Velocity"},
                {BallFieldPublished::Acceleration, "Acceleration"},
                {BallFieldPublished::Stress, "Stress"},
                {BallFieldPublished::Strain, "Strain"},
                {BallFieldPublished::ParInfo, "ParInfo"}};
    int published = 0;
    for (const BallField& f : Ball_Field_Table()) {
        if (f.published == BallFieldPublished::None) continue;
        SCOPED_TRACE(f.name);
        ++published;
        const char* name = nullptr;
        for (const auto& v : vars)
            if (v.v == f.published) name = v.name;
        ASSERT_NE(name, nullptr);
        for (std::size_t i = 0; i < Balls.size(); ++i)
            for (int32_t c = 0; c < f.width; ++c)
                EXPECT_EQ(Value(name, i / 8, f.publishedComponent + c, static_cast<int>(i % 8)),
                          f.Read(Balls[i], c))
                    << i << " " << c;
    }
    EXPECT_GT(published, 0);
}

// Blocks and particles: the particle filler allocates only "ParInfo" after the block variables,
// and the particle rows follow the solid rows.
TEST_F(ParticlePublication, ParticlesOnBlocksShareTheBlockVariables) {
    Quads(2, 1);
    Discs(3);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    Set_ResultData_To_Host(0, 1, 0.0);
    EXPECT_EQ(VarNames(),
              (std::vector<std::string>{"Displace", "Velocity", "Acceleration", "MagValue", "Stress",
                                        "Strain", "PrincipalStress", "AverStress", "PlasticStrain", "Failure",
                                        "ParInfo", "Availability", "RDispShow"}));
    const std::uint64_t row = kelmor::Host_Run_First(kelmor::RunParticle);
    EXPECT_EQ(row, 2u);
    EXPECT_EQ(Value("Velocity", row, 0, 2), 2.0);
    EXPECT_EQ(Value("ParInfo", row, 0, 1), Balls[1].Rad);
    // A second step carries the particles' new values.
    Balls[2].Velocity[0] = -7.5;
    Set_ResultData_To_Host(0, 2, 0.0);
    EXPECT_EQ(Value("Velocity", row, 0, 2), -7.5);
}

// FEM-DEM evolvement: particle k stands for block node k + 1 and shows once an element at that
// node is removed; a particle beyond the nodes shows while live.
TEST_F(ParticlePublication, EvolvingParticlesShowWhereAnElementWasRemoved) {
    Quads(2, 1);  // nodes 1 2 3 / 4 5 6; element 1 over 1 2 5 4, element 2 over 2 3 6 5
    Discs(7);
    If_Cal_FEM_DEM_Evolvement = 1;
    Elem_Vector[1]->Model = 0;
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    Set_ResultData_To_Host(0, 1, 0.0);
    const std::uint64_t row = kelmor::Host_Run_First(kelmor::RunParticle);
    const double expected[7] = {0, 1, 1, 0, 1, 1, 1};  // nodes 2, 3, 5, 6 touch element 2
    for (int k = 0; k < 7; ++k) EXPECT_EQ(Value("Availability", row, 0, k), expected[k]) << k;
}

// A gas grid alone: one "SkSave" record per host element, the corner cells' values in node
// order, in the committed step and in the result file pair.
class GasPublication : public ParticlePublication {
protected:
    void Check(int dim, const int32_t counts[3], const std::vector<int>& corners) {
        const double lengths[3] = {3, 3, 2}, origin[3] = {0.5, 0.5, 0.5};
        ASSERT_EQ(GenerateGrid(dim, lengths, counts, origin), 0);
        for (std::size_t i = 0; i < ShockWave.Cells.size(); ++i) {
            GasCell& g = ShockWave.Cells[i];
            g.Pressure = 1e5 + i;
            g.Density = 1.0 + 0.5 * i;
            g.Velocity[0] = 3.0;
            g.Velocity[1] = 4.0 * i;
            g.Temp = 300.0 + i;
            g.Solid = i % 2;
            g.GasType = i == 5 ? 1.0 : 0.0;
        }
        ASSERT_GT(HostRunCount[kelmor::RunShockWave], 1u);
        Set_ResultData_To_Host(0, 1, 0.0);
        EXPECT_EQ(VarNames(), (std::vector<std::string>{"SkSave", "Availability", "RDispShow"}));
        // Saved with the document, the steps lie beside it.
        std::string why;
        ASSERT_TRUE(doc->m_pResultSvr->StagePair(doc->GetDocPath(), why) && doc->m_pResultSvr->PlacePair(why))
            << why;
        PairReader pair(folder / "model.uvr", kelmor::Host_Run_Total());
        EXPECT_EQ(pair.Steps(), 1);
        for (std::size_t s = 0; s < corners.size(); ++s) {
            SCOPED_TRACE(s);
            const GasCell& g = ShockWave.Cells[static_cast<std::size_t>(corners[s])];
            const int k = static_cast<int>(s);
            EXPECT_EQ(Value("SkSave", 1, 0, k), g.Pressure);
            EXPECT_EQ(Value("SkSave", 1, 1, k), g.Density);
            EXPECT_NEAR(Value("SkSave", 1, 2, k), std::hypot(3.0, g.Velocity[1]),
                        1e-12 * (g.Velocity[1] + 3));
            EXPECT_EQ(Value("SkSave", 1, 4, k), g.Velocity[1]);
            EXPECT_EQ(Value("SkSave", 1, 6, k), g.Solid);
            EXPECT_EQ(Value("SkSave", 1, 7, k), g.Temp);
            EXPECT_EQ(Value("SkSave", 1, 8, k), g.GasType);
            EXPECT_EQ(pair.Value("SkSave", 1, 0, k), g.Pressure);
            EXPECT_EQ(pair.Value("SkSave", 1, 7, k), g.Temp);
        }
        EXPECT_EQ(Value("Availability", 1, 0, 0), 1.0);
    }
};

TEST_F(GasPublication, TwoDimensionalCellsReachTheCornersOfTheQuadrilaterals) {
    const int32_t counts[3] = {3, 3, 0};
    Check(2, counts, {1, 2, 5, 4});
}

TEST_F(GasPublication, ThreeDimensionalCellsReachTheCornersOfTheHexahedra) {
    const int32_t counts[3] = {3, 2, 2};
    Check(3, counts, {1, 2, 5, 4, 7, 8, 11, 10});
}

// The stand-alone gas run publishes every OutputStep iterations and at its end, each step with
// the cells' state of that moment.
TEST_F(GasPublication, TheStandaloneRunPublishesItsCells) {
    const double lengths[3] = {2, 2, 0}, origin[3] = {0.05, 0.05, 0};
    const int32_t counts[3] = {20, 20, 0};
    ASSERT_EQ(GenerateGrid(2, lengths, counts, origin), 0);
    const double centre[3] = {1, 1, 0}, values[3] = {1.6, 0, 1e6};
    ASSERT_EQ(SetFirePos(centre, 0.3, values), 0);
    ShockWave.OutputStep = 5;
    ASSERT_EQ(ShockWave_Run_Steps(ShockWave, 10), 0);
    EXPECT_EQ(doc->m_pResultSvr->GetStepCount(), 3);  // iterations 5 and 10, and the end
    EXPECT_EQ(Newest()->GetStep(), 10u);
    // Host element 19 * 9 + 9 has the cell (9, 9) at its first corner.
    const GasCell& g = ShockWave.Cells[static_cast<std::size_t>(ShockWave.Index(9, 9, 0))];
    EXPECT_GT(g.Pressure, 0.0);
    EXPECT_EQ(Value("SkSave", 19 * 9 + 9, 0, 0), g.Pressure);
    EXPECT_EQ(Value("SkSave", 19 * 9 + 9, 3, 0), g.Velocity[0]);
}

}  // namespace
