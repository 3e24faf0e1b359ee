/*
 * Turns the document's current selection into ascending lists of store elements and, on request,
 * their nodes. A selection names elements by index, so it is used only while model and store hold
 * the same mesh. That is judged by generation numbers: the store's own, the model's, and the one
 * noted at their last exchange. Changing the store gives it a new number, and a mismatch ends in
 * one of three messages saying which side moved on.
 */
#include "meshing/mesh/mesh_selection.h"

#include <mutex>

#include "meshing/geometry/geo_support.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/model/model.h"
#include "runtime/model/model_host.h"

namespace GeoMesh {

const tovrix::TextPair kSelectionStoreUnwritten = {
    "Error! The mesh store holds changes not yet written into the model, so the selection may name other "
    "elements. Write the store into the model with mesh.SetValue(\"IfMeshShowAuto\", 1) followed by "
    "mesh.Merge() (which joins the nodes closer than Tol and writes the store), then select again.",
    "错误! 网格库中有尚未写入模型的修改，选择集可能指向其他单元。请先用mesh.SetValue(\"IfMeshShowAuto\", 1)，"
    "再用mesh.Merge()(合并距离小于Tol的节点并把网格库写入模型)，然后重新选择。"};
const tovrix::TextPair kSelectionModelRebuilt = {
    "Error! The model's mesh was rebuilt since the mesh store last wrote or read it (by dyna.PutMesh, an "
    "import or a document), so the selection may name other elements. Take the model's mesh into the store "
    "with mesh.GetMesh(), then select again.",
    "错误! 自网格库上次写入或读取以来，模型的网格已被重建(dyna.PutMesh、导入或文档)，选择集可能指向其他单元。"
    "请用mesh.GetMesh()把模型的网格读入网格库，然后重新选择。"};
const tovrix::TextPair kSelectionBothChanged = {
    "Error! The mesh store holds changes not yet written into the model, and the model's mesh was rebuilt "
    "since the store last wrote or read it, so the selection may name other elements. Either write the store "
    "into the model with mesh.SetValue(\"IfMeshShowAuto\", 1) followed by mesh.Merge(), replacing the "
    "model's mesh, or take the model's mesh with mesh.GetMesh(), dropping the store's changes; then select "
    "again.",
    "错误! 网格库中有尚未写入模型的修改，且模型的网格自网格库上次写入或读取以来已被重建，选择集可能指向其他"
    "单元。请用mesh.SetValue(\"IfMeshShowAuto\", 1)再用mesh.Merge()把网格库写入模型(替换模型的网格)，"
    "或用mesh.GetMesh()读入模型的网格(舍弃网格库的修改)，然后重新选择。"};

namespace {

// The model holds the store's last written mesh: same generation and the same counts.
bool ModelInStep(const CMeshing& m) {
    // Without a model there is nothing to disagree with, so callers may use m_pModel after a false
    // result.
    if (!m.m_pModel) return true;
    DemV::ZOzi& model = *m.m_pModel;
    // Both locks are held so that generation and counts belong to the same state. Code needing
    // both must take them in this order, or two threads can block each other.
    std::lock_guard<std::recursive_mutex> nodes(model.m_cs1);
    std::lock_guard<std::recursive_mutex> elems(model.m_cs2);
    // The counts catch a mesh that grew or shrank while its generation number stayed the same.
    return model.m_uMeshGeneration == m.m_uGeneration && model.m_aElems.size() == m.m_vElems.size() &&
           model.m_aNodes.size() == m.m_vNodes.size();
}

bool IsBaseType(int type) {
    return type == ELEM_BAR || type == ELEM_TRIANGLE || type == ELEM_QUAD;
}

}  // namespace

// The new number differs from m_uSyncedGeneration, which SelectElements reads as changes not yet
// written.
void CMeshing::MarkChanged() {
    m_uGeneration = DemV::NextMeshGeneration();
}

// Clears out first, so no return leaves older results in it. An empty store returns without a
// message; a refusal shows one.
int CMeshing::SelectElements(MeshSelection& out, unsigned flags) {
    out.elems.clear();
    out.nodes.clear();
    out.local.clear();
    if (m_vNodes.empty() || m_vElems.empty()) return kSelectEmptyStore;
    // Stays empty when there is no document, and the call then ends as kSelected with empty lists.
    CSelections selection(CSelections::SEL_NODES);
    if (m_pDoc) m_pDoc->CopyCurrentSelection(selection);
    if (selection.m_eType != CSelections::SEL_NODES && selection.m_eType != CSelections::SEL_FACES &&
        selection.m_eType != CSelections::SEL_ELEMS) {
        ShowErrorMessage("No such selection type, please check!");
        return kSelectRefused;
    }
    // An empty selection names no element, so it passes even when model and store differ.
    if (!selection.empty() && !ModelInStep(*this)) {
        // A model that holds the store's last exchange differs by a store change.
        const bool rebuilt = m_pModel->m_uMeshGeneration != m_uSyncedGeneration;
        // With 5 as the synced number: store 7 and model 5 is unwritten, store 5 and model 9 is
        // rebuilt, store 7 and model 9 is both. If all are 5 and only the counts differ, it counts
        // as unwritten.
        const bool unwritten = m_uGeneration != m_uSyncedGeneration || !rebuilt;
        const tovrix::TextPair& text = unwritten && rebuilt ? kSelectionBothChanged
                                       : unwritten          ? kSelectionStoreUnwritten
                                                            : kSelectionModelRebuilt;
        ShowErrorMessage(DemV::Tr(text.english, text.chinese));
        return kSelectRefused;
    }
    const std::size_t elemCount = m_vElems.size();
    // One flag per element: several selected nodes or faces of an element pick it once, and the
    // scan below yields ascending order.
    std::vector<char> picked(elemCount, 0);
    for (const CNodePos& pos : selection) {
        if (pos.m_uElem >= elemCount) continue;
        if ((flags & kSelectBaseTypes) && !IsBaseType(m_vElems[pos.m_uElem].type)) continue;
        picked[pos.m_uElem] = 1;
    }
    for (std::size_t e = 0; e < elemCount; ++e)
        if (picked[e]) out.elems.push_back(static_cast<int>(e));
    if (flags & kSelectNodes) {
        // Maps a store node to its place in out.nodes, -1 for unused nodes. The 0 set here is only
        // a mark until the next loop.
        out.local.assign(m_vNodes.size(), -1);
        for (int e : out.elems)
            for (int n : m_vElems[e].nodes)
                if (n >= 0 && static_cast<std::size_t>(n) < out.local.size()) out.local[n] = 0;
        for (std::size_t n = 0; n < out.local.size(); ++n)
            if (out.local[n] == 0) {
                // Each entry is tested once before it is overwritten, so a real place 0 is not
                // mistaken for a mark. Used nodes 2, 5 and 3 of six give nodes 2 3 5 and local -1
                // -1 0 1 -1 2.
                out.local[n] = static_cast<int>(out.nodes.size());
                out.nodes.push_back(static_cast<int>(n));
            }
    }
    // Also returned when nothing was picked, so the caller has to look at out.elems.
    return kSelected;
}

}  // namespace GeoMesh
