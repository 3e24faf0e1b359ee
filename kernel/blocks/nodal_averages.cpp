#include "kernel/blocks/nodal_averages.h"

#include <omp.h>

#include <cstddef>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/state.h"

namespace {

template <bool Atomic>
inline void Add_To(double& target, double value) {
    if constexpr (Atomic) {
#pragma omp atomic
        target += value;
    } else {
        target += value;
    }
}

// target[k] += values[k] * scale for the six components.
template <bool Atomic>
inline void Add6(double* target, const double* values, double scale) {
#pragma GCC unroll 6
    for (int k = 0; k < 6; ++k) Add_To<Atomic>(target[k], values[k] * scale);
}

inline bool Any_Nonzero(const double* v) {
    return v[0] != 0.0 || v[1] != 0.0 || v[2] != 0.0 || v[3] != 0.0 || v[4] != 0.0 || v[5] != 0.0;
}

// One element's share in its nodes. A group of six values that are all zero is skipped: adding
// a zero share leaves the node value as it is.
template <bool Atomic>
void Add_Element_To_Nodes(const BlockElement* e) {
    const bool plastic = e->Model > 1 && Any_Nonzero(e->PlasticStrain);
    const bool user = Any_Nonzero(e->UserDefElemValue);
    const bool modelState = Any_Nonzero(e->ModelStateMean);
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        BlockNode* n = e->Nodes[i];
        if (n->NeighborElemCount <= 0) continue;
        const double share = 1.0 / static_cast<double>(n->NeighborElemCount);
        Add6<Atomic>(n->Strain, e->Strain, share);
        Add6<Atomic>(n->Stress, e->Stress, share);
        Add6<Atomic>(n->DeltStrain, e->DeltStrain, share);
        if (plastic) Add6<Atomic>(n->PlasticStrain, e->PlasticStrain, share);
        if (user) Add6<Atomic>(n->UserDefNodeValue, e->UserDefElemValue, share);
        if (modelState) Add6<Atomic>(n->UserDefNodeValue + 6, e->ModelStateMean, share);
    }
}

}  // namespace

void Renew_Nodal_Strain_Stress() {
    BlockNode* const* nodes = Node_Vector.data();
    const std::ptrdiff_t nodeCount = static_cast<std::ptrdiff_t>(Node_Vector.size());
#pragma omp parallel for schedule(static) if (nodeCount > Nodal_Average_Parallel_Min)
    for (std::ptrdiff_t i = 0; i < nodeCount; ++i) {
        BlockNode* n = nodes[i];
        for (int k = 0; k < 6; ++k)
            n->Strain[k] = n->Stress[k] = n->PlasticStrain[k] = n->DeltStrain[k] = 0.0;
        for (double& v : n->UserDefNodeValue) v = 0.0;
    }

    const BlockElement* const* elems = Elem_Vector.data();
    const std::ptrdiff_t elemCount = static_cast<std::ptrdiff_t>(Elem_Vector.size());
#pragma omp parallel if (elemCount > Nodal_Average_Parallel_Min)
    {
        const bool shared = omp_get_num_threads() > 1;
#pragma omp for schedule(static)
        for (std::ptrdiff_t idx = 0; idx < elemCount; ++idx) {
            const BlockElement* e = elems[idx];
            if (e->IfUsed != 1 || e->Model == 0) continue;
            if (shared)
                Add_Element_To_Nodes<true>(e);
            else
                Add_Element_To_Nodes<false>(e);
        }
    }
}
