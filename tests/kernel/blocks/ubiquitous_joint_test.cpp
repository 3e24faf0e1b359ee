/*
 * Feeds trial stresses to the joint return and checks the stress it writes back in place, the
 * yield mode it returns, the failure state and the counters. Tension is positive. The state goes
 * in as well as out, so a test can start from a joint that has already failed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/blocks/stress_update.h"

namespace {

constexpr double K = 5e9, G = 3e9;
// Rows are the two in-plane axes, then the joint normal. Here the normal is z, so s[2] acts across
// the joint and s[4], s[5] are the shears on it.
const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

double Tan(double deg) {
    return std::tan(deg * M_PI / 180.0);
}

TEST(UbiquitousJoint, ShearReturnLandsOnTheJointStrength) {
    const UbiJointParams joint{2e5, 1e5, 30.0, kIdentity};
    double s[6] = {-1e6, -1e6, -1e6, 0, 6e5, 8e5};  // tau on the joint = 1e6
    int state = 0;
    FailCounters n;
    EXPECT_EQ(Ubiquitous_Joint_Return(joint, kUbJointIdeal, K, G, state, s, n), YieldMode::Shear);
    const double tau = std::hypot(s[4], s[5]);
    // Compression is negative, so the minus sign adds friction: 2e5 + 1e6 * tan 30 = 7.77e5, below
    // the trial 1e6.
    EXPECT_NEAR(tau, 2e5 - s[2] * Tan(30.0), 1e-6 * 1e6);
    EXPECT_NEAR(s[4] / s[5], 0.75, 1e-12);  // direction of slip kept
    EXPECT_EQ(state, 2);
    EXPECT_EQ(n.shear, 1);
    EXPECT_EQ(s[3], 0.0);  // in-plane shear untouched
}

TEST(UbiquitousJoint, TensionAcrossTheJoint) {
    const UbiJointParams joint{2e5, 1e5, 30.0, kIdentity};
    double s[6] = {0, 0, 5e5, 0, 0, 0};
    int state = 0;
    FailCounters n;
    EXPECT_EQ(Ubiquitous_Joint_Return(joint, kUbJointIdeal, K, G, state, s, n), YieldMode::Tension);
    EXPECT_NEAR(s[2], 1e5, 1e-6);
    const double a1 = K + 4 * G / 3, a2 = K - 2 * G / 3;
    // The cut of 4e5 across the joint is elastic, so the lateral stress follows by a2 / a1 = 3e9 /
    // 9e9, giving -1.33e5.
    EXPECT_NEAR(s[0], -4e5 * a2 / a1, 1e-6);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(n.tension, 1);
}

TEST(UbiquitousJoint, BrittleSetKeepsOnlyFriction) {
    const UbiJointParams joint{2e5, 1e5, 30.0, kIdentity};
    for (int mode : {kUbJointBrittle, kUbJointIdeal}) {
        SCOPED_TRACE(mode);
        int state = 2;  // failed in an earlier cycle
        double s[6] = {-1e6, -1e6, -1e6, 0, 0, 1e6};
        FailCounters n;
        Ubiquitous_Joint_Return(joint, mode, K, G, state, s, n);
        // The trial shear of 1e6 exceeds both strengths, 5.77e5 without cohesion and 7.77e5 with
        // it, so both modes slip.
        const double strength = (mode == kUbJointBrittle ? 0.0 : 2e5) - s[2] * Tan(30.0);
        EXPECT_NEAR(std::fabs(s[5]), strength, 1e-6 * 1e6);
        EXPECT_EQ(state, 2);  // first failure code is kept
    }
    // Brittle and failed in tension: no tensile strength left.
    int state = 1;
    // 1e3 is far below the intact tensile strength of 1e5; only the earlier failure makes it
    // yield.
    double s[6] = {0, 0, 1e3, 0, 0, 0};
    FailCounters n;
    EXPECT_EQ(Ubiquitous_Joint_Return(joint, kUbJointBrittle, K, G, state, s, n), YieldMode::Tension);
    EXPECT_NEAR(s[2], 0.0, 1e-9);
}

TEST(UbiquitousJoint, TiltedJointWorksInItsFrame) {
    // Joint normal (0, 0.6, 0.8) with in-plane axes (1,0,0) and (0, 0.8, -0.6).
    const double frame[9] = {1, 0, 0, 0, 0.8, -0.6, 0, 0.6, 0.8};
    const UbiJointParams joint{1e5, 5e4, 25.0, frame};
    double s[6] = {-2e6, -3e6, -1e6, 0, 1.5e6, 0};
    int state = 0;
    FailCounters n;
    ASSERT_EQ(Ubiquitous_Joint_Return(joint, kUbJointIdeal, K, G, state, s, n), YieldMode::Shear);
    double local[6];
    // The return leaves s in global axes, so the strength check needs the joint's components.
    Rotate_Stress_To_Frame(frame, s, local);
    EXPECT_NEAR(std::hypot(local[4], local[5]), 1e5 - local[2] * Tan(25.0), 1e-6 * 3e6);
    // Intact joint inside its strength: nothing changes.
    double quiet[6] = {-2e6, -2e6, -2e6, 0, 0, 0};
    int qs = 0;
    // Equal normal stresses give no shear on any plane, whatever the tilt.
    EXPECT_EQ(Ubiquitous_Joint_Return(joint, kUbJointBrittle, K, G, qs, quiet, n), YieldMode::Elastic);
    EXPECT_EQ(qs, 0);
}

}  // namespace
