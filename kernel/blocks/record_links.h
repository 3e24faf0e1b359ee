// Linking records into and out of an owning RecordList (elements, nodes, springs).
#pragma once

#include "kernel/core/state.h"

// Appends r at the tail of list.
template <class T>
void Record_List_Append(RecordList<T>& list, T* r) {
    r->Next = nullptr;
    r->Prev = list.last;
    if (list.last)
        list.last->Next = r;
    else
        list.first = r;
    list.last = r;
}

// Takes r out of list; r's own links are left as they were.
template <class T>
void Record_List_Unlink(RecordList<T>& list, T* r) {
    if (r->Prev)
        r->Prev->Next = r->Next;
    else
        list.first = r->Next;
    if (r->Next)
        r->Next->Prev = r->Prev;
    else
        list.last = r->Prev;
}
