// "pa_" monitor values: a disc falling from rest under g reads pa_yvel = -g t after every step
// (the explicit step gives v_n = -g n dt exactly), pa_ydis its displacement, pa_kinetic_energy
// m v^2 / 2; the continuum keys are refused when the monitor is set up, an unknown key stops
// the run.
#include "kernel/particles/particle_monitors.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/core/modules.h"
#include "kernel/output/monitors.h"
#include "particle_fixture.h"

namespace {

TEST(ParticleMonitors, FallingDiscReadsMinusGT) {
    partfix::Reset();
    const double g = 9.8;
    Gravity[1] = -g;
    partfix::Add(1, 0.01, 0, 0, 0);
    partfix::Material(2500, 1e8, 0.25, 0, 0, 0, 0, 0);
    Time_Step = 1e-4;
    ASSERT_EQ(monitor("particle", "pa_yvel", 0, 0, 0), 0);
    for (int n = 1; n <= 50; ++n) {
        partfix::Cycle();
        const double v = kelmor::Call_Hook<kelmor::Hook::Particle_Monitor_Value>(0, "pa_yvel");
        EXPECT_NEAR(v / (-g * Time_Now), 1.0, 1e-9) << n;
    }
    const double v = Balls[0].Velocity[1];
    EXPECT_EQ(Ball_Get_Monitor_Value("pa_ydis", 0), Balls[0].Displace[1]);
    EXPECT_NEAR(Ball_Get_Monitor_Value("pa_kinetic_energy", 0), 0.5 * Balls[0].Mass * v * v, 1e-15);
    EXPECT_NEAR(Ball_Get_Monitor_Value("pa_in_angle", 0), 0.0, 1e-12);
    testing::internal::CaptureStderr();
    EXPECT_NE(monitor("particle", "pa_pcmm_pressure", 0, 0, 0), 0);
    EXPECT_EQ(Ball_Get_Monitor_Value("pa_nothing", 0), 0.0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Stop_Cal, 1);
    Stop_Cal = 0;
}

}  // namespace
