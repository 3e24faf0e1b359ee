// The contact springs' part of the factor-of-safety strength reduction.
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"

using namespace kelmor;

namespace {

// Cohesion, tensile strength and the tangent of friction of every active spring divided by the
// factor; the initial cohesion and tensile strength follow the new values.
void Reduce_Spring_Strengths(double factor) {
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1) continue;
        s->Cohesion /= factor;
        s->Tension /= factor;
        s->Friction /= factor;
        s->CohesionInit = s->Cohesion;
        s->TensionInit = s->Tension;
    }
}

}  // namespace

KELMOR_MODULE(fos_springs) {
    modules.SetHook<kelmor::Hook::Fos_Reduce_Spring_Strengths>(&Reduce_Spring_Strengths);
}
