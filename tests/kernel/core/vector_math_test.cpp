/*
 * Checks the small vector, frame, plane, line and rotation helpers against hand-worked values and
 * against geometric identities that hold for general input. Vectors are plain arrays of doubles,
 * and a local frame is nine doubles stored by rows: two tangents, then the normal, so f, f + 3 and
 * f + 6 address the rows. Several helpers overwrite an argument, so later checks in a test may
 * rely on the changed value or on a copy taken before the call.
 */
#include "kernel/core/vector_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr double kTol = 1e-12;

// Reads three doubles from got, so a caller can pass f + 3 or f + 6 to check one row of a frame. A
// NaN component fails the check.
void ExpectVec3(const double* got, double x, double y, double z, double tol = kTol) {
    EXPECT_NEAR(got[0], x, tol);
    EXPECT_NEAR(got[1], y, tol);
    EXPECT_NEAR(got[2], z, tol);
}

// Rows orthonormal, right-handed (t1 x t2 = n) and n equal to the expected normal.
void ExpectOrthonormalFrame(const double* f, const double* normal) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(Dot3(f + 3 * i, f + 3 * j), i == j ? 1.0 : 0.0, 1e-14);
    // The dot products above also accept a left-handed frame; only the cross product settles the
    // orientation.
    double c[3];
    Cross3(f, f + 3, c);
    ExpectVec3(c, f[6], f[7], f[8], 1e-14);
    // The normal passed in must already have unit length, because row three is compared with it
    // directly.
    ExpectVec3(f + 6, normal[0], normal[1], normal[2], 1e-14);
}

}  // namespace

TEST(VectorMath, NormalizeScalesToUnitAndZeroGivesNaN) {
    double v[3] = {3, 0, 4};
    Normalize3(v);
    ExpectVec3(v, 0.6, 0.0, 0.8);

    // A zero vector has no direction: all three components become NaN, and a caller that may pass
    // one has to test for it.
    double z[3] = {0, 0, 0};
    Normalize3(z);
    EXPECT_TRUE(std::isnan(z[0]) && std::isnan(z[1]) && std::isnan(z[2]));

    double w[2] = {-6, 8};
    // The return value is the length before scaling: sqrt(36 + 64) = 10.
    EXPECT_DOUBLE_EQ(Normalize2(w), 10.0);
    EXPECT_DOUBLE_EQ(w[0], -0.6);
    EXPECT_DOUBLE_EQ(w[1], 0.8);
}

TEST(VectorMath, CrossProductIsRightHanded) {
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    double z[3];
    Cross3(x, y, z);
    ExpectVec3(z, 0, 0, 1);
    const double a[3] = {1, 2, 3}, b[3] = {-2, 0.5, 4};
    double c[3];
    Cross3(a, b, c);
    EXPECT_NEAR(Dot3(a, c), 0.0, kTol);
    EXPECT_NEAR(Dot3(b, c), 0.0, kTol);
}

TEST(VectorMath, DistancesAndTetVolume) {
    const double p[3] = {1, 2, 3}, q[3] = {4, 6, 3};
    EXPECT_DOUBLE_EQ(Distance3(p, q), 5.0);
    const double d[3] = {0, 2, 0};  // not normalised: scales the result
    // q - p is (3, 4, 0), so its dot product with d is 8; a unit d would give 4.
    EXPECT_DOUBLE_EQ(Distance_Along_Direction(p, d, q), 8.0);

    const double e1[3] = {1, 0, 0}, e2[3] = {0, 1, 0}, e3[3] = {0, 0, 1};
    EXPECT_DOUBLE_EQ(Tet_Volume_From_Vectors(e1, e2, e3), 1.0 / 6.0);
    // Swapping two edges turns the triple product from 1 to -1, yet the volume stays 1/6.
    EXPECT_DOUBLE_EQ(Tet_Volume_From_Vectors(e2, e1, e3), 1.0 / 6.0);  // left-handed order too
}

