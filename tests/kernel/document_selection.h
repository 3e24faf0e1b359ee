// The bound document's current selection for kernel tests: a document of the test program
// whose model holds the kernel's mesh (uploaded as the host link does it) and whose current
// selection set the tests write through the document's own lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "kernel/conditions/current_selection.h"
#include "kernel/core/state.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/hostlink/mesh_upload.h"
#include "runtime/document/korvan_doc.h"

namespace testmesh {

struct TestSelection {
    static CKorvanDoc& Doc() {
        static CKorvanDoc* doc = new CKorvanDoc();  // lives to the end of the program
        return *doc;
    }
    // Present() = false leaves the document without a current set; true names set 0 again.
    struct PresentFlag {
        PresentFlag& operator=(bool present) {
            std::lock_guard lock(Doc().m_csSelections);
            Doc().m_iCurSel = present ? 0 : -1;
            return *this;
        }
    };
    static PresentFlag Present() { return {}; }

    // Binds the document to the kernel with the kernel's present mesh and makes a set of the
    // type and entries (element positions, local numbers) its current set.
    static void Set(int32_t type, const std::vector<SelectionEntry>& entries) {
        CKorvanDoc& doc = Doc();
        Host_Document = &doc;
        Host_Model = &doc.m_dem;
        Set_Node_To_Host();
        Set_Element_To_Host();
        CSelections set(static_cast<CSelections::ESelType>(type));
        for (const SelectionEntry& e : entries) set.Add(CNodePos(e.Elem, e.Local));
        std::lock_guard lock(doc.m_csSelections);
        doc.m_aSelections.clear();
        doc.m_aSelections.Add(set);
        doc.m_iCurSel = 0;
    }
    static void Unbind() {
        CKorvanDoc& doc = Doc();
        if (Host_Document == &doc) Host_Document = nullptr;
        if (Host_Model == &doc.m_dem) Host_Model = nullptr;
        doc.m_dem.ReleaseElements();
        doc.m_dem.m_aNodes.Clear();
        for (uint64_t& count : HostRunCount) count = 0;
        std::lock_guard lock(doc.m_csSelections);
        doc.m_aSelections.clear();
        doc.m_iCurSel = 0;
    }
};

}  // namespace testmesh
