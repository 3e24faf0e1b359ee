// Face, segment and cylinder tests and the inverse bilinear map.
#include "kernel/core/geometry_tests.h"

#include <cmath>

// Solves for eta first, from the quadratic that is left once xi is eliminated, then gets xi by
// back-substitution. For the unit square (0,0), (1,0), (1,1), (0,1) and the point (0.75, 0.25), a1
// = b2 = 0.5 and the other coefficients are 0, so t = 0.25, A = 0.125, eta = -0.5 and xi = 0.5.
void Bilinear_Local_Coords(double x, double y, const double* corners, double* xi, double* eta) {
    const double x1 = corners[0], y1 = corners[1], x2 = corners[2], y2 = corners[3];
    const double x3 = corners[4], y3 = corners[5], x4 = corners[6], y4 = corners[7];
    // X = a1 xi + a2 eta + a3 xi eta, Y = b1 xi + b2 eta + b3 xi eta about the corner mean.
    const double X = x - (x1 + x2 + x3 + x4) / 4.0;
    const double Y = y - (y1 + y2 + y3 + y4) / 4.0;
    const double a1 = (-x1 + x2 + x3 - x4) / 4.0, a2 = (-x1 - x2 + x3 + x4) / 4.0,
                 a3 = (x1 - x2 + x3 - x4) / 4.0;
    const double b1 = (-y1 + y2 + y3 - y4) / 4.0, b2 = (-y1 - y2 + y3 + y4) / 4.0,
                 b3 = (y1 - y2 + y3 - y4) / 4.0;
    // Eliminating xi: v eta^2 + t eta + A = 0.
    const double v = b2 * a3 - b3 * a2;
    const double t = X * b3 - Y * a3 + b2 * a1 - b1 * a2;
    const double A = X * b1 - Y * a1;
    auto xiOf = [&](double e) { return (X - a2 * e) / (a1 + a3 * e); };

    // In a parallelogram a3 and b3 are zero, so v vanishes and the root formula would divide by
    // zero; the linear equation t eta + A = 0 is solved instead. No range test follows, so a point
    // outside the element gets coordinates beyond 1 here.
    if (std::fabs(v) < 1e-8) {  // parallelograms and near-parallelograms
        *eta = -A / t;
        *xi = xiOf(*eta);
        return;
    }
    // The margin keeps a point on an edge whose coordinate rounds slightly past 1.
    constexpr double kInside = 1.00000001;
    // A negative discriminant gives NaN roots, which fail both range tests below; xi and eta then
    // stay 0, and Quad_Inverse_Bilinear returns four weights of 1/4.
    const double R = std::sqrt(t * t - 4.0 * v * A);
    const double eta1 = (R - t) / (2.0 * v), eta2 = (-t - R) / (2.0 * v);
    const double xi1 = xiOf(eta1), xi2 = xiOf(eta2);
    *xi = 0.0;
    *eta = 0.0;
    if (std::fabs(eta1) < kInside && std::fabs(xi1) < kInside) {
        *xi = xi1;
        *eta = eta1;
    }
    // When both roots qualify, this second one wins.
    if (std::fabs(eta2) < kInside && std::fabs(xi2) < kInside) {
        *xi = xi2;
        *eta = eta2;
    }
}

