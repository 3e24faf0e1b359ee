/*
 * Sorts block elements into a regular 3-D array of cells, so that contact searches look only at
 * the cells near a box or point. ResetElemCellKernel picks the mapping by Contact_Search_Method;
 * Map_Elements then reuses or resizes BlockCellGrid, and Register_Elements fills it. The queries
 * turn a box into an index range through CellGrid_Index and gather the elements found there
 * without repeats. Mapping and queries share the grid, Contact_Search_Method and
 * Contact_Detect_Tol, so a mapping must come first and must match the method in force. Sizing may
 * also raise Min_Cell_Length to keep the estimated cells within a share of the available memory.
 */
#include "kernel/contacts/cell_grid.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "platform/numbers.h"

CellGrid BlockCellGrid;
CellGrid ParticleCellGrid;

namespace {

// Returns 0 when neither source gives a figure; Allocate_Cells then refuses a grid that has cells.
// The file counts in kB, so 8388608 kB gives 8192 MiB.
uint64_t Read_Available_Memory_MiB() {
    // MemAvailable of /proc/meminfo, else the free pages.
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        unsigned long long kib = 0;
        bool found = false;
        while (std::fgets(line, sizeof line, f)) {
            if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
                found = true;
                break;
            }
        }
        std::fclose(f);
        if (found) return kib / 1024ULL;
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(size) / (1024ULL * 1024ULL);
}

// The memory the grid may take: the registry's hook (replaceable in tests), else the system's.
uint64_t Available_Memory_MiB() {
    const auto read = kelmor::Kernel_Modules().GetHook<kelmor::Hook::CellGrid_Available_Memory_MiB>();
    return read ? read() : Read_Available_Memory_MiB();
}

// Other kinds of objects in the memory guard of the cell length, each with its count and the
// widening of the box by them; an empty hook counts as no objects of that kind.
struct ObjectKind {
    int (*Count)();
    void (*ExtendBox)(double lower[3], double upper[3]);
};

// Built from the registry at each call, so a hook set later is seen the next time.
std::array<ObjectKind, 3> Object_Kinds() {
    const kelmor::ModuleRegistry& m = kelmor::Kernel_Modules();
    using kelmor::Hook;
    return {
        {{m.GetHook<Hook::CellGrid_Particle_Count>(), m.GetHook<Hook::CellGrid_Extend_By_Particles>()},
         {m.GetHook<Hook::CellGrid_RigidFace_Count>(), m.GetHook<Hook::BoundingBox_Extend_By_RigidFaces>()},
         {m.GetHook<Hook::CellGrid_Bar_Count>(), m.GetHook<Hook::BoundingBox_Extend_By_Bars>()}}};
}

// The range and the registration use this same test, so elements that are not registered do not
// stretch the grid's box.
bool Is_Model_Element(const BlockElement* e) {
    return e && e->IfUsed == 1 && e->Model != 0;
}

// Cells along one axis for a box width and a cell length: width / length + 1 truncated, at
// least 1; a quotient that does not fit a 32-bit count (an infinite or undefined one too) is 1.
int32_t Cell_Count(double width, double length) {
    // Width 10 and length 3 give 4.33, so 4 cells. CellGrid_Index scales by the count less one, so
    // an index step here spans 10 / 3 = 3.33, which is not below the requested length.
    const double q = width / length + 1.0;
    // The negated comparison also catches NaN, which a plain q < 1.0 would let through to the
    // cast. The negative width of a box that met no element ends here as 1 too.
    if (!(q >= 1.0) || q >= static_cast<double>(std::numeric_limits<int32_t>::max())) return 1;
    return static_cast<int32_t>(q);
}

// Only shrinks the box, to its overlap with the model's bounding box; a box that starts inverted
// stays inverted.
void Clip_Box(double lower[3], double upper[3]) {
    for (int a = 0; a < 3; ++a) {
        if (upper[a] > Bounding_Box.Node_Bound_Box_Max[a]) upper[a] = Bounding_Box.Node_Bound_Box_Max[a];
        if (lower[a] < Bounding_Box.Node_Bound_Box_Min[a]) lower[a] = Bounding_Box.Node_Bound_Box_Min[a];
    }
}

