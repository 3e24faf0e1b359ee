// The background grid: shape functions, building, the assignment of particles to cells, the
// outline drawing, the exports and the module's lifecycle.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

#include "kernel/core/divergence.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "kernel/mpm/mpm_solver.h"
#include "kernel/particles/ball.h"
#include "platform/numbers.h"
#include "runtime/document/disp_ctrl.h"
#include "runtime/document/korvan_doc.h"

// Builds a regular background grid of square or cubic cells, sorts the live particles into those
// cells, and evaluates the corner shape functions in local coordinates. One global solver object
// holds the grid, the mapping lists, the failure condition and the settings, and the exported
// functions work on it. A grid has to be built before a mapping finds anything, and each mapping
// first undoes the cell slots left by the one before. The drawn outline is remembered apart from
// the solver object, so that a clear-all can take exactly those lines out of the host's display.
// The module registration at the end ties stepping, the check before a solve, the load reset and
// the clear-all to the kernel.
MPMSolver MPM;
// Refers to the member inside MPM, so assigning a new MPMSolver to MPM resets what this name shows
// while the reference itself stays valid. constinit binds it before any dynamic initialisation
// runs.
constinit MPMSettings& MPM_Settings = MPM.Settings;

namespace {

// Corner order is counter-clockwise from the minimum corner. Every shape function, derivative and
// cell node list uses this order, so a change here must be made in all of them.
constexpr double kQuadSign[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
// The first four rows repeat the x and y signs of kQuadSign with z at -1. Build_Grid relies on
// this when it takes the corners of a 2D cell from the same table.
constexpr double kHexSign[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                   {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};

void Diverged() {
    Kernel_Report_Divergence();
}

// Set by the first warning and cleared by the MPM_Pre_Check hook, so a run of many steps gives one
// message and the next checked solve can warn again.
bool Outside_Said = false;

// Points outside the grid stay where they are; the first step of a solve that finds any says so.
void Warn_Outside(int32_t outside) {
    if (outside == 0 || Outside_Said) return;
    Outside_Said = true;
    Message_Buffer += tovrix::FormatC(
        Kernel_Tr(
            "Warning! %d material points lie outside the background grid: they no longer move and take "
            "no part in the calculation. Enlarge the grid over the region they reach with "
            "mpm.SetBackGrid(iType, fLength, afMinCoord[3], aiNoDiv[3]).\r\n",
            "警告! 有 %d 个物质点位于背景网格之外：它们不再运动，也不参与计算。请用 "
            "mpm.SetBackGrid(iType, fLength, afMinCoord[3], aiNoDiv[3]) 将网格扩大到它们所及的区域。\r\n"),
        outside);
    Flush_Message_To_Host();
}

// The outline the grid drawing put at the head of the host's line set; a clear that drops the
// grid takes it out again.
std::vector<CDrawLine> Drawn_Outline;

// Exact comparison of floats is right here, because the remembered outline is a copy of the very
// values put into the line set.
bool Same_Line(const CDrawLine& a, const CDrawLine& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.z0 == b.z0 && a.x1 == b.x1 && a.y1 == b.y1 && a.z1 == b.z1 &&
           a.r == b.r && a.g == b.g && a.b == b.b;
}

// Removes the grid's outline from the line set when the set still starts with it (a draw.clear
// since the grid was drawn has already removed it); the user's later drawings stay.
void Erase_Drawn_Outline() {
    std::vector<CDrawLine> outline;
    // The swap empties Drawn_Outline before any of the early returns, so the outline is forgotten
    // even when nothing can be erased, and a second call does nothing.
    outline.swap(Drawn_Outline);
    if (outline.empty() || !Host_Document) return;
    CDrawLineSet& set = *Host_Document->m_oDisplay.m_pDrawLines;
    {
        std::lock_guard lock(set.m_csLock);
        // The size test has to come first, since std::equal reads as many items from the set as
        // the outline holds. Any differing line means the head of the set is no longer the
        // outline, and nothing is removed.
        if (set.m_lstItems.size() < outline.size() ||
            !std::equal(outline.begin(), outline.end(), set.m_lstItems.begin(), Same_Line))
            return;
        auto last = set.m_lstItems.begin();
        std::advance(last, static_cast<std::ptrdiff_t>(outline.size()));
        set.m_lstItems.erase(set.m_lstItems.begin(), last);
        set.m_bDirty = true;
    }
    // Told after the lock's scope has ended, so a listener that locks the line set finds it free.
    if (Host_Tree) Host_Tree->NotifyExtCall(NotifyDrawings, 0);
}

}  // namespace

// Bilinear weights at the local point xi, whose coordinates run from -1 to 1 across the cell. They
// sum to 1: at the centre each is 0.25, and at (-1, -1) the first is 1 and the others are 0.
int MPM_Shape_Quad4(const double xi[2], double N[4]) {
    for (int i = 0; i < 4; ++i)
        N[i] = (1 + kQuadSign[i][0] * xi[0]) / 2 * ((1 + kQuadSign[i][1] * xi[1]) / 2);
    return 0;
}
// Derivative with respect to the local coordinate, not the physical one. In a square cell of side
// L the physical gradient is this times 2 / L. At the centre the values are -0.25, 0.25, 0.25,
// -0.25, which sum to 0.
int MPM_Shape_Quad4_dXi(const double xi[2], double dN[4]) {
    for (int i = 0; i < 4; ++i) dN[i] = kQuadSign[i][0] * (1 + kQuadSign[i][1] * xi[1]) / 4;
    return 0;
}
int MPM_Shape_Quad4_dEta(const double xi[2], double dN[4]) {
    for (int i = 0; i < 4; ++i) dN[i] = kQuadSign[i][1] * (1 + kQuadSign[i][0] * xi[0]) / 4;
    return 0;
}
// Stored by direction: dN[0..3] along xi, then dN[4..7] along eta.
int MPM_Shape_Quad4_Deriv(const double xi[2], double dN[8]) {
    MPM_Shape_Quad4_dXi(xi, dN);
    return MPM_Shape_Quad4_dEta(xi, dN + 4);
}
// Trilinear counterpart of the quad weights, a product of three factors between 0 and 1 inside the
// cell. At the centre each of the eight is 0.125.
int MPM_Shape_Hex8(const double xi[3], double N[8]) {
    for (int i = 0; i < 8; ++i)
        N[i] = (1 + kHexSign[i][0] * xi[0]) / 2 * ((1 + kHexSign[i][1] * xi[1]) / 2) *
               ((1 + kHexSign[i][2] * xi[2]) / 2);
    return 0;
}
int MPM_Shape_Hex8_dXi(const double xi[3], double dN[8]) {
    for (int i = 0; i < 8; ++i)
        dN[i] = kHexSign[i][0] * (1 + kHexSign[i][1] * xi[1]) * (1 + kHexSign[i][2] * xi[2]) / 8;
    return 0;
}
int MPM_Shape_Hex8_dEta(const double xi[3], double dN[8]) {
    for (int i = 0; i < 8; ++i)
        dN[i] = kHexSign[i][1] * (1 + kHexSign[i][0] * xi[0]) * (1 + kHexSign[i][2] * xi[2]) / 8;
    return 0;
}
int MPM_Shape_Hex8_dZeta(const double xi[3], double dN[8]) {
    for (int i = 0; i < 8; ++i)
        dN[i] = kHexSign[i][2] * (1 + kHexSign[i][0] * xi[0]) * (1 + kHexSign[i][1] * xi[1]) / 8;
    return 0;
}
// Three blocks of eight in dN: xi from 0, eta from 8 and zeta from 16.
int MPM_Shape_Hex8_Deriv(const double xi[3], double dN[24]) {
    MPM_Shape_Hex8_dXi(xi, dN);
    MPM_Shape_Hex8_dEta(xi, dN + 8);
    return MPM_Shape_Hex8_dZeta(xi, dN + 16);
}

namespace {

// The grid of MPM_Build_Grid_2D (dims 2) or MPM_Build_Grid_3D (dims 3).
template <int dims>
int Build_Grid(MPMSolver& s, int32_t type, double length, const double minCoord[3], const int32_t noDiv[3]) {
    bool valid = (type == 2 || type == 3) && length > 0.0 && std::isfinite(length);
    for (int a = 0; a < dims && valid; ++a) valid = noDiv[a] >= 1 && std::isfinite(minCoord[a]);
    int64_t nodes = 1, cells = 1;
    for (int a = 0; a < dims && valid; ++a) {
        nodes *= int64_t{noDiv[a]} + 1;
        cells *= noDiv[a];
        // Tested after each axis, so the loop stops before a product already over the limit is
        // multiplied again. Cells never outnumber nodes, so one limit covers both: 100 x 50 x 20
        // divisions give 101 * 51 * 21 = 108171 nodes and 100000 cells.
        valid = nodes <= MPM_Max_Grid_Items;
    }
    if (!valid) {
        Kernel_MessageBox(tovrix::FormatC(
            "Error! The MPM background grid needs the type 2 or 3, a cell length above 0 and at least one "
            "division per axis, with at most %lld nodes.",
            static_cast<long long>(MPM_Max_Grid_Items)));
        return -1;
    }
    std::vector<MPMGridNode> nodeList;
    std::vector<MPMGridCell> cellList;
    std::vector<uint8_t> marks;
    try {
        nodeList.resize(static_cast<std::size_t>(nodes));
        cellList.resize(static_cast<std::size_t>(cells));
        marks.assign(static_cast<std::size_t>(nodes), 0);
    } catch (const std::bad_alloc&) {
        Kernel_MessageBox(
            tovrix::FormatC("Error! Not enough memory for an MPM background grid of %lld nodes.",
                            static_cast<long long>(nodes)));
        return -1;
    }
    // A 2D grid keeps 0 divisions along z, and the loops below run a single layer for it instead.
    const int32_t nx = noDiv[0], ny = noDiv[1], nz = dims == 3 ? noDiv[2] : 0;
    s.GridType = type;
    s.CellLength = length;
    for (int a = 0; a < 3; ++a) {
        const bool used = a < dims;
        s.MinCoord[a] = used ? minCoord[a] : 0.0;
        s.MaxCoord[a] = used ? minCoord[a] + noDiv[a] * length : 0.0;
    }
    s.NoDiv[0] = nx;
    s.NoDiv[1] = ny;
    s.NoDiv[2] = nz;
    s.Nodes.swap(nodeList);
    s.Cells.swap(cellList);
    s.NodeMark.swap(marks);
    const int32_t kz = dims == 3 ? nz + 1 : 1;
    for (int32_t k = 0; k < kz; ++k)
        for (int32_t j = 0; j <= ny; ++j)
            for (int32_t i = 0; i <= nx; ++i) {
                // Numbers run fastest along x, then y, then z. With nx = 4, node (2, 1, 0) is 2 +
                // 5 * 1 = 7. The 64-bit factors keep the intermediate products from overflowing.
                const int64_t id = i + int64_t{nx + 1} * (j + int64_t{ny + 1} * k);
                MPMGridNode& n = s.Nodes[static_cast<std::size_t>(id)];
                n.Id = static_cast<int32_t>(id);
                n.Coord[0] = s.MinCoord[0] + i * length;
                n.Coord[1] = s.MinCoord[1] + j * length;
                n.Coord[2] = dims == 3 ? s.MinCoord[2] + k * length : 0.0;
            }
    const int corners = dims == 3 ? 8 : 4;
    const int32_t cz = dims == 3 ? nz : 1;
    for (int32_t k = 0; k < cz; ++k)
        for (int32_t j = 0; j < ny; ++j)
            for (int32_t i = 0; i < nx; ++i) {
                // Same order as the nodes but with nx and ny cells per row and column, which
                // MPM_Map_Particle_To_Grid must match. With nx = 4, cell (2, 1, 0) is 2 + 4 * 1 =
                // 6, and its corners are the nodes 7, 8, 13 and 12.
                const int64_t id = i + int64_t{nx} * (j + int64_t{ny} * k);
                MPMGridCell& c = s.Cells[static_cast<std::size_t>(id)];
                c.Id = static_cast<int32_t>(id);
                c.Size = dims == 3 ? length * length * length : length * length;
                for (int q = 0; q < corners; ++q) {
                    // A positive sign picks the far side of the cell on that axis. In 2D the four
                    // corners used have z sign -1, so ck stays 0.
                    const int32_t ci = i + static_cast<int32_t>(kHexSign[q][0] > 0);
                    const int32_t cj = j + static_cast<int32_t>(kHexSign[q][1] > 0);
                    const int32_t ck = k + static_cast<int32_t>(kHexSign[q][2] > 0);
                    const int64_t node = ci + int64_t{nx + 1} * (cj + int64_t{ny + 1} * ck);
                    c.Nodes[q] = static_cast<int32_t>(node);
                    MPMGridNode& n = s.Nodes[static_cast<std::size_t>(node)];
                    // Records the reverse link as well: each cell around a node is appended with
                    // the corner number the node has in it. An inner node ends with four cells in
                    // 2D and eight in 3D, a grid corner with one.
                    n.Cells[n.CellCount] = c.Id;
                    n.LocalIndex[n.CellCount] = static_cast<int8_t>(q);
                    ++n.CellCount;
                }
            }
    // These lists hold indices into the replaced arrays. Left in place, the old cell numbers would
    // be used by the next mapping to reset slots and could lie beyond a smaller grid.
    s.ActiveCells.clear();
    s.TouchedNodes.clear();
    return 0;
}

}  // namespace

int MPM_Build_Grid_2D(MPMSolver& s, int32_t type, double length, const double minCoord[3],
                      const int32_t noDiv[3]) {
    return Build_Grid<2>(s, type, length, minCoord, noDiv);
}

int MPM_Build_Grid_3D(MPMSolver& s, int32_t type, double length, const double minCoord[3],
                      const int32_t noDiv[3]) {
    return Build_Grid<3>(s, type, length, minCoord, noDiv);
}

int MPM_Build_Grid(MPMSolver& s, int32_t type, double length, const double minCoord[3],
                   const int32_t noDiv[3]) {
    return type == 3 ? MPM_Build_Grid_3D(s, type, length, minCoord, noDiv)
                     : MPM_Build_Grid_2D(s, type, length, minCoord, noDiv);
}

// The cells the mapping met, in increasing cell number, each numbered by its place.
int MPM_Collect_Active_Cells(MPMSolver& s) {
    std::sort(s.ActiveCells.begin(), s.ActiveCells.end());
    const std::size_t active = s.ActiveCells.size();
    for (std::size_t a = 0; a < active; ++a)
        s.Cells[static_cast<std::size_t>(s.ActiveCells[a])].ActiveSlot = static_cast<int32_t>(a);
    return 0;
}

// Works in three passes: find each particle's cell, group the particle indices by active cell,
// then gather the nodes of those cells. Afterwards the particles of slot a are CellParticles from
// ParticleStart[a] up to, but not including, ParticleStart[a + 1].
int MPM_Map_Particle_To_Grid(MPMSolver& s) {
    // A negative slot marks a cell without particles. Only the cells of the last mapping need the
    // reset, which spares a pass over the whole grid, and it must happen before the list is
    // cleared.
    for (int32_t c : s.ActiveCells) s.Cells[static_cast<std::size_t>(c)].ActiveSlot = -1;
    s.ActiveCells.clear();
    s.CellParticles.clear();
    s.ParticleStart.assign(1, 0);
    if (s.Cells.empty()) return 0;
    const int dims = s.GridType == 3 ? 3 : 2;
    const int32_t count = static_cast<int32_t>(Balls.size());
    std::vector<int32_t>& cellOf = s.CellParticles;  // first the cell of every particle
    cellOf.assign(static_cast<std::size_t>(count), -1);
    bool nonFinite = false;
    int32_t outside = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Ball& b = Balls[static_cast<std::size_t>(i)];
        if (!Ball_Is_Live(b)) continue;
        int64_t index[3] = {0, 0, 0};
        bool inside = true;
        for (int a = 0; a < dims && inside; ++a) {
            // NaN would pass both range comparisons below and reach the integer conversion, which
            // is undefined for it. Such a particle gets no cell, and the divergence is reported
            // once after the loop.
            if (!std::isfinite(b.Centroid[a])) {
                nonFinite = true;
                inside = false;
                break;
            }
            const double extent = s.MaxCoord[a] - s.MinCoord[a];
            const double f =
                std::fabs(extent) < 1e-12 ? 0.0 : (b.Centroid[a] - s.MinCoord[a]) / extent * s.NoDiv[a];
            // The range is half open, so a point on the upper face counts as outside. With
            // MinCoord 0, MaxCoord 2 and 4 divisions, 1.3 gives f = 2.6 and index 2, while 2.0
            // gives f = 4 and no cell. The break counts a particle once even if it is outside on
            // several axes.
            if (f < 0.0 || f >= s.NoDiv[a]) {
                inside = false;
                ++outside;
                break;
            }
            index[a] = std::min<int64_t>(static_cast<int64_t>(f), s.NoDiv[a] - 1);
        }
        if (!inside) continue;
        const int64_t cell = index[0] + int64_t{s.NoDiv[0]} * (index[1] + int64_t{s.NoDiv[1]} * index[2]);
        cellOf[static_cast<std::size_t>(i)] = static_cast<int32_t>(cell);
        MPMGridCell& c = s.Cells[static_cast<std::size_t>(cell)];
        if (c.ActiveSlot < 0) {
            // A provisional value that only keeps the cell from being listed twice;
            // MPM_Collect_Active_Cells writes the real slot.
            c.ActiveSlot = 0;
            s.ActiveCells.push_back(c.Id);
        }
    }
    if (nonFinite) Diverged();
    Warn_Outside(outside);
    MPM_Collect_Active_Cells(s);
    const std::size_t active = s.ActiveCells.size();
    // Counting sort of the particles by active cell, each cell's particles in array order.
    s.ParticleStart.assign(active + 1, 0);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t c = cellOf[static_cast<std::size_t>(i)];
        if (c >= 0)
            ++s.ParticleStart[static_cast<std::size_t>(s.Cells[static_cast<std::size_t>(c)].ActiveSlot) + 1];
    }
    for (std::size_t a = 0; a < active; ++a) s.ParticleStart[a + 1] += s.ParticleStart[a];
    std::vector<int32_t> fill(s.ParticleStart.begin(), s.ParticleStart.end() - 1);
    std::vector<int32_t> sorted(static_cast<std::size_t>(s.ParticleStart[active]));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t c = cellOf[static_cast<std::size_t>(i)];
        if (c >= 0)
            sorted[static_cast<std::size_t>(
                fill[static_cast<std::size_t>(s.Cells[static_cast<std::size_t>(c)].ActiveSlot)]++)] = i;
    }
    // cellOf is another name for CellParticles, so the swap has to wait until the last read of
    // cellOf.
    s.CellParticles.swap(sorted);
    // The corners of the active cells in node order.
    s.TouchedNodes.clear();
    const int corners = s.Corners();
    for (int32_t c : s.ActiveCells)
        for (int q = 0; q < corners; ++q) {
            const int32_t n = s.Cells[static_cast<std::size_t>(c)].Nodes[q];
            // Neighbouring cells share corners, and the mark lets each node into the list once.
            if (s.NodeMark[static_cast<std::size_t>(n)]) continue;
            s.NodeMark[static_cast<std::size_t>(n)] = 1;
            s.TouchedNodes.push_back(n);
        }
    std::sort(s.TouchedNodes.begin(), s.TouchedNodes.end());
    // Clears just the marks that were set, so NodeMark is all zero again for the next call.
    for (int32_t n : s.TouchedNodes) s.NodeMark[static_cast<std::size_t>(n)] = 0;
    return 0;
}

