// Contact cell grid: a regular 3-D array of cells over an axis-aligned box, the spatial index of
// the contact searches. BlockCellGrid registers live block elements with a model (by centroid
// under Contact_Search_Method 1, by node bounding box under 2); ParticleCellGrid holds particle
// positions and is sized and filled by the particle solver through the accessors.
//
// Ownership: the grids are process-wide; cells hold plain references to elements owned by
// Elem_List. The element initialisation releases the block grid before it maps a new mesh, and
// the queries return nothing while the model has no elements, so references to freed elements
// are never followed. Mapping, clearing and release run on the engine thread; the queries only
// read and may run inside parallel loops.
#pragma once

#include <cstdint>
#include <vector>

struct BlockElement;

struct GridCell {
    std::vector<BlockElement*> Elems;  // block grid, in registration order
    std::vector<int32_t> ParticleIds;  // particle grid: 0-based positions in the particle vector
};

using GridCellRows = std::vector<std::vector<std::vector<GridCell>>>;  // [x][y][z]

struct CellGrid {
    double MaxCoord[3] = {-1e50, -1e50, -1e50};
    double MinCoord[3] = {1e50, 1e50, 1e50};
    int32_t CellNum[3] = {0, 0, 0};  // all 0: never sized
    GridCellRows Cells;
};

extern CellGrid BlockCellGrid;
extern CellGrid ParticleCellGrid;

// Other kinds of objects take part in the memory guard of the cell length (particles, rigid
// faces, bars) through the registry's hooks CellGrid_*_Count and BoundingBox_Extend_By_*; the
// available memory in MiB is the hook CellGrid_Available_Memory_MiB (this module fills it from
// the operating system; tests may replace it).

// Cell index of a coordinate on one axis: (x - MinCoord) / range x (n - 1) truncated toward
// zero, 0 when the range is below 1e-6. May be negative or beyond the last cell.
int32_t CellGrid_Index(const CellGrid& grid, int axis, double x);

// Accessors (axis 0, 1 or 2).
double CellGrid_GetMaxCoord(const CellGrid* grid, int axis);
double CellGrid_GetMinCoord(const CellGrid* grid, int axis);
int32_t CellGrid_GetCellNum(const CellGrid* grid, int axis);
void CellGrid_SetMaxCoord(CellGrid* grid, int axis, double value);
void CellGrid_SetMinCoord(CellGrid* grid, int axis, double value);
void CellGrid_SetCellNum(CellGrid* grid, int axis, int32_t value);
GridCellRows& CellGrid_GetCells(CellGrid* grid);
// The cell at (ix, iy, iz); the indices must lie inside the grid.
GridCell& CellGrid_GetCell(CellGrid* grid, int32_t ix, int32_t iy, int32_t iz);
// The elements of a block-grid cell and the particle positions of a particle-grid cell.
inline std::vector<BlockElement*>& CellGrid_GetCellElems(CellGrid* grid, int32_t ix, int32_t iy, int32_t iz) {
    return CellGrid_GetCell(grid, ix, iy, iz).Elems;
}
inline std::vector<int32_t>& CellGrid_GetCellParticles(CellGrid* grid, int32_t ix, int32_t iy, int32_t iz) {
    return CellGrid_GetCell(grid, ix, iy, iz).ParticleIds;
}

// Block grid operations.
void CellGrid_SetRangeByElements();
int SetCellGridRangeAndSize();
void CellGrid_Release();
void CellGrid_ClearCells();
void MapElemToCellByCentroid();
void MapElemToCellByBox();
// Re-maps the block elements by Contact_Search_Method (other values: nothing).
void ResetElemCellKernel();

// Range of block-grid cells searched around x (the neighbours too under Contact_Search_Method 1),
// clamped to the grid; false when the grid holds no cells for its counts.
bool BlockCellGrid_Search_Range(const double x[3], int32_t lo[3], int32_t hi[3]);
// The same range in any cell grid.
bool CellGrid_Search_Range(const CellGrid& grid, const double x[3], int32_t lo[3], int32_t hi[3]);

// Elements registered in the cells around the box P..Q (each once, by Id; none with model 0),
// appended to list. Returns 0.
int GetPotentialElemKernel(const double P[3], const double Q[3], std::vector<BlockElement*>& list);
// The variant of the edge-spring search for the box spanned by an edge's end points.
int GetPotentialElemNearBox(const double P[3], const double Q[3], std::vector<BlockElement*>& list);