// Only the first row and column are measured, which relies on Allocate_Cells giving all rows the
// same size. The counts are tested first because Cells[0][0] exists only when they are at least 1.
// After CellGrid_Release the counts may remain while the cells are gone, and this returns false.
bool Storage_Matches(const CellGrid& g) {
    if (g.CellNum[0] < 1 || g.CellNum[1] < 1 || g.CellNum[2] < 1) return false;
    if (g.Cells.size() != static_cast<std::size_t>(g.CellNum[0])) return false;
    if (g.Cells[0].size() != static_cast<std::size_t>(g.CellNum[1])) return false;
    return g.Cells[0][0].size() == static_cast<std::size_t>(g.CellNum[2]);
}

// Allocates the cells for the stored counts. A grid that cannot be held in memory is left
// unsized with a message instead of exhausting the machine.
bool Allocate_Cells(CellGrid& g) {
    // Multiplied as doubles, since the product can pass the 32-bit range: 2000 cells per axis make
    // 8e9.
    const double cells = static_cast<double>(g.CellNum[0]) * g.CellNum[1] * g.CellNum[2];
    const double bytes = cells * static_cast<double>(sizeof(GridCell)) +
                         static_cast<double>(g.CellNum[0]) * g.CellNum[1] * sizeof(std::vector<GridCell>);
    const double available = static_cast<double>(Available_Memory_MiB()) * 1048576.0;
    // The estimate covers the cells and their row headers, not the element lists that grow during
    // registration. The allocation can still fail after it passes, hence the catches below.
    bool ok = bytes <= available;
    if (ok) {
        try {
            g.Cells.assign(static_cast<std::size_t>(g.CellNum[0]),
                           std::vector<std::vector<GridCell>>(
                               static_cast<std::size_t>(g.CellNum[1]),
                               std::vector<GridCell>(static_cast<std::size_t>(g.CellNum[2]))));
        } catch (const std::bad_alloc&) {
            ok = false;
        } catch (const std::length_error&) {
            ok = false;
        }
    }
    if (ok) return true;
    Kernel_MessageBox(tovrix::FormatC(
        "Error! The contact cell grid of %d x %d x %d cells does not fit in memory; no element was mapped. "
        "Please enlarge the cell length.\n",
        g.CellNum[0], g.CellNum[1], g.CellNum[2]));
    // The swap gives the storage back, which clear() need not do. With the counts at 0 the queries
    // find no grid, and the next mapping sizes it afresh.
    GridCellRows().swap(g.Cells);
    g.CellNum[0] = g.CellNum[1] = g.CellNum[2] = 0;
    Stop_Cal = 1;
    return false;
}

// Both ends are inclusive, so a single cell has lo equal to hi.
struct IndexRange {
    int32_t lo[3];
    int32_t hi[3];
};

// Compares with everything already in the list, entries from before the query included, so cost
// grows with the list's length. Model is tested again because it can have become 0 since the
// element was mapped.
void Append_Unique(const GridCell& cell, std::vector<BlockElement*>& list) {
    for (BlockElement* e : cell.Elems) {
        if (!e || e->Model == 0) continue;
        bool seen = false;
        for (const BlockElement* f : list) {
            if (f->Id == e->Id) {
                seen = true;
                break;
            }
        }
        if (!seen) list.push_back(e);
    }
}

// Indexes without a bounds check, so the range must already be clamped to the grid.
void Collect(const IndexRange& r, std::vector<BlockElement*>& list) {
    for (int32_t i = r.lo[0]; i <= r.hi[0]; ++i)
        for (int32_t j = r.lo[1]; j <= r.hi[1]; ++j)
            for (int32_t k = r.lo[2]; k <= r.hi[2]; ++k) Append_Unique(BlockCellGrid.Cells[i][j][k], list);
}

bool Flat(const CellGrid& g, int a) {
    return std::fabs(g.MaxCoord[a] - g.MinCoord[a]) < 1e-6;
}

bool Queries_Allowed() {
    return Total_Block_Num >= 1 && Storage_Matches(BlockCellGrid);
}

