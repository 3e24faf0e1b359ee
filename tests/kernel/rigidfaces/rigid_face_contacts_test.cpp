// Contacts of a jointed unit cube with rigid faces: the spring finder and renewal (scheme 1),
// the vertex finder (scheme 2), the oriented normal, the block-edge / face-edge contacts, and
// the rigid-face contact laws on hand-made records.
#include "kernel/rigidfaces/rigid_face_contacts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/blocks/node_step_sums.h"
#include "kernel/contacts/edge_contacts.h"
#include "kernel/contacts/joint_model.h"
#include "kernel/core/module_settings.h"
#include "kernel/rigidfaces/block_contact_search.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_monitors.h"
#include "kernel/rigidfaces/rigid_face_time_step.h"

namespace {

class CubeOnRigidFace : public JointModel {
protected:
    // The cube [0, 1]^3 jointed on all faces, the faces made before the interface rebuild.
    void Build(const std::vector<std::vector<double>>& faces) {
        Brick(1, 1, 1, 1, 1, 1);
        joint_face_boundary_1(1);
        for (const std::vector<double>& f : faces)
            ASSERT_EQ(RigidFaceCreate(2, 1, static_cast<int32_t>(f.size() / 3), f.data()), 0);
        Update_Mesh_After_Joint_Cutting();
        Elastic_Blocks(1e9, 0.25, 2000);
    }
    static std::vector<ContactSpring*> Rd_Springs() {
        std::vector<ContactSpring*> out;
        for (ContactSpring* s : Spring_Vector)
            if (s->RdContact == 1) out.push_back(s);
        return out;
    }
    static const double* Spring_Face_Normal(const ContactSpring* s) {
        return s->Elem->Faces[s->Face].Frame()[2];
    }
    static std::size_t Edge_Contact_Count() {
        std::size_t n = 0;
        for (const EdgeSpring& e : EdgeSpringArray) n += e.RdEdgeContacts.size();
        return n;
    }
    static const std::vector<double> Big_Floor;
    static const std::vector<double> Small_Floor;
};

const std::vector<double> CubeOnRigidFace::Big_Floor{-2, -2, 0, 3, -2, 0, 3, 3, 0, -2, 3, 0};
const std::vector<double> CubeOnRigidFace::Small_Floor{0.2, 0.2, 0, 0.8, 0.2, 0, 0.8, 0.8, 0, 0.2, 0.8, 0};

TEST_F(CubeOnRigidFace, SchemeOneGivesTheBottomSpringsAContactTurnedTowardTheBlock) {
    Block_Rdface_Contact_Scheme = 1;
    Build({Big_Floor});
    const std::vector<ContactSpring*> touching = Rd_Springs();
    ASSERT_EQ(touching.size(), 4u);
    for (const ContactSpring* s : touching) {
        EXPECT_NEAR(Spring_Face_Normal(s)[2], -1.0, 1e-12);  // the bottom face's springs only
        EXPECT_EQ(s->RdFace, 0);
        EXPECT_NEAR(s->RdFrame[8], 1.0, 1e-12);
        EXPECT_NEAR(s->RdWeights[0] + s->RdWeights[1] + s->RdWeights[2], 1.0, 1e-9);
    }
    for (const VertexContact& c : Rigid_Face_Set.Faces[0].VertexContacts) EXPECT_EQ(c.InContact, 0);
}

TEST_F(CubeOnRigidFace, SchemeTwoGivesTheVerticesContactsWithTheBottomFace) {
    Block_Rdface_Contact_Scheme = 2;
    Build({Small_Floor});
    EXPECT_TRUE(Rd_Springs().empty());
    const RigidFace& f = Rigid_Face_Set.Faces[0];
    for (std::size_t v = 0; v < 4; ++v) {
        const VertexContact& c = f.VertexContacts[v];
        ASSERT_EQ(c.InContact, 1);
        const BlockElement* e = Elem_Vector.at(static_cast<std::size_t>(c.ElementIndex));
        const ElemFace& face = e->Faces[c.ElementFaceIndex];
        EXPECT_NEAR(face.Frame()[2][2], -1.0, 1e-12);
        double x[3] = {0, 0, 0}, sum = 0.0;
        for (int32_t l = 0; l < face.NodeCount; ++l) {
            sum += c.Weights[l];
            for (int k = 0; k < 3; ++k) x[k] += c.Weights[l] * e->Nodes[face.Nodes[l]]->Coord()[k];
        }
        EXPECT_NEAR(sum, 1.0, 1e-12);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(x[k], f.Vertices[v][k], 1e-12);
    }
}

TEST_F(CubeOnRigidFace, SchemeThreeFindsBoth) {
    Block_Rdface_Contact_Scheme = 3;
    Build({Big_Floor, Small_Floor});
    EXPECT_EQ(Rd_Springs().size(), 4u);
    for (const VertexContact& c : Rigid_Face_Set.Faces[1].VertexContacts) EXPECT_EQ(c.InContact, 1);
}

TEST_F(CubeOnRigidFace, NodeNearAVertexOutsideTheFaceGetsAVertexContact) {
    Block_Rdface_Contact_Scheme = 1;
    // The bottom spring at the origin tests (0.005, 0.005, 0); this triangle's first vertex is
    // 0.0007 from it and the point lies outside the triangle.
    Build({{0.0045, 0.0045, 0, -1, 0.0045, 0, 0.0045, -1, 0}});
    const std::vector<ContactSpring*> touching = Rd_Springs();
    ASSERT_EQ(touching.size(), 1u);
    const ContactSpring* s = touching[0];
    EXPECT_NEAR(Spring_Face_Normal(s)[2], -1.0, 1e-12);
    EXPECT_EQ(s->RdWeights[0], 1.0);
    EXPECT_EQ(s->RdWeights[1], 0.0);
    EXPECT_EQ(s->RdFacet, 0);
    EXPECT_EQ(s->RdFacetNext, 1);
    EXPECT_NEAR(std::fabs(s->RdFrame[8]), 1.0, 1e-12);
}

TEST_F(CubeOnRigidFace, RenewalKeepsIntactContactsAndReleasesFailedOnesThatLeft) {
    Block_Rdface_Contact_Scheme = 1;
    Build({Big_Floor});
    RigidFace& f = Rigid_Face_Set.Faces[0];
    for (Vec3& v : f.Vertices) v[2] = -0.5;  // the face drops away from the block
    RigidFace_Update_Geometry(Rigid_Face_Set, 0);
    std::vector<ContactSpring*> touching = Rd_Springs();
    ASSERT_EQ(touching.size(), 4u);
    touching[0]->RdState = 2;  // sliding: re-tested
    touching[1]->RdState = 1;  // separated: re-tested
    RigidFace_Update_Spring_Contacts(Rigid_Face_Set);
    EXPECT_EQ(touching[0]->RdContact, 0);
    EXPECT_EQ(touching[0]->RdFace, -1);
    EXPECT_EQ(touching[1]->RdContact, 0);
    EXPECT_EQ(touching[2]->RdContact, 1);  // intact: not re-tested
    f.Model = 0;
    RigidFace_Update_Spring_Contacts(Rigid_Face_Set);
    EXPECT_TRUE(Rd_Springs().empty());
    EXPECT_EQ(touching[3]->RdFace, -1);
    // A null face is never found again.
    RigidFace_Find_Spring_Contacts(Rigid_Face_Set);
    EXPECT_TRUE(Rd_Springs().empty());
}

TEST_F(CubeOnRigidFace, VertexRenewalResetsContactsThatLeftTheBlockFace) {
    Block_Rdface_Contact_Scheme = 2;
    Build({Small_Floor});
    RigidFace& f = Rigid_Face_Set.Faces[0];
    f.Vertices[0][2] = -0.1;  // one vertex drops away from the bottom face
    RigidFace_Update_Geometry(Rigid_Face_Set, 0);
    RigidFace_Update_Vertex_Contacts(Rigid_Face_Set);
    EXPECT_EQ(f.VertexContacts[0].InContact, 0);
    EXPECT_EQ(f.VertexContacts[0].ElementIndex, -1);
    EXPECT_EQ(f.VertexContacts[2].InContact, 1);
    f.Model = 0;
    RigidFace_Update_Vertex_Contacts(Rigid_Face_Set);
    for (const VertexContact& c : f.VertexContacts) EXPECT_EQ(c.InContact, 0);
}

TEST_F(CubeOnRigidFace, OrientedNormalByOption) {
    Block_Rdface_Contact_Scheme = 1;
    Build({Big_Floor});
    const ContactSpring* s = Rd_Springs().at(0);
    struct Case {
        int32_t option;
        double w[3];
        double sign;
    };
    const Case cases[] = {
        {0, {0, 0, 0}, 1.0},        // toward the spring's block (above)
        {1, {0, 0, -1}, -1.0},      // along the given direction
        {2, {0.5, 0.5, -3}, 1.0},   // away from the given point
        {3, {0.5, 0.5, -3}, -1.0},  // toward it
        {2, {0.5, 0.5, 3}, -1.0},
    };
    for (const Case& c : cases) {
        RigidFace_Settings.Rdface_NormalDir_Option = c.option;
        for (int k = 0; k < 3; ++k) RigidFace_Settings.Rdface_NormalDir_Vector[k] = c.w[k];
        double n[3];
        EXPECT_EQ(RigidFace_Oriented_Normal(Rigid_Face_Set, 0, s, n), c.sign) << c.option;
        EXPECT_NEAR(n[2], c.sign, 1e-12);
    }
    RigidFace_Settings.Rdface_NormalDir_Option = 0;
    RigidFace_Settings.Rdface_NormalDir_Vector[2] = 1.0;
}

TEST_F(CubeOnRigidFace, BlockEdgeCrossingAFaceEdgeMakesOneContact) {
    If_Cal_EE_Contact = 1;
    // A vertical triangle under the cube whose top edge runs along y at x = 0.5 and crosses the
    // bottom edge at y = 0 (the one at y = 1 lies beyond the triangle's edge).
    Build({{0.5, -0.5, 0, 0.5, 0.5, 0, 0.5, 0, -1}});
    ASSERT_EQ(Edge_Contact_Count(), 1u);
    const RdEdgeContact* c = nullptr;
    for (const EdgeSpring& e : EdgeSpringArray)
        if (!e.RdEdgeContacts.empty()) c = &e.RdEdgeContacts[0];
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->RdFace, 0);
    EXPECT_EQ(c->RdNodeA, 0);
    EXPECT_EQ(c->RdNodeB, 1);
    EXPECT_NEAR(c->WeightA + c->WeightB, 1.0, 1e-12);
    EXPECT_NEAR(c->WeightA, 0.5, 1e-9);
    EXPECT_NEAR(c->RdWeightA, (0.5 - 0.005) / 1.0,
                1e-9);                     // of vertex 0: the distance to vertex 1 over the length
    EXPECT_NEAR(c->Frame[8], 1.0, 1e-12);  // into the block
    // Found once: a second search adds nothing; a renewal keeps it; sliding past the
    // tolerance erases it.
    RigidFace_Find_Edge_Contact(Rigid_Face_Set);
    EXPECT_EQ(Edge_Contact_Count(), 1u);
    RigidFace_Update_Edge_Contact(Rigid_Face_Set);
    ASSERT_EQ(Edge_Contact_Count(), 1u);
    for (EdgeSpring& e : EdgeSpringArray)
        for (RdEdgeContact& r : e.RdEdgeContacts) r.RelDisp[0] = 2.0 * Contact_Detect_Tol;
    RigidFace_Update_Edge_Contact(Rigid_Face_Set);
    EXPECT_EQ(Edge_Contact_Count(), 0u);
}

