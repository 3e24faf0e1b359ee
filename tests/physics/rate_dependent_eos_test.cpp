// The equations of state of the rate-dependent models along a uniaxial-strain path of one stress
// point, against their closed forms: the Mie-Grueneisen Hugoniot fit of copper, the FEP spall
// limit, the HJC elastic, crush and lock branches with unloading that never turns tensile, and
// the JH2 polynomial; neither HJC nor JH2 gives a non-number in tension.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/blocks/rate_dependent_models.h"
#include "kernel/setup/material_tables.h"

namespace {

// A uniaxial strain state eps_xx = -mu_strain (compression), volume V0 (1 - mu_strain).
struct UniaxialPath {
    double strain[6] = {}, stress[6] = {}, state[6] = {};
    double volumetric = 0.0;  // -(eps_xx) so far
    FailCounters counters;
    // The increment that takes the compression to `to`; returns its EOS volumes.
    EosPoint Step(double to, double de[6]) {
        for (int i = 0; i < 6; ++i) de[i] = 0.0;
        de[0] = -(to - volumetric);
        volumetric = to;
        return {1.0, 1.0 - to, 1e-6};
    }
};

TEST(RateDependentEos, MieGrueneisenHugoniotOfCopper) {
    // rho0 8930, C 3940, s 1.49, gamma0 2.02, a 0.47 at mu = 0.05: 7.28 GPa (no energy).
    const MGMat cu{8930, 3940, 1.49, 2.02, 0.47};
    const double mu = 0.05;
    const double expected =
        8930 * 3940.0 * 3940 * mu * (1 + (1 - 1.01) * mu - 0.235 * mu * mu) / std::pow(1 - 0.49 * mu, 2);
    EXPECT_NEAR(Mie_Grueneisen_Pressure(cu, mu, 0.0), expected, 1.0);
    EXPECT_NEAR(Mie_Grueneisen_Pressure(cu, mu, 0.0) / 1e9, 7.28, 0.005);
    // Expansion: linear, plus the energy term.
    EXPECT_DOUBLE_EQ(Mie_Grueneisen_Pressure(cu, -0.01, 1e6),
                     8930 * 3940.0 * 3940 * -0.01 + (2.02 - 0.0047) * 1e6);
}

TEST(RateDependentEos, FEPStopsInTensionAtItsSpallLimit) {
    const JCMat jc{90e6, 292e6, 0.31, 0.025, 1.09, 298, 1356, 383, 0.9, 0};
    const MGMat cu{8930, 3940, 1.49, 2.02, 0.47};
    double strain[6] = {}, stress[6] = {}, state[6] = {}, dep[6];
    FailCounters n;
    const double de[6] = {0.01, 0.01, 0.01, 0, 0, 0};  // hydrostatic expansion
    JC_MG_Stress_Update(de, strain, stress, 46e9, jc, cu, state, {1.0, 1.03, 1e-6}, n, dep);
    EXPECT_DOUBLE_EQ(state[0], -jc.A);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(stress[i], jc.A, 1e-6);
    // At the melting temperature the flow stress is zero: the deviator vanishes.
    JCMat hot = jc;
    hot.Tb = 1400;
    double s2[6] = {}, e2[6] = {}, st2[6] = {};
    const double shear[6] = {0, 0, 0, 1e-3, 0, 0};
    JC_MG_Stress_Update(shear, e2, s2, 46e9, hot, cu, st2, {1.0, 1.0, 1e-6}, n, dep);
    EXPECT_EQ(s2[3], 0.0);
    EXPECT_NEAR(dep[3], 1e-3, 1e-15);
}

TEST(RateDependentEos, HJCFollowsElasticCrushAndLockBranches) {
    // fc A B N C Smax G D1 D2 EFmin Pc muc K1 K2 K3 Pl mul T
    HJCMat m{48e6, 0.79, 1.6,   0.61, 0.007,  7.0,   14.86e9, 0.04, 1.0,
             0.01, 16e6, 0.001, 85e9, -171e9, 208e9, 0.8e9,   0.1,  4e6};
    const double Kc = m.Pcrsh / m.Ucrsh, muLock = m.Plock / m.K1 + m.Ulock;
    UniaxialPath path;
    double de[6], dep[6];
    auto pressureAt = [&](double mu) {
        const EosPoint v = path.Step(mu, de);
        HJC_Stress_Update(de, path.strain, path.stress, m, path.state, v, path.counters, dep);
        return path.state[0];
    };
    EXPECT_NEAR(pressureAt(0.0005), Kc * 0.0005, 1e-3);  // elastic slope
    const double muCrush = 0.05;
    EXPECT_NEAR(pressureAt(muCrush), m.Pcrsh + (m.Plock - m.Pcrsh) * (muCrush - m.Ucrsh) / (muLock - m.Ucrsh),
                1e-3);
    // Unloading from the crush branch returns along K_t and never below zero.
    const double pMax = path.state[0];
    const double t = (muCrush - m.Ucrsh) / (muLock - m.Ucrsh), Kt = (1 - t) * Kc + t * m.K1;
    EXPECT_NEAR(pressureAt(muCrush - 1e-4), pMax - Kt * 1e-4, 1e-3);
    EXPECT_EQ(pressureAt(0.01), 0.0);
    EXPECT_EQ(pressureAt(0.02), 0.0);
    // Locked: the polynomial of the locked strain.
    const double mu = muLock + 0.02, muBar = (mu - m.Ulock) / (1 + m.Ulock);
    EXPECT_NEAR(pressureAt(mu), m.K1 * muBar + m.K2 * muBar * muBar + m.K3 * muBar * muBar * muBar, 1.0);
    // Tension: capped at -T, counted, no non-number, the deviator still limited.
    UniaxialPath tension;
    const double stretch[6] = {2e-3, 0, 0, 0, 0, 0};
    HJC_Stress_Update(stretch, tension.strain, tension.stress, m, tension.state, {1.0, 1.002, 1.0},
                      tension.counters, dep);
    EXPECT_DOUBLE_EQ(tension.state[0], -m.T);
    EXPECT_EQ(tension.counters.tension, 1);
    EXPECT_EQ(tension.counters.shear, 1);
    const double q = std::fabs(tension.stress[0] - tension.stress[1]);
    EXPECT_NEAR(q, m.ComS * m.A, 1.0);  // the strength at zero pressure
    for (double s : tension.stress) EXPECT_TRUE(std::isfinite(s));
}

TEST(RateDependentEos, JH2PolynomialPressureAndNoNonNumberInTension) {
    JH2Mat m{};
    m.E = 300e9;
    m.Mu = 0.22;
    m.G = m.E / (2 * (1 + m.Mu));
    m.K1 = m.E / (3 * (1 - 2 * m.Mu));
    m.K2 = -160e9;
    m.K3 = 2774e9;
    m.SgmHel = 2.0e9;
    m.PreHel = 1.46e9;
    m.A = 0.93;
    m.N = 0.6;
    m.B = 0.31;
    m.M = 0.6;
    m.C = 0.0;
    m.T = 0.2e9;
    m.D1 = 0.005;
    m.D2 = 1.0;
    m.Beta = 1.0;
    m.SMax = 0.2;
    m.Eps0 = 1.0;
    // A hydrostatic compression: no deviator, p = K1 mu + K2 mu^2 + K3 mu^3.
    const double mu = 0.02, v = 1 / (1 + mu);
    double strain[6] = {}, stress[6] = {}, state[6] = {}, dep[6];
    FailCounters n;
    const double e = (v - 1) / 3;
    const double de[6] = {e, e, e, 0, 0, 0};
    JH2_Stress_Update(de, strain, stress, m, state, {1.0, v, 1e-6}, n, dep);
    EXPECT_NEAR(state[0], m.K1 * mu + m.K2 * mu * mu + m.K3 * mu * mu * mu, 1.0);
    // Tension beyond -T / K1 with a shear, from an old tensile pressure: p = 0, counted; the
    // deviator is limited by the intact strength of the old pressure, and finite.
    const double pOld = -0.1e9;
    double s2[6] = {-pOld, -pOld, -pOld, 0, 0, 0}, e2[6] = {}, st2[6] = {pOld, 0, 0, 0, 0, 0};
    const double pull[6] = {0, 0, 0, 5e-3, 0, 0};
    FailCounters t;
    JH2_Stress_Update(pull, e2, s2, m, st2, {1.0, 1.01, 1e-6}, t, dep);
    EXPECT_EQ(st2[0], 0.0);
    for (double s : s2) EXPECT_TRUE(std::isfinite(s));
    EXPECT_EQ(t.tension, 1);
    EXPECT_EQ(t.shear, 1);
    const double strength = m.A * m.SgmHel * std::pow(pOld / m.PreHel + m.T / m.PreHel, m.N);
    EXPECT_NEAR(std::sqrt(3.0) * std::fabs(s2[3]), strength, strength * 1e-12);
    // Below -T of the old pressure every power base is negative: the strength is zero, not NaN.
    double s3[6] = {0.3e9, 0.3e9, 0.3e9, 0, 0, 0}, e3[6] = {}, st3[6] = {-0.3e9, 0, 0, 0, 0, 0};
    JH2_Stress_Update(pull, e3, s3, m, st3, {1.0, 1.01, 1e-6}, t, dep);
    EXPECT_EQ(s3[3], 0.0);
    EXPECT_EQ(s3[0], 0.0);
}

}  // namespace
