// The kernel's side of the host seam: binding, the start banner and the host-link bookkeeping.
// Text output, message boxes and the stop poll are in kernel/core/host_output.h.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/core/host_output.h"

struct IKernelCommon;
struct IKernelIndividual;
namespace DemV {
class ZOzi;
}

// Host-link bookkeeping kept between publications and mesh uploads; cleared by
// Reset_Host_Link_State (clear-all) and at load.
inline constexpr int Host_Run_Kinds = 8;       // solid, fracture seepage, rigid face, bar segment,
                                               // link, fracture flag, particle, shock wave
extern uint64_t HostRunCount[Host_Run_Kinds];  // host elements per run of the host order
extern uint64_t ParticlesPerHostElement;       // particles held by one host element: 8

extern "C" {

// Binds the kernel to a document: reserved pointer, the document's selection sets, its model,
// the common host record and the binding's individual record. Only the first call in a load
// has an effect (it resets every module to its load values, binds and prints the start
// banner); later calls change nothing. Returns 0.
int InitKelmor(void* reserved, void* selections, DemV::ZOzi* model, IKernelCommon* common,
               IKernelIndividual* individual);

// The start banner: memory line, then the processor count, which becomes the OpenMP thread
// count and the Para_Threads_Num setting; a valid OMP_NUM_THREADS (a count from 1 to 4096 as its
// first entry) gives the thread count instead, and the banner says so. Returns 0.
int Initial_Info_At_Beginning();
// Starts the OpenMP team of the calling thread once (the first command of the engine thread);
// at every command, the teams follow the cores free (kelmor::Follow_Free_Cores).
void Start_Parallel_Team();

// Clear-all's host-link step: forgets the published results and restores the host settings.
void Reset_Host_Link_State();

}  // extern "C"

// A run's cycles and the host's view of a model changed since the last run: once the run has
// lasted long enough for it to matter, the host builds and draws that view while the run waits
// (a bounded time), so that the rest of the run does not share its cores with that work; a
// shorter run does not wait and the view is built as it ends (CDispCtrl::BeginRun).
void Begin_Host_View_Run();
double Settle_Host_View_In_Run();  // after each cycle: the seconds it waited
void End_Host_View_Run();
