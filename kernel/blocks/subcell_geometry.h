// Renewal of an integration sub-cell's face vectors and volume from the current node
// coordinates, gathered by the element into a local array (large displacement). The face vertex
// order set up on the reference coordinates (SubCell_Face_Nodes) keeps the normals outward.
#pragma once

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/core/vector_math.h"

namespace subcell_detail {
inline void Sub(const double* a, const double* b, double* out) {
    out[0] = a[0] - b[0], out[1] = a[1] - b[1], out[2] = a[2] - b[2];
}
}  // namespace subcell_detail

// Tetrahedron: face f's vector is half of (A - B) x (B - C) over its outward-ordered vertices
// A, B, C; the volume is |((A - B) x (B - C)) . (B - D)| / 6 on face 0 and its opposite vertex D.
[[gnu::always_inline]] inline void Renew_SubCell_Tet_From(ElemSubCell& cell, const double (*x)[3]) {
    using subcell_detail::Sub;
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
        const bool flip = (cell.FaceFlips >> f) & 1;
        const double* first = x[cell.Nodes[f]];
        const double* third = x[cell.Nodes[(f + 2) % 4]];
        const double* A = flip ? third : first;
        const double* B = x[cell.Nodes[f + 1]];
        const double* C = flip ? first : third;
        double ab[3], bc[3], n[3];
        Sub(A, B, ab);
        Sub(B, C, bc);
        Cross3(ab, bc, n);
        if (f == 0) {
            double bd[3];
            Sub(B, x[cell.Nodes[3]], bd);
            cell.Volume = std::fabs(Dot3(n, bd)) / 6.0;
        }
        for (int i = 0; i < 3; ++i) cell.FaceVector[f][i] = n[i] / 2.0;
    }
}

// Triangle: edge f's vector is its length times the in-plane unit normal, outward; the area is
// half the length of (A - B) x (B - O) on edge 0 and its opposite vertex O.
[[gnu::always_inline]] inline void Renew_SubCell_Tri_From(ElemSubCell& cell, const double (*x)[3]) {
    using subcell_detail::Sub;
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
        const bool flip = (cell.FaceFlips >> f) & 1;
        const double* first = x[cell.Nodes[f]];
        const double* second = x[cell.Nodes[(f + 1) % 3]];
        const double* A = flip ? second : first;
        const double* B = flip ? first : second;
        const double* O = x[cell.Nodes[(f + 2) % 3]];
        double ab[3], bo[3], n[3];
        Sub(A, B, ab);
        Sub(B, O, bo);
        Cross3(ab, bo, n);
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

// Every sub-cell of an element (tetrahedra when dim is 3, triangles otherwise).
inline void Renew_SubCells_From(BlockElement* e, const double (*x)[3]) {
    ElemSubCell* cells = e->SubCells;
    const int32_t count = e->TotalSubCell;
    if (e->Is2D())
        for (int32_t s = 0; s < count; ++s) Renew_SubCell_Tri_From(cells[s], x);
    else
        for (int32_t s = 0; s < count; ++s) Renew_SubCell_Tet_From(cells[s], x);
}
