#include "kernel/blocks/nodal_averages.h"

#include <cstddef>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/state.h"

void Renew_Nodal_Strain_Stress() {
    BlockNode* const* nodes = Node_Vector.data();
    const std::ptrdiff_t nodeCount = static_cast<std::ptrdiff_t>(Node_Vector.size());
#pragma omp parallel for schedule(static)
    for (std::ptrdiff_t i = 0; i < nodeCount; ++i) {
        BlockNode* n = nodes[i];
        for (int k = 0; k < 6; ++k)
            n->Strain[k] = n->Stress[k] = n->PlasticStrain[k] = n->DeltStrain[k] = 0.0;
        for (double& v : n->UserDefNodeValue) v = 0.0;
    }

    const BlockElement* const* elems = Elem_Vector.data();
    const std::ptrdiff_t elemCount = static_cast<std::ptrdiff_t>(Elem_Vector.size());
#pragma omp parallel for schedule(static)
    for (std::ptrdiff_t idx = 0; idx < elemCount; ++idx) {
        const BlockElement* e = elems[idx];
        if (e->IfUsed != 1 || e->Model == 0) continue;
        const bool plastic = e->Model > 1;
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* n = e->Nodes[i];
            if (n->NeighborElemCount <= 0) continue;
            const double cnt = static_cast<double>(n->NeighborElemCount);
            for (int k = 0; k < 6; ++k) {
#pragma omp atomic
                n->Strain[k] += e->Strain[k] / cnt;
#pragma omp atomic
                n->Stress[k] += e->Stress[k] / cnt;
                if (plastic) {
#pragma omp atomic
                    n->PlasticStrain[k] += e->PlasticStrain[k] / cnt;
                }
#pragma omp atomic
                n->UserDefNodeValue[k] += e->UserDefElemValue[k] / cnt;
#pragma omp atomic
                n->UserDefNodeValue[6 + k] += e->ModelStateMean[k] / cnt;
#pragma omp atomic
                n->DeltStrain[k] += e->DeltStrain[k] / cnt;
            }
        }
    }
}
