// Point geometry shared by the meshing plug-in: the one definition of the distance, the perpendicular foot,
// the plane normal, the two rotations, the mirror and the collinearity test. Pure functions; each output may
// alias its input point. Degenerate input (coincident line points, a zero axis, three points without a plane)
// divides by zero: callers test before they call.
#pragma once

#include <cmath>

inline constexpr double kGeoPi = 3.141592653589793;

// Degrees to radians, the multiplication by pi first.
inline double GeoRadians(double degrees) {
    return degrees * kGeoPi / 180;
}

// The distance between two points.
inline double GeoDistance(const double a[3], const double b[3]) {
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void FootOfPerpendicular(const double P[3], const double A[3], const double B[3], double F[3]);
// Writes the unit normal of (B - A) x (C - A); returns the length of that product.
double UnitNormalOfPlane(const double A[3], const double B[3], const double C[3], double n[3]);
// Rodrigues rotation of V by theta (radians) about the axis through the origin along (ax, ay, az).
void RotateAboutAxis(double theta, double ax, double ay, double az, const double V[3], double R[3]);
// Rotation of P by `degrees` about the axis from A to B (right-hand rule).
void RotatePointAboutAxis(const double P[3], double Q[3], const double A[3], const double B[3],
                          double degrees);
void MirrorPointInPlane(const double P[3], double Q[3], const double A[3], const double B[3],
                        const double C[3]);
// Exact test: the cosine of the angle at A is exactly 1 or -1.
bool IsCollinear(const double A[3], const double B[3], const double C[3]);
