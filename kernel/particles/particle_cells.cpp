/*
 * Sorts the live particles into a uniform cell grid, ParticleCellGrid, from which near particles
 * can be looked up. A mapping frees the old cells, takes the bounds of the live particles, chooses
 * a cell length, sizes the grid and enters particle indices, in that order, since the counts come
 * from the bounds and the indices from both. Run mappings lengthen the cells when the particles
 * spread too far, while the generation grid keeps its length or fails. Whenever a grid cannot be
 * sized, a message is shown and it is left with zero counts.
 */
#include "kernel/particles/particle_cells.h"

#include <cmath>
#include <new>

#include "kernel/contacts/cell_grid.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/settings.h"
#include "kernel/particles/ball.h"
#include "platform/numbers.h"

namespace {

// A grid that memory cannot hold: emptied, with a message.
void Refuse_Grid_Memory(CellGrid& g) {
    // Swapping with an empty temporary gives the memory back at once, where clear() could keep the
    // capacity. The zero counts then agree with the empty cells.
    GridCellRows().swap(g.Cells);
    g.CellNum[0] = g.CellNum[1] = g.CellNum[2] = 0;
    Kernel_MessageBox(Kernel_Tr(
        "Error! There is not enough memory for the particle cell grid; no particle was mapped. Please "
        "check the particle radii and coordinates.\n",
        "错误! 内存不足以容纳颗粒格子网格；未映射任何颗粒。请检查颗粒半径和坐标。\n"));
}

// Sizes the cells of length for the stored counts; a grid beyond the limit is left unsized with
// a message that names the extent of the particles it would have to cover.
bool Size_Cells(CellGrid& g, const int32_t n[3], double length) {
    // A double product, since three int32_t counts can overflow together. The tests are negated so
    // that a NaN is refused as well.
    const double total = static_cast<double>(n[0]) * n[1] * n[2];
    if (!(total <= Particle_Cell_Limit) || !(Particle_Grid_Bytes(n) <= Particle_Grid_Byte_Limit)) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr(
                "Error! The particle cell grid of %d x %d x %d cells is too large; no particle was mapped. "
                "The particles spread from (%g, %g, %g) to (%g, %g, %g) m, cut into cells of %g m: "
                "particles have flown far from the others, as they do when a run diverges (check "
                "Time_Step against the particles' stable step), or their radii or coordinates are "
                "wrong. Particle_Out_Kill switches off the particles that leave a box.\n",
                "错误! 颗粒格子网格为 %d x %d x %d 个格子，过大；未映射任何颗粒。颗粒分布范围从 (%g, %g, "
                "%g) 到 (%g, %g, %g) 米，格子尺寸 %g 米：有颗粒已远离其余颗粒，计算发散时即会如此"
                "（请对照颗粒稳定时步检查 Time_Step），或颗粒半径、坐标有误。Particle_Out_Kill "
                "可关闭离开指定范围的颗粒。\n"),
            n[0], n[1], n[2], g.MinCoord[0], g.MinCoord[1], g.MinCoord[2], g.MaxCoord[0], g.MaxCoord[1],
            g.MaxCoord[2], length));
        g.CellNum[0] = g.CellNum[1] = g.CellNum[2] = 0;
        return false;
    }
    // A grid within both limits can still fail to allocate, so that case is handled here too.
    try {
        g.Cells.assign(
            static_cast<std::size_t>(n[0]),
            std::vector<std::vector<GridCell>>(static_cast<std::size_t>(n[1]),
                                               std::vector<GridCell>(static_cast<std::size_t>(n[2]))));
    } catch (const std::bad_alloc&) {
        Refuse_Grid_Memory(g);
        return false;
    }
    // Set after the allocation has succeeded, so the counts never describe cells that do not
    // exist.
    for (int a = 0; a < 3; ++a) g.CellNum[a] = n[a];
    return true;
}

// Sizes the grid at exactly this length, without the coarsening of Size_For_Run; a grid that is
// too large is refused.
bool Size_For_Length(CellGrid& g, double length) {
    int32_t n[3];
    for (int a = 0; a < 3; ++a) n[a] = Particle_Cell_Count(g.MaxCoord[a] - g.MinCoord[a], length);
    return Size_Cells(g, n, length);
}