// Replaces all the lines, points and polygons on display with the grid's outline: four edges at z
// = 0 for type 2, otherwise the twelve edges of the box. Emptying the line set first puts the
// outline at its head, where Erase_Drawn_Outline looks for it.
int MPM_Draw_Grid(const MPMSolver& s, const int32_t rgb[3]) {
    if (!Host_Document) return 0;
    CDisplayRecords& d = Host_Document->m_oDisplay;
    d.m_pDrawLines->Clear();
    d.m_pDrawPoints->Clear();
    d.m_pDrawPolygons->Clear();
    // Keeps the low eight bits and does not clamp: 300 becomes 44 and -1 becomes 255.
    const auto r = static_cast<std::uint8_t>(rgb[0] & 0xFF), g = static_cast<std::uint8_t>(rgb[1] & 0xFF),
               b = static_cast<std::uint8_t>(rgb[2] & 0xFF);
    const double L = s.CellLength;
    const float x0 = static_cast<float>(s.MinCoord[0]), y0 = static_cast<float>(s.MinCoord[1]),
                z0 = static_cast<float>(s.MinCoord[2]);
    const float x1 = static_cast<float>(s.MinCoord[0] + s.NoDiv[0] * L),
                y1 = static_cast<float>(s.MinCoord[1] + s.NoDiv[1] * L),
                z1 = static_cast<float>(s.MinCoord[2] + s.NoDiv[2] * L);
    std::vector<CDrawLine> lines;
    auto seg = [&](float ax, float ay, float az, float bx, float by, float bz) {
        lines.push_back({ax, ay, az, bx, by, bz, r, g, b});
    };
    if (s.GridType == 2) {
        seg(x0, y0, 0, x0, y1, 0);
        seg(x1, y0, 0, x1, y1, 0);
        seg(x0, y0, 0, x1, y0, 0);
        seg(x0, y1, 0, x1, y1, 0);
    } else {
        for (float z : {z0, z1}) {
            seg(x0, y0, z, x1, y0, z);
            seg(x1, y0, z, x1, y1, z);
            seg(x1, y1, z, x0, y1, z);
            seg(x0, y1, z, x0, y0, z);
        }
        seg(x0, y0, z0, x0, y0, z1);
        seg(x1, y0, z0, x1, y0, z1);
        seg(x1, y1, z0, x1, y1, z1);
        seg(x0, y1, z0, x0, y1, z1);
    }
    {
        std::lock_guard lock(d.m_pDrawLines->m_csLock);
        for (const CDrawLine& line : lines) d.m_pDrawLines->m_lstItems.push_back(line);
        d.m_pDrawLines->m_bDirty = true;
    }
    Drawn_Outline = std::move(lines);
    if (Host_Tree) Host_Tree->NotifyExtCall(NotifyDrawings, 0);
    return 0;
}