TEST_F(CubeOnRigidFace, EdgeContactForcePushesTheBlockEdgeOffTheFaceEdge) {
    If_Cal_EE_Contact = 1;
    Build({{0.5, -0.5, 0, 0.5, 0.5, 0, 0.5, 0, -1}});
    jmodel(1);  // linear: the edge law of the first spring's model
    jprop(JointMaterial{1e10, 1e10, 30.0, 0.0, 0.0});
    EdgeSpring* edge = nullptr;
    for (EdgeSpring& e : EdgeSpringArray)
        if (!e.RdEdgeContacts.empty()) edge = &e;
    ASSERT_NE(edge, nullptr);
    for (BlockNode* n : Group_Nodes(1))
        for (int k = 0; k < 3; ++k) {
            n->InternalForce()[k] = 0.0;
            n->DeltDisp()[k] = k == 2 ? -1e-6 : 0.0;  // the block moves down onto the face edge
        }
    CalEdgeSpringForce();
    const RdEdgeContact& c = edge->RdEdgeContacts.at(0);
    const double expected = edge->SpringA->Kn * 1e-6;
    EXPECT_NEAR(c.Force[2], expected, 1e-9 * expected);
    EXPECT_NEAR(c.Force[0], 0.0, 1e-9 * expected);
    EXPECT_NEAR(c.RelDisp[2], -1e-6, 1e-15);
    // Applied force = -InternalForce: the two edge nodes are pushed up by their shares.
    EXPECT_NEAR(-edge->SpringA->Node->InternalForce()[2], c.WeightA * expected, 1e-9 * expected);
    EXPECT_NEAR(-edge->SpringB->Node->InternalForce()[2], c.WeightB * expected, 1e-9 * expected);
}

