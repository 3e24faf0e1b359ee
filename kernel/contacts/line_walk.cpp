/*
 * Each step scans the elements in the grid cells around a point and leaves its choice in the
 * caller's LineWalkEdge, judging a face only by the edge between its first two nodes. A start step
 * ignores the sense of that edge; a continuing step needs one end at the point and compares signed
 * alignment. Candidates compete through the same record, so a continuing step needs Best back at
 * -1 beforehand.
 */
#include "kernel/contacts/line_walk.h"

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/vector_math.h"

namespace {

// Both steps read the face's nodes 0 and 1, hence the minimum of two.
bool Walkable(const ElemFace& face, bool freeOnly) {
    return face.NodeCount >= 2 && (!freeOnly || face.IfFree == 1);
}

}  // namespace

void LineWalk_Start(BlockElement* e, const double d[3], bool freeOnly, LineWalkEdge& kept) {
    // Local to the call, so among several elements holding the point the last one scanned with a
    // walkable face decides.
    double bestHere = -1.0;
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        if (!Walkable(face, freeOnly)) continue;
        const BlockNode* a = e->Nodes[face.Nodes[0]];
        const BlockNode* b = e->Nodes[face.Nodes[1]];
        double v[3] = {b->Coord()[0] - a->Coord()[0], b->Coord()[1] - a->Coord()[1],
                       b->Coord()[2] - a->Coord()[2]};
        Unit3(v);
        const double dot = Dot3(v, d);
        if (std::fabs(dot) > bestHere) {
            bestHere = std::fabs(dot);
            kept.Elem = e;
            kept.Face = f;
            // With d = (1,0,0), a at x = 2 and b at x = 0, dot is -1: the edge counts as fully
            // parallel and the walk moves to a.
            kept.Far = dot > 0.0 ? b : a;
        }
    }
}

void LineWalk_Continue(BlockElement* e, const double x[3], const double d[3], bool freeOnly,
                       LineWalkEdge& kept) {
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& face = e->Faces[f];
        if (!Walkable(face, freeOnly)) continue;
        const BlockNode* a = e->Nodes[face.Nodes[0]];
        const BlockNode* b = e->Nodes[face.Nodes[1]];
        const BlockNode *from, *to;
        // Matching by position, not by node pointer, also finds an element that has its own copy
        // of the node.
        if (Distance3(a->Coord(), x) < 1e-6) {
            from = a;
            to = b;
        } else if (Distance3(b->Coord(), x) < 1e-6) {
            from = b;
            to = a;
        } else {
            continue;
        }
        double v[3] = {to->Coord()[0] - from->Coord()[0], to->Coord()[1] - from->Coord()[1],
                       to->Coord()[2] - from->Coord()[2]};
        Unit3(v);
        const double dot = Dot3(v, d);
        // Strict, so the first of equal edges stays. From -1, an edge at right angles (dot 0) is
        // kept until a better one comes, but an exactly reversed one is not.
        if (dot > kept.Best) {
            kept.Best = dot;
            kept.Elem = e;
            kept.Face = f;
            kept.Far = to;
        }
    }
}

void LineWalk_Step(const double x[3], const double d[3], bool start, const BlockElement* previous,
                   bool freeOnly, bool brokenOnly, LineWalkEdge& kept) {
    int32_t lo[3], hi[3];
    if (!BlockCellGrid_Search_Range(x, lo, hi)) return;
    for (int32_t i = lo[0]; i <= hi[0]; ++i)
        for (int32_t j = lo[1]; j <= hi[1]; ++j)
            for (int32_t k = lo[2]; k <= hi[2]; ++k)
                for (BlockElement* e : BlockCellGrid.Cells[i][j][k].Elems) {
                    if (!e || (brokenOnly && e->IfFaceBroken != 1)) continue;
                    if (start) {
                        if (Elem_Contains_Point(e, x)) LineWalk_Start(e, d, freeOnly, kept);
                    } else if (e != previous) {
                        LineWalk_Continue(e, x, d, freeOnly, kept);
                    }
                }
}
