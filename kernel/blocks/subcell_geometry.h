// Renewal of integration sub-cells' face vectors and volumes from node coordinates of their
// element gathered into an ElemCoords: the current ones (large displacement) or the reference
// ones (the small-displacement force pass, which forms the geometry in place of reading it). The
// face vertex order set up on the reference coordinates (SubCell_Face_Nodes) keeps the normals
// outward.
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
[[gnu::always_inline]] inline void Renew_SubCell_Tet_From(const ElemSubCell& cell, SubCellGeom& geom,
                                                          const double (*x)[4]) {
    using namespace geometry_lanes;
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
        const bool flip = (cell.FaceFlips >> f) & 1;
        const Lanes4 first = Row(x[cell.Nodes[f]]), third = Row(x[cell.Nodes[(f + 2) % 4]]);
        const Lanes4 B = Row(x[cell.Nodes[f + 1]]);
        const Lanes4 n = Cross3_Lanes((flip ? third : first) - B, B - (flip ? first : third));
        if (f == 0) geom.Volume = std::fabs(Dot3_Lanes(n, B - Row(x[cell.Nodes[3]]))) / 6.0;
        const Lanes4 v = n / Splat(2.0);
        for (int i = 0; i < 3; ++i) geom.FaceVector[f][i] = v[i];
    }
}

// Triangle: edge f's vector is its length times the in-plane unit normal, outward; the area is
// half the length of (A - B) x (B - O) on edge 0 and its opposite vertex O.
[[gnu::always_inline]] inline void Renew_SubCell_Tri_From(const ElemSubCell& cell, SubCellGeom& geom,
                                                          const double (*x)[4]) {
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
        if (f == 0) geom.Volume = nLen / 2.0;
        const Lanes4 e = Normalized(Cross3_Lanes(n / Splat(nLen), ab / Splat(abLen)));
        for (int i = 0; i < 3; ++i) geom.FaceVector[f][i] = abLen * e[i];
    }
}

#pragma GCC diagnostic pop

// The face vectors and volumes of every sub-cell of an element from its gathered coordinates
// into out (TotalSubCell entries; Volume0 is left as it is): triangles for planar types,
// tetrahedra otherwise.
void Form_SubCell_Geoms(const BlockElement* elem, const double (*x)[4], SubCellGeom* out);
// The set-up's formation of a three-dimensional element's sub-cells (Elem_Init_SubCells_Tet) in
// their face order, from its gathered coordinates into out (Volume0 is left as it is).
void Form_SubCell_Geoms_Setup(const BlockElement* elem, const double (*x)[4], SubCellGeom* out);
// Room for an element's formed sub-cell geometry, left unset.
union FormedSubCellGeoms {
    SubCellGeom g[Max_Elem_SubCell];
    FormedSubCellGeoms() {}
};
// The same into the element's geometry, which then neither waits nor is the reference one.
void Renew_SubCells_From(BlockElement* elem, const ElemCoords& coords);
// After a large-displacement renewal of the element (Elem_Renew_Geometry_From, which keeps the
// coordinates) that did not form its sub-cells: their geometry waits for the first read.
void Mark_SubCell_Geoms_Waiting(BlockElement* elem);
// The nodes' Coord0 of a three-dimensional element, gathered.
void Gather_Reference_Coords(const BlockElement* elem, ElemCoords& coords);
// Sets the element's Ref bit when its geometry (not waiting) is, to the bit, the set-up's
// formation from its nodes' Coord0 (Form_SubCell_Geoms_Setup), and clears it otherwise.
void Mark_SubCell_Geom_Ref(BlockElement* elem);
// The same for every live element.
void Mark_All_SubCell_Geom_Ref();
// Writers of nodes' Coord0 that leave the sub-cells as they are note it: until the element pass
// checks every element's Ref bit again (Settle_SubCell_Geom_Ref, engine thread), no pass forms
// the geometry from Coord0.
void Note_Reference_Coords_Edited();
bool Reference_Coords_Edited();
void Settle_SubCell_Geom_Ref();
// The element's geometry is no longer the reference one (its nodes' Coord0 changed).
inline void Clear_SubCell_Geom_Ref(BlockElement* elem) {
    __atomic_fetch_and(&elem->SubCellGeomBits, static_cast<uint8_t>(~SubCell_Geom_Ref), __ATOMIC_RELEASE);
}
