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
#include "kernel/blocks/element_geometry.h"
#include "kernel/core/state.h"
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
    SubCellGeom& geom = SubCell_Geoms_Mut(elem)[subCell];
    const ElemSubCell& cell = elem->SubCells[subCell];
    ElemCoords coords;
    Gather_SubCell_Coords(elem, cell, 4, coords);
    Renew_SubCell_Tet_From(cell, geom, coords.x);
    Clear_SubCell_Geom_Ref(elem);
}

void Renew_SubCell_Geometry_Tri(BlockElement* elem, int32_t subCell) {
    SubCellGeom& geom = SubCell_Geoms_Mut(elem)[subCell];
    const ElemSubCell& cell = elem->SubCells[subCell];
    ElemCoords coords;
    Gather_SubCell_Coords(elem, cell, 3, coords);
    Renew_SubCell_Tri_From(cell, geom, coords.x);
    Clear_SubCell_Geom_Ref(elem);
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
[[gnu::always_inline]] inline void Renew_Four_SubCell_Tets(const ElemSubCell* cells, SubCellGeom* geoms,
                                                           const double (*x)[4]) {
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
    static_assert(offsetof(SubCellGeom, FaceVector) == 0 &&
                  offsetof(SubCellGeom, Volume) == 9 * sizeof(double));
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
        Transpose4(out[f][0], out[f][1], out[f][2], out[f][3]);
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) std::memcpy(geoms[j].FaceVector[f], &out[f][j], sizeof out[f][j]);
    }
}

// The set-up's formation of a tetrahedron (Elem_Init_SubCells_Tet), with its face order kept:
// face f's vector is sign (A - B) x (B - C) / 2 over the vertices in the cell's order, sign -1
// where the face is flipped; the volume is |((A - B) x (B - C)) . (B - D)| / 6 on face 0. Each
// vector in lanes 0-2 (geometry_lanes), so the bits are those of the set-up's scalar operations.
[[gnu::always_inline]] inline void Form_SubCell_Tet_Setup(const ElemSubCell& cell, SubCellGeom& geom,
                                                          const double (*x)[4]) {
    using namespace geometry_lanes;
    Lanes4 v[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) v[k] = Row(x[cell.Nodes[k]]);
    Lanes4 out[3];
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
        const Lanes4 b = v[f + 1];
        const Lanes4 r = Cross3_Lanes(v[f] - b, b - v[(f + 2) % 4]);
        if (f == 0) geom.Volume = std::fabs(Dot3_Lanes(r, b - v[3])) / 6.0;
        const double sign = (cell.FaceFlips >> f) & 1 ? -1.0 : 1.0;
        out[f] = Splat(sign) * r / Splat(2.0);
    }
    // Faces 0 and 1 whole (each lane 3 is overwritten by the next face), then face 2's three.
    std::memcpy(geom.FaceVector[0], &out[0], sizeof out[0]);
    std::memcpy(geom.FaceVector[1], &out[1], sizeof out[1]);
    for (int j = 0; j < 3; ++j) geom.FaceVector[2][j] = out[2][j];
}

}  // namespace

KELMOR_AVX2_CLONES void Form_SubCell_Geoms_Setup(const BlockElement* elem, const double (*x)[4],
                                                 SubCellGeom* out) {
    const ElemSubCell* cells = elem->SubCells;
    const int32_t count = elem->TotalSubCell;
    for (int32_t s = 0; s < count; ++s) Form_SubCell_Tet_Setup(cells[s], out[s], x);
}

KELMOR_AVX2_CLONES void Form_SubCell_Geoms(const BlockElement* elem, const double (*x)[4], SubCellGeom* out) {
    const ElemSubCell* cells = elem->SubCells;
    const int32_t count = elem->TotalSubCell;
    if (elem->Is2D()) {
        for (int32_t s = 0; s < count; ++s) Renew_SubCell_Tri_From(cells[s], out[s], x);
        return;
    }
    int32_t s = 0;
    for (; count - s >= 4; s += 4) Renew_Four_SubCell_Tets(cells + s, out + s, x);
    for (; s < count; ++s) Renew_SubCell_Tet_From(cells[s], out[s], x);
}

void Renew_SubCells_From(BlockElement* elem, const ElemCoords& coords) {
    Form_SubCell_Geoms(elem, coords.x, elem->SubCellGeoms);
    __atomic_store_n(&elem->SubCellGeomBits, 0, __ATOMIC_RELEASE);
}

void Mark_SubCell_Geoms_Waiting(BlockElement* elem) {
    __atomic_store_n(&elem->SubCellGeomBits, SubCell_Geom_Waits, __ATOMIC_RELEASE);
}

void SubCell_Geom_Renew_Pending(const BlockElement* waiting) {
    BlockElement* e = const_cast<BlockElement*>(waiting);
    ElemRenewal& r = *e->Renewal;
    r.Lock(e->TotalVertex);
    // Another thread may have renewed it meanwhile.
    if (__atomic_load_n(&e->SubCellGeomBits, __ATOMIC_RELAXED) & SubCell_Geom_Waits) {
        ElemCoords x;
        r.Kept_Coords(e->TotalVertex, x);
        Form_SubCell_Geoms(e, x.x, e->SubCellGeoms);
        __atomic_store_n(&e->SubCellGeomBits, 0, __ATOMIC_RELEASE);
    }
    r.Unlock(e->TotalVertex);
}

void Gather_Reference_Coords(const BlockElement* e, ElemCoords& coords) {
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        const double* c = e->Nodes[i]->Coord0;
        double* row = coords.x[i];
        row[0] = c[0], row[1] = c[1], row[2] = c[2], row[3] = 0.0;
    }
}

void Mark_SubCell_Geom_Ref(BlockElement* e) {
    const uint8_t bits = SubCell_Geom_Bits(e);
    if (bits & SubCell_Geom_Waits) return;
    bool same = !e->Is2D() && e->Nodes && e->SubCellGeoms && e->TotalSubCell > 0 &&
                e->TotalSubCell <= Max_Elem_SubCell;
    for (int32_t i = 0; same && i < e->TotalVertex; ++i) same = e->Nodes[i] != nullptr;
    if (same) {
        ElemCoords x;
        Gather_Reference_Coords(e, x);
        FormedSubCellGeoms formed;
        Form_SubCell_Geoms_Setup(e, x.x, formed.g);
        for (int32_t s = 0; same && s < e->TotalSubCell; ++s)
            same = std::memcmp(formed.g[s].FaceVector, e->SubCellGeoms[s].FaceVector,
                               sizeof formed.g[s].FaceVector) == 0 &&
                   std::memcmp(&formed.g[s].Volume, &e->SubCellGeoms[s].Volume, sizeof(double)) == 0;
    }
    __atomic_store_n(&e->SubCellGeomBits, same ? SubCell_Geom_Ref : uint8_t{0}, __ATOMIC_RELEASE);
}

void Mark_All_SubCell_Geom_Ref() {
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1) Mark_SubCell_Geom_Ref(e);
}

namespace {
bool Coords_Edited = false;
}  // namespace

void Note_Reference_Coords_Edited() {
    Coords_Edited = true;
}

bool Reference_Coords_Edited() {
    return Coords_Edited;
}

void Settle_SubCell_Geom_Ref() {
    if (!Coords_Edited) return;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) Mark_SubCell_Geom_Ref(e);
    Coords_Edited = false;
}