// The block force sums (and so the servo) count the edge contacts that press on a face: their
// force on the block edge, at the crossing point on the face edge.
TEST_F(CubeOnRigidFace, EdgeContactsCountInTheBlockForceSums) {
    If_Cal_EE_Contact = 1;
    Build({{0.5, -0.5, 0, 0.5, 0.5, 0, 0.5, 0, -1}});
    jmodel(1);
    jprop(JointMaterial{1e10, 1e10, 30.0, 0.0, 0.0});
    for (BlockNode* n : Group_Nodes(1))
        for (int k = 0; k < 3; ++k) n->DeltDisp()[k] = k == 2 ? -1e-6 : 0.0;
    If_Cal_BlkEdge_RdfaceEdge_Contact = 1;
    CalEdgeSpringForce();
    const RdEdgeContact* c = nullptr;
    for (const EdgeSpring& e : EdgeSpringArray)
        if (!e.RdEdgeContacts.empty()) c = &e.RdEdgeContacts[0];
    ASSERT_NE(c, nullptr);
    ASSERT_GT(c->Force[2], 0.0);
    RigidFace_Monitor_Sums_Stale();
    const double z = RigidFace_Get_Monitor_Value(Rigid_Face_Set, 1, 1, 0, "rg_bzForce");
    const double mag = RigidFace_Get_Monitor_Value(Rigid_Face_Set, 1, 1, 0, "rg_bmagForce");
    // Their law off, they press on nothing: the sums lose their force, the springs' stay.
    If_Cal_BlkEdge_RdfaceEdge_Contact = 0;
    RigidFace_Monitor_Sums_Stale();
    const double zOff = RigidFace_Get_Monitor_Value(Rigid_Face_Set, 1, 1, 0, "rg_bzForce");
    const double magOff = RigidFace_Get_Monitor_Value(Rigid_Face_Set, 1, 1, 0, "rg_bmagForce");
    EXPECT_NEAR(z - zOff, c->Force[2], 1e-9 * c->Force[2]);
    EXPECT_NEAR(mag - magOff, c->Force[2], 1e-9 * c->Force[2]);
}

