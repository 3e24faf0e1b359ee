// The contact springs' share of the critical time step and of the time-step scaling: a spring
// and the mass of its own node form an oscillator of period sqrt(m / k).
#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"

namespace {

// Active springs against a target element (or, not bound yet, a candidate: Spring_Step_Target)
// that has a model and is not rigid.
double Spring_Term(double step) {
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1 || !s->Node) continue;
        const BlockElement* target = Spring_Step_Target(s);
        if (!target || target->Model == 0 || target->IfRigid) continue;
        const double k = s->Kn;
        if (!(k > 0.0)) continue;
        const double t = std::sqrt(s->Node->Mass() / k);
        if (t < step) step = t;  // not a number never lowers it
    }
    return step;
}

// Type 1 raises the own node's mass, type 2 lowers the normal stiffness (and the shear
// stiffness by the same ratio) until sqrt(m / k) reaches the target.
void Scale_Springs(double target, int type) {
    for (ContactSpring* s : Spring_Vector) {
        if (!s || !s->Node) continue;
        const double k = s->Kn;
        if (!(k > 0.0)) continue;
        const double m = s->Node->Mass();
        if (!(target > std::sqrt(m / k))) continue;
        if (type == 1) {
            s->Node->Mass() = target * target * k;
        } else if (type == 2) {
            const double kn = m / (target * target);
            s->Ks *= kn / k;
            s->Kn = kn;
        }
    }
}

}  // namespace

KELMOR_MODULE(spring_time_step) {
    modules.SetHook<kelmor::Hook::TimeStep_Spring_Term>(&Spring_Term);
    modules.SetHook<kelmor::Hook::TimeStepScale_Springs>(&Scale_Springs);
}
