// The stress Mohr-Coulomb pair law and its failure check, against hand calculations: two spheres
// pressed and sheared by set displacement increments carry Kn x overlap and Kt x the shear
// travel up to the friction limit (scaled by the reduction factor when that is on); an intact
// bond keeps its elastic force whatever it carries and fails by its particles' stress in the
// mode the check gives; the check flags tension at T (lowered to C / tan phi) and shear at the
// compressive strength 2 C sqrt(N_phi), and returns the stress onto the surface it crossed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/blocks/stress_update.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/pp_laws.h"

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double R = 0.01;
constexpr double Young = 1e9, Poisson = 0.25;
const double TanPhi = std::tan(30.0 * Pi / 180.0);

class StressMCLaw : public ::testing::Test {
protected:
    void SetUp() override { Kelmor_ResetToLoadState(); }
    void TearDown() override { Kelmor_ResetToLoadState(); }

    // Sphere 1 at the origin, sphere 0 on +x at centre distance `distance`; the contact on 0
    // with its frame t1 = y, t2 = z, n = x. Particle stiffnesses 2 kn and 2 kt (kn, kt in series).
    void Pair(double distance, bool initial, double kn, double kt, double cohesion, double tension) {
        Balls.clear();
        for (int b = 0; b < 2; ++b) {
            const double c[3] = {b == 0 ? distance : 0.0, 0.0, 0.0};
            Ball ball = Ball_Make(c, R, 2, 1);
            ball.Model = 7;
            ball.Kn = 2.0 * kn;
            ball.Kt = 2.0 * kt;
            ball.FrictionAngle = TanPhi;
            ball.Cohesion = cohesion;
            ball.Tension = tension;
            ball.Young = Young;
            ball.Poisson = Poisson;
            ball.Mass = ball.VMass = 1.0;
            ball.ViscDamp = 0.0;
            Balls.push_back(ball);
        }
        PPContact c;
        c.NeighbourID = 1;
        c.IfIniContact = initial ? 1 : 0;
        const double L[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
        for (int a = 0; a < 9; ++a) c.LocalCoordSystem[a] = L[a];
        Balls[0].PPList().push_back(c);
        If_Particle_NForce_Incremental = 0;
        Renew_PP_Law_Values();
    }
    PPContact& Contact() { return Balls[0].PP()[0]; }
    void Step(const double dU[3], double F[3]) {
        const double dV[3] = {0, 0, 0};
        DEM_PP_Law_StressMC(Balls.data(), 0, 0, dU, dV, F);
    }
};

// Pressed by delta and sheared along y in equal increments: the shear force grows by kt per
// increment until it reaches fn tan(phi) (times the factor), where it stays and the contact slides.
TEST_F(StressMCLaw, PressedAndShearedContactFollowsItsStiffnessUpToTheFrictionLimit) {
    const double kn = 1e8, kt = 5e7, delta = 1e-5, d = 5e-7;
    struct Case {
        uint8_t reduced;
        double factor;
    };
    for (const Case cs : {Case{0, 0.5}, Case{1, 0.5}, Case{1, 1.0}}) {
        Pair(2 * R - delta, false, kn, kt, 0.0, 0.0);
        If_ContFrac_Reduced_Mat = cs.reduced;
        ContFrac_Reduced_Ratio[2] = cs.factor;
        const double fn = kn * delta;
        const double limit = fn * TanPhi * (cs.reduced ? cs.factor : 1.0);
        bool slid = false;
        for (int n = 1; n <= 40; ++n) {
            const double dU[3] = {0, d, 0};
            double F[3];
            Step(dU, F);
            const double elastic = kt * d * n;
            EXPECT_NEAR(F[0], fn, 1e-10 * fn) << n;
            EXPECT_NEAR(F[1], -std::min(elastic, limit), 1e-9 * limit) << n;
            EXPECT_EQ(F[2], 0.0);
            EXPECT_EQ(Contact().FailType, elastic > limit ? 2 : 0) << n;
            slid = slid || elastic > limit;
        }
        EXPECT_TRUE(slid);
        EXPECT_EQ(Balls[0].FailType, 1);
        // An ordinary contact keeps no first failure.
        EXPECT_EQ(Contact().InitialFailureType, 0);
    }
}

// An intact bond pulled apart far beyond A T keeps its elastic tensile force while its
// particles' stress is admissible; a stress past the tension (or the compressive strength) fails
// it in that mode with the elastic force of the cycle, and from the next cycle on it is a broken
// bond: no tension left, nothing carried apart.
TEST_F(StressMCLaw, BondFailsByTheParticleStressInTheModeOfTheCheck) {
    const double kn = 1e8, kt = 5e7, gap = 1e-4, C = 1e6, T = 5e5;
    const double A = Pi * R * R;
    ASSERT_GT(kn * gap, 10 * A * T);
    struct Case {
        double stress[6];  // of both particles
        int mode;
    };
    const Case cases[] = {
        {{0.4 * T, 0, 0, 0, 0, 0}, 0},
        {{1.2 * T, 0, 0, 0, 0, 0}, 1},
        {{0, -1.1 * 2 * C * std::sqrt(3.0), 0, 0, 0, 0}, 2},
    };
    for (const Case& cs : cases) {
        Pair(2 * R, true, kn, kt, C, T);
        for (int b = 0; b < 2; ++b)
            for (int a = 0; a < 6; ++a) Balls[b].Cold().Stress[a] = cs.stress[a];
        Balls[0].Centroid[0] += gap;
        Iter_Now = 77;
        const double zero[3] = {0, 0, 0};
        double F[3];
        Step(zero, F);
        EXPECT_NEAR(F[0], -kn * gap, 1e-12 * kn * gap) << cs.mode;
        EXPECT_EQ(Contact().FailType, cs.mode);
        EXPECT_EQ(Contact().InitialFailureType, cs.mode);
        EXPECT_EQ(Contact().InitialFailureIter, cs.mode ? 77 : -1);
        EXPECT_EQ(Balls[0].FailType, 0);
        Iter_Now = 78;
        Step(zero, F);
        if (cs.mode == 0) {
            EXPECT_NEAR(F[0], -kn * gap, 1e-12 * kn * gap);
            continue;
        }
        EXPECT_EQ(F[0], 0.0);
        EXPECT_EQ(Contact().FailType, 1);
        EXPECT_EQ(Balls[0].FailType, 1);
        EXPECT_EQ(Contact().InitialFailureType, cs.mode);
        EXPECT_EQ(Contact().InitialFailureIter, 77);
    }
}

int Check(const double stress[6], double C, double T, double s[6]) {
    for (int a = 0; a < 6; ++a) s[a] = stress[a];
    int32_t mode = 0;
    MC_Stress_Failure_Check(Balls.data(), 0, s, C, T, TanPhi, &mode);
    return mode;
}

TEST_F(StressMCLaw, CheckFlagsTensionAndShearAtTheirThresholds) {
    Pair(2 * R, true, 1e8, 1e8, 0.0, 0.0);
    const double C = 1e6;
    const double N = (1 + std::sin(std::atan(TanPhi))) / (1 - std::sin(std::atan(TanPhi)));
    const double ucs = 2 * C * std::sqrt(N);
    const double apex = C / TanPhi;
    struct Case {
        const char* name;
        double T;
        double stress[6];
        int mode;
    };
    const Case cases[] = {
        {"uniaxial tension below T", 5e5, {0.99 * 5e5, 0, 0, 0, 0, 0}, 0},
        {"uniaxial tension above T", 5e5, {1.01 * 5e5, 0, 0, 0, 0, 0}, 1},
        {"compression below the strength", 5e5, {0, 0, -0.99 * ucs, 0, 0, 0}, 0},
        {"compression above the strength", 5e5, {0, 0, -1.01 * ucs, 0, 0, 0}, 2},
        // T above C / tan(phi) is lowered to it: an all-round tension fails at that apex.
        {"all-round tension below the apex", 5e6, {0.99 * apex, 0.99 * apex, 0.99 * apex, 0, 0, 0}, 0},
        {"all-round tension above the apex", 5e6, {1.01 * apex, 1.01 * apex, 1.01 * apex, 0, 0, 0}, 1},
    };
    for (const Case& cs : cases) {
        double s[6];
        EXPECT_EQ(Check(cs.stress, C, cs.T, s), cs.mode) << cs.name;
        if (cs.mode == 0) {
            for (int a = 0; a < 6; ++a) EXPECT_EQ(s[a], cs.stress[a]) << cs.name;
        }
    }
}

// The return: under zero dilation a shear failure keeps the middle stress and lands on fs = 0;
// a tension failure puts the largest stress at T and adds -(sigma3 - T) a2 / a1 to the other two
// (a2 / a1 = nu / (1 - nu) = 1/3 for nu = 0.25), along the stress's own directions.
TEST_F(StressMCLaw, CheckReturnsTheStressOntoTheSurface) {
    Pair(2 * R, true, 1e8, 1e8, 0.0, 0.0);
    const double C = 1e6, T = 5e5;
    const double N = (1 + std::sin(std::atan(TanPhi))) / (1 - std::sin(std::atan(TanPhi)));
    {
        const double in[6] = {-5e6, -1e6, -2e5, 0, 0, 0};
        double s[6];
        ASSERT_EQ(Check(in, C, T, s), 2);
        double p[3];
        Cal_Principal_Values(s, p);
        EXPECT_NEAR(p[0] - p[2] * N + 2 * C * std::sqrt(N), 0.0, 1e-6 * C);
        EXPECT_NEAR(s[1], -1e6, 1e-9 * C);
        EXPECT_NEAR(s[0] + s[2], in[0] + in[2], 1e-9 * C);  // a1 - a2 both ways: no volume change
    }
    {
        // Uniaxial tension sigma = 8e5 along (1, 1, 0) / sqrt 2.
        const double sigma = 8e5;
        const double in[6] = {sigma / 2, sigma / 2, 0, sigma / 2, 0, 0};
        double s[6];
        ASSERT_EQ(Check(in, C, T, s), 1);
        const double c = -(sigma - T) / 3.0;
        const double expect[6] = {(T + c) / 2, (T + c) / 2, c, (T - c) / 2, 0, 0};
        for (int a = 0; a < 6; ++a) EXPECT_NEAR(s[a], expect[a], 1e-9 * sigma) << a;
    }
}

}  // namespace
