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

}  // namespace
