// Velocity fixity by cylinder, plane and gradient, rotational fixity, the stiffness setter, face
// loads and the quiet-boundary mark; random packing in a hollow cylinder and by a radius law.
#include "kernel/particles/particle_conditions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_creation.h"
#include "kernel/particles/particle_props.h"

namespace {

// Applies particle conditions to a few balls at known places and reads the flags, values and
// forces back from the global store Balls; two further tests fill a region at random and check
// each pair of balls for overlap. There is no fixture, so each test begins by resetting the
// kernel, directly or through Row. In Row the ball at index i sits at x = i, which lets the
// expected selections be written as conditions on the index.
constexpr double Pi = 3.141592653589793;

// Five discs of radius 0.1 at x = 0, 1, 2, 3, 4 on the x axis, groups 1 to 5.
void Row() {
    Kelmor_ResetToLoadState();
    for (int i = 0; i < 5; ++i) {
        const double c[3] = {double(i), 0, 0};
        Ball_SingleCreat(i + 1, 1, 0.1, c);
    }
}

TEST(ParticleFixity, PlaneTestUsesTheUnnormalisedNormal) {
    Row();
    const double n[3] = {2, 0, 0}, o[3] = {2, 0, 0};
    // The normal has length 2, so the compared values are 4, 2, 0, 2, 4. With a unit normal they
    // would be 2, 1, 0, 1, 2 and the tolerance 2.5 would take all five balls. The value 1.5 goes
    // to both named axes.
    Ball_Apply_Fix("zx", 1.5, n, o, 2.5);  // |2 (x - 2)| < 2.5: x = 1, 2, 3
    for (int i = 0; i < 5; ++i) {
        const bool in = i >= 1 && i <= 3;
        EXPECT_EQ(Balls[i].IfFixVel[0], in ? 1 : 0) << i;
        EXPECT_EQ(Balls[i].IfFixVel[1], 0);
        EXPECT_EQ(Balls[i].IfFixVel[2], in ? 1 : 0);
        if (in) {
            EXPECT_EQ(Balls[i].FixedVel[2], 1.5);
        }
    }
    Ball_Apply_Free("x", n, o, 0.0);  // tol 0 selects nothing
    EXPECT_EQ(Balls[2].IfFixVel[0], 1);
    // Only the ball at x = 2, with the value 0, is below 0.5; its neighbours are at 2 and stay
    // fixed.
    Ball_Apply_Free("x", n, o, 0.5);
    EXPECT_EQ(Balls[2].IfFixVel[0], 0);
    EXPECT_EQ(Balls[2].FixedVel[0], 1.5);  // the value stays for a later flag
}

TEST(ParticleFixity, HollowCylinderAndGradient) {
    Row();
    // Axis along y through x = 2: distances 2, 1, 0, 1, 2; the shell 0.5..1.5 holds x = 1 and 3.
    Ball_Apply_Fix("y", 7.0, 2, -1, 0, 2, 1, 0, 0.5, 1.5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Balls[i].IfFixVel[1], i == 1 || i == 3 ? 1 : 0) << i;
    Ball_Apply_Free("y", 2, -1, 0, 2, 1, 0, 0.0, 1.5);  // r1 0: the full cylinder
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Balls[i].IfFixVel[1], 0);
    const double grad[3] = {1, 0, 0}, x[2] = {-1, 10}, y[2] = {-1, 1}, z[2] = {-1, 1};
    Ball_Apply_Fix_Super("x", 0.0, grad, x, y, z);
    // The fixed velocity is the base value plus gradient times position, 0 + 1 * x, so it equals
    // the index.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Balls[i].FixedVel[0], double(i));
    // The gradient acts along y and the balls have y = 0, so the base value 3.0 comes through
    // unchanged. The plane at x = 4 with tolerance 0.5 picks the last ball alone.
    const double g2[3] = {0, 2, 0}, n[3] = {1, 0, 0}, o[3] = {4, 0, 0};
    Ball_Apply_Fix_Super("z", 3.0, g2, n, o, 0.5);
    EXPECT_EQ(Balls[4].IfFixVel[2], 1);
    EXPECT_EQ(Balls[4].FixedVel[2], 3.0);
    // Radii 0 to 0.1 about the z axis hold only ball 0, where the gradient adds 1 * 0 to the base
    // value 1.0.
    Ball_Apply_Fix_Super("z", 1.0, grad, 0, 0, -1, 0, 0, 1, 0, 0.1);  // axis along z at the origin
    EXPECT_EQ(Balls[0].FixedVel[2], 1.0);
    EXPECT_EQ(Balls[1].IfFixVel[2], 0);
}

TEST(ParticleFixity, RotationalFixityInRadians) {
    Row();
    const double x[2] = {0.5, 1.5}, y[2] = {-1, 1}, z[2] = {-1, 1};
    // The value is given in degrees and stored in radians, so 180 becomes Pi.
    Ball_Apply_Fix_RotaVel("z", 180.0, x, y, z);
    EXPECT_EQ(Balls[1].IfFixRotaVel[2], 1);
    EXPECT_DOUBLE_EQ(Balls[1].FixedRotaVel[2], Pi);
    EXPECT_EQ(Balls[0].IfFixRotaVel[2], 0);
    Ball_Apply_Free_RotaVel("xyz", x, y, z);
    EXPECT_EQ(Balls[1].IfFixRotaVel[2], 0);
    // Freeing clears the flag and leaves the stored value, as with the velocity fixity.
    EXPECT_DOUBLE_EQ(Balls[1].FixedRotaVel[2], Pi);
}

