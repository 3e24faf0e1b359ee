// Boundaries and loads of particles. A quiet boundary at both ends of a bonded chain absorbs a
// smooth velocity pulse started in its middle, which splits into two normally incident waves:
// the energy left in the chain after both have reached the ends is below 5 % of the input
// (free ends keep all of it). A column of bonded discs on a fixed disc, solved to a tight
// unbalance ratio, carries its total weight at the base to 1e-6. The random-in-box packing of
// equal discs stops between coverage 0.45 and the random-sequential-addition limit 0.547.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kernel/core/vector_math.h"
#include "kernel/particles/particle_conditions.h"
#include "kernel/particles/particle_dyna_conditions.h"
#include "kernel/solver/solve_drivers.h"
#include "particle_fixture.h"

namespace {

using partfix::Pi;

constexpr int kChain = 240;
constexpr double kRad = 0.01;

// A bonded chain of discs along x, linear law, Kn = Kt per particle and bonds by springs in
// series (k = Kn / 2). The dashpot takes the contact's Kt in every direction, so a normal wave
// meets the chain's impedance sqrt(m k) only with Kt = Kn.
void Chain() {
    partfix::Reset();
    If_PPContact_Stiff_From_Continuum = 0;
    const double p1[3] = {0, 0, 0}, p2[3] = {2 * kRad * (kChain - 1), 0, 0};
    ASSERT_EQ(Ball_LineCreat(1, 1, kChain, p1, p2), 0);
    partfix::Material(2500.0, 5e7, 0.25, 1e20, 1e20, 0.0, 0.0, 0.0);
    Ball_Set_Stiff(1e8, 1e8, -1000000, 1000000);
    Ball_Refresh_Bonds();
    Time_Step = 0.1 * std::sqrt(Balls[0].Mass / 5e7);
}

double Chain_Energy() {
    double e = 0.0;
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        const Ball& b = Balls[i];
        e += 0.5 * b.Mass * Dot3(b.Velocity, b.Velocity);
        if (i + 1 < Balls.size()) {
            const double stretch = Distance3(b.Centroid, Balls[i + 1].Centroid) - 2 * kRad;
            e += 0.5 * 5e7 * stretch * stretch;
        }
    }
    return e;
}

// The energy left after the two halves of a Gaussian pulse of ten spacings have had time to
// cross to the ends twice over, relative to the input.
double Left_After_Pulse(bool quiet) {
    Chain();
    if (quiet) {
        const double x[2] = {-0.5 * kRad, 0.5 * kRad}, xr[2] = {Balls.back().Centroid[0] - 0.5 * kRad, 1e9};
        const double y[2] = {-1, 1}, z[2] = {-1, 1};
        Ball_Apply_QuietBoundary(x, y, z);
        Ball_Apply_QuietBoundary(xr, y, z);
        EXPECT_EQ(Balls.front().IfNoReflection, 1);
        EXPECT_EQ(Balls.back().IfNoReflection, 1);
        EXPECT_EQ(Balls[1].IfNoReflection, 0);
    }
    const double mid = Balls[kChain / 2].Centroid[0], width = 10 * 2 * kRad;
    for (Ball& b : Balls) {
        const double s = (b.Centroid[0] - mid) / width;
        b.Velocity[0] = 0.01 * std::exp(-s * s);
    }
    const double input = Chain_Energy();
    // Wave speed 2 r sqrt(k / m); the time to travel the chain length.
    const double crossing = kChain * 2 * kRad / (2 * kRad * std::sqrt(5e7 / Balls[0].Mass));
    partfix::Cycle(static_cast<int>(1.2 * crossing / Time_Step));
    return Chain_Energy() / input;
}

TEST(ParticleQuietBoundary, AbsorbsNormallyIncidentPulse) {
    EXPECT_LT(Left_After_Pulse(true), 0.05);
    EXPECT_GT(Left_After_Pulse(false), 0.95);
}

