// Principal stresses and the rotations of a stress tensor into and out of a local frame.
#include <cmath>
#include <cstdio>
#include <utility>

#include "kernel/blocks/stress_update.h"
#include "kernel/core/eigen_ql.h"

using namespace stress;

namespace {
inline void To_Matrix(const double t[6], double m[9]) {
    m[0] = t[XX], m[1] = t[XY], m[2] = t[XZ];
    m[3] = t[XY], m[4] = t[YY], m[5] = t[YZ];
    m[6] = t[XZ], m[7] = t[YZ], m[8] = t[ZZ];
}
inline void From_Matrix(const double m[9], double t[6]) {
    t[XX] = m[0], t[YY] = m[4], t[ZZ] = m[8];
    t[XY] = 0.5 * (m[1] + m[3]);
    t[YZ] = 0.5 * (m[5] + m[7]);
    t[XZ] = 0.5 * (m[2] + m[6]);
}

// The 3x3 case of Householder_Tridiagonalize followed by the shared QL iteration (same operations
// in the same order, so the same values bit for bit), with the eigenvector work only when Vectors
// is set: the values do not depend on it.
template <bool Vectors>
int Eigen_3x3(double q[9], double b[3], double c[3], bool report) {
    constexpr int n = 3;
    auto Q = [q](int i, int j) -> double& { return q[i * n + j]; };

    // Householder, i = 2 (i = 1 always takes the "h + 1 == 1" branch with h = 0).
    Householder_Step(n, 2, q, b, c);
    c[1] = Q(1, 0);
    c[0] = c[1];
    c[1] = c[2];
    c[2] = 0.0;
    const bool reflected = b[2] != 0.0;
    b[0] = Q(0, 0);
    b[1] = Q(1, 1);
    b[2] = Q(2, 2);
    if (Vectors) {
        Q(0, 0) = 1.0;
        Q(1, 1) = 1.0;
        Q(1, 0) = Q(0, 1) = 0.0;
        if (reflected)
            for (int j = 0; j < 2; ++j) {
                double g = 0.0;
                for (int k = 0; k < 2; ++k) g += Q(2, k) * Q(k, j);
                for (int k = 0; k < 2; ++k) Q(k, j) -= g * Q(k, 2);
            }
        Q(2, 2) = 1.0;
        Q(2, 0) = Q(0, 2) = 0.0;
        Q(2, 1) = Q(1, 2) = 0.0;
    }

    // QL with implicit shifts, eps = 1e-6, at most 60 iterations per value.
    return Tridiagonal_QL_Core<Vectors>(n, b, c, q, 1e-6, 60, report);
}

bool Has_Nan(const double tensor[6]) {
    for (int i = 0; i < 6; ++i)
        if (std::isnan(static_cast<float>(tensor[i]))) return true;
    return false;
}

void Principal_Stress_Full(const double tensor[6], double values[3], double dirs[9], bool report) {
    double q[9], b[3], c[3];
    To_Matrix(tensor, q);
    Eigen_3x3<true>(q, b, c, report);

    // Eigenvector k is column k of q; order the pairs ascending.
    int order[3] = {0, 1, 2};
    if (b[order[1]] < b[order[0]]) std::swap(order[0], order[1]);
    if (b[order[2]] < b[order[1]]) std::swap(order[1], order[2]);
    if (b[order[1]] < b[order[0]]) std::swap(order[0], order[1]);
    for (int i = 0; i < 3; ++i) {
        const int k = order[i];
        values[i] = b[k];
        for (int a = 0; a < 3; ++a) dirs[3 * i + a] = q[3 * a + k];
    }
}
}  // namespace

void Cal_Principal_Stress(const double tensor[6], double values[3], double dirs[9]) {
    if (Has_Nan(tensor)) return;
    Principal_Stress_Full(tensor, values, dirs, true);
}

void Cal_Principal_Values(const double tensor[6], double values[3]) {
    if (Has_Nan(tensor)) return;
    double q[9], b[3], c[3];
    To_Matrix(tensor, q);
    Eigen_3x3<false>(q, b, c, true);
    double lo = b[0], mid = b[1], hi = b[2];
    if (mid < lo) std::swap(lo, mid);
    if (hi < mid) std::swap(mid, hi);
    if (mid < lo) std::swap(lo, mid);
    values[0] = lo, values[1] = mid, values[2] = hi;
}

void Cal_Principal_Directions(const double tensor[6], double dirs[9]) {
    if (Has_Nan(tensor)) return;
    double values[3];
    Principal_Stress_Full(tensor, values, dirs, false);
}

void Stress_From_Principal(const double values[3], const double dirs[9], double tensor[6]) {
    for (int i = 0; i < 6; ++i) tensor[i] = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double* e = dirs + 3 * i;
        const double s = values[i];
        tensor[XX] += s * e[0] * e[0];
        tensor[YY] += s * e[1] * e[1];
        tensor[ZZ] += s * e[2] * e[2];
        tensor[XY] += s * e[0] * e[1];
        tensor[YZ] += s * e[1] * e[2];
        tensor[XZ] += s * e[0] * e[2];
    }
}

void Rotate_Stress_To_Frame(const double frame[9], const double tensor[6], double out[6]) {
    double s[9], rs[9], r[9];
    To_Matrix(tensor, s);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rs[3 * i + j] = frame[3 * i] * s[j] + frame[3 * i + 1] * s[3 + j] + frame[3 * i + 2] * s[6 + j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = rs[3 * i] * frame[3 * j] + rs[3 * i + 1] * frame[3 * j + 1] +
                           rs[3 * i + 2] * frame[3 * j + 2];
    From_Matrix(r, out);
}

void Rotate_Stress_From_Frame(const double frame[9], const double tensor[6], double out[6]) {
    double s[9], rs[9], r[9];
    To_Matrix(tensor, s);
    // rs = R^T S'
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rs[3 * i + j] = frame[i] * s[j] + frame[3 + i] * s[3 + j] + frame[6 + i] * s[6 + j];
    // r = rs R
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = rs[3 * i] * frame[j] + rs[3 * i + 1] * frame[3 + j] + rs[3 * i + 2] * frame[6 + j];
    From_Matrix(r, out);
}
