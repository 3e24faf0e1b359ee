// Record counts of the modules that own them, read through their hooks (0 while empty).
#include "kernel/core/module_settings.h"
#include "kernel/core/modules.h"

// ReadOnlyValue asks for this count anew at each query and widens it to double, which is exact up
// to 2 to the power 53. No copy is kept here that would have to follow changes in the module.
uint64_t Bar_Record_Count() {
    return kelmor::Call_Hook<kelmor::Hook::Bar_Record_Count>();
}
uint64_t FracSeepage_Elem_Count() {
    return kelmor::Call_Hook<kelmor::Hook::FracSeepage_Elem_Count>();
}
uint64_t FracSeepage_Node_Count() {
    return kelmor::Call_Hook<kelmor::Hook::FracSeepage_Node_Count>();
}
uint64_t Particle_Record_Count() {
    return kelmor::Call_Hook<kelmor::Hook::Particle_Record_Count>();
}
uint64_t RigidFace_Record_Count() {
    return kelmor::Call_Hook<kelmor::Hook::RigidFace_Record_Count>();
}
uint64_t TransFace_Record_Count() {
    return kelmor::Call_Hook<kelmor::Hook::TransFace_Record_Count>();
}
