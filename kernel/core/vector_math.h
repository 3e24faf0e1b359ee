// Vector arithmetic, local frames, distances, projections and rotations over plain double arrays.
// A point or vector is three doubles (a 2-D point two). A local frame is a row-major 3x3 matrix
// (nine doubles) whose rows are the unit axes t1, t2 and the unit normal n.
// Nothing here tests for degenerate input: a zero length is divided by as it is and gives IEEE
// non-numbers; callers that can meet such input test it first. All functions are re-entrant,
// allocate nothing and are meant for the parallel element, node and spring loops. Outputs must not
// share storage with inputs unless an argument is marked in place.
#pragma once

#include <cmath>

// The ratio of a circle to its diameter, to double precision.
inline constexpr double Pi = 3.14159265358979323846;

inline double Square(double x) {
    return x * x;
}

inline double Dot2(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1];
}

inline double Dot3(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline void Cross3(const double* a, const double* b, double* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// In place.
inline void Normalize3(double* v) {
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
}

// In place; a zero vector stays zero.
inline void Unit3(double* v) {
    const double len = std::sqrt(Dot3(v, v));
    if (len > 0.0)
        for (int j = 0; j < 3; ++j) v[j] /= len;
}

// In place; returns the former length.
inline double Normalize2(double* v) {
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    v[0] /= len;
    v[1] /= len;
    return len;
}

inline double Distance3(const double* p, const double* q) {
    const double dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// |(p2 - p1) . d|; d is not normalised.
inline double Distance_Along_Direction(const double* p1, const double* d, const double* p2) {
    return std::fabs((p2[0] - p1[0]) * d[0] + (p2[1] - p1[1]) * d[1] + (p2[2] - p1[2]) * d[2]);
}

// out = M v: global components to the local ones of a frame.
inline void Mat3_Mul_Vec(const double* M, const double* v, double* out) {
    out[0] = M[0] * v[0] + M[1] * v[1] + M[2] * v[2];
    out[1] = M[3] * v[0] + M[4] * v[1] + M[5] * v[2];
    out[2] = M[6] * v[0] + M[7] * v[1] + M[8] * v[2];
}

// out = M^T v: local components back to global ones.
inline void Mat3T_Mul_Vec(const double* M, const double* v, double* out) {
    out[0] = M[0] * v[0] + M[3] * v[1] + M[6] * v[2];
    out[1] = M[1] * v[0] + M[4] * v[1] + M[7] * v[2];
    out[2] = M[2] * v[0] + M[5] * v[1] + M[8] * v[2];
}

// out = M (p - p0).
inline void Point_Local_Coords(const double* p0, const double* M, const double* p, double* out) {
    const double d[3] = {p[0] - p0[0], p[1] - p0[1], p[2] - p0[2]};
    Mat3_Mul_Vec(M, d, out);
}

// Volume of the tetrahedron spanned by three edge vectors: |a . (b x c)| / 6.
inline double Tet_Volume_From_Vectors(const double* a, const double* b, const double* c) {
    double bc[3];
    Cross3(b, c, bc);
    return std::fabs(Dot3(a, bc)) / 6.0;
}

// Normalises n in place and writes the frame rows t1, t2 = n x t1, n. t1 comes from the first
// component of n of magnitude at least 0.577 (just below 1/sqrt(3), so one always qualifies).
inline void Make_Local_Frame(double* n, double* frame) {
    Normalize3(n);
    double t1[3];
    if (std::fabs(n[0]) >= 0.577) {
        t1[0] = -n[1] / n[0];
        t1[1] = 1.0;
        t1[2] = 0.0;
    } else if (std::fabs(n[1]) >= 0.577) {
        t1[0] = 0.0;
        t1[1] = -n[2] / n[1];
        t1[2] = 1.0;
    } else {
        t1[0] = 1.0;
        t1[1] = 0.0;
        t1[2] = -n[0] / n[2];
    }
    Normalize3(t1);
    double t2[3];
    Cross3(n, t1, t2);
    Normalize3(t2);
    for (int k = 0; k < 3; ++k) {
        frame[k] = t1[k];
        frame[3 + k] = t2[k];
        frame[6 + k] = n[k];
    }
}

// The plane of a and b: a and b made unit (in place), n = unit(a x b) and the in-plane
// t = unit(n x a), perpendicular to a on the side of b.
inline void Plane_Normal_And_Tangent(double* a, double* b, double* n, double* t) {
    Normalize3(a);
    Normalize3(b);
    Cross3(a, b, n);
    Normalize3(n);
    Cross3(n, a, t);
    Normalize3(t);
}

// Frame of the face F0, F1, F2: rows e1 (along F0->F1), t2, n with n pointing away from the
// reference point r. When n would face r (or be perpendicular to F0 - r) all rows are negated.
inline void Face_Local_Frame(const double* F0, const double* F1, const double* F2, const double* r,
                             double* frame) {
    double e1[3] = {F1[0] - F0[0], F1[1] - F0[1], F1[2] - F0[2]};
    double u[3] = {F2[0] - F1[0], F2[1] - F1[1], F2[2] - F1[2]};
    double n[3], t2[3];
    Plane_Normal_And_Tangent(e1, u, n, t2);
    double w[3] = {F0[0] - r[0], F0[1] - r[1], F0[2] - r[2]};
    Normalize3(w);
    const double sign = Dot3(n, w) > 0.0 ? 1.0 : -1.0;
    for (int k = 0; k < 3; ++k) {
        frame[k] = sign * e1[k];
        frame[3 + k] = sign * t2[k];
        frame[6 + k] = sign * n[k];
    }
}

// |n . p - n . p0| / |n|; n need not be a unit vector.
inline double Point_Plane_Distance(const double* p, const double* p0, const double* n) {
    return std::fabs(Dot3(n, p) - Dot3(n, p0)) / std::sqrt(Dot3(n, n));
}

// Plane record a, b, c, d: sets d so that the plane passes through p.
inline void Plane_Constant_From_Point(const double* p, double* plane) {
    plane[3] = -(plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2]);
}

// Projection of p onto the plane through q normal to the frame's third row.
inline void Project_Point_To_Plane(const double* p, const double* q, const double* M, double* out) {
    const double local[3] = {Dot3(M, p), Dot3(M + 3, p), Dot3(M + 6, q)};
    Mat3T_Mul_Vec(M, local, out);
}
// The same projection onto the plane of a face through q with frame M.
inline void Project_Point_To_Face_Plane(const double* p, const double* q, const double* M, double* out) {
    Project_Point_To_Plane(p, q, M, out);
}

// Distance of a from the line through b and c; NaN when a lies on the line.
inline double Point_Line_Distance(const double* a, const double* b, const double* c) {
    double w[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    const double u[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    double q[3], k[3];
    Cross3(w, u, q);
    Normalize3(q);
    Normalize3(w);
    Cross3(w, q, k);
    Normalize3(k);
    return std::fabs(Dot3(k, u));
}

// Normalises d in place; returns the distance of p from the line through p0 along d and writes
// the unit vector from p towards the line, perpendicular to d.
inline double Point_Line_Distance_Frame(const double* p0, const double* p, double* d, double* out) {
    Normalize3(d);
    const double w[3] = {p[0] - p0[0], p[1] - p0[1], p[2] - p0[2]};
    double m[3];
    Cross3(d, w, m);
    Normalize3(m);
    Cross3(d, m, out);
    Normalize3(out);
    return std::fabs(Dot3(w, out));
}

// Closest points of the line through p1, p2 (out1) and the line through q1, q2 (out2).
// Parallel lines are degenerate input.
inline void Line_Line_Closest_Points(const double* p1, const double* p2, const double* q1, const double* q2,
                                     double* out1, double* out2) {
    double d1[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    double d2[3] = {q2[0] - q1[0], q2[1] - q1[1], q2[2] - q1[2]};
    Normalize3(d1);
    Normalize3(d2);
    const double r[3] = {p1[0] - q1[0], p1[1] - q1[1], p1[2] - q1[2]};
    const double e = Dot3(d2, r), g = Dot3(d1, r), w = Dot3(d1, d2);
    const double a11 = Dot3(d1, d1), a22 = Dot3(d2, d2);
    const double D = a22 * a11 - w * w;
    const double s = (e * w - g * a22) / D;
    const double t = (e * a11 - g * w) / D;
    for (int k = 0; k < 3; ++k) {
        out1[k] = p1[k] + s * d1[k];
        out2[k] = q1[k] + t * d2[k];
    }
}

// True when |u . v| < tol with u the unit vector along p1 - p2; v is not normalised.
inline bool Is_Direction_Near_Perpendicular(const double* p1, const double* p2, const double* v, double tol) {
    double u[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
    Normalize3(u);
    return std::fabs(Dot3(u, v)) < tol;
}

// +1 when the unit vector along p2 - p1 has a positive component along v, else -1.
inline int Direction_Sign(const double* p1, const double* p2, const double* v) {
    double u[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    Normalize3(u);
    return Dot3(u, v) > 0.0 ? 1 : -1;
}

// out = R p, R the right-hand rotation by theta (radians) about the axis (ax, ay, az) through the
// origin (Rodrigues' formula).
inline void Rotate_Point_About_Axis(double theta, double ax, double ay, double az, const double* p,
                                    double* out) {
    double k[3] = {ax, ay, az};
    Normalize3(k);
    const double c = std::cos(theta), s = std::sin(theta);
    double kxp[3];
    Cross3(k, p, kxp);
    const double kp = (1.0 - c) * Dot3(k, p);
    for (int i = 0; i < 3; ++i) out[i] = c * p[i] + s * kxp[i] + kp * k[i];
}

// In place: p rotated about z by angles[2], then about x by angles[0], then about y by angles[1].
inline void Rotate_Point_By_Euler_Angles(double* p, const double* angles) {
    const double cx = std::cos(angles[0]), sx = std::sin(angles[0]);
    const double cy = std::cos(angles[1]), sy = std::sin(angles[1]);
    const double cz = std::cos(angles[2]), sz = std::sin(angles[2]);
    const double x1 = p[0] * cz - p[1] * sz;
    const double y1 = p[0] * sz + p[1] * cz;
    const double y2 = y1 * cx - p[2] * sx;
    const double z1 = y1 * sx + p[2] * cx;
    p[0] = x1 * cy + z1 * sy;
    p[1] = y2;
    p[2] = z1 * cy - x1 * sy;
}
