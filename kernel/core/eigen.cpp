/*
 * Solves symmetric eigenproblems by two routes. Jacobi rotations serve the tensor functions, which
 * work on a 3x3 copy and leave their input intact. The other route is Householder reduction
 * followed by QL: the b, c and q filled by the first are the input of the second. Both routes
 * overwrite the arrays they are given.
 */
#include "kernel/core/eigen.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "kernel/core/eigen_ql.h"

int Sym_Eigen_Jacobi(double* a, int n, double* v, double eps, int limit) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) v[i * n + j] = (i == j) ? 1.0 : 0.0;

    int rotations = 0;
    for (;;) {
        double largest = 0.0;
        int p = 1, q = 0;
        for (int i = 1; i < n; ++i)
            for (int j = 0; j < i; ++j) {
                const double m = std::fabs(a[i * n + j]);
                if (m > largest) {
                    largest = m;
                    p = i;
                    q = j;
                }
            }
        // Tested before the limit, so the last permitted rotation still gets its result checked.
        if (largest < eps) return 1;
        if (rotations >= limit) return -1;
        ++rotations;

        const double app = a[p * n + p], aqq = a[q * n + q], apq = a[p * n + q];
        // omega is the sine of twice the rotation angle, its sign chosen to keep the angle within
        // 45 degrees. For app = aqq = 2, apq = 1: omega = -1, s = -0.707, c = 0.707, and the
        // diagonal becomes 1 and 3.
        const double x = -apq, y = (aqq - app) / 2.0;
        double omega = x / std::sqrt(x * x + y * y);
        if (y < 0.0) omega = -omega;
        const double s = omega / std::sqrt(2.0 * (1.0 + std::sqrt(1.0 - omega * omega)));
        const double c = std::sqrt(1.0 - s * s);

        a[p * n + p] = app * c * c + aqq * s * s + apq * omega;
        a[q * n + q] = app * s * s + aqq * c * c - apq * omega;
        // Later rotations can make this pair nonzero again, hence the full rescan each round.
        a[p * n + q] = a[q * n + p] = 0.0;
        for (int j = 0; j < n; ++j)
            if (j != p && j != q) {
                const double apj = a[p * n + j], aqj = a[q * n + j];
                a[p * n + j] = apj * c + aqj * s;
                a[q * n + j] = -apj * s + aqj * c;
            }
        for (int i = 0; i < n; ++i)
            if (i != p && i != q) {
                const double aip = a[i * n + p], aiq = a[i * n + q];
                a[i * n + p] = aip * c + aiq * s;
                a[i * n + q] = -aip * s + aiq * c;
            }
        // The same rotation on the columns of v keeps column k paired with diagonal entry k.
        for (int i = 0; i < n; ++i) {
            const double vip = v[i * n + p], viq = v[i * n + q];
            v[i * n + p] = vip * c + viq * s;
            v[i * n + q] = -vip * s + viq * c;
        }
    }
}

void Householder_Tridiagonalize(int n, double* q, double* b, double* c) {
    auto Q = [q, n](int i, int j) -> double& { return q[i * n + j]; };
    // Runs from the last row up because step i uses c[0..i-1] as scratch; the c values of higher
    // rows are already final.
    for (int i = n - 1; i >= 2; --i) Householder_Step(n, i, q, b, c);
    // Row 1 has a single off-diagonal value: h = 0, so no reflection.
    if (n >= 2) {
        c[1] = Q(1, 0);
        b[1] = 0.0;
    }
    for (int i = 0; i + 1 < n; ++i) c[i] = c[i + 1];
    c[n - 1] = 0.0;
    b[0] = 0.0;
    // Builds Q from the reflections stored in row and column i. b[i] still holds h here, zero
    // meaning no reflection, and must be tested before it takes the diagonal.
    for (int i = 0; i < n; ++i) {
        if (b[i] != 0.0 && i >= 1)
            for (int j = 0; j < i; ++j) {
                double g = 0.0;
                for (int k = 0; k < i; ++k) g += Q(i, k) * Q(k, j);
                for (int k = 0; k < i; ++k) Q(k, j) -= g * Q(k, i);
            }
        b[i] = Q(i, i);
        Q(i, i) = 1.0;
        for (int j = 0; j < i; ++j) Q(i, j) = Q(j, i) = 0.0;
    }
}

int Tridiagonal_QL_Eigen(int n, double* b, double* c, double* q, double eps, int limit) {
    // This zero stops the QL scan for a negligible coupling before it runs past the arrays.
    c[n - 1] = 0.0;
    return Tridiagonal_QL_Core<true>(n, b, c, q, eps, limit, true);
}

namespace {

int Tensor_Jacobi(const double* t, double* a, double* v) {
    a[0] = t[0], a[1] = t[3], a[2] = t[5];
    a[3] = t[3], a[4] = t[1], a[5] = t[4];
    a[6] = t[5], a[7] = t[4], a[8] = t[2];
    // The tolerance is absolute, in the tensor's own units.
    return Sym_Eigen_Jacobi(a, 3, v, 1e-6, 100);
}

}  // namespace

void Principal_Values_Sorted(const double* tensor, double* out) {
    double a[9], v[9];
    if (Tensor_Jacobi(tensor, a, v) != 1) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    out[0] = a[0];
    out[1] = a[4];
    out[2] = a[8];
    // Ascending, then the ends swapped: 2, 3, 1 becomes 1, 2, 3 and then 3, 2, 1.
    Sort_Doubles_Ascending(out, 3);
    std::swap(out[0], out[2]);
}

int Principal_Values_And_Axes(const double* tensor, double* values, double* axes) {
    double a[9], v[9];
    if (Tensor_Jacobi(tensor, a, v) != 1) {
        for (int i = 0; i < 3; ++i) values[i] = 0.0;
        for (int i = 0; i < 9; ++i) axes[i] = 0.0;
        return 0;
    }
    // Left unsorted, since reordering the values alone would break their pairing with the axes.
    values[0] = a[0];
    values[1] = a[4];
    values[2] = a[8];
    for (int i = 0; i < 9; ++i) axes[i] = v[i];
    return 1;
}

void Sort_Doubles_Ascending(double* array, int n) {
    int low = 0, high = n - 1;
    while (low < high) {
        int last = low;
        for (int i = low; i < high; ++i)
            if (array[i] > array[i + 1]) {
                std::swap(array[i], array[i + 1]);
                last = i;
            }
        // Everything beyond the last swap is in order, so the range shrinks to it; a pass without
        // swaps makes high equal low and ends the loop.
        high = last;
        last = high;
        for (int i = high; i > low; --i)
            if (array[i - 1] > array[i]) {
                std::swap(array[i - 1], array[i]);
                last = i;
            }
        low = last;
    }
}
