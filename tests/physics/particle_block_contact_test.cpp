// Particles on block elements, against mechanics, on a fixed unit hexahedron (top face z = 1):
//  - a sphere (r 0.05, density 2500) resting on the top face under g 9.81 loads the block nodes
//    with its weight m g = 12.8413 N, shared by the face weights;
//  - a sphere dropped on the face without damping (normal spring k) leaves it at its impact
//    speed after the contact time pi sqrt(m / k);
//  - a sphere thrown at the face bounces as a spring-dashpot from the touch in both normal-force
//    modes; edge and node contacts give no force before the touch;
//  - on the face inclined at 30 degrees (gravity turned instead of the block) a sphere rolls at
//    5/7 g sin 30 with no sliding limit, and a sphere that may not roll slides at
//    g (sin 30 - cos 30 tan 20) on friction 20 degrees;
//  - a sphere over a corner of the block rests on the corner node, which takes all its weight;
//  - save, restore, then cycles equal the cycles straight on, contacts included;
//  - under PCMM (type 2) the resting sphere loads the nodes as under type 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "block_mesh.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/state_dump.h"
#include "kernel/particles/pb_contacts.h"
#include "kernel/setup/mesh_import.h"
#include "kernel/solver/state_files.h"
#include "particle_fixture.h"

namespace {

using partfix::Pi;

constexpr double Kn = 1e6;

// n cycles of the whole module sequence, blocks included.
void Cycle(int n = 1) {
    for (int k = 0; k < n; ++k) {
        kelmor::Kernel_Modules().RunCycle(true, false, false);
        ++Iter_Now;
        Time_Now += Time_Step;
    }
}

class ParticleOnBlock : public ::testing::Test {
protected:
    void SetUp() override {
        partfix::Reset();
        mesh_ = physmesh::Box(1, 1, 1, 1.0);
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
        FindFaceNeighbours();
        MapElemToCellByCentroid();
        for (BlockNode* n : Node_Vector)
            for (int a = 0; a < 3; ++a) n->IfFixVel()[a] = 1;
    }
    void TearDown() override {
        mesh_.reset();
        partfix::Reset();
    }

    // A sphere of radius r centred at (x, y, z) with its material (friction in degrees).
    int Sphere(double r, double x, double y, double z, int model, double friction, double localDamp) {
        const int i = partfix::Add(2, r, x, y, z);
        partfix::Material(2500.0, 1e8, 0.25, 0, 0, friction, localDamp, 0.0);
        Ball_Set_Single_Prop("Kn", Kn, 1, 1);
        Ball_Set_Single_Prop("Kt", Kn, 1, 1);
        Ball_Set_Model(model, 1, 1);
        return i;
    }

    static double Node_Force_Sum(int axis) {
        double s = 0.0;
        for (const BlockNode* n : Node_Vector) s += n->InternalForce()[axis];
        return s;
    }

    static double Mass(double r) { return 4.0 / 3.0 * Pi * r * r * r * 2500.0; }

