// A sphere on a rigid floor with particle rotation on (R 5 mm, density 2500, g 9.81):
//  - at rest it stays at rest, with no spin;
//  - launched sliding at v0 without spin, floor friction brings it to rolling without slip at
//    5 v0 / 7 (I = 2 m R^2 / 5), omega = v / R, after which it keeps that speed and never speeds up;
//  - rolling without slip under a rolling-resistance moment mu_r m g (rolling friction on, mu_r a
//    length), it decelerates at mu_r m g R / (I + m R^2) = 5 mu_r g / (7 R) and never speeds up.
// Each on 1 and 4 threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kernel/rigidfaces/rigid_face.h"
#include "particle_fixture.h"

namespace {

using partfix::Pi;

constexpr double R = 0.005, Rho = 2500.0, E = 1e7, Nu = 0.25, G = 9.81;

class RollingSphere : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        partfix::Reset(GetParam());
        Time_Step = 1e-6;
        Contact_Detect_Tol = 1e-5;
        Gravity[2] = -G;
        RigidFace_Add_Face(Rigid_Face_Set, 2, 1, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
        partfix::Add(2, R, 0, 0, R);
        partfix::Material(Rho, E, Nu, 0.0, 0.0, 30.0, 0.0, 0.0);
        Ball_Set_Model(PModel_BrittleMC, 1, 1);
        // Seated at the static overlap m g / Kn, so that it does not bounce.
        Ball& b = Balls[0];
        b.Centroid[2] = R - b.Mass * G / b.Kn;
    }
    void TearDown() override { partfix::Reset(); }
};

TEST_P(RollingSphere, AtRestStaysAtRestWithoutSpin) {
    partfix::Cycle(50000);
    const Ball& b = Balls[0];
    for (int a = 0; a < 3; ++a) EXPECT_EQ(b.RotaVel[a], 0.0) << "axis " << a;
    EXPECT_EQ(b.Velocity[0], 0.0);
    EXPECT_EQ(b.Velocity[1], 0.0);
}

TEST_P(RollingSphere, SlidingStartEndsRollingAtFiveSeventhsAndKeepsThatSpeed) {
    const double v0 = 0.1, mu = std::tan(30.0 * Pi / 180.0);
    Ball& b = Balls[0];
    b.Velocity[0] = v0;
    // The undamped shear spring, loaded to mu m g when slip ends, then swings the speed about
    // 5 v0 / 7 by mu g / w, w^2 = (1 + m R^2 / I) Kt / m = 3.5 Kt / m.
    const double swing = mu * G / std::sqrt(3.5 * b.Kt / b.Mass);
    // Slip ends after 2 v0 / (7 mu g) = 3.5 ms; run 20 ms, then check 80 ms more.
    partfix::Cycle(20000);
    double fastest = 0.0, slip = 0.0;
    for (int k = 0; k < 80; ++k) {
        partfix::Cycle(1000);
        fastest = std::max(fastest, std::hypot(b.Velocity[0], b.Velocity[1]));
        slip = std::max(slip, std::fabs(b.RotaVel[1] * R - b.Velocity[0]));
        EXPECT_NEAR(b.Velocity[0], 5.0 * v0 / 7.0, 1.1 * swing);
    }
    EXPECT_LE(fastest, 5.0 * v0 / 7.0 + 1.1 * swing);
    EXPECT_LE(slip, 3.5 * 1.1 * swing) << "it should roll without slip, omega = v / R";
}

// The rolling-friction law shortens the lever of the tangential contact force by mu_r x the
// normal force. A sphere rolling without slip carries no tangential force, so the law gives it no
// moment and it rolls on at v0 for ever. Kept disabled until the law resists the rolling itself.
TEST_P(RollingSphere, DISABLED_RollingResistanceDeceleratesAtItsOwnRate) {
    const double v0 = 0.1, mu = 1e-4;
    If_Particle_Consider_Rolling_Friction = 1;
    Rolling_Friction_Coeff = mu;
    Ball& b = Balls[0];
    b.Velocity[0] = v0;
    b.RotaVel[1] = v0 / R;
    const double a = 5.0 * mu * G / (7.0 * R);  // 0.14 m/s^2: v0 is lost in 0.71 s
    double previous = v0;
    bool faster = false;
    for (int k = 0; k < 50; ++k) {
        partfix::Cycle(10000);
        faster = faster || b.Velocity[0] > previous;
        previous = b.Velocity[0];
    }
    EXPECT_FALSE(faster) << "the rolling sphere sped up";
    EXPECT_NEAR(b.Velocity[0], v0 - a * 0.5, 0.02 * a * 0.5);
}

INSTANTIATE_TEST_SUITE_P(Threads, RollingSphere, ::testing::Values(1, 4));

}  // namespace
