// The kernel's text output, message boxes and stop poll, through the host services that binding
// stored in the kernel state. Before binding texts go to standard output and message boxes to
// stderr. Everything here runs on the engine thread, except Kernel_MessageBox, which OpenMP
// workers may call (it queues).
#pragma once

#include <string>

#include "kernel/core/message_table.h"
#include "tovrix/host_services.h"

// A result step or plot has reached the host since the last clear-all: mesh edits then no longer
// re-send the mesh, and moved items keep their accumulated displacement. Set by the host link.
extern bool ResultsPublished;

extern "C" {

// The stop poll, once per cycle: with a break request raises "Script broken by user.\n" (or,
// with the skip bit, prints "Script skipped by user.\n"), clears both bits, sets Stop_Cal and
// returns 1; waits while the pause bit is set; otherwise returns 0. Acts only when bound.
int JUDGE_IF_STOP_KERNEL();

// Writes Message_Buffer to the host output window (mode 1), prints it (mode 0) or discards it
// (other modes); always empties the buffer. Returns 0.
int Flush_Message_To_Host();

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

// A message box that reports, warns or informs, where the operation goes on: shown as
// Kernel_MessageBox shows it, but not kept among the shown texts, which a binding raises as the
// refusal of its call.
int Kernel_InfoBox(const std::string& text);

// The texts shown by Kernel_MessageBox since the last take or forget, one after the other (the
// latest 16 KB): a script error raised after a refusal carries them as its reason.
std::string Kernel_Take_Shown_Messages();
bool Kernel_Any_Shown_Messages();
void Kernel_Forget_Shown_Messages();

// Shows the texts queued by workers, each distinct text once, in the order first queued.
void Kernel_Flush_Queued_Messages();

// Forgets the texts queued by workers (the kernel's reset to load values).
void Kernel_Drop_Queued_Messages();
