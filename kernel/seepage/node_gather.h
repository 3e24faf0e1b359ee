// Reproducible node sums of the seepage and heat element passes. An element pass writes each
// element's shares into the element's own slots (one per vertex) and its own element value;
// a node pass then adds, for every node, the slots of its elements in one fixed order. No two
// threads write one value, so a run gives the same sums on any number of threads.
//
// Ownership: each pass owns one NodeGather (a module-level object); it copies the element and
// node vectors it was fitted to and rebuilds its tables when either, or an element's node
// list, has changed since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct BlockElement;
struct BlockNode;

class NodeGather {
public:
    // Fits the tables to Elem_Vector and Node_Vector.
    void Fit();
    // Slot of vertex v of element position e.
    std::size_t Slot(std::size_t e, int32_t v) const { return elemOffset_[e] + static_cast<std::size_t>(v); }
    std::size_t SlotCount() const { return elemOffset_.empty() ? 0 : elemOffset_.back(); }
    std::size_t ElemCount() const { return elems_.size(); }
    // The entries of node position i: [First(i), First(i + 1)) of SlotOf and ElemOf.
    std::size_t First(std::size_t i) const { return nodeFirst_[i]; }
    std::size_t SlotOf(std::size_t k) const { return nodeSlot_[k]; }
    std::size_t ElemOf(std::size_t k) const { return nodeElem_[k]; }

private:
    bool Unchanged() const;
    void Build();

    std::vector<BlockElement*> elems_;
    std::vector<BlockNode*> nodes_;
    std::vector<BlockNode*> vertices_;     // every element's node list, in element order
    std::vector<std::size_t> elemOffset_;  // ElemCount() + 1 entries
    std::vector<std::size_t> nodeFirst_;   // node count + 1 entries
    std::vector<std::size_t> nodeSlot_;
    std::vector<std::size_t> nodeElem_;
};