TEST(LocalFrame, MakeLocalFrameKnownNormals) {
    double n[3] = {0, 0, 5};
    double f[9];
    Make_Local_Frame(n, f);
    // The normal is an in/out argument: its length of 5 is divided out in place.
    ExpectVec3(n, 0, 0, 1);
    ExpectVec3(f, 1, 0, 0);
    ExpectVec3(f + 3, 0, 1, 0);
    ExpectVec3(f + 6, 0, 0, 1);

    double nx[3] = {1, 0, 0};
    Make_Local_Frame(nx, f);
    ExpectVec3(f, 0, 1, 0);
    ExpectVec3(f + 3, 0, 0, 1);
    ExpectVec3(f + 6, 1, 0, 0);
}

TEST(LocalFrame, NormalXAtThresholdTakesFirstRule) {
    // A unit normal whose x component is exactly 0.577 after normalisation.
    double n[3] = {0.577, 0.3, std::sqrt(1 - 0.577 * 0.577 - 0.09)};
    double probe[3] = {n[0], n[1], n[2]};
    Normalize3(probe);
    // The equality must be exact, since rounding in the normalisation could move x off the
    // threshold and the case would no longer test the boundary.
    ASSERT_EQ(probe[0], 0.577);
    double f[9];
    Make_Local_Frame(n, f);
    EXPECT_EQ(f[2], 0.0);  // t1 in the x-y plane: first rule
    EXPECT_NE(f[0], 0.0);
    ExpectOrthonormalFrame(f, n);
}

TEST(LocalFrame, MakeLocalFrameIsOrthonormalForAnyNormal) {
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < 500; ++i) {
        double n[3] = {u(gen), u(gen), u(gen)};
        // The zeroed axis rotates: i = 0 clears x, i = 5 clears z, i = 10 clears y.
        if (i % 5 == 0) n[i % 3] = 0.0;  // normals in coordinate planes
        // The 1e-3 term keeps the scale above zero, so scaling cannot collapse the normal.
        const double scale = 1e-3 + 1e3 * std::fabs(u(gen));
        for (double& c : n) c *= scale;
        double expected[3] = {n[0], n[1], n[2]};
        Normalize3(expected);
        double f[9];
        Make_Local_Frame(n, f);
        ExpectVec3(n, expected[0], expected[1], expected[2], 1e-15);
        ExpectOrthonormalFrame(f, expected);
    }
}

TEST(LocalFrame, FaceFramePointsAwayFromReference) {
    const double F0[3] = {0, 0, 0}, F1[3] = {1, 0, 0}, F2[3] = {1, 1, 0};
    const double below[3] = {0.5, 0.5, -1}, above[3] = {0.5, 0.5, 1};
    double f[9];
    Face_Local_Frame(F0, F1, F2, below, f);
    ExpectVec3(f, 1, 0, 0);
    ExpectVec3(f + 3, 0, 1, 0);
    ExpectVec3(f + 6, 0, 0, 1);
    Face_Local_Frame(F0, F1, F2, above, f);
    // All three rows change sign with the flip, so t1 x t2 is still +z while row three is -z. A
    // flipped frame is therefore left-handed, and ExpectOrthonormalFrame would reject it.
    ExpectVec3(f, -1, 0, 0);
    ExpectVec3(f + 3, 0, -1, 0);
    ExpectVec3(f + 6, 0, 0, -1);
}

