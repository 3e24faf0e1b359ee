// A unit elastic cube against rigid faces, with both contact schemes: block nodes touching the
// face (scheme 1) and face vertices touching the block (scheme 2, a face smaller than the
// block's face so that its vertices lie on it).
//  - resting on a fixed horizontal face under gravity: the contact normal forces carry the
//    weight m g;
//  - on a face with friction phi under gravity tilted by theta (the face is the incline): it
//    stays for theta < phi and slides with a = g (sin theta - cos theta tan phi) above;
//  - pushed by a wall moving at constant velocity v: once in steady contact it moves with v.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/conditions/gravity.h"
#include "kernel/contacts/joint_model.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_values.h"
#include "kernel/setup/mesh_generators.h"

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double G = 9.8;
constexpr double Density = 2000.0;

class RigidFaceBlock : public JointModel {
protected:
    // The cube [0, 1]^3 with springs on all six faces, interface model and material, and the
    // rigid faces made before the interface rebuild so that the rebuild finds the contacts.
    void Cube_With(int32_t scheme, double phi, const std::vector<std::vector<double>>& faces) {
        Block_Rdface_Contact_Scheme = scheme;
        Brick(1, 1, 1, 1, 1, 1);
        joint_face_boundary_1(1);
        for (const std::vector<double>& f : faces)
            ASSERT_EQ(RigidFaceCreate(2, 1, static_cast<int32_t>(f.size() / 3), f.data()), 0);
        Update_Mesh_After_Joint_Cutting();
        Elastic_Blocks(1e9, 0.25, Density);
        jmodel(2);  // brittle Mohr-Coulomb
        jprop(JointMaterial{1e10, 1e10, phi, 0.0, 0.0});
        Dynamic(1e-4);
        nodes = Group_Nodes(1);
    }

    void Step() {
        Cycle();
        API_RigidFace_Solver();
    }

    // Total contact force on the block along an axis.
    double Contact_Force_On_Block(int axis) const {
        double sum = 0.0;
        if (Block_Rdface_Contact_Scheme != 2)
            for (const ContactSpring* s : Spring_Vector)
                if (s->RdContact == 1) sum += s->RdForce[axis];
        if (Block_Rdface_Contact_Scheme != 1)
            for (const RigidFace& f : Rigid_Face_Set.Faces)
                for (const VertexContact& c : f.VertexContacts)
                    if (c.InContact == 1) sum -= c.Force[axis];  // the block takes the reaction
        return sum;
    }

    static std::vector<double> Square_At_Z(double z, double lo, double hi) {
        return {lo, lo, z, hi, lo, z, hi, hi, z, lo, hi, z};
    }

    std::vector<BlockNode*> nodes;
};

// Large face under the cube for scheme 1, a smaller one within its bottom face for scheme 2.
std::vector<double> Floor_For(int32_t scheme) {
    return scheme == 1 ? std::vector<double>{-2, -2, 0, 3, -2, 0, 3, 3, 0, -2, 3, 0}
                       : std::vector<double>{0.2, 0.2, 0, 0.8, 0.2, 0, 0.8, 0.8, 0, 0.2, 0.8, 0};
}

class RestingBlock : public RigidFaceBlock, public ::testing::WithParamInterface<int32_t> {};

TEST_P(RestingBlock, ContactNormalForcesCarryTheWeight) {
    const int32_t scheme = GetParam();
    Cube_With(scheme, 30.0, {Floor_For(scheme)});
    Gravity[0] = Gravity[1] = 0.0;
    Gravity[2] = -G;
    Apply_Gravity();
    for (BlockNode* n : nodes) n->LocalDamp() = 0.8;
    for (int i = 0; i < 4000; ++i) Step();
    const double weight = Density * 1.0 * G;
    EXPECT_NEAR(Contact_Force_On_Block(2), weight, 0.01 * weight);
    EXPECT_LT(std::fabs(Mean_Velocity(nodes, 2)), 1e-4);
    // Resting, not sinking: the elastic contact closure only (about 1e-5 m).
    for (const BlockNode* n : nodes) EXPECT_GT(n->Displace()[2], -1e-4);
}

INSTANTIATE_TEST_SUITE_P(Schemes, RestingBlock, ::testing::Values(1, 2));

// The plane model: a unit square on a rigid segment, gravity along -y.
class RestingPlaneBlock : public RigidFaceBlock, public ::testing::WithParamInterface<int32_t> {};

TEST_P(RestingPlaneBlock, ContactNormalForcesCarryTheWeight) {
    const int32_t scheme = GetParam();
    Block_Rdface_Contact_Scheme = scheme;
    ASSERT_EQ(GenBrick2DKernel(1, 1, 1, 1, 1), 0);
    joint_face_boundary_1(1);
    const std::vector<double> floor =
        scheme == 1 ? std::vector<double>{-2, 0, 0, 3, 0, 0} : std::vector<double>{0.2, 0, 0, 0.8, 0, 0};
    ASSERT_EQ(RigidFaceCreate(1, 1, 2, floor.data()), 0);
    Update_Mesh_After_Joint_Cutting();
    Elastic_Blocks(1e9, 0.25, Density);
    jmodel(2);
    jprop(JointMaterial{1e10, 1e10, 30.0, 0.0, 0.0});
    Dynamic(1e-4);
    nodes = Group_Nodes(1);
    double mass = 0.0;
    for (const BlockNode* n : nodes) mass += n->Mass();
    ASSERT_NEAR(mass, Density * 1.0, 1e-9 * Density);  // unit area, unit thickness
    Gravity[0] = Gravity[2] = 0.0;
    Gravity[1] = -G;
    Apply_Gravity();
    for (BlockNode* n : nodes) n->LocalDamp() = 0.8;
    for (int i = 0; i < 4000; ++i) Step();
    const double weight = mass * G;
    EXPECT_NEAR(Contact_Force_On_Block(1), weight, 0.01 * weight);
    EXPECT_LT(std::fabs(Mean_Velocity(nodes, 1)), 1e-4);
    for (const BlockNode* n : nodes) EXPECT_GT(n->Displace()[1], -1e-4);
}

