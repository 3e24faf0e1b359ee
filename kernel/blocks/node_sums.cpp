/*
 * Sorts the pending additions by node with a counting sort that keeps the given order within each
 * node, so that Gather later adds every node's slots in a fixed order.
 */
#include "kernel/blocks/node_sums.h"

#include <unordered_map>

namespace kelmor {

void Node_Gather::Begin_Build() {
    pending_.clear();
    built_ = false;
}

void Node_Gather::End_Build(uint64_t key) {
    // Nodes in the order of their first entry; each node's entries in the order given.
    std::unordered_map<const BlockNode*, int64_t> index;
    index.reserve(pending_.size());
    nodes_.clear();
    std::vector<int64_t> nodeOf(pending_.size());
    for (std::size_t k = 0; k < pending_.size(); ++k) {
        const auto [it, fresh] = index.emplace(pending_[k].Node, static_cast<int64_t>(nodes_.size()));
        if (fresh) nodes_.push_back(pending_[k].Node);
        nodeOf[k] = it->second;
    }
    start_.assign(nodes_.size() + 1, 0);
    // Counts go one place up so that the running sum turns them into starts: nodeOf {0, 1, 0}
    // gives {0, 2, 1}, then {0, 2, 3}.
    for (const int64_t j : nodeOf) ++start_[static_cast<std::size_t>(j) + 1];
    for (std::size_t j = 0; j < nodes_.size(); ++j) start_[j + 1] += start_[j];
    entries_.resize(pending_.size());
    std::vector<int64_t> fill(start_.begin(), start_.end() - 1);
    for (std::size_t k = 0; k < pending_.size(); ++k)
        entries_[static_cast<std::size_t>(fill[static_cast<std::size_t>(nodeOf[k])]++)] = pending_[k].E;
    pending_.clear();
    pending_.shrink_to_fit();
    key_ = key;
    built_ = true;
}

}  // namespace kelmor
