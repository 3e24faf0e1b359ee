/*
 * Pushes stress states through the Mohr-Coulomb return and checks them against closed-form
 * strengths, then checks the plastic strain and strain-rate helpers by hand arithmetic. A test
 * builds its parameters, hands a six-component stress to the return, which corrects it in place,
 * and reads the yield mode and the failure counters. The expected surfaces are recomputed here
 * from principal stresses, so they do not lean on the precomputed parameters. Compression is
 * negative throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kernel/blocks/stress_update.h"

namespace {

constexpr double K = 5e9, G = 3e9;
constexpr double kC = 1e6, kPhi = 30.0;

double Deg(double d) {
    return d * M_PI / 180.0;
}
double NPhi(double phi) {
    return (1 + std::sin(Deg(phi))) / (1 - std::sin(Deg(phi)));
}
// Equals 2c sqrt(Nphi), because cos / (1 - sin) is sqrt(Nphi). With c = 1e6 and phi = 30, Nphi is
// 3 and both forms give about 3.464e6.
double Ucs(double c, double phi) {
    return 2 * c * std::cos(Deg(phi)) / (1 - std::sin(Deg(phi)));
}

// Negative beyond the shear surface, zero on it, positive inside. It relies on the principal
// stresses coming back in ascending order, so v[0] is the most compressive. Unconfined at -4e6 it
// gives -4e6 + 3.464e6 = -0.536e6, which has failed.
double Shear_Yield(const double s[6], double c, double phi) {
    double v[3] = {}, e[9] = {};
    Cal_Principal_Stress(s, v, e);
    return v[0] - v[2] * NPhi(phi) + 2 * c * std::sqrt(NPhi(phi));
}
double Max_Principal(const double s[6]) {
    double v[3] = {}, e[9] = {};
    Cal_Principal_Stress(s, v, e);
    return v[2];
}

TEST(MohrCoulomb, YieldOnsetAtTheAnalyticStrength) {
    struct Case {
        const char* name;
        double confinement;  // lateral stress, compression negative
    };
    const Case cases[] = {{"unconfined", 0.0}, {"confined 2 MPa", -2e6}, {"confined 10 MPa", -1e7}};
    const MohrCoulombParams p = Mohr_Coulomb_Params(K, G, kC, kPhi, 0.0, 1e9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // sigma1 at failure = p Nphi - 2c sqrt(Nphi) for confinement p.
        const double peak = c.confinement * NPhi(kPhi) - 2 * kC * std::sqrt(NPhi(kPhi));
        // One part in 1e9 on either side of the peak brackets the onset. At 2 MPa confinement the
        // peak is -6e6 - 3.464e6 = -9.464e6. The elastic side must leave the stress bit for bit as
        // it was, hence the exact comparison.
        for (double f : {1.0 - 1e-9, 1.0 + 1e-9}) {
            double s[6] = {c.confinement, c.confinement, peak * f, 0, 0, 0};
            const double before[6] = {s[0], s[1], s[2], 0, 0, 0};
            FailCounters n;
            const YieldMode m = Mohr_Coulomb_Return(p, s, n);
            if (f < 1.0) {
                EXPECT_EQ(m, YieldMode::Elastic);
                EXPECT_EQ(n.shear + n.tension, 0);
                for (int i = 0; i < 6; ++i) EXPECT_EQ(s[i], before[i]);
            } else {
                EXPECT_EQ(m, YieldMode::Shear);
                EXPECT_EQ(n.shear, 1);
                EXPECT_EQ(n.tension, 0);
            }
        }
    }
    EXPECT_NEAR(Ucs(kC, kPhi), 2 * kC * std::sqrt(NPhi(kPhi)), 1e-6);
}

TEST(MohrCoulomb, ShearReturnLandsOnTheSurfaceForAnyDilation) {
    const double states[][6] = {
        {-1e6, -4e6, -8e6, 0, 0, 0},
        {-3e6, -5e5, -1.2e7, 2e6, -1e6, 5e5},
        {-1e7, -1e7, -1e7, 8e6, 0, 0},
    };
    // Dilation changes the direction of the return but not the surface, so Shear_Yield takes no
    // psi and must reach zero for all three values.
    for (double psi : {0.0, 10.0, 30.0}) {
        const MohrCoulombParams p = Mohr_Coulomb_Params(K, G, kC, kPhi, psi, 1e9);
        for (const auto& st : states) {
            SCOPED_TRACE(psi);
            double s[6];
            std::copy(st, st + 6, s);
            // Guards the test data: a state that starts inside the surface would say nothing about
            // the return. The first one gives -8e6 + 3e6 + 3.464e6 = -1.536e6.
            ASSERT_LT(Shear_Yield(s, kC, kPhi), 0.0);
            FailCounters n;
            EXPECT_EQ(Mohr_Coulomb_Return(p, s, n), YieldMode::Shear);
            EXPECT_NEAR(Shear_Yield(s, kC, kPhi), 0.0, 1e-7 * 2e7);
            EXPECT_EQ(n.shear, 1);
        }
    }
}

TEST(MohrCoulomb, NonAssociatedReturnKeepsPrincipalDirections) {
    const MohrCoulombParams p = Mohr_Coulomb_Params(K, G, kC, kPhi, 0.0, 1e9);
    double s[6] = {-2e7, -1e6, -1e6, 0, 0, 0};
    FailCounters n;
    Mohr_Coulomb_Return(p, s, n);
    EXPECT_NEAR(s[3], 0, 1e-3);
    EXPECT_NEAR(s[4], 0, 1e-3);
    EXPECT_NEAR(s[5], 0, 1e-3);
    // psi = 0: no plastic volume change, so the trace of the stress is conserved.
    EXPECT_NEAR(s[0] + s[1] + s[2], -2.2e7, 1e-6 * 2.2e7);
}

TEST(MohrCoulomb, TensionCutOff) {
    // The apex of the shear surface, about 1.732e6 here. Both tensions in the table lie below it,
    // so they apply as given.
    const double tLimit = kC / std::tan(Deg(kPhi));
    struct Case {
        const char* name;
        double tension;
        double stress[6];
        double expectedMax;
    };
    const Case cases[] = {
        {"uniaxial tension", 5e5, {7.5e5, 0, 0, 0, 0, 0}, 5e5},
        {"tension with shear", 1e5, {2e5, 1e5, -1e5, 5e4, 0, 0}, 1e5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MohrCoulombParams p = Mohr_Coulomb_Params(K, G, kC, kPhi, 0.0, c.tension);
        double s[6];
        std::copy(c.stress, c.stress + 6, s);
        FailCounters n;
        EXPECT_EQ(Mohr_Coulomb_Return(p, s, n), YieldMode::Tension);
        EXPECT_NEAR(Max_Principal(s), c.expectedMax, 1e-6 * 3e6);
        EXPECT_EQ(n.tension, 1);
        EXPECT_EQ(n.shear, 0);
    }
    // Hydrostatic tension: the corrected principal stress is the limit c / tan(phi), the two
    // others drop by (sigma3 - T) a2 / a1 and stay above it.
    {
        // The requested 2e6 is above the apex at 1.732e6, so the apex value is the one that
        // applies.
        const MohrCoulombParams hp = Mohr_Coulomb_Params(K, G, kC, kPhi, 0.0, 2e6);
        double s[6] = {3e6, 3e6, 3e6, 0, 0, 0};
        FailCounters n;
        EXPECT_EQ(Mohr_Coulomb_Return(hp, s, n), YieldMode::Tension);
        double v[3] = {}, e[9] = {};
        Cal_Principal_Stress(s, v, e);
        EXPECT_NEAR(v[0], tLimit, 1e-6 * 3e6);
        EXPECT_NEAR(v[2], 3e6 - (3e6 - tLimit) * hp.a2 / hp.a1, 1e-6 * 3e6);
    }
    // The other principal stresses drop by (sigma3 - T) a2 / a1.
    const MohrCoulombParams p = Mohr_Coulomb_Params(K, G, kC, kPhi, 0.0, 5e5);
    double s[6] = {7.5e5, 0, 0, 0, 0, 0};
    FailCounters n;
    Mohr_Coulomb_Return(p, s, n);
    // The loaded axis is cut from 7.5e5 to 5e5, a drop of 2.5e5. The lateral axes started at 0 and
    // so end negative.
    EXPECT_NEAR(s[1], -2.5e5 * p.a2 / p.a1, 1e-3);
}

TEST(MohrCoulomb, PointFailingInBothCountsOnce) {
    const MohrCoulombParams p = Mohr_Coulomb_Params(K, G, kC, kPhi, 0.0, 1e5);
    double s[6] = {5e5, -1e7, 0, 0, 0, 0};  // beyond both the cut-off and the shear line
    FailCounters n;
    Mohr_Coulomb_Return(p, s, n);
    // Only the sum is checked, so the choice between the two modes stays open here.
    EXPECT_EQ(n.shear + n.tension, 1);
}

TEST(MohrCoulomb, NanStressIsLeftUnchanged) {
    const MohrCoulombParams p = Mohr_Coulomb_Params(K, G, kC, kPhi, 0.0, 1e5);
    double s[6] = {NAN, -1e7, 0, 0, 0, 0};
    FailCounters n;
    EXPECT_EQ(Mohr_Coulomb_Return(p, s, n), YieldMode::Elastic);
    // A NaN never compares equal to itself, so the finite neighbour is what can show that nothing
    // was written.
    EXPECT_EQ(s[1], -1e7);
}

TEST(PlasticStrain, FromStressDrop) {
    const double E = 1e10, nu = 0.25, Gs = E / (2 * (1 + nu));
    const double before[6] = {-2e6, 0, 0, 1e6, 0, 0};
    const double after[6] = {-1e6, 0, 0, 5e5, 0, 0};
    double dep[6];
    // The stress drop is before minus after: -1e6 in xx and 5e5 in xy. With Gs = 4e9 this gives
    // -1e-4 along x, +2.5e-5 across it and 6.25e-5 in shear, the last being tensor shear strain,
    // hence the factor 2.
    Plastic_Strain_From_Stress_Drop(before, after, E, nu, Gs, dep);
    EXPECT_DOUBLE_EQ(dep[0], -1e6 / E);
    EXPECT_DOUBLE_EQ(dep[1], nu * 1e6 / E);
    EXPECT_DOUBLE_EQ(dep[2], nu * 1e6 / E);
    EXPECT_DOUBLE_EQ(dep[3], 5e5 / (2 * Gs));
}

TEST(StrainRateStrength, RateFactors) {
    const double dt = 1e-3;
    double c, t;
    // No volumetric extension: no tensile strength in this step.
    const double compress[6] = {-1e-6, 0, 0, 0, 0, 0};
    Strain_Rate_Strength(compress, dt, 0.5, 0.0, kC, 5e5, kPhi, &c, &t);
    EXPECT_EQ(t, 0.0);
    EXPECT_DOUBLE_EQ(c, kC);
    // Volumetric rate 3 per second, deviatoric rate 0: kt = 4^mt.
    const double expand[6] = {1e-3, 1e-3, 1e-3, 0, 0, 0};
    // The exponent mt is 0.5, so kt = 4^0.5 = 2 and 1e5 becomes 2e5. The cohesion factor of 2.0
    // has no effect because the deviatoric rate is 0.
    Strain_Rate_Strength(expand, dt, 0.5, 2.0, kC, 1e5, kPhi, &c, &t);
    EXPECT_DOUBLE_EQ(c, kC);
    EXPECT_NEAR(t, 2e5, 1e-6);
    // Pure shear rate 2e-3/1e-3 = 2 per second in xy: r = sqrt(2 * 4).
    const double shear[6] = {1e-4, 1e-4, 1e-4, 2e-3, 0, 0};
    // The raised cohesion is about 3.828e6, so the cap is about 6.63e6, far below the 1e9 passed
    // in. The cap follows the raised cohesion, not kC.
    Strain_Rate_Strength(shear, dt, 1.0, 1.0, kC, 1e9, kPhi, &c, &t);
    EXPECT_NEAR(c, kC * (1 + std::sqrt(8.0)), 1e-3);
    EXPECT_NEAR(t, c / std::tan(Deg(kPhi)), 1e-3);  // limited by c' / tan(phi)
}

}  // namespace
