// The model's mesh as an ANSYS element list: a counts line, one line per node, one line of ten
// integers per element (number, eight node slots, group). Engine thread.
#pragma once

extern "C" {

// Writes the nodes used by an element with a model and the live elements with a model (list
// order, the records' own numbers, current coordinates) to path. The result of closing the
// file: 0 done, -1 when it could not be written.
int Grid_To_AnsysZOZI(const char* path);

}  // extern "C"
