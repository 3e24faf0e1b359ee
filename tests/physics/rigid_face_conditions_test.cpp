// Rigid faces driven by their per-step conditions, against geometry and statics:
//  - turned at 0.25 rev/s about z for 100 steps of 0.01 (a quarter turn): (1, 0, 0) goes to
//    (0, 1, 0), the face keeps its area, and each step's vertex velocity is ω × r at the chord's
//    midpoint (the chord of the step over dt);
//  - radial speed s for a time t: every vertex ends s t farther from the axis (cylinder mode,
//    above and below the origin alike) or from the point (sphere mode);
//  - a servo platen pressing an elastic cube (E, unit section) onto a fixed floor: the measured
//    contact force comes to its target F and the cube's strain to F / (E A) (σ = E ε);
//  - a cube of weight W resting on a floor face: "rg_bzForce" has magnitude W and the moment
//    about a horizontal axis 0.5 m from the cube's centre line is 0.5 W.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/conditions/gravity.h"
#include "kernel/contacts/joint_model.h"
#include "kernel/core/named_tables.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_monitors.h"
#include "kernel/setup/mesh_generators.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

class RigidFaceMotion : public JointModel {
protected:
    static RigidFace& Face(std::size_t i) { return Rigid_Face_Set.Faces.at(i); }
    static void Add(int32_t type, std::vector<Vec3> v, int32_t group) {
        RigidFace_Add_Face(Rigid_Face_Set, type, group, v);
    }
    static constexpr double O[3] = {0, 0, 0}, Z[3] = {0, 0, 1}, Still[3] = {0, 0, 0};
};

TEST_F(RigidFaceMotion, QuarterTurnAndVelocitiesOfTheTurn) {
    Add(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1);
    If_Virtural_Mass = 0;
    const double dt = 0.01, omega = 0.25 * 2.0 * Pi;
    Time_Step = dt;
    ASSERT_EQ(RigidFaceApplyRotateCondition(1, O, Z, 0.25, 0.0, Still, 1, 1), 0);
    for (int i = 0; i < 100; ++i) {
        const std::vector<Vec3> before = Face(0).Vertices;
        ASSERT_EQ(API_RigidFace_Solver(), 0);
        for (std::size_t k = 0; k < before.size(); ++k) {
            // ω × r at the chord's midpoint; the chord over dt differs from it by (ω dt)^2 / 12.
            const Vec3& a = before[k];
            const Vec3& b = Face(0).Vertices[k];
            const double mid[2] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2};
            const Vec3& v = Face(0).VertexVelocity[k];
            const double scale = omega * std::hypot(mid[0], mid[1]) + 1e-12;
            EXPECT_NEAR(v[0], -omega * mid[1], 1e-4 * scale);
            EXPECT_NEAR(v[1], omega * mid[0], 1e-4 * scale);
            EXPECT_EQ(v[2], 0.0);
        }
    }
    const RigidFace& f = Face(0);
    EXPECT_NEAR(f.Vertices[1][0], 0.0, 1e-9);
    EXPECT_NEAR(f.Vertices[1][1], 1.0, 1e-9);
    EXPECT_NEAR(f.VertexDisplacement[1][0], -1.0, 1e-9);
    EXPECT_NEAR(f.VertexDisplacement[1][1], 1.0, 1e-9);
    EXPECT_NEAR(f.VertexDisplacement[1][2], 0.0, 1e-9);
    EXPECT_NEAR(f.Extent, 1.0, 1e-9);
}

TEST_F(RigidFaceMotion, RadialSpeedMovesVerticesFartherFromAxisOrPoint) {
    // A ring of segments round the z axis through the origin, alternately above and below it.
    for (int k = 0; k < 8; ++k) {
        const double a = k * Pi / 4, b = (k + 1) * Pi / 4, z = k % 2 ? 1.0 : -1.0;
        Add(1, {{std::cos(a), std::sin(a), z}, {std::cos(b), std::sin(b), z}}, 1);
    }
    Add(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2);
    const std::vector<Vec3> square = Face(8).Vertices;
    If_Virtural_Mass = 0;
    Time_Step = 0.1;
    ASSERT_EQ(RigidFaceApplyRadialVelocity(1, 1, O, Z, 0.2, 1, 1), 0);
    const double centre[3] = {0.5, 0.5, 1.0};
    ASSERT_EQ(RigidFaceApplyRadialVelocity(2, 2, centre, Z, 0.2, 2, 2), 0);
    for (int i = 0; i < 10; ++i) API_RigidFace_Solver();
    for (int k = 0; k < 8; ++k)
        for (const Vec3& v : Face(k).Vertices) {
            EXPECT_NEAR(std::hypot(v[0], v[1]), 1.2, 1e-12);
            EXPECT_NEAR(std::fabs(v[2]), 1.0, 1e-12);
        }
    auto distance = [&](const Vec3& p) {
        return std::sqrt(std::pow(p[0] - centre[0], 2) + std::pow(p[1] - centre[1], 2) +
                         std::pow(p[2] - centre[2], 2));
    };
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(distance(Face(8).Vertices[k]), distance(square[k]) + 0.2, 1e-12);
}

constexpr double Young = 1e9;

