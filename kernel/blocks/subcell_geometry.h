// Renewal of integration sub-cells' face vectors and volumes from the current node coordinates
// of their element, gathered into an ElemCoords (large displacement). The face vertex order set
// up on the reference coordinates (SubCell_Face_Nodes) keeps the normals outward.
#pragma once

#include <cmath>
#include <cstring>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/core/lanes.h"
#include "kernel/core/vector_math.h"

// 3-vectors in lanes 0-2 of a Lanes4, with the operations of vector_math.h: each lane rounds as
// the scalar operation does and the sums keep their order, so the values are the same to the bit.
// These inline into their callers, built for AVX2 (where a Lanes4 is one register) and baseline.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
namespace geometry_lanes {
typedef long long Lanes4Index __attribute__((vector_size(32)));

[[gnu::always_inline]] inline Lanes4 Row(const double* p) {
    Lanes4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline Lanes4 Splat(double a) {
    return Lanes4{a, a, a, a};
}
// a[0] b[0] + a[1] b[1] + a[2] b[2], in that order (Dot3).
[[gnu::always_inline]] inline double Dot3_Lanes(Lanes4 a, Lanes4 b) {
    const Lanes4 p = a * b;
    return p[0] + p[1] + p[2];
}
// Cross3 of lanes 0-2; lane 3 takes a[3] b[3] - a[3] b[3].
[[gnu::always_inline]] inline Lanes4 Cross3_Lanes(Lanes4 a, Lanes4 b) {
    return __builtin_shufflevector(a, a, 1, 2, 0, 3) * __builtin_shufflevector(b, b, 2, 0, 1, 3) -
           __builtin_shufflevector(a, a, 2, 0, 1, 3) * __builtin_shufflevector(b, b, 1, 2, 0, 3);
}
// Normalize3.
[[gnu::always_inline]] inline Lanes4 Normalized(Lanes4 v) {
    return v / Splat(std::sqrt(Dot3_Lanes(v, v)));
}
// std::fabs of every lane.
[[gnu::always_inline]] inline Lanes4 Abs(Lanes4 v) {
    const Lanes4Index magnitude = Lanes4Index{} + 0x7fffffffffffffffLL;
    return reinterpret_cast<Lanes4>(reinterpret_cast<Lanes4Index>(v) & magnitude);
}
}  // namespace geometry_lanes

// Tetrahedron: face f's vector is half of (A - B) x (B - C) over its outward-ordered vertices
// A, B, C; the volume is |((A - B) x (B - C)) . (B - D)| / 6 on face 0 and its opposite vertex D.
[[gnu::always_inline]] inline void Renew_SubCell_Tet_From(ElemSubCell& cell, const double (*x)[4]) {
    using namespace geometry_lanes;
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
        const bool flip = (cell.FaceFlips >> f) & 1;
        const Lanes4 first = Row(x[cell.Nodes[f]]), third = Row(x[cell.Nodes[(f + 2) % 4]]);
        const Lanes4 B = Row(x[cell.Nodes[f + 1]]);
        const Lanes4 n = Cross3_Lanes((flip ? third : first) - B, B - (flip ? first : third));
        if (f == 0) cell.Volume = std::fabs(Dot3_Lanes(n, B - Row(x[cell.Nodes[3]]))) / 6.0;
        const Lanes4 v = n / Splat(2.0);
        for (int i = 0; i < 3; ++i) cell.FaceVector[f][i] = v[i];
    }
}

// Triangle: edge f's vector is its length times the in-plane unit normal, outward; the area is
// half the length of (A - B) x (B - O) on edge 0 and its opposite vertex O.
[[gnu::always_inline]] inline void Renew_SubCell_Tri_From(ElemSubCell& cell, const double (*x)[4]) {
    using namespace geometry_lanes;
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
        const bool flip = (cell.FaceFlips >> f) & 1;
        const Lanes4 first = Row(x[cell.Nodes[f]]), second = Row(x[cell.Nodes[(f + 1) % 3]]);
        const Lanes4 A = flip ? second : first, B = flip ? first : second;
        const Lanes4 ab = A - B;
        const Lanes4 n = Cross3_Lanes(ab, B - Row(x[cell.Nodes[(f + 2) % 3]]));
        const double nLen = std::sqrt(Dot3_Lanes(n, n));
        const double abLen = std::sqrt(Dot3_Lanes(ab, ab));
        if (f == 0) cell.Volume = nLen / 2.0;
        const Lanes4 e = Normalized(Cross3_Lanes(n / Splat(nLen), ab / Splat(abLen)));
        for (int i = 0; i < 3; ++i) cell.FaceVector[f][i] = abLen * e[i];
    }
}

#pragma GCC diagnostic pop

// Every sub-cell of an element from its gathered coordinates: triangles for planar types,
// tetrahedra otherwise.
void Renew_SubCells_From(BlockElement* elem, const ElemCoords& coords);