// Method 1 puts an element into the single cell of its centroid and leaves the widening to the
// queries. Otherwise it goes into the cells its node box covers plus one on each side, so one
// element appears in many cells and Append_Unique has to drop the repeats.
void Register_Elements(int method) {
    CellGrid& g = BlockCellGrid;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Is_Model_Element(e)) continue;
        if (method == 1) {
            int32_t idx[3];
            bool inside = true;
            // Stops at the first axis outside the grid, leaving later entries of idx unset; they
            // are read only when inside is still true.
            for (int a = 0; a < 3 && inside; ++a) {
                idx[a] = CellGrid_Index(g, a, e->Centroid[a]);
                inside = idx[a] >= 0 && idx[a] < g.CellNum[a];
            }
            if (inside) g.Cells[idx[0]][idx[1]][idx[2]].Elems.push_back(e);
            continue;
        }
        double lower[3] = {1e20, 1e20, 1e20};
        double upper[3] = {-1e20, -1e20, -1e20};
        for (int32_t n = 0; n < e->TotalVertex; ++n) {
            const double* c = e->Nodes[n]->Coord();
            for (int a = 0; a < 3; ++a) {
                if (c[a] < lower[a]) lower[a] = c[a];
                if (c[a] > upper[a]) upper[a] = c[a];
            }
        }
        IndexRange r{};
        bool hit = true;
        for (int a = 0; a < 3 && hit; ++a) {
            const int32_t n = g.CellNum[a];
            if (Flat(g, a)) {
                r.lo[a] = r.hi[a] = 0;
                continue;
            }
            // The margin of one cell is added before the miss test, so an element just past the
            // end still lands in the last cell. With n = 5, indices 5 to 6 become 4 to 7 and are
            // clamped to 4 to 4; indices 6 to 7 become 5 to 8 and miss.
            r.lo[a] = CellGrid_Index(g, a, lower[a]) - 1;
            r.hi[a] = CellGrid_Index(g, a, upper[a]) + 1;
            if (r.lo[a] > n - 1 || r.hi[a] < 0) {
                hit = false;
                break;
            }
            if (r.lo[a] < 0) r.lo[a] = 0;
            if (r.hi[a] > n - 1) r.hi[a] = n - 1;
        }
        if (!hit) continue;
        for (int32_t i = r.lo[0]; i <= r.hi[0]; ++i)
            for (int32_t j = r.lo[1]; j <= r.hi[1]; ++j)
                for (int32_t k = r.lo[2]; k <= r.hi[2]; ++k) g.Cells[i][j][k].Elems.push_back(e);
    }
}

void Map_Elements(int method) {
    if (Total_Block_Num < 1) return;
    CellGrid& g = BlockCellGrid;
    const bool sized = g.CellNum[0] != 0 || g.CellNum[1] != 0 || g.CellNum[2] != 0;
    // While the bounding box is not renewed, range and counts stay and only the contents are
    // replaced. Cells that no longer fit the counts are allocated again for those counts.
    if (If_Renew_Bound_Box != 1 && sized) {
        if (Storage_Matches(g))
            CellGrid_ClearCells();
        else if (!Allocate_Cells(g))
            return;
    } else {
        CellGrid_Release();
        // Must run before the length is computed, because under Contact_Search_Method 2 it can
        // raise Min_Cell_Length. The old cells are released first so that they are not held while
        // memory is measured and the new cells are allocated.
        CellGrid_SetRangeByElements();
        const double length = method == 1 ? Max_Cell_Length * 1.001 : Contact_Detect_Tol + Min_Cell_Length;
        for (int a = 0; a < 3; ++a) g.CellNum[a] = Cell_Count(g.MaxCoord[a] - g.MinCoord[a], length);
        if (!Allocate_Cells(g)) return;
    }
    Register_Elements(method);
}

// The element creation's entry: a new element goes into the cell of the given point.
void Add_Element_At(BlockElement* elem, const double point[3]) {
    if (!elem || !Storage_Matches(BlockCellGrid)) return;
    int32_t idx[3];
    for (int a = 0; a < 3; ++a) {
        idx[a] = CellGrid_Index(BlockCellGrid, a, point[a]);
        if (idx[a] < 0 || idx[a] >= BlockCellGrid.CellNum[a]) return;
    }
    BlockCellGrid.Cells[idx[0]][idx[1]][idx[2]].Elems.push_back(elem);
}

// Puts back the inverted ranges and zero counts, so the next mapping takes the sizing branch. The
// elements themselves are not touched, as the cells only point to them.
void Cell_Grids_Reset_To_Load() {
    BlockCellGrid = CellGrid();
    ParticleCellGrid = CellGrid();
}

}  // namespace