INSTANTIATE_TEST_SUITE_P(Schemes, RestingPlaneBlock, ::testing::Values(1, 2));

struct InclineCase {
    int32_t scheme;
    double theta, phi;  // degrees
    bool slides;
};

class BlockOnRigidIncline : public RigidFaceBlock, public ::testing::WithParamInterface<InclineCase> {};

TEST_P(BlockOnRigidIncline, StaysBelowFrictionAngleSlidesAbove) {
    const InclineCase c = GetParam();
    const double th = c.theta * Pi / 180.0, ph = c.phi * Pi / 180.0;
    Cube_With(c.scheme, c.phi, {Floor_For(c.scheme)});

    // Settle under the normal component with damping, then add the tangential one without.
    Gravity[0] = Gravity[1] = 0.0;
    Gravity[2] = -G * std::cos(th);
    Apply_Gravity();
    for (BlockNode* n : nodes) n->LocalDamp() = 0.8;
    for (int i = 0; i < 3000; ++i) Step();
    for (BlockNode* n : nodes) {
        n->LocalDamp() = 0.0;
        for (double& v : n->Velocity()) v = 0.0;
    }
    const double x0 = nodes[0]->Displace()[0];
    Gravity[0] = G * std::sin(th);
    Apply_Gravity();

    double drift = 0.0;
    auto run = [&](int cycles) {
        for (int i = 0; i < cycles; ++i) {
            Step();
            drift = std::max(drift, std::fabs(nodes[0]->Displace()[0] - x0));
        }
    };
    run(500);
    const double v1 = Mean_Velocity(nodes, 0);
    run(1500);
    const double v2 = Mean_Velocity(nodes, 0);
    const double measured = (v2 - v1) / (1500 * Time_Step);
    if (c.slides) {
        const double expected = G * (std::sin(th) - std::cos(th) * std::tan(ph));
        EXPECT_NEAR(measured, expected, 0.02 * expected);
    } else {
        // Elastic contact shear only (about 1e-6 m); sliding at even 0.1 m/s2 would pass 2e-3 m.
        EXPECT_LT(drift, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(Friction, BlockOnRigidIncline,
                         ::testing::Values(InclineCase{1, 10.0, 30.0, false},
                                           InclineCase{1, 40.0, 30.0, true}, InclineCase{1, 50.0, 20.0, true},
                                           InclineCase{2, 10.0, 30.0, false},
                                           InclineCase{2, 40.0, 30.0, true},
                                           InclineCase{2, 50.0, 20.0, true}));

class PushedBlock : public RigidFaceBlock, public ::testing::WithParamInterface<int32_t> {};

TEST_P(PushedBlock, MovesWithTheWallOnceInSteadyContact) {
    const int32_t scheme = GetParam();
    // A wall in the plane x = 0 at the cube's face, larger than it for scheme 1, within it for
    // scheme 2; no gravity; critical viscous damping of the contact normal.
    const std::vector<double> wall =
        scheme == 1 ? std::vector<double>{0, -1, -1, 0, 2, -1, 0, 2, 2, 0, -1, 2}
                    : std::vector<double>{0, 0.2, 0.2, 0, 0.8, 0.2, 0, 0.8, 0.8, 0, 0.2, 0.8};
    Cube_With(scheme, 30.0, {wall});
    Large_Displace = 1;  // the block's geometry follows it, so the contacts are renewed on it
    Gravity[0] = Gravity[1] = Gravity[2] = 0.0;
    Apply_Gravity();
    If_ContRiF_Cal_ViscDamp = 1;
    ContRiF_ViscDamp_Coeff = 1.0;
    const double v = 0.05;
    const double velocity[3] = {v, 0.0, 0.0};
    ASSERT_EQ(RigidFaceApplyVelocityByGroup(velocity, 1, 1), 0);

    for (int i = 0; i < 3000; ++i) Step();
    const double blockX0 = nodes[0]->Displace()[0];
    const double wallX0 = Rigid_Face_Set.Faces[0].Vertices[0][0];
    double vmin = 1e9, vmax = -1e9;
    for (int i = 0; i < 2000; ++i) {
        Step();
        const double vm = Mean_Velocity(nodes, 0);
        vmin = std::min(vmin, vm);
        vmax = std::max(vmax, vm);
    }
    // The wall has moved by v t exactly; the block follows it within 1 % of that distance and
    // its mean velocity stays within 2 % of v.
    const double wallMove = Rigid_Face_Set.Faces[0].Vertices[0][0] - wallX0;
    EXPECT_NEAR(wallMove, v * 2000 * Time_Step, 1e-12);
    EXPECT_NEAR(nodes[0]->Displace()[0] - blockX0, wallMove, 0.01 * wallMove);
    EXPECT_NEAR(vmin, v, 0.02 * v);
    EXPECT_NEAR(vmax, v, 0.02 * v);
}

INSTANTIATE_TEST_SUITE_P(Schemes, PushedBlock, ::testing::Values(1, 2));

}  // namespace