// Set by the first coarsening warning and cleared by DEM_Cell_Run_Start's counterpart here,
// Particle_Cell_Run_Start.
bool Coarsening_Said = false;

// The cells of the mappings of a run: at most Particle_Run_Cell_Budget(live) of them. Particles
// spread far (a few flying away) would ask for a grid of that extent at the contact length; its
// cells are made longer instead until the grid fits, which keeps every neighbour within the
// searched cells (only more candidates a cell), saying so once a run.
bool Size_For_Run(CellGrid& g, double length, std::size_t live) {
    const double budget = Particle_Run_Cell_Budget(live);
    int32_t n[3];
    double cells = 1.0;
    for (int a = 0; a < 3; ++a) {
        n[a] = Particle_Cell_Count(g.MaxCoord[a] - g.MinCoord[a], length);
        cells *= n[a];
    }
    if (cells <= budget) return Size_Cells(g, n, length);
    // Kept for the warning, which names both the wanted grid and the length used.
    const int32_t wanted[3] = {n[0], n[1], n[2]};
    // Cells f times longer cut the count by about f * f * f, so a grid of 8 times the budget
    // starts at twice the length. An axis already down to one cell cannot shrink further and the
    // counts are rounded, so the loop lengthens by a quarter until the grid fits.
    double coarse = length * std::cbrt(cells / budget);
    for (;;) {
        cells = 1.0;
        for (int a = 0; a < 3; ++a) {
            n[a] = Particle_Cell_Count(g.MaxCoord[a] - g.MinCoord[a], coarse);
            cells *= n[a];
        }
        // The finite test ends the loop even if the length overflows.
        if (cells <= budget || !std::isfinite(coarse)) break;
        coarse *= 1.25;
    }
    if (!Coarsening_Said) {
        Coarsening_Said = true;
        Message_Buffer += tovrix::FormatC(
            Kernel_Tr(
                "Warning! The particles spread from (%g, %g, %g) to (%g, %g, %g) m: a cell grid of "
                "%d x %d x %d cells of %g m would be too large, so its cells are %g m long (the "
                "contact search slows down). Particles fly far from the others when a run "
                "diverges or when they are thrown out; Particle_Out_Kill switches off those that "
                "leave a box.\r\n",
                "警告! 颗粒分布范围从 (%g, %g, %g) 到 (%g, %g, %g) 米: %d x %d x %d 个 %g 米的格子过大，"
                "格子尺寸改为 %g 米（接触搜索变慢）。计算发散或颗粒被抛出时颗粒会远离其余颗粒；"
                "Particle_Out_Kill 可关闭离开指定范围的颗粒。\r\n"),
            g.MinCoord[0], g.MinCoord[1], g.MinCoord[2], g.MaxCoord[0], g.MaxCoord[1], g.MaxCoord[2],
            wanted[0], wanted[1], wanted[2], length, coarse);
        Flush_Message_To_Host();
    }
    return Size_Cells(g, n, coarse);
}

std::size_t Live_Count() {
    std::size_t live = 0;
    for (const Ball& b : Balls)
        if (Ball_Is_Live(b)) ++live;
    return live;
}

// Enters every live particle in the cell of its centre; centres outside the grid are skipped.
void Enter_By_Centre(CellGrid& g) {
    const int32_t count = static_cast<int32_t>(Balls.size());
    // Going through the store in order leaves the indices in a cell ascending.
    for (int32_t i = 0; i < count; ++i) {
        const Ball& b = Balls[i];
        if (!Ball_Is_Live(b)) continue;
        int32_t c[3];
        bool inside = true;
        for (int a = 0; a < 3; ++a) {
            c[a] = Particle_Cell_Index(g, a, b.Centroid[a]);
            if (c[a] < 0 || c[a] >= g.CellNum[a]) inside = false;
        }
        if (inside) g.Cells[c[0]][c[1]][c[2]].ParticleIds.push_back(i);
    }
}

// Contact tolerance of the calculation type in use; type 2 has its own.
double Tolerance() {
    return Particle_Cal_Type == 2 ? PCMM_Elem_Tol : Contact_Detect_Tol;
}

}  // namespace

double Particle_Run_Cell_Budget(std::size_t live) {
    // 1000 live particles allow 32768 + 8000 = 40768 cells; the constant part leaves room for
    // small models.
    return 32768.0 + 8.0 * static_cast<double>(live);
}