// What the contacts with faces put at block nodes for the step: scheme 1 each spring's stiffness at
// its node (those off the face too, which a renewal may bring onto it), scheme 2 each vertex
// contact's spread by its weights (sum over the nodes k (sum w)^2 = k), and with viscous damping
// the dashpot 2 xi sqrt(m kn) of each spring on the face.
TEST_F(CubeOnRigidFace, StepSumsTakeTheContactsStiffness) {
    Block_Rdface_Contact_Scheme = 1;
    Build({Big_Floor});
    jprop(JointMaterial{1e12, 1e11, 30.0, 0.0, 0.0});
    NodeStepSums sums;
    RigidFace_Node_Step_Sums(sums);
    for (const ContactSpring* s : Spring_Vector) ASSERT_GT(s->Kn, s->Ks);
    for (BlockNode* n : Group_Nodes(1)) {
        double k = 0.0;  // every spring of the node, on the floor or not
        for (const ContactSpring* s : Spring_Vector)
            if (s->Node == n) k += s->Kn;
        EXPECT_NEAR(sums.Stiffness(n), k, 1e-9 * k);
    }
    EXPECT_FALSE(sums.HasDashpots());
    If_ContRiF_Cal_ViscDamp = 1;
    ContRiF_ViscDamp_Coeff = 0.1;
    If_Virtural_Mass = 0;
    NodeStepSums damped;
    RigidFace_Node_Step_Sums(damped);
    for (BlockNode* n : Group_Nodes(1)) {
        double c = 0.0;
        for (const ContactSpring* s : Spring_Vector)
            if (s->Node == n) c += 0.2 * std::sqrt(n->Mass() * s->Kn);
        EXPECT_NEAR(damped.Dashpot(n), c, 1e-9 * c);
    }
    If_ContRiF_Cal_ViscDamp = 0;
    ContRiF_ViscDamp_Coeff = 0.0;
}

