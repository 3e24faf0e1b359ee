// Initial contacts of particles created apart, and a face sliding past a particle:
//  - two spheres (R 5 mm, density 2500) created 0.5 mm apart, within Contact_Detect_Tol, and
//    closing head on at v = 0.1 m/s: without cohesion and tension their initial contact carries
//    no force until they touch, and they turn back at the overlap of a linear spring k on the
//    reduced mass m* = m / 2, v sqrt(m* / k), with k = E pi R^2 / (2 R + 0.5 mm) (the stiffness
//    the material gives an initial contact); under the Hertz law at (5 m* v^2 / (4 C))^(2/5),
//    F = C d^(3/2), C = 2 G sqrt(2 R*) / (3 (1 - nu)), R* = R;
//  - a sphere created 0.5 mm above a rigid floor falls freely onto it: g t^2 / 2 until it touches;
//  - a bonded pair (cohesion and tension above 0) created at the same gap keeps the distance at
//    creation as its rest length: held apart by d it pulls with k d;
//  - a sphere pressed against a wall that slides upward at 0.1 m/s is dragged by friction but
//    never moves faster than the wall;
//  - a sphere first caught by a face's corner, then moved over the face and pressed into it by d,
//    is pushed off the face plane by Kn d (Kn the particle's stiffness against a rigid face), on
//    1 and 4 threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "kernel/core/vector_math.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "particle_fixture.h"

