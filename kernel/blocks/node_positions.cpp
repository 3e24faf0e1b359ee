/*
 * Tells callers by a counter when block nodes have drifted too far from a stored copy of their
 * coordinates. Each request compares the current coordinates with the copy, and only a resize or a
 * large enough move takes a new copy and counts up. The least height, given after that, sets the
 * limit for later requests.
 */
#include "kernel/blocks/node_positions.h"

#include <array>
#include <cmath>
#include <vector>

#include "kernel/blocks/block_node.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"

namespace {

struct NodePositions {
    std::vector<std::array<double, 3>> at;  // the coordinates the epoch began with, by position
    double least = 0.0;
    uint64_t epoch = 0;
};
NodePositions Positions;

bool Moved(const NodePositions& p) {
    const long count = static_cast<long>(p.at.size());
    // A least height of 0.5 allows a drift of 0.0005; a least height of 0 allows none.
    const double limit = Moved_Share * p.least;
    const double limit2 = limit * limit;
    int moved = 0;
#pragma omp parallel for schedule(static) reduction(|        \
                                                    : moved) \
    num_threads(kelmor::Team_Size(count, kelmor::Team_Light_Items))
    for (long i = 0; i < count; ++i) {
        const BlockNode* n = Node_Vector[static_cast<std::size_t>(i)];
        if (!n) continue;
        const double* x = n->Coord();
        const double* a = p.at[static_cast<std::size_t>(i)].data();
        const double d0 = x[0] - a[0], d1 = x[1] - a[1], d2 = x[2] - a[2];
        if (!(d0 * d0 + d1 * d1 + d2 * d2 <= limit2)) moved = 1;  // a coordinate not a number too
    }
    return moved != 0;
}

void Take(NodePositions& p) {
    const long count = static_cast<long>(Node_Vector.size());
    p.at.resize(Node_Vector.size());
#pragma omp parallel for schedule(static) num_threads(kelmor::Team_Size(count, kelmor::Team_Light_Items))
    for (long i = 0; i < count; ++i) {
        const BlockNode* n = Node_Vector[static_cast<std::size_t>(i)];
        std::array<double, 3>& a = p.at[static_cast<std::size_t>(i)];
        for (int c = 0; c < 3; ++c) a[c] = n ? n->Coord()[c] : 0.0;
    }
}

}  // namespace

uint64_t Node_Positions_Epoch() {
    NodePositions& p = Positions;
    // The sizes are compared first because Moved reads Node_Vector at every index of the stored
    // copy, which needs equal lengths.
    if (p.at.size() != Node_Vector.size() || Moved(p)) {
        Take(p);
        ++p.epoch;
        // The old height belongs to the geometry just left behind, so it is dropped here.
        p.least = 0.0;
    }
    return p.epoch;
}

void Node_Positions_Least_Height(double least) {
    Positions.least = least > 0.0 && least < INFINITY ? least : 0.0;
}
