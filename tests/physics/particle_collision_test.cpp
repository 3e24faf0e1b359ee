// Head-on collisions of two particles that meet as contacts found during the run. Linear
// springs (law 2, Kn 2e7 each, so k = Kn / 2 in series and the reduced mass m / 2): contact
// time pi sqrt(mu / k), largest overlap v sqrt(mu / k) for the approach speed v, restitution 1
// without damping and exp(-pi z / sqrt(1 - z^2)) with z = sqrt(2) x the damping ratio. Hertz
// spheres: K = 4/3 E* sqrt(R*), largest overlap (5 mu v^2 / 4K)^(2/5), peak force K d^1.5,
// contact time 2 d / v x Gamma(1.4) Gamma(0.5) / Gamma(0.9).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "particle_fixture.h"

namespace {

using partfix::Pi;

struct Collision {
    double contactTime = 0.0;
    double maxOverlap = 0.0;
    double maxForce = 0.0;
    double restitution = 0.0;
    bool initialContact = true;
};

// Runs until the particles have separated after touching; the approach speed is 2 v0.
Collision Collide(double v0, int maxCycles) {
    Balls[0].Velocity[0] = v0;
    Balls[1].Velocity[0] = -v0;
    Collision r;
    bool touched = false;
    int touching = 0;
    for (int k = 0; k < maxCycles; ++k) {
        partfix::Cycle();
        const double overlap = -partfix::Gap(0, 1);
        if (overlap > 0.0) {
            touched = true;
            ++touching;
            r.maxOverlap = std::max(r.maxOverlap, overlap);
            r.maxForce = std::max(r.maxForce, std::fabs(Balls[0].InternalForceShow[0]));
        } else if (touched) {
            break;
        }
    }
    r.contactTime = touching * Time_Step;
    r.restitution = (Balls[1].Velocity[0] - Balls[0].Velocity[0]) / (2.0 * v0);
    r.initialContact = Balls[0].PP().empty() || Balls[0].PP()[0].IfIniContact == 1;
    return r;
}

void Two_Discs(double viscDamp) {
    partfix::Reset();
    Time_Step = 1e-6;
    partfix::Add(1, 0.01, -0.0125, 0.0, 0.0);
    partfix::Add(1, 0.01, 0.0125, 0.0, 0.0);
    partfix::Material(2500.0, 1e7, 0.25, 0, 0, 0, 0.0, viscDamp);
    Ball_Set_Single_Prop("Kn", 2e7, 1, 1);
    Ball_Set_Model(PModel_BrittleMC, 1, 1);
}

class DiscCollision : public ::testing::TestWithParam<int> {};

TEST_P(DiscCollision, LinearSpringsGiveTheHarmonicContact) {
    Two_Discs(0.0);
    If_Particle_NForce_Incremental = static_cast<uint8_t>(GetParam());
    ASSERT_TRUE(Balls[0].PP().empty());
    const double m = Pi * 1e-4 * 2500.0;
    const double mu = m / 2.0, k = 1e7;
    const Collision c = Collide(0.5, 20000);
    EXPECT_FALSE(c.initialContact);
    EXPECT_NEAR(c.contactTime / (Pi * std::sqrt(mu / k)), 1.0, 0.005);
    EXPECT_NEAR(Pi * std::sqrt(mu / k), 6.2256e-4, 1e-7);
    EXPECT_NEAR(c.maxOverlap / (1.0 * std::sqrt(mu / k)), 1.0, 0.01);
    EXPECT_NEAR(c.restitution, 1.0, 1e-3);
}

TEST_P(DiscCollision, DashpotGivesTheRestitutionOfItsDampingRatio) {
    Two_Discs(0.1);
    If_Particle_NForce_Incremental = static_cast<uint8_t>(GetParam());
    const double z = std::sqrt(2.0) * 0.1;
    const double expected = std::exp(-Pi * z / std::sqrt(1.0 - z * z));
    EXPECT_NEAR(expected, 0.638, 1e-3);
    const Collision c = Collide(0.5, 20000);
    EXPECT_NEAR(c.restitution / expected, 1.0, 0.02);
}

INSTANTIATE_TEST_SUITE_P(NormalForceModes, DiscCollision, ::testing::Values(0, 1));

TEST(HertzCollision, SteelSpheresFollowHertz) {
    partfix::Reset();
    Time_Step = 1e-8;
    Contact_Detect_Tol = 1e-5;
    partfix::Add(2, 0.01, -0.01001, 0.0, 0.0);
    partfix::Add(2, 0.01, 0.01001, 0.0, 0.0);
    partfix::Material(7800.0, 2e11, 0.3, 0, 0, 0, 0.0, 0.0);
    Ball_Set_Model(PModel_Hertz, 1, 1);
    ASSERT_TRUE(Balls[0].PP().empty());
    const double m = 4.0 / 3.0 * Pi * 1e-6 * 7800.0, mu = m / 2.0;
    const double Estar = 2e11 / (2.0 * (1.0 - 0.09)), K = 4.0 / 3.0 * Estar * std::sqrt(0.005);
    const double v = 1.0;
    const double dmax = std::pow(5.0 * mu * v * v / (4.0 * K), 0.4);
    const double tc = 2.0 * dmax / v * std::tgamma(1.4) * std::tgamma(0.5) / std::tgamma(0.9);
    EXPECT_NEAR(dmax, 2.0791e-5, 1e-8);
    EXPECT_NEAR(tc, 6.119e-5, 1e-8);
    const Collision c = Collide(0.5, 100000);
    EXPECT_FALSE(c.initialContact);
    EXPECT_NEAR(c.maxOverlap / dmax, 1.0, 0.01);
    EXPECT_NEAR(c.maxForce / (K * std::pow(dmax, 1.5)), 1.0, 0.01);
    EXPECT_NEAR(K * std::pow(dmax, 1.5), 982.2, 1.0);
    EXPECT_NEAR(c.contactTime / tc, 1.0, 0.01);
    EXPECT_NEAR(c.restitution, 1.0, 1e-3);
}

}  // namespace
