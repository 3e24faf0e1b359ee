// Reproducible node sums of the seepage and heat element passes. An element pass writes each
// element's shares into the element's own slots (one per vertex) and its own element value;
// a node pass then adds, for every node, the slots of its elements in one fixed order. No two
// threads write one value, so a run gives the same sums on any number of threads.
//
// Ownership: each pass owns one NodeGather (a module-level object); it copies the element and
// node vectors it was fitted to and rebuilds its tables when either, or an element's node
// list, has changed since.
#pragma once

#include <omp.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/host_output.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "platform/numbers.h"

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

// An element the element passes take: live, modelled, with sub-cells.
inline bool Gather_Takes_Part(const BlockElement* e) {
    return e->IfUsed == 1 && e->Model != 0 && e->TotalSubCell > 0;
}

// The element pass and node sums of a seepage or heat module, on the gather `g` fitted here.
// For every element that takes part, element(dim, e, share, vec) adds the element's shares into
// its slots and its 3-vector into vec (dim: std::integral_constant of 2 or 3); then, for every
// node with elements, node(n, sum, v) takes the sum of its slots and the sum of its elements'
// vectors, each added in the gather's order.
template <class Element, class Node>
void Gather_Element_Pass(NodeGather& g, std::vector<double>& shares, std::vector<double>& vectors,
                         Element&& element, Node&& node) {
    g.Fit();
    const int64_t elems = static_cast<int64_t>(g.ElemCount());
    shares.assign(g.SlotCount(), 0.0);
    vectors.assign(3 * static_cast<std::size_t>(elems), 0.0);
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(elems), kelmor::Team_Medium_Items))
    for (int64_t k = 0; k < elems; ++k) {
        const BlockElement* e = Elem_Vector[k];
        if (!Gather_Takes_Part(e)) continue;
        double* share = shares.data() + g.Slot(static_cast<std::size_t>(k), 0);
        if (e->Is2D())
            element(std::integral_constant<int, 2>(), e, share, vectors.data() + 3 * k);
        else
            element(std::integral_constant<int, 3>(), e, share, vectors.data() + 3 * k);
    }
    const int64_t nodes = static_cast<int64_t>(Node_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(nodes), kelmor::Team_Medium_Items))
    for (int64_t i = 0; i < nodes; ++i) {
        BlockNode* n = Node_Vector[i];
        if (n->NeighborElemCount() == 0) continue;
        double sum = 0.0, v[3] = {0.0, 0.0, 0.0};
        for (std::size_t k = g.First(i); k < g.First(i + 1); ++k) {
            sum += shares[g.SlotOf(k)];
            const double* ev = vectors.data() + 3 * g.ElemOf(k);
            v[0] += ev[0];
            v[1] += ev[1];
            v[2] += ev[2];
        }
        node(n, sum, v);
    }
}

// The pre-check of a node-field run: the first node of a live modelled element, in element list
// order, that `fits` refuses is named by `format` (node id, element id) and the run refused (-1).
template <class Fits>
int Refuse_Unfit_Node(Fits&& fits, const char* format) {
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->Model == 0) continue;
        for (int32_t k = 0; k < e->TotalVertex; ++k) {
            const BlockNode* n = e->Nodes[k];
            if (n && fits(*n)) continue;
            Kernel_MessageBox(tovrix::FormatC(format, n ? n->Id : 0, e->Id));
            return -1;
        }
    }
    return 0;
}