void Particle_Cell_Run_Start() {
    Coarsening_Said = false;
}

double Particle_Grid_Bytes(const int32_t n[3]) {
    constexpr double heap = 16.0;  // the heap's header and rounding of one block
    // Adds up the three nested levels: the cells, one vector per x-y column and one per x slice,
    // with a heap allowance per vector. The particle indices entered later are not included.
    const double x = n[0], xy = x * n[1], xyz = xy * n[2];
    return xyz * sizeof(GridCell) + xy * (sizeof(std::vector<GridCell>) + heap) +
           x * (sizeof(std::vector<std::vector<GridCell>>) + heap);
}

int32_t Particle_Cell_Count(double extent, double length) {
    // An extent of 10 and a length of 3 give 4.33, cut to 4 cells. A negative extent, as without
    // live particles, or a NaN gives 1. The upper cap keeps the conversion in range and still
    // exceeds the limit, so Size_Cells refuses such a grid.
    const double q = extent / length + 1.0;
    if (!(q >= 1.0)) return 1;
    if (q >= Particle_Cell_Limit + 1.0) return static_cast<int32_t>(Particle_Cell_Limit + 1.0);
    return static_cast<int32_t>(q);
}

int32_t Particle_Cell_Index(const CellGrid& grid, int axis, double x) {
    const double extent = grid.MaxCoord[axis] - grid.MinCoord[axis];
    if (std::fabs(extent) < 1e-6) return 0;
    // Scaled by CellNum - 1, so the upper bound falls in the last cell: from 0 to 10 with 5 cells,
    // x = 5 gives 2 and x = 10 gives 4. As CellNum - 1 is at most extent / length, an index step
    // spans at least the cell length, and points closer than that lie at most one cell apart on
    // the axis.
    const double q = (x - grid.MinCoord[axis]) / extent * (grid.CellNum[axis] - 1);
    // Far or NaN coordinates become an index outside the grid before the conversion, which could
    // not hold them. Values between -1 and 0 truncate to 0, so a point just below the lower bound
    // still counts as inside.
    if (!(q > -2.0)) return -2;
    if (!(q < static_cast<double>(grid.CellNum[axis]) + 1.0)) return grid.CellNum[axis] + 1;
    return static_cast<int32_t>(q);
}

