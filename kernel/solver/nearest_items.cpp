// Nearest-item and contact cell grid queries.
#include "kernel/solver/nearest_items.h"

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"

namespace {

// A null entry counts as not eligible, so the element and face searches can pass vector entries
// straight in without a check of their own.
bool Has_Model(const BlockElement* e) {
    return e && e->IfUsed == 1 && e->Model != 0;
}

// One walk in vector order: refPoint(item, p) returns false for items that are not eligible.
// The first strictly nearer item wins; a distance below 1e-12 ends the walk at once.
template <class T, class RefPoint, class IdOf>
int Nearest(const std::vector<T*>& items, double x, double y, double z, int32_t* id, RefPoint refPoint,
            IdOf idOf) {
    // The result only tells whether there was anything to walk: a vector full of ineligible items
    // still ends with 0 and *id as the caller preset it.
    if (items.empty()) return -1;
    const double q[3] = {x, y, z};
    // The starting bound is also a limit: an item 1e20 or more away is not reported. A distance
    // that is not a number fails the comparison below, so it cannot win either.
    double best = 1e20;
    for (std::size_t i = 0; i < items.size(); ++i) {
        double p[3];
        if (!refPoint(items[i], p)) continue;
        const double d = Distance3(q, p);
        if (d < best) {
            // The id is stored at each improvement, before the exact-hit exit, so leaving the loop
            // early loses nothing. Distances 5, 3, 3, 4 store the ids of the first and second
            // items only.
            if (id) *id = idOf(items[i], i);
            if (d < 1e-12) break;
            best = d;
        }
    }
    return 0;
}

void Copy3(const double* from, double* to) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// Needs n of at least 1. With n = 10, index -3 becomes 0 and 12 becomes 9.
int32_t Clamp_Index(int32_t i, int32_t n) {
    return i < 0 ? 0 : (i > n - 1 ? n - 1 : i);
}

// Cell (i, j, k) after clamping, or null while the model has no element or the grid has no
// cells for its stored counts (its references are then not followed).
const GridCell* Clamped_Cell(int32_t i, int32_t j, int32_t k) {
    CellGrid& g = BlockCellGrid;
    if (Total_Block_Num < 1 || Elem_Vector.empty()) return nullptr;
    // Must come before the clamping, which has no valid index to give for an axis without cells.
    if (g.CellNum[0] < 1 || g.CellNum[1] < 1 || g.CellNum[2] < 1) return nullptr;
    i = Clamp_Index(i, g.CellNum[0]);
    j = Clamp_Index(j, g.CellNum[1]);
    k = Clamp_Index(k, g.CellNum[2]);
    // The sizes are compared from the outside in, so each level is indexed only after its own
    // length is known to match the count used for the clamping.
    if (g.Cells.size() != static_cast<std::size_t>(g.CellNum[0])) return nullptr;
    if (g.Cells[i].size() != static_cast<std::size_t>(g.CellNum[1])) return nullptr;
    if (g.Cells[i][j].size() != static_cast<std::size_t>(g.CellNum[2])) return nullptr;
    return &CellGrid_GetCell(&g, i, j, k);
}

}  // namespace

