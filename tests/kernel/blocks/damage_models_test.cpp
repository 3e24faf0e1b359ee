#include "kernel/blocks/damage_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kernel/blocks/block_element.h"
#include "kernel/setup/material_tables.h"

namespace {

class DamageModels : public ::testing::Test {
protected:
    void SetUp() override {
        e.Young = 1e10;
        e.Poisson = 0.25;
        e.Density = 2500;
        e.Bulk = e.MatCold().Bulk0 = e.Young / (3 * (1 - 2 * e.Poisson));
        e.Shear = e.MatCold().Shear0 = e.Young / (2 * (1 + e.Poisson));
        e.Cohesion = 1e6;
        e.FrictionAngle = 30;
        e.MatCold().Tension0 = 1e6;
    }
    DamageContext Context() { return {&e, 1e-3, 0.01, 1, 1.0}; }
    BlockElement e;
    const double L[9] = {};
};

// TCK under compression (volumetric strain not positive) never damages: the elastic-plastic
// branch on K0 and G0 with the current damage.
TEST_F(DamageModels, TCKDoesNotDamageInCompression) {
    const TCKUSMat m{1e6, 1.0, 1e20, 6.0, 1.0};
    double strain[6] = {}, stress[6] = {}, state[6] = {0, 0.2, 0, 0, 0, 0};
    FailCounters n;
    const double de[6] = {-1e-5, -1e-5, -1e-5, 0, 0, 0};
    TCK_KUS_Stress_Update(Context(), m, false, L, de, strain, stress, state, n);
    EXPECT_EQ(state[0], 0.0);
    EXPECT_EQ(state[1], 0.2);
    EXPECT_EQ(n.tension, 0);
    EXPECT_NEAR(stress[0], 3 * e.MatCold().Bulk0 * -1e-5, 1e-3);
    EXPECT_EQ(e.Bulk, e.MatCold().Bulk0);
}

// Extension grows the crack density; the secant branch degrades K and G, never below the
// residual share. KUS at D = 1 produces no crack density and stops damaging.
TEST_F(DamageModels, CrackDensityDegradesTheModuliToTheResidualShare) {
    const TCKUSMat m{1e6, 1.0, 1e30, 2.0, 1.0};
    double strain[6] = {}, stress[6] = {}, state[6] = {};
    FailCounters n;
    const double de[6] = {1e-3, 1e-3, 1e-3, 0, 0, 0};
    TCK_KUS_Stress_Update(Context(), m, false, L, de, strain, stress, state, n);
    EXPECT_EQ(n.tension, 1);
    EXPECT_GT(state[0], 0.0);
    EXPECT_EQ(state[1], 1.0);  // clamped
    EXPECT_DOUBLE_EQ(e.Bulk, 0.01 * e.MatCold().Bulk0);
    EXPECT_DOUBLE_EQ(e.Shear, 0.01 * e.MatCold().Shear0);
    EXPECT_NEAR(stress[0], 3 * e.Bulk * 1e-3, 1e-6);
    double s2[6] = {}, st2[6] = {0, 1.0, 0, 0, 0, 0}, strain2[6] = {};
    FailCounters n2;
    TCK_KUS_Stress_Update(Context(), m, true, L, de, strain2, s2, st2, n2);
    EXPECT_EQ(st2[0], 0.0);
    EXPECT_EQ(n2.tension, 0);
}

// Young below the threshold ln(1 + T0/E) is Drucker-Prager without a tension branch on K0, G0
// with the cohesion (1 - D) c; above it the damage driver grows at rate q1 (excess)^q2.
TEST_F(DamageModels, YoungDamageAboveItsStrainThreshold) {
    double strain[6] = {}, stress[6] = {}, state[6] = {};
    FailCounters n;
    const double small[6] = {5e-5, 0, 0, 0, 0, 0};  // ln(1.00005) < ln(1.0001)
    Young_Damage_Update(Context(), 2.0, 1.0, L, small, strain, stress, state, n);
    EXPECT_EQ(state[0], 0.0);
    EXPECT_NEAR(stress[0], (e.MatCold().Bulk0 + 4 * e.MatCold().Shear0 / 3) * 5e-5, 1e-3);
    const double big[6] = {1e-3, 0, 0, 0, 0, 0};
    Young_Damage_Update(Context(), 2.0, 1.0, L, big, strain, stress, state, n);
    const double excess = std::log1p(1.05e-3) - std::log1p(1e-4);
    EXPECT_NEAR(state[0], 2.0 * excess * 1e-3, 1e-15);
    EXPECT_NEAR(state[1], 1 - std::exp(-state[0] * state[0]), 1e-18);
    EXPECT_EQ(n.tension, 1);
}

TEST_F(DamageModels, MooneyRivlinAtRestAndUnderStretch) {
    const MRMat m{0.3, 0.1, 0, 0, 0, 0, 0, 0, 0, 5.0, 0.2};
    double strain[6] = {}, stress[6] = {}, state[6] = {};
    const double zero[6] = {};
    MR_Stress_Update(m, 1e-3, zero, strain, stress, state);
    for (double s : stress) EXPECT_NEAR(s, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(state[2], 1.0);
    EXPECT_DOUBLE_EQ(state[0], 3.0);
    EXPECT_EQ(state[5], 0.0);  // no rate: R = 1
    // A volume change alone gives the pressure term 2 d (J - 1) x 1e6 on every axis.
    const double e0 = 1e-3, de[6] = {e0, e0, e0, 0, 0, 0};
    double s2[6] = {}, strain2[6] = {}, st2[6] = {};
    MR_Stress_Update(m, 1e-3, de, strain2, s2, st2);
    const double J = std::exp(3 * e0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s2[i], 1e6 * 2 * 5.0 * (J - 1), 1e-3);
    EXPECT_NEAR(st2[2], J, 1e-15);
}

TEST_F(DamageModels, SatRockElasticBelowItsStrength) {
    SatRockMat m{};
    const double values[25] = {1e9,  5e9, 0,    0,   2e9, 0,   0,   0.25, 0.0, 0.1, 1.0, 0.1, 0.0,
                               0.01, 1e7, 1e-8, 0.0, 5e7, 0.0, 0.0, 10,   1.0, 1.0, 0.5, 1.0};
    static_assert(sizeof m == sizeof values);
    std::memcpy(&m, values, sizeof m);
    double strain[6] = {}, stress[6] = {}, state[6] = {};
    const double de[6] = {0, 0, 0, 1e-4, 0, 0};
    SatRock_Stress_Update(Context(), m, de, strain, stress, state);
    EXPECT_NEAR(stress[3], 2 * 1e9 * 1e-4, 1e-3);
    EXPECT_EQ(state[0], 0.0);  // no damage while elastic
    // Far beyond the strength the multiplier grows the damage in proportion (D below P24).
    const double big[6] = {0, 0, 0, 5e-2, 0, 0};
    double s2[6] = {}, strain2[6] = {}, st2[6] = {};
    st2[3] = 1.0;  // a previous effective pressure
    SatRock_Stress_Update(Context(), m, big, strain2, s2, st2);
    EXPECT_GT(st2[0], 0.0);
    EXPECT_GT(st2[1], 0.0);
    for (double s : s2) EXPECT_TRUE(std::isfinite(s));
}

}  // namespace
