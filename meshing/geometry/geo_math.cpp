/*
 * Computes perpendicular feet, plane normals, rotations and mirror images of 3D points, and tests
 * three points for collinearity, with no stored state. Rotating a point builds on the foot and the
 * vector rotation; mirroring builds on the plane normal. Input values still needed once an output
 * is being written are copied or reduced to locals first, which is what lets an output share its
 * array with an input.
 */
#include "meshing/geometry/geo_math.h"

#include <cmath>

// The parameter t is 0 at A and 1 at B and isn't clamped, so the foot may lie beyond the segment:
// A = (0,0,0), B = (2,0,0), P = (3,1,0) give t = 6 / 4 = 1.5 and F = (3,0,0).
void FootOfPerpendicular(const double P[3], const double A[3], const double B[3], double F[3]) {
    const double d[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double ap[3] = {A[0] - P[0], A[1] - P[1], A[2] - P[2]};
    const double t = -(ap[0] * d[0] + ap[1] * d[1] + ap[2] * d[2]) / (L * L);
    const double a[3] = {A[0], A[1], A[2]};
    for (int k = 0; k < 3; ++k) F[k] = d[k] * t + a[k];
}

// The order of the points picks the side: swapping B and C reverses n. The returned length is
// twice the area of triangle ABC.
double UnitNormalOfPlane(const double A[3], const double B[3], const double C[3], double n[3]) {
    const double u[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    const double v[3] = {C[0] - A[0], C[1] - A[1], C[2] - A[2]};
    const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double L = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    for (int k = 0; k < 3; ++k) n[k] = c[k] / L;
    return L;
}

void RotateAboutAxis(double theta, double ax, double ay, double az, const double V[3], double R[3]) {
    // The axis is scaled to unit length, so only its direction counts. A quarter turn of (1,0,0)
    // about z has co = 0, s = 1 and c = 1, which gives (0,1,0) up to rounding.
    const double d = std::sqrt(ax * ax + ay * ay + az * az);
    const double a = ax / d, b = ay / d, c = az / d;
    const double co = std::cos(theta), s = std::sin(theta), l = 1 - co;
    const double ab = (a * b) * l, ac = (a * c) * l, bc = (b * c) * l;
    const double aa = (a * a) * l, bb = (b * b) * l, cc = (c * c) * l;
    const double vx = V[0], vy = V[1], vz = V[2];
    R[0] = (aa + co) * vx + (ab - s * c) * vy + (s * b + ac) * vz;
    R[1] = (bb + co) * vy + (s * c + ab) * vx + (bc - s * a) * vz;
    R[2] = (s * a + bc) * vy + (ac - s * b) * vx + (cc + co) * vz;
}

void RotatePointAboutAxis(const double P[3], double Q[3], const double A[3], const double B[3],
                          double degrees) {
    // Only the offset of P from its foot on the axis turns; the foot is then added back, since the
    // vector rotation works about an axis through the origin.
    double F[3];
    FootOfPerpendicular(P, A, B, F);
    double e[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    const double len = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    for (double& x : e) x /= len;
    const double v[3] = {P[0] - F[0], P[1] - F[1], P[2] - F[2]};
    double R[3];
    RotateAboutAxis(GeoRadians(degrees), e[0], e[1], e[2], v, R);
    for (int k = 0; k < 3; ++k) Q[k] = F[k] + R[k];
}

void MirrorPointInPlane(const double P[3], double Q[3], const double A[3], const double B[3],
                        const double C[3]) {
    double n[3];
    UnitNormalOfPlane(A, B, C, n);
    const double p[3] = {P[0], P[1], P[2]};
    // t is the signed distance from P to the plane along n, so t * n + p is the foot on the plane,
    // and twice the foot minus P is the mirror image.
    const double t = (n[0] * A[0] + n[1] * A[1] + n[2] * A[2] - (n[0] * p[0] + n[1] * p[1] + n[2] * p[2])) /
                     (n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int k = 0; k < 3; ++k) Q[k] = (t * n[k] + p[k]) * 2 - p[k];
}

bool IsCollinear(const double A[3], const double B[3], const double C[3]) {
    const double u[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    const double v[3] = {C[0] - A[0], C[1] - A[1], C[2] - A[2]};
    const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const double cosine = (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (lv * lu);
    return cosine == 1.0 || cosine == -1.0;
}
