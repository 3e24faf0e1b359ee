#include "kernel/core/kernel_reset.h"

#include "kernel/core/free_cores.h"
#include "kernel/core/modules.h"
#include "kernel/core/team_size.h"

void Kelmor_ResetToLoadState() {
    // The host resets from its own thread (at load, as a document closes): no team of its own.
    const kelmor::Team_Alone alone;
    const kelmor::ModuleRegistry& modules = kelmor::Kernel_Modules();
    modules.RunClearAll();
    modules.RunLoadResets();
    kelmor::Reset_Free_Cores();
}
