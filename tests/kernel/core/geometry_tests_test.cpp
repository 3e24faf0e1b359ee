/*
 * Checks point, segment and face geometry against small shapes whose answers can be worked out by
 * hand. Faces are flat lists of xyz corners, and four-sided ones run through the natural
 * coordinates (-1, -1), (1, -1), (1, 1), (-1, 1), an order that fixes which weight belongs to
 * which corner. BilinearPoint supplies the forward map, and the distorted quadrilaterals send
 * points through it and expect the inverse to return the starting coordinates or weights.
 */
#include "kernel/core/geometry_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kTol = 1e-12;

const double kTriA[3] = {0, 0, 0}, kTriB[3] = {1, 0, 0}, kTriC[3] = {0, 1, 0};
const double kTriFace[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
const double kSquareFace[12] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
// Below both faces, which lie in z = 0, so a normal turned away from it points along +z.
const double kBelow[3] = {1, 1, -1};

// Bilinear map of natural coordinates onto four 3-D corners.
void BilinearPoint(const double* face, double xi, double eta, double* out) {
    // The four weights add up to 1 for any xi and eta. At xi = 0.3, eta = -0.4 the first is 0.7 *
    // 1.4 / 4 = 0.245.
    const double N[4] = {(1 - xi) * (1 - eta) / 4, (1 + xi) * (1 - eta) / 4, (1 + xi) * (1 + eta) / 4,
                         (1 - xi) * (1 + eta) / 4};
    for (int k = 0; k < 3; ++k) {
        out[k] = 0;
        for (int i = 0; i < 4; ++i) out[k] += N[i] * face[3 * i + k];
    }
}

}  // namespace