TEST(LocalFrame, FaceFrameOfTiltedFaceIsOrthonormal) {
    const double F0[3] = {1, 2, 3}, F1[3] = {2.5, 2.2, 3.1}, F2[3] = {1.7, 3.9, 4.4};
    const double r[3] = {0, 0, 0};
    double f[9];
    Face_Local_Frame(F0, F1, F2, r, f);
    double e1[3] = {F1[0] - F0[0], F1[1] - F0[1], F1[2] - F0[2]};
    double e2[3] = {F2[0] - F0[0], F2[1] - F0[1], F2[2] - F0[2]};
    Normalize3(e1);
    EXPECT_NEAR(std::fabs(Dot3(f, e1)), 1.0, 1e-14);  // first row along F0->F1 (up to the flip)
    EXPECT_NEAR(Dot3(f + 6, e2), 0.0, 1e-14);         // normal perpendicular to the face
    const double away[3] = {F0[0] - r[0], F0[1] - r[1], F0[2] - r[2]};
    EXPECT_GT(Dot3(f + 6, away), 0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(Dot3(f + 3 * i, f + 3 * j), i == j ? 1.0 : 0.0, 1e-14);
}

TEST(LocalFrame, LocalAndGlobalComponentsRoundTrip) {
    double n[3] = {0.3, -0.4, 0.8};
    double f[9];
    Make_Local_Frame(n, f);
    const double v[3] = {1.5, -2.0, 0.25};
    double local[3], back[3];
    Mat3_Mul_Vec(f, v, local);
    // Holds because Make_Local_Frame has made n a unit vector; its squared length was 0.89 before.
    EXPECT_NEAR(local[2], Dot3(n, v), kTol);
    // The transpose undoes the first product only because the rows are orthonormal.
    Mat3T_Mul_Vec(f, local, back);
    ExpectVec3(back, v[0], v[1], v[2]);

    const double p0[3] = {1, 1, 1}, p[3] = {1 + v[0], 1 + v[1], 1 + v[2]};
    double pl[3];
    Point_Local_Coords(p0, f, p, pl);
    ExpectVec3(pl, local[0], local[1], local[2]);
}

TEST(Plane, DistanceConstantAndProjection) {
    const double p[3] = {1, 2, 7}, p0[3] = {0, 0, 3}, n[3] = {0, 0, -4};
    // p - p0 is (1, 2, 4) and its dot product with n is -16; dividing by the length 4 and dropping
    // the sign gives 4.
    EXPECT_DOUBLE_EQ(Point_Plane_Distance(p, p0, n), 4.0);

    double plane[4] = {1, 2, 2, 99};
    const double on[3] = {1, 1, 1};
    Plane_Constant_From_Point(on, plane);
    // The placeholder 99 is replaced by -(1 + 2 + 2), and the normal part keeps its length of 3.
    EXPECT_DOUBLE_EQ(plane[3], -5.0);
    EXPECT_DOUBLE_EQ(plane[0], 1.0);

    double nn[3] = {1, 2, 2};
    double f[9];
    Make_Local_Frame(nn, f);
    const double q[3] = {1, 1, 1}, x[3] = {4, -2, 6};
    double proj[3];
    Project_Point_To_Plane(x, q, f, proj);
    EXPECT_NEAR(plane[0] * proj[0] + plane[1] * proj[1] + plane[2] * proj[2] + plane[3], 0.0, kTol);
    double offset[3] = {x[0] - proj[0], x[1] - proj[1], x[2] - proj[2]}, c[3];
    Cross3(offset, nn, c);
    ExpectVec3(c, 0, 0, 0);  // moved along the normal only
}

TEST(LineDistance, PointLineDistance) {
    const double b[3] = {0, 0, 0}, c[3] = {2, 0, 0};
    const double a[3] = {5, 3, 4};
    // The foot of the perpendicular is (5, 0, 0), beyond c, so b and c define an endless line; the
    // distance to the segment would be sqrt(34).
    EXPECT_NEAR(Point_Line_Distance(a, b, c), 5.0, kTol);
    const double onLine[3] = {1, 0, 0};
    // A point on the line yields NaN rather than 0, so callers cannot compare the result with zero
    // to detect contact.
    EXPECT_TRUE(std::isnan(Point_Line_Distance(onLine, b, c)));
}

TEST(LineDistance, PointLineDistanceFrame) {
    const double p0[3] = {1, 1, 0}, p[3] = {3, 1, 2};
    double d[3] = {0, 0, 7};
    double out[3];
    // p - p0 is (2, 0, 2); removing its part along d leaves (2, 0, 0), of length 2. The direction
    // d is normalised in place, and out is a unit vector.
    EXPECT_NEAR(Point_Line_Distance_Frame(p0, p, d, out), 2.0, kTol);
    ExpectVec3(d, 0, 0, 1);
    ExpectVec3(out, -1, 0, 0);  // from p towards the line
}

TEST(LineDistance, SkewLinesClosestPoints) {
    const double p1[3] = {0, 0, 0}, p2[3] = {3, 0, 0};
    const double q1[3] = {2, -1, 1}, q2[3] = {2, 4, 1};
    double a[3], b[3];
    Line_Line_Closest_Points(p1, p2, q1, q2, a, b);
    ExpectVec3(a, 2, 0, 0);
    ExpectVec3(b, 2, 0, 1);

    // General skew pair: the connecting segment is perpendicular to both lines.
    const double r1[3] = {1, 2, -1}, r2[3] = {2, 5, 0}, s1[3] = {-1, 0, 3}, s2[3] = {4, -1, 2};
    Line_Line_Closest_Points(r1, r2, s1, s2, a, b);
    const double dr[3] = {1, 3, 1}, ds[3] = {5, -1, -1}, ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    EXPECT_NEAR(Dot3(ab, dr), 0.0, 1e-12);
    EXPECT_NEAR(Dot3(ab, ds), 0.0, 1e-12);
}

TEST(Direction, PerpendicularAndSign) {
    const double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 10};
    const double v[3] = {1, 0, 0.01}, w[3] = {1, 0, 0.2};
    // The axis has length 10, so the raw dot product with v is 0.1, above the limit; the test
    // passes only if lengths are divided out. The cosines are about 0.01 for v and 0.196 for w.
    EXPECT_TRUE(Is_Direction_Near_Perpendicular(p1, p2, v, 0.05));
    EXPECT_FALSE(Is_Direction_Near_Perpendicular(p1, p2, w, 0.05));
    EXPECT_EQ(Direction_Sign(p1, p2, w), 1);
    EXPECT_EQ(Direction_Sign(p2, p1, w), -1);
    const double flat[3] = {1, 0, 0};
    EXPECT_EQ(Direction_Sign(p1, p2, flat), -1);  // zero projection counts as negative
}

