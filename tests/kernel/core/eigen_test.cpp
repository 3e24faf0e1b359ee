/*
 * Checks two eigenvalue solvers for symmetric matrices, the principal values of a six-component
 * tensor and a small sort. The random cases work backwards: they choose the eigenvalues, hide them
 * in a matrix with a random orthogonal basis, solve, and compare. Eigenvectors are judged by their
 * defining equation and orthonormality, since their signs and the basis of a repeated eigenvalue
 * are not unique. The solvers overwrite their input, so a copy of the matrix is kept for that
 * check.
 */
#include "kernel/core/eigen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Matrix = std::vector<double>;  // flat row-major n x n

// A random orthogonal matrix: Gram-Schmidt on random columns.
Matrix RandomOrthogonal(int n, std::mt19937& gen) {
    std::normal_distribution<double> g;
    Matrix q(n * n);
    for (int j = 0; j < n; ++j) {
        std::vector<double> v(n);
        for (double& x : v) x = g(gen);
        // One pass leaves rounding errors along the earlier columns when v loses much of its
        // length; the second removes them, so q is orthogonal to about machine precision.
        for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < j; ++k) {
                double d = 0;
                for (int i = 0; i < n; ++i) d += v[i] * q[i * n + k];
                for (int i = 0; i < n; ++i) v[i] -= d * q[i * n + k];
            }
        double len = 0;
        for (double x : v) len += x * x;
        len = std::sqrt(len);
        for (int i = 0; i < n; ++i) q[i * n + j] = v[i] / len;
    }
    return q;
}

// Q diag(lambda) Q^T.
Matrix WithSpectrum(const std::vector<double>& lambda, const Matrix& q) {
    const int n = static_cast<int>(lambda.size());
    Matrix a(n * n, 0.0);
    // Column k of q is the eigenvector for lambda[k], so each entry sums the products of rows i
    // and j of q weighted by lambda.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) a[i * n + j] += q[i * n + k] * lambda[k] * q[j * n + k];
    return a;
}

double MaxAbs(const std::vector<double>& v) {
    double m = 0;
    for (double x : v) m = std::max(m, std::fabs(x));
    return m;
}

// Columns of v orthonormal and A v_k = values[k] v_k, relative to the largest entry of A.
void ExpectEigenpairs(const Matrix& a, const std::vector<double>& values, const Matrix& v, double tol) {
    const int n = static_cast<int>(values.size());
    // The residual grows with the entries of A, so tol is multiplied by the largest one: 1e-10
    // with entries near 1e7 allows about 1e-3.
    const double scale = MaxAbs(a);
    for (int k = 0; k < n; ++k) {
        for (int l = 0; l < n; ++l) {
            double d = 0;
            for (int i = 0; i < n; ++i) d += v[i * n + k] * v[i * n + l];
            EXPECT_NEAR(d, k == l ? 1.0 : 0.0, tol);
        }
        for (int i = 0; i < n; ++i) {
            double av = 0;
            for (int j = 0; j < n; ++j) av += a[i * n + j] * v[j * n + k];
            EXPECT_NEAR(av, values[k] * v[i * n + k], tol * scale) << "pair " << k;
        }
    }
}

struct Spectrum {
    std::vector<double> lambda;
};

// Both solvers run through this table and take the matrix size from the length of each list, so a
// new row tests both.
const Spectrum kSpectra[] = {
    {{3, -1, 2}},
    {{1e7, -2.5e6, 4e5}},  // stress magnitudes
    {{2, 2, 5}},           // repeated pair
    {{-4, -4, -4}},        // hydrostatic
    {{1, 2, 3, 4, 5, 6}},
    {{0, 0, 1, 7, 7, -3, 12, 0.5}},  // zero and repeated values
    {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2}},
};

}  // namespace

