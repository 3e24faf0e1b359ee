#include "kernel/hostlink/host_link.h"

#include <omp.h>
#include <pthread.h>
#include <sys/sysinfo.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "kernel/core/free_cores.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_memory.h"
#include "kernel/core/team_size.h"
#include "kernel/hostlink/kernel_results.h"
#include "kernel/hostlink/mesh_download.h"
#include "kernel/hostlink/result_publication.h"
#include "platform/numbers.h"
#include "runtime/document/disp_ctrl.h"

uint64_t HostRunCount[Host_Run_Kinds] = {};
uint64_t ParticlesPerHostElement = 8;

namespace {

struct PhysicalMemory {
    uint64_t total = 0;      // bytes
    uint64_t available = 0;  // bytes
};

PhysicalMemory QueryPhysicalMemory() {
    PhysicalMemory mem;
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kb = 0;
    std::string unit;
    while (meminfo >> key >> kb) {
        std::getline(meminfo, unit);
        if (key == "MemTotal:") mem.total = kb * 1024;
        if (key == "MemAvailable:") mem.available = kb * 1024;
    }
    if (mem.total == 0 || mem.available == 0) {
        struct sysinfo info {};
        if (sysinfo(&info) == 0) {
            if (mem.total == 0) mem.total = uint64_t(info.totalram) * info.mem_unit;
            if (mem.available == 0) mem.available = uint64_t(info.freeram + info.bufferram) * info.mem_unit;
        }
    }
    return mem;
}

// The thread count OMP_NUM_THREADS asks for: its first entry (the outermost level), a whole number
// from 1 to 4096 as Para_Threads_Num takes; 0 when it is unset or holds anything else.
int Threads_From_Environment() {
    const char* text = std::getenv("OMP_NUM_THREADS");
    if (!text) return 0;
    std::string_view s(text);
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return 0;
    s.remove_prefix(first);
    s = s.substr(0, s.find(','));
    s = s.substr(0, s.find_last_not_of(" \t") + 1);
    int threads = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), threads);
    if (ec != std::errc() || end != s.data() + s.size() || threads < 1 || threads > 4096) return 0;
    return threads;
}

void StoreParaThreadsNum(int threads) {
    Para_Threads_Num = threads;
}

// Crack_Color 1, Auto_Put_Data_To_Host 1, Config_Crack_Show 0.
void ResetHostSettings() {
    Reset_Settings_Owned_By(SettingsOwner::HostLink);
}

void ResetHostLinkToLoad() {
    Reset_Host_Link_State();
    Kernel_Drop_Queued_Messages();
}

}  // namespace

KELMOR_MODULE(hostlink) {
    modules.AddLoadReset("hostlink", &ResetHostLinkToLoad);
    modules.SetClearStep(kelmor::ClearSlot::HostLink, &Reset_Host_Link_State);
}

void Start_Parallel_Team() {
    // The commands' thread owns the teams.
    kelmor::Team_Owner.store(pthread_self(), std::memory_order_relaxed);
    // Every command's teams take no more threads than the cores free (a read every 50 ms at most).
    kelmor::Follow_Free_Cores();
    // The OpenMP runtime keeps a team per starting thread and ends the process when it cannot
    // start one of its threads, as when a command has just run out of memory: the team of the
    // calling thread starts at its first command, while memory is still there.
    static thread_local bool started = false;
    if (started) return;
    started = true;
    // Under an address-space limit the team takes only the threads it has room for.
    const int wanted = omp_get_max_threads();
    const int room = kelmor::Memory_Team_Cap(wanted);
    if (room < wanted) {
        omp_set_num_threads(room);
        Set_String_To_Host(tovrix::FormatC(
            Kernel_Tr(
                "The address-space limit (ulimit -v) leaves room for %d of the %d threads: the kernel's "
                "loops take %d.",
                "地址空间限制（ulimit -v）只容得下%d个线程（共%d个）：内核并行循环使用%d个线程。"),
            room, wanted, room));
    }
    std::atomic<int> members{0};  // a region with no effect would be left out by the compiler
#pragma omp parallel
    members.fetch_add(1, std::memory_order_relaxed);
}

int Initial_Info_At_Beginning() {
    const PhysicalMemory mem = QueryPhysicalMemory();
    Set_String_To_Host(tovrix::FormatC(Kernel_Text(Msg_System_Memory), static_cast<int>(mem.total >> 20),
                                       static_cast<int>(mem.available >> 20)));
    const int cores = omp_get_num_procs();
    const int asked = Threads_From_Environment();
    const int threads = asked > 0 ? asked : cores;
    StoreParaThreadsNum(threads);
    kelmor::Set_Team_Threads(threads);
    if (asked > 0)
        Message_Buffer = tovrix::FormatC(
            Kernel_Tr(
                "CPU core number: %d \r\nThe number of parallel computing threads has been set to %d (from "
                "OMP_NUM_THREADS).\r\n\r\n\r\n",
                "本计算机的CPU核心数为：%d 个\r\n已将计算核心的并行计算线程数设置为%d（由 OMP_NUM_THREADS "
                "指定）\r\n\r\n\r\n"),
            cores, threads);
    else
        Message_Buffer = tovrix::FormatC(Kernel_Text(Msg_Cpu_Cores), cores);
    Flush_Message_To_Host();
    // How the teams are sized.
    if (kelmor::Free_Cores_Followed())
        Message_Buffer = tovrix::FormatC(
            Kernel_Tr("The kernel's loops take no more threads than the cores that other programs leave free "
                      "(at most %d); TOVRIX_FIXED_THREADS=1 keeps them on all %d.\r\n\r\n",
                      "内核并行循环的线程数不超过其他程序空出的CPU核心数（最多%d个）；设置 "
                      "TOVRIX_FIXED_THREADS=1 则始终使用全部%d个线程。\r\n\r\n"),
            threads, threads);
    else
        Message_Buffer = tovrix::FormatC(
            Kernel_Tr("TOVRIX_FIXED_THREADS is set: the loops take all %d threads whatever the load.\r\n\r\n",
                      "已设置 TOVRIX_FIXED_THREADS：无论负载如何，并行循环始终使用全部%d个线程。\r\n\r\n"),
            threads);
    Flush_Message_To_Host();
    return 0;
}

void Reset_Host_Link_State() {
    Drop_Pending_Result_Step();
    ResultsPublished = false;
    for (uint64_t& count : HostRunCount) count = 0;
    ParticlesPerHostElement = 8;
    kelmor::Reset_Host_Result_Buffers();
    kelmor::Host_Group_Names().clear();
    ResetHostSettings();
}

void Begin_Host_View_Run() {
    if (Host_Tree) Host_Tree->BeginRun();
}

double Settle_Host_View_In_Run() {
    return Host_Tree ? Host_Tree->AfterRunCycle() : 0.0;
}

void End_Host_View_Run() {
    if (Host_Tree) Host_Tree->EndRun();
}
