// Topology edits of the selected elements: splitting into simplices by fixed tables, refinement
// of triangles and quadrilaterals through the face adjacency, and extraction of solid faces as
// 2-D elements. Every element made here leaves in positive orientation.
#include <algorithm>
#include <array>

#include "meshing/mesh/mesh_budget.h"
#include "meshing/mesh/mesh_edit.h"
#include "meshing/mesh/mesh_measure.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/model/random.h"

namespace GeoMesh {

namespace {

// One way to cut an element into pieces. Each used row of nodes holds the parent's local corner
// numbers for one piece, width of them; rows past pieces and the fourth column of a triangle row
// are zero filler and must not be read.
struct SplitTable {
    int pieces;
    int width;
    int nodes[5][4];
};

// [type][table]: quadrilateral, wedge, pyramid, hexahedron.
const SplitTable kQuadSplit[2] = {{2, 3, {{0, 1, 2}, {2, 3, 0}}}, {2, 3, {{0, 1, 3}, {1, 2, 3}}}};
// The base is cut along corners 0-2 in the first table and 1-3 in the second; both pieces keep the
// apex, corner 4.
const SplitTable kPyramidSplit[2] = {{2, 4, {{0, 1, 2, 4}, {0, 2, 3, 4}}},
                                     {2, 4, {{0, 1, 3, 4}, {1, 2, 3, 4}}}};
// The two tables put opposite diagonals on each of the three quadrilateral sides: 1-3, 2-3 and 1-5
// in the first, 0-4, 0-5 and 2-4 in the second.
const SplitTable kWedgeSplit[2] = {{3, 4, {{0, 1, 2, 3}, {3, 4, 5, 1}, {1, 2, 3, 5}}},
                                   {3, 4, {{0, 1, 2, 4}, {3, 4, 5, 0}, {4, 0, 2, 5}}}};
// Four pieces cut off alternate corners and the fifth is the tetrahedron left in the middle. The
// first table cuts off 0, 2, 5 and 7, the second 1, 3, 4 and 6, so each face gets the other
// diagonal.
const SplitTable kHexSplit[2] = {
    {5, 4, {{0, 1, 4, 3}, {2, 1, 3, 6}, {5, 4, 1, 6}, {7, 4, 6, 3}, {4, 1, 3, 6}}},
    {5, 4, {{1, 0, 5, 2}, {3, 0, 2, 7}, {4, 0, 5, 7}, {6, 5, 7, 2}, {5, 2, 7, 0}}}};

// Null means that the type cannot be split, which callers also use as their filter. The table
// number is used as an index unchecked, so it must be 0 or 1.
const SplitTable* SplitTableOf(int type, int table) {
    switch (type) {
        case ELEM_QUAD:
            return &kQuadSplit[table];
        case ELEM_WEDGE:
            return &kWedgeSplit[table];
        case ELEM_PYRAMID:
            return &kPyramidSplit[table];
        case ELEM_HEX:
            return &kHexSplit[table];
        default:
            return nullptr;
    }
}

// The kernels index corners and coordinates without checks, so an element has to pass here first:
// exactly the node count of its type, and every index inside the node store.
bool WellFormed(const CMeshing& m, const MeshElem& e) {
    if (static_cast<int>(e.nodes.size()) != ElemNodeCount(e.type)) return false;
    for (int n : e.nodes)
        if (n < 0 || static_cast<std::size_t>(n) >= m.m_vNodes.size()) return false;
    return true;
}

// A new element of the parent's group, tag and radius.
void FillChild(CMeshing& m, MeshElem& child, const MeshElem& parent, int type,
               std::initializer_list<int> nodes) {
    child.type = type;
    child.tag = parent.tag;
    child.group = parent.group;
    child.radius = parent.radius;
    child.nodes.assign(nodes);
    // Orientation comes last because it needs the type and the node list in place.
    OrientElemPositive(m, child);
}

}  // namespace

int CMeshing::SplitMesh(int iType) {
    if (m_vNodes.empty() || m_vElems.empty()) return 0;
    std::vector<std::uint64_t> list;
    if (SelectedStoreElements(*this, list) < 0) return -1;
    // Summed as a double so that a huge selection cannot overflow an int before the budget has
    // been asked; the cast to int happens only after it agrees.
    double pieces = 0;
    std::vector<std::uint64_t> splittable;
    for (std::uint64_t i : list) {
        const MeshElem& e = m_vElems[i];
        // Table 0 serves for counting whichever table is used later, since both tables of a type
        // have the same number of pieces.
        const SplitTable* t = SplitTableOf(e.type, 0);
        if (!t || !WellFormed(*this, e)) continue;
        splittable.push_back(i);
        pieces += t->pieces;
    }
    if (!MeshBudgetAllows(0, pieces)) return -1;
    SplitMeshKernel(splittable, static_cast<int>(pieces), iType);
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

// Expects well-formed, splittable elements and count equal to the sum of their pieces: a
// hexahedron and a quadrilateral need 5 + 2 = 7. A larger count would leave blank elements at the
// end of the store.
int CMeshing::SplitMeshKernel(const std::vector<std::uint64_t>& elems, int count, int iType) {
    Kernel_Srand_From_Clock();
    if (elems.empty() || count <= 0) return 0;
    std::size_t slot = m_vElems.size();
    // All the room is made before the loop, because parent and child are both references into this
    // vector and growth inside the loop would invalidate them.
    m_vElems.resize(slot + static_cast<std::size_t>(count));
    for (std::uint64_t i : elems) {
        // Types 1 and 2 fix the table for the whole call; any other value draws one for each
        // element with even odds.
        int table = iType == 1 ? 0 : iType == 2 ? 1 : -1;
        if (table < 0) table = GetRandomValue("uniform", 0, 1) < 0.5 ? 0 : 1;
        const MeshElem& parent = m_vElems[i];
        const SplitTable* t = SplitTableOf(parent.type, table);
        if (!t) continue;
        const int type = parent.type == ELEM_QUAD ? ELEM_TRIANGLE : ELEM_TET;
        for (int p = 0; p < t->pieces && slot < m_vElems.size(); ++p, ++slot) {
            MeshElem& child = m_vElems[slot];
            child.type = type;
            child.tag = parent.tag;
            child.group = parent.group;
            child.radius = parent.radius;
            child.nodes.resize(t->width);
            for (int k = 0; k < t->width; ++k) child.nodes[k] = parent.nodes[t->nodes[p][k]];
            OrientElemPositive(*this, child);
        }
    }
    // The parents go only now: their indices refer to the store as it was, and the children were
    // copied from them.
    DeleteMeshKernel(elems);
    MarkChanged();
    if (IfMerge) FormNodeArrayForSearch();
    return 0;
}

int CMeshing::RefineMesh(int sType) {
    std::vector<std::uint64_t> list;
    if (SelectedStoreElements(*this, list) < 0) return -1;
    if (sType == 2) {
        ShowErrorMessage("Error! Solid elements cannot be refined; nothing has been changed.");
        return -1;
    }
    std::vector<std::uint64_t> surface;
    for (std::uint64_t i : list) {
        const MeshElem& e = m_vElems[i];
        if ((e.type == ELEM_TRIANGLE || e.type == ELEM_QUAD) && WellFormed(*this, e)) surface.push_back(i);
    }
    if (sType != 1 || surface.empty()) return 0;
    // At most four midpoints and six children per element, and five pieces per replaced neighbour.
    const double n = static_cast<double>(surface.size());
    // Ten elements, for example, ask for 40 nodes and 60 + 200 = 260 elements. Parents that will
    // be deleted are not subtracted.
    if (!MeshBudgetAllows(4 * n, 6 * n + 5 * 4 * n)) return -1;
    // The kernel finds shared edges through m_vFaceIds and m_vFaces, so this has to run before it.
    FindIndiFaceForElems();
    Refine2DMeshKernel(surface);
    // By now the list also holds the neighbours that the kernel replaced, so they are deleted
    // along with the selected elements.
    DeleteMeshKernel(surface);
    MarkChanged();
    FormNodeArrayForSearch();
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

// Appends the new elements but deletes nothing; instead it adds each replaced neighbour to elems,
// and the caller must delete that whole list. Indices below N stay valid throughout.
int CMeshing::Refine2DMeshKernel(std::vector<std::uint64_t>& elems) {
    const std::size_t N = m_vElems.size();
    std::vector<char> flagged(N, 0);
    for (std::uint64_t i : elems)
        if (i < N) flagged[i] = 1;
    std::vector<int> midpoint(m_vFaces.size(), -1);
    // Face id of edge k, which runs from corner k to corner k + 1, or -1 when the element has no
    // usable id there.
    auto faceId = [&](const MeshElem& e, int k) {
        const int id = k < static_cast<int>(e.m_vFaceIds.size()) ? e.m_vFaceIds[k] : -1;
        return id >= 0 && static_cast<std::size_t>(id) < midpoint.size() ? id : -1;
    };
    auto newMidpoint = [&](int a, int b) {
        // The node is appended before p and q are bound, since growing the vector would leave
        // earlier references dangling. Halving before adding keeps very large coordinates from
        // overflowing.
        MeshNode& node = m_vNodes.emplace_back();
        const MeshNode &p = m_vNodes[a], &q = m_vNodes[b];
        node.x = p.x / 2 + q.x / 2;
        node.y = p.y / 2 + q.y / 2;
        node.z = p.z / 2 + q.z / 2;
        return static_cast<int>(m_vNodes.size() - 1);
    };
    // Midpoints of the listed elements: one per distinct edge; an edge without a face id (a third
    // owner of an edge) gets one of its own.
    std::vector<std::array<int, 4>> mids(elems.size());
    std::size_t children = 0;
    for (std::size_t li = 0; li < elems.size(); ++li) {
        const MeshElem& e = m_vElems[elems[li]];
        const int edges = e.type == ELEM_TRIANGLE ? 3 : 4;
        children += e.type == ELEM_TRIANGLE ? 4 : 6;
        for (int k = 0; k < edges; ++k) {
            const int a = e.nodes[k], b = e.nodes[(k + 1) % edges];
            const int id = faceId(e, k);
            if (id < 0) {
                mids[li][k] = newMidpoint(a, b);
            } else {
                // The first listed owner of an edge makes the midpoint and later ones reuse it, so
                // both sides share a single node.
                if (midpoint[id] < 0) midpoint[id] = newMidpoint(a, b);
                mids[li][k] = midpoint[id];
            }
        }
    }
    std::size_t slot = m_vElems.size();
    m_vElems.resize(slot + children);
    for (std::size_t li = 0; li < elems.size(); ++li) {
        const MeshElem parent = m_vElems[elems[li]];
        const std::vector<int>& p = parent.nodes;
        const std::array<int, 4>& mm = mids[li];
        auto child = [&](std::initializer_list<int> nodes) {
            FillChild(*this, m_vElems[slot++], parent, ELEM_TRIANGLE, nodes);
        };
        if (parent.type == ELEM_TRIANGLE) {
            child({p[0], mm[0], mm[2]});
            child({p[1], mm[1], mm[0]});
            child({p[2], mm[2], mm[1]});
            child({mm[0], mm[1], mm[2]});
        } else {
            // Four corner triangles, then the inner quadrilateral of midpoints cut along
            // mm[0]-mm[2]: six children, matching the count reserved above.
            child({p[0], mm[0], mm[3]});
            child({p[1], mm[1], mm[0]});
            child({p[2], mm[2], mm[1]});
            child({p[3], mm[3], mm[2]});
            child({mm[0], mm[1], mm[2]});
            child({mm[2], mm[3], mm[0]});
        }
    }
    // Unlisted triangles and quadrilaterals with midpoints on their edges are replaced by pieces
    // that use them.
    for (std::size_t l = 0; l < N; ++l) {
        if (flagged[l]) continue;
        const int type = m_vElems[l].type;
        if ((type != ELEM_TRIANGLE && type != ELEM_QUAD) || !WellFormed(*this, m_vElems[l])) continue;
        const int n = type == ELEM_TRIANGLE ? 3 : 4;
        int hanging[4], count = 0, m[4] = {-1, -1, -1, -1};
        for (int k = 0; k < n; ++k) {
            const int id = faceId(m_vElems[l], k);
            if (id >= 0 && midpoint[id] >= 0) {
                hanging[count++] = k;
                m[k] = midpoint[id];
            }
        }
        if (count == 0) continue;
        // A copy, not a reference: add grows m_vElems and may move its storage.
        const MeshElem parent = m_vElems[l];
        const std::vector<int>& p = parent.nodes;
        // Corner and edge numbers wrap around the element, so each pattern is written once
        // relative to a start edge j. In a quadrilateral with j = 3, P(j + 2) is p[1].
        auto P = [&](int k) { return p[((k % n) + n) % n]; };
        auto M = [&](int k) { return m[((k % n) + n) % n]; };
        auto add = [&](int t, std::initializer_list<int> nodes) {
            MeshElem e;
            FillChild(*this, e, parent, t, nodes);
            m_vElems.push_back(std::move(e));
        };
        if (type == ELEM_TRIANGLE) {
            if (count == 1) {
                const int j = hanging[0];
                // Joins the midpoint to the opposite corner.
                add(ELEM_TRIANGLE, {P(j + 2), P(j), M(j)});
                add(ELEM_TRIANGLE, {P(j + 2), M(j), P(j + 1)});
            } else if (count == 2) {
                // The first edge is the one the second follows around the element.
                const int j = (hanging[0] == 0 && hanging[1] == 2) ? 2 : hanging[0];
                add(ELEM_TRIANGLE, {M(j), P(j + 1), M(j + 1)});
                add(ELEM_QUAD, {P(j), M(j), M(j + 1), P(j + 2)});
            } else {
                add(ELEM_TRIANGLE, {p[0], m[0], m[2]});
                add(ELEM_TRIANGLE, {p[1], m[1], m[0]});
                add(ELEM_TRIANGLE, {p[2], m[2], m[1]});
                add(ELEM_TRIANGLE, {m[0], m[1], m[2]});
            }
        } else {
            if (count == 1) {
                const int j = hanging[0];
                // Three triangles fan out from the single midpoint.
                add(ELEM_TRIANGLE, {P(j + 3), P(j), M(j)});
                add(ELEM_TRIANGLE, {P(j + 1), P(j + 2), M(j)});
                add(ELEM_TRIANGLE, {P(j + 2), P(j + 3), M(j)});
            } else if (count == 2 && hanging[1] - hanging[0] == 2) {
                const int j = hanging[0];
                add(ELEM_QUAD, {P(j), M(j), M(j + 2), P(j + 3)});
                add(ELEM_QUAD, {M(j), P(j + 1), P(j + 2), M(j + 2)});
            } else if (count == 2) {
                // Edges 0 and 3 are adjacent across the wrap, so j becomes 3 and the shared corner
                // P(j + 1) is p[0].
                const int j = (hanging[0] == 0 && hanging[1] == 3) ? 3 : hanging[0];
                add(ELEM_TRIANGLE, {P(j), M(j), P(j + 3)});
                add(ELEM_TRIANGLE, {M(j), P(j + 1), M(j + 1)});
                add(ELEM_TRIANGLE, {M(j + 1), P(j + 2), P(j + 3)});
                add(ELEM_TRIANGLE, {M(j), M(j + 1), P(j + 3)});
            } else if (count == 3) {
                // Exactly one of the four entries is -1 here, so the search ends inside the array.
                int j = 0;
                while (m[j] >= 0) ++j;  // the edge without a midpoint runs from a to b
                add(ELEM_TRIANGLE, {M(j + 1), P(j + 2), M(j + 2)});
                add(ELEM_TRIANGLE, {M(j + 2), P(j + 3), M(j + 3)});
                add(ELEM_TRIANGLE, {M(j + 1), M(j + 2), M(j + 3)});
                add(ELEM_QUAD, {P(j), P(j + 1), M(j + 1), M(j + 3)});
            } else {
                for (int k = 0; k < 4; ++k) add(ELEM_TRIANGLE, {M(k), P(k + 1), M(k + 1)});
                add(ELEM_QUAD, {m[0], m[1], m[2], m[3]});
            }
        }
        // Safe for the mids lookup, as the loops over elems are finished; unflagged elements are
        // met once, so no index is listed twice.
        elems.push_back(l);
    }
    return 0;
}

// Turns the picked faces of tetrahedra, wedges and hexahedra into triangles and quadrilaterals;
// other picks are skipped. When none qualifies, the result is still 0 and no element is removed,
// even with erase set.
int CMeshing::ExtractMesh(bool erase, bool hasGroup, const std::string& group) {
    if (m_vNodes.empty() || m_vElems.empty()) return 0;
    CSelections selection;
    const bool have = m_pDoc && m_pDoc->CopyCurrentSelection(selection);
    if (have && selection.m_eType != CSelections::SEL_FACES) {
        ShowErrorMessage("Only face selection is allowed, please check!");
        return -1;
    }
    // The selection step for its checks (a model in step with the store); the faces are read
    // from the copy.
    MeshSelection picked;
    if (have && SelectElements(picked) == kSelectRefused) return -1;
    std::vector<std::pair<std::size_t, int>> pairs;
    if (have)
        for (const CNodePos& pos : selection) {
            if (pos.m_uElem >= m_vElems.size()) continue;
            const MeshElem& e = m_vElems[pos.m_uElem];
            if (e.type != ELEM_TET && e.type != ELEM_WEDGE && e.type != ELEM_HEX) continue;
            if (pos.m_cLocal < 0 || pos.m_cLocal >= GetElemFaceNum(e.type) || !WellFormed(*this, e)) continue;
            pairs.emplace_back(pos.m_uElem, pos.m_cLocal);
        }
    if (!pairs.empty() && MeshBudgetAllows(0, static_cast<double>(pairs.size()))) {
        const std::uint64_t g = hasGroup ? GroupIndex(group) : 0;
        const std::size_t before = m_vElems.size();
        // Grown once up front, because src and e below both refer into this vector.
        m_vElems.resize(before + pairs.size());
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            const MeshElem& src = m_vElems[pairs[k].first];
            const int f = pairs[k].second;
            const int corners = GetElemFaceNodeNum(src.type, f);
            MeshElem& e = m_vElems[before + k];
            e.type = corners == 3 ? ELEM_TRIANGLE : ELEM_QUAD;
            for (int c = 0; c < corners; ++c)
                e.nodes.push_back(src.nodes[GetElemFaceNodeLocalID(src.type, f, c)]);
            // Without a given group each face keeps that of its solid, while the tag is always the
            // current one.
            e.group = hasGroup ? g : src.group;
            e.tag = m_iCurTag;
            OrientElemPositive(*this, e);
        }
        // Drops every earlier element, not just the sources of the faces: with 8 elements and 3
        // faces, the store grows to 11 and the last 3 remain. It must follow the loop, which still
        // reads the solids.
        if (erase) m_vElems.erase(m_vElems.begin(), m_vElems.begin() + static_cast<std::ptrdiff_t>(before));
        MarkChanged();
    }
    if (IfMerge) FormNodeArrayForSearch();
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

}  // namespace GeoMesh
