// Four tetrahedral sub-cells of one element in the lanes of a register, for the element passes
// of seepage and heat. Every lane runs the scalar pass's operations in the scalar pass's order,
// so a lane gives the bits of the scalar sub-cell; the passes add the lanes' shares in sub-cell
// order afterwards.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernel/blocks/block_element.h"
#include "kernel/core/lanes.h"

namespace subcell_lanes {

// Sub-cells first .. first + lanes - 1 of e (lanes 1 to 4; a missing lane repeats the last).
struct Batch {
    const ElemSubCell* cell[4];
    const SubCellGeom* geom[4];
    int lanes;
};

[[gnu::always_inline]] inline Batch Batch_At(const BlockElement* e, const SubCellGeom* geoms, int32_t first,
                                             int lanes) {
    Batch b;
    b.lanes = lanes;
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        b.cell[j] = &e->SubCells[first + std::min(j, lanes - 1)];
        b.geom[j] = &geoms[first + std::min(j, lanes - 1)];
    }
    return b;
}

// The tetrahedral sub-cells of e: batch(b) four at a time while two or more are left,
// cell(c, geometry) for the last one alone.
template <class BatchFn, class CellFn>
[[gnu::always_inline]] inline void For_Tet_Batches(const BlockElement* e, BatchFn&& batch, CellFn&& cell) {
    const int32_t cells = e->TotalSubCell;
    const SubCellGeom* geoms = SubCell_Geoms(e);
    int32_t s = 0;
    while (cells - s >= 2) {
        const int lanes = std::min<int32_t>(4, cells - s);
        batch(Batch_At(e, geoms, s, lanes));
        s += lanes;
    }
    for (; s < cells; ++s) cell(e->SubCells[s], geoms[s]);
}

// The four face vectors of every lane by component, F[f][i] (Face_Vector), and the volumes.
[[gnu::always_inline]] inline void Face_Vectors(const Batch& b, Lanes4 F[4][3], Lanes4& volume) {
    static_assert(offsetof(SubCellGeom, Volume) == offsetof(SubCellGeom, FaceVector) + 9 * sizeof(double));
    Lanes4 c[3][4];
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
        const double* p[4] = {b.geom[0]->FaceVector[f], b.geom[1]->FaceVector[f], b.geom[2]->FaceVector[f],
                              b.geom[3]->FaceVector[f]};
        Load_Columns(p, c[f]);
    }
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f)
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) F[f][i] = c[f][i];
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) F[3][i] = -(c[0][i] + c[1][i] + c[2][i]);
    volume = c[2][3];
}

// Vertex v's local node index in every lane.
[[gnu::always_inline]] inline int Node_Of(const Batch& b, int j, int v) {
    return b.cell[j]->Nodes[v];
}

}  // namespace subcell_lanes
