// Empty slots of modules not built yet (see module_settings.h).
#include "kernel/core/module_settings.h"

uint64_t Bar_Record_Count() {
    return 0;
}
uint64_t FracSeepage_Elem_Count() {
    return 0;
}
uint64_t FracSeepage_Node_Count() {
    return 0;
}
uint64_t Particle_Record_Count() {
    return 0;
}
uint64_t TransFace_Record_Count() {
    return 0;
}
