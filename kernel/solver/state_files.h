// Saving and restoring the state dump of the whole model: every module's block in the order of
// kelmor::DumpSlot, through the streams of kernel/core/state_dump.h.
#pragma once

extern "C" {

// Writes the dump of the current state to path (through a temporary file in the same folder
// that replaces path only when complete). 0, or -1 with a message box when the file cannot be
// written; a failed save leaves any earlier file at path as it was.
int save(const char* path);

// Reads a dump into the current model. 0 read; -1 when the file cannot be opened or does not
// fit the current model (message box; the model is left as it was).
int restore(const char* path);

// The text of the last failure of save or restore on this thread's kernel ("" after a success).
const char* State_File_Error();

}  // extern "C"
