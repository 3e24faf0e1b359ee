/*
 * Checks the helpers that decompose, rebuild and rotate a symmetric stress tensor. A tensor is six
 * doubles in the order xx, yy, zz, xy, yz, xz, and a frame or a set of eigenvectors is nine
 * doubles with one direction per row. Besides known answers, the helpers are run against each
 * other: rebuilding from the principal values, or rotating out of a frame again, has to return the
 * input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kernel/blocks/stress_update.h"

namespace {

void Expect_Tensor_Near(const double* a, const double* b, double tol) {
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}

TEST(PrincipalStress, SortedValuesAndUnitEigenvectors) {
    const double cases[][6] = {
        {-3, -1, -2, 0, 0, 0},
        {2, 2, 5, 1, 0, 0},  // eigenvalues 1, 3, 5
        {-1e6, -2e6, -3e5, 4e5, -2e5, 1e5},
        {7, 7, 7, 0, 0, 0},  // hydrostatic
    };
    for (const auto& t : cases) {
        double v[3] = {}, e[9] = {};
        Cal_Principal_Stress(t, v, e);
        EXPECT_LE(v[0], v[1]);
        EXPECT_LE(v[1], v[2]);
        // The tolerance grows with the input: at -1e6 and -2e6 it is about 3e-3, since an absolute
        // 1e-9 is below double rounding there.
        EXPECT_NEAR(v[0] + v[1] + v[2], t[0] + t[1] + t[2], 1e-9 * (1 + std::fabs(t[0]) + std::fabs(t[1])));
        const double m[3][3] = {{t[0], t[3], t[5]}, {t[3], t[1], t[4]}, {t[5], t[4], t[2]}};
        for (int i = 0; i < 3; ++i) {
            const double* d = e + 3 * i;
            EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0, 1e-9);
            for (int a = 0; a < 3; ++a) {
                const double md = m[a][0] * d[0] + m[a][1] * d[1] + m[a][2] * d[2];
                // Testing M d = v d leaves the sign of the eigenvector free.
                EXPECT_NEAR(md, v[i] * d[a], 1e-6 * (1 + std::fabs(v[i])));
            }
        }
        double back[6];
        Stress_From_Principal(v, e, back);
        Expect_Tensor_Near(back, t, 1e-6 * (1 + std::fabs(t[0]) + std::fabs(t[1])));
    }
    double v[3] = {}, e[9] = {};
    const double known[6] = {2, 2, 5, 1, 0, 0};
    Cal_Principal_Stress(known, v, e);
    EXPECT_NEAR(v[0], 1.0, 1e-9);
    EXPECT_NEAR(v[1], 3.0, 1e-9);
    EXPECT_NEAR(v[2], 5.0, 1e-9);
    EXPECT_NEAR(std::fabs(e[6 + 2]), 1.0, 1e-9);  // the largest along z
}

TEST(PrincipalStress, NanComponentLeavesOutputsAlone) {
    const double t[6] = {1, 2, 3, 0, std::numeric_limits<double>::quiet_NaN(), 0};
    double v[3] = {-7, -7, -7}, e[9];
    // Sentinels: a NaN input has to return before anything is written.
    for (double& x : e) x = 9;
    Cal_Principal_Stress(t, v, e);
    EXPECT_EQ(v[0], -7);
    EXPECT_EQ(v[2], -7);
    EXPECT_EQ(e[4], 9);
}

TEST(FrameRotation, KnownFrameAndRoundTrip) {
    // Rows: local x = global y, local y = global z, local z (normal) = global x.
    const double frame[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    const double s[6] = {1, 2, 3, 4, 5, 6};  // xx yy zz xy yz xz
    double local[6];
    Rotate_Stress_To_Frame(frame, s, local);
    // Local xy is global yz, hence 5; local xz is global xy, hence 4.
    const double expected[6] = {2, 3, 1, 5, 6, 4};
    Expect_Tensor_Near(local, expected, 1e-12);

    const double c = std::cos(0.3), sn = std::sin(0.3);
    // The rows are orthonormal because 0.6 and 0.8 square to a sum of 1; the trace check and the
    // round trip rely on that.
    const double tilted[9] = {c, sn, 0, -sn * 0.6, c * 0.6, 0.8, sn * 0.8, -c * 0.8, 0.6};
    double l2[6], back[6];
    Rotate_Stress_To_Frame(tilted, s, l2);
    Rotate_Stress_From_Frame(tilted, l2, back);
    Expect_Tensor_Near(back, s, 1e-12);
    EXPECT_NEAR(l2[0] + l2[1] + l2[2], 6.0, 1e-12);  // trace invariant
}

}  // namespace