// Type 0 switches the condition off, and types 1 and 2 take exactly two parameters. A refused call
// returns -1 before anything is stored, so the former condition and its group range stay.
int MPM_Set_Failure_Condition(int32_t type, const std::vector<double>& params, int32_t groupLow,
                              int32_t groupUp) {
    MPMSolver& s = MPM;
    if (type == 0) {
        s.FailCondType = 0;
        // Swapping with an empty vector gives up the storage too, which clear() would not do.
        std::vector<double>().swap(s.FailParams);
    } else if (type == 1 || type == 2) {
        if (params.size() != 2) {
            Kernel_MessageBox("Error. Failure condition type and the number of failure parameters dismatch.");
            return -1;
        }
        s.FailCondType = type;
        s.FailParams = params;
    } else {
        Kernel_MessageBox("Failure condition type error.");
        return -1;
    }
    s.FailGroupLow = groupLow;
    s.FailGroupUp = groupUp;
    return 0;
}

// Unlike MPM_Clear_All, this puts the settings back to their initial values as well.
void MPM_Reset_To_Load() {
    MPM = MPMSolver{};
}

// Clear-all: the grid, its drawn outline and the failure condition belong to the cleared model; the
// settings MPM_Cal_Mode and MPM_Fluid_Tension are kept.
void MPM_Clear_All() {
    Erase_Drawn_Outline();
    // Has to be a copy made before the assignment, since MPM_Settings refers into the object being
    // replaced.
    const MPMSettings kept = MPM.Settings;
    MPM = MPMSolver{};
    MPM.Settings = kept;
}

