// Removal of failed elements on two unit hexahedra side by side (density 2500, g 9.8):
//  - an element whose strain measure passes the first limit gets model 0 and the nodes' summed
//    gravity load drops by rho g V, once however often the pass runs; the nodes it alone used
//    lose their loads and velocity, the shared ones keep their velocity;
//  - with conversion on, one sphere of the element's volume V takes its centroid, its velocity,
//    mass rho V and material, and an unbonded contact with the live neighbour's shared face at
//    the foot of its centre; with eight per element, up to eight spheres lie inside it with its
//    velocity;
//  - damage mode 3 removes an element without intact strengths; explosive elements and groups
//    outside the range stay.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "block_mesh.h"
#include "kernel/conditions/gravity.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/modules.h"
#include "kernel/particles/block_to_particles.h"
#include "kernel/setup/mesh_import.h"
#include "particle_fixture.h"

namespace {

using partfix::Pi;

class ElementKill : public ::testing::Test {
protected:
    void SetUp() override {
        partfix::Reset();
        mesh_ = physmesh::Box(2, 1, 1, 1.0);
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
        FindFaceNeighbours();
        MapElemToCellByCentroid();
        for (BlockElement* e : Elem_Vector) {
            e->Group = 1;
            e->FrictionAngle = 30.0;
        }
        Gravity[2] = -9.8;
        Apply_Gravity();
        Elem_Kill_Option = 2;
        Elem_Kill_Limit1 = 0.03;
        Elem_Kill_Limit2 = 0.01;
        for (BlockNode* n : Node_Vector) n->Velocity()[0] = 1.5, n->Velocity()[2] = -0.5;
    }
    void TearDown() override {
        mesh_.reset();
        partfix::Reset();
    }
    static double Gravity_Sum() {
        double s = 0.0;
        for (const BlockNode* n : Node_Vector) s += n->GravityForce()[2];
        return s;
    }
    static BlockElement* First() { return Elem_Vector[0]; }
    std::unique_ptr<testmesh::MeshBuilder> mesh_;
};

TEST_F(ElementKill, FailedElementLeavesItsWeightOnce) {
    const double before = Gravity_Sum();
    ASSERT_NEAR(before, -2 * 2500.0 * 9.8, 1e-9 * 2500.0 * 9.8);
    Elem_Kill_Limit2 = 1.0;     // the deviatoric measure alone
    First()->Strain[3] = 0.02;  // sqrt(2) 0.02 = 0.0283 < 0.03
    kelmor::Call_Hook<kelmor::Hook::KillFailedElements>();
    EXPECT_EQ(First()->Model, 1);
    First()->Strain[3] = 0.025;  // 0.0354 >= 0.03
    kelmor::Call_Hook<kelmor::Hook::KillFailedElements>();
    EXPECT_EQ(First()->Model, 0);
    EXPECT_EQ(First()->IfUsed, 1);
    EXPECT_EQ(First()->Strain[3], 0.0);
    EXPECT_NEAR(Gravity_Sum() - before, 2500.0 * 9.8 * 1.0, 1e-9 * 2500.0 * 9.8);
    kelmor::Call_Hook<kelmor::Hook::KillFailedElements>();
    EXPECT_NEAR(Gravity_Sum() - before, 2500.0 * 9.8 * 1.0, 1e-9 * 2500.0 * 9.8);
    for (const BlockNode* n : Node_Vector) {
        const bool alone = n->Coord()[0] < 0.5;
        EXPECT_EQ(n->NeighborElemCount(), alone ? 0 : 1);
        EXPECT_EQ(n->Velocity()[0], alone ? 0.0 : 1.5);
        EXPECT_NEAR(n->NodeVolume, alone ? 0.0 : 0.125, 1e-12);
    }
    EXPECT_TRUE(Balls.empty());
}

TEST_F(ElementKill, ConversionPutsOneSphereOfTheVolumeInItsPlace) {
    If_Allow_Block_To_Particles = 1;
    Block_To_Particles_Num = 1;
    const double centre[3] = {First()->Centroid[0], First()->Centroid[1], First()->Centroid[2]};
    First()->Strain[0] = 0.02;  // largest principal strain over the second limit
    KillFailedElements();
    ASSERT_EQ(Balls.size(), 1u);
    const Ball& b = Balls[0];
    EXPECT_EQ(b.Type, 2);
    EXPECT_EQ(b.Model, PModel_IdealMC);
    EXPECT_NEAR(4.0 / 3.0 * Pi * b.Rad * b.Rad * b.Rad, 1.0, 1e-12);
    EXPECT_NEAR(b.Mass, 2500.0, 1e-9);
    EXPECT_NEAR(b.Gravity[2], -9.8 * 2500.0, 1e-9);
    EXPECT_NEAR(b.Kn, 4.0 / 3.0 * std::sqrt(b.Rad) * 1e9, 1e-3);
    EXPECT_NEAR(b.FrictionAngle, std::tan(Pi / 6), 1e-12);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(b.Centroid[a], centre[a], 1e-12);
    EXPECT_NEAR(b.Velocity[0], 1.5, 1e-12);
    EXPECT_NEAR(b.Velocity[2], -0.5, 1e-12);
    EXPECT_EQ(First()->Model, 0);
    // An unbonded contact with the live neighbour's shared face, the foot of the centre on it.
    ASSERT_EQ(b.PBContacts.size(), 1u);
    const PBContact& c = b.PBContacts[0];
    EXPECT_EQ(c.NeighbourID, Elem_Vector[1]->Id);
    EXPECT_EQ(c.IfIniContact, 0);
    EXPECT_NEAR(c.WeightValue[0] + c.WeightValue[1] + c.WeightValue[2] + c.WeightValue[3], 1.0, 1e-12);
    // The weights place the contact point at the foot (1, 0.5, 0.5) on the shared face x = 1.
    const BlockElement* n = Elem_Vector[1];
    const ElemFace& face = n->Faces[c.NeighbourFaceID];
    double foot[3] = {0, 0, 0};
    for (int k = 0; k < face.NodeCount; ++k)
        for (int a = 0; a < 3; ++a) foot[a] += c.WeightValue[k] * n->Nodes[face.Nodes[k]]->Coord()[a];
    EXPECT_NEAR(foot[0], 1.0, 1e-12);
    EXPECT_NEAR(foot[1], 0.5, 1e-12);
    EXPECT_NEAR(foot[2], 0.5, 1e-12);
}

TEST_F(ElementKill, PackingFillsTheElementWithItsMotion) {
    If_Allow_Block_To_Particles = 1;
    Block_To_Particles_Num = 8;
    First()->Strain[0] = 0.02;
    KillFailedElements();
    ASSERT_GE(Balls.size(), 1u);
    EXPECT_LE(Balls.size(), 8u);
    const double b = std::cbrt(1.0 / 8 / Pi * 0.75);
    for (const Ball& p : Balls) {
        EXPECT_GE(p.Rad, 0.7 * b - 1e-12);
        EXPECT_LE(p.Rad, 1.3 * b + 1e-12);
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(p.Centroid[a], 0.55 * b - 1e-12);
            EXPECT_LE(p.Centroid[a], 1.0 - 0.55 * b + 1e-12);
        }
        EXPECT_NEAR(p.Velocity[0], 1.5, 1e-9);
        EXPECT_NEAR(p.Velocity[2], -0.5, 1e-9);
    }
}

TEST_F(ElementKill, DamageModeAndTheElementsThatStay) {
    Elem_Kill_Option = 3;
    Elem_Kill_Limit1 = Elem_Kill_Limit2 = 1.0;
    First()->MatCold().Cohesion0 = First()->MatCold().Tension0 = 0.0;  // no intact strengths: both measures 1
    Elem_Vector[1]->MatCold().Cohesion0 = 1e6;
    Elem_Vector[1]->Cohesion = 2e5;  // loss 0.8
    Elem_Vector[1]->MatCold().Tension0 = 1e6;
    Elem_Vector[1]->Tension = 1e6;
    KillFailedElements();
    EXPECT_EQ(First()->Model, 0);
    EXPECT_EQ(Elem_Vector[1]->Model, 1);
    // Outside the group range, or explosive: kept whatever the measures.
    Elem_Vector[1]->Cohesion = 0.0;
    Elem_Vector[1]->Group = 2;
    KillFailedElements();
    EXPECT_EQ(Elem_Vector[1]->Model, 1);
    Elem_Vector[1]->Group = 1;
    Elem_Vector[1]->Model = 9;
    KillFailedElements();
    EXPECT_EQ(Elem_Vector[1]->Model, 9);
}

}  // namespace
