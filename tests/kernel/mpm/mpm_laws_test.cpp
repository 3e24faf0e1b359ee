// The material-point laws at one point against closed-form values.
#include "kernel/mpm/mpm_laws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/blocks/stress_update.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/setup/material_tables.h"

namespace {

// Drives single constitutive updates by hand and compares the resulting stress, history and
// failure flags with closed-form numbers, with no grid involved. The elastic and strength laws
// work on plain six-component arrays and a parameter block built here, while the explosive, gas,
// metal, rock and concrete laws read and write a particle in the global Balls. For those a test
// first fills a numbered material table, then puts that number on the particle, sets the clock or
// time step if the law needs it, and calls the law. Tensile stress is positive, so pressures are
// read as minus the normal stress.
constexpr double Pi = 3.141592653589793;

// Bulk and shear modulus are the independent inputs. The friction angle comes in degrees but is
// stored as its tangent, so 30 becomes 0.57735. Slots not assigned here, such as viscosity, are
// left as the block's construction leaves them.
MPMMaterialBlock Block(double K, double G, double c, double frictionDeg, double tension) {
    MPMMaterialBlock m;
    m.Slot[Mat_Bulk] = K;
    m.Slot[Mat_Shear] = G;
    // Young's modulus and Poisson's ratio must agree with K and G, since the block carries both
    // pairs. For K = 1e9 and G = 6e8 they are 5.4e18 / 3.6e9 = 1.5e9 and 1.8e9 / 7.2e9 = 0.25.
    m.Slot[Mat_Young] = 9 * K * G / (3 * K + G);
    m.Slot[Mat_Poisson] = (3 * K - 2 * G) / (2 * (3 * K + G));
    m.Slot[Mat_Cohesion] = c;
    m.Slot[Mat_Friction] = std::tan(frictionDeg * Pi / 180);
    m.Slot[Mat_Tension] = tension;
    return m;
}

// The time, the time step, the cone option, the material tables and the particle list are globals,
// so a value left by one test would reach the next. Resetting on both sides keeps the tests
// independent of their order, and TearDown still runs when a fatal assertion leaves a test early.
class MPMLaws : public ::testing::Test {
protected:
    void SetUp() override { Kelmor_ResetToLoadState(); }
    void TearDown() override { Kelmor_ResetToLoadState(); }
};

TEST_F(MPMLaws, UniaxialStrainGivesTheConstrainedModuli) {
    const MPMMaterialBlock m = Block(1e9, 6e8, 0, 0, 0);
    const double L[9] = {1e-4, 0, 0, 0, 0, 0, 0, 0, 0}, de[6] = {1e-4, 0, 0, 0, 0, 0};
    double strain[6] = {}, stress[6] = {};
    MPM_Law_Elastic(L, de, strain, stress, m);
    // Axial modulus K + 4G/3 = 1.8e9 and lateral modulus K - 2G/3 = 6e8, each times the strain
    // 1e-4.
    EXPECT_NEAR(stress[0], 1.8e5, 1.8e5 * 1e-12);
    EXPECT_NEAR(stress[1], 6.0e4, 6.0e4 * 1e-12);
    EXPECT_NEAR(stress[2], 6.0e4, 6.0e4 * 1e-12);
    EXPECT_DOUBLE_EQ(strain[0], 1e-4);
}

TEST_F(MPMLaws, PureRotationTurnsTheStressOnly) {
    const MPMMaterialBlock m = Block(1e9, 6e8, 0, 0, 0);
    // L is row-major and antisymmetric here, so its symmetric part, de, is zero and no elastic
    // stress is added. What remains is the rotation term, 1e-3 * 1e6 = 1e3 in xy.
    const double w = 1e-3, L[9] = {0, w, 0, -w, 0, 0, 0, 0, 0}, de[6] = {};
    double strain[6] = {}, stress[6] = {-1e6, 0, 0, 0, 0, 0};
    MPM_Law_Elastic(L, de, strain, stress, m);
    // s_xy += w01 (s_yy - s_xx) with w01 = w.
    EXPECT_NEAR(stress[3], w * 1e6, 1e-6);
    EXPECT_DOUBLE_EQ(stress[0], -1e6);
    // Turning a zero stress must give exactly zero, which shows that the rotation adds nothing of
    // its own.
    double zero[6] = {};
    MPM_Law_Elastic(L, de, strain, zero, m);
    for (double s : zero) EXPECT_EQ(s, 0.0);
}

TEST_F(MPMLaws, ViscousStressIsSeparateAndZeroWithoutViscosity) {
    // The viscous stress divides the strain increment by the time step, so this has to be set
    // before the law runs.
    Time_Step = 1e-3;
    MPMMaterialBlock m = Block(1e9, 6e8, 0, 0, 0);
    m.Slot[Mat_Viscosity] = 2.0;
    const double L[9] = {3e-4, 0, 0, 0, 0, 0, 0, 0, 0}, de[6] = {3e-4, 0, 0, 0, 0, 0};
    double strain[6] = {}, stress[6] = {}, viscous[6] = {};
    MPM_Law_ElasticViscous(L, de, strain, stress, viscous, m);
    // The mean of the increment is 1e-4, leaving a deviator of 2e-4 along x and -1e-4 across.
    // Twice the viscosity times the deviatoric rate gives 0.8 and -0.4, while the elastic stress
    // below has no share of it.
    EXPECT_NEAR(viscous[0], 2 * 2.0 * 2e-4 / 1e-3, 1e-9);
    EXPECT_NEAR(viscous[1], -2 * 2.0 * 1e-4 / 1e-3, 1e-9);
    EXPECT_NEAR(stress[0], (1e9 + 8e8) * 3e-4, 1e-3);
    m.Slot[Mat_Viscosity] = 0.0;
    double v2[6] = {};
    MPM_Law_ElasticViscous(L, de, strain, stress, v2, m);
    for (double v : v2) EXPECT_EQ(v, 0.0);
}

// Uniaxial compressive strength with c = 1 and phi = 30 degrees: just below it the stress stays,
// just above it the law returns it.
TEST_F(MPMLaws, UniaxialStrengthsOfTheConeFitsAndMohrCoulomb) {
    struct Case {
        const char* name;
        int dpOption;  // 0: Mohr-Coulomb
        double strength;
    };
    // The Mohr-Coulomb value is 2 c cos(phi) / (1 - sin(phi)) = 2 * 0.866025 / 0.5 = 3.464102.
    // Cone 3 has the same uniaxial compressive strength, and the other two yield earlier.
    const Case cases[] = {
        {"MC", 0, 3.464102}, {"DP 1", 1, 2.078461}, {"DP 2", 2, 2.306564}, {"DP 3", 3, 3.464102}};
    // A tension of 100 is far above the stresses used, which keeps the tensile cut-off out of this
    // comparison.
    const MPMMaterialBlock m = Block(1e6, 6e5, 1.0, 30.0, 100.0);
    for (const Case& c : cases) {
        DP_Model_Option = c.dpOption == 0 ? 1 : c.dpOption;
        // The strengths are rounded to six decimals, a relative error below 3e-7, so a margin of
        // 2e-6 stays clear of the rounding and still pins the yield point tightly.
        for (double factor : {1 - 2e-6, 1 + 2e-6}) {
            double stress[6] = {-c.strength * factor, 0, 0, 0, 0, 0}, plastic[6] = {};
            const double before = stress[0];
            if (c.dpOption == 0)
                MPM_Law_MC(stress, plastic, m);
            else
                MPM_Law_DP(stress, plastic, m);
            // The other five components start at zero, so their magnitudes are their changes.
            // Below yield the sum must be exactly zero: the law may not even rewrite the stress
            // with rounding noise.
            double moved = std::fabs(stress[0] - before);
            for (int i = 1; i < 6; ++i) moved += std::fabs(stress[i]);
            if (factor < 1) {
                EXPECT_EQ(moved, 0.0) << c.name;
            } else {
                EXPECT_GT(moved, 0.0) << c.name;
                EXPECT_GT(std::fabs(plastic[0]) + std::fabs(plastic[1]) + std::fabs(plastic[2]), 0.0)
                    << c.name;
            }
        }
    }
}

TEST_F(MPMLaws, TensionCutOffAndSoftening) {
    DP_Model_Option = 1;
    // The cone's apex lies at c / tan(phi) = 1.732, above the tension of 0.5, so the cut-off
    // governs for the hydrostatic stress of 2.
    const MPMMaterialBlock m = Block(1e6, 6e5, 1.0, 30.0, 0.5);
    double s[6] = {2.0, 2.0, 2.0, 0, 0, 0}, p[6] = {};
    MPM_Law_DP(s, p, m);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s[i], 0.5, 1e-12);  // mean stress set to the tension
    double mc[6] = {0.7, 0.1, 0.1, 0, 0, 0}, pm[6] = {};
    MPM_Law_MC(mc, pm, m);
    EXPECT_NEAR(mc[0], 0.5, 1e-9);
    // Softening: a volumetric plastic strain of Lt removes the tension, a deviatoric one of Lc
    // the cohesion.
    double soft[6] = {0.2, 0, 0, 0, 0, 0}, ps[6] = {0.004, 0.004, 0.004, 0, 0, 0};
    MPM_Law_SoftenMC(soft, ps, m);
    double principal[3];
    Cal_Principal_Values(soft, principal);
    EXPECT_NEAR(principal[2], 0.0, 1e-9);
}