    std::unique_ptr<testmesh::MeshBuilder> mesh_;
};

TEST_F(ParticleOnBlock, RestingSphereLoadsTheNodesWithItsWeight) {
    Time_Step = 1e-5;
    Gravity[2] = -9.81;
    const int i = Sphere(0.05, 0.3, 0.6, 1.05, PModel_Linear, 30.0, 0.8);
    ASSERT_EQ(Balls[i].PBContacts.size(), 1u);  // found at creation, bonded
    EXPECT_EQ(Balls[i].PBContacts[0].IfIniContact, 1);
    EXPECT_TRUE(Balls[i].PBNContacts.empty());
    EXPECT_TRUE(Balls[i].PBEContacts.empty());
    const PBContact& c = Balls[i].PBContacts[0];
    EXPECT_NEAR(c.WeightValue[0] + c.WeightValue[1] + c.WeightValue[2] + c.WeightValue[3], 1.0, 1e-12);
    Cycle(4000);
    const double W = Mass(0.05) * 9.81;
    ASSERT_NEAR(W, 12.8413, 1e-4);
    // The node forces of the last particle step are the reactions alone (the fixed block has no
    // strain), positive into InternalForce.
    EXPECT_NEAR(Node_Force_Sum(2), W, 0.005 * W);
    EXPECT_NEAR(Node_Force_Sum(0), 0.0, 1e-9 * W);
    EXPECT_NEAR(1.05 - Balls[i].Centroid[2], W / Kn, 0.01 * W / Kn);
}

// Under PCMM (calculation type 2) the block contacts are renewed and loaded in the same way.
TEST_F(ParticleOnBlock, UnderPcmmTheRestingSphereLoadsTheNodesWithItsWeight) {
    Particle_Cal_Type = 2;
    Time_Step = 1e-5;
    Gravity[2] = -9.81;
    const int i = Sphere(0.05, 0.3, 0.6, 1.05, PModel_Linear, 30.0, 0.8);
    Cycle(4000);
    const double W = Mass(0.05) * 9.81;
    EXPECT_NEAR(Node_Force_Sum(2), W, 0.005 * W);
    EXPECT_EQ(Balls[i].PBContacts.size(), 1u);
    EXPECT_NEAR(1.05 - Balls[i].Centroid[2], W / Kn, 0.01 * W / Kn);
}

TEST_F(ParticleOnBlock, DroppedSphereReboundsAtItsImpactSpeed) {
    const double m = Mass(0.05), T = Pi * std::sqrt(m / Kn);
    Time_Step = T / 200.0;
    If_Particle_NForce_Incremental = 0;  // the force from the gap: none before the touch
    const int i = Sphere(0.05, 0.5, 0.5, 1.0505, PModel_BrittleMC, 0.0, 0.0);
    ASSERT_EQ(Balls[i].PBContacts.size(), 1u);
    const double v0 = 1.0;
    Balls[i].Velocity[2] = -v0;
    int touching = 0;
    bool touched = false;
    for (int k = 0; k < 2000; ++k) {
        Cycle();
        if (Balls[i].Centroid[2] < 1.05) {
            touched = true;
            ++touching;
        } else if (touched) {
            break;
        }
    }
    ASSERT_TRUE(touched);
    EXPECT_NEAR(Balls[i].Velocity[2], v0, 0.01 * v0);
    EXPECT_NEAR(touching * Time_Step, T, 0.02 * T);
}

// A sphere thrown at the top face from 3 mm, beyond the detection tolerance, so that its contact is
// an ordinary one found on a renewal cycle. Against the spring-dashpot answer of the particle's
// mass m, the contact's Kn and damping ratio z (the block does not move): w = sqrt(Kn / m),
// wd = w sqrt(1 - z^2), contact time pi / wd, deepest overlap v0 / w exp(-z acos(z) / sqrt(1 - z^2)),
// restitution exp(-pi z / sqrt(1 - z^2)). The linear law appears in the incremental mode only: in
// the other its force is Kn times the signed overlap with no strength limit, a pull across the gap.
struct BlockBounceCase {
    int incremental;  // If_Particle_NForce_Incremental
    int model;
    double z;  // damping ratio of the face contact (the particle's ViscDamp)
};

class SphereThrownOnBlockFace : public ParticleOnBlock,
                                public ::testing::WithParamInterface<BlockBounceCase> {};

TEST_P(SphereThrownOnBlockFace, BouncesAsASpringDashpotFromTheTouch) {
    const BlockBounceCase c = GetParam();
    If_Particle_NForce_Incremental = static_cast<uint8_t>(c.incremental);
    const double r = 0.05, m = Mass(r), w = std::sqrt(Kn / m), v0 = 1.0, top = 1.0 + r;
    Time_Step = Pi / w / 10000.0;
    const int i = Sphere(r, 0.4, 0.6, top + 0.003, c.model, 0.0, 0.0);
    Ball_Set_Single_Prop("ViscDamp", c.z, 1, 1);
    ASSERT_TRUE(Balls[i].PBContacts.empty());
    Balls[i].Velocity[2] = -v0;
    double lowest = 1e300;
    bool touched = false, ordinary = false;
    int touching = 0;
    for (int k = 0; k < 100000; ++k) {
        Cycle();
        const double h = Balls[i].Centroid[2];
        lowest = std::min(lowest, h);
        if (h < top) {
            if (!touched)
                ordinary = Balls[i].PBContacts.size() == 1 && Balls[i].PBContacts[0].IfIniContact == 0;
            touched = true;
            ++touching;
        } else if (touched) {
            break;
        } else {
            ASSERT_EQ(Balls[i].Velocity[2], -v0) << "a force before the touch at height " << h - top;
        }
    }
    ASSERT_TRUE(touched);
    EXPECT_TRUE(ordinary);
    const double s = std::sqrt(1.0 - c.z * c.z);
    const double deepest = v0 / w * std::exp(-c.z * std::acos(c.z) / s);
    EXPECT_NEAR(lowest, top - deepest, 1e-6 * r);  // turns back at the deepest overlap
    EXPECT_NEAR(touching * Time_Step / (Pi / (w * s)), 1.0, 0.01);
    EXPECT_NEAR(Balls[i].Velocity[2] / v0 / std::exp(-Pi * c.z / s), 1.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    BothNormalForceModes, SphereThrownOnBlockFace,
    ::testing::Values(BlockBounceCase{1, PModel_BrittleMC, 0.0}, BlockBounceCase{1, PModel_BrittleMC, 0.1},
                      BlockBounceCase{0, PModel_BrittleMC, 0.0}, BlockBounceCase{0, PModel_BrittleMC, 0.1},
                      BlockBounceCase{1, PModel_Linear, 0.0}, BlockBounceCase{1, PModel_Linear, 0.3},
                      BlockBounceCase{1, PModel_IdealMC, 0.1}, BlockBounceCase{0, PModel_IdealMC, 0.1}));

// A sphere falling past the block's top edge (x = 1, z = 1) or its corner (1, 1, 1), beyond the top
// face's outline, meets it as an edge or a node contact: it feels nothing until its surface
// reaches the edge or the node, in both modes (edge contacts are always incremental), and then it
// is thrown back up.
struct PointCase {
    bool corner;
    int incremental;
};

class SphereFallingPastTheBlock : public ParticleOnBlock, public ::testing::WithParamInterface<PointCase> {};

TEST_P(SphereFallingPastTheBlock, EdgeAndNodeContactsStartAtTheTouch) {
    const PointCase c = GetParam();
    If_Particle_NForce_Incremental = static_cast<uint8_t>(c.incremental);
    const double r = 0.05, s = 0.02, v0 = 1.0;
    Time_Step = 1e-6;
    const int i = Sphere(r, 1.0 + s, c.corner ? 1.0 + s : 0.5, 1.06, PModel_BrittleMC, 0.0, 0.0);
    Ball_Set_Single_Prop("ViscDamp", 0.1, 1, 1);
    Balls[i].Velocity[2] = -v0;
    bool found = false, touched = false;
    for (int k = 0; k < 200000 && Balls[i].Velocity[2] < 0.0; ++k) {
        Cycle();
        const double* p = Balls[i].Centroid;
        const double d = std::sqrt((c.corner ? 2.0 * s * s : s * s) + (p[2] - 1.0) * (p[2] - 1.0));
        found = found || !Balls[i].PBEContacts.empty() || !Balls[i].PBNContacts.empty();
        if (d > r) {
            ASSERT_FALSE(touched) << "passed the block";
            ASSERT_EQ(Balls[i].Velocity[2], -v0) << "a force before the touch at distance " << d;
        } else {
            touched = true;
        }
    }
    ASSERT_TRUE(found);
    EXPECT_TRUE(Balls[i].PBContacts.empty());
    EXPECT_EQ(Balls[i].PBNContacts.size(), c.corner ? 1u : 0u);
    EXPECT_EQ(Balls[i].PBEContacts.size(), c.corner ? 0u : 1u);
    EXPECT_TRUE(touched);
    EXPECT_GE(Balls[i].Velocity[2], 0.0);  // turned back
}

INSTANTIATE_TEST_SUITE_P(EdgeAndCorner, SphereFallingPastTheBlock,
                         ::testing::Values(PointCase{false, 1}, PointCase{false, 0}, PointCase{true, 1},
                                           PointCase{true, 0}));

struct InclineCase {
    bool rolling;
    int model;
    double friction;  // degrees
    double expected;  // acceleration along the incline
};

class SphereOnBlockIncline : public ParticleOnBlock, public ::testing::WithParamInterface<InclineCase> {};

TEST_P(SphereOnBlockIncline, AccelerationDownTheIncline) {
    const InclineCase c = GetParam();
    const double g = 9.8, th = 30.0 * Pi / 180.0;
    If_Particle_Cal_Rolling = c.rolling ? 1 : 0;
    Time_Step = 5e-5;
    Gravity[0] = g * std::sin(th);
    Gravity[2] = -g * std::cos(th);
    const int i = Sphere(0.05, 0.2, 0.5, 1.05, c.model, c.friction, 0.0);
    ASSERT_EQ(Balls[i].PBContacts.size(), 1u);
    Cycle(1000);
    const double v1 = Balls[i].Velocity[0];
    const int n = 6000;
    Cycle(n);
    const double measured = (Balls[i].Velocity[0] - v1) / (n * Time_Step);
    EXPECT_NEAR(measured, c.expected, 0.01 * c.expected);
    EXPECT_EQ(Balls[i].PBContacts.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(RollingAndSliding, SphereOnBlockIncline,
                         ::testing::Values(InclineCase{true, PModel_Linear, 30.0, 5.0 / 7.0 * 9.8 * 0.5},
                                           InclineCase{false, PModel_BrittleMC, 20.0,
                                                       9.8 * (0.5 - std::cos(Pi / 6.0) *
                                                                        std::tan(20.0 * Pi / 180.0))}));

TEST_F(ParticleOnBlock, SphereOverACornerRestsOnTheCornerNode) {
    Time_Step = 1e-5;
    Gravity[2] = -9.81;
    // Outside the top face's outline, beyond the corner (1, 1, 1) along the diagonal.
    const double s = 0.05 / std::sqrt(3.0);
    const int i = Sphere(0.05, 1.0 + s, 1.0 + s, 1.0 + s + 1e-4, PModel_Linear, 30.0, 0.8);
    EXPECT_TRUE(Balls[i].PBContacts.empty());
    ASSERT_EQ(Balls[i].PBNContacts.size(), 1u);
    EXPECT_TRUE(Balls[i].PBEContacts.empty());  // the element already gave a node contact
    BlockNode* corner = PB_Node(Balls[i].PBNContacts[0].Node);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->Coord()[0], 1.0);
    EXPECT_EQ(corner->Coord()[1], 1.0);
    EXPECT_EQ(corner->Coord()[2], 1.0);
    // The particle is held by the node alone: fixed in x and y so that it does not roll off.
    Balls[i].IfFixVel[0] = Balls[i].IfFixVel[1] = 1;
    Cycle(4000);
    const double W = Mass(0.05) * 9.81;
    EXPECT_NEAR(corner->InternalForce()[2], W, 0.005 * W);
    EXPECT_NEAR(Node_Force_Sum(2), W, 0.005 * W);
}

TEST_F(ParticleOnBlock, ContactsLeaveWithTheirElementAndWithANewMesh) {
    const int i = Sphere(0.05, 0.5, 0.5, 1.05, PModel_BrittleMC, 30.0, 0.0);
    ASSERT_EQ(Balls[i].PBContacts.size(), 1u);
    Elem_Vector[0]->Model = 0;
    DEM_Find_PB_Contact();
    EXPECT_TRUE(Balls[i].PBContacts.empty());
    Elem_Vector[0]->Model = 1;
    DEM_Find_PB_Contact();
    ASSERT_EQ(Balls[i].PBContacts.size(), 1u);
    EXPECT_EQ(Balls[i].PBContacts[0].IfIniContact, 0);  // found again as a plain contact
    // A rebuilt model: the contacts that named the old arrays are dropped, not followed.
    mesh_.reset();
    mesh_ = physmesh::Box(2, 2, 1, 0.5);
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
    DEM_Cal_PB_Contact();
    EXPECT_TRUE(Balls[i].PBContacts.empty());
}

TEST_F(ParticleOnBlock, RestoreThenCyclesEqualsCyclesStraightOn) {
    omp_set_num_threads(1);
    Time_Step = 1e-5;
    Gravity[2] = -9.81;
    Gravity[0] = 2.0;
    Sphere(0.05, 0.3, 0.4, 1.05, PModel_IdealMC, 20.0, 0.1);
    Sphere(0.05, 1.0 + 0.02, 0.5, 1.0 + 0.02, PModel_IdealMC, 20.0, 0.1);  // over an edge
    ASSERT_EQ(Balls[1].PBEContacts.size(), 1u);
    Cycle(150);
    const std::string path =
        (std::filesystem::temp_directory_path() / "particle_block_dump_test.sav").string();
    ASSERT_EQ(save(path.c_str()), 0);
    Cycle(200);
    const std::vector<Ball> straight = Balls;
    std::vector<double> nodeForces;
    for (const BlockNode* n : Node_Vector) nodeForces.push_back(n->InternalForce()[2]);
    Balls.clear();
    ASSERT_EQ(restore(path.c_str()), 0);
    ASSERT_EQ(Balls.size(), 2u);
    ASSERT_EQ(Balls[0].PBContacts.size(), straight[0].PBContacts.size());
    Cycle(200);
    for (std::size_t k = 0; k < 2; ++k) {
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(Balls[k].Centroid[a], straight[k].Centroid[a]);
            EXPECT_EQ(Balls[k].Velocity[a], straight[k].Velocity[a]);
        }
        ASSERT_EQ(Balls[k].PBContacts.size(), straight[k].PBContacts.size());
        ASSERT_EQ(Balls[k].PBEContacts.size(), straight[k].PBEContacts.size());
        for (std::size_t c = 0; c < Balls[k].PBContacts.size(); ++c)
            for (int a = 0; a < 3; ++a)
                EXPECT_EQ(Balls[k].PBContacts[c].GlobalForce[a], straight[k].PBContacts[c].GlobalForce[a]);
        for (std::size_t c = 0; c < Balls[k].PBEContacts.size(); ++c)
            for (int a = 0; a < 3; ++a)
                EXPECT_EQ(Balls[k].PBEContacts[c].GlobalForce[a], straight[k].PBEContacts[c].GlobalForce[a]);
    }
    for (std::size_t j = 0; j < Node_Vector.size(); ++j)
        EXPECT_EQ(Node_Vector[j]->InternalForce()[2], nodeForces[j]);
    std::filesystem::remove(path);
    omp_set_num_threads(2);
}

}  // namespace
