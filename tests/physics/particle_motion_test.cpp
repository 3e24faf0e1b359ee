// Free fall of one particle: with dt and g the explicit update gives v_n = n g dt and a drop
// g dt^2 n (n + 1) / 2 after n steps; local damping alpha opposes the motion once it has
// started, so every step after the first accelerates by (1 - alpha) g exactly.
#include <gtest/gtest.h>

#include "particle_fixture.h"

namespace {

TEST(ParticleFreeFall, DropsByTheExplicitSumOfSteps) {
    partfix::Reset();
    Gravity[1] = -9.8;
    Time_Step = 1e-4;
    partfix::Add(2, 0.1, 0.0, 10.0, 0.0);
    partfix::Material(2000.0, 1e8, 0.25, 0, 0, 0, 0.0, 0.0);
    const int n = 10000;
    partfix::Cycle(n);
    const double drop = 9.8 * 1e-8 * n * (n + 1) / 2.0;
    EXPECT_NEAR(drop, 4.900490, 1e-9);
    EXPECT_NEAR((10.0 - Balls[0].Centroid[1]) / drop, 1.0, 1e-9);
    EXPECT_NEAR(Balls[0].Velocity[1], -9.8 * 1e-4 * n, 1e-9);
}

TEST(ParticleFreeFall, LocalDampingOpposesMotionAfterTheFirstStep) {
    partfix::Reset();
    Gravity[1] = -9.8;
    Time_Step = 1e-4;
    partfix::Add(1, 0.1, 0.0, 0.0, 0.0);
    partfix::Material(2000.0, 1e8, 0.25, 0, 0, 0, 0.7, 0.0);
    partfix::Cycle();
    // At rest the damping does nothing: the first step takes the full weight.
    EXPECT_DOUBLE_EQ(Balls[0].Acceleration[1], -9.8);
    for (int k = 0; k < 100; ++k) {
        partfix::Cycle();
        ASSERT_NEAR(Balls[0].Acceleration[1], -0.3 * 9.8, 1e-12) << "step " << k + 2;
    }
    // The axes without load stay at rest, undamped and unmoved.
    EXPECT_EQ(Balls[0].Velocity[0], 0.0);
}

TEST(ParticleMotion, FixedComponentMovesAtItsVelocityWhateverTheLoad) {
    partfix::Reset();
    Gravity[1] = -9.8;
    Time_Step = 1e-3;
    partfix::Add(1, 0.1, 0.0, 0.0, 0.0);
    partfix::Material(2000.0, 1e8, 0.25, 0, 0, 0, 0.0, 0.0);
    Ball_Apply_Fix("y", 2.0, 1, 1);
    partfix::Cycle(10);
    EXPECT_NEAR(Balls[0].Centroid[1], 0.02, 1e-15);
    // All components fixed: nothing is unbalanced.
    EXPECT_EQ(Particle_Unbal_Ratio, 0.0);
}

TEST(ParticleMotion, RunPreCheckRefusesUnsetMaterialNamingTheParticle) {
    partfix::Reset();
    partfix::Add(1, 0.1, 0.0, 0.0, 0.0);
    partfix::Add(1, 0.1, 1.0, 0.0, 0.0);
    Balls[0].Group = 2;
    Ball_Set_Prop(2000.0, 1e8, 0.25, 0, 0, 0, 0.0, 0.0, 1, 1);
    EXPECT_EQ(kelmor::Kernel_Modules().RunPreChecks(), -1);
    Ball_Set_Prop(2000.0, 1e8, 0.25, 0, 0, 0, 0.0, 0.0, 1, 2);
    EXPECT_EQ(kelmor::Kernel_Modules().RunPreChecks(), 0);
    // A calculation type whose step is not built is refused, not run.
    Particle_Cal_Type = 5;
    EXPECT_EQ(kelmor::Kernel_Modules().RunPreChecks(), -1);
}

}  // namespace
