// The console's model document: a CKorvanDoc whose output window is the script pane (printed
// to stdout), whose message boxes print to stderr and answer with the default button, and
// whose script errors are raised in the running script. One per program run; it outlives the
// engine thread and the plug-ins.
#pragma once

#include <string>

#include "runtime/document/korvan_doc.h"
#include "scripthost/output_pane.h"

// Connects the document to the pane: output window, message boxes, script errors, the
// run-control word and the resume event. Makes the document current.
void AttachConsoleDocument(CKorvanDoc& document, CJsOutputWnd& pane);

// Disconnects the output window from the pane (before the pane goes).
void DetachConsoleDocument(CKorvanDoc& document);