TEST(Triangle, LocationOfPointsInsideOnEdgeAtVertexAndOutside) {
    struct Case {
        double p[3];
        // 1 is the interior, 2 an edge, 3 a vertex and 0 outside; the yes-or-no function counts
        // edges and vertices as inside.
        int location;
        bool inside;
    };
    const Case cases[] = {
        {{0.2, 0.2, 0}, 1, true},    {{0.5, 0, 0}, 2, true}, {{0, 0.3, 0}, 2, true},
        {{0.5, 0.5, 0}, 2, true},    {{0, 0, 0}, 3, true},   {{1, 0, 0}, 3, true},
        {{2, 0, 0}, 0, false},       {{1, 1, 0}, 0, false},  {{-1, 0, 0}, 0, false},
        {{0.5, -1e-9, 0}, 0, false},  // just outside an edge
        {{0.3, 0.3, 0}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p = (" << c.p[0] << ", " << c.p[1] << ")");
        EXPECT_EQ(Point_Triangle_Location(kTriA, kTriB, kTriC, c.p), c.location);
        EXPECT_EQ(Is_Point_In_Triangle(kTriA, kTriB, kTriC, c.p), c.inside);
    }
}

TEST(Triangle, AreaAndAreaCoordinates) {
    double s = 0;
    EXPECT_DOUBLE_EQ(Triangle_Area(kTriA, kTriB, kTriC, &s), 0.5);
    EXPECT_DOUBLE_EQ(s, 0.5);

    // Each of the three triangles this point forms with an edge has area 0.5. The first function
    // divides by their sum, 1.5, and gives 1/3 each; the second divides by the triangle's own
    // area, 0.5, and gives 1 each, so a weight sum above 1 reveals a point outside.
    const double outside[3] = {1, 1, 0};
    double w[3];
    Triangle_Area_Coords(kTriA, kTriB, kTriC, outside, w);
    for (double v : w) EXPECT_NEAR(v, 1.0 / 3.0, kTol);
    EXPECT_DOUBLE_EQ(Triangle_Area_Coords_ByArea(kTriA, kTriB, kTriC, outside, w), 0.5);
    for (double v : w) EXPECT_NEAR(v, 1.0, kTol);

    const double inside[3] = {0.25, 0.25, 0};
    Triangle_Area_Coords(kTriA, kTriB, kTriC, inside, w);
    EXPECT_NEAR(w[0], 0.5, kTol);
    EXPECT_NEAR(w[1], 0.25, kTol);
    EXPECT_NEAR(w[2], 0.25, kTol);
    Triangle_Area_Coords_ByArea(kTriA, kTriB, kTriC, inside, w);
    EXPECT_NEAR(w[0], 0.5, kTol);
    EXPECT_NEAR(w[1], 0.25, kTol);
    EXPECT_NEAR(w[2], 0.25, kTol);
}

TEST(Quadrilateral, RectShapeFunctions) {
    const double corners[8] = {1, 2, 5, 2, 5, 4, 1, 4};
    double N[4];
    for (int i = 0; i < 4; ++i) {
        Rect_Shape_Functions(corners[2 * i], corners[2 * i + 1], corners, &N[0], &N[1], &N[2], &N[3]);
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(N[j], i == j ? 1.0 : 0.0, kTol);
    }
    Rect_Shape_Functions(4, 2.5, corners, &N[0], &N[1], &N[2], &N[3]);  // xi = 0.5, eta = -0.5
    EXPECT_NEAR(N[0], 0.5 * 1.5 / 4, kTol);
    EXPECT_NEAR(N[1], 1.5 * 1.5 / 4, kTol);
    EXPECT_NEAR(N[2], 1.5 * 0.5 / 4, kTol);
    EXPECT_NEAR(N[3], 0.5 * 0.5 / 4, kTol);
}

TEST(Quadrilateral, BilinearLocalCoordsLinearCase) {
    const double square[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    double xi, eta;
    Bilinear_Local_Coords(0.5, 0.25, square, &xi, &eta);
    EXPECT_NEAR(xi, 0.5, kTol);
    EXPECT_NEAR(eta, 0.25, kTol);
}

TEST(Quadrilateral, BilinearLocalCoordsInvertsDistortedQuad) {
    // The lower edge is (4, 0.5) and the upper one (3, 1); because they differ, the map keeps its
    // xi * eta term and cannot be inverted as a linear one.
    const double quad[8] = {0, 0, 4, 0.5, 3.5, 3, 0.5, 2};  // not a parallelogram
    const double face[12] = {quad[0], quad[1], 0, quad[2], quad[3], 0,
                             quad[4], quad[5], 0, quad[6], quad[7], 0};
    for (double xi0 : {-0.9, -0.3, 0.0, 0.6, 1.0})
        for (double eta0 : {-1.0, -0.5, 0.2, 0.95}) {
            double p[3];
            BilinearPoint(face, xi0, eta0, p);
            double xi, eta;
            Bilinear_Local_Coords(p[0], p[1], quad, &xi, &eta);
            EXPECT_NEAR(xi, xi0, 1e-10) << xi0 << ", " << eta0;
            EXPECT_NEAR(eta, eta0, 1e-10) << xi0 << ", " << eta0;
        }
    // Far outside: no root within the element gives (0, 0).
    double xi = 7, eta = 7;
    Bilinear_Local_Coords(20, -15, quad, &xi, &eta);
    EXPECT_EQ(xi, 0.0);
    EXPECT_EQ(eta, 0.0);
}

TEST(Quadrilateral, InverseBilinearOnTiltedFace) {
    // A planar, distorted quadrilateral in a tilted plane.
    const double o[3] = {1, -2, 3}, u[3] = {0.6, 0.8, 0}, v[3] = {-0.48, 0.36, 0.8};
    const double local[8] = {0, 0, 3, 0.4, 2.6, 2.5, -0.2, 1.8};
    double face[12];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) face[3 * i + k] = o[k] + local[2 * i] * u[k] + local[2 * i + 1] * v[k];
    double frame[9];
    const double r[3] = {0, 0, -10};
    Face_Local_Frame(face, face + 3, face + 6, r, frame);
    double p[3];
    BilinearPoint(face, 0.3, -0.4, p);
    double w[4];
    Quad_Inverse_Bilinear(face, frame, p, w);
    EXPECT_NEAR(w[0], 0.7 * 1.4 / 4, 1e-10);
    EXPECT_NEAR(w[1], 1.3 * 1.4 / 4, 1e-10);
    EXPECT_NEAR(w[2], 1.3 * 0.6 / 4, 1e-10);
    EXPECT_NEAR(w[3], 0.7 * 0.6 / 4, 1e-10);
}

TEST(PointOnFace, TriangleFace) {
    double frame[9], w[4] = {}, dist = -1;
    // Lies 1e-7 above the face, within the tolerance of 1e-6, and its weights are those of the
    // projection: 1 - 0.2 - 0.3 = 0.5 for the first corner.
    const double inside[3] = {0.2, 0.3, 1e-7};
    EXPECT_TRUE(Is_Point_On_Face(3, kTriFace, kBelow, inside, 1e-6, frame, w, &dist));
    EXPECT_NEAR(dist, 1e-7, 1e-15);
    EXPECT_NEAR(w[0], 0.5, 1e-9);
    EXPECT_NEAR(w[1], 0.2, 1e-9);
    EXPECT_NEAR(w[2], 0.3, 1e-9);
    EXPECT_NEAR(frame[8], 1.0, kTol);  // normal away from the reference point below

    const double onEdge[3] = {0.5, 0.5, 0}, atVertex[3] = {1, 0, 0};
    EXPECT_TRUE(Is_Point_On_Face(3, kTriFace, kBelow, onEdge, 1e-6, frame, w, &dist));
    EXPECT_TRUE(Is_Point_On_Face(3, kTriFace, kBelow, atVertex, 1e-6, frame, w, &dist));
    EXPECT_NEAR(w[1], 1.0, 1e-12);
    const double justOutside[3] = {0.5, 0.51, 0};  // the area sum grows by 1 percent
    EXPECT_FALSE(Is_Point_On_Face(3, kTriFace, kBelow, justOutside, 1e-6, frame, w, &dist));
}

TEST(PointOnFace, DistanceEqualToToleranceIsOff) {
    double frame[9], w[4], dist = -1;
    const double p[3] = {0.2, 0.2, 0.5};
    // The comparison is strict, and the distance is stored even when the answer is false. 0.5 is
    // exact in binary, so nextafter gives the very next tolerance, which accepts the point.
    EXPECT_FALSE(Is_Point_On_Face(3, kTriFace, kBelow, p, 0.5, frame, w, &dist));
    EXPECT_EQ(dist, 0.5);
    EXPECT_TRUE(Is_Point_On_Face(3, kTriFace, kBelow, p, std::nextafter(0.5, 1.0), frame, w, &dist));
}

TEST(PointOnFace, QuadFaceWeights) {
    double frame[9], w[4], dist;
    const double p[3] = {1.5, 0.5, -1e-8};
    EXPECT_TRUE(Is_Point_On_Face(4, kSquareFace, kBelow, p, 1e-6, frame, w, &dist));
    EXPECT_NEAR(w[0], 0.5 * 1.5 / 4, 1e-9);  // xi = 0.5, eta = -0.5
    EXPECT_NEAR(w[1], 1.5 * 1.5 / 4, 1e-9);
    EXPECT_NEAR(w[2], 1.5 * 0.5 / 4, 1e-9);
    EXPECT_NEAR(w[3], 0.5 * 0.5 / 4, 1e-9);
    const double outside[3] = {2.1, 1, 0};
    EXPECT_FALSE(Is_Point_On_Face(4, kSquareFace, kBelow, outside, 1e-6, frame, w, &dist));
    // The same point was accepted with four corners, so the refusal comes from the count of 5.
    EXPECT_FALSE(Is_Point_On_Face(5, kSquareFace, kBelow, p, 1e-6, frame, w, &dist));
}

TEST(SegmentFace, CrossingAwayFromCentroid) {
    // The heights 0.1 and -0.3 pass z = 0 after 0.1 / 0.4 = 0.25 of the way, so end a weighs 0.75
    // and end b 0.25.
    const double a[3] = {1.8, 1.0, 0.1}, b[3] = {1.8, 1.0, -0.3};
    double frame[9], ew[2], fw[4], dist;
    int kind = -1;
    ASSERT_TRUE(Segment_Face_Intersect(a, b, 4, kSquareFace, kBelow, 1e-6, frame, ew, fw, &dist, &kind));
    // kind is 1 for a crossing, 2 for one end on the face, 3 for both ends on it and 0 for a
    // segment that stays clear on one side.
    EXPECT_EQ(kind, 1);
    EXPECT_NEAR(ew[0], 0.75, kTol);
    EXPECT_NEAR(ew[1], 0.25, kTol);
    EXPECT_NEAR(dist, 0.0, 1e-12);
    const double expected[4] = {0.05, 0.45, 0.45, 0.05};  // xi = 0.8, eta = 0
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(fw[k], expected[k], 1e-9);
}

TEST(SegmentFace, CrossingOutsideFaceOrSameSideIsFalse) {
    double frame[9], ew[2], fw[4], dist;
    int kind = -1;
    const double a[3] = {2.5, 1.0, 0.1}, b[3] = {2.5, 1.0, -0.1};
    EXPECT_FALSE(Segment_Face_Intersect(a, b, 4, kSquareFace, kBelow, 1e-6, frame, ew, fw, &dist, &kind));
    const double c[3] = {0.5, 1.0, 0.1}, d[3] = {1.5, 1.0, 0.1};
    EXPECT_FALSE(Segment_Face_Intersect(c, d, 4, kSquareFace, kBelow, 1e-6, frame, ew, fw, &dist, &kind));
    EXPECT_EQ(kind, 0);
}

TEST(SegmentFace, EndsLyingOnTheFace) {
    double frame[9], ew[2], fw[4], dist;
    int kind = -1;
    // With both ends within the tolerance the midpoint (0.25, 0.15) stands for the contact: the
    // end weights are equal, the distance is the mean of 0 and 1e-9, and the first face weight is
    // 1 - 0.25 - 0.15 = 0.6.
    const double a[3] = {0.2, 0.2, 0}, b[3] = {0.3, 0.1, 1e-9};
    ASSERT_TRUE(Segment_Face_Intersect(a, b, 3, kTriFace, kBelow, 1e-6, frame, ew, fw, &dist, &kind));
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(ew[0], 0.5);
    EXPECT_EQ(ew[1], 0.5);
    EXPECT_NEAR(dist, 0.5e-9, 1e-18);
    EXPECT_NEAR(fw[0], 0.6, 1e-9);
    EXPECT_NEAR(fw[1], 0.25, 1e-9);
    EXPECT_NEAR(fw[2], 0.15, 1e-9);
    EXPECT_EQ(fw[3], 0.0);

    // Neither end is below the face, so this is no crossing; b lies within the tolerance and takes
    // the whole weight.
    const double high[3] = {0.2, 0.2, 1};
    ASSERT_TRUE(Segment_Face_Intersect(high, b, 3, kTriFace, kBelow, 1e-6, frame, ew, fw, &dist, &kind));
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(ew[0], 0.0);
    EXPECT_EQ(ew[1], 1.0);
    EXPECT_NEAR(fw[1], 0.3, 1e-9);

    // Parallel to the face within the tolerance: both ends on it, not a crossing.
    const double c[3] = {0.5, 1.0, 0.1}, d[3] = {1.5, 1.0, 0.1};
    ASSERT_TRUE(Segment_Face_Intersect(c, d, 4, kSquareFace, kBelow, 0.2, frame, ew, fw, &dist, &kind));
    EXPECT_EQ(kind, 3);
}

TEST(Segment2D, CrossingsAndRefusals) {
    double x[2] = {-7, -7}, wp[2], wq[2];
    const double p1[2] = {0, 0}, p2[2] = {2, 0}, q1[2] = {1, -1}, q2[2] = {1, 1};
    ASSERT_TRUE(Segment_Intersect_2D(p1, p2, q1, q2, x, wp, wq));
    EXPECT_NEAR(x[0], 1, kTol);
    EXPECT_NEAR(x[1], 0, kTol);
    EXPECT_NEAR(wp[0], 0.5, kTol);
    EXPECT_NEAR(wq[0], 0.5, kTol);

    // y = x meets x + y = 3 at 1.5, which is 0.375 of the way along the first segment; the weights
    // belong to the ends, so the first is 0.625.
    const double s1[2] = {0, 0}, s2[2] = {4, 4}, t1[2] = {0, 3}, t2[2] = {3, 0};
    ASSERT_TRUE(Segment_Intersect_2D(s1, s2, t1, t2, x, wp, wq));
    EXPECT_NEAR(x[0], 1.5, kTol);
    EXPECT_NEAR(x[1], 1.5, kTol);
    EXPECT_NEAR(wp[0], 0.625, kTol);
    EXPECT_NEAR(wp[1], 0.375, kTol);
    EXPECT_NEAR(wq[0], 0.5, kTol);

    const double shortEnd[2] = {1, 0};  // crossing at p's end point
    EXPECT_FALSE(Segment_Intersect_2D(p1, shortEnd, q1, q2, x, wp, wq));
    const double v1[2] = {3, -1}, v2[2] = {3, 1};
    x[0] = x[1] = -7;
    EXPECT_FALSE(Segment_Intersect_2D(q1, q2, v1, v2, x, wp, wq));  // both vertical
    EXPECT_EQ(x[0], -7);
    const double r1[2] = {0, 1}, r2[2] = {4, 5};
    EXPECT_FALSE(Segment_Intersect_2D(s1, s2, r1, r2, x, wp, wq));  // parallel sloped
    // y = x and y = 10 - 2x meet at x = 10/3, inside the first segment but before the second
    // starts at x = 5; missing one is enough for a refusal.
    const double far1[2] = {5, 0}, far2[2] = {6, -2};
    EXPECT_FALSE(Segment_Intersect_2D(s1, s2, far1, far2, x, wp, wq));  // lines cross beyond both
}

TEST(Cylinder, HollowCylinderMembership) {
    struct Case {
        double p[3];
        bool inside;
    };
    // The radii 1 and 2 and the end planes z = 0 and z = 10 belong to the cylinder: points exactly
    // on them are inside.
    const Case cases[] = {
        {{1.5, 0, 5}, true}, {{1.5, 0, 10}, true}, {{0.5, 0, 5}, false},  {{1.5, 0, 10.1}, false},
        {{0, 1, 0}, true},   {{0, 2, 3}, true},    {{0, 2.01, 3}, false}, {{0, 0.99, 3}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Is_Point_In_Cylinder(0, 0, 0, 0, 0, 10, 1, 2, c.p[0], c.p[1], c.p[2]), c.inside)
            << c.p[0] << ", " << c.p[1] << ", " << c.p[2];
    // r2 is the outer radius also when r1 > r2.
    EXPECT_TRUE(Is_Point_In_Cylinder(0, 0, 0, 0, 0, 10, 2, 1, 1, 0, 5));
    // 1.5 is between the two radii but beyond r2 = 1, while the point at radius 1 passed although
    // r1 is 2.
    EXPECT_FALSE(Is_Point_In_Cylinder(0, 0, 0, 0, 0, 10, 2, 1, 1.5, 0, 5));
    // A zero-length axis accepts every point.
    EXPECT_TRUE(Is_Point_In_Cylinder(1, 1, 1, 1, 1, 1, 1, 2, 50, -3, 7));
}

TEST(PlaneSigns, ClassifyPointsAndZeroCrossing) {
    // The normal has length 2, so the values are twice the distance: z = 3 gives 2 * 3 - 2 = 4.
    const double plane[4] = {0, 0, 2, -2};  // z = 1
    const double p0[3] = {0, 0, 3}, p1[3] = {5, 5, 1.0000001}, p2[3] = {0, 0, -1};
    const double* pts[3] = {p0, p1, p2};
    double values[3];
    int signs[3];
    Classify_Points_By_Plane(plane, 3, pts, values, signs, 1e-5);
    EXPECT_DOUBLE_EQ(values[0], 4);
    EXPECT_EQ(signs[0], 1);
    // 2 * 1.0000001 - 2 is about 2e-7, under the tolerance of 1e-5, so the value itself is set to
    // zero along with the sign.
    EXPECT_EQ(values[1], 0.0);
    EXPECT_EQ(signs[1], 0);
    EXPECT_DOUBLE_EQ(values[2], -4);
    EXPECT_EQ(signs[2], -1);

    double x[3];
    Interpolate_Zero_Crossing(p0, values[0], p2, values[2], x);
    EXPECT_NEAR(x[2], 1.0, kTol);
    const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0};
    Interpolate_Zero_Crossing(a, -1, b, 3, x);
    EXPECT_NEAR(x[0], 1.0, kTol);
}

TEST(PlaneSigns, SignSetClasses) {
    struct Case {
        std::vector<int> signs;
        // strong is 2 or -2 when no point is on the plane, 1 or -1 when some are, and 0 for mixed
        // signs; weak keeps only the side. Zeros alone count as positive, and an empty set as
        // wholly positive.
        int strong, weak;
    };
    const Case cases[] = {
        {{}, 2, 1},        {{1, 1}, 2, 1},     {{1, 0, 1}, 1, 1}, {{0, 0}, 1, 1},
        {{-1, 0}, -1, -1}, {{-1, -1}, -2, -1}, {{1, -1}, 0, 0},   {{0, 1, -1}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Classify_Sign_Set(static_cast<int>(c.signs.size()), c.signs.data()), c.strong);
        EXPECT_EQ(Classify_Sign_Set_Weak(static_cast<int>(c.signs.size()), c.signs.data()), c.weak);
    }
}

TEST(ElementType, HostIndex) {
    // Pairs of code and expected index. They follow no simple offset, as 6 goes to 9, and codes
    // without an index give -1.
    const int codes[][2] = {{8, 0}, {7, 1}, {5, 2}, {4, 3}, {3, 4}, {6, 9}, {2, -1}, {9, -1}, {0, -1}};
    for (const auto& c : codes) EXPECT_EQ(Host_Elem_Type_Index(c[0]), c[1]) << c[0];
}
