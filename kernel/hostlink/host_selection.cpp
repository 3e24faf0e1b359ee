#include "kernel/hostlink/host_selection.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "kernel/blocks/block_element.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/hostlink/mesh_upload.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/model/model.h"

namespace {

// Host elements 0 .. n-1 are Elem_Vector positions 0 .. n-1: the solid run leads the host
// order. None while the host model holds another mesh than the last upload.
uint64_t Mapped_Host_Elements() {
    if (!Host_Model) return 0;
    std::lock_guard<std::recursive_mutex> lock(Host_Model->m_cs2);
    if (Host_Model->m_aElems.size() != kelmor::Host_Run_Total()) return 0;
    return std::min<uint64_t>(HostRunCount[kelmor::RunSolid], Elem_Vector.size());
}

}  // namespace

bool Copy_Host_Selection(SelectionCopy& out) {
    out = SelectionCopy{};
    if (!Host_Document) return false;
    const uint64_t mapped = Mapped_Host_Elements();  // the model's section, then the selection lock
    CSelections set;
    if (!Host_Document->CopyCurrentSelection(set)) return false;
    out.Type = set.m_eType;
    out.Entries.reserve(set.size());
    for (const CNodePos& p : set)
        if (p.m_uElem < mapped) out.Entries.push_back(SelectionEntry{p.m_uElem, p.m_cLocal});
    return true;
}

KELMOR_MODULE(host_selection) {
    modules.SetHook<kelmor::Hook::Copy_Host_Selection>(&Copy_Host_Selection);
}
