// The region tests of the particle set-up commands, on a particle's current centre, and the
// components of a direction word.
#pragma once

#include <cmath>
#include <cstdint>

#include "kernel/core/geometry_tests.h"
#include "kernel/core/value_ranges.h"
#include "kernel/particles/ball.h"

// A fixed velocity (and its gradient) that is no finite number is refused with a message before
// any particle is touched.
inline bool Ball_Fix_Value_Usable(double value, const double* grad = nullptr) {
    if (!Check_Value_Range(ValueRange::Finite, "fValue", value)) return false;
    if (grad)
        for (int k = 0; k < 3; ++k)
            if (!Check_Value_Range(ValueRange::Finite, "Grad", grad[k])) return false;
    return true;
}

inline bool Ball_In_Group(const Ball& b, int32_t lo, int32_t hi) {
    return b.Group >= lo && b.Group <= hi;
}

// Closed box, bounds not reordered.
inline bool Ball_In_Box(const Ball& b, const double x[2], const double y[2], const double z[2]) {
    const double* c = b.Centroid;
    return c[0] >= x[0] && c[0] <= x[1] && c[1] >= y[0] && c[1] <= y[1] && c[2] >= z[0] && c[2] <= z[1];
}

// |normal . (C - origin)| < tol with the normal not normalised.
inline bool Ball_In_Plane(const Ball& b, const double normal[3], const double origin[3], double tol) {
    const double* c = b.Centroid;
    const double d =
        normal[0] * (c[0] - origin[0]) + normal[1] * (c[1] - origin[1]) + normal[2] * (c[2] - origin[2]);
    return std::fabs(d) < tol;
}

// The hollow cylinder of axis p1-p2 and radii min(r1, r2)..r2.
inline bool Ball_In_Cylinder(const Ball& b, const double p1[3], const double p2[3], double r1, double r2) {
    const double* c = b.Centroid;
    return Is_Point_In_Cylinder(p1[0], p1[1], p1[2], p2[0], p2[1], p2[2], r1, r2, c[0], c[1], c[2]);
}

// Components of a direction word: x 0, y 1, z 2; other characters are skipped.
template <class Fn>
void Ball_For_Components(const char* word, Fn fn) {
    for (const char* p = word; *p; ++p) {
        if (*p == 'x') fn(0);
        if (*p == 'y') fn(1);
        if (*p == 'z') fn(2);
    }
}
