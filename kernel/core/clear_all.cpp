#include "kernel/core/clear_all.h"

#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"

// The core's own steps of clear-all. The records themselves are freed before, by the steps of
// the blocks module (nodes, springs, elements); the settings table fills the settings step.
namespace {

template <class T>
void Release(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

void ClearModelCounts() {
    Total_Block_Num = 0;
    Total_Node_Num = 0;
    Total_Spring_Num = 0;
    Elem_List = {};
    Node_List = {};
    Spring_List = {};
}

void ClearElemIdVector() {
    Release(Elem_Id_Vector);
}

void ClearPointerVectors() {
    Release(Elem_Vector);
    Release(Node_Vector);
    Release(Spring_Vector);
}

// Also the settings that the clear-all's own steps restore: Stop_Cal, If_Cal_Bar, Max_Cell_Length.
void ClearMessageAndStop() {
    Message_Buffer.clear();
    Reset_Settings_Owned_By(SettingsOwner::ClearAll);
    Stop_Cal = 0;
}

}  // namespace

KELMOR_MODULE(core) {
    modules.AddLoadReset("core", &ResetCoreStateToLoad);
    modules.SetClearStep(kelmor::ClearSlot::ModelCounts, &ClearModelCounts);
    modules.SetClearStep(kelmor::ClearSlot::ElemIdVector, &ClearElemIdVector);
    modules.SetClearStep(kelmor::ClearSlot::PointerVectors, &ClearPointerVectors);
    modules.SetClearStep(kelmor::ClearSlot::MessageAndStop, &ClearMessageAndStop);
}

int delete_all_dynamic_memory() {
    kelmor::Kernel_Modules().RunClearAll();
    return 0;
}