// A particle of radius r holding mass so that its current volume is ratio x its initial one.
Ball Particle_At_Volume_Ratio(double ratio, double density = 1000.0) {
    Ball b;
    b.Type = 2;
    b.Rad = 0.1;
    const double v0 = 4.0 / 3.0 * Pi * 0.001;
    b.Mass = density * v0;
    b.Cold().Density = b.Mass / (ratio * v0);
    b.Model = 1;
    return b;
}

TEST_F(MPMLaws, JWLPressureIsCappedAndWaitsForTheFront) {
    const double fire[3] = {0, 0, 0};
    Set_JWL_Blast_Source(1, 1630, 7.0e9, 371.2e9, 3.231e9, 4.15, 0.95, 0.30, 21e9, 6930, fire, 1, 0.0, 1.0);
    Balls.clear();
    Balls.push_back(Particle_At_Volume_Ratio(1.0));
    Ball& b = Balls[0];
    b.Cold().JWLMatNo = 1;
    b.Centroid[0] = 6.93;  // arrival 1e-3
    const double de[6] = {};
    Time_Now = 0.5;  // long after the burn
    MPM_Law_JWL(de, b);
    // With unit relative volume the terms are about 5.429e9 + 0.855e9 from the two exponentials
    // and 0.30 * 7.0e9 = 2.1e9 from the energy, together 8.384e9.
    EXPECT_NEAR(-b.Cold().Stress[0], 8.383695e9, 8.383695e9 * 1e-6);
    // The assignment replaces the whole particle, so its material number has to be set again. At
    // half volume the first exponential term alone is about 39.9e9, well over the cap of 21e9.
    Balls[0] = Particle_At_Volume_Ratio(0.5);
    Balls[0].Cold().JWLMatNo = 1;
    MPM_Law_JWL(de, Balls[0]);
    EXPECT_DOUBLE_EQ(-Balls[0].Cold().Stress[0], 21e9);
    // Before the arrival time d / D the gate keeps the stress.
    Balls[0] = Particle_At_Volume_Ratio(1.0);
    Balls[0].Cold().JWLMatNo = 1;
    Balls[0].Centroid[0] = 6.93;
    Balls[0].Cold().PcmmModel = MPM_JWL;
    Time_Now = 0.9e-3;
    MPMSolver s;
    double viscous[6];
    // The arrival gate is exercised through the dispatching update, which picks the law from
    // PcmmModel, rather than by calling the law directly as above. It still returns true while the
    // front has not arrived.
    ASSERT_TRUE(MPM_Update_Particle_Material(s, std::vector<double>(9, 0.0).data(), de, 0, viscous));
    EXPECT_EQ(Balls[0].Cold().Stress[0], 0.0);
    // After the source's duration the particle is switched off.
    Time_Now = 1.5;
    MPM_Law_JWL(de, Balls[0]);
    EXPECT_EQ(Balls[0].Model, 0);
    Balls.clear();
}