void Quad_Inverse_Bilinear(const double* face, const double* frame, const double* p, double* weights) {
    double c[3];
    for (int k = 0; k < 3; ++k) c[k] = (face[k] + face[3 + k] + face[6 + k] + face[9 + k]) / 4.0;
    double corners[8];
    for (int i = 0; i < 4; ++i) {
        const double d[3] = {face[3 * i] - c[0], face[3 * i + 1] - c[1], face[3 * i + 2] - c[2]};
        corners[2 * i] = Dot3(frame, d);
        corners[2 * i + 1] = Dot3(frame + 3, d);
    }
    const double d[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
    double xi, eta;
    Bilinear_Local_Coords(Dot3(frame, d), Dot3(frame + 3, d), corners, &xi, &eta);
    weights[0] = (1.0 - xi) * (1.0 - eta) / 4.0;
    weights[1] = (1.0 + xi) * (1.0 - eta) / 4.0;
    weights[2] = (1.0 + xi) * (1.0 + eta) / 4.0;
    weights[3] = (1.0 - xi) * (1.0 + eta) / 4.0;
}

// Tests the distance to the plane of the first three corners, then whether the projected point
// lies inside, by comparing areas. F3 is read only for kind 4, so a triangle needs just nine
// doubles, and weights[3] is then left as the caller set it.
bool Is_Point_On_Face(int kind, const double* face, const double* r, const double* p, double tol,
                      double* frame, double* weights, double* distance) {
    const double* F0 = face;
    const double* F1 = face + 3;
    const double* F2 = face + 6;
    const double* F3 = face + 9;
    Face_Local_Frame(F0, F1, F2, r, frame);
    const double d[3] = {p[0] - F0[0], p[1] - F0[1], p[2] - F0[2]};
    *distance = std::fabs(Dot3(d, frame + 6));
    // Written as a negation so that a NaN distance is rejected too.
    if (!(tol > *distance)) return false;

    double pp[3];
    Project_Point_To_Plane(p, F0, frame, pp);
    if (kind == 3) {
        double lambda[3];
        Triangle_Area_Coords_ByArea(F0, F1, F2, pp, lambda);
        // The three part areas add up to the whole only for a point inside. For the triangle
        // (0,0), (1,0), (0,1) the point (1,1) gives 1 + 1 + 1 = 3 and is refused. The weights are
        // not rescaled, so their sum may differ from 1 by up to 0.001.
        if (std::fabs(lambda[0] + lambda[1] + lambda[2] - 1.0) < 0.001) {
            weights[0] = lambda[0];
            weights[1] = lambda[1];
            weights[2] = lambda[2];
            return true;
        }
        return false;
    }
    if (kind == 4) {
        double s1, s2, q0, q1, q2, q3;
        const double area = Triangle_Area(F0, F1, F2, &s1) + Triangle_Area(F2, F3, F0, &s2);
        const double sum = Triangle_Area(pp, F0, F1, &q0) + Triangle_Area(pp, F1, F2, &q1) +
                           Triangle_Area(pp, F2, F3, &q2) + Triangle_Area(pp, F3, F0, &q3);
        // The same area test with four triangles around the point, relative to the face's area so
        // that it does not depend on the face's size. A zero area makes the quotient infinite or
        // NaN, and the test fails.
        if (std::fabs((sum - area) / area) < 0.001) {
            Quad_Inverse_Bilinear(face, frame, pp, weights);
            return true;
        }
    }
    return false;
}

bool Segment_Face_Intersect(const double* a, const double* b, int kind, const double* face, const double* r,
                            double tol, double* frame, double* endWeights, double* faceWeights,
                            double* distance, int* crossingKind) {
    // Is_Point_On_Face leaves the fourth weight alone for a triangle, so it must be zeroed here.
    for (int k = 0; k < 4; ++k) faceWeights[k] = 0.0;
    *crossingKind = 0;

    // The plane through the corner mean and the first two corners. Which way its normal m points
    // does not matter, since only the product of the two sides and their absolute values are used.
    double c[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < kind; ++i)
        for (int k = 0; k < 3; ++k) c[k] += face[3 * i + k] / kind;
    double u0[3] = {face[0] - c[0], face[1] - c[1], face[2] - c[2]};
    double u1[3] = {face[3] - c[0], face[4] - c[1], face[5] - c[2]};
    Normalize3(u0);
    Normalize3(u1);
    double m[3];
    Cross3(u0, u1, m);
    Normalize3(m);

    // Ends strictly on the two sides of the face plane: one crossing point.
    const double ac[3] = {a[0] - c[0], a[1] - c[1], a[2] - c[2]};
    const double bc[3] = {b[0] - c[0], b[1] - c[1], b[2] - c[2]};
    const double sideA = Dot3(m, ac), sideB = Dot3(m, bc);
    // An end exactly on the plane makes the product 0 and goes to the end tests below. Once the
    // ends straddle the plane, the crossing point alone decides and the ends are not tried.
    if (sideA * sideB < 0.0) {
        const double dA = std::fabs(sideA), dB = std::fabs(sideB);
        // The nearer end gets the larger weight: sides 3 and -1 give L = 0.25 for a and 0.75 for
        // b. Both distances are nonzero here, so the sum cannot be zero.
        const double L = dB / (dA + dB);
        const double x[3] = {b[0] + L * (a[0] - b[0]), b[1] + L * (a[1] - b[1]), b[2] + L * (a[2] - b[2])};
        if (Is_Point_On_Face(kind, face, r, x, tol, frame, faceWeights, distance)) {
            endWeights[0] = L;
            endWeights[1] = dA / (dA + dB);
            *crossingKind = 1;
            return true;
        }
        return false;
    }

    // Otherwise each end by itself.
    double frameA[9], frameB[9];
    double weightsA[4] = {0.0, 0.0, 0.0, 0.0}, weightsB[4] = {0.0, 0.0, 0.0, 0.0};
    double distA, distB;
    // Each end writes to its own locals, so when neither touches the face, the caller's frame and
    // distance stay unwritten.
    const bool onA = Is_Point_On_Face(kind, face, r, a, tol, frameA, weightsA, &distA);
    const bool onB = Is_Point_On_Face(kind, face, r, b, tol, frameB, weightsB, &distB);
    if (!onA && !onB) return false;
    const double* chosenFrame = onA ? frameA : frameB;
    for (int k = 0; k < 9; ++k) frame[k] = chosenFrame[k];
    // Both ends touch, so the midpoint of the segment is reported, with the averages of the two
    // distances and weights.
    if (onA && onB) {
        *distance = (distA + distB) / 2.0;
        for (int k = 0; k < 4; ++k) faceWeights[k] = (weightsA[k] + weightsB[k]) / 2.0;
        endWeights[0] = 0.5;
        endWeights[1] = 0.5;
        *crossingKind = 3;
    } else if (onA) {
        *distance = distA;
        for (int k = 0; k < 4; ++k) faceWeights[k] = weightsA[k];
        endWeights[0] = 1.0;
        endWeights[1] = 0.0;
        *crossingKind = 2;
    } else {
        *distance = distB;
        for (int k = 0; k < 4; ++k) faceWeights[k] = weightsB[k];
        endWeights[0] = 0.0;
        endWeights[1] = 1.0;
        *crossingKind = 2;
    }
    return true;
}

// Intersects the two infinite lines by slope, then checks that the point is inside both segments.
// For (0,0)-(2,2) and (0,2)-(2,0) the slopes are 1 and -1, and x = (1, 1). x may be overwritten
// even when the result is false; wp and wq are written only on success.
bool Segment_Intersect_2D(const double* p1, const double* p2, const double* q1, const double* q2, double* x,
                          double* wp, double* wq) {
    constexpr double kVertical = 1e-12;
    const double dp = p2[0] - p1[0], dq = q2[0] - q1[0];
    // A vertical segment makes its slope infinite or NaN; the branches below use only the slope of
    // a segment that is not vertical.
    const double sp = (p2[1] - p1[1]) / dp, sq = (q2[1] - q1[1]) / dq;
    const double adp = std::fabs(dp), adq = std::fabs(dq);
    if (adp < kVertical && adq > kVertical) {
        x[0] = (p1[0] + p2[0]) / 2.0;
        x[1] = q1[1] + sq * (x[0] - q1[0]);
    } else if (adp > kVertical && adq < kVertical) {
        x[0] = (q1[0] + q2[0]) / 2.0;
        x[1] = p1[1] + sp * (x[0] - p1[0]);
    } else if (adp > kVertical && adq > kVertical) {
        // Equal slopes divide by zero, and the infinite or NaN point then fails strictlyBetween.
        x[0] = (sq * q1[0] - sp * p1[0] - q1[1] + p1[1]) / (sq - sp);
        x[1] = p1[1] + sp * (x[0] - p1[0]);
    } else {
        return false;
    }

    // Strictly inside both: the directions from x to the two ends of each segment are opposite.
    auto strictlyBetween = [x](const double* e1, const double* e2) {
        double u[2] = {x[0] - e2[0], x[1] - e2[1]};
        double v[2] = {x[0] - e1[0], x[1] - e1[1]};
        Normalize2(u);
        Normalize2(v);
        return Dot2(u, v) < 0.0;
    };
    // A crossing at a segment's end has a zero-length direction, so the product is not below zero
    // and touching does not count.
    if (!strictlyBetween(p1, p2) || !strictlyBetween(q1, q2)) return false;

    auto dist2 = [](const double* s, const double* t) { return std::hypot(s[0] - t[0], s[1] - t[1]); };
    // An end's weight is the distance from x to the other end over the length: a quarter of the
    // way from p1, wp is 0.75 and 0.25.
    wp[0] = dist2(x, p2) / dist2(p2, p1);
    wp[1] = 1.0 - wp[0];
    wq[0] = dist2(x, q2) / dist2(q2, q1);
    wq[1] = 1.0 - wq[0];
    return true;
}

// The radius tests are multiplied by the axis length rather than divided by it, which avoids 0/0
// for a zero-length axis. With the axis (0,0,0)-(0,0,2), r1 = 1, r2 = 3 and the point (2,0,1), L =
// 2 and A2 = 4, so 2 >= 1 and 3 >= 2 hold. With r1 >= r2 both bounds coincide, leaving only the
// surface at r2.
bool Is_Point_In_Cylinder(double x1, double y1, double z1, double x2, double y2, double z2, double r1,
                          double r2, double px, double py, double pz) {
    const double axis[3] = {x2 - x1, y2 - y1, z2 - z1};
    const double fromFirst[3] = {px - x1, py - y1, pz - z1};
    const double fromSecond[3] = {px - x2, py - y2, pz - z2};
    double c[3];
    Cross3(axis, fromFirst, c);
    const double L = std::sqrt(Dot3(axis, axis));
    const double A2 = std::sqrt(Dot3(c, c));  // L times the distance from the axis
    const double rmin = r1 > r2 ? r2 : r1;
    return A2 / 2.0 >= L * rmin / 2.0 && L * r2 / 2.0 >= A2 / 2.0 && Dot3(fromFirst, axis) >= 0.0 &&
           -Dot3(fromSecond, axis) >= 0.0;
}

// f is a distance only when the plane's normal has unit length; otherwise tol scales with that
// length. tol must be positive for a point on the plane to get sign 0: with tol 0, f = 0 falls
// through to -1, as a NaN does.
void Classify_Points_By_Plane(const double* plane, int count, const double* const* points, double* values,
                              int* signs, double tol) {
    for (int i = 0; i < count; ++i) {
        const double* p = points[i];
        const double f = plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3];
        if (std::fabs(f) < tol) {
            values[i] = 0.0;
            signs[i] = 0;
        } else {
            values[i] = f;
            signs[i] = f > 0.0 ? 1 : -1;
        }
    }
}
