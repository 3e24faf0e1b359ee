// The kernel's side of the host seam: binding, text output, message boxes, the stop poll and
// the host-link bookkeeping. Before InitKelmor texts go to standard output and message boxes to
// stderr; after it they go through the host services of IKernelCommon. Everything here runs on
// the engine thread, except Kernel_MessageBox, which OpenMP workers may call (it queues).
#pragma once

#include <cstdint>
#include <string>

#include "kernel/core/message_table.h"
#include "tovrix/host_services.h"

struct IKernelCommon;
struct IKernelIndividual;
namespace DemV {
class ZOzi;
}

// Host-link bookkeeping kept between publications and mesh uploads; cleared by
// Reset_Host_Link_State (clear-all) and at load.
inline constexpr int Host_Run_Kinds = 8;       // solid, fracture seepage, rigid face, bar segment,
                                               // link, fracture flag, particle, shock wave
extern bool ResultsPublished;                  // a result step or plot reached the host
extern uint64_t HostRunCount[Host_Run_Kinds];  // host elements per run of the host order
extern uint64_t ParticlesPerHostElement;       // particles held by one host element: 8

extern "C" {

// Binds the kernel to a document: reserved pointer, the document's selection sets, its model,
// the common host record and the binding's individual record. Only the first call in a load
// has an effect (it resets every module to its load values, binds and prints the start
// banner); later calls change nothing. Returns 0.
int InitKelmor(void* reserved, void* selections, DemV::ZOzi* model, IKernelCommon* common,
               IKernelIndividual* individual);

// The stop poll, once per cycle: with a break request raises "Script broken by user.\n" (or,
// with the skip bit, prints "Script skipped by user.\n"), clears both bits, sets Stop_Cal and
// returns 1; waits while the pause bit is set; otherwise returns 0. Acts only when bound.
int JUDGE_IF_STOP_KERNEL();

// Writes Message_Buffer to the host output window (mode 1), prints it (mode 0) or discards it
// (other modes); always empties the buffer. Returns 0.
int Flush_Message_To_Host();

// The start banner: memory line, then the processor count, which becomes the OpenMP thread
// count and the Para_Threads_Num setting. Returns 0.
int Initial_Info_At_Beginning();

// Clear-all's host-link step: forgets the published results and restores the host settings.
void Reset_Host_Link_State();

}  // extern "C"

// Prints a text and a line break to the host output window (standard output before binding);
// Message_Buffer is left alone. Returns 0.
int Set_String_To_Host(const std::string& text);

// True for the empty text and for a text of the bytes '0' to '9' only.
bool Is_Digit_String(const std::string& text);

// A modal message box with a kernel text. Safe from OpenMP workers: there the text is queued
// and shown by Kernel_Flush_Queued_Messages after the loop. Returns the answer (ID_OK ...);
// unbound, prints to stderr and answers with the default button.
int Kernel_MessageBox(const std::string& text, int buttons = tovrix::MB_OK);

// Shows the texts queued by workers, each distinct text once, in the order first queued.
void Kernel_Flush_Queued_Messages();