bool BlockCellGrid_Search_Range(const double x[3], int32_t lo[3], int32_t hi[3]) {
    return CellGrid_Search_Range(BlockCellGrid, x, lo, hi);
}

bool CellGrid_Search_Range(const CellGrid& g, const double x[3], int32_t lo[3], int32_t hi[3]) {
    if (!Storage_Matches(g)) return false;
    for (int a = 0; a < 3; ++a) {
        const int32_t idx = CellGrid_Index(g, a, x[a]);
        // Clamping means a point outside gets the nearest edge cells, not an empty range: with n =
        // 5 and index 9, method 1 gives 4 to 4. The element queries below treat such a place as a
        // miss.
        lo[a] = std::clamp(Contact_Search_Method == 1 ? idx - 1 : idx, 0, g.CellNum[a] - 1);
        hi[a] = std::clamp(Contact_Search_Method == 1 ? idx + 1 : idx, 0, g.CellNum[a] - 1);
    }
    return true;
}

KELMOR_MODULE(cellgrid) {
    modules.SetHook<kelmor::Hook::CellGrid_Available_Memory_MiB>(&Read_Available_Memory_MiB);
    modules.SetHook<kelmor::Hook::BlockCellGrid_Add_Element>(&Add_Element_At);
    modules.AddLoadReset("cellgrid", &Cell_Grids_Reset_To_Load);
}

// With a range of 0 to 10 and 5 cells, x = 3 gives 1.2 and so 1, and x = 10 gives 4. Truncation
// toward zero puts x = -2 (-0.8) into cell 0 as well, while x = -3 (-1.2) gives -1. With a single
// cell, finite coordinates all give 0, however far out.
int32_t CellGrid_Index(const CellGrid& g, int a, double x) {
    const double range = g.MaxCoord[a] - g.MinCoord[a];
    if (std::fabs(range) < 1e-6) return 0;
    double q = (x - g.MinCoord[a]) / range * (g.CellNum[a] - 1);
    constexpr double Far = 1073741824.0;  // beyond every grid, inside int32
    // Casting NaN or a value outside int32 is undefined, so both are caught before the cast. The
    // bound also leaves room for callers to add or subtract 1 without overflow.
    if (std::isnan(q)) return -static_cast<int32_t>(Far);
    if (q > Far) q = Far;
    if (q < -Far) q = -Far;
    return static_cast<int32_t>(q);
}

double CellGrid_GetMaxCoord(const CellGrid* g, int a) {
    return g->MaxCoord[a];
}
double CellGrid_GetMinCoord(const CellGrid* g, int a) {
    return g->MinCoord[a];
}
int32_t CellGrid_GetCellNum(const CellGrid* g, int a) {
    return g->CellNum[a];
}
void CellGrid_SetMaxCoord(CellGrid* g, int a, double v) {
    g->MaxCoord[a] = v;
}
void CellGrid_SetMinCoord(CellGrid* g, int a, double v) {
    g->MinCoord[a] = v;
}
void CellGrid_SetCellNum(CellGrid* g, int a, int32_t v) {
    g->CellNum[a] = v;
}
// Hands out the live storage; resizing it without setting the counts to match makes
// Storage_Matches fail.
GridCellRows& CellGrid_GetCells(CellGrid* g) {
    return g->Cells;
}
GridCell& CellGrid_GetCell(CellGrid* g, int32_t ix, int32_t iy, int32_t iz) {
    return g->Cells[ix][iy][iz];
}

// Starts from an inverted range so that the first vertex sets both ends. With no model element it
// stays inverted, and Cell_Count then gives 1 per axis.
void CellGrid_SetRangeByElements() {
    CellGrid& g = BlockCellGrid;
    for (int a = 0; a < 3; ++a) {
        g.MaxCoord[a] = -1e50;
        g.MinCoord[a] = 1e50;
    }
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Is_Model_Element(e)) continue;
        for (int32_t n = 0; n < e->TotalVertex; ++n) {
            const double* c = e->Nodes[n]->Coord();
            for (int a = 0; a < 3; ++a) {
                if (c[a] > g.MaxCoord[a]) g.MaxCoord[a] = c[a];
                if (c[a] < g.MinCoord[a]) g.MinCoord[a] = c[a];
            }
        }
    }
    Clip_Box(g.MinCoord, g.MaxCoord);
    SetCellGridRangeAndSize();
}

