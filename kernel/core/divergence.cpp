#include "kernel/core/divergence.h"

#include <atomic>

#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"

namespace {

std::atomic<int32_t> Diverged_Cycle{0};
std::atomic<uint64_t> Run_Serial{1};

}  // namespace

void Kernel_Report_Divergence(const std::string& detail) {
    // The first report of a stop keeps the cycle and shows the text; a later one (another module
    // in the same cycle, or a cycle run on the diverged state without a new run preparation)
    // only keeps the run stopped.
    int32_t none = 0;
    const bool first = Diverged_Cycle.compare_exchange_strong(none, Iter_Now + 1);
    if (first) Kernel_MessageBox(Kernel_Text(Msg_Divergence) + detail);
    Stop_Cal = 1;
    Cal_Converge_State = -1;
}

void Kernel_Forget_Divergence() {
    Diverged_Cycle = 0;
    ++Run_Serial;
}

uint64_t Kernel_Run_Serial() {
    return Run_Serial.load();
}

int32_t Kernel_Divergence_Cycle() {
    if (Cal_Converge_State != -1) return 0;
    const int32_t cycle = Diverged_Cycle.load();
    return cycle > 0 ? cycle : Iter_Now;
}
