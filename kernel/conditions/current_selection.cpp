#include "kernel/conditions/current_selection.h"

#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"

bool Take_Current_Selection(SelectionCopy& out) {
    if (!kelmor::Call_Hook<kelmor::Hook::Copy_Host_Selection>(out)) {
        Kernel_MessageBox("There is no current selection set, please check!");
        return false;
    }
    return true;
}
