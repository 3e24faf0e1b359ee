#include "meshing/mesh/mesh_selection.h"

#include <mutex>

#include "meshing/geometry/geo_support.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/model/model.h"

namespace GeoMesh {

const char kSelectionOutOfStep[] =
    "Error! The mesh store and the model differ (a store change not written into the model, or a model "
    "rebuilt elsewhere), so the selection may name other elements. Write the mesh into the model "
    "(IfMeshShowAuto 1) or take the model's mesh (mesh.GetMesh), then select again.";

namespace {

// The model holds the store's last written mesh: same generation and the same counts.
bool ModelInStep(const CMeshing& m) {
    if (!m.m_pModel) return true;
    DemV::ZOzi& model = *m.m_pModel;
    std::lock_guard<std::recursive_mutex> nodes(model.m_cs1);
    std::lock_guard<std::recursive_mutex> elems(model.m_cs2);
    return model.m_uMeshGeneration == m.m_uGeneration && model.m_aElems.size() == m.m_vElems.size() &&
           model.m_aNodes.size() == m.m_vNodes.size();
}

bool IsBaseType(int type) {
    return type == ELEM_BAR || type == ELEM_TRIANGLE || type == ELEM_QUAD;
}

}  // namespace

void CMeshing::MarkChanged() {
    m_uGeneration = DemV::NextMeshGeneration();
}

int CMeshing::SelectElements(MeshSelection& out, unsigned flags) {
    out.elems.clear();
    out.nodes.clear();
    out.local.clear();
    if (m_vNodes.empty() || m_vElems.empty()) return kSelectEmptyStore;
    CSelections selection(CSelections::SEL_NODES);
    if (m_pDoc) m_pDoc->CopyCurrentSelection(selection);
    if (selection.m_eType != CSelections::SEL_NODES && selection.m_eType != CSelections::SEL_FACES &&
        selection.m_eType != CSelections::SEL_ELEMS) {
        ShowErrorMessage("No such selection type, please check!");
        return kSelectRefused;
    }
    if (!selection.empty() && !ModelInStep(*this)) {
        ShowErrorMessage(kSelectionOutOfStep);
        return kSelectRefused;
    }
    const std::size_t elemCount = m_vElems.size();
    std::vector<char> picked(elemCount, 0);
    for (const CNodePos& pos : selection) {
        if (pos.m_uElem >= elemCount) continue;
        if ((flags & kSelectBaseTypes) && !IsBaseType(m_vElems[pos.m_uElem].type)) continue;
        picked[pos.m_uElem] = 1;
    }
    for (std::size_t e = 0; e < elemCount; ++e)
        if (picked[e]) out.elems.push_back(static_cast<int>(e));
    if (flags & kSelectNodes) {
        out.local.assign(m_vNodes.size(), -1);
        for (int e : out.elems)
            for (int n : m_vElems[e].nodes)
                if (n >= 0 && static_cast<std::size_t>(n) < out.local.size()) out.local[n] = 0;
        for (std::size_t n = 0; n < out.local.size(); ++n)
            if (out.local[n] == 0) {
                out.local[n] = static_cast<int>(out.nodes.size());
                out.nodes.push_back(static_cast<int>(n));
            }
    }
    return kSelected;
}

}  // namespace GeoMesh
