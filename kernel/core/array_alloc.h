// Heap arrays of ints and doubles, 1-D to 4-D, as nested pointer tables: table[i][j] is element (i, j)
// and every row is its own allocation. Elements are not initialised. The caller owns the result and
// frees it with the matching delete function, giving the same outer counts. A negative count fails
// like an exhausted heap (std::bad_alloc); a failed allocation frees what was already allocated.
#pragma once

int* New_Int_Array(int n);
double* New_Double_Array(int n);
void Delete_Array(int* array);
void Delete_Array(double* array);

int** New_Int_Array2D(int rows, int cols);
void Delete_Int_Array2D(int** table, int rows);
int*** New_Int_Array3D(int d1, int d2, int d3);
void Delete_Int_Array3D(int*** table, int d1, int d2);

double** New_Double_Array2D(int rows, int cols);
void Delete_Double_Array2D(double** table, int rows);
double*** New_Double_Array3D(int d1, int d2, int d3);
void Delete_Double_Array3D(double*** table, int d1, int d2);
double**** New_Double_Array4D(int d1, int d2, int d3, int d4);
void Delete_Double_Array4D(double**** table, int d1, int d2, int d3);
