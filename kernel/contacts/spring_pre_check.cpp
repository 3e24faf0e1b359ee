// Run pre-check of the springs: every active spring needs its five basic values and, with the
// hydraulic-support model, its material number; every spring is then tested for the latter
// once more. The rules and their messages belong to the run pre-check of the block module; the
// checks are registered once that module is part of the kernel.
#if __has_include("kernel/blocks/pre_check.h")
#include "kernel/blocks/pre_check.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"

namespace {

// Both spring checks are mechanics checks: with Mechanic_Cal off no spring is examined.
int PreCheck_Springs() {
    if (Mechanic_Cal != 1) return 0;
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1) continue;
        const double basic[5] = {s->Kn, s->Ks, s->Friction, s->Cohesion, s->Tension};
        if (PreCheck_Active_Spring(s->Id, basic, s->Model, s->HydroSupport) != 0) return -1;
    }
    return 0;
}

int PreCheck_HydroSupport_Springs() {
    if (Mechanic_Cal != 1) return 0;
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next)
        if (PreCheck_Spring_HydroSupport(s->Model, s->HydroSupport) != 0) return -1;
    return 0;
}

}  // namespace

KELMOR_MODULE(springprecheck) {
    modules.SetPreCheck(kelmor::PreCheckSlot::Springs, &PreCheck_Springs);
    modules.SetPreCheck(kelmor::PreCheckSlot::HydroSupportSprings, &PreCheck_HydroSupport_Springs);
}
#endif
