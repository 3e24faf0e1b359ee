// The bound document's current selection set as the kernel reads it: a copy taken under the
// document's selection lock, with the document's element indices turned into positions of
// Elem_Vector. Engine thread.
#pragma once

#include "kernel/conditions/current_selection.h"

// Copies the current set of the bound document into out: its type and the entries whose host
// element is a kernel element (a row of the solid run of the last mesh upload, while the
// host model still holds that upload); other entries are left out. False, with out empty,
// when no document is bound or its current index names no set.
bool Copy_Host_Selection(SelectionCopy& out);
