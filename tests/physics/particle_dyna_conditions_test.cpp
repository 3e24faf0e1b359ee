// Time-history conditions on particles. A line velocity history v = V1 t / T1 drives a free disc
// by the explicit sum of its steps, V1 dt^2 N(N-1) / (2 T1) over N steps, and holds the other
// components at 0; after its window the disc keeps its last velocity. A half sine of force,
// Amp sin(2 pi t / T) for 0 <= t < T / 2, leaves a free disc with the impulse Amp T / (pi m)
// (to O(dt)). A table history interpolates between its samples; an unknown word appends nothing.
#include "kernel/particles/particle_dyna_conditions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "kernel/core/kernel_reset.h"
#include "particle_fixture.h"

namespace {

using partfix::Pi;

const double kAll[2] = {-1e9, 1e9};

void One_Disc() {
    partfix::Reset();
    partfix::Add(1, 0.01, 0, 0, 0);
    partfix::Add(1, 0.01, 1, 0, 0);  // far away, outside every box below
    partfix::Material(2500, 1e8, 0.25, 0, 0, 0, 0, 0);
    Time_Step = 1e-4;
}

TEST(ParticleDynaConditions, LineVelocityDrivesByTheSumOfItsSteps) {
    One_Disc();
    const double coeff[3] = {1, 0, 0}, box[2] = {-0.5, 0.5};
    Balls[0].Velocity[1] = 3.0;
    ASSERT_EQ(Ball_Apply_Dynamic_Line_Coord("velocity", coeff, 0.0, 0.0, 0.1, 2.0, box, kAll, kAll), 0);
    ASSERT_EQ(ParDynaConditions.size(), 1u);
    ASSERT_EQ(ParDynaConditions[0].ParticleIDs, std::vector<int32_t>{0});
    const int n = 1000;  // exactly the window: t = 0 .. 0.0999
    partfix::Cycle(n);
    EXPECT_NEAR(Balls[0].Centroid[0], 2.0 / 0.1 * 1e-8 * n * (n - 1) / 2.0, 1e-12);
    EXPECT_EQ(Balls[0].Centroid[1], 0.0);  // held at 0
    const double last = Balls[0].Velocity[0];
    partfix::Cycle(10);  // after the window: free, no force
    EXPECT_EQ(Balls[0].IfFixVel[0], 0);
    EXPECT_EQ(Balls[0].Velocity[0], last);
    EXPECT_EQ(Balls[1].Centroid[0], 1.0);
}

TEST(ParticleDynaConditions, HalfSineOfForceGivesItsImpulse) {
    One_Disc();
    const double coeff[3] = {0, 1, 0}, box[2] = {-0.5, 0.5}, T = 0.02;
    ASSERT_EQ(Ball_Apply_Dynamic_Sin_Coord("force", coeff, 0.0, 5.0, T, 0.0, 0.0, T / 2, box, kAll, kAll), 0);
    partfix::Cycle(300);
    const double m = Balls[0].Mass;
    EXPECT_NEAR(Balls[0].Velocity[1] / (5.0 * T / (Pi * m)), 1.0, 1e-3);
    EXPECT_EQ(Balls[0].Velocity[0], 0.0);
}

TEST(ParticleDynaConditions, TableHistoryAndRefusals) {
    One_Disc();
    const std::string file = Work_Path + "/particle_history.txt";
    {
        std::ofstream out(file);
        out << "3\n0 0\n0.01 4\n0.02 0\n";
    }
    const double coeff[3] = {0, 0.5, 0}, box[2] = {-0.5, 0.5};
    ASSERT_EQ(Ball_Apply_Dynamic_File_Coord("velocity", coeff, file.c_str(), box, kAll, kAll), 0);
    Time_Now = 0.015;
    DEM_Cal_DynaBound();
    EXPECT_DOUBLE_EQ(Balls[0].FixedVel[1], 0.5 * 2.0);
    EXPECT_EQ(Balls[0].IfFixVel[0], 1);
    Time_Now = 0.02;  // from the last sample on: released
    DEM_Cal_DynaBound();
    EXPECT_EQ(Balls[0].IfFixVel[1], 0);
    {
        std::ofstream out(file);
        out << "3\n0 0\n0.01 4\n";  // fewer pairs than the count
    }
    EXPECT_EQ(Ball_Apply_Dynamic_File_Coord("velocity", coeff, file.c_str(), box, kAll, kAll), -1);
    EXPECT_EQ(Ball_Apply_Dynamic_Line_Coord("Velocity", coeff, 0, 0, 1, 1, box, kAll, kAll), -1);
    EXPECT_EQ(ParDynaConditions.size(), 1u);
    std::filesystem::remove(file);
    Kelmor_ResetToLoadState();
    EXPECT_TRUE(ParDynaConditions.empty());
}

// A constant force F over the window [0, T) on a free disc: the impulse F T / m exactly (the
// steps of a binary time step fall on the window's ends), the displacement F T^2 / (2 m) to the
// explicit scheme's error of one step, (F T / m) dt; the force is evaluated once per condition.
TEST(ParticleDynaConditions, ConstantForceGivesItsImpulseAndDisplacement) {
    One_Disc();
    const double dt = 1.0 / 1024.0, T = 100.0 * dt, F = 3.0;
    Time_Step = dt;
    const double coeff[3] = {1, 0, 0}, box[2] = {-0.5, 0.5};
    ASSERT_EQ(Ball_Apply_Dynamic_Line_Coord("force", coeff, 0.0, F, T, F, box, kAll, kAll), 0);
    const double m = Balls[0].Mass;
    partfix::Cycle(150);
    const double dv = F * T / m;
    EXPECT_NEAR(Balls[0].Velocity[0], dv, 1e-9 * dv);
    const double x50 = Balls[0].Centroid[0] - dv * 50 * dt;  // the 50 free steps after the window
    EXPECT_NEAR(x50, F * T * T / (2.0 * m), dv * dt);
    EXPECT_EQ(Balls[1].Velocity[0], 0.0);
}

// A velocity pulse on a fixed particle: driven during its window, then back at its fixity (the
// fixed value of the fix command), not freed; an axis the fix command left free stays free.
TEST(ParticleDynaConditions, VelocityPulseGivesBackTheFixity) {
    One_Disc();
    Time_Step = 1e-4;
    Ball& b = Balls[0];
    b.IfFixVel[0] = b.IfFixVel[2] = 1;
    b.FixedVel[0] = 0.25;
    const double coeff[3] = {2, 0, 0}, box[2] = {-0.5, 0.5};
    ASSERT_EQ(Ball_Apply_Dynamic_Line_Coord("velocity", coeff, 0.0, 1.0, 0.01, 1.0, box, kAll, kAll), 0);
    partfix::Cycle(50);
    EXPECT_EQ(Balls[0].Velocity[0], 2.0);
    EXPECT_EQ(Balls[0].IfFixVel[1], 1);  // the condition fixes every axis it scales
    partfix::Cycle(100);
    const Ball& a = Balls[0];
    EXPECT_EQ(a.IfFixVel[0], 1);
    EXPECT_EQ(a.IfFixVel[1], 0);
    EXPECT_EQ(a.IfFixVel[2], 1);
    EXPECT_EQ(a.Velocity[0], 0.25);
}

// A condition's particles are checked at use: a store cut shorter than its list is no fault.
TEST(ParticleDynaConditions, ReplacedStoreDropsConditions) {
    One_Disc();
    const double coeff[3] = {1, 0, 0};
    ASSERT_EQ(Ball_Apply_Dynamic_Line_Coord("force", coeff, 0.0, 1.0, 1.0, 1.0, kAll, kAll, kAll), 0);
    Balls.resize(1);
    DEM_Cal_DynaBound();
    EXPECT_EQ(Balls[0].InternalForce[0], -1.0);
    Ball_Drop_Dyna_Conditions();
    EXPECT_TRUE(ParDynaConditions.empty());
}

}  // namespace
