/*
 * Checks the Drucker-Prager cone fits and the return of a trial stress to the cone f = tau + q p -
 * k, with tension positive. The fit test pins q and k for each option; the others build trial
 * stresses from those values and look at the reported mode, the returned stress and the failure
 * counters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/blocks/stress_update.h"

namespace {

constexpr double K = 5e9, G = 3e9, kC = 1e6, kPhi = 30.0;

// The square root of J2, from the order xx, yy, zz, xy, yz, xz. A pure shear t gives exactly t.
double Tau(const double s[6]) {
    const double m = (s[0] + s[1] + s[2]) / 3;
    return std::sqrt(0.5 * ((s[0] - m) * (s[0] - m) + (s[1] - m) * (s[1] - m) + (s[2] - m) * (s[2] - m)) +
                     s[3] * s[3] + s[4] * s[4] + s[5] * s[5]);
}

TEST(DruckerPrager, Fits) {
    // sin 30 = 1/2, cos 30 = sqrt(3)/2.
    const DruckerPragerFit outer = Drucker_Prager_Fit(1, kC, kPhi, kPhi);
    EXPECT_NEAR(outer.qPhi, 3.0 / (std::sqrt(3.0) * 3.5), 1e-12);
    EXPECT_NEAR(outer.kPhi, 3.0 * std::sqrt(3.0) * kC / (std::sqrt(3.0) * 3.5), 1e-6);
    EXPECT_NEAR(outer.qPsi, outer.qPhi, 1e-12);
    const DruckerPragerFit inner = Drucker_Prager_Fit(3, kC, kPhi, 0.0);
    EXPECT_NEAR(inner.qPhi, 3.0 / (std::sqrt(3.0) * 2.5), 1e-12);
    EXPECT_NEAR(inner.kPhi, 1.2 * kC, 1e-6);
    EXPECT_EQ(inner.qPsi, 0.0);
    // An option outside the known ones gets the fit of option 3.
    const DruckerPragerFit other = Drucker_Prager_Fit(7, kC, kPhi, 0.0);
    EXPECT_EQ(other.qPhi, inner.qPhi);
    EXPECT_EQ(other.kPhi, inner.kPhi);
    // Option 2 lies between the other two, with q about 0.533.
    const DruckerPragerFit area = Drucker_Prager_Fit(2, kC, kPhi, 0.0);
    const double d = std::sqrt(2 * std::sqrt(3.0) * M_PI * (9 - 0.25));
    EXPECT_NEAR(area.qPhi, 3 * std::sqrt(3.0) / d, 1e-12);
}

// Compression raises the yield shear: for option 1 at -5e6 it is 8.57e5 + 0.495 x 5e6 = 3.33e6.
// The tension strength of 1e9 is limited to the apex, 1.73e6, still above the trial means, so
// shear decides.
TEST(DruckerPrager, YieldOnsetAndReturnToTheCone) {
    for (int option : {1, 2, 3}) {
        for (double psi : {0.0, 15.0}) {
            SCOPED_TRACE(option * 100 + psi);
            const DruckerPragerParams p{K, G, kC, kPhi, psi, 1e9, option};
            const DruckerPragerFit fit = Drucker_Prager_Fit(option, kC, kPhi, psi);
            for (double pressure : {0.0, -5e6}) {
                // Pure shear on top of a pressure: f = tau + q p - k.
                const double tauY = fit.kPhi - fit.qPhi * pressure;
                for (double f : {1 - 1e-9, 1 + 1e-9}) {
                    double s[6] = {pressure, pressure, pressure, tauY * f, 0, 0};
                    FailCounters n;
                    const YieldMode m = Drucker_Prager_Return(p, s, n);
                    EXPECT_EQ(m, f < 1 ? YieldMode::Elastic : YieldMode::Shear);
                }
                double s[6] = {pressure - 1e6, pressure + 2e6, pressure, tauY * 2, 1e5, -3e5};
                FailCounters n;
                ASSERT_EQ(Drucker_Prager_Return(p, s, n), YieldMode::Shear);
                // The mean is taken again from the returned stress, because dilation can move it.
                const double m = (s[0] + s[1] + s[2]) / 3;
                EXPECT_NEAR(Tau(s) + fit.qPhi * m - fit.kPhi, 0.0, 1e-8 * tauY);
                EXPECT_EQ(n.shear, 1);
            }
        }
    }
}

// The trial mean of 9e5 drops to 2e5, so each normal stress falls by 7e5 and their differences
// stay.
TEST(DruckerPrager, TensionMovesTheMeanStressToTheCutOff) {
    const DruckerPragerParams p{K, G, kC, kPhi, 0.0, 2e5, 1};
    double s[6] = {1e6, 8e5, 9e5, 1e4, 0, 0};
    FailCounters n;
    EXPECT_EQ(Drucker_Prager_Return(p, s, n), YieldMode::Tension);
    EXPECT_NEAR((s[0] + s[1] + s[2]) / 3, 2e5, 1e-6);
    EXPECT_NEAR(s[0] - s[1], 2e5, 1e-6);  // deviator kept
    EXPECT_EQ(n.tension, 1);

    // A strength above k/q is limited to the apex k/q.
    const DruckerPragerParams high{K, G, kC, kPhi, 0.0, 1e12, 1};
    const DruckerPragerFit fit = Drucker_Prager_Fit(1, kC, kPhi, 0.0);
    // The apex is c / tan 30 = 1.73e6, far below this trial of 1e7.
    double h[6] = {1e7, 1e7, 1e7, 0, 0, 0};
    Drucker_Prager_Return(high, h, n);
    EXPECT_NEAR(h[0], fit.kPhi / fit.qPhi, 1e-6 * h[0]);
}

// Here tau is 5.1e5 and the mean -1.5e6, well inside the cone. The comparison is exact because an
// elastic point must come back untouched, without rounding.
TEST(DruckerPrager, ElasticInsideTheCone) {
    const DruckerPragerParams p{K, G, kC, kPhi, 0.0, 1e5, 1};
    double s[6] = {-1e6, -2e6, -1.5e6, 1e5, 0, 0};
    const double before[6] = {-1e6, -2e6, -1.5e6, 1e5, 0, 0};
    FailCounters n;
    EXPECT_EQ(Drucker_Prager_Return(p, s, n), YieldMode::Elastic);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s[i], before[i]);
}

}  // namespace
