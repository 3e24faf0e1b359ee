// The particles' energies and sorted rows of the post-processing over saved states.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/particles/ball.h"
#include "kernel/solver/saved_state_exports.h"

namespace {

class ParticlePost : public ::testing::Test {
protected:
    void SetUp() override {
        kept = Balls;
        keptGravity[0] = Gravity[0], keptGravity[1] = Gravity[1], keptGravity[2] = Gravity[2];
        keptVirtual = If_Virtural_Mass;
        Balls.clear();
    }
    void TearDown() override {
        Balls = kept;
        ++Particle_Store_Epoch;  // a replaced store
        for (int i = 0; i < 3; ++i) Gravity[i] = keptGravity[i];
        If_Virtural_Mass = keptVirtual;
    }
    std::vector<Ball> kept;
    double keptGravity[3];
    uint8_t keptVirtual;
};

TEST_F(ParticlePost, EnergiesOfAContactPairMovingAndFalling) {
    // Two touching particles pushed together by 10 N along x: each list holds the pair once.
    for (int i = 0; i < 2; ++i) {
        Ball b;
        b.Mass = 2.0;
        b.VMass = 50.0;
        b.Kn = 2e6;  // in series: 1e6
        b.Kt = 4e6;
        b.Velocity[1] = 3.0;
        b.Displace[2] = -0.5;
        PPContact c;
        c.NeighbourID = 1 - i;
        const double frame[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};  // rows t1, t2, n = x
        std::copy(frame, frame + 9, c.LocalCoordSystem);
        c.GlobalForce[0] = i == 0 ? -10.0 : 10.0;
        b.PPList().push_back(c);
        Balls.push_back(b);
    }
    Gravity[0] = 0, Gravity[1] = 0, Gravity[2] = -10;
    If_Virtural_Mass = 0;
    double sums[3];
    kelmor::Call_Hook<kelmor::Hook::Particle_Energy_Sums>(sums);
    EXPECT_NEAR(sums[0], 0.5 * 100.0 / 1e6, 1e-15);    // F^2 / (2 k) once for the pair
    EXPECT_NEAR(sums[1], 2 * 2.0 * 10 * -0.5, 1e-12);  // fallen 0.5 m: m g d lost
    EXPECT_NEAR(sums[2], 2 * 0.5 * 2.0 * 9.0, 1e-12);
    If_Virtural_Mass = 1;
    kelmor::Call_Hook<kelmor::Hook::Particle_Energy_Sums>(sums);
    EXPECT_NEAR(sums[2], 2 * 0.5 * 50.0 * 9.0, 1e-9);
    // A bonded contact with its own stiffness uses it; a switched-off neighbour adds nothing.
    for (Ball& b : Balls) {
        b.PP()[0].IfIniContact = 1;
        b.PP()[0].Kn = 5e5;
        b.PP()[0].Kt = 5e5;
    }
    kelmor::Call_Hook<kelmor::Hook::Particle_Energy_Sums>(sums);
    EXPECT_NEAR(sums[0], 0.5 * 100.0 / 5e5, 1e-15);
    Balls[1].Model = 0;
    kelmor::Call_Hook<kelmor::Hook::Particle_Energy_Sums>(sums);
    EXPECT_EQ(sums[0], 0.0);
}

TEST_F(ParticlePost, SortedRowsByBoxAndGroupWithThePlasticStrain) {
    Ball b;
    b.Young = 1e9;
    b.Poisson = 0.25;
    b.Cold().Stress[0] = -1e6;
    b.Cold().Strain[0] = -2e-3;  // elastic strains -1e-3, 2.5e-4, 2.5e-4: plastic -1e-3, -2.5e-4, -2.5e-4
    b.Group = 3;
    b.Cold().Centroid0[0] = 1.0;
    Balls.push_back(b);
    ParticleSortSelection box;
    const double range[6] = {0.5, 1.5, -1, 1, -1, 1};
    std::copy(range, range + 6, box.box);
    std::vector<std::array<double, 23>> rows;
    kelmor::Call_Hook<kelmor::Hook::Particle_Sorted_Values>(box, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0][9], -1e6, 1e-9);
    const double p[3] = {-1e-3, -2.5e-4, -2.5e-4}, bulk = p[0] + p[1] + p[2], m = bulk / 3;
    EXPECT_NEAR(rows[0][21], bulk, 1e-15);
    EXPECT_NEAR(rows[0][22], std::sqrt((p[0] - m) * (p[0] - m) + 2 * (p[1] - m) * (p[1] - m)), 1e-15);
    ParticleSortSelection groups;
    groups.byBox = false;
    groups.groupLow = 4;
    groups.groupUp = 9;
    kelmor::Call_Hook<kelmor::Hook::Particle_Sorted_Values>(groups, rows);
    EXPECT_TRUE(rows.empty());
}

}  // namespace
