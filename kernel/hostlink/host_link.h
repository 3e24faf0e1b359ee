// The kernel's side of the host seam: text output, message boxes and the stop poll.
// Before InitKelmor texts go to standard output and message boxes to stderr; after it they
// go through the host services of IKernelCommon.
#pragma once

#include <string>

#include "tovrix/host_services.h"

// Appends Message_Buffer to the host output window (mode 1), prints it (mode 0) or discards
// it (other modes); always empties the buffer. Returns 0.
int Flush_Message_To_Host();

// Prints a text and a line break to the host output window (standard output before binding).
void Set_String_To_Host(const std::string& text);

// A modal message box with a kernel text. Safe from OpenMP workers: there the text is queued
// and shown by Kernel_Flush_Queued_Messages after the loop. Returns the answer (ID_OK ...).
int Kernel_MessageBox(const std::string& text, int buttons = tovrix::MB_OK);

// Shows the texts queued by workers, each distinct text once, in the order first queued.
void Kernel_Flush_Queued_Messages();
