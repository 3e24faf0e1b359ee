// Print requests (tables of the kernel's records printed to the host's output window) and the
// monitor drawing (the monitors' places as red points of the document's point set). Engine
// thread only.
#pragma once

#include <string>

// Prints the table of a print type; low and high bound the groups of "BlkVol" and "ParVol"
// (either order). 0 for a recognised type (also with an empty table); -1 after a message box
// for an unknown type.
int Print_Info_To_Host(std::string type, int low, int high);

extern "C" {
// Appends one red point per monitor with a place to the document's point set and tells the
// tree; nothing without a place or a document. Returns 0.
int Draw_Monitor_Pos();
}
