#include "kernel/core/kernel_reset.h"

#include "kernel/core/free_cores.h"
#include "kernel/core/modules.h"

void Kelmor_ResetToLoadState() {
    const kelmor::ModuleRegistry& modules = kelmor::Kernel_Modules();
    modules.RunClearAll();
    modules.RunLoadResets();
    kelmor::Reset_Free_Cores();
}
