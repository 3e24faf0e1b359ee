// The blocks module's lifecycle slots: its reset to load values, its clear-all steps and its
// cycle steps (the element force pass is registered with the force drivers).
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/damping.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/core/modules.h"

KELMOR_MODULE(blocks) {
    modules.AddLoadReset("blocks", &Blocks_Reset_To_Load);
    modules.SetClearStep(kelmor::ClearSlot::Nodes, &Free_All_Nodes);
    modules.SetClearStep(kelmor::ClearSlot::Elements, &Free_All_Elements);
    modules.SetCycleStep(kelmor::CycleSlot::RayleighDamping, &Cal_Rayleigh_Damp);
    modules.SetCycleStep(kelmor::CycleSlot::NodeMotion, &Cal_Node_Movement);
}
