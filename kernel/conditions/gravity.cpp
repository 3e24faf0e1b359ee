/*
 * Rewrites the gravity force of the nodes in Node_List from their mass, so a repeat call leaves no
 * stale load behind.
 */
#include "kernel/conditions/gravity.h"

#include <algorithm>

#include "kernel/blocks/block_node.h"
#include "kernel/core/settings.h"

extern "C" void Apply_Gravity() {
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        for (int c = 0; c < 3; ++c) {
            n->IfApplyForce()[c] = 1;
            n->GravityForce()[c] = 0.0;
        }
        if (n->NeighborElemCount() < 1) continue;
        double m = n->Mass();
        if (Config_PoreSeepage == 1 && n->PoreData) {
            const NodePoreData& pore = *n->PoreData;
            // Saturation is clamped: 1.2 adds the water of full pores, -0.1 adds none.
            m += n->NodeVolume * pore.FDensity * pore.Porosity * std::clamp(pore.Sat, 0.0, 1.0);
        }
        for (int c = 0; c < 3; ++c) n->GravityForce()[c] = m * Gravity[c];
    }
}
