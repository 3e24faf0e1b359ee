// The particle cell grid: ParticleCellGrid (kernel/contacts/cell_grid.h) filled with the
// positions of the live particles, by centre (one cell each, cells a little longer than the
// largest diameter) or by box (every cell the particle's box overlaps, cells as small as the
// smallest diameter), and the generation grid of the creators. Rebuilt from scratch on every
// call, on the engine thread.
#pragma once

#include <cstdint>

struct CellGrid;

#include <cstddef>

// Largest total number of particle cells the generation grid may allocate; a grid beyond it is
// refused.
inline constexpr double Particle_Cell_Limit = 6.4e7;
// Largest number of cells (48 bytes each) of the mappings of a run over live particles: 32768 and 8
// a particle (1.5 MB and 384 bytes a particle), so that a grid remade every cycle stays cheap. A
// grid that would need more gets longer cells (said once a run).
double Particle_Run_Cell_Budget(std::size_t live);
// A run starts: the coarsening is said again.
void Particle_Cell_Run_Start();
// Largest memory the grid's cells and rows may take (Particle_Grid_Bytes); a grid beyond it is
// refused as one beyond the cell limit is.
inline constexpr double Particle_Grid_Byte_Limit = 1024.0 * 1024 * 1024;

// The memory of a grid of n[0] x n[1] x n[2] cells held as rows of rows: the empty cells, the
// rows and the heap's share of every row's block.
double Particle_Grid_Bytes(const int32_t n[3]);

// Cells along one axis for an extent and a cell length: extent / length + 1, computed in double
// and clamped to 1 .. the limit before conversion.
int32_t Particle_Cell_Count(double extent, double length);
// Cell index on one axis: 0 on a degenerate axis, else (x - lower) / extent x (n - 1) truncated
// (may lie outside 0 .. n - 1).
int32_t Particle_Cell_Index(const CellGrid& grid, int axis, double x);

extern "C" {
// By Contact_Search_Method: 1 by centre, 2 by box, other values nothing.
void DEM_Cell_Mapping();
void DEM_Cell_Mapping_By_Centre();
void DEM_Cell_Mapping_By_Box();
// The grid over the live particles and the region x, y, z, cell length Max_Particle_Diameter
// (raised to 2 rad first). False (message shown) when the grid would be too large.
bool DEM_Build_Generation_Grid(const double x[2], const double y[2], const double z[2], double rad);
// The grid box: the live particles' extent, clipped to the calculation bounding box.
void DEM_Cal_Model_Bound();
// Empties the grid and releases its memory.
void DEM_Clear_Cell_Grid();
}
