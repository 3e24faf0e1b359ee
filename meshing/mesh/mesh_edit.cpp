// The topology the edits build (distinct faces with their owners and neighbours, node-to-element
// lists), deletion of selected elements with the nodes no element uses, and merging of coincident
// nodes of the whole mesh. Every pass is linear: faces are found through per-node chains keyed by
// the smallest node of a face, and coincident nodes through the node search grid.
#include "meshing/mesh/mesh_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/numbers.h"
#include "platform/output_file.h"

namespace GeoMesh {

// The list is cleared before the selection is asked for, so a refused selection leaves it empty
// and not with the entries of an earlier call.
int SelectedStoreElements(CMeshing& m, std::vector<std::uint64_t>& out) {
    out.clear();
    MeshSelection picked;
    if (m.SelectElements(picked) == kSelectRefused) return -1;
    out.assign(picked.elems.begin(), picked.elems.end());
    return 0;
}

namespace {

bool HasNodesAndElems(const CMeshing& m) {
    return !m.m_vNodes.empty() && !m.m_vElems.empty();
}

// A range test on the type value: it relies on the enumeration keeping the types with faces
// together, from ELEM_TRIANGLE to ELEM_HEX.
bool HasFaces(int type) {
    return type >= ELEM_TRIANGLE && type <= ELEM_HEX;
}

// The node search grid back to its empty state.
void EmptySearchGrid(CMeshing& m) {
    // Swapping with a temporary gives the memory back, which clear() would not promise. The bounds
    // are left reversed, lower above upper, so the box contains no point.
    std::vector<std::vector<int>>().swap(m.m_vBuckets);
    m.m_dCellSize = -1e20;
    for (int j = 0; j < 3; ++j) {
        m.m_dUpper[j] = -1e20;
        m.m_dLower[j] = 1e20;
        m.m_iCells[j] = 0;
    }
}

}  // namespace

// Works in two passes. The first gives each distinct set of face nodes one entry in m_vFaces and
// collects its owners; the second writes face ids and neighbours back into the elements. The ids
// are positions in m_vFaces and the owners positions in m_vElems, so deleting or reordering
// elements makes both out of date.
int CMeshing::FindIndiFaceForElems() {
    if (!HasNodesAndElems(*this)) return 0;
    std::vector<MeshFace>().swap(m_vFaces);
    for (MeshElem& e : m_vElems) {
        if (!HasFaces(e.type)) continue;
        const std::size_t n = static_cast<std::size_t>(GetElemFaceNum(e.type));
        // With -1 set beforehand, a face that is skipped as invalid or has no second owner needs
        // no further handling.
        e.m_vFaceIds.assign(n, -1);
        e.m_vNeighbourElems.assign(n, -1);
        e.m_vNeighbourFaces.assign(n, -1);
    }
    // Per node the chain of the faces whose smallest node it is: head per node, next per face.
    const int nodeCount = static_cast<int>(m_vNodes.size());
    // next grows in step with m_vFaces, one entry per face, so a face id indexes both.
    std::vector<int> head(m_vNodes.size(), -1), next;
    next.reserve(m_vElems.size() * 3);
    const int elemCount = static_cast<int>(m_vElems.size());
    for (int e = 0; e < elemCount; ++e) {
        const MeshElem& elem = m_vElems[e];
        if (!HasFaces(elem.type)) continue;
        const int faces = GetElemFaceNum(elem.type);
        for (int f = 0; f < faces; ++f) {
            int key[4], size = 0;
            bool valid = true;
            for (int k = 0; k < GetElemFaceNodeNum(elem.type, f); ++k) {
                const int local = GetElemFaceNodeLocalID(elem.type, f, k);
                // A negative local number marks a place without a node; it is passed over, so size
                // can end below the face's nominal node count.
                if (local < 0) continue;
                if (static_cast<std::size_t>(local) >= elem.nodes.size()) {
                    valid = false;
                    break;
                }
                const int node = elem.nodes[local];
                if (node < 0 || node >= nodeCount) {
                    valid = false;
                    break;
                }
                // Insertion sort of the face's nodes, so that two elements listing the same face
                // in different order or direction get the same key. Nodes 7, 2, 9, 4 become 2, 4,
                // 7, 9, and the face is looked up in the chain of node 2.
                int at = size;
                for (int j = 0; j < size; ++j)
                    if (key[j] > node) {
                        at = j;
                        break;
                    }
                for (int j = size; j > at; --j) key[j] = key[j - 1];
                key[at] = node;
                ++size;
            }
            // An element node outside the store rules out the whole face, since a key built from
            // the remaining nodes could match a different face.
            if (!valid || size == 0) continue;
            int found = -1;
            for (int id = head[key[0]]; id >= 0; id = next[id]) {
                const std::vector<int>& nodes = m_vFaces[id].nodes;
                // Sizes are compared first, so a triangle is not taken for a quadrilateral that
                // begins with the same three nodes.
                if (static_cast<int>(nodes.size()) == size && std::equal(nodes.begin(), nodes.end(), key)) {
                    found = id;
                    break;
                }
            }
            if (found >= 0) {
                m_vFaces[found].owners.push_back(e);
                m_vFaces[found].localFaces.push_back(f);
                continue;
            }
            const int id = static_cast<int>(m_vFaces.size());
            MeshFace& face = m_vFaces.emplace_back();
            face.nodes.assign(key, key + size);
            face.owners.push_back(e);
            face.localFaces.push_back(f);
            // The new face goes to the front of its chain: it points to the old head before the
            // head is replaced, otherwise the older faces would be lost.
            next.push_back(head[key[0]]);
            head[key[0]] = id;
        }
    }
    const int faceCount = static_cast<int>(m_vFaces.size());
    for (int id = 0; id < faceCount; ++id) {
        const MeshFace& face = m_vFaces[id];
        MeshElem& a = m_vElems[face.owners[0]];
        const int fa = face.localFaces[0];
        a.m_vFaceIds[fa] = id;
        // A face with one owner is on the boundary and its neighbour entries stay -1. Where more
        // than two elements share a face, the first two become neighbours; the others appear in
        // owners but get no face id.
        if (face.owners.size() < 2) continue;
        MeshElem& b = m_vElems[face.owners[1]];
        const int fb = face.localFaces[1];
        b.m_vFaceIds[fb] = id;
        a.m_vNeighbourElems[fa] = face.owners[1];
        a.m_vNeighbourFaces[fa] = fb;
        b.m_vNeighbourElems[fb] = face.owners[0];
        b.m_vNeighbourFaces[fb] = fa;
    }
    return 0;
}

int CMeshing::FindElemsRelateToNodes() {
    if (!HasNodesAndElems(*this)) return 0;
    // The lists are rebuilt from nothing, because the loop below appends and a second call would
    // otherwise double every entry.
    for (MeshNode& n : m_vNodes) std::vector<int>().swap(n.m_vElemUsers);
    const int nodeCount = static_cast<int>(m_vNodes.size());
    const int elemCount = static_cast<int>(m_vElems.size());
    for (int i = 0; i < elemCount; ++i) {
        const std::vector<int>& nodes = m_vElems[i].nodes;
        for (int k = 0; k < static_cast<int>(nodes.size()); ++k) {
            if (nodes[k] < 0 || nodes[k] >= nodeCount) continue;
            std::vector<int>& users = m_vNodes[nodes[k]].m_vElemUsers;
            // Users are stored as pairs, the element and then the node's position in it, so a node
            // used by three elements has six entries. Code that reads or joins these lists must
            // keep the pairs whole.
            users.push_back(i);
            users.push_back(k);
        }
    }
    return 0;
}

int CMeshing::PrintElemFaceInfo() {
    std::FILE* f = tovrix::OpenOutputStream("ElemFace.txt", "w");
    if (!f) return 0;
    std::string out = "ElemId\tIndiFaceID\tNeiElemID\tNeiFaceID\n";
    for (std::size_t i = 0; i < m_vElems.size(); ++i) {
        const MeshElem& e = m_vElems[i];
        // The neighbour lists are measured separately, and -1 is printed where they are shorter
        // than the list of face ids.
        for (std::size_t k = 0; k < e.m_vFaceIds.size(); ++k)
            out += tovrix::FormatC("%d\t%d\t%d\t%d\n", static_cast<int>(i), e.m_vFaceIds[k],
                                   k < e.m_vNeighbourElems.size() ? e.m_vNeighbourElems[k] : -1,
                                   k < e.m_vNeighbourFaces.size() ? e.m_vNeighbourFaces[k] : -1);
    }
    for (std::size_t id = 0; id < m_vFaces.size(); ++id) {
        out += tovrix::FormatC("FaceID\t%d\t", static_cast<int>(id));
        const MeshFace& face = m_vFaces[id];
        for (std::size_t k = 0; k < face.owners.size(); ++k)
            out += tovrix::FormatC("ElemID\t%d\tFaceID\t%d\t", face.owners[k], face.localFaces[k]);
        out += "\n";
    }
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
    return 0;
}

// An element index out of range gives 0 for every kind, even for kind 0, which otherwise accepts
// all types. DeleteMesh uses the result to thin out the selection.
int CMeshing::ElemTypeCheck2(int kind, int elem) const {
    if (elem < 0 || static_cast<std::size_t>(elem) >= m_vElems.size()) return 0;
    const int t = m_vElems[elem].type;
    switch (kind) {
        case 0:
            return 1;
        case 1:
            return t == ELEM_MASS_POINT || t == ELEM_PARTICLE_2D || t == ELEM_PARTICLE_3D;
        case 2:
            return t == ELEM_BAR;
        case 3:
            return t == ELEM_TRIANGLE;
        case 4:
            return t == ELEM_QUAD;
        case 5:
            return t == ELEM_TET;
        case 6:
            return t == ELEM_PYRAMID;
        case 7:
            return t == ELEM_WEDGE;
        case 8:
            return t == ELEM_HEX;
        default:
            return 0;
    }
}

// Trusts m_vElemUsers to decide what is unused, so FindElemsRelateToNodes has to run after the
// last change to the elements; with old lists, nodes still in use could be dropped.
int CMeshing::DeleteNodes() {
    std::vector<int> newIndex(m_vNodes.size(), -1);
    std::size_t kept = 0;
    for (const MeshNode& n : m_vNodes)
        if (!n.m_vElemUsers.empty()) ++kept;
    std::vector<MeshNode> nodes;
    nodes.reserve(kept);
    for (std::size_t j = 0; j < m_vNodes.size(); ++j) {
        if (m_vNodes[j].m_vElemUsers.empty()) continue;
        newIndex[j] = static_cast<int>(nodes.size());
        nodes.push_back(std::move(m_vNodes[j]));
    }
    m_vNodes.swap(nodes);
    const int oldCount = static_cast<int>(newIndex.size());
    // Moves each reference to the node's new place. If node 1 of four is dropped, newIndex is 0,
    // -1, 1, 2 and an element naming node 3 now names node 2. Values that were outside the store
    // are left as they are.
    for (MeshElem& e : m_vElems)
        for (int& n : e.nodes)
            if (n >= 0 && n < oldCount) n = newIndex[n];
    return 0;
}

int CMeshing::DeleteMeshKernel(const std::vector<std::uint64_t>& elems) {
    if (elems.empty()) return 0;
    // Below this test elems is shorter than the store, so the subtraction in the reserve call
    // cannot wrap round and, even with repeated entries, at least one element is kept.
    if (elems.size() >= m_vElems.size()) {
        std::vector<MeshNode>().swap(m_vNodes);
        std::vector<MeshElem>().swap(m_vElems);
        std::vector<std::string>().swap(m_vGroupNames);
        std::vector<std::string>().swap(m_vTagNames);
        m_iCurTag = 0;  // it named a position in the emptied tag list
        EmptySearchGrid(*this);
        return 0;
    }
    std::vector<char> keep(m_vElems.size(), 1);
    for (std::uint64_t i : elems)
        if (i < keep.size()) keep[i] = 0;
    std::vector<MeshElem> kept;
    kept.reserve(m_vElems.size() - elems.size());
    for (std::size_t i = 0; i < m_vElems.size(); ++i) {
        if (!keep[i]) continue;
        MeshElem& src = m_vElems[i];
        // Face ids and neighbour lists are not carried over, because they name positions in the
        // old element list; FindIndiFaceForElems has to be run again to get them back.
        MeshElem& e = kept.emplace_back();
        e.type = src.type;
        e.tag = src.tag;
        e.group = src.group;
        e.radius = src.radius;
        e.nodes = std::move(src.nodes);
    }
    m_vElems.swap(kept);
    // The order matters: users are collected from the shortened element list first, and the nodes
    // left without any are then removed.
    FindElemsRelateToNodes();
    DeleteNodes();
    return 0;
}

int CMeshing::DeleteMesh(int kind) {
    if (!HasNodesAndElems(*this)) return 0;
    std::vector<std::uint64_t> list;
    if (SelectedStoreElements(*this, list) < 0) return -1;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](std::uint64_t e) { return !ElemTypeCheck2(kind, static_cast<int>(e)); }),
               list.end());
    // The message reports differences in store size, so it also counts nodes that went because
    // their last element did.
    const std::size_t nodesBefore = m_vNodes.size(), elemsBefore = m_vElems.size();
    if (!list.empty()) {
        DeleteMeshKernel(list);
        MarkChanged();
    }
    PrintMessage(tovrix::FormatC("%d nodes and %d elements have been deleted.\n",
                                 static_cast<int>(nodesBefore - m_vNodes.size()),
                                 static_cast<int>(elemsBefore - m_vElems.size())));
    // The search grid holds node indices, and these shift when nodes are removed, so it is rebuilt
    // before anything searches it again.
    FormNodeArrayForSearch();
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

