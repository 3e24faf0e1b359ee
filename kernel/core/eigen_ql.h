// The QL iteration behind Tridiagonal_QL_Eigen, shared with the fixed-size 3x3 principal-stress
// solve. Vectors selects whether the rotations are accumulated into q (the values do not depend
// on it); report whether a value that needs more than limit iterations prints "fail\n". Inline
// so that a caller with a constant n gets it unrolled. c[n-1] must be 0 on entry.
#pragma once

#include <cmath>
#include <cstdio>
#include <utility>

// Step i (i >= 2) of the Householder reduction of the row-major symmetric n x n matrix q:
// reduces row i, leaving the diagonal part of the transform in b[i] and the off-diagonal value
// in c[i]. Shared by Householder_Tridiagonalize and the 3x3 principal-stress solve.
inline void Householder_Step(int n, int i, double* q, double* b, double* c) {
    auto Q = [q, n](int r, int k) -> double& { return q[r * n + k]; };
    double h = 0.0;
    for (int k = 0; k < i; ++k) h += Q(i, k) * Q(i, k);
    if (h + 1.0 == 1.0) {
        c[i] = 0.0;
        b[i] = 0.0;
        return;
    }
    c[i] = std::sqrt(h);
    if (Q(i, i - 1) > 0.0) c[i] = -c[i];
    h -= Q(i, i - 1) * c[i];
    Q(i, i - 1) -= c[i];
    double f = 0.0;
    for (int j = 0; j < i; ++j) {
        Q(j, i) = Q(i, j) / h;
        double g = 0.0;
        for (int k = 0; k <= j; ++k) g += Q(j, k) * Q(i, k);
        for (int k = j + 1; k < i; ++k) g += Q(k, j) * Q(i, k);
        c[j] = g / h;
        f += g * Q(j, i);
    }
    const double h2 = f / (h + h);
    for (int j = 0; j < i; ++j) {
        f = Q(i, j);
        const double g = c[j] - h2 * f;
        c[j] = g;
        for (int k = 0; k <= j; ++k) Q(j, k) -= f * c[k] + g * Q(i, k);
    }
    b[i] = h;
}

template <bool Vectors>
inline int Tridiagonal_QL_Core(int n, double* b, double* c, double* q, double eps, int limit, bool report) {
    double d = 0.0, f = 0.0;
    for (int j = 0; j < n; ++j) {
        const double h0 = eps * (std::fabs(b[j]) + std::fabs(c[j]));
        if (h0 > d) d = h0;
        int m = j;
        while (m < n && std::fabs(c[m]) > d) ++m;
        if (m != j) {
            int iterations = 0;
            do {
                if (iterations == limit) {
                    if (report) std::fputs("fail\n", stdout);
                    return -1;
                }
                ++iterations;
                double g = b[j];
                double p = (b[j + 1] - g) / (2.0 * c[j]);
                double r = std::sqrt(p * p + 1.0);
                b[j] = (p >= 0.0) ? c[j] / (p + r) : c[j] / (p - r);
                double h = g - b[j];
                for (int i = j + 1; i < n; ++i) b[i] -= h;
                f += h;
                p = b[m];
                double e = 1.0, s = 0.0;
                for (int i = m - 1; i >= j; --i) {
                    g = e * c[i];
                    h = e * p;
                    if (std::fabs(p) >= std::fabs(c[i])) {
                        e = c[i] / p;
                        r = std::sqrt(e * e + 1.0);
                        c[i + 1] = s * p * r;
                        s = e / r;
                        e = 1.0 / r;
                    } else {
                        e = p / c[i];
                        r = std::sqrt(e * e + 1.0);
                        c[i + 1] = s * c[i] * r;
                        s = 1.0 / r;
                        e = e / r;
                    }
                    p = e * b[i] - s * g;
                    b[i + 1] = h + s * (e * g + s * b[i]);
                    if (Vectors)
                        for (int k = 0; k < n; ++k) {
                            const double qi1 = q[k * n + i + 1], qi = q[k * n + i];
                            q[k * n + i + 1] = s * qi + e * qi1;
                            q[k * n + i] = e * qi - s * qi1;
                        }
                }
                c[j] = s * p;
                b[j] = e * p;
            } while (std::fabs(c[j]) > d);
        }
        b[j] += f;
    }
    // Selection of the smallest remaining value (the last of equal ones), moving columns along.
    for (int i = 0; i < n; ++i) {
        int k = i;
        for (int j = i + 1; j < n; ++j)
            if (b[j] <= b[k]) k = j;
        if (k != i) {
            std::swap(b[i], b[k]);
            if (Vectors)
                for (int row = 0; row < n; ++row) std::swap(q[row * n + i], q[row * n + k]);
        }
    }
    return 1;
}