TEST_F(CubeOnRigidFace, StepSumsSpreadVertexContactsByTheirWeights) {
    Block_Rdface_Contact_Scheme = 2;
    Build({Small_Floor});
    jprop(JointMaterial{1e12, 1e12, 30.0, 0.0, 0.0});
    NodeStepSums sums;
    RigidFace_Node_Step_Sums(sums);
    double expected = 0.0, total = 0.0;
    for (const VertexContact& c : Rigid_Face_Set.Faces[0].VertexContacts) {
        ASSERT_EQ(c.InContact, 1);
        const ElemFace& face =
            Elem_Vector.at(static_cast<std::size_t>(c.ElementIndex))->Faces[c.ElementFaceIndex];
        double w = 0.0;
        for (int32_t l = 0; l < face.NodeCount; ++l) w += std::fabs(c.Weights[l]);
        expected += face.Springs()[0]->Kn * w * w;
    }
    for (BlockNode* n : Group_Nodes(1)) total += sums.Stiffness(n);
    EXPECT_NEAR(total, expected, 1e-9 * expected);
    // No spring takes part under scheme 2: the bottom face's corner takes only its vertex share.
    EXPECT_LT(total, 4.01 * Spring_Vector.front()->Kn);
}

TEST_F(CubeOnRigidFace, ParallelEdgesNeverMakeAnEdgeContact) {
    If_Cal_EE_Contact = 1;
    // Top edge along x at y = 0.3: parallel to the bottom edges at y = 0 and 1, crossing the
    // two along y.
    Build({{-0.5, 0.3, 0, 1.5, 0.3, 0, 0.5, 0.3, -1}});
    ASSERT_EQ(Edge_Contact_Count(), 2u);
    for (const EdgeSpring& e : EdgeSpringArray)
        for (const RdEdgeContact& c : e.RdEdgeContacts) EXPECT_NEAR(std::fabs(c.Frame[1]), 1.0, 1e-9);
}

// ---- laws ----

class RigidContactLaws : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = {If_Contact_Use_FaceMat, If_Contact_Use_GlobMat, If_Stiff_Use_Set_Value,
                  If_ContRiF_Cal_ViscDamp, If_Virtural_Mass};
        savedStep_ = Time_Step;
        If_Contact_Use_FaceMat = If_Contact_Use_GlobMat = If_Stiff_Use_Set_Value = If_ContRiF_Cal_ViscDamp =
            0;
        If_Virtural_Mass = 0;
        Time_Step = 0.01;
        area_ = 1.0;  // strength area 0.5
        s_.Node = &node_;
        s_.NodeArea = &area_;
        s_.Model = 2;
        s_.Kn = 1e9;
        s_.Ks = 1e9;
        s_.Tension = 1000.0;
        s_.Cohesion = 0.0;
        s_.Friction = 0.5;
        face_.Vertices.assign(4, Vec3{0, 0, 0});
        face_.Extent = 2.0;  // strength area of a vertex 0.5
    }
    ~RigidContactLaws() override { BlockNode_Delete(&node_); }
    void TearDown() override {
        If_Contact_Use_FaceMat = saved_[0];
        If_Contact_Use_GlobMat = saved_[1];
        If_Stiff_Use_Set_Value = saved_[2];
        If_ContRiF_Cal_ViscDamp = saved_[3];
        If_Virtural_Mass = saved_[4];
        Time_Step = savedStep_;
    }
    std::array<uint8_t, 5> saved_{};
    double savedStep_ = 0.0;
    double area_ = 1.0;
    BlockNode& node_ = *BlockNode_New();
    ContactSpring s_;
    RigidFace face_;
    const double R_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