// The burn fraction 2 D t / (3 l) measures the particle by the cube root of its volume (sphere)
// or the square root of its area (disc): half burnt at t = 3 l / (4 D).
TEST_F(MPMLaws, BurnFractionScalesWithTheParticleLength) {
    const double fire[3] = {0, 0, 0}, D = 6930;
    Set_JWL_Blast_Source(1, 1630, 7.0e9, 371.2e9, 3.231e9, 4.15, 0.95, 0.30, 21e9, D, fire, 1, 0.0, 1.0);
    for (int type : {1, 2}) {
        Balls.assign(1, Particle_At_Volume_Ratio(1.0));
        Ball& b = Balls[0];
        b.Type = type;
        b.Cold().JWLMatNo = 1;
        // The helper derives its mass from a sphere's volume, which does not fit a disc.
        // Recomputing the density from the type's own initial volume brings the volume ratio back
        // to 1 for both types, so the full pressure is the same 8.383695e9.
        b.Cold().Density = b.Mass / MPM_Initial_Volume(b);
        const double v = MPM_Initial_Volume(b);
        const double length = type == 1 ? std::sqrt(v) : std::cbrt(v);
        // For the sphere the length is 0.1612 and the time about 1.74e-5, giving a burn fraction
        // of 2 D t / (3 l) = 0.5.
        Time_Now = 3 * length / (4 * D);
        const double de[6] = {};
        MPM_Law_JWL(de, b);
        EXPECT_NEAR(-b.Cold().Stress[0], 0.5 * 8.383695e9, 8.383695e9 * 1e-6) << "type " << type;
    }
    Balls.clear();
}

