#include "kernel/conditions/current_selection.h"

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"

bool Take_Current_Selection(SelectionCopy& out) {
    if (!kelmor::Call_Hook<kelmor::Hook::Copy_Host_Selection>(out)) {
        Kernel_MessageBox("There is no current selection set, please check!");
        return false;
    }
    // The document numbers an element's faces by its node list; the kernel's face of that number.
    if (out.Type == Selection_Faces)
        for (SelectionEntry& entry : out.Entries)
            if (entry.Elem < Elem_Vector.size() && Elem_Vector[entry.Elem])
                entry.Local = static_cast<int8_t>(Elem_Listed_Face(Elem_Vector[entry.Elem], entry.Local));
    return true;
}
