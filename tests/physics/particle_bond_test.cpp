// Bonded particles. A bonded pair pulled apart parts when its normal force reaches the bond's
// strength, A T with A = 2 r per unit thickness for discs and pi r^2 for spheres (r the smaller
// radius), and not before. A column of ten bonded discs on a fixed disc settles, under virtual
// mass and local damping, to a base contact force equal to the weight of the ten discs above.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kernel/core/vector_math.h"
#include "kernel/solver/solve_drivers.h"
#include "particle_fixture.h"

namespace {

using partfix::Pi;

struct PairCase {
    int type;
    int law;
    double strength;  // A T
};

class BondedPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(BondedPair, PartsAtTheBondStrength) {
    const PairCase p = GetParam();
    partfix::Reset();
    If_Particle_Cal_Rolling = 0;
    Time_Step = 1e-4;
    partfix::Add(p.type, 0.005, -0.005, 0.0, 0.0);
    partfix::Add(p.type, 0.008, 0.008, 0.0, 0.0);
    ASSERT_EQ(Balls[0].PP().size(), 1u);
    ASSERT_EQ(Balls[0].PP()[0].IfIniContact, 1);
    partfix::Material(2500.0, 1e8, 0.25, 2e6, 1e12, 30.0, 0.0, 0.0);
    Ball_Set_Model(p.law, 1, 1);
    Ball_Apply_Fix("xyz", -1e-4, 1, 1);
    Balls[1].FixedVel[0] = 1e-4;
    Balls[1].FixedVel[1] = Balls[1].FixedVel[2] = 0.0;
    Balls[0].FixedVel[1] = Balls[0].FixedVel[2] = 0.0;
    double largest = 0.0;
    int failedAt = -1;
    for (int k = 0; k < 40000 && failedAt < 0; ++k) {
        partfix::Cycle();
        const PPContact& c = Balls[0].PP()[0];
        double f[3];
        Mat3_Mul_Vec(c.LocalCoordSystem, c.GlobalForce, f);
        if (c.FailType == 0) {
            largest = std::max(largest, -f[2]);
        } else {
            failedAt = k;
            EXPECT_EQ(c.FailType, 1);
            EXPECT_GT(largest, 0.995 * p.strength);
        }
    }
    ASSERT_GE(failedAt, 0) << "the bond never parted";
    EXPECT_NEAR(largest / p.strength, 1.0, 0.005);
    EXPECT_LE(largest, p.strength);
    EXPECT_EQ(Balls[0].FailType, 1);
}

INSTANTIATE_TEST_SUITE_P(DiscsAndSpheres, BondedPair,
                         ::testing::Values(PairCase{1, PModel_BrittleMC, 2e4},
                                           PairCase{1, PModel_IdealMC, 2e4},
                                           PairCase{2, PModel_BrittleMC, Pi * 25e-6 * 2e6},
                                           PairCase{2, PModel_IdealMC, Pi * 25e-6 * 2e6}));

TEST(BondedPair, SphereStrengthIsPiR2T) {
    EXPECT_NEAR(Pi * 25e-6 * 2e6, 157.08, 0.01);
}

TEST(BondedColumn, SettlesToTheWeightAboveTheBase) {
    partfix::Reset();
    Gravity[1] = -9.8;
    If_Virtural_Mass = 1;
    const double p1[3] = {0, 0, 0}, p2[3] = {0, 0.2, 0};
    ASSERT_EQ(Ball_LineCreat(1, 1, 11, p1, p2), 0);
    ASSERT_EQ(Balls.size(), 11u);
    ASSERT_DOUBLE_EQ(Balls[0].Rad, 0.01);
    Balls[0].Group = 2;
    partfix::Material(2500.0, 1e8, 0.25, 0, 0, 30.0, 0.8, 0.0);
    Ball_Apply_Fix("xyz", 0.0, 2, 2);
    Exit_Iter = 200000;
    ASSERT_EQ(solve(), 0);
    EXPECT_LT(Particle_Unbal_Ratio, UnBalance_Ratio);
    const double weight = 10.0 * Pi * 1e-4 * 2500.0 * 9.8;
    const PPContact& base = Balls[0].PP()[0];
    double f[3];
    Mat3_Mul_Vec(base.LocalCoordSystem, base.GlobalForce, f);
    EXPECT_NEAR(std::fabs(f[2]) / weight, 1.0, 0.005);
}

}  // namespace