TEST_F(MPMLaws, LandauCJPressureAndContinuityAtTheJunction) {
    const double fire[3] = {0, 0, 0};
    const double rho0 = 1000, D = 4000, g1 = 3, g2 = 1.3, Q = 4e6;
    Set_LangDao_Blast_Source(1, rho0, D, Q, g1, g2, 1e12, fire, 1, 0.0, 10.0);
    Balls.clear();
    Time_Now = 1.0;
    // Builds a new particle for each ratio, so no stress or history from an earlier call can
    // affect the next pressure.
    auto pressure = [&](double ratio) {
        Balls.assign(1, Particle_At_Volume_Ratio(ratio));
        Balls[0].Cold().LandauMatNo = 1;
        const double de[6] = {};
        MPM_Law_Landau(de, Balls[0]);
        return -Balls[0].Cold().Stress[0];
    };
    EXPECT_NEAR(pressure(1.0), 2.0e9, 2.0e9 * 1e-6);
    // The two adiabats, with exponents g1 and g2, meet at pressure pk and relative volume vk. Here
    // pc = 2e9, the bracket is 4 - 1 = 3, r = 0.17647, so pk is about 7.70e8 and vk about 1.374.
    const double pc = rho0 * D * D / (2 * (g1 + 1));
    const double r = (g2 - 1) / (g1 - g2);
    const double pk = pc * std::pow(std::fabs((g1 - 1) * Q * rho0 / pc - 1) * r, g1 / (g1 - 1));
    const double vk = std::pow(pk / pc, -1 / g1);
    // Steps of 1e-9 to either side change a continuous pressure by far less than the 1e-6
    // tolerance, so a mismatch between the branches would show.
    EXPECT_NEAR(pressure(vk * (1 - 1e-9)), pressure(vk * (1 + 1e-9)), pk * 1e-6);
    EXPECT_NEAR(pressure(vk * (1 + 1e-9)), pk, pk * 1e-6);
    Balls.clear();
}

TEST_F(MPMLaws, AirFollowsTheAdiabat) {
    Set_Air_State_Prop(1, 1.225, 101325, 1.4);
    Balls.assign(1, Particle_At_Volume_Ratio(0.9));
    Balls[0].Cold().AirMatNo = 1;
    const double de[6] = {};
    MPM_Law_Air(de, Balls[0]);
    // 101325 * 0.9^-1.4 = 101325 * 1.15894. The particle's density of 1000 / 0.9 is unrelated to
    // the 1.225 in the table, because the expected pressure depends on the volume ratio alone.
    EXPECT_NEAR(-Balls[0].Cold().Stress[0], 117429.47, 117429.47 * 1e-6);
    Balls.clear();
}