TEST(Rotation, AboutAxisFollowsRightHandRule) {
    const double p[3] = {1, 0, 0};
    double out[3];
    // The axis has length 2 and need not be normalised by the caller.
    Rotate_Point_About_Axis(std::numbers::pi / 2, 0, 0, 2, p, out);
    ExpectVec3(out, 0, 1, 0, 1e-15);

    // 120 degrees about (1, 1, 1) permutes the axes x -> y -> z.
    Rotate_Point_About_Axis(2 * std::numbers::pi / 3, 1, 1, 1, p, out);
    ExpectVec3(out, 0, 1, 0, 1e-15);

    const double q[3] = {0.3, -1.2, 2.5};
    Rotate_Point_About_Axis(0.7, -1, 2, 0.5, q, out);
    EXPECT_NEAR(Dot3(out, out), Dot3(q, q), kTol);
    const double k[3] = {-1, 2, 0.5};
    EXPECT_NEAR(Dot3(out, k), Dot3(q, k), kTol);  // axis component kept
}

TEST(Rotation, EulerAnglesApplyZThenXThenY) {
    const double angles[3] = {0.4, -1.1, 0.9};  // about x, y, z
    double p[3] = {0.5, 2.0, -1.5};
    double a[3], b[3], c[3];
    Rotate_Point_About_Axis(angles[2], 0, 0, 1, p, a);
    Rotate_Point_About_Axis(angles[0], 1, 0, 0, a, b);
    Rotate_Point_About_Axis(angles[1], 0, 1, 0, b, c);
    // Overwrites p, so it must follow the three single rotations, which start from the original
    // point.
    Rotate_Point_By_Euler_Angles(p, angles);
    ExpectVec3(p, c[0], c[1], c[2]);
}
