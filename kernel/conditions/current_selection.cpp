#include "kernel/conditions/current_selection.h"

#include "kernel/core/modules.h"
#include "kernel/hostlink/host_link.h"

bool (*Copy_Current_Selection)(SelectionCopy* out) = nullptr;

bool Take_Current_Selection(SelectionCopy& out) {
    out = SelectionCopy{};
    if (!Copy_Current_Selection || !Copy_Current_Selection(&out)) {
        out = SelectionCopy{};
        Kernel_MessageBox("There is no current selection set, please check!");
        return false;
    }
    return true;
}

namespace {
void Forget_Selection_Source() {
    Copy_Current_Selection = nullptr;
}
}  // namespace

KELMOR_MODULE(current_selection) {
    modules.AddLoadReset("current_selection", &Forget_Selection_Source);
}
