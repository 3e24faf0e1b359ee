#include <gtest/gtest.h>

#include <cmath>

#include "kernel/blocks/stress_update.h"

namespace {

constexpr double K = 5e9;
constexpr double G = 3e9;

struct ElasticCase {
    const char* name;
    double de[6];
    double expected[6];  // stress from zero after one step
};

// lambda = K - 2G/3 = 3e9; 2G = 6e9.
const ElasticCase kCases[] = {
    {"uniaxial strain", {1e-4, 0, 0, 0, 0, 0}, {9e5, 3e5, 3e5, 0, 0, 0}},
    {"pure shear", {0, 0, 0, 1e-4, 0, 0}, {0, 0, 0, 6e5, 0, 0}},
    {"shear yz and xz", {0, 0, 0, 0, 2e-4, -1e-4}, {0, 0, 0, 0, 1.2e6, -6e5}},
    {"hydrostatic", {-1e-4, -1e-4, -1e-4, 0, 0, 0}, {-1.5e6, -1.5e6, -1.5e6, 0, 0, 0}},
};

TEST(ElasticLaw, IncrementAndSecantGiveHookeFromRest) {
    const double L[9] = {};
    for (const ElasticCase& c : kCases) {
        SCOPED_TRACE(c.name);
        double strain[6] = {}, stress[6] = {}, dsig[6];
        Elastic_Increment_Law(L, c.de, dsig, strain, stress, K, G, 0);
        double strain2[6] = {}, stress2[6] = {}, dsig2[6];
        Elastic_Secant_Law(c.de, dsig2, strain2, stress2, K, G, 0);
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(stress[i], c.expected[i], 1e-6 * 1.5e6);
            EXPECT_NEAR(dsig[i], c.expected[i], 1e-6 * 1.5e6);
            EXPECT_DOUBLE_EQ(strain[i], c.de[i]);
            EXPECT_NEAR(stress2[i], c.expected[i], 1e-6 * 1.5e6);
            EXPECT_NEAR(dsig2[i], c.expected[i], 1e-6 * 1.5e6);
        }
    }
}

TEST(ElasticLaw, SecantDiscardsFormerStress) {
    double strain[6] = {1e-4, 0, 0, 0, 0, 0};
    double stress[6] = {42, 42, 42, 42, 42, 42};
    const double de[6] = {};
    double dsig[6];
    Elastic_Secant_Law(de, dsig, strain, stress, K, G, 0);
    EXPECT_NEAR(stress[0], 9e5, 1e-6);
    EXPECT_NEAR(stress[3], 0.0, 1e-9);
    EXPECT_NEAR(dsig[3], -42.0, 1e-9);
}

TEST(ElasticLaw, NonlinearBulkStiffensUnderCompressionOnly) {
    const double compressed[6] = {-0.1, -0.1, -0.1, 0, 0, 0};  // ev = -0.3
    const double extended[6] = {0.1, 0, 0, 0, 0, 0};
    const double crushed[6] = {-0.5, -0.5, -0.5, 0, 0, 0};  // 1 + ev below 0.001
    EXPECT_DOUBLE_EQ(Effective_Bulk_Modulus(K, compressed, 1), K / 0.7);
    EXPECT_DOUBLE_EQ(Effective_Bulk_Modulus(K, compressed, 0), K);
    EXPECT_DOUBLE_EQ(Effective_Bulk_Modulus(K, extended, 1), K);
    EXPECT_DOUBLE_EQ(Effective_Bulk_Modulus(K, crushed, 1), K / 0.001);

    // The incremental step takes ev before the increment, the secant one after it.
    const double L[9] = {};
    const double de[6] = {-0.1, -0.1, -0.1, 0, 0, 0};
    double strainI[6] = {}, stressI[6] = {}, dsig[6];
    Elastic_Increment_Law(L, de, dsig, strainI, stressI, K, G, 1);
    EXPECT_NEAR(stressI[0], 3.0 * K * -0.1, 1.0);
    double strainS[6] = {}, stressS[6] = {};
    Elastic_Secant_Law(de, dsig, strainS, stressS, K, G, 1);
    EXPECT_NEAR(stressS[0], 3.0 * (K / 0.7) * -0.1, 1.0);
}

