// Lifecycle of the model set-up's material state: the material tables and the excavation
// records of the model setters.
#include "kernel/blocks/statistical_rock_mass.h"
#include "kernel/core/modules.h"
#include "kernel/setup/material_tables.h"
#include "kernel/setup/model_assignment.h"

namespace {

void Materials_Clear() {
    Release_Cleared_Material_Tables();
    StaRock_Clear_Records();
    Forget_Excavation_Records();
}

void Materials_Reset_To_Load() {
    Reset_Material_Tables_To_Load();
    Forget_Excavation_Records();
}

}  // namespace

KELMOR_MODULE(materials) {
    modules.AddLoadReset("materials", &Materials_Reset_To_Load);
    modules.SetClearStep(kelmor::ClearSlot::MaterialTables, &Materials_Clear);
}
