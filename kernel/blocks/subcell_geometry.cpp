// Renewal of integration sub-cells from the current node coordinates of their nodes (coordinate
// edits, restores and the kernels that renew one sub-cell at a time). The face vertex order set
// up on the reference coordinates keeps the normals outward.
#include "kernel/blocks/subcell_geometry.h"

#include <cmath>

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

KELMOR_AVX2_CLONES void Renew_SubCells_From(BlockElement* elem, const ElemCoords& coords) {
    ElemSubCell* cells = elem->SubCells;
    const int32_t count = elem->TotalSubCell;
    if (elem->Is2D())
        for (int32_t s = 0; s < count; ++s) Renew_SubCell_Tri_From(cells[s], coords.x);
    else
        for (int32_t s = 0; s < count; ++s) Renew_SubCell_Tet_From(cells[s], coords.x);
}
