// Steps of a walk along a line over the first edges of block faces, shared by the line fits
// of the interface marking and of the joint properties.
#pragma once

#include <cstdint>

struct BlockElement;
struct BlockNode;

struct LineWalkEdge {
    BlockElement* Elem = nullptr;
    int32_t Face = -1;
    const BlockNode* Far = nullptr;  // edge end the walk moves to
    double Best = -1.0;              // alignment of the kept edge (continuing steps)
};

// Start step in an element holding the point: keeps the face of e whose first edge is most
// nearly parallel to the unit direction d (either way) and the end of that edge along d. Leaves
// kept as it is when e has no such face. freeOnly skips faces that are not marked free.
void LineWalk_Start(BlockElement* e, const double d[3], bool freeOnly, LineWalkEdge& kept);

// Continuing step: keeps the face of e whose first edge starts at x (within 1e-6) and points
// along d better than the edge kept so far.
void LineWalk_Continue(BlockElement* e, const double x[3], const double d[3], bool freeOnly,
                       LineWalkEdge& kept);

// One whole step from x: over the elements of the cells around x (brokenOnly: only those with a
// broken face), the start step in each element holding x when start, else the continuing step
// in each element but previous. Leaves kept empty when no element gives an edge.
void LineWalk_Step(const double x[3], const double d[3], bool start, const BlockElement* previous,
                   bool freeOnly, bool brokenOnly, LineWalkEdge& kept);