extern "C" {

void DEM_Clear_Cell_Grid() {
    // Frees the cells but leaves CellNum as it was, so the grid must be sized again before it is
    // indexed.
    GridCellRows().swap(ParticleCellGrid.Cells);
}

void DEM_Cal_Model_Bound() {
    CellGrid& g = ParticleCellGrid;
    // Starts inverted, so that the first live particle sets both ends.
    for (int a = 0; a < 3; ++a) {
        g.MaxCoord[a] = -1e50;
        g.MinCoord[a] = 1e50;
    }
    for (const Ball& b : Balls) {
        if (!Ball_Is_Live(b)) continue;
        for (int a = 0; a < 3; ++a) {
            // A Type 1 particle enters z as 0 without its radius, so a model of such particles
            // alone has no z extent and gets a single layer.
            const bool flat = b.Type == 1 && a == 2;
            const double high = flat ? 0.0 : b.Centroid[a] + b.Rad;
            const double low = flat ? 0.0 : b.Centroid[a] - b.Rad;
            if (high > g.MaxCoord[a]) g.MaxCoord[a] = high;
            if (low < g.MinCoord[a]) g.MinCoord[a] = low;
        }
        // The length only shrinks here, towards the smallest live diameter; nothing in this pass
        // raises it again.
        if (If_Opti_Cell_Length == 1 && Min_Cell_Length > 2.0 * b.Rad) Min_Cell_Length = 2.0 * b.Rad;
    }
    // Clipped to the bounding box, so particles far outside it do not stretch the grid.
    for (int a = 0; a < 3; ++a) {
        if (g.MaxCoord[a] > Bounding_Box.Node_Bound_Box_Max[a])
            g.MaxCoord[a] = Bounding_Box.Node_Bound_Box_Max[a];
        if (g.MinCoord[a] < Bounding_Box.Node_Bound_Box_Min[a])
            g.MinCoord[a] = Bounding_Box.Node_Bound_Box_Min[a];
    }
}

void DEM_Cell_Mapping_By_Centre() {
    if (Balls.empty()) return;
    DEM_Clear_Cell_Grid();
    DEM_Cal_Model_Bound();
    // At least the largest diameter plus the tolerance, so two particles within contact reach have
    // centres in the same or adjacent cells. A diameter of 0.01 and a tolerance of 0.001 give
    // 0.0111 with the one percent margin.
    const double length = Particle_Cal_Type == 2 ? PCMM_Elem_Tol + Max_Particle_Diameter
                                                 : Max_Particle_Diameter * 1.01 + Contact_Detect_Tol;
    if (!Size_For_Run(ParticleCellGrid, length, Live_Count())) return;
    Enter_By_Centre(ParticleCellGrid);
}

void DEM_Cell_Mapping_By_Box() {
    if (Balls.empty()) return;
    DEM_Clear_Cell_Grid();
    DEM_Cal_Model_Bound();
    CellGrid& g = ParticleCellGrid;
    // Cells can be smaller than a particle here, because a particle is entered in all the cells
    // around it and not by its centre alone.
    if (!Size_For_Run(g, Tolerance() + Min_Cell_Length, Live_Count())) return;
    const int32_t count = static_cast<int32_t>(Balls.size());
    for (int32_t i = 0; i < count; ++i) {
        const Ball& b = Balls[i];
        if (!Ball_Is_Live(b)) continue;
        int32_t lo[3], hi[3];
        bool dropped = false;
        for (int a = 0; a < 3; ++a) {
            // The same flatness limit as in Particle_Cell_Index, which answers 0 for such an axis.
            if (std::fabs(g.MaxCoord[a] - g.MinCoord[a]) < 1e-6) {
                lo[a] = hi[a] = 0;
                continue;
            }
            // One cell is added on both sides of the particle's box: indices 3 and 4 become the
            // range 2 to 5. Two near particles can therefore share several cells.
            lo[a] = Particle_Cell_Index(g, a, b.Centroid[a] - b.Rad) - 1;
            hi[a] = Particle_Cell_Index(g, a, b.Centroid[a] + b.Rad) + 1;
            if (lo[a] < 0) lo[a] = 0;
            if (hi[a] > g.CellNum[a] - 1) hi[a] = g.CellNum[a] - 1;
            // After the clipping this holds only for a range wholly outside the grid, and such a
            // particle is not entered.
            if (lo[a] > g.CellNum[a] - 1 || hi[a] < 0) dropped = true;
        }
        if (dropped) continue;
        try {
            for (int32_t x = lo[0]; x <= hi[0]; ++x)
                for (int32_t y = lo[1]; y <= hi[1]; ++y)
                    for (int32_t z = lo[2]; z <= hi[2]; ++z) g.Cells[x][y][z].ParticleIds.push_back(i);
        } catch (const std::bad_alloc&) {
            // The whole grid is dropped, entries already made included, so no half-filled grid is
            // searched.
            Refuse_Grid_Memory(g);
            return;
        }
    }
}

// Any other search method leaves the grid as it is.
void DEM_Cell_Mapping() {
    if (Contact_Search_Method == 1)
        DEM_Cell_Mapping_By_Centre();
    else if (Contact_Search_Method == 2)
        DEM_Cell_Mapping_By_Box();
}

bool DEM_Build_Generation_Grid(const double x[2], const double y[2], const double z[2], double rad) {
    DEM_Cal_Model_Bound();
    CellGrid& g = ParticleCellGrid;
    const double* range[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
        // The ends of a range may come in either order. Widening after the bounds are taken lets
        // the grid reach past the bounding box, and without live particles the range replaces the
        // inverted start values.
        const double low = std::fmin(range[a][0], range[a][1]);
        const double high = std::fmax(range[a][0], range[a][1]);
        if (low < g.MinCoord[a]) g.MinCoord[a] = low;
        if (high > g.MaxCoord[a]) g.MaxCoord[a] = high;
    }
    // Raised for the particles about to be made, and it stays raised after the call.
    if (2.0 * rad > Max_Particle_Diameter) Max_Particle_Diameter = 2.0 * rad;
    DEM_Clear_Cell_Grid();
    if (!Size_For_Length(g, Max_Particle_Diameter)) return false;
    Enter_By_Centre(g);
    return true;
}

}  // extern "C"