int CMeshing::MergeMesh() {
    if (!HasNodesAndElems(*this)) return 0;
    FindElemsRelateToNodes();
    FormNodeArrayForSearch();
    const int nodeCount = static_cast<int>(m_vNodes.size());
    // survivor[c] is the node that c was merged into, or -1 while c stands for itself.
    std::vector<int> survivor(m_vNodes.size(), -1);
    if (!m_vBuckets.empty()) {
        // The last node is not visited, since pairs are formed with later nodes and it has none
        // after it.
        for (int i = 0; i + 1 < nodeCount; ++i) {
            MeshNode& ni = m_vNodes[i];
            if (ni.m_vElemUsers.empty()) continue;
            const double p[3] = {ni.x, ni.y, ni.z};
            long long from[3], to[3];
            bool inside = true;
            for (int j = 0; j < 3 && inside; ++j) {
                const long long c = GridAxisCell(p[j], m_dLower[j], m_dUpper[j], m_iCells[j]);
                if (c < 0 || c + 1 > m_iCells[j]) inside = false;
                // The search covers the node's own cell and one on each side, cut off at the
                // border of the grid. With 10 cells, c = 3 gives 2 to 4, c = 0 gives 0 to 1 and c
                // = 9 gives 8 to 9.
                from[j] = c == 0 ? 0 : c - 1;
                to[j] = c + 1 == m_iCells[j] ? m_iCells[j] - 1 : c + 1;
            }
            if (!inside) continue;
            for (long long ix = from[0]; ix <= to[0]; ++ix)
                for (long long iy = from[1]; iy <= to[1]; ++iy)
                    for (long long iz = from[2]; iz <= to[2]; ++iz) {
                        const auto& bucket =
                            m_vBuckets[static_cast<std::size_t>((iz * m_iCells[1] + iy) * m_iCells[0] + ix)];
                        for (int c : bucket) {
                            // Taking later nodes only handles each pair once and makes the lowest
                            // index the survivor.
                            if (c <= i || c >= nodeCount) continue;
                            MeshNode& nc = m_vNodes[c];
                            if (nc.m_vElemUsers.empty()) continue;
                            const double dx = nc.x - p[0], dy = nc.y - p[1], dz = nc.z - p[2];
                            if (!(std::sqrt(dx * dx + dy * dy + dz * dz) < Tol)) continue;
                            ni.m_vElemUsers.insert(ni.m_vElemUsers.end(), nc.m_vElemUsers.begin(),
                                                   nc.m_vElemUsers.end());
                            // Emptying the list marks the node as merged: it is skipped from here
                            // on, both as a candidate and as a survivor. So survivor holds no
                            // chains, and merging does not spread: with Tol 1 and nodes at 0, 0.9
                            // and 1.8 in that order, the second joins the first and the third
                            // stays.
                            std::vector<int>().swap(nc.m_vElemUsers);
                            survivor[c] = i;
                        }
                    }
        }
    }
    std::vector<int> newIndex(m_vNodes.size(), -1);
    std::vector<MeshNode> nodes;
    for (int j = 0; j < nodeCount; ++j) {
        // Drops merged nodes and those no element used before, so the reported number covers both.
        if (m_vNodes[j].m_vElemUsers.empty()) continue;
        newIndex[j] = static_cast<int>(nodes.size());
        nodes.push_back(std::move(m_vNodes[j]));
    }
    // A survivor kept its users and therefore has a place in the new list, which its merged nodes
    // now share.
    for (int j = 0; j < nodeCount; ++j)
        if (survivor[j] >= 0) newIndex[j] = newIndex[survivor[j]];
    m_vNodes.swap(nodes);
    for (MeshElem& e : m_vElems)
        for (int& n : e.nodes)
            if (n >= 0 && n < nodeCount) n = newIndex[n];
    PrintMessage(
        tovrix::FormatC("%d nodes have been deleted.\n", static_cast<int>(nodeCount - m_vNodes.size())));
    MarkChanged();
    if (IfMerge) FormNodeArrayForSearch();
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

}  // namespace GeoMesh
