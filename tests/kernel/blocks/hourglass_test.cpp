/*
 * Checks the hourglass coefficient and force law on small velocity fields whose mode sums can be
 * done by hand. The force arrays start at zero, so an untouched entry reads as no force.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/blocks/stress_update.h"

namespace {

TEST(Hourglass, Coefficient) {
    const double E = 1e10, nu = 0.25, rho = 2500, V = 8.0;
    const double lambda = nu * E / ((1 + nu) * (1 - 2 * nu));
    // Here lambda is 4e9, and 4.0 is V^(2/3) for V = 8.
    EXPECT_NEAR(Hourglass_Coefficient(E, nu, rho, V, 0.15), 0.25 * 0.15 * rho * 4.0 * std::sqrt(lambda / rho),
                1e-6);
}

TEST(Hourglass, RigidMotionGivesNoForce) {
    double vel[8][3], force[8][3] = {};
    for (auto& v : vel) v[0] = 1.5, v[1] = -2.0, v[2] = 0.25;
    // Equal nodal velocities cancel exactly in each mode's sum, so the zeros are compared without
    // a tolerance.
    Hourglass_Force_Law(8, vel, 10.0, force);
    Hourglass_Force_Law(4, vel, 10.0, force);
    for (auto& f : force)
        for (double x : f) EXPECT_EQ(x, 0.0);
}

TEST(Hourglass, ForceOpposesTheHourglassMode) {
    // Quadrilateral: the (1, -1, 1, -1) mode along x.
    double qv[4][3] = {{1, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {-1, 0, 0}}, qf[4][3] = {};
    Hourglass_Force_Law(4, qv, 2.0, qf);
    // The mode sum is 4, so with coefficient 2 the nodes get +8 and -8 in turn.
    for (int a = 0; a < 4; ++a) EXPECT_DOUBLE_EQ(qf[a][0], 2.0 * 4.0 * qv[a][0]);

    // Hexahedron: mode 2 along z gives force C * 8 * Gamma2 (the modes are orthogonal).
    const double g2[8] = {1, 1, -1, -1, -1, -1, 1, 1};
    double hv[8][3] = {}, hf[8][3] = {};
    for (int a = 0; a < 8; ++a) hv[a][2] = g2[a];
    Hourglass_Force_Law(8, hv, 0.5, hf);
    for (int a = 0; a < 8; ++a) {
        EXPECT_DOUBLE_EQ(hf[a][2], 0.5 * 8.0 * g2[a]);
        EXPECT_EQ(hf[a][0], 0.0);
    }
    // Other types are left alone.
    double tf[8][3] = {};
    // The velocities still hold a pure mode, but a count of 5 must leave the zero in place.
    Hourglass_Force_Law(5, hv, 0.5, tf);
    EXPECT_EQ(tf[0][2], 0.0);
}

}  // namespace