TEST(ParticleLoads, FaceForceByProjectedSizeAndStiffness) {
    Kelmor_ResetToLoadState();
    const double a[3] = {0, 0, 0}, b[3] = {5, 0, 0};
    Ball_SingleCreat(1, 1, 0.5, a);
    Ball_SingleCreat(2, 2, 0.5, b);
    const double p[3] = {0, -1, 0}, x[2] = {-1, 6}, y[2] = {-1, 1}, z[2] = {-1, 1};
    Ball_Apply_FaceForce(p, x, y, z);
    // The disc (type 1) presents its diameter, 2 * 0.5 = 1, and the sphere (type 2) its circle, Pi
    // * 0.5^2 = Pi / 4; each is multiplied by the pressure -1.
    EXPECT_DOUBLE_EQ(Balls[0].AppliedForce[1], -1.0);
    EXPECT_DOUBLE_EQ(Balls[1].AppliedForce[1], -Pi / 4);
    Ball_Apply_FaceForce(p, x, y, z);  // replaces
    EXPECT_DOUBLE_EQ(Balls[0].AppliedForce[1], -1.0);
    If_Particle_Cal_Rolling = 1;
    EXPECT_EQ(Ball_Set_Stiff(10, 8, 1, 1), 2);
    // For the same stiffness 10, VMass comes out as 20 with rolling switched on and as 10 below
    // with it off, so the switch must be set before the stiffness.
    EXPECT_EQ(Balls[0].VMass, 20.0);
    If_Particle_Cal_Rolling = 0;
    Ball_Set_Stiff(10, 8, 2, 2);
    EXPECT_EQ(Balls[1].VMass, 10.0);
    EXPECT_EQ(Balls[1].Kt, 8.0);
}

TEST(ParticleQuietMark, MarksTheBoxAndSwitchesThePassOn) {
    Row();
    If_Par_Quiet_Bound = 0;
    // The last ball is at x = 4, so this box is empty, and a call that marks nothing must leave
    // the pass switched off.
    const double none[2] = {10, 11}, x[2] = {3.5, 4.5}, y[2] = {-1, 1}, z[2] = {-1, 1};
    Ball_Apply_QuietBoundary(none, y, z);
    EXPECT_EQ(If_Par_Quiet_Bound, 0);
    Ball_Apply_QuietBoundary(x, y, z);
    EXPECT_EQ(If_Par_Quiet_Bound, 1);
    EXPECT_EQ(Balls[4].IfNoReflection, 1);
    EXPECT_EQ(Balls[3].IfNoReflection, 0);
}

TEST(ParticleRandomPacking, HollowCylinderKeepsCentresInTheShell) {
    Kelmor_ResetToLoadState();
    const double e1[3] = {0, 0, 0}, e2[3] = {0, 0, 1};
    ASSERT_EQ(Ball_Creat_Cylinder(300, 4, 2, 0.03, 0.05, 0.0, e1, e2, 0.2, 0.5), 0);
    ASSERT_GT(Balls.size(), 50u);
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        const Ball& b = Balls[i];
        const double d = std::hypot(b.Centroid[0], b.Centroid[1]);
        // The shell limits the centres, not the surfaces: a ball may reach past a wall by up to
        // its own radius, at most 0.05.
        ASSERT_GE(d, 0.2);
        ASSERT_LE(d, 0.5);
        ASSERT_GE(b.Centroid[2], 0.0);
        ASSERT_LE(b.Centroid[2], 1.0);
        for (std::size_t j = i + 1; j < Balls.size(); ++j)
            ASSERT_GE(Distance3(b.Centroid, Balls[j].Centroid), b.Rad + Balls[j].Rad);
    }
}

TEST(ParticleRandomPacking, RadiusLawFillsTheWholeBox) {
    Kelmor_ResetToLoadState();
    const double x[2] = {0, 1}, y[2] = {0, 1}, z[2] = {5, 6};
    // The radius limits are given larger first and still bound the radii from 0.01 to 0.03. The
    // -0.005 is a negative overlap, in other words a gap: radii 0.02 and 0.03 need centres at
    // least 0.055 apart.
    ASSERT_EQ(Ball_Creat_Super(400, 2, 1, "uniform", 0.03, 0.01, -0.005, x, y, z), 0);
    ASSERT_GT(Balls.size(), 100u);
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        const Ball& b = Balls[i];
        ASSERT_GE(b.Rad, 0.01);
        ASSERT_LE(b.Rad, 0.03);
        // Discs are placed in the plane z = 0 although the box runs from z = 5 to 6.
        ASSERT_EQ(b.Centroid[2], 0.0);
        for (std::size_t j = i + 1; j < Balls.size(); ++j)  // a gap of at least 0.005
            ASSERT_GE(Distance3(b.Centroid, Balls[j].Centroid), b.Rad + Balls[j].Rad + 0.005);
    }
    EXPECT_GE(Max_Particle_Diameter, 2 * 0.03 * 0.99);
    // An unknown law places nothing.
    const std::size_t n = Balls.size();
    EXPECT_EQ(Ball_Creat_Super(10, 2, 1, "gauss", 0.01, 0.02, 0, x, y, z), -1);
    EXPECT_EQ(Balls.size(), n);
    // Clears any stop raised by the refused call; without a fixture there is no TearDown to do it.
    Stop_Cal = 0;
}

}  // namespace