// A stressed point spun by small increments about z through 90 degrees: the uniaxial stress
// along x turns into one along y (the rotation terms carry the stress with the material).
TEST(ElasticLaw, SpinRotatesStressWithTheMaterial) {
    const double s0 = -1e6;
    double strain[6] = {}, stress[6] = {s0, 0, 0, 0, 0, 0}, dsig[6];
    const int steps = 4000;
    const double dTheta = (M_PI / 2.0) / steps;
    const double de[6] = {};
    const double L[9] = {0, -dTheta, 0, dTheta, 0, 0, 0, 0, 0};
    double afterFirst = 0.0;
    for (int n = 0; n < steps; ++n) {
        Elastic_Increment_Law(L, de, dsig, strain, stress, K, G, 0);
        if (n == 0) afterFirst = stress[3];
    }
    EXPECT_NEAR(afterFirst, s0 * dTheta, 1e-9 * std::fabs(s0));  // sigma_xy = s0 sin(t) cos(t)
    EXPECT_NEAR(stress[0], 0.0, 2e-3 * std::fabs(s0));
    EXPECT_NEAR(stress[1], s0, 2e-3 * std::fabs(s0));
    EXPECT_NEAR(stress[3], 0.0, 2e-3 * std::fabs(s0));
}

// One step of the objective form under large displacements for the gradient L over the current
// coordinates: the half turn, the elastic law with the strain of the gradient so formed, the
// other half.
void Objective_Step(const double gradient[9], double strain[6], double stress[6]) {
    double L[9], half[9], dsig[6];
    for (int i = 0; i < 9; ++i) L[i] = gradient[i];
    ASSERT_TRUE(Objective_Turn(L, stress, half));
    const double de[6] = {L[0], L[4], L[8], L[1], L[5], L[2]};
    Elastic_Increment_Law(L, de, dsig, strain, stress, K, G, 0);
    Turn_Stress(half, stress);
}

// The rotation by angle t about the unit axis a (row-major).
void Rotation(const double a[3], double t, double R[9]) {
    const double c = std::cos(t), s = std::sin(t), C = 1.0 - c;
    const double rows[9] = {
        c + a[0] * a[0] * C,        a[0] * a[1] * C - a[2] * s, a[0] * a[2] * C + a[1] * s,
        a[1] * a[0] * C + a[2] * s, c + a[1] * a[1] * C,        a[1] * a[2] * C - a[0] * s,
        a[2] * a[0] * C - a[1] * s, a[2] * a[1] * C + a[0] * s, c + a[2] * a[2] * C};
    for (int i = 0; i < 9; ++i) R[i] = rows[i];
}

// The nodes turned rigidly by R each step: over the current coordinates the gradient of the
// increment is I - R^T. The stress turns with them exactly, with no strain: after a quarter turn
// in 50 steps (about z, and about a skew axis) it is R S R^T of the quarter turn, and zero stress
// stays zero.
TEST(ElasticLaw, ObjectiveFormTurnsStressExactlyUnderRigidRotation) {
    const double axes[2][3] = {{0, 0, 1}, {0.48, -0.6, 0.64}};
    const int steps = 50;
    for (const double* axis : axes) {
        double R[9];
        Rotation(axis, (M_PI / 2.0) / steps, R);
        double L[9];
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) L[3 * a + b] = (a == b ? 1.0 : 0.0) - R[3 * b + a];
        const double s0[6] = {-1e6, 2e5, 3e5, 4e5, -5e5, 6e5};
        double strain[6] = {}, stress[6], rest[6] = {}, restStrain[6] = {};
        for (int i = 0; i < 6; ++i) stress[i] = s0[i];
        // The exact turn R^n S R^nT, R^n = the quarter turn.
        double Q[9];
        Rotation(axis, M_PI / 2.0, Q);
        double expected[6];
        for (int i = 0; i < 6; ++i) expected[i] = s0[i];
        Turn_Stress(Q, expected);
        for (int n = 0; n < steps; ++n) {
            Objective_Step(L, strain, stress);
            Objective_Step(L, restStrain, rest);
        }
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(stress[i], expected[i], 1e-9 * 1e6) << "component " << i;
            EXPECT_NEAR(rest[i], 0.0, 1e-9 * 1e6) << "component " << i;
            EXPECT_NEAR(strain[i], 0.0, 1e-14) << "component " << i;
        }
    }
}

// A stretch without rotation is the plain Hooke step: the halves are the identity.
TEST(ElasticLaw, ObjectiveFormOfAStretchIsHooke) {
    const double e = 1e-4;
    // Over the current coordinates a stretch by 1 + e along x has du_x/dx = e / (1 + e); over
    // the halfway configuration e / (1 + e / 2).
    const double L[9] = {e / (1.0 + e), 0, 0, 0, 0, 0, 0, 0, 0};
    double strain[6] = {}, stress[6] = {};
    Objective_Step(L, strain, stress);
    const double mid = e / (1.0 + e / 2.0);
    EXPECT_NEAR(strain[0], mid, 1e-18);
    EXPECT_NEAR(stress[0], (K + 4.0 * G / 3.0) * mid, 1e-6);
    EXPECT_NEAR(stress[1], (K - 2.0 * G / 3.0) * mid, 1e-6);
    EXPECT_NEAR(stress[3], 0.0, 1e-9);
}

}  // namespace