// A half-sine velocity pulse of 40 spacings driven at the left end by a time-history
// condition travels at the lattice speed 2 r sqrt(k / m) (its centroid in time from one
// station to the next, within 1 %); a quiet far end returns less than 10 % of its amplitude.
TEST(ParticleQuietBoundary, PulseTravelsAtTheLatticeSpeedAndLeavesAQuietEnd) {
    Chain();
    const double y[2] = {-1, 1}, z[2] = {-1, 1};
    const double xr[2] = {Balls.back().Centroid[0] - 0.5 * kRad, 1e9};
    Ball_Apply_QuietBoundary(xr, y, z);
    const double k = 5e7, m = Balls[0].Mass, c = 2 * kRad * std::sqrt(k / m);
    const double T = 2.0 * 40 * 2 * kRad / c;  // the half sine lasts 40 spacings
    const double coeff[3] = {1, 0, 0}, x0[2] = {-0.5 * kRad, 0.5 * kRad}, v0 = 0.01;
    ASSERT_EQ(Ball_Apply_Dynamic_Sin_Coord("velocity", coeff, 0.0, v0, T, 0.0, 0.0, T / 2, x0, y, z), 0);
    const int a = 60, b = 120, watch = 160;
    // Arrival times as the pulse's centroid in time at each station (before any reflection).
    double sumA = 0, momA = 0, sumB = 0, momB = 0, incident = 0, reflected = 0;
    const double passed = (watch * 2 * kRad) / c + T / 2 + 10 * Time_Step;  // the incident pulse is past
    const double back = passed + 2 * (kChain - 1 - watch) * 2 * kRad / c + T / 2;
    while (Time_Now < back) {
        partfix::Cycle();
        if (Time_Now < passed) {
            sumA += Balls[a].Velocity[0];
            momA += Time_Now * Balls[a].Velocity[0];
            sumB += Balls[b].Velocity[0];
            momB += Time_Now * Balls[b].Velocity[0];
        }
        const double v = std::fabs(Balls[watch].Velocity[0]);
        if (Time_Now < passed)
            incident = std::max(incident, v);
        else
            reflected = std::max(reflected, v);
    }
    const double tA = momA / sumA, tB = momB / sumB;
    EXPECT_NEAR((b - a) * 2 * kRad / (tB - tA) / c, 1.0, 0.01);
    EXPECT_NEAR(incident / v0, 1.0, 0.05);
    EXPECT_LT(reflected, 0.1 * incident);
}

TEST(ParticleQuietBoundary, BoundaryParticlesAmongThemselvesGetNoForce) {
    Chain();
    const double x[2] = {-1, 1e9}, y[2] = {-1, 1}, z[2] = {-1, 1};
    Ball_Apply_QuietBoundary(x, y, z);
    for (Ball& b : Balls) b.Velocity[0] = 1.0;
    partfix::Cycle(1);  // finds the contact frames
    for (Ball& b : Balls) b.InternalForce[0] = 0.0;
    DEM_Cal_Quiet_Bound();
    for (const Ball& b : Balls) ASSERT_EQ(b.InternalForce[0], 0.0);
}

TEST(ParticleColumn, BaseCarriesTheTotalWeight) {
    partfix::Reset();
    Gravity[1] = -9.8;
    const double p1[3] = {0, 0, 0}, p2[3] = {0, 0.2, 0};
    ASSERT_EQ(Ball_LineCreat(1, 1, 11, p1, p2), 0);
    Balls[0].Group = 2;
    partfix::Material(2500.0, 1e8, 0.25, 0, 0, 30.0, 0.7, 0.0);
    Ball_Apply_Fix("xyz", 0.0, 2, 2);
    Time_Step = 0.1 * std::sqrt(Balls[1].Mass / Balls[1].Kn);
    UnBalance_Ratio = 1e-10;
    Exit_Iter = 400000;
    ASSERT_EQ(solve(), 0);
    double weight = 0.0;
    for (std::size_t i = 1; i < Balls.size(); ++i) weight += Balls[i].Mass * 9.8;
    const PPContact& base = Balls[0].PP()[0];
    ASSERT_EQ(base.NeighbourID, 1);
    EXPECT_NEAR(std::fabs(base.GlobalForce[1]) / weight, 1.0, 1e-6);
    EXPECT_NEAR(base.GlobalForce[0], 0.0, 1e-9 * weight);
}

TEST(ParticleRandomInBox, EqualDiscsCoverUpToTheAdditionLimitWithoutContacts) {
    partfix::Reset();
    const double r = 0.01, x[2] = {0, 1}, y[2] = {0, 1}, z[2] = {0, 0};
    const double tol = Contact_Detect_Tol;
    ASSERT_EQ(Ball_Creat_Random_In_Box(100000, 1, 1, r, r, 0.0, x, y, z), 0);
    const double coverage = Balls.size() * Pi * r * r;
    EXPECT_GT(coverage, 0.45);
    EXPECT_LT(coverage, 0.547);
    EXPECT_EQ(Contact_Detect_Tol, tol);  // no radius-driven tolerance
    for (const Ball& b : Balls) {
        ASSERT_TRUE(b.PP().empty());  // no epilogue, so no initial contacts
        ASSERT_GE(b.Centroid[0], r);
        ASSERT_LE(b.Centroid[0], 1 - r);
    }
}

}  // namespace
