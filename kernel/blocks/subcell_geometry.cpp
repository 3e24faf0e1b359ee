// Renewal of integration sub-cells from the current node coordinates of their nodes (coordinate
// edits, restores and the kernels that renew one sub-cell at a time). The face vertex order set
// up on the reference coordinates keeps the normals outward.
#include "kernel/blocks/subcell_geometry.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/core/target_clones.h"
#include "kernel/core/vector_math.h"

// The AVX2 builds of the renewal keep every product and sum apart, as the baseline build does:
// no fused multiply-adds, so both give the bits of the scalar operations.
#pragma GCC optimize("fp-contract=off")
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {
// The current coordinates of a sub-cell's vertices, in their rows of the element's coordinates.
void Gather_SubCell_Coords(const BlockElement* e, const ElemSubCell& cell, int vertices, ElemCoords& coords) {
    for (int v = 0; v < vertices; ++v) {
        const double* c = e->Nodes[cell.Nodes[v]]->Coord();
        double* row = coords.x[cell.Nodes[v]];
        row[0] = c[0], row[1] = c[1], row[2] = c[2], row[3] = 0.0;
    }
}
}  // namespace

void Renew_SubCell_Geometry_Tet(BlockElement* elem, int32_t subCell) {
    ElemSubCell& cell = elem->SubCells[subCell];
    ElemCoords coords;
    Gather_SubCell_Coords(elem, cell, 4, coords);
    Renew_SubCell_Tet_From(cell, coords.x);
}

void Renew_SubCell_Geometry_Tri(BlockElement* elem, int32_t subCell) {
    ElemSubCell& cell = elem->SubCells[subCell];
    ElemCoords coords;
    Gather_SubCell_Coords(elem, cell, 3, coords);
    Renew_SubCell_Tri_From(cell, coords.x);
}

namespace {
using geometry_lanes::Lanes4Index;

// Lanes of a where mask is set, of b elsewhere.
[[gnu::always_inline]] inline Lanes4 Select(Lanes4Index mask, Lanes4 a, Lanes4 b) {
    return reinterpret_cast<Lanes4>((reinterpret_cast<Lanes4Index>(a) & mask) |
                                    (reinterpret_cast<Lanes4Index>(b) & ~mask));
}

// Renew_SubCell_Tet_From for four tetrahedra, one in each lane, by component: each lane takes
// the operations of its cell's renewal in the same order.
[[gnu::always_inline]] inline void Renew_Four_SubCell_Tets(ElemSubCell* cells, const double (*x)[4]) {
    using namespace geometry_lanes;
    // Vertex v's coordinates by component.
    Lanes4 V[4][4];
#pragma GCC unroll 4
    for (int v = 0; v < 4; ++v) {
        const double* p[4] = {x[cells[0].Nodes[v]], x[cells[1].Nodes[v]], x[cells[2].Nodes[v]],
                              x[cells[3].Nodes[v]]};
        Load_Columns(p, V[v]);
    }
    const Lanes4Index flips = {cells[0].FaceFlips, cells[1].FaceFlips, cells[2].FaceFlips,
                               cells[3].FaceFlips};
    // Face f's vector by component, its fourth row the next face's first component (the volume
    // after face 2): the doubles that each cell stores from FaceVector[f] on.
    Lanes4 out[3][4];
    Lanes4 volume = {};
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
        const Lanes4Index flip = -((flips >> f) & 1);
        const Lanes4* a = V[f];
        const Lanes4* c = V[(f + 2) % 4];
        const Lanes4* B = V[f + 1];
        Lanes4 u[3], w[3];
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) {
            u[i] = Select(flip, c[i], a[i]) - B[i];
            w[i] = B[i] - Select(flip, a[i], c[i]);
        }
        const Lanes4 n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        if (f == 0) {
            const Lanes4* D = V[3];
            volume = Abs(n[0] * (B[0] - D[0]) + n[1] * (B[1] - D[1]) + n[2] * (B[2] - D[2])) / Splat(6.0);
        }
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) out[f][i] = n[i] / Splat(2.0);
    }
    out[0][3] = out[1][0];
    out[1][3] = out[2][0];
    out[2][3] = volume;
    static_assert(offsetof(ElemSubCell, FaceVector) == 0 &&
                  offsetof(ElemSubCell, Volume) == 9 * sizeof(double));
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
        Transpose4(out[f][0], out[f][1], out[f][2], out[f][3]);
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) std::memcpy(cells[j].FaceVector[f], &out[f][j], sizeof out[f][j]);
    }
}
}  // namespace

KELMOR_AVX2_CLONES void Renew_SubCells_From(BlockElement* elem, const ElemCoords& coords) {
    ElemSubCell* cells = elem->SubCells;
    const int32_t count = elem->TotalSubCell;
    if (elem->Is2D()) {
        for (int32_t s = 0; s < count; ++s) Renew_SubCell_Tri_From(cells[s], coords.x);
        return;
    }
    int32_t s = 0;
    for (; count - s >= 4; s += 4) Renew_Four_SubCell_Tets(cells + s, coords.x);
    for (; s < count; ++s) Renew_SubCell_Tet_From(cells[s], coords.x);
}
