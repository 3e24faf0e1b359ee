#include "kernel/core/divergence.h"

#include <atomic>

#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"

namespace {

std::atomic<int32_t> Diverged_Cycle{0};

}  // namespace

void Kernel_Report_Divergence(const std::string& detail) {
    int32_t none = 0;
    Diverged_Cycle.compare_exchange_strong(none, Iter_Now + 1);
    Kernel_MessageBox(Kernel_Text(Msg_Divergence) + detail);
    Stop_Cal = 1;
    Cal_Converge_State = -1;
}

void Kernel_Forget_Divergence() {
    Diverged_Cycle = 0;
}

int32_t Kernel_Divergence_Cycle() {
    if (Cal_Converge_State != -1) return 0;
    const int32_t cycle = Diverged_Cycle.load();
    return cycle > 0 ? cycle : Iter_Now;
}