TEST_F(MPMLaws, JohnsonCookWithMieGrueneisen) {
    Set_Mie_Grueisen_Prop(1, 8930, 3940, 1.49, 2.02, 0.47);
    Set_Johnson_Cook_Prop(1, 90e6, 292e6, 0.31, 0.025, 1.09, 298, 1356, 383, 0.9, 0);
    Time_Step = 1e-6;
    // Pressure at mu = 0.05 with no deviator.
    Balls.assign(1, Particle_At_Volume_Ratio(1.0 / 1.05, 8930));
    Ball& b = Balls[0];
    b.Cold().JCMatNo = b.Cold().MGMatNo = 1;
    b.Cold().ShearModulus = 46e9;
    const double zero[6] = {};
    MPM_Law_JC(zero, b);
    EXPECT_NEAR(b.Cold().ContHistory[0], 7.275901e9, 7.275901e9 * 1e-6);
    // A large trial deviator returns to the hardened strength A + B eps^n at eps = 0.1.
    Balls.assign(1, Particle_At_Volume_Ratio(1.0, 8930));
    Ball& c = Balls[0];
    c.Cold().JCMatNo = c.Cold().MGMatNo = 1;
    c.Cold().ShearModulus = 46e9;
    c.Cold().ContHistory[3] = 0.1;
    // The trial shear stress is 2 * 46e9 * 1e-2 = 9.2e8, an equivalent stress near 1.6e9 and far
    // beyond yield. The expected strength is 90e6 + 292e6 * 0.1^0.31 = 2.330e8, with no rate or
    // temperature factor in it.
    const double de[6] = {0, 0, 0, 1e-2, 0, 0};
    MPM_Law_JC(de, c);
    const double q = std::sqrt(1.5) * std::sqrt(2 * c.Cold().Stress[3] * c.Cold().Stress[3]);
    EXPECT_NEAR(q, 2.330154e8, 2.330154e8 * 1e-6);
    Balls.clear();
}

TEST_F(MPMLaws, TCKDamageStaysBoundedAndFails) {
    Set_TCK_KUS_Prop(1, 1e6, 1.0, 1e20, 6.0, 1.0);
    Balls.assign(1, Particle_At_Volume_Ratio(1.0, 2600));
    Ball& b = Balls[0];
    b.Young = 5e10;
    b.Poisson = 0.25;
    // Bulk and shear modulus are stored beside Young's modulus and Poisson's ratio and must match
    // them: E / (3 (1 - 2 nu)) = E / 1.5 and E / (2 (1 + nu)) = 2e10.
    b.Cold().BulkModulus = 5e10 / 1.5;
    b.Cold().ShearModulus = 2e10;
    b.Cold().TCKUSMatNo = 1;
    b.Cold().PcmmModel = MPM_TCK;
    const double L[9] = {1e-4, 0, 0, 0, 0, 0, 0, 0, 0}, de[6] = {1e-4, 0, 0, 0, 0, 0};
    double last = 0.0;
    for (int k = 0; k < 200; ++k) {
        MPM_Law_TCK_KUS(L, de, b);
        // History entry 1 is the damage. It may not heal from step to step nor exceed 1, and the
        // particle must be flagged as failed once it is nearly complete.
        EXPECT_GE(b.Cold().ContHistory[1], last);
        EXPECT_LE(b.Cold().ContHistory[1], 1.0);
        last = b.Cold().ContHistory[1];
    }
    EXPECT_GT(last, 0.999);
    EXPECT_EQ(b.FailType, 1);
    Balls.clear();
}

TEST_F(MPMLaws, HJCLargestCompressionNeverDecreases) {
    const double hjc[18] = {48e6, 0.79, 1.6,   0.61, 0.007,  7.0,   14.86e9, 0.04, 1.0,
                            0.01, 16e6, 0.001, 85e9, -171e9, 208e9, 0.8e9,   0.1,  4e6};
    Set_HJC_Prop(1, hjc, 18);
    Time_Step = 1e-6;
    Balls.assign(1, Particle_At_Volume_Ratio(1.0, 2440));
    Ball& b = Balls[0];
    b.Cold().HJCMatNo = 1;
    double largest = 0.0;
    for (int k = 0; k < 60; ++k) {
        // Each step changes the volumetric strain by 6e-4, so loading reaches 0.018, between the
        // crush strain 0.001 and the lock strain 0.1. The remaining 30 steps undo it, and the
        // recorded maximum must hold.
        const double e = k < 30 ? -2e-4 : 2e-4;  // load, then unload
        const double de[6] = {e, e, e, 0, 0, 0};
        MPM_Law_HJC(de, b);
        EXPECT_GE(b.Cold().ContHistory[2], largest);
        largest = b.Cold().ContHistory[2];
    }
    EXPECT_GT(largest, 0.0);
    Balls.clear();
}

