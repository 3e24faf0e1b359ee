// The serial translation update against the parallel one: with the gathered force taken as the
// net force (loads less the contact sum) the two give the same bits for velocities, positions and
// travel, undamped and damped, with real and virtual mass, over one cycle and ten of a spring
// force; its own rules: the force over the mass, the ratio's floor, the fields it leaves, the
// divergence stop.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_motion.h"
#include "tovrix/host_services.h"

namespace {

class SerialMovement : public ::testing::Test {
protected:
    void SetUp() override {
        Kelmor_ResetToLoadState();
        threads_ = omp_get_max_threads();
        omp_set_num_threads(2);
    }
    void TearDown() override {
        omp_set_num_threads(threads_);
        Kelmor_ResetToLoadState();
    }
    int threads_ = 1;
};

// Five spheres with distinct masses, loads and starting velocities (one at rest, one axis
// fixed, one particle switched off), damping alpha.
std::vector<Ball> Particles(double alpha) {
    std::vector<Ball> balls;
    for (int i = 0; i < 5; ++i) {
        const double c[3] = {0.1 * i, 0.03 * i, -0.02 * i};
        Ball b = Ball_Make(c, 0.01, 2, 1);
        b.Mass = 0.7 + 0.3 * i;
        b.VMass = 2.5 + 0.1 * i;
        b.Cold().Density = 2650.0;
        b.LocalDamp = alpha;
        b.Kn = 1e5;
        for (int a = 0; a < 3; ++a) {
            b.Velocity[a] = i == 1 ? 0.0 : 0.01 * (a + 1) * (i % 2 ? -1.0 : 1.0);
            b.Gravity[a] = a == 2 ? -9.81 * b.Mass : 0.0;
            b.AppliedForce[a] = 0.2 * (a - 1) * i;
        }
        balls.push_back(b);
    }
    balls[2].IfFixVel[1] = 1;
    balls[2].FixedVel[1] = 0.004;
    balls[4].Model = 0;
    return balls;
}

// The contact sum of a spring of stiffness Kn towards the start: InternalForce = Kn (x - x0).
double Spring(const Ball& b, int a, double x0) {
    return b.Kn * (b.Centroid[a] - x0);
}

TEST_F(SerialMovement, SameBitsAsTheParallelUpdate) {
    struct Case {
        double alpha;
        uint8_t virtualMass;
        int steps;
    };
    const Case cases[] = {{0.0, 0, 1}, {0.0, 0, 10}, {0.7, 0, 1}, {0.7, 0, 10}, {0.7, 1, 10}};
    for (const Case& cs : cases) {
        Particle_Divergence_Reset();
        If_Virtural_Mass = cs.virtualMass;
        Time_Step = 1e-4;
        Virtural_Step = 3e-4;
        const std::vector<Ball> start = Particles(cs.alpha);
        std::vector<Ball> parallel = start, serial = start;
        double maxParallel = 0.0, maxSerial = 0.0;
        for (int n = 0; n < cs.steps; ++n) {
            for (std::size_t i = 0; i < start.size(); ++i)
                for (int a = 0; a < 3; ++a) {
                    const double inner = Spring(parallel[i], a, start[i].Centroid[a]);
                    parallel[i].InternalForce[a] = inner;
                    const Ball& s = serial[i];
                    serial[i].InternalForce[a] =
                        s.Gravity[a] + s.AppliedForce[a] - Spring(s, a, start[i].Centroid[a]);
                }
            Balls = parallel;
            MaxMoveSinceSearch = maxParallel;
            DEM_Cal_Movement();
            parallel = Balls;
            maxParallel = MaxMoveSinceSearch;
            Balls = serial;
            MaxMoveSinceSearch = maxSerial;
            ASSERT_EQ(DEM_Cal_Movement_Serial(), 0);
            serial = Balls;
            maxSerial = MaxMoveSinceSearch;
        }
        const auto same = [](const double* a, const double* b) {
            return std::memcmp(a, b, 3 * sizeof(double)) == 0;
        };
        for (std::size_t i = 0; i < start.size(); ++i) {
            EXPECT_TRUE(same(parallel[i].Velocity, serial[i].Velocity))
                << i << " " << cs.alpha << " " << cs.steps;
            EXPECT_TRUE(same(parallel[i].Centroid, serial[i].Centroid))
                << i << " " << cs.alpha << " " << cs.steps;
            EXPECT_TRUE(same(parallel[i].Displace, serial[i].Displace)) << i;
            EXPECT_TRUE(same(parallel[i].DeltDisp, serial[i].DeltDisp)) << i;
            EXPECT_TRUE(same(parallel[i].Acceleration, serial[i].Acceleration)) << i;
            EXPECT_EQ(parallel[i].SearchDisp, serial[i].SearchDisp) << i;
        }
        EXPECT_EQ(maxParallel, maxSerial);
        EXPECT_GT(maxSerial, 0.0);
        // The switched-off particle stays where it was.
        EXPECT_TRUE(same(serial[4].Centroid, start[4].Centroid));
    }
}

// A free particle under a gathered force F alone: a = F / Mass (not over the density), the
// loads only count in the external sum, InternalForceShow is left; all axes fixed leaves the
// ratio at U / 1e-6 = 0.
TEST_F(SerialMovement, ForceOverMassAndTheRatio) {
    If_Virtural_Mass = 0;
    Time_Step = 1e-3;
    const double c[3] = {0, 0, 0};
    Ball b = Ball_Make(c, 0.01, 2, 1);
    b.Mass = 4.0;
    b.Cold().Density = 2650.0;
    b.LocalDamp = 0.0;
    b.InternalForce[0] = 8.0;
    b.Gravity[2] = -39.24;
    b.InternalForceShow[1] = 5.0;
    Balls = {b};
    ASSERT_EQ(DEM_Cal_Movement_Serial(), 0);
    EXPECT_EQ(Balls[0].Acceleration[0], 2.0);
    EXPECT_EQ(Balls[0].Acceleration[2], 0.0);
    EXPECT_DOUBLE_EQ(Balls[0].Velocity[0], 2e-3);
    EXPECT_DOUBLE_EQ(Balls[0].Centroid[0], 2e-6);
    EXPECT_EQ(Balls[0].InternalForce[0], 0.0);
    EXPECT_EQ(Balls[0].InternalForceShow[1], 5.0);
    EXPECT_DOUBLE_EQ(Particle_Unbal_Ratio, 8.0 / 39.24);
    for (int a = 0; a < 3; ++a) Balls[0].IfFixVel[a] = 1;
    Balls[0].InternalForce[0] = 8.0;
    ASSERT_EQ(DEM_Cal_Movement_Serial(), 0);
    EXPECT_EQ(Particle_Unbal_Ratio, 0.0);
}

TEST_F(SerialMovement, ANaNForceStopsTheRun) {
    Time_Step = 1e-3;
    const double c[3] = {0, 0, 0};
    Ball b = Ball_Make(c, 0.01, 2, 1);
    b.Mass = 1.0;
    b.InternalForce[0] = std::nan("");
    Balls = {b};
    Stop_Cal = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(DEM_Cal_Movement_Serial(), tovrix::ID_OK);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::isnan(Particle_Unbal_Ratio));
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_EQ(Cal_Converge_State, -1);
}

}  // namespace