TEST_F(RigidContactLaws, BrittleSeparatesInTensionAndCarriesItAgainNextCycle) {
    double F[3];
    const double open[3] = {0, 0, 1e-6};  // -1000 beyond the limit 1000 x 0.5
    Rigid_Spring_Law_BrittleMC(&s_, R_, open, face_, F);
    EXPECT_EQ(s_.RdState, 1);
    EXPECT_EQ(F[2], 0.0);
    const double less[3] = {0, 0, 4e-7};  // -400, within the unchanged limit
    Rigid_Spring_Law_BrittleMC(&s_, R_, less, face_, F);
    EXPECT_EQ(s_.RdState, 0);
    EXPECT_NEAR(F[2], -400.0, 1e-9);
    EXPECT_EQ(s_.Tension, 1000.0);
}

TEST_F(RigidContactLaws, IdealHoldsTensionAndBothSlideOnTheCoulombLimit) {
    double F[3];
    const double open[3] = {0, 0, 1e-6};
    Rigid_Spring_Law_IdealMC(&s_, R_, open, face_, F);
    EXPECT_EQ(s_.RdState, 1);
    EXPECT_NEAR(F[2], -500.0, 1e-9);
    for (double& f : s_.RdForce) f = 0.0;
    const double slide[3] = {3e-6, -4e-6, -1e-6};  // shear 5000 against a limit 1000 x 0.5
    Rigid_Spring_Law_BrittleMC(&s_, R_, slide, face_, F);
    EXPECT_EQ(s_.RdState, 2);
    EXPECT_NEAR(F[2], 1000.0, 1e-9);
    EXPECT_NEAR(F[0], -300.0, 1e-9);
    EXPECT_NEAR(F[1], 400.0, 1e-9);
    // The vertex law, same material, same record state rules.
    VertexContact c;
    Rigid_Node_Law_IdealMC(&s_, c, R_, slide, face_, F);
    EXPECT_EQ(c.State, 2);
    EXPECT_NEAR(std::hypot(c.Force[0], c.Force[1]), 500.0, 1e-9);
    // Linear: no limit, state untouched.
    VertexContact d;
    d.State = 7;
    Rigid_Node_Law_Linear(&s_, d, R_, slide, face_, F);
    EXPECT_NEAR(F[0], -3000.0, 1e-9);
    EXPECT_EQ(d.State, 7);
}

TEST_F(RigidContactLaws, GlobalMaterialWinsOverTheFaceMaterial) {
    face_.Kn = 5;
    face_.Kt = 6;
    face_.Cohesion = 7;
    face_.Tension = 8;
    face_.FrictionAngle = 45;
    If_Stiff_Use_Set_Value = 1;
    RigidContactMaterial m = Rigid_Contact_Material(&s_, face_);
    EXPECT_EQ(m.Kn, 1e9);  // neither face nor global material: the spring's own stiffness
    If_Contact_Use_FaceMat = 1;
    m = Rigid_Contact_Material(&s_, face_);
    EXPECT_EQ(m.Kn, 5.0);
    EXPECT_EQ(m.Tension, 8.0);
    EXPECT_NEAR(m.Friction, 1.0, 1e-12);
    If_Contact_Use_GlobMat = 1;
    m = Rigid_Contact_Material(&s_, face_);
    EXPECT_EQ(m.Kn, GlobMat_Kn);
    EXPECT_EQ(m.Cohesion, GlobMat_Cohesion);
    EXPECT_EQ(m.Friction, GlobMat_TanFriction);
    EXPECT_EQ(m.Model, GlobMat_Model);
}

TEST_F(RigidContactLaws, ViscousNormalDamping) {
    If_ContRiF_Cal_ViscDamp = 1;
    const double saved = ContRiF_ViscDamp_Coeff;
    ContRiF_ViscDamp_Coeff = 0.5;
    node_.Mass() = 2.0;
    double d[3];
    const double du[3] = {1.0, 0.0, 0.1};
    Rigid_Contact_Normal_Damping(R_, du, 8.0, &s_, d);  // -2 x 0.5 x sqrt(16) x 0.1 / 0.01
    EXPECT_NEAR(d[2], -40.0, 1e-12);
    EXPECT_EQ(d[0], 0.0);
    Time_Step = 0.0;
    Rigid_Contact_Normal_Damping(R_, du, 8.0, &s_, d);
    EXPECT_EQ(d[2], 0.0);
    ContRiF_ViscDamp_Coeff = saved;
}

}  // namespace
