// The epoch of the node positions under large displacements, which tables formed from the
// coordinates take in place of them. The coordinates move every cycle there, and such a table
// (the critical heights, the stiffness row sums, the virtual masses' extras, the pre-check's node
// stiffness sums) would be formed anew at every run start. The epoch advances once a node of
// Node_Vector has moved by more than Moved_Share of the least element height since it began. A
// table formed in an epoch is formed from coordinates within twice that of the current ones, so
// each element's nodes and face planes have moved against each other by less than 4 Moved_Share
// of its height: its height, and with it its step h / c, and its row sums, which go with the
// gradients of its shape functions (1 / h), differ by less than about that share from the current
// geometry's, far inside the safety factors of the step. A move beyond it (a deformation, or a
// translation or rotation by script) forms them again.
#pragma once

#include <cstdint>

inline constexpr double Moved_Share = 1e-3;

// The epoch: advanced (and the positions it is measured from taken) when Node_Vector changed
// size or a node moved beyond the share, or any coordinate is not a number.
uint64_t Node_Positions_Epoch();
// The least element height of the current geometry, formed after the epoch last advanced: until
// it is given, any move advances the epoch.
void Node_Positions_Least_Height(double least);
