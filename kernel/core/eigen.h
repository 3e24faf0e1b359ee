// Symmetric eigenproblems, principal values of a symmetric tensor and a stable sort. The eigen
// functions take flat row-major n x n arrays (element (i, j) at i * n + j). A symmetric tensor is six
// doubles xx, yy, zz, xy, yz, zx with the matrix [[xx, xy, zx], [xy, yy, yz], [zx, yz, zz]].
#pragma once

// Classical Jacobi rotations on the largest off-diagonal entry of the lower triangle, in place.
// Returns 1 when every off-diagonal entry is below eps, -1 when limit rotations did not get there.
// Eigenvalues end on the diagonal of a (unsorted), eigenvectors in the columns of v.
int Sym_Eigen_Jacobi(double* a, int n, double* v, double eps, int limit);

// Householder reduction of the symmetric matrix in q to the tridiagonal T with A = Q T Q^T:
// b gets the diagonal, c the sub-diagonal (c[i] couples rows i and i + 1, c[n-1] = 0) and q the
// orthogonal Q.
void Householder_Tridiagonalize(int n, double* q, double* b, double* c);

// QL with implicit shifts on the tridiagonal (b, c), accumulating into q. On return b holds the
// eigenvalues ascending and column k of q the eigenvector of b[k]; c is destroyed. Returns 1, or -1
// after printing "fail\n" on standard output when one eigenvalue needs more than limit iterations.
int Tridiagonal_QL_Eigen(int n, double* b, double* c, double* q, double eps, int limit);

// Principal values of a symmetric tensor, largest first; three zeros when the Jacobi solve fails.
void Principal_Values_Sorted(const double* tensor, double* out);

// Principal values in the Jacobi diagonal order (unsorted) and axes with eigenvector k in column k of
// the row-major 3x3. Returns 1, or 0 with all twelve outputs zero when the Jacobi solve fails.
int Principal_Values_And_Axes(const double* tensor, double* values, double* axes);

// Ascending in place; equal values keep their order.
void Sort_Doubles_Ascending(double* array, int n);