extern "C" {

// A type other than 2 or 3 builds nothing. The drawing shows the grid held after the attempt,
// which is the former one if the build was refused.
int MPM_Set_Background_Grid(int32_t type, double length, const double minCoord[3], const int32_t noDiv[3]) {
    if (type == 2 || type == 3) MPM_Build_Grid(MPM, type, length, minCoord, noDiv);
    const int32_t blue[3] = {0, 0, 255};
    MPM_Draw_Grid(MPM, blue);
    return 0;
}

// The group range includes both ends, and a lower bound above the upper one matches no particle.
int MPM_Set_Model(int32_t model, int32_t groupLow, int32_t groupUp) {
    for (Ball& b : Balls)
        if (b.Group >= groupLow && b.Group <= groupUp) b.Cold().PcmmModel = model;
    return 0;
}

int MPM_Set_KGV_Mat(double K, double G, double V, int32_t groupLow, int32_t groupUp) {
    for (Ball& b : Balls) {
        if (b.Group < groupLow || b.Group > groupUp) continue;
        b.Cold().BulkModulus = K;
        // Keeps the shear modulus from falling below 0.001, so a G of 0 or a negative one is
        // stored as 0.001.
        b.Cold().ShearModulus = G < 0.001 ? 0.001 : G;
        b.Cold().Viscosity = V;
    }
    return 0;
}

int MPM_DrawBackGroundGrid(const int32_t rgb[3]) {
    return MPM_Draw_Grid(MPM, rgb);
}

// One step on its own counts as a cycle, as one of a run does: the clock moves by Time_Step, so
// that the laws that follow the time and the results published after a loop of these steps see
// the time and cycle reached.
int API_MPMSolver() {
    const int result = MPM_Solver(MPM);
    // At the largest 32-bit value the counter would overflow, so the cycle and the time both stop
    // there while the step itself has still been solved.
    if (Iter_Now < std::numeric_limits<int32_t>::max()) {
        Iter_Now += 1;
        Time_Now += Time_Step;
    }
    return result;
}

}  // extern "C"

KELMOR_MODULE(mpm) {
    modules.AddLoadReset("mpm", &MPM_Reset_To_Load);
    modules.SetClearStep(kelmor::ClearSlot::MaterialPoints, &MPM_Clear_All);
    // Solves without moving Iter_Now or Time_Now here, unlike API_MPMSolver.
    modules.SetHook<kelmor::Hook::MPM_Step>([] { MPM_Solver(MPM); });
    modules.SetHook<kelmor::Hook::MPM_Pre_Check>([] {
        // The warning flag and the divergence state are reset before the check, so nothing noted
        // in an earlier solve carries over into the new one.
        Outside_Said = false;
        MPM_Divergence_Reset();
        return MPM_Pre_Check();
    });
}
