/*
 * Turns a selection into a flat array of float coordinates for drawing. GenPrims looks up the
 * element of each entry, appends its vertices through PutNode or PutFace, and replaces the members
 * once the whole list has been walked. Indices are tested against the model on the way, so an
 * entry the model no longer has adds nothing. The two index list functions at the end work on
 * plain numbers and need no model.
 */
#include "runtime/document/selection_primitives.h"

#include <algorithm>
#include <set>

#include "runtime/document/korvan_doc.h"

namespace {

// Appends the coordinates of local node `local` of the element; false when it names no node.
bool PutNode(const DemV::ZOzi& model, DemV::CVirtualElem& elem, int local, std::vector<float>& out) {
    if (local < 0 || static_cast<unsigned>(local) >= elem.GetNodeCount()) return false;
    const unsigned n = elem.GetNode()[local];
    // The element's own node index is tested too. Nothing is appended before this point, so a
    // failure leaves out a multiple of three floats long.
    if (n >= model.m_aNodes.size()) return false;
    const auto& p = model.m_aNodes[n];
    out.insert(out.end(), {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    return true;
}

DemV::CVirtualElem* ElemAt(const DemV::ZOzi& model, std::uint32_t index) {
    return index < model.m_aElems.size() ? model.m_aElems[index] : nullptr;
}

// Four vertices of a face in its node order; a triangle repeats its last vertex.
void PutFace(const DemV::ZOzi& model, const CNodePos& side, std::vector<float>& out) {
    DemV::CVirtualElem* elem = ElemAt(model, side.m_uElem);
    if (!elem || side.m_cLocal < 0 || static_cast<unsigned>(side.m_cLocal) >= elem->GetFaceCount()) return;
    const int face = side.m_cLocal;
    // Faces with more than four nodes are drawn from their first four.
    const unsigned count = std::min(elem->GetFaceNodeCount(face), 4u);
    if (count < 3) return;
    // Gathered aside so that a node that fails leaves no partial quad in out, which would shift
    // the corners of the quads after it.
    std::vector<float> quad;
    // With three nodes, k = 0, 1, 2, 3 picks face nodes 0, 1, 2, 2.
    for (unsigned k = 0; k < 4; ++k)
        if (!PutNode(model, *elem, elem->GetFaceNodes(face, static_cast<int>(std::min(k, count - 1))), quad))
            return;
    out.insert(out.end(), quad.begin(), quad.end());
}

}  // namespace

void CSelectionPrimitives::GenPrims(CSelections::ESelType kind, const void* selection) {
    // Cleared before the tests, so each early return leaves an empty marker set; m_iPrimType then
    // keeps its former value.
    m_pVerts.clear();
    m_iVertCount = 0;
    if (!selection || !m_pDoc) return;
    const DemV::ZOzi& model = m_pDoc->m_dem;
    std::vector<float> verts;
    int type = m_iPrimType;
    if (kind >= CSelections::SEL_NODES && kind <= CSelections::SEL_ELEMS) {
        const auto& sel = *static_cast<const CSelections*>(selection);
        if (sel.empty()) return;
        for (const CNodePos& e : sel) {
            DemV::CVirtualElem* elem = ElemAt(model, e.m_uElem);
            if (!elem) continue;
            if (kind == CSelections::SEL_NODES) {
                PutNode(model, *elem, e.m_cLocal, verts);
            } else if (kind == CSelections::SEL_FACES) {
                PutFace(model, e, verts);
            } else {
                for (unsigned edge = 0; edge < elem->GetEdgeCount(); ++edge) {
                    // Both ends must resolve before the edge is added, as lines are read in pairs
                    // of vertices. An edge shared by two selected elements is added twice.
                    std::vector<float> line;
                    if (PutNode(model, *elem, elem->GetEdgeNode(int(edge), 0), line) &&
                        PutNode(model, *elem, elem->GetEdgeNode(int(edge), 1), line))
                        verts.insert(verts.end(), line.begin(), line.end());
                }
            }
        }
        type = kind == CSelections::SEL_NODES ? 0 : kind == CSelections::SEL_FACES ? 7 : 1;
    } else if (kind == CSelections::SEL_INTERFACES) {
        const auto& list = *static_cast<const std::vector<std::uint32_t>*>(selection);
        if (list.empty()) return;
        // An interface is drawn from its first side alone.
        for (std::uint32_t index : list)
            if (model.m_pAux && index < model.m_pAux->m_aFaces.size())
                PutFace(model, model.m_pAux->m_aFaces[index].m_oFirst, verts);
        type = 7;
    } else {
        return;
    }
    m_iPrimType = type;
    m_pVerts = std::move(verts);
    // One quad is 12 floats, so it counts as 4 vertices.
    m_iVertCount = static_cast<int>(m_pVerts.size() / 3);
}

std::vector<std::uint32_t> IndexListDifference(const std::vector<std::uint32_t>& list,
                                               const std::vector<std::uint32_t>& other) {
    // The set gives the order and drops repeats: {9, 2, 5, 5} without {2} gives {5, 9}.
    std::set<std::uint32_t> kept(list.begin(), list.end());
    for (std::uint32_t i : other) kept.erase(i);
    return {kept.begin(), kept.end()};
}

std::vector<std::uint32_t> IndexListIntersection(const std::vector<std::uint32_t>& list,
                                                 const std::vector<std::uint32_t>& other) {
    // The result follows other, not list: {1, 4} with {4, 7, 4} gives {4, 4}.
    const std::set<std::uint32_t> present(list.begin(), list.end());
    std::vector<std::uint32_t> out;
    for (std::uint32_t i : other)
        if (present.count(i)) out.push_back(i);
    return out;
}
