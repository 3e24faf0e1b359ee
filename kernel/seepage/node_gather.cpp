/*
 * Keeps the tables that map element vertices to slots and nodes back to their slots. A fit
 * compares the cached lists with the live ones and rebuilds on any difference; a build numbers the
 * slots, then sorts them by node in two sweeps that must skip the same vertices.
 */
#include "kernel/seepage/node_gather.h"

#include <unordered_map>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/state.h"

bool NodeGather::Unchanged() const {
    if (elems_ != Elem_Vector || nodes_ != Node_Vector) return false;
    std::size_t k = 0;
    for (const BlockElement* e : elems_) {
        // Equal counts keep the vertex index below inside this element's cached range.
        if (elemOffset_[k + 1] - elemOffset_[k] != static_cast<std::size_t>(e->TotalVertex)) return false;
        for (int32_t v = 0; v < e->TotalVertex; ++v)
            if (vertices_[elemOffset_[k] + static_cast<std::size_t>(v)] != e->Nodes[v]) return false;
        ++k;
    }
    return true;
}

void NodeGather::Fit() {
    // A build leaves at least one offset, even without elements, so empty means never built.
    if (!elemOffset_.empty() && Unchanged()) return;
    Build();
}

void NodeGather::Build() {
    elems_ = Elem_Vector;
    nodes_ = Node_Vector;
    elemOffset_.assign(elems_.size() + 1, 0);
    // Running offsets: elements with 4 and 3 vertices give 0, 4, 7.
    for (std::size_t e = 0; e < elems_.size(); ++e)
        elemOffset_[e + 1] = elemOffset_[e] + static_cast<std::size_t>(std::max(elems_[e]->TotalVertex, 0));
    vertices_.assign(elemOffset_.back(), nullptr);
    std::unordered_map<const BlockNode*, std::size_t> position;
    position.reserve(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) position.emplace(nodes_[i], i);
    // Counting sort of the (node, slot) pairs by node, slots in element order within a node.
    nodeFirst_.assign(nodes_.size() + 1, 0);
    for (std::size_t e = 0; e < elems_.size(); ++e)
        for (int32_t v = 0; v < elems_[e]->TotalVertex; ++v) {
            BlockNode* n = elems_[e]->Nodes[v];
            vertices_[Slot(e, v)] = n;
            const auto it = position.find(n);
            if (it != position.end()) ++nodeFirst_[it->second + 1];
        }
    // Counts sit one place up, so summing turns 0, 2, 1, 3 into the starts 0, 2, 3, 6.
    for (std::size_t i = 0; i < nodes_.size(); ++i) nodeFirst_[i + 1] += nodeFirst_[i];
    nodeSlot_.assign(nodeFirst_.back(), 0);
    nodeElem_.assign(nodeFirst_.back(), 0);
    std::vector<std::size_t> fill(nodeFirst_.begin(), nodeFirst_.end() - 1);
    for (std::size_t e = 0; e < elems_.size(); ++e)
        for (int32_t v = 0; v < elems_[e]->TotalVertex; ++v) {
            const auto it = position.find(elems_[e]->Nodes[v]);
            // A vertex outside the node list keeps its slot, but no node sums it.
            if (it == position.end()) continue;
            const std::size_t k = fill[it->second]++;
            nodeSlot_[k] = Slot(e, v);
            nodeElem_[k] = e;
        }
}
