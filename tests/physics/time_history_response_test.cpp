// Time-history loads applied over calculation cycles against their analytic functions and the
// motion they cause. One unit hexahedron whose eight nodes are free masses (no element forces
// are computed, no damping): each cycle sets Time_Now, applies the loads, moves the nodes.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>

#include "kernel/blocks/node_motion.h"
#include "kernel/conditions/condition_mesh.h"
#include "kernel/conditions/time_history_loads.h"
#include "kernel/conditions/time_history_setters.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"

namespace {

using testmesh::MeshBuilder;

constexpr double Pi = 3.141592653589793;

class TimeHistoryResponse : public ::testing::Test {
protected:
    // Eight nodes: one thread spares the parallel node loop its start-up cost per cycle.
    void SetUp() override {
        threads = omp_get_max_threads();
        omp_set_num_threads(1);
        Kelmor_ResetToLoadState();
        testmesh::Hex_Grid(mesh, 1, 1, 1);
        testmesh::Finish_Elastic(mesh, 1000.0);
        If_Virtural_Mass = 0;
        Time_Step = dt;
        for (BlockNode* n : Node_Vector) {
            n->Mass() = mass;
            n->LocalDamp() = 0.0;
        }
        testing::internal::CaptureStdout();
    }
    void TearDown() override {
        testing::internal::GetCapturedStdout();
        Kelmor_ResetToLoadState();
        omp_set_num_threads(threads);
    }

    // Cycle i runs at Time_Now = i dt, as the drivers advance the clock after each cycle.
    void Cycle(int i) {
        Time_Now = i * dt;
        CalDynaBoundKernel();
        Cal_Node_Movement();
    }

    const double dt = 1e-4;
    const double mass = 2.0;
    const double box[2] = {-1, 2};
    MeshBuilder mesh;
    int threads = 1;
};

TEST_F(TimeHistoryResponse, DampedSineForceMatchesItsFunctionAtEveryCycle) {
    const double coeff[3] = {0.0, 2.0, -1.0};
    const double amp = 5.0, period = 0.01, phase = 0.4, kesai = 0.05, begin = 0.002, finish = 0.02;
    ASSERT_EQ(SetDynamicSinValue("force", 0, coeff, kesai, amp, period, phase, begin, finish, box, box, box),
              0);
    const double omega = 2 * Pi / period;
    BlockNode* n = mesh.node(7);
    for (int i = 0; i < 300; ++i) {
        const double t = i * dt;
        Time_Now = t;
        CalDynaBoundKernel();
        double expected = 0.0;
        if (t >= begin && t < finish)
            expected = amp * std::exp(-kesai * omega * (t - begin)) * std::sin(omega * (t - begin) + phase);
        // The load enters the node's resultant through InternalForce, with the opposite sign.
        EXPECT_NEAR(-n->InternalForce()[1], 2.0 * expected, 1e-12) << "t = " << t;
        EXPECT_NEAR(-n->InternalForce()[2], -expected, 1e-12) << "t = " << t;
        EXPECT_EQ(n->InternalForce()[0], 0.0);
        Cal_Node_Movement();  // consumes the force: nothing accumulates across cycles
        EXPECT_EQ(n->InternalForce()[1], 0.0);
    }
}

TEST_F(TimeHistoryResponse, LineForceRampGivesTheVelocityOfItsImpulse) {
    // F(t) = F0 + (F1 - F0) (t - T0) / (T1 - T0) on T0 <= t < T1, nothing afterwards.
    const double coeff[3] = {1.0, 0.0, 0.0};
    const double T0 = 0.001, F0 = 4.0, T1 = 0.011, F1 = 10.0;
    ASSERT_EQ(SetDynamicLineValue("force", 0, coeff, T0, F0, T1, F1, box, box, box), 0);
    const int cycles = 150;  // to t = 0.015, past the end of the ramp
    BlockNode* probe = mesh.node(4);
    for (int i = 0; i < cycles; ++i) {
        const double t = i * dt;
        Time_Now = t;
        CalDynaBoundKernel();
        const double expected = (t >= T0 && t < T1) ? F0 + (F1 - F0) * (t - T0) / (T1 - T0) : 0.0;
        EXPECT_NEAR(-probe->InternalForce()[0], expected, 1e-12) << "t = " << t;
        Cal_Node_Movement();
    }
    // Impulse of the ramp / m; the explicit sum of F(t_i) dt differs by at most
    // |F1 - F0| dt / 2 (a left Riemann sum of a linear function) plus one step at each end.
    const double impulse = 0.5 * (F0 + F1) * (T1 - T0);
    const double tolerance = (std::fabs(F1 - F0) / 2 + std::max(F0, F1)) * dt / mass;
    for (BlockNode* n : Node_Vector) {
        EXPECT_NEAR(n->Velocity()[0], impulse / mass, tolerance);
        EXPECT_EQ(n->Velocity()[1], 0.0);
    }
}

TEST_F(TimeHistoryResponse, SineVelocityMovesTheNodeByItsIntegral) {
    // v(t) = A sin(omega t) on [0, T): displacement A / omega (1 - cos(omega t)); then released.
    const double coeff[3] = {0.0, 0.0, 1.0};
    const double amp = 0.2, period = 0.005, finish = 0.0075;  // one and a half periods
    ASSERT_EQ(SetDynamicSinValue("velocity", 0, coeff, 0.0, amp, period, 0.0, 0.0, finish, box, box, box), 0);
    const double omega = 2 * Pi / period;
    BlockNode* n = mesh.node(3);
    for (int i = 0; i < 60; ++i) Cycle(i);
    const double t = 60 * dt;
    // Each cycle moves the node by v(t_i) dt: a left sum of a smooth function, error below
    // max|v'| t dt / 2.
    EXPECT_NEAR(n->Displace()[2], amp / omega * (1 - std::cos(omega * t)), amp * omega * t * dt / 2);
    EXPECT_EQ(n->IfFixVel()[2], 1);
    EXPECT_EQ(n->IfFixVel()[0], 0);  // if_set 0: only the driven component is fixed
    for (int i = 60; i < 100; ++i) Cycle(i);
    EXPECT_EQ(n->IfFixVel()[2], 0) << "released from the finish time on";
    // Released at t = 0.0075 with the velocity of the last driven cycle, sin(3 pi - omega dt).
    EXPECT_NEAR(n->Velocity()[2], amp * std::sin(omega * (finish - dt)), 1e-9);
}

}  // namespace
