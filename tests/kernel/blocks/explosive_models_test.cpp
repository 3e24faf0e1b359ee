/*
 * Checks closed-form detonation and gas-pressure formulas against values worked out by hand. Every
 * input is passed as an argument, so the tests need no mesh or settings and can run in any order.
 * Inputs are chosen to hit branch points: no ignition point, a completed burn, the volume where
 * one exponent hands over to another.
 */
#include "kernel/blocks/explosive_models.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ExplosiveModels, ArrivalByTheNearestIgnitionPoint) {
    const double point[3] = {3, 4, 0};
    const double fire[6] = {0, 0, 0, 3, 4, 12};
    // The point lies 5 from the first ignition point and 12 from the second; the smaller distance
    // over speed 1000 gives 5e-3.
    EXPECT_DOUBLE_EQ(Detonation_Arrival_Time(point, fire, 2, 1000), 5e-3);
    EXPECT_DOUBLE_EQ(Detonation_Arrival_Time(point, fire + 3, 1, 1000), 12e-3);
    // With no ignition point the distance stays at 1e20, so the arrival is 1e17.
    EXPECT_DOUBLE_EQ(Detonation_Arrival_Time(point, nullptr, 0, 1000), 1e20 / 1000);
}

// The burn time does not depend on the unit of length: 1 m^3 and (100 cm)^3 burn alike.
TEST(ExplosiveModels, BurnFractionOverACharacteristicLength) {
    // The flag picks the root: the cube root of 8 is 2, the square root of 9 is 3.
    EXPECT_DOUBLE_EQ(Burn_Length(8.0, false), 2.0);
    EXPECT_DOUBLE_EQ(Burn_Length(9.0, true), 3.0);
    const double metres = Burn_Fraction(4000, 1e-4, Burn_Length(1.0, false));
    const double centimetres = Burn_Fraction(4000 * 100, 1e-4, Burn_Length(1e6, false));
    EXPECT_NEAR(metres, centimetres, 1e-15);
    EXPECT_DOUBLE_EQ(metres, 2 * 4000 * 1e-4 / 3);
    // Full burn at 2 D t >= 3 L.
    EXPECT_EQ(Burn_Fraction(4000, 3.0 / 8000, 1.0), 1.0);
    // Uncapped, this would be 2 * 4000 / 3, about 2667; the fraction must stop at 1.
    EXPECT_EQ(Burn_Fraction(4000, 1.0, 1.0), 1.0);
}

TEST(ExplosiveModels, LeakageIsOneAtTheArrivalAndDecays) {
    EXPECT_EQ(Gas_Leak_Factor(0.0, 0.1, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(Gas_Leak_Factor(0.1, 0.1, 3.0), std::exp(-1.0));
    EXPECT_LT(Gas_Leak_Factor(0.2, 0.1, 1.0), Gas_Leak_Factor(0.1, 0.1, 1.0));
}

TEST(ExplosiveModels, LandauTwoBranches) {
    const LandauConstants c{1000, 4000, 4e6, 3.0, 1.4};
    const double A = 1000 * 4000.0 * 4000 / 8;
    EXPECT_DOUBLE_EQ(Landau_Eos_Pressure(c, 1.0, 1.0), A);
    // Halving the volume multiplies the pressure by 2^3, the first exponent being 3.
    EXPECT_DOUBLE_EQ(Landau_Eos_Pressure(c, 1.0, 0.5), A * 8);
    // Beyond V_k = B^(-1/gamma1) V0 the second exponent: p ~ V^-gamma2, continuous at V_k.
    const double w = 0.4 / 1.6, B = std::pow(std::fabs(2 * 4e6 * 1000 / A - 1) * w, 1.5);
    // Here A = 2e9 and B = (3 * 0.25)^1.5, about 0.65, which puts vk near 1.155.
    const double vk = std::pow(B, -1.0 / 3.0);
    EXPECT_NEAR(Landau_Eos_Pressure(c, 1.0, vk * (1 + 1e-12)), B * A, B * A * 1e-9);
    EXPECT_NEAR(Landau_Eos_Pressure(c, 1.0, 2 * vk), B * A * std::pow(0.5, 1.4), B * A * 1e-12);
    // Equal exponents take w = 1e10 instead of dividing by zero.
    EXPECT_TRUE(std::isfinite(Landau_Eos_Pressure({1000, 4000, 4e6, 3.0, 3.0}, 1.0, 1.0)));
}

TEST(ExplosiveModels, JWLTendsToTheIdealGasTerm) {
    const JWLConstants c{3.712e11, 3.231e9, 4.15, 0.95, 0.30, 7e9};
    // At volume 100 the exponentials, exp(-415) and exp(-95), vanish, leaving 2.1e7.
    EXPECT_NEAR(JWL_Eos_Pressure(c, 100.0), 0.30 * 7e9 / 100, 1e-6);
}

TEST(ExplosiveModels, AirAtItsInitialVolumeCarriesP0) {
    EXPECT_EQ(Air_Pressure(101325, 1.4, 2.0, 2.0), 101325);
    EXPECT_NEAR(Air_Pressure(1e5, 1.4, 1.0, 0.9) / 1e5, std::pow(1 / 0.9, 1.4), 1e-14);
}

}  // namespace
