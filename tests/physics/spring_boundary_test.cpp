// A 1 m elastic cube on a spring boundary of unit stiffness k (normal to the base only) under a
// uniform pressure p on its top. Brought to rest by local damping, the base settles by p / k
// (its springs carry p over the unit area) and the top by p / k + p / E more (the cube is free
// to expand sideways, so it is in uniaxial stress). With the boundary switched off the same
// cube, undamped and without gravity, accelerates as a rigid body at p A / m.
#include <gtest/gtest.h>

#include <cmath>

#include "block_mesh.h"
#include "kernel/conditions/spring_bounds.h"
#include "kernel/conditions/static_conditions.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/solver/time_step.h"

namespace {

constexpr double kE = 1e9, kNu = 0.25, kRho = 2000.0;
constexpr double kK = 1e8;  // unit stiffness, Pa/m
constexpr double kP = 1e5;  // pressure, Pa

class SpringBoundary : public ::testing::Test {
protected:
    void SetUp() override {
        Kelmor_ResetToLoadState();
        physmesh::Use_Test_Threads();
        Iter_Now = 0;
        Time_Now = 0.0;
        If_Virtural_Mass = 0;
        mesh = physmesh::Box(1, 1, 1, 1.0);
        testmesh::MeshBuilder::Elastic(kE, kNu, kRho);
        const double k[3] = {0.0, 0.0, kK};
        const double x[2] = {-0.1, 1.1}, base[2] = {-0.1, 0.1};
        ASSERT_EQ(ApplySpringBoundByCoord(1, k, x, x, base), 1);
        const double grad[9] = {};
        apply("face_force", 0.0, 0.0, -kP, -0.1, 1.1, -0.1, 1.1, 0.9, 1.1, grad, false);
    }
    void TearDown() override {
        mesh.reset();
        Kelmor_ResetToLoadState();
    }
    static void Cycle() {
        Cal_Block_Force();
        CalSpringBoundKernel();
        Cal_Node_Movement();
        ++Iter_Now;
        Time_Now += Time_Step;
    }

    std::unique_ptr<testmesh::MeshBuilder> mesh;
};

TEST_F(SpringBoundary, CubeSettlesByPressureOverStiffness) {
    // Half the critical step: local damping and the base springs both stiffen the nodes.
    ASSERT_EQ(Cal_TimeStep(0.5), 0);
    for (BlockNode* n : Node_Vector) n->LocalDamp() = 0.8;
    int k = 0;
    do {
        Cycle();
    } while (++k < 100 || (Solid_Unbal_Ratio > 1e-9 && k < 200000));
    ASSERT_LT(Solid_Unbal_Ratio, 1e-7) << "cycles " << k;
    const double base = kP / kK, top = base + kP / kE;
    for (BlockNode* n : Node_Vector) {
        const double expected = n->Coord0[2] < 0.5 ? base : top;
        EXPECT_NEAR(-n->Displace()[2], expected, 0.005 * expected) << "z = " << n->Coord0[2];
    }
}

TEST_F(SpringBoundary, SwitchedOffTheCubeAcceleratesFreely) {
    ASSERT_EQ(SetSpringBoundStateKernel(0, 1, 1), 0);
    for (BlockNode* n : Node_Vector) n->LocalDamp() = 0.0;
    Time_Step = 1e-5;
    const double a = kP * 1.0 / (kRho * 1.0);  // p A / m = 50 m/s^2
    const int cycles = 2000;
    for (int i = 0; i < cycles; ++i) Cycle();
    // Element forces are internal: the mean velocity is exactly the rigid-body one, up to
    // round-off. The base moves with it too, far beyond the settlement p / k = 1 mm.
    double momentum = 0.0, mass = 0.0;
    for (BlockNode* n : Node_Vector) {
        momentum += n->Mass() * n->Velocity()[2];
        mass += n->Mass();
    }
    ASSERT_NEAR(mass, kRho, 1e-9);
    const double t = cycles * Time_Step;
    EXPECT_NEAR(momentum / mass, -a * t, 1e-9 * a * t);
    for (BlockNode* n : Node_Vector) {
        if (n->Coord0[2] < 0.5) {
            EXPECT_LT(n->Displace()[2], -0.5 * a * t * t * 0.9);
        }
    }
}

}  // namespace
