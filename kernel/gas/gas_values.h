// Gas cell values by name and the gas output files. Cell numbers are 1-based, monitor cell
// indices 0-based. The texts of a refused read or write go to the output window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HistRegion;

int ShockWave_Get_Cell_Value(const char* name, int32_t number, int32_t comp, double* out);
int ShockWave_Set_Cell_Value(const char* name, int32_t number, int32_t comp, double value);
// The 1-based number of the nearest cell (ties to the lower number), -1 with no cells.
int32_t ShockWave_Nearest_Cell(const double point[3]);
// An "sw_" key of the cell at a 0-based index (case-insensitive); -2.0 for an unknown key.
double ShockWave_Get_Monitor_Value(int32_t index, const std::string& key);
// Sum or average of a region's key over the gas cells inside it.
double ShockWave_Get_Region_Hist_Value(const HistRegion& region);

// "Result/skwave_%i.plt": header of the grid's dimension and one point line per cell. 0 or -1.
int ShockWave_Write_Tecplot(const char* path);
// A row of the history items in the working folder's history file. 0 or -1.
int ShockWave_Write_Hist_Row();
// An item of a readable name and component at the cell nearest to the point. 0 or -1.
int ShockWave_Add_Hist_Item(const char* name, int32_t comp, const double point[3]);