class RigidFaceOnCube : public JointModel {
protected:
    // The unit cube with springs on its faces, frictionless contacts, and the given faces.
    void Cube_Between(const std::vector<std::vector<double>>& faces, const std::vector<int32_t>& groups,
                      double density) {
        Block_Rdface_Contact_Scheme = 1;
        Brick(1, 1, 1, 1, 1, 1);
        joint_face_boundary_1(1);
        for (std::size_t i = 0; i < faces.size(); ++i)
            ASSERT_EQ(
                RigidFaceCreate(2, groups[i], static_cast<int32_t>(faces[i].size() / 3), faces[i].data()), 0);
        Update_Mesh_After_Joint_Cutting();
        Elastic_Blocks(Young, 0.25, density);
        jmodel(2);
        jprop(JointMaterial{1e10, 1e10, 0.0, 0.0, 0.0});
        Dynamic(1e-4);
        nodes = Group_Nodes(1);
        for (BlockNode* n : nodes) n->LocalDamp() = 0.8;
    }
    void Step() {
        Cycle();
        API_RigidFace_Solver();
    }
    static std::vector<double> Square_At_Z(double z) { return {-1, -1, z, 2, -1, z, 2, 2, z, -1, 2, z}; }
    // Mean z displacement of the cube's nodes at height z.
    double Mean_Dz_At(double z) const {
        double sum = 0.0;
        int n = 0;
        for (const BlockNode* p : nodes)
            if (std::fabs(p->Coord0[2] - z) < 1e-9) {
                sum += p->Displace()[2];
                ++n;
            }
        return sum / n;
    }
    std::vector<BlockNode*> nodes;
};

TEST_F(RigidFaceOnCube, ServoPlatenHoldsItsTargetOnAnElasticCube) {
    // Floor (group 2) at z = 0, platen (group 1) at z = 1 driven down the axis (0, 0, -1); the
    // force is measured along that axis, so compression is positive.
    Cube_Between({Square_At_Z(0.0), Square_At_Z(1.0)}, {2, 1}, 2500.0);
    Gravity[0] = Gravity[1] = Gravity[2] = 0.0;
    Apply_Gravity();
    double origin[3] = {0.5, 0.5, 1.0}, down[3] = {0, 0, -1}, t1[3] = {1, 0, 0};
    ASSERT_EQ(Creat_LocalCoordSystem(1, origin, down, t1), 0);
    const double still[3] = {0, 0, 0};
    ASSERT_EQ(RigidFaceApplyRotateCondition(1, origin, down, 0.0, 0.0, still, 1, 1), 0);
    const double target = 1e6;  // σ = 1 MPa on the unit section: ε = 1e-3
    // The axial speed limit keeps the approach slow; the equivalent mass sets the servo's period
    // (2 pi sqrt(m / k), a few hundred steps) and its residual swing (v sqrt(m k) ~ 0.2 % of F).
    const double range[2] = {-2e-3, 2e-3};
    ASSERT_EQ(RigidFaceApplyServoCondition(1, "AxialForce", target, 1000.0, range, 1, 1), 0);
    for (int i = 0; i < 7000; ++i) Step();
    double force = 0.0, strain = 0.0;
    const int samples = 1000;
    for (int i = 0; i < samples; ++i) {
        Step();
        force += RigidFace_Get_Monitor_Value(Rigid_Face_Set, 1, 1, 1, "rg_bzLocalForce");
        strain += Mean_Dz_At(0.0) - Mean_Dz_At(1.0);
    }
    force /= samples;
    strain /= samples;
    EXPECT_NEAR(force, target, 0.02 * target);
    EXPECT_NEAR(strain, target / (Young * 1.0), 0.02 * target / Young);
    EXPECT_NEAR(RigidFace_Get_Monitor_Value(Rigid_Face_Set, 1, 1, 1, "rg_bzLocalForce"), target,
                0.02 * target);
    // The floor's contacts carry the same force: the stored contact forces act on the cube, up
    // from the floor and down (along the servo axis) from the platen.
    EXPECT_NEAR(RigidFace_Get_Monitor_Value(Rigid_Face_Set, 2, 2, 1, "rg_bzForce"), target, 0.02 * target);
}

TEST_F(RigidFaceOnCube, RestingCubeWeighsOnTheFloorAndTurnsItAboutAnAxis) {
    const double density = 2500.0, g = 9.81, weight = density * 1.0 * g;  // 24525 N
    Cube_Between({Square_At_Z(0.0)}, {3}, density);
    Gravity[0] = Gravity[1] = 0.0;
    Gravity[2] = -g;
    Apply_Gravity();
    // A horizontal axis along y through (0, 0.5, 0): 0.5 m from the cube's centre line.
    double origin[3] = {0, 0.5, 0}, axis[3] = {0, 1, 0}, t1[3] = {1, 0, 0};
    ASSERT_EQ(Creat_LocalCoordSystem(1, origin, axis, t1), 0);
    for (int i = 0; i < 4000; ++i) Step();
    const RigidFaceSet& set = Rigid_Face_Set;
    EXPECT_NEAR(std::fabs(RigidFace_Get_Monitor_Value(set, 3, 3, 1, "rg_bzForce")), weight, 0.005 * weight);
    EXPECT_NEAR(RigidFace_Get_Monitor_Value(set, 3, 3, 1, "rg_bmagForce"), weight, 0.005 * weight);
    EXPECT_NEAR(std::fabs(RigidFace_Get_Monitor_Value(set, 3, 3, 1, "rg_bzLocalMoment")), 0.5 * weight,
                0.005 * weight * 0.5);
    EXPECT_NEAR(std::fabs(RigidFace_Get_Monitor_Value(set, 3, 3, 1, "rg_byMoment")), 0.5 * weight,
                0.005 * weight * 0.5);
    // Other groups and the particles see nothing.
    EXPECT_EQ(RigidFace_Get_Monitor_Value(set, 1, 2, 1, "rg_bzForce"), 0.0);
    EXPECT_EQ(RigidFace_Get_Monitor_Value(set, 3, 3, 1, "rg_pzForce"), 0.0);
}

}  // namespace
