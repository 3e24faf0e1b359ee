// "pa_" monitor values: a disc falling from rest under g reads pa_yvel = -g t after every step
// (the explicit step gives v_n = -g n dt exactly), pa_ydis its displacement, pa_kinetic_energy
// m v^2 / 2; an unknown key is refused when the monitor is set up and stops the run at output; the monitor
// file writer records -g t at every monitored cycle. History regions over a uniform lattice (by group, box or
// sphere) average to the lattice's common value and sum to count times it; a switched-off particle is never
// counted.
#include "kernel/particles/particle_monitors.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/core/modules.h"
#include "kernel/output/monitors.h"
#include "kernel/output/region_monitors.h"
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
    Monitor_Iter = 5;
    int recorded = 0;
    for (int n = 1; n <= 50; ++n) {
        partfix::Cycle();
        const double v = kelmor::Call_Hook<kelmor::Hook::Particle_Monitor_Value>(0, "pa_yvel");
        EXPECT_NEAR(v / (-g * Time_Now), 1.0, 1e-9) << n;
        // What the history writer records at its monitored cycles.
        kelmor::Call_Hook<kelmor::Hook::WriteMonitorRecords>(nullptr);
        double last = 0.0;
        if (n % 5 != 0) continue;
        ASSERT_TRUE(kelmor::Call_Hook<kelmor::Hook::Monitor_Last_Value>(0, &last));
        ++recorded;
        EXPECT_NEAR(last / (-g * Time_Now), 1.0, 1e-9) << n;
    }
    EXPECT_EQ(recorded, 10);
    const double v = Balls[0].Velocity[1];
    EXPECT_EQ(Ball_Get_Monitor_Value("pa_ydis", 0), Balls[0].Displace[1]);
    EXPECT_NEAR(Ball_Get_Monitor_Value("pa_kinetic_energy", 0), 0.5 * Balls[0].Mass * v * v, 1e-15);
    EXPECT_NEAR(Ball_Get_Monitor_Value("pa_in_angle", 0), 0.0, 1e-12);
    testing::internal::CaptureStderr();
    EXPECT_NE(monitor("particle", "pa_nothing", 0, 0, 0), 0);
    EXPECT_EQ(Ball_Get_Monitor_Value("pa_nothing", 0), 0.0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Stop_Cal, 1);
    Stop_Cal = 0;
}

TEST(ParticleMonitors, RegionsOverAUniformLatticeReadItsCommonValue) {
    partfix::Reset();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const int k = partfix::Add(2, 0.05 + 0.01 * ((i + j) % 3), 0.2 * i, 0.2 * j, 0.0, 2);
            Balls[static_cast<std::size_t>(k)].Velocity[1] = -1.25;
        }
    partfix::Add(2, 0.05, 0.3, 0.3, 0.0, 1);  // another group, inside the box and the sphere
    Balls.back().Velocity[1] = 7.0;
    partfix::Add(2, 0.05, 0.1, 0.1, 0.0, 2);  // switched off
    Balls.back().Velocity[1] = 9.0;
    Balls.back().Model = 0;
    partfix::Material(2500, 1e8, 0.25, 0, 0, 0, 0, 0);
    Empty_Hist_Region_List();
    const double group[6] = {2.7, 2.2, 0, 0, 0, 0};  // bounds swapped and truncated: 2 .. 2
    const double box[6] = {-0.01, 0.61, -0.01, 0.61, -1, 1};
    ASSERT_EQ(SetHistReginInfo("particle", "pa_yvel", 2, 1, 3, group), 0);
    ASSERT_EQ(SetHistReginInfo("particle", "pa_yvel", 2, 2, 3, group), 0);
    ASSERT_EQ(SetHistReginInfo("particle", "pa_yvel", 1, 1, 1, box), 0);
    EXPECT_NEAR(HistRegion_Value(0), -1.25, 1e-12);
    EXPECT_NEAR(HistRegion_Value(1), 16 * -1.25, 1e-12);
    // The box also holds the particle of group 1: the volume-weighted mean.
    const double w = 4.0 / 3.0 * partfix::Pi * 0.05 * 0.05 * 0.05;
    double W = w, S = 7.0 * w;
    for (std::size_t k = 0; k < 16; ++k) {
        const double r = Balls[k].Rad;
        W += 4.0 / 3.0 * partfix::Pi * r * r * r;
        S += -1.25 * 4.0 / 3.0 * partfix::Pi * r * r * r;
    }
    EXPECT_NEAR(HistRegion_Value(2), S / W, 1e-12);
    Empty_Hist_Region_List();
}

}  // namespace