TEST(JacobiEigen, DiagonalNeedsNoRotation) {
    Matrix a = {3, 0, 0, 0, 1, 0, 0, 0, 2};
    const Matrix original = a;
    Matrix v(9, -1.0);
    EXPECT_EQ(Sym_Eigen_Jacobi(a.data(), 3, v.data(), 1e-6, 0), 1);  // limit 0: no rotation allowed
    EXPECT_EQ(a, original);
    EXPECT_EQ(v, (Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(JacobiEigen, RotatedKnownSpectra) {
    std::mt19937 gen(2024);
    for (const Spectrum& s : kSpectra) {
        const int n = static_cast<int>(s.lambda.size());
        const Matrix a = WithSpectrum(s.lambda, RandomOrthogonal(n, gen));
        Matrix work = a, v(n * n);
        // The stopping threshold and the allowed error both follow the largest eigenvalue: for the
        // row with 1e7 they are 1e-6 and 1e-4. The 1.0 keeps the threshold above zero for an
        // all-zero spectrum.
        const double scale = MaxAbs(s.lambda) > 0 ? MaxAbs(s.lambda) : 1.0;
        ASSERT_EQ(Sym_Eigen_Jacobi(work.data(), n, v.data(), 1e-13 * scale, 10000), 1);
        std::vector<double> values(n), got(n), want = s.lambda;
        // got is sorted for the comparison, while values keeps the solver's order, which has to
        // match the columns of v.
        for (int i = 0; i < n; ++i) values[i] = got[i] = work[i * n + i];
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        for (int i = 0; i < n; ++i) EXPECT_NEAR(got[i], want[i], 1e-11 * scale) << "n = " << n;
        ExpectEigenpairs(a, values, v, 1e-10);
    }
}

TEST(JacobiEigen, RotationLimitReported) {
    // One rotation can clear only one off-diagonal pair. Clearing the 1 mixes 0.5 and 0.25 but
    // keeps their sum of squares at 0.3125, far above the threshold, so the solver has to report
    // -1.
    Matrix a = {2, 1, 0.5, 1, 3, 0.25, 0.5, 0.25, 1}, v(9);
    EXPECT_EQ(Sym_Eigen_Jacobi(a.data(), 3, v.data(), 1e-12, 1), -1);
}

TEST(HouseholderQL, DocumentedThreeByThree) {
    // The block 2, 1, 1, 2 has the eigenvalues 2 - 1 = 1 and 2 + 1 = 3, and the 5 stands apart.
    Matrix q = {2, 1, 0, 1, 2, 0, 0, 0, 5};
    const Matrix a = q;
    double b[3], c[3];
    // Must run first: it leaves the diagonal in b, the off-diagonal in c and the accumulated
    // transformation in q, which the QL step turns into eigenvalues and eigenvectors.
    Householder_Tridiagonalize(3, q.data(), b, c);
    ASSERT_EQ(Tridiagonal_QL_Eigen(3, b, c, q.data(), 1e-6, 60), 1);
    EXPECT_NEAR(b[0], 1.0, 1e-12);
    EXPECT_NEAR(b[1], 3.0, 1e-12);
    EXPECT_NEAR(b[2], 5.0, 1e-12);
    ExpectEigenpairs(a, {b[0], b[1], b[2]}, q, 1e-12);
}

TEST(HouseholderQL, ReductionReproducesMatrix) {
    std::mt19937 gen(99);
    const int n = 6;
    const Matrix a = WithSpectrum({4, -1, 3, 0.5, 8, 2}, RandomOrthogonal(n, gen));
    Matrix q = a;
    std::vector<double> b(n), c(n);
    Householder_Tridiagonalize(n, q.data(), b.data(), c.data());
    EXPECT_EQ(c[n - 1], 0.0);
    // Q T Q^T = A with T = tridiag(c, b, c).
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0;
            for (int k = 0; k < n; ++k)
                for (int l = 0; l < n; ++l) {
                    // The off-diagonal is indexed by the smaller of k and l: both (2, 3) and (3,
                    // 2) read c[2]. That leaves c[n - 1] without a partner, hence the zero
                    // expected above.
                    const double t = k == l ? b[k] : (l == k + 1 ? c[k] : (k == l + 1 ? c[l] : 0.0));
                    s += q[i * n + k] * t * q[j * n + l];
                }
            EXPECT_NEAR(s, a[i * n + j], 1e-12);
        }
}

TEST(HouseholderQL, RotatedKnownSpectraAscending) {
    std::mt19937 gen(31337);
    for (const Spectrum& s : kSpectra) {
        const int n = static_cast<int>(s.lambda.size());
        const Matrix a = WithSpectrum(s.lambda, RandomOrthogonal(n, gen));
        Matrix q = a;
        std::vector<double> b(n), c(n), want = s.lambda;
        Householder_Tridiagonalize(n, q.data(), b.data(), c.data());
        const double scale = MaxAbs(s.lambda) > 0 ? MaxAbs(s.lambda) : 1.0;
        ASSERT_EQ(Tridiagonal_QL_Eigen(n, b.data(), c.data(), q.data(), 1e-14, 60), 1);
        std::sort(want.begin(), want.end());
        for (int i = 0; i < n; ++i) EXPECT_NEAR(b[i], want[i], 1e-11 * scale) << "n = " << n << " i = " << i;
        // Checked apart because the tolerance above would let a repeated pair come back slightly
        // out of order.
        EXPECT_TRUE(std::is_sorted(b.begin(), b.end()));
        ExpectEigenpairs(a, b, q, 1e-10);
    }
}

TEST(HouseholderQL, ExactlyDiagonalWithRepeatsAndOrder) {
    // Unsorted diagonal: the eigenvalues come back ascending with their unit vectors.
    Matrix q = {5, 0, 0, 0, -2, 0, 0, 0, 5};
    double b[3], c[3];
    Householder_Tridiagonalize(3, q.data(), b, c);
    ASSERT_EQ(Tridiagonal_QL_Eigen(3, b, c, q.data(), 1e-6, 60), 1);
    EXPECT_EQ(b[0], -2.0);
    EXPECT_EQ(b[1], 5.0);
    EXPECT_EQ(b[2], 5.0);
    // Row 1, column 0, without its sign, which is arbitrary for an eigenvector.
    EXPECT_EQ(std::fabs(q[1 * 3 + 0]), 1.0);  // -2 belongs to the y axis
}

TEST(HouseholderQL, IterationLimitReported) {
    Matrix q = {2, 1, 0.5, 1, 3, 0.25, 0.5, 0.25, 1};
    double b[3], c[3];
    Householder_Tridiagonalize(3, q.data(), b, c);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Tridiagonal_QL_Eigen(3, b, c, q.data(), 1e-6, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "fail\n");
}

TEST(PrincipalValues, SortedLargestFirst) {
    const double diag[6] = {1, 3, 2, 0, 0, 0};
    double out[3];
    Principal_Values_Sorted(diag, out);
    EXPECT_DOUBLE_EQ(out[0], 3);
    EXPECT_DOUBLE_EQ(out[1], 2);
    EXPECT_DOUBLE_EQ(out[2], 1);

    // Pure shear xy = tau: principal values tau, 0, -tau.
    const double shear[6] = {0, 0, 0, 5e6, 0, 0};
    Principal_Values_Sorted(shear, out);
    EXPECT_NEAR(out[0], 5e6, 1e-6);
    EXPECT_NEAR(out[1], 0, 1e-6);
    EXPECT_NEAR(out[2], -5e6, 1e-6);
}

TEST(PrincipalValues, ValuesAndAxesOfRotatedTensor) {
    std::mt19937 gen(5);
    const Matrix q = RandomOrthogonal(3, gen);
    const Matrix a = WithSpectrum({-3e6, 1e6, 2.5e5}, q);
    // The six components go in as xx, yy, zz, xy, yz, xz, picked here from the row-major matrix.
    const double tensor[6] = {a[0], a[4], a[8], a[1], a[5], a[2]};
    double values[3], axes[9];
    ASSERT_EQ(Principal_Values_And_Axes(tensor, values, axes), 1);
    // Sorted in a copy, because values must stay paired with the columns of axes for the eigenpair
    // check.
    std::vector<double> got(values, values + 3);
    std::sort(got.begin(), got.end());
    EXPECT_NEAR(got[0], -3e6, 1e-6);
    EXPECT_NEAR(got[1], 2.5e5, 1e-6);
    EXPECT_NEAR(got[2], 1e6, 1e-6);
    ExpectEigenpairs(a, {values[0], values[1], values[2]}, Matrix(axes, axes + 9), 1e-12);

    double sorted[3];
    Principal_Values_Sorted(tensor, sorted);
    EXPECT_NEAR(sorted[0], 1e6, 1e-6);
    EXPECT_NEAR(sorted[2], -3e6, 1e-6);
}

TEST(SortDoubles, AscendingAndStable) {
    double a[3] = {3, 1, 2};
    Sort_Doubles_Ascending(a, 3);
    EXPECT_EQ(std::vector<double>(a, a + 3), (std::vector<double>{1, 2, 3}));
    double b[4] = {2, 3, 1, 0};
    Sort_Doubles_Ascending(b, 4);
    EXPECT_EQ(std::vector<double>(b, b + 4), (std::vector<double>{0, 1, 2, 3}));

    // 0.0 and -0.0 compare equal: their order is kept.
    double z[4] = {1, 0.0, -0.0, -1};
    Sort_Doubles_Ascending(z, 4);
    EXPECT_EQ(z[0], -1);
    // The two zeros compare equal, so only the sign bit shows that they were not swapped.
    EXPECT_FALSE(std::signbit(z[1]));
    EXPECT_TRUE(std::signbit(z[2]));

    std::mt19937 gen(3);
    // There are 41 possible values, so the array of 50 must contain duplicates.
    std::uniform_int_distribution<int> u(-20, 20);
    for (int n : {0, 1, 2, 7, 50}) {
        std::vector<double> v(n);
        for (double& x : v) x = u(gen);
        std::vector<double> want = v;
        std::sort(want.begin(), want.end());
        Sort_Doubles_Ascending(v.data(), n);
        EXPECT_EQ(v, want);
    }
}