// Acts only under Contact_Search_Method 2 and returns 0 in every case; its result is the possibly
// enlarged Min_Cell_Length. The box here spans all nodes in Node_List and the other kinds of
// objects, so it can be larger than the grid's own range.
int SetCellGridRangeAndSize() {
    if (Contact_Search_Method != 2) return 0;
    int kinds = Total_Block_Num >= 1 ? 1 : 0;
    for (const ObjectKind& k : Object_Kinds())
        if (k.Count && k.Count() > 0) ++kinds;
    if (kinds == 0) return 0;
    // Also replaces NaN; the length is a divisor in Cell_Count, and the loop below could not grow
    // it from 0.
    if (!(Min_Cell_Length > 0.0)) Min_Cell_Length = 1e-6;
    const double memory = static_cast<double>(Available_Memory_MiB());

    double lower[3] = {1e50, 1e50, 1e50};
    double upper[3] = {-1e50, -1e50, -1e50};
    for (const BlockNode* n = Node_List.first; n; n = n->Next) {
        for (int a = 0; a < 3; ++a) {
            if (n->Coord()[a] < lower[a]) lower[a] = n->Coord()[a];
            if (n->Coord()[a] > upper[a]) upper[a] = n->Coord()[a];
        }
    }
    // A kind with a count but no ExtendBox still lowers the limit through kinds, though it does
    // not widen the box.
    for (const ObjectKind& k : Object_Kinds())
        if (k.Count && k.Count() > 0 && k.ExtendBox) k.ExtendBox(lower, upper);
    Clip_Box(lower, upper);

    double length = Min_Cell_Length;
    auto cells = [&](double len) {
        double product = 1.0;
        for (int a = 0; a < 3; ++a) product *= Cell_Count(upper[a] - lower[a], len);
        return product;
    };
    // Half the memory, divided by the root of the number of kinds: 8192 MiB gives 4096 for one
    // kind and 2048 for four. At 500 bytes a cell, 4096 MiB allows about 8.59 million cells.
    const double limit = memory * 0.5 / std::sqrt(static_cast<double>(kinds));
    double count = cells(length);
    if (count * 500.0 / 1048576.0 > limit) {
        // Each step widens the cells by 10 %; a single cell cannot shrink further, which also
        // ends the loop when the limit is 0 (less than 1 MiB free).
        do {
            length += 0.1 * length;
            count = cells(length);
        } while (count * 1.2 * 500.0 / 1048576.0 > limit && count > 1.0);
        // The longer length is kept: later calls start from it, and nothing here shortens it
        // again.
        Min_Cell_Length = length;
        Message_Buffer += tovrix::FormatC(Kernel_Text(Msg_Cell_Length_Reset), Min_Cell_Length);
        Message_Buffer += "\r\n";
        Flush_Message_To_Host();
    }
    return 0;
}

// An empty grid returns before its loops: a parallel region, even an empty one, starts the
// thread team, which a kernel that has not yet computed anything should not own.
void CellGrid_Release() {
    // Frees from the inside out: element lists, cells, rows, then the outer vector. Each parallel
    // step touches only its own rows[i], so no locking is needed. Range and counts are left as
    // they are.
    GridCellRows& rows = BlockCellGrid.Cells;
    if (rows.empty()) return;
    CellGrid_ClearCells();
    const long nx = static_cast<long>(rows.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(nx), kelmor::Team_Medium_Items))
    for (long i = 0; i < nx; ++i)
        for (auto& row : rows[i]) std::vector<GridCell>().swap(row);
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(nx), kelmor::Team_Medium_Items))
    for (long i = 0; i < nx; ++i) std::vector<std::vector<GridCell>>().swap(rows[i]);
    GridCellRows().swap(rows);
}

// Keeps the cells and counts, so the grid can be refilled without allocating it again. The swap
// also frees each list's capacity; particle ids are left alone.
void CellGrid_ClearCells() {
    GridCellRows& rows = BlockCellGrid.Cells;
    if (rows.empty()) return;
    const long nx = static_cast<long>(rows.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(nx), kelmor::Team_Medium_Items))
    for (long i = 0; i < nx; ++i)
        for (auto& row : rows[i])
            for (GridCell& cell : row) std::vector<BlockElement*>().swap(cell.Elems);
}

