// The kernel's view of the bound document's current selection set: a copy of its type and
// entries, taken by the host link (Copy_Host_Selection). The selection commands take a fresh
// copy on every call and never change the document's set.
#pragma once

#include <cstdint>
#include <vector>

// Selection types as the document stores them.
enum SelectionType : int32_t {
    Selection_Nodes = 0,
    Selection_Faces = 1,
    Selection_Elements = 2,
};

// One entry: an element position in Elem_Vector and a local node or face number (ignored for
// element sets).
struct SelectionEntry {
    uint32_t Elem = 0;
    int8_t Local = 0;
};

struct SelectionCopy {
    int32_t Type = -1;
    std::vector<SelectionEntry> Entries;
};

// The current set, or false after the message box "There is no current selection set, please
// check!" when no document is bound or it has no current set.
bool Take_Current_Selection(SelectionCopy& out);
