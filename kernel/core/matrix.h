// Determinants, matrix inversion and a 3x3 linear solve. Matrices of Determinant and Matrix_Inverse
// are n x n row-pointer tables (see array_alloc.h).
#pragma once

// Determinant of the 3x3 matrix given row by row.
inline double Det3_Scalars(double a11, double a12, double a13, double a21, double a22, double a23, double a31,
                           double a32, double a33) {
    return (a22 * a33 - a32 * a23) * a11 - (a21 * a33 - a31 * a23) * a12 + (a21 * a32 - a31 * a22) * a13;
}

// Determinant of an n x n matrix (n >= 2) by expansion along the first row; of the order of n!
// operations and one minor table per term beyond n = 3, so for small matrices only.
double Determinant(int n, double** a);

// Gauss-Jordan inversion in place with full pivoting. Returns 1, or 0 for a pivot whose magnitude
// vanishes against 1.0 (an absolute test) after printing "err**not inv\n" on standard output; the
// matrix is then left partly transformed.
int Matrix_Inverse(double** a, int n);

// Cramer's rule for the system of three rows (a_i1, a_i2, a_i3, b_i). A singular system gives
// (0, 0, 0); solution components of magnitude below 1e-5 are set to 0.
void Solve_Linear3_Cramer(const double* system, double* x);