namespace {

using partfix::Pi;

constexpr double R = 0.005, Gap0 = 0.0005, Rho = 2500.0, E = 1e7, Nu = 0.25;

double Normal_Force(const PPContact& c) {
    double f[3];
    Mat3_Mul_Vec(c.LocalCoordSystem, c.GlobalForce, f);
    return f[2];
}

struct LawCase {
    int law;
    bool hertz;
};

std::ostream& operator<<(std::ostream& out, const LawCase& c) {
    return out << "law " << c.law;
}

class ApartPair : public ::testing::TestWithParam<LawCase> {
protected:
    void TearDown() override { partfix::Reset(); }
};

// The largest overlap of the pair before it turns back; every cycle before the touch is checked
// to carry no force.
double Closing_Pair(int law, int threads) {
    partfix::Reset(threads);
    Time_Step = 1e-6;
    const double v = 0.05;  // each: 0.1 m/s relative
    partfix::Add(2, R, -R - Gap0 / 2, 0, 0);
    partfix::Add(2, R, R + Gap0 / 2, 0, 0);
    EXPECT_EQ(Balls[0].PP().size(), 1u);
    EXPECT_EQ(Balls[0].PP()[0].IfIniContact, 1);
    partfix::Material(Rho, E, Nu, 0.0, 0.0, 30.0, 0.0, 0.0);
    Ball_Set_Model(law, 1, 1);
    Balls[0].Velocity[0] = v;
    Balls[1].Velocity[0] = -v;
    double largest = 0.0;
    for (int k = 0; k < 20000; ++k) {
        const double before = partfix::Gap(0, 1);
        partfix::Cycle();
        if (before > 0.0 && partfix::Gap(0, 1) > 0.0) {
            EXPECT_EQ(Normal_Force(Balls[0].PP()[0]), 0.0) << "cycle " << k;
            EXPECT_EQ(Balls[0].Velocity[0], v) << "cycle " << k;
        }
        largest = std::max(largest, -partfix::Gap(0, 1));
        if (Balls[1].Velocity[0] - Balls[0].Velocity[0] > 0.0) break;
    }
    EXPECT_GT(Balls[1].Velocity[0] - Balls[0].Velocity[0], 0.0) << "the pair never turned back";
    return largest;
}

TEST_P(ApartPair, CohesionlessPairTouchesBeforeAnyForceAndTurnsAtTheSpringOverlap) {
    const LawCase p = GetParam();
    const double m = 4.0 / 3.0 * Pi * R * R * R * Rho, mStar = m / 2, v = 0.1;
    double expected;
    if (p.hertz) {
        const double G = E / (2.0 * (1.0 + Nu));
        const double C = 2.0 * G * std::sqrt(2.0 * R) / (3.0 * (1.0 - Nu));
        expected = std::pow(5.0 * mStar * v * v / (4.0 * C), 0.4);
    } else {
        const double k = E * Pi * R * R / (2.0 * R + Gap0);
        expected = v * std::sqrt(mStar / k);
    }
    const double one = Closing_Pair(p.law, 1);
    EXPECT_NEAR(one / expected, 1.0, 0.02) << "law " << p.law;
    EXPECT_EQ(Closing_Pair(p.law, 4), one) << "1 and 4 threads";
}

INSTANTIATE_TEST_SUITE_P(Laws, ApartPair,
                         ::testing::Values(LawCase{PModel_Linear, false}, LawCase{PModel_BrittleMC, false},
                                           LawCase{PModel_IdealMC, false}, LawCase{PModel_Damage, false},
                                           LawCase{PModel_Hertz, true}));

class InitialContacts : public ::testing::Test {
protected:
    void SetUp() override { partfix::Reset(); }
    void TearDown() override { partfix::Reset(); }
};

TEST_F(InitialContacts, BondedPairKeepsItsDistanceAtCreationAsRestLength) {
    Time_Step = 1e-6;
    If_Particle_Cal_Rolling = 0;
    partfix::Add(2, R, -R - Gap0 / 2, 0, 0);
    partfix::Add(2, R, R + Gap0 / 2, 0, 0);
    partfix::Material(Rho, E, Nu, 1e7, 1e7, 30.0, 0.0, 0.0);
    Ball_Set_Model(PModel_BrittleMC, 1, 1);
    const double k = E * Pi * R * R / (2.0 * R + Gap0);
    // At rest at its creation distance the bond carries nothing.
    partfix::Cycle(100);
    EXPECT_EQ(Normal_Force(Balls[0].PP()[0]), 0.0);
    EXPECT_EQ(Balls[0].Velocity[0], 0.0);
    // Pulled apart and pushed together by d from the creation distance: -k d and k d.
    for (const double u : {1e-3, -1e-3}) {
        for (Ball& b : Balls) b.IfFixVel[0] = b.IfFixVel[1] = b.IfFixVel[2] = 1;
        Balls[0].FixedVel[0] = -u;
        Balls[1].FixedVel[0] = u;
        partfix::Cycle(1000);
        Balls[0].FixedVel[0] = Balls[1].FixedVel[0] = 0.0;
        partfix::Cycle(1);
        const double d = partfix::Gap(0, 1) - Gap0;
        EXPECT_NEAR(Normal_Force(Balls[0].PP()[0]) / (-k * d), 1.0, 1e-6) << u;
        EXPECT_EQ(Balls[0].PP()[0].FailType, 0);
        Balls[0].FixedVel[0] = u;
        Balls[1].FixedVel[0] = -u;
        partfix::Cycle(1000);
    }
}

TEST_F(InitialContacts, SphereCreatedAboveAFloorFallsOntoIt) {
    const double g = 9.81, h = Gap0;
    for (const int law : {PModel_Linear, PModel_BrittleMC}) {
        partfix::Reset();
        Time_Step = 1e-6;
        Gravity[2] = -g;
        RigidFace_Add_Face(Rigid_Face_Set, 2, 1, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
        partfix::Add(2, R, 0, 0, R + h);
        ASSERT_EQ(Balls[0].PFContacts.size(), 1u);
        EXPECT_EQ(Balls[0].PFContacts[0].IfIniContact, 1);
        partfix::Material(Rho, E, Nu, 0.0, 0.0, 30.0, 0.0, 0.0);
        Ball_Set_Model(law, 1, 1);
        double lowest = R + h;
        int k = 0;
        for (; k < 30000 && Balls[0].Centroid[2] > R; ++k) {
            partfix::Cycle();
            lowest = std::min(lowest, Balls[0].Centroid[2]);
        }
        ASSERT_LT(lowest, R) << "law " << law << ": the sphere never reached the floor";
        // Free fall until the touch: h = g t^2 / 2 within one step.
        const double t = k * Time_Step;
        EXPECT_NEAR(t, std::sqrt(2.0 * h / g), 2.0 * Time_Step) << "law " << law;
    }
}

TEST_F(InitialContacts, SphereBesideAnUpwardSlidingWallNeverOutrunsIt) {
    // Pressed against the wall x = 0 by a sideways gravity of 30 m/s^2: wall friction tan 30 x 30
    // exceeds the weight, so the wall drags the sphere up.
    const double vw = 0.1;
    Time_Step = 1e-6;
    Gravity[0] = -30.0;
    Gravity[2] = -9.81;
    RigidFace_Add_Face(Rigid_Face_Set, 2, 1, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    RigidFace_Add_Face(Rigid_Face_Set, 2, 2, {{0, -1, -0.5}, {0, 1, -0.5}, {0, 1, 1}, {0, -1, 1}});
    partfix::Add(2, R, R, 0, R);
    partfix::Material(Rho, E, Nu, 0.0, 0.0, 30.0, 0.8, 0.0);
    Ball_Set_Model(PModel_BrittleMC, 1, 1);
    partfix::Cycle(20000);  // settled in the corner
    partfix::Material(Rho, E, Nu, 0.0, 0.0, 30.0, 0.0, 0.1);
    RigidFace& wall = Rigid_Face_Set.Faces[1];
    for (Vec3& u : wall.VertexVelocity) u = {0.0, 0.0, vw};
    Rigid_Face_Set.HasMotion = 1;
    const double z0 = Balls[0].Centroid[2];
    double fastest = -1.0;
    for (int k = 0; k < 100000; ++k) {
        partfix::Cycle();
        fastest = std::max(fastest, Balls[0].Velocity[2]);
    }
    EXPECT_LE(fastest, vw);
    EXPECT_GT(Balls[0].Centroid[2], z0) << "the wall's friction should lift the sphere";
}

TEST_F(InitialContacts, SphereCaughtByAFaceCornerIsPushedByThePlaneOnceOverTheFace) {
    // The sphere starts beside the corner (0, 0, 0) of the face, projecting outside it but within
    // reach of the corner, and slides without gravity at a fixed height R - d over the face; it
    // ends within reach of the corner.
    const double d = 1e-4, u = 0.04;
    for (const int threads : {1, 4}) {
        partfix::Reset(threads);
        Time_Step = 1e-6;
        Contact_Detect_Tol = 1e-3;
        RigidFace_Add_Face(Rigid_Face_Set, 2, 1, {{0, 0, 0}, {0.02, 0, 0}, {0.02, 0.02, 0}, {0, 0.02, 0}});
        partfix::Add(2, R, -0.002, -0.002, R - d);
        partfix::Material(Rho, E, Nu, 0.0, 0.0, 30.0, 0.0, 0.0);
        Ball_Set_Model(PModel_BrittleMC, 1, 1);
        Ball& b = Balls[0];
        for (int a = 0; a < 3; ++a) b.IfFixVel[a] = 1;
        b.FixedVel[0] = b.FixedVel[1] = u;
        b.FixedVel[2] = 0.0;
        partfix::Cycle(100000);  // 4 mm in each direction: the centre ends over (0.002, 0.002)
        b.FixedVel[0] = b.FixedVel[1] = 0.0;
        partfix::Cycle(100);
        ASSERT_NEAR(b.Centroid[0], 0.002, 1e-9);
        ASSERT_LT(Distance3(b.Centroid, std::vector<double>{0, 0, 0}.data()), R + Contact_Detect_Tol);
        ASSERT_EQ(b.PFContacts.size(), 1u) << threads << " threads";
        const PFContact& c = b.PFContacts[0];
        double f[3];
        Mat3_Mul_Vec(c.LocalCoordSystem, c.GlobalForce, f);
        EXPECT_NEAR(f[2], b.Kn * d, 1e-6 * b.Kn * d) << threads << " threads";
        EXPECT_NEAR(c.LocalCoordSystem[8], 1.0, 1e-12);
    }
}

}  // namespace
