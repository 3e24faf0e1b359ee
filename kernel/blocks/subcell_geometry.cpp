// Renewal of integration sub-cells from the current node coordinates of their nodes (coordinate
// edits, restores and the kernels that renew one sub-cell at a time). The face vertex order set
// up on the reference coordinates keeps the normals outward.
#include "kernel/blocks/subcell_geometry.h"

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/core/vector_math.h"

namespace {
// The current coordinates of a sub-cell's vertices, at the element's local indices.
void Gather_SubCell_Coords(const BlockElement* e, const ElemSubCell& cell, int vertices, double (*x)[3]) {
    for (int v = 0; v < vertices; ++v) {
        const double* c = e->Nodes[cell.Nodes[v]]->Coord;
        double* target = x[cell.Nodes[v]];
        target[0] = c[0], target[1] = c[1], target[2] = c[2];
    }
}
}  // namespace

void Renew_SubCell_Geometry_Tet(BlockElement* elem, int32_t subCell) {
    ElemSubCell& cell = elem->SubCells[subCell];
    double x[Max_Elem_Vertex][3];
    Gather_SubCell_Coords(elem, cell, 4, x);
    Renew_SubCell_Tet_From(cell, x);
}

void Renew_SubCell_Geometry_Tri(BlockElement* elem, int32_t subCell) {
    ElemSubCell& cell = elem->SubCells[subCell];
    double x[Max_Elem_Vertex][3];
    Gather_SubCell_Coords(elem, cell, 3, x);
    Renew_SubCell_Tri_From(cell, x);
}