extern "C" {

int GetElementIDNearCoord(double x, double y, double z, int32_t* id) {
    return Nearest(
        Elem_Vector, x, y, z, id,
        [](const BlockElement* e, double* p) {
            if (!Has_Model(e)) return false;
            Copy3(e->Centroid, p);
            return true;
        },
        [](const BlockElement* e, std::size_t) { return e->Id; });
}

int GetNodeIDNearCoord(double x, double y, double z, int32_t* id) {
    return Nearest(
        Node_Vector, x, y, z, id,
        [](const BlockNode* n, double* p) {
            if (!n || n->NeighborElemCount() <= 0) return false;
            Copy3(n->Coord(), p);
            return true;
        },
        [](const BlockNode* n, std::size_t) { return n->Id; });
}

int GetSpringIDNearCoord(double x, double y, double z, int32_t* id) {
    return Nearest(
        Spring_Vector, x, y, z, id,
        [](const ContactSpring* s, double* p) {
            // The measuring point is formed from both the node and the element's face, so a spring
            // lacking either one is passed over, as is one whose face index lies outside the
            // element.
            if (!s || s->Active != 1 || s->Model == 0 || !s->Node || !s->Elem) return false;
            if (s->Face < 0 || s->Face >= s->Elem->TotalFace) return false;
            const double r = Shrunken_Ratio;
            const double* c = s->Elem->Faces[s->Face].Centroid();
            // With a ratio of 0.1, a node at 0 and a face centroid at 10, the point lies at 1. A
            // ratio of 0 would measure to the node itself.
            for (int a = 0; a < 3; ++a) p[a] = (1.0 - r) * s->Node->Coord()[a] + r * c[a];
            return true;
        },
        [](const ContactSpring* s, std::size_t) { return s->Id; });
}

int GetFaceIDNearCoord(int32_t element, double x, double y, double z, int32_t* face) {
    if (Elem_Vector.empty()) return -1;
    // Widening before the unsigned subtraction makes 0 and negative positions wrap to huge
    // numbers, so the one comparison below refuses them together with positions past the end.
    // Position 1 gives index 0.
    const uint64_t i = static_cast<uint64_t>(static_cast<int64_t>(element)) - 1u;
    if (i >= Elem_Vector.size()) return -1;
    const BlockElement* e = Elem_Vector[i];
    if (!Has_Model(e)) return -1;
    const double q[3] = {x, y, z};
    double best = 1e20;
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const double d = Distance3(q, e->Faces[f].Centroid());
        if (d < best) {
            // The storage index f goes through Elem_Listed_Face before 1 is added, so the number
            // handed out need not be f + 1.
            if (face) *face = Elem_Listed_Face(e, f) + 1;
            if (d < 1e-12) break;
            best = d;
        }
    }
    return 0;
}

int Stoneva_GetPotentialElem(const double lower[3], const double upper[3], std::vector<int32_t>* ids) {
    std::vector<BlockElement*> found;
    // Without both corners no search is made, and found stays empty; the caller's list then ends
    // up empty rather than keeping old ids.
    if (lower && upper) GetPotentialElemKernel(lower, upper, found);
    if (!ids) return 0;
    ids->clear();
    ids->resize(found.size());
    for (std::size_t k = 0; k < found.size(); ++k) (*ids)[k] = found[k]->Id;
    return 0;
}

int Stoneva_GetElemIdInCell(int32_t i, int32_t j, int32_t k, std::vector<int32_t>* ids) {
    const GridCell* cell = ids ? Clamped_Cell(i, j, k) : nullptr;
    if (!cell) return 0;
    for (const BlockElement* e : cell->Elems)
        if (e) ids->push_back(e->Id);
    return 0;
}

int Stoneva_ResetElemCell() {
    ResetElemCellKernel();
    return 0;
}

int Stoneva_GetCellInfo(double lower[3], double upper[3], int32_t cells[3]) {
    // Each output is optional by itself: a null array is skipped and the others are still filled.
    for (int a = 0; a < 3; ++a) {
        if (lower) lower[a] = CellGrid_GetMinCoord(&BlockCellGrid, a);
        if (upper) upper[a] = CellGrid_GetMaxCoord(&BlockCellGrid, a);
        if (cells) cells[a] = CellGrid_GetCellNum(&BlockCellGrid, a);
    }
    return 0;
}

int Stoneva_GetCellIDNearCoord(double x, double y, double z, int32_t cell[3]) {
    if (!cell) return 0;
    const double p[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
        const double L = CellGrid_GetMinCoord(&BlockCellGrid, a);
        const double U = CellGrid_GetMaxCoord(&BlockCellGrid, a);
        const int32_t n = CellGrid_GetCellNum(&BlockCellGrid, a);
        // A flat axis would divide by nearly zero below, and an axis without cells has no last
        // index to clamp to.
        if (n < 1 || std::fabs(U - L) < 1e-12) {
            cell[a] = 0;
            continue;
        }
        // Clamped as a real number first, so a point far outside (or not a number) stays defined.
        const double t = std::trunc((p[a] - L) / (U - L) * (n - 1));
        // For a grid from 0 to 10 with 5 cells, 7 gives 0.7 * 4 = 2.8 and so cell 2, while 25
        // gives 10 and is held at 4. A value that is not a number fails both comparisons and gives
        // 0. The conversion to integer is reached only for values between 0 and n - 1, where it
        // cannot overflow.
        cell[a] = t >= n - 1 ? n - 1 : (t > 0.0 ? static_cast<int32_t>(t) : 0);
    }
    return 0;
}

}  // extern "C"