void MapElemToCellByCentroid() {
    Map_Elements(1);
}
void MapElemToCellByBox() {
    Map_Elements(2);
}

// Must run again after Contact_Search_Method changes, because the queries follow the new value at
// once: method 2 does not add neighbour cells, so a grid filled by centroid would miss elements.
void ResetElemCellKernel() {
    if (Contact_Search_Method == 1)
        MapElemToCellByCentroid();
    else if (Contact_Search_Method == 2)
        MapElemToCellByBox();
}

namespace {

// A query over the cells that the axis ranges give: range(g, a, n, r) sets axis a of r (n cells
// on it), or returns false when the query misses the grid.
template <class Range>
int Query_Cells(std::vector<BlockElement*>& list, Range&& range) {
    if (!Queries_Allowed()) return 0;
    const CellGrid& g = BlockCellGrid;
    IndexRange r{};
    // The callback has to clamp what it accepts, since Collect does not check. A miss on one axis
    // ends the query with the list unchanged; the list is never cleared here.
    for (int a = 0; a < 3; ++a)
        if (!range(g, a, g.CellNum[a], r)) return 0;
    Collect(r, list);
    return 0;
}

}  // namespace

// P is taken as the lower corner and Q as the upper. Method 1 widens by one cell because elements
// sit only in their centroid's cell; method 2 widens by twice the contact tolerance, as the
// mapping already spread the elements.
int GetPotentialElemKernel(const double P[3], const double Q[3], std::vector<BlockElement*>& list) {
    return Query_Cells(list, [&](const CellGrid& g, int a, int32_t n, IndexRange& r) {
        if (Contact_Search_Method == 1) {
            if (Flat(g, a)) {
                r.lo[a] = -1;
                r.hi[a] = 1;
            } else {
                r.lo[a] = CellGrid_Index(g, a, P[a]) - 1;
                r.hi[a] = CellGrid_Index(g, a, Q[a]) + 1;
            }
        } else if (Flat(g, a)) {
            r.lo[a] = r.hi[a] = 0;
        } else {
            r.lo[a] = CellGrid_Index(g, a, P[a] - 2.0 * Contact_Detect_Tol);
            r.hi[a] = CellGrid_Index(g, a, Q[a] + 2.0 * Contact_Detect_Tol);
        }
        // Tested before clamping, or a box wholly outside would be pulled onto an edge cell. With
        // n = 5, a range of 3 to 7 becomes 3 to 4, while 5 to 7 is a miss.
        if (r.lo[a] >= n || r.hi[a] < 0) return false;
        if (r.lo[a] < 0) r.lo[a] = 0;
        if (r.hi[a] > n - 1) r.hi[a] = n - 1;
        return true;
    });
}

int GetPotentialElemNearBox(const double P[3], const double Q[3], std::vector<BlockElement*>& list) {
    return Query_Cells(list, [&](const CellGrid& g, int a, int32_t n, IndexRange& r) {
        if (Contact_Search_Method == 1) {
            // Only the middle of the box counts here: its cell and the direct neighbours are
            // searched however long the box is, and a middle outside the grid finds nothing.
            const int32_t c = Flat(g, a) ? 0 : CellGrid_Index(g, a, 0.5 * (P[a] + Q[a]));
            if (c < 0 || c >= n) return false;
            r.lo[a] = c - 1 < 0 ? 0 : c - 1;
            r.hi[a] = c + 1 > n - 1 ? n - 1 : c + 1;
            return true;
        }
        if (Flat(g, a)) {
            r.lo[a] = r.hi[a] = 0;
            return true;
        }
        r.lo[a] = CellGrid_Index(g, a, P[a] - 2.0 * Contact_Detect_Tol);
        r.hi[a] = CellGrid_Index(g, a, Q[a] + 2.0 * Contact_Detect_Tol);
        // Stricter than GetPotentialElemKernel: the range may pass the grid by one cell at either
        // end. With n = 5, -1 to 5 is cut to 0 to 4, but -2 to 3 gives nothing even though it
        // overlaps the grid.
        if (r.lo[a] < -1 || r.lo[a] >= n || r.hi[a] > n || r.hi[a] < 0) return false;
        if (r.lo[a] == -1) r.lo[a] = 0;
        if (r.hi[a] == n) r.hi[a] = n - 1;
        return true;
    });
}
