/*
 * Small dense matrix routines for row-pointer tables plus a 3x3 solve on a flat array. The
 * determinant routine recurses down to closed forms, and the solve builds on the same 3x3 formula.
 * The inversion works in the caller's table and needs extra memory only above 16 rows.
 */
#include "kernel/core/matrix.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "kernel/core/array_alloc.h"

double Determinant(int n, double** a) {
    if (n <= 0) return 1.0;
    if (n == 1) return a[0][0];
    if (n == 2) return a[0][0] * a[1][1] - a[0][1] * a[1][0];
    if (n == 3)
        return Det3_Scalars(a[0][0], a[0][1], a[0][2], a[1][0], a[1][1], a[1][2], a[2][0], a[2][1], a[2][2]);
    double det = 0.0;
    // One (n-1) x (n-1) table serves every term: each j overwrites all its entries. For n = 4 and
    // j = 1, columns 0, 2, 3 of rows 1 to 3 land in columns 0, 1, 2.
    double** minor = New_Double_Array2D(n - 1, n - 1);
    for (int j = 0; j < n; ++j) {
        for (int i = 1; i < n; ++i)
            for (int k = 0, col = 0; k < n; ++k)
                if (k != j) minor[i - 1][col++] = a[i][k];
        const double term = a[0][j] * Determinant(n - 1, minor);
        det += (j % 2 == 0) ? term : -term;
    }
    Delete_Double_Array2D(minor, n - 1);
    return det;
}

int Matrix_Inverse(double** a, int n) {
    constexpr int kLocal = 16;
    int localRows[kLocal], localCols[kLocal];
    std::unique_ptr<int[]> heapRows, heapCols;
    int* pivotRow = localRows;
    int* pivotCol = localCols;
    if (n > kLocal) {
        heapRows.reset(new int[n]);
        heapCols.reset(new int[n]);
        pivotRow = heapRows.get();
        pivotCol = heapCols.get();
    }

    for (int k = 0; k < n; ++k) {
        // The search covers only rows and columns from k on, since earlier ones already hold
        // inverse data. d stays 0 when nothing nonzero is found, and the test below returns before
        // the unset pivot indices are read.
        double d = 0.0;
        for (int i = k; i < n; ++i)
            for (int j = k; j < n; ++j)
                if (std::fabs(a[i][j]) > d) {
                    d = std::fabs(a[i][j]);
                    pivotRow[k] = i;
                    pivotCol[k] = j;
                }
        if (d + 1.0 == 1.0) {
            std::fputs("err**not inv\n", stdout);
            return 0;
        }
        if (pivotRow[k] != k)
            for (int j = 0; j < n; ++j) std::swap(a[k][j], a[pivotRow[k]][j]);
        if (pivotCol[k] != k)
            for (int i = 0; i < n; ++i) std::swap(a[i][k], a[i][pivotCol[k]]);

        // The order matters: row k is scaled by the reciprocal pivot, the other rows then subtract
        // it using their old column k, and only afterwards is column k overwritten.
        a[k][k] = 1.0 / a[k][k];
        for (int j = 0; j < n; ++j)
            if (j != k) a[k][j] *= a[k][k];
        for (int i = 0; i < n; ++i)
            if (i != k)
                for (int j = 0; j < n; ++j)
                    if (j != k) a[i][j] -= a[i][k] * a[k][j];
        for (int i = 0; i < n; ++i)
            if (i != k) a[i][k] = -a[i][k] * a[k][k];
    }
    // Undoes the exchanges in reverse, with roles crossed: a column exchange of the input is a row
    // exchange of the inverse. For {{0, 2}, {4, 0}} step 0 swaps rows 0 and 1, elimination gives
    // {{0.25, 0}, {0, 0.5}}, and swapping columns 0 and 1 yields {{0, 0.25}, {0.5, 0}}.
    for (int k = n - 1; k >= 0; --k) {
        if (pivotCol[k] != k)
            for (int j = 0; j < n; ++j) std::swap(a[k][j], a[pivotCol[k]][j]);
        if (pivotRow[k] != k)
            for (int i = 0; i < n; ++i) std::swap(a[i][k], a[i][pivotRow[k]]);
    }
    return 1;
}

void Solve_Linear3_Cramer(const double* s, double* x) {
    const double D = Det3_Scalars(s[0], s[1], s[2], s[4], s[5], s[6], s[8], s[9], s[10]);
    if (D == 0.0) {
        x[0] = x[1] = x[2] = 0.0;
        return;
    }
    // Each numerator replaces one coefficient column by the right-hand side s[3], s[7], s[11].
    x[0] = Det3_Scalars(s[3], s[1], s[2], s[7], s[5], s[6], s[11], s[9], s[10]) / D;
    x[1] = Det3_Scalars(s[0], s[3], s[2], s[4], s[7], s[6], s[8], s[11], s[10]) / D;
    x[2] = Det3_Scalars(s[0], s[1], s[3], s[4], s[5], s[7], s[8], s[9], s[11]) / D;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(x[i]) < 1e-5) x[i] = 0.0;
}
