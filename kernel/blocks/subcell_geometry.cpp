// Renewal of integration sub-cells from the current node coordinates (large displacement,
// coordinate edits). The face vertex order set up on the reference coordinates keeps the
// normals outward.
#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/core/vector_math.h"

namespace {
inline const double* Node_Coord(const BlockElement* e, int32_t local) {
    return e->Nodes[local]->Coord;
}
inline void Sub(const double* a, const double* b, double* out) {
    out[0] = a[0] - b[0], out[1] = a[1] - b[1], out[2] = a[2] - b[2];
}
// Edge A - B and normal (A - B) x (B - C) of the face on the local nodes fn; returns B.
inline const double* Face_Edge_And_Normal(const BlockElement* e, const int32_t* fn, double ab[3],
                                          double n[3]) {
    const double* A = Node_Coord(e, fn[0]);
    const double* B = Node_Coord(e, fn[1]);
    const double* C = Node_Coord(e, fn[2]);
    double bc[3];
    Sub(A, B, ab);
    Sub(B, C, bc);
    Cross3(ab, bc, n);
    return B;
}
}  // namespace

void Renew_SubCell_Geometry_Tet(BlockElement* elem, int32_t subCell) {
    ElemSubCell& cell = elem->SubCells[subCell];
    const ElemSubCellExtra& extra = elem->SubCellExtras[subCell];
    for (int f = 0; f < 3; ++f) {
        const int32_t* fn = extra.FaceNodes[f];
        double ab[3], n[3];
        const double* B = Face_Edge_And_Normal(elem, fn, ab, n);
        if (f == 0) {
            double bd[3];
            Sub(B, Node_Coord(elem, fn[3]), bd);
            cell.Volume = std::fabs(Dot3(n, bd)) / 6.0;
        }
        for (int i = 0; i < 3; ++i) cell.FaceVector[f][i] = n[i] / 2.0;
    }
}

void Renew_SubCell_Geometry_Tri(BlockElement* elem, int32_t subCell) {
    ElemSubCell& cell = elem->SubCells[subCell];
    const ElemSubCellExtra& extra = elem->SubCellExtras[subCell];
    for (int f = 0; f < 3; ++f) {
        double ab[3], n[3];
        Face_Edge_And_Normal(elem, extra.FaceNodes[f], ab, n);
        const double nLen = std::sqrt(Dot3(n, n));
        const double abLen = std::sqrt(Dot3(ab, ab));
        if (f == 0) cell.Volume = nLen / 2.0;
        double un[3] = {n[0] / nLen, n[1] / nLen, n[2] / nLen};
        double uab[3] = {ab[0] / abLen, ab[1] / abLen, ab[2] / abLen};
        double e[3];
        Cross3(un, uab, e);
        Normalize3(e);
        for (int i = 0; i < 3; ++i) cell.FaceVector[f][i] = abLen * e[i];
    }
}
