// Ordered additions into block nodes' InternalForce (see kernel/core/ordered_sums.h):
// - Ordered_Node_Adds: additions from a static loop, logged per thread and applied in thread
//   order after the loop (for loops whose additions are few).
// - Node_Gather: additions from many items (elements, springs): each item writes its
//   contributions into its own slots, then every node adds the slots that feed it, in slot order.
//
// Ownership: each pass owns its objects; their memory is kept between cycles. Engine thread only,
// outside team regions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/blocks/block_node.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/team_size.h"

namespace kelmor {

// Additions into InternalForce of a team's static loop: each thread logs its additions in loop
// order; Apply adds the logs in thread order. On one thread the sums are those of plain
// additions in loop order.
class Ordered_Node_Adds {
public:
    // Before the team's region: room for the logs of `threads` threads, all empty.
    void Begin(int threads) { logs_.Begin(threads); }
    // Thread t adds force to node (inside the region).
    void Add(int t, BlockNode* node, const double force[3]) {
        logs_.Push(t, {node, {force[0], force[1], force[2]}});
    }
    // Thread t adds weight * force to node.
    void Add(int t, BlockNode* node, double weight, const double force[3]) {
        const double f[3] = {weight * force[0], weight * force[1], weight * force[2]};
        Add(t, node, f);
    }
    // After the region: the logs into the nodes, thread 0 first.
    void Apply() {
        logs_.For_Each([](const Item& item) {
            for (int c = 0; c < 3; ++c) item.Node->InternalForce()[c] += item.Force[c];
        });
    }

private:
    struct Item {
        BlockNode* Node;
        double Force[3];
    };
    Thread_Logs<Item> logs_;
};

// Node sums from slots. A slot is an item's record of `SlotDoubles` doubles; an entry (slot,
// part) tells that the slot feeds a node, `part` naming which share of the record it takes (the
// pass's reading of it, see Gather). Built from the entries in slot order, when the pass finds
// its key changed; entries of a node keep that order, so each node's sum has a fixed order.
class Node_Gather {
public:
    // One word: parts below 128 in the low bits, slots below 2^56 above them.
    struct Entry {
        uint64_t Part : 7;
        int64_t Slot : 57;
    };
    static_assert(sizeof(Entry) == 8);

    bool Built(uint64_t key) const { return built_ && key_ == key; }
    // Rebuilding: Begin_Build, Add for every entry in slot order, End_Build with the key.
    void Begin_Build();
    void Add(BlockNode* node, int64_t slot, int32_t part) {
        pending_.push_back({node, {static_cast<uint64_t>(part), slot}});
    }
    void End_Build(uint64_t key);
    void Clear() { *this = Node_Gather{}; }

    // Each node's InternalForce, with value(entry, sum) adding to sum[0..2] for each of its
    // entries with given(entry), in order, from the node's value; stored once. On a team when
    // `parallel` (the nodes shared out statically: each node is summed by one thread).
    template <class Given, class Value>
    void Gather(bool parallel, Given&& given, Value&& value) const;

private:
    struct Pending {
        BlockNode* Node;
        Entry E;
    };
    std::vector<Pending> pending_;
    std::vector<BlockNode*> nodes_;
    std::vector<int64_t> start_;  // entries of node j: [start_[j], start_[j + 1])
    std::vector<Entry> entries_;
    uint64_t key_ = 0;
    bool built_ = false;
};

template <class Given, class Value>
void Node_Gather::Gather(bool parallel, Given&& given, Value&& value) const {
    const long count = static_cast<long>(nodes_.size());
    BlockNode* const* nodes = nodes_.data();
    const int64_t* start = start_.data();
    const Entry* entries = entries_.data();
#pragma omp parallel for schedule(static) num_threads(parallel ? Team_Size(count, Team_Light_Items) : 1)
    for (long j = 0; j < count; ++j) {
        BlockNode* n = nodes[j];
        double sum[3] = {};
        bool any = false;
        for (int64_t k = start[j]; k < start[j + 1]; ++k) {
            const Entry& e = entries[k];
            if (!given(e)) continue;
            // The node is read only when one of its entries is given: a node of the map whose
            // springs were all left out of this walk may be gone since the map was built.
            if (!any) {
                sum[0] = n->InternalForce()[0];
                sum[1] = n->InternalForce()[1];
                sum[2] = n->InternalForce()[2];
            }
            value(e, sum);
            any = true;
        }
        if (!any) continue;  // the node's line stays clean
        n->InternalForce()[0] = sum[0];
        n->InternalForce()[1] = sum[1];
        n->InternalForce()[2] = sum[2];
    }
}

}  // namespace kelmor
