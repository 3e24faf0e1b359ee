// Nested pointer tables: the outer table first, then every lower table in index order.
#include "kernel/core/array_alloc.h"

#include <cstddef>
#include <limits>

namespace {

// A negative count becomes the largest request, which the allocator refuses with std::bad_alloc.
std::size_t Count(int n) {
    // Zero passes through: new T[0] returns a non-null pointer that must still be deleted.
    return n < 0 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(n);
}

template <class T>
T* NewArray(int n) {
    // No initialiser: the elements stay indeterminate, pointers included, so the table builders
    // below may free only the entries they have counted as filled.
    return new T[Count(n)];
}

template <class T>
void DeleteTable(T** table, int rows) {
    // Null is accepted. Rows are freed through the outer table, so that goes last; rows must match
    // the count allocated, since a smaller one leaks and a larger one reads past the table.
    if (!table) return;
    for (int i = 0; i < rows; ++i) delete[] table[i];
    delete[] table;
}

template <class T>
T** NewTable(int rows, int cols) {
    T** table = NewArray<T*>(rows);
    int made = 0;
    try {
        for (; made < rows; ++made) table[made] = NewArray<T>(cols);
    } catch (...) {
        // made rises only after a row is stored. If row 2 of 5 fails, made is 2: rows 0 and 1 are
        // freed and the three unset pointers are never read.
        DeleteTable(table, made);
        throw;
    }
    return table;
}

template <class T>
void DeleteTable3(T*** table, int d1, int d2) {
    if (!table) return;
    for (int i = 0; i < d1; ++i) DeleteTable(table[i], d2);
    delete[] table;
}

template <class T>
T*** NewTable3(int d1, int d2, int d3) {
    T*** table = NewArray<T**>(d1);
    int made = 0;
    try {
        // A slice that fails has already freed its own rows inside NewTable, so made covers
        // complete slices only.
        for (; made < d1; ++made) table[made] = NewTable<T>(d2, d3);
    } catch (...) {
        DeleteTable3(table, made, d2);
        throw;
    }
    return table;
}

}  // namespace

int* New_Int_Array(int n) {
    return NewArray<int>(n);
}
double* New_Double_Array(int n) {
    return NewArray<double>(n);
}
void Delete_Array(int* array) {
    delete[] array;
}
void Delete_Array(double* array) {
    delete[] array;
}

int** New_Int_Array2D(int rows, int cols) {
    return NewTable<int>(rows, cols);
}
void Delete_Int_Array2D(int** table, int rows) {
    DeleteTable(table, rows);
}
int*** New_Int_Array3D(int d1, int d2, int d3) {
    return NewTable3<int>(d1, d2, d3);
}
void Delete_Int_Array3D(int*** table, int d1, int d2) {
    DeleteTable3(table, d1, d2);
}

double** New_Double_Array2D(int rows, int cols) {
    return NewTable<double>(rows, cols);
}
void Delete_Double_Array2D(double** table, int rows) {
    DeleteTable(table, rows);
}
double*** New_Double_Array3D(int d1, int d2, int d3) {
    return NewTable3<double>(d1, d2, d3);
}
void Delete_Double_Array3D(double*** table, int d1, int d2) {
    DeleteTable3(table, d1, d2);
}

double**** New_Double_Array4D(int d1, int d2, int d3, int d4) {
    double**** table = NewArray<double***>(d1);
    int made = 0;
    try {
        for (; made < d1; ++made) table[made] = NewTable3<double>(d2, d3, d4);
    } catch (...) {
        // Passing made as the first count releases just the finished 3-D blocks before the
        // exception goes on.
        Delete_Double_Array4D(table, made, d2, d3);
        throw;
    }
    return table;
}

void Delete_Double_Array4D(double**** table, int d1, int d2, int d3) {
    if (!table) return;
    for (int i = 0; i < d1; ++i) DeleteTable3(table[i], d2, d3);
    delete[] table;
}
