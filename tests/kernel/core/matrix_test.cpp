/*
 * Checks determinants, in-place inversion and the 3x3 Cramer solver against results worked out by
 * hand or by multiplying back. The matrix functions take an array of row pointers, which Table
 * supplies over one flat block. Matrix_Inverse overwrites its argument, so a test that still needs
 * the original keeps a second table.
 */
#include "kernel/core/matrix.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A row-pointer view of a flat row-major n x n matrix.
struct Table {
    int n;
    std::vector<double> data;
    std::vector<double*> rows;
    Table(int size, std::vector<double> values) : n(size), data(std::move(values)), rows(size) {
        // The pointers lead into this object's own data, so a copied Table would still point into
        // its source.
        for (int i = 0; i < n; ++i) rows[i] = data.data() + i * n;
    }
    double** get() { return rows.data(); }
    // Reads the flat values, not the row pointers, so results are seen only where they were
    // written into the block.
    double operator()(int i, int j) const { return data[i * n + j]; }
};

}  // namespace

TEST(Determinant, SmallAndExpandedSizes) {
    Table two(2, {1, 2, 3, 4});
    EXPECT_DOUBLE_EQ(Determinant(2, two.get()), -2.0);
    Table diag(4, {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4});
    EXPECT_DOUBLE_EQ(Determinant(4, diag.get()), 24.0);
    // Expanded along the first row: 2*(3*1 - 2*1) - 0 + 1*(1*1 - 3*1) = 2 - 2 = 0.
    EXPECT_DOUBLE_EQ(Det3_Scalars(2, 0, 1, 1, 3, 2, 1, 1, 1), 2 * (3 - 2) - 0 + 1 * (1 - 3));

    // Upper triangular 5x5 with two rows exchanged: minus the product of the diagonal.
    Table tri(5, {0, 0, 0, 4, 1,  //
                  0, 7, 1, 2, 3,  //
                  0, 0, 5, 1, 1,  //
                  3, 1, 2, 1, 9,  //
                  0, 0, 0, 0, 2});
    // The first and fourth rows are exchanged, which flips the sign: -840. The zero in the top
    // left corner means elimination cannot start without a row exchange.
    EXPECT_NEAR(Determinant(5, tri.get()), -(3.0 * 7 * 5 * 4 * 2), 1e-9);
}

TEST(MatrixInverse, KnownInverses) {
    Table a(2, {4, 7, 2, 6});
    EXPECT_EQ(Matrix_Inverse(a.get(), 2), 1);
    // The determinant is 4*6 - 7*2 = 10, so the inverse is {6, -7, -2, 4} / 10.
    const double expected[4] = {0.6, -0.7, -0.2, 0.4};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a.data[i], expected[i], 1e-15);

    // Both diagonal entries are zero, so this needs a row exchange; the matrix is its own inverse.
    Table swap(2, {0, 1, 1, 0});
    EXPECT_EQ(Matrix_Inverse(swap.get(), 2), 1);
    EXPECT_EQ(swap.data, (std::vector<double>{0, 1, 1, 0}));
}

TEST(MatrixInverse, RandomMatrixTimesInverseIsIdentity) {
    // The fixed seed gives the same matrices on every run with a given standard library.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n : {3, 6, 20}) {
        std::vector<double> values(n * n);
        for (double& v : values) v = u(gen);
        Table a(n, values), inv(n, values);
        ASSERT_EQ(Matrix_Inverse(inv.get(), n), 1);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double s = 0;
                for (int k = 0; k < n; ++k) s += a(i, k) * inv(k, j);
                EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-10) << n;
            }
    }
}

TEST(MatrixInverse, SingularMatricesAreReported) {
    Table rank1(2, {1, 2, 2, 4});
    testing::internal::CaptureStdout();
    EXPECT_EQ(Matrix_Inverse(rank1.get(), 2), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "err**not inv\n");

    // Its exact inverse has 1e17 on the diagonal, but entries this small count as zero whatever
    // their ratio to each other.
    Table tiny(2, {1e-17, 0, 0, 1e-17});  // the test is absolute
    testing::internal::CaptureStdout();
    EXPECT_EQ(Matrix_Inverse(tiny.get(), 2), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "err**not inv\n");
}

TEST(Cramer, SolvesAndZeroesSmallComponents) {
    // Three rows of four: the coefficients, then the right side. The exact solution is (1, 2e-6,
    // 3), and the middle component is small enough to be returned as exactly 0.
    const double identity[12] = {1, 0, 0, 1, 0, 1, 0, 2e-6, 0, 0, 1, 3};
    double x[3];
    Solve_Linear3_Cramer(identity, x);
    EXPECT_EQ(x[0], 1.0);
    EXPECT_EQ(x[1], 0.0);
    EXPECT_EQ(x[2], 3.0);

    const double general[12] = {2, 1, -1, 8, -3, -1, 2, -11, -2, 1, 2, -3};  // (2, 3, -1)
    Solve_Linear3_Cramer(general, x);
    EXPECT_NEAR(x[0], 2, 1e-12);
    EXPECT_NEAR(x[1], 3, 1e-12);
    EXPECT_NEAR(x[2], -1, 1e-12);

    // Equal coefficient rows make the determinant 0. The 9s put into x show that the solver writes
    // zeros in that case and does not leave x untouched.
    const double twoEqual[12] = {1, 2, 3, 4, 1, 2, 3, 5, 0, 1, 1, 1};
    x[0] = x[1] = x[2] = 9;
    Solve_Linear3_Cramer(twoEqual, x);
    EXPECT_EQ(x[0], 0.0);
    EXPECT_EQ(x[1], 0.0);
    EXPECT_EQ(x[2], 0.0);
}