// Hydrostatic compression to mu = 0.05, inside the crush range that ends at the lock strain 0.1:
// p = Pc + (Pl - Pc)(mu - muc) / (mul - muc), the plastic volumetric strain mu - p / K_t with the
// interpolated modulus, and from it the damage mu_p / (D1 (p / fc + T / fc)^D2) although no
// deviator yields; then in tension the pressure stops at -(1 - D) T.
TEST_F(MPMLaws, HJCCrushCurveDamageAndDamagedTension) {
    const double fc = 48e6, Pc = 16e6, muc = 0.001, K1 = 85e9, Pl = 0.8e9, mul = 0.1, T = 4e6, D1 = 0.04;
    const double hjc[18] = {fc,   0.79, 1.6, 0.61, 0.007,  7.0,   14.86e9, D1,  1.0,
                            0.01, Pc,   muc, K1,   -171e9, 208e9, Pl,      mul, T};
    Set_HJC_Prop(1, hjc, 18);
    Time_Step = 1e-6;
    Balls.assign(1, Particle_At_Volume_Ratio(1.0, 2440));
    Ball& b = Balls[0];
    b.Cold().HJCMatNo = 1;
    const double mu = 0.05, e = -mu / 3;
    const double squeeze[6] = {e, e, e, 0, 0, 0};
    MPM_Law_HJC(squeeze, b);
    // In numbers, t = 0.4949, p = 404.0 MPa, Kt = 50.15 GPa, muP = 0.04194 and D = 0.1234. The
    // exponent D2 is 1.0 in the table, so it does not appear in the damage formula.
    const double p = Pc + (Pl - Pc) * (mu - muc) / (mul - muc);
    const double t = (mu - muc) / (mul - muc), Kt = (1 - t) * Pc / muc + t * K1;
    const double muP = mu - p / Kt, D = muP / (D1 * (p / fc + T / fc));
    EXPECT_NEAR(b.Cold().ContHistory[0] / p, 1.0, 1e-12);
    EXPECT_NEAR(b.Cold().Stress[0] / -p, 1.0, 1e-12);
    EXPECT_NEAR(b.Cold().ContHistory[4] / muP, 1.0, 1e-12);
    EXPECT_NEAR(b.Cold().ContHistory[1] / D, 1.0, 1e-12);
    EXPECT_NEAR(b.Cold().ContState[0] / (-muP / 3), 1.0, 1e-12);
    EXPECT_EQ(b.Cold().ContHistory[5], 0.0);  // no deviator, no equivalent plastic strain
    // Pulled to mu = -0.003: K_c mu = -48 MPa, held at -(1 - D) T.
    const double pull = (mu + 0.003) / 3;
    const double stretch[6] = {pull, pull, pull, 0, 0, 0};
    MPM_Law_HJC(stretch, b);
    EXPECT_NEAR(b.Cold().ContHistory[0] / (-(1 - D) * T), 1.0, 1e-12);
    Balls.clear();
}

TEST_F(MPMLaws, FailureTestByPlasticAndTotalStrain) {
    MPMSolver s;
    const double none[6] = {}, big[6] = {0.05, 0, 0, 0, 0, 0};
    EXPECT_EQ(MPM_Failure_Test(s, big, big, none, 1), 0);  // no condition
    s.FailCondType = 1;
    s.FailParams = {0.1, 0.05};
    // Condition 1 responds to the strain in the third argument and ignores the second, as the
    // swapped call below shows. Condition 2, at the end, responds to the second.
    EXPECT_EQ(MPM_Failure_Test(s, none, big, none, 1), 1);  // largest principal value 0.05
    EXPECT_EQ(MPM_Failure_Test(s, big, none, none, 1), 0);
    // No group is both at least 10 and at most 5. Group 7 lies between the reversed bounds, so a
    // test that sorted them would wrongly report a failure.
    s.FailGroupLow = 10;
    s.FailGroupUp = 5;
    EXPECT_EQ(MPM_Failure_Test(s, none, big, none, 7), 0);  // empty group range
    s.FailGroupLow = -100;
    s.FailGroupUp = 100;
    s.FailCondType = 2;
    EXPECT_EQ(MPM_Failure_Test(s, big, none, none, 1), 1);
}

}  // namespace
