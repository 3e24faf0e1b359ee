// Edge-to-edge contact forces of edge springs: per cycle the forces of every EdgeContact on the
// OpenMP workers (node sums by atomic additions), the update or removal of each contact's
// geometry while contacts are renewed, and the edge contact search. The edge laws take the
// material of the edge's first spring and may mark failure on both end springs (atomic stores).
#pragma once

#include <cstddef>

struct ContactSpring;
struct EdgeSpring;

void CalEdgeSpringForce();
// Tension cut-off and Coulomb limit of an edge-pair force F (local axes, normal third, tension
// negative) with the strengths of the pair's first spring A: ideal keeps the limit and marks the
// state on both springs; brittle also takes the strengths of both (atomic: end springs are shared
// between neighbouring edges).
void Edge_Pair_Strength_Limit(ContactSpring* A, ContactSpring* B, bool ideal, double F[3]);
// Refreshes contact j of the edge spring; false when the contact was removed.
bool UpdateEdgeContact(EdgeSpring& edge, std::size_t j);

// Forces of block edges on rigid-face edges: the rigid-face module's hook CalRdEdgeContactForce.
