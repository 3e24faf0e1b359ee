/*
 * Checks that the array helpers throw on a negative size in any dimension, accept zero, and build
 * nested tables whose rows do not overlap. Deleting a table takes every dimension except the last.
 */
#include "kernel/core/array_alloc.h"

#include <gtest/gtest.h>

#include <new>

TEST(ArrayAlloc, EmptyAndNegativeCounts) {
    // A zero count still returns a real pointer, which must be deleted like any other.
    int* empty = New_Int_Array(0);
    EXPECT_NE(empty, nullptr);
    Delete_Array(empty);
    EXPECT_THROW(New_Int_Array(-1), std::bad_alloc);
    EXPECT_THROW(New_Double_Array(-5), std::bad_alloc);
    EXPECT_THROW(New_Double_Array2D(-1, 3), std::bad_alloc);
    EXPECT_THROW(New_Double_Array2D(3, -1), std::bad_alloc);  // fails at the first row
    // The sizes before the negative one are valid, so the failure comes only at the innermost
    // rows, and the caller gets no pointer to free.
    EXPECT_THROW(New_Int_Array3D(2, 2, -1), std::bad_alloc);
    EXPECT_THROW(New_Double_Array4D(2, 3, -1, 2), std::bad_alloc);
}

TEST(ArrayAlloc, TablesHaveIndependentRows) {
    double** d2 = New_Double_Array2D(3, 4);
    // Each value encodes its own indices, such as 23 for [2][3], and the whole table is filled
    // before reading, so overlapping rows would show as overwritten values.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) d2[i][j] = 10 * i + j;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(d2[i][j], 10 * i + j);
    Delete_Double_Array2D(d2, 3);

    int** i2 = New_Int_Array2D(2, 0);  // rows of no elements
    Delete_Int_Array2D(i2, 2);

    int*** i3 = New_Int_Array3D(2, 3, 4);
    double*** d3 = New_Double_Array3D(2, 3, 4);
    double**** d4 = New_Double_Array4D(2, 3, 4, 5);
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 3; ++b)
            for (int c = 0; c < 4; ++c) {
                i3[a][b][c] = 100 * a + 10 * b + c;
                d3[a][b][c] = -(100 * a + 10 * b + c);
                // The same scheme with four digits: [1][2][3][4] holds 1234.
                for (int e = 0; e < 5; ++e) d4[a][b][c][e] = 1000 * a + 100 * b + 10 * c + e;
            }
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 3; ++b)
            for (int c = 0; c < 4; ++c) {
                EXPECT_EQ(i3[a][b][c], 100 * a + 10 * b + c);
                EXPECT_EQ(d3[a][b][c], -(100 * a + 10 * b + c));
                for (int e = 0; e < 5; ++e) EXPECT_EQ(d4[a][b][c][e], 1000 * a + 100 * b + 10 * c + e);
            }
    Delete_Int_Array3D(i3, 2, 3);
    Delete_Double_Array3D(d3, 2, 3);
    Delete_Double_Array4D(d4, 2, 3, 4);
}
