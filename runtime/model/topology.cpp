// Topology work-area operations of the runtime model.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "runtime/model/model.h"

namespace DemV {

namespace {

// Two face records are equal when their first three sorted nodes agree; a three-node record s
// equals a four-node record q when it matches (q0,q1,q2), (q0,q2,q3) or (q1,q2,q3).
bool SameFace(const CFaceInfo& a, const CFaceInfo& b) {
    const std::int32_t* s = a.m_aiNode;
    const std::int32_t* q = b.m_aiNode;
    if (a.m_cCount == b.m_cCount) return s[0] == q[0] && s[1] == q[1] && s[2] == q[2];
    if (a.m_cCount > b.m_cCount) std::swap(s, q);
    return (s[0] == q[0] && s[1] == q[1] && s[2] == q[2]) || (s[0] == q[0] && s[1] == q[2] && s[2] == q[3]) ||
           (s[0] == q[1] && s[1] == q[2] && s[2] == q[3]);
}

void SetBit(std::vector<std::uint8_t>& masks, const CNodePos& side) {
    masks[side.m_uElem] |= static_cast<std::uint8_t>(1u << side.m_cLocal);
}

void ClearBit(std::vector<std::uint8_t>& masks, const CNodePos& side) {
    masks[side.m_uElem] &= static_cast<std::uint8_t>(~(1u << side.m_cLocal));
}

}  // namespace

int ZOzi::FindIdenticalNodes(ZOziAux& aux) {
    const std::size_t nodeCount = m_aNodes.size();
    // Each node's list sized exactly from a first count: no list grows through smaller blocks.
    std::vector<std::uint32_t> uses(nodeCount, 0);
    for (CVirtualElem* elem : m_aElems) {
        if (!elem) continue;
        const unsigned* nodes = elem->GetNode();
        for (unsigned j = 0; j < elem->GetNodeCount(); ++j)
            if (nodes[j] < nodeCount) ++uses[nodes[j]];
    }
    aux.m_aNodeElems.clear();
    aux.m_aNodeElems.shrink_to_fit();
    aux.m_aNodeElems.resize(nodeCount);
    for (std::size_t n = 0; n < nodeCount; ++n) aux.m_aNodeElems[n].reserve(uses[n]);
    uses = std::vector<std::uint32_t>{};
    for (std::size_t i = 0; i < m_aElems.size(); ++i) {
        CVirtualElem* elem = m_aElems[i];
        if (!elem) continue;
        const unsigned* nodes = elem->GetNode();
        for (unsigned j = 0; j < elem->GetNodeCount(); ++j)
            if (nodes[j] < nodeCount)  // a reference beyond the node array is not listed
                aux.m_aNodeElems[nodes[j]].push_back(
                    CNodePos(static_cast<std::uint32_t>(i), static_cast<std::int8_t>(j)));
    }
    return 0;
}

namespace {

// The face records of FindIdenticalFacesByGrp, with the chains of the records listed under each
// smallest node in flat arrays of Index (32 bits where the face count fits).
template <class Index>
void MatchFaces(const ZOzi& model, ZOziAux& aux, std::size_t faceBound) {
    const std::size_t elemCount = model.m_aElems.size();
    const std::size_t nodeCount = model.m_aNodes.size();
    // The records listed under each smallest node, in the order listed: a chain through
    // nextAtNode from firstAtNode to lastAtNode (None ends it).
    constexpr Index None = static_cast<Index>(-1);
    std::vector<Index> firstAtNode(nodeCount, None), lastAtNode(nodeCount, None), nextAtNode;
    nextAtNode.reserve(faceBound);
    std::deque<CFaceInfo>& faces = aux.m_aFaces;

    auto is3D = [&model](std::uint32_t e) { return model.m_aElems[e]->GetDim() == 3; };
    auto group = [&model](std::uint32_t e) { return model.m_aElems[e]->GetGroupNo(); };

    for (std::size_t i = 0; i < elemCount; ++i) {
        CVirtualElem* elem = model.m_aElems[i];
        if (!elem) continue;
        const std::uint32_t ei = static_cast<std::uint32_t>(i);
        const unsigned* nodes = elem->GetNode();
        for (unsigned f = 0; f < elem->GetFaceCount(); ++f) {
            // a. The face's distinct nodes, ascending.
            CFaceInfo rec;
            const unsigned faceNodes = std::min(elem->GetFaceNodeCount(static_cast<int>(f)), 4u);
            bool valid = true;
            for (unsigned k = 0; k < faceNodes; ++k) {
                const unsigned node = nodes[elem->GetFaceNodes(static_cast<int>(f), static_cast<int>(k))];
                if (node >= nodeCount) {
                    valid = false;  // a face on a node beyond the node array is left out
                    break;
                }
                const std::int32_t n = static_cast<std::int32_t>(node);
                std::int32_t* end = rec.m_aiNode + rec.m_cCount;
                std::int32_t* at = std::lower_bound(rec.m_aiNode, end, n);
                if (at != end && *at == n) continue;
                std::copy_backward(at, end, end + 1);
                *at = n;
                ++rec.m_cCount;
            }
            if (!valid || rec.m_cCount == 0) continue;
            if (rec.m_cCount < 4) rec.m_aiNode[rec.m_cCount] = -1;
            const CNodePos side(ei, static_cast<std::int8_t>(f));
            rec.m_oFirst = side;

            // b. The first equal record listed under the smallest node.
            const std::size_t at = static_cast<std::size_t>(rec.m_aiNode[0]);
            Index found = firstAtNode[at];
            while (found != None && !SameFace(rec, faces[found])) found = nextAtNode[found];
            if (found == None) {
                // f. A new single face, listed last.
                rec.m_cKind = 1;
                const Index index = static_cast<Index>(faces.size());
                faces.push_back(rec);
                nextAtNode.resize(static_cast<std::size_t>(index) + 1, None);
                if (lastAtNode[at] == None)
                    firstAtNode[at] = index;
                else
                    nextAtNode[lastAtNode[at]] = index;
                lastAtNode[at] = index;
                continue;
            }
            CFaceInfo& s = faces[found];
            const CNodePos other = s.m_oFirst;
            const bool sameGroup = group(ei) == group(other.m_uElem);
            if (rec.m_cCount < s.m_cCount) {
                // c. A smaller face against a larger one: a pair record of its own.
                rec.m_cKind = 2;
                rec.m_oSecond = other;
                faces.push_back(rec);
                if (sameGroup && is3D(ei)) SetBit(aux.m_aHiddenFace, side);
            } else if (s.m_cCount < rec.m_cCount) {
                // d. The stored face is the smaller one: it pairs, the new face takes its place.
                s.m_cKind = 2;
                s.m_oSecond = side;
                if (sameGroup && is3D(other.m_uElem)) SetBit(aux.m_aHiddenFace, other);
                // It keeps the stored face's place in the list.
                rec.m_cKind = 1;
                const Index index = static_cast<Index>(faces.size());
                faces.push_back(rec);
                nextAtNode.resize(static_cast<std::size_t>(index) + 1, None);
                nextAtNode[index] = nextAtNode[found];
                if (firstAtNode[at] == found) firstAtNode[at] = index;
                if (lastAtNode[at] == found) lastAtNode[at] = index;
                // The record before the stored one now points to the new one.
                for (Index k = firstAtNode[at]; k != None && k != index; k = nextAtNode[k])
                    if (nextAtNode[k] == found) {
                        nextAtNode[k] = index;
                        break;
                    }
            } else {
                // e. Equal faces pair.
                s.m_cKind = 2;
                s.m_oSecond = side;
                if (sameGroup) {
                    if (is3D(other.m_uElem)) SetBit(aux.m_aHiddenFace, other);
                    if (is3D(ei)) SetBit(aux.m_aHiddenFace, side);
                }
            }
        }
    }
    // The records stay with the model: no room beyond them.
    faces.shrink_to_fit();
}

}  // namespace

int ZOzi::FindIdenticalFacesByGrp(ZOziAux& aux) {
    const std::size_t elemCount = m_aElems.size();
    for (auto* masks : {&aux.m_aHiddenFace, &aux.m_aDrawFace, &aux.m_aElemFlag, &aux.m_aNodeSide,
                        &aux.m_aElemCut, &aux.m_aElemShow})
        masks->assign(elemCount, 0);
    // The records of an earlier mesh go before the new ones are made.
    std::deque<CFaceInfo>().swap(aux.m_aFaces);
    std::size_t faceBound = 0;
    for (const CVirtualElem* elem : m_aElems)
        if (elem) faceBound += elem->GetFaceCount();
    if (faceBound < static_cast<std::size_t>(UINT32_MAX))
        MatchFaces<std::uint32_t>(*this, aux, faceBound);
    else
        MatchFaces<std::size_t>(*this, aux, faceBound);
    return 0;
}

namespace {

// A face pair whose sides still name elements of the current mesh and work area.
bool PairFits(const CFaceInfo& face, std::size_t elemCount, const ZOziAux& aux) {
    const std::size_t limit = std::min(elemCount, aux.m_aHiddenFace.size());
    return face.m_cKind == 2 && face.m_oFirst.m_uElem < limit && face.m_oSecond.m_uElem < limit &&
           face.m_oFirst.m_cLocal >= 0 && face.m_oFirst.m_cLocal < 8 && face.m_oSecond.m_cLocal >= 0 &&
           face.m_oSecond.m_cLocal < 8;
}

}  // namespace

int ZOzi::RefreshIdenticalFacesByGrp_del(ZOziAux& aux) {
    for (const CFaceInfo& face : aux.m_aFaces) {
        if (!PairFits(face, m_aElems.size(), aux)) continue;
        if (m_aElems[face.m_oFirst.m_uElem]->GetGroupNo() == m_aElems[face.m_oSecond.m_uElem]->GetGroupNo())
            SetBit(aux.m_aHiddenFace, face.m_oFirst);
        else
            ClearBit(aux.m_aHiddenFace, face.m_oFirst);
    }
    return 0;
}

int ZOzi::RefreshIdenticalFacesByVisibility(ZOziAux& aux) {
    for (const CFaceInfo& face : aux.m_aFaces) {
        if (!PairFits(face, m_aElems.size(), aux) || aux.m_aElemFlag.size() < aux.m_aHiddenFace.size())
            continue;
        if (aux.m_aElemFlag[face.m_oFirst.m_uElem] == aux.m_aElemFlag[face.m_oSecond.m_uElem] &&
            m_aElems[face.m_oFirst.m_uElem]->GetDim() == 3)
            SetBit(aux.m_aHiddenFace, face.m_oFirst);
        else
            ClearBit(aux.m_aHiddenFace, face.m_oFirst);
    }
    return 0;
}

namespace {

// A group number outside the group array counts as visible, and so does a tag outside the table.
bool GroupVisible(const CGroupArray& groups, int group) {
    return group < 0 || static_cast<std::size_t>(group) >= groups.size() || groups[group].m_bShow != 0;
}

bool TagVisible(const CTagArray& tags, int tag) {
    return tag < 0 || static_cast<std::size_t>(tag) >= tags.size() || tags[tag].m_bShow != 0;
}

}  // namespace

int ZOzi::GenFacesByVisibility(ZOziAux& aux) {
    std::fill(aux.m_aDrawFace.begin(), aux.m_aDrawFace.end(), 0);
    const std::size_t limit = std::min(m_aElems.size(), aux.m_aDrawFace.size());
    auto visible = [&](const CNodePos& side) {
        return GroupVisible(m_aGroups, m_aElems[side.m_uElem]->GetGroupNo());
    };
    auto fits = [&](const CNodePos& side) {
        return side.m_uElem < limit && side.m_cLocal >= 0 && side.m_cLocal < 8;
    };
    for (const CFaceInfo& face : aux.m_aFaces) {
        if (face.m_cKind == 2) {
            if (!fits(face.m_oFirst) || !fits(face.m_oSecond)) continue;
            const bool first = visible(face.m_oFirst);
            const bool second = visible(face.m_oSecond);
            if (first != second) SetBit(aux.m_aDrawFace, first ? face.m_oFirst : face.m_oSecond);
        } else if (face.m_cKind == 1 && fits(face.m_oFirst) && visible(face.m_oFirst)) {
            SetBit(aux.m_aDrawFace, face.m_oFirst);
        }
    }
    FindElemCut(aux);
    return 0;
}

int ZOzi::GenFacesByDifGrp(ZOziAux& aux) {
    const std::size_t limit =
        std::min({m_aElems.size(), aux.m_aElemShow.size(), aux.m_aDrawFace.size(), aux.m_aHiddenFace.size()});
    for (std::size_t i = 0; i < limit; ++i) {
        CVirtualElem* elem = m_aElems[i];
        if (!elem) {
            aux.m_aElemShow[i] = 0;
            aux.m_aDrawFace[i] = 0;
            continue;
        }
        const bool tagShown = TagVisible(*m_pTags, elem->m_iTag);
        if (elem->GetDim() > 0) {
            const bool shown = tagShown && GroupVisible(m_aGroups, elem->GetGroupNo());
            aux.m_aElemShow[i] = shown ? 1 : 0;
            aux.m_aDrawFace[i] = shown ? static_cast<std::uint8_t>(~aux.m_aHiddenFace[i]) : 0;
        } else {
            auto* par = static_cast<CElemPar*>(elem);
            aux.m_aElemShow[i] = tagShown ? 1 : 0;
            std::uint8_t draw = 0;
            const int* groups = par->GetNodeGrpNo();
            for (unsigned j = 0; j < par->GetNodeCount() && j < 8; ++j)
                if (GroupVisible(m_aGroups, groups[j])) draw |= static_cast<std::uint8_t>(1u << j);
            aux.m_aDrawFace[i] = draw;
        }
    }
    return 0;
}

int ZOzi::FindElemCut(ZOziAux& aux) {
    if (aux.m_aElemCut.empty()) return 0;
    const double* n = aux.m_vSectionNormal;
    if (aux.m_cSection == 0 || (n[0] == 0 && n[1] == 0 && n[2] == 0)) {
        std::fill(aux.m_aElemCut.begin(), aux.m_aElemCut.end(), 0);
        return 0;
    }
    const double* p = aux.m_ptSection;
    const std::size_t limit =
        std::min({m_aElems.size(), aux.m_aElemCut.size(), aux.m_aNodeSide.size(), aux.m_aDrawFace.size()});
    int oneSided = 0;
    for (std::size_t i = 0; i < limit; ++i) {
        CVirtualElem* elem = m_aElems[i];
        if (!elem) continue;
        const unsigned* nodes = elem->GetNode();
        std::uint8_t sides = aux.m_aNodeSide[i];
        bool above = false;
        bool below = false;
        for (unsigned j = 0; j < elem->GetNodeCount() && j < 8; ++j) {
            if (nodes[j] >= m_aNodes.size()) continue;  // a reference beyond the node array takes no side
            const real3<double>& x = m_aNodes[nodes[j]];
            const double d = n[0] * (x.x - p[0]) + n[1] * (x.y - p[1]) + n[2] * (x.z - p[2]);
            const auto bit = static_cast<std::uint8_t>(1u << j);
            if (d >= 0) {
                sides |= bit;
                above = true;
            } else {
                sides &= static_cast<std::uint8_t>(~bit);
                below = true;
            }
        }
        aux.m_aNodeSide[i] = sides;
        aux.m_aElemCut[i] = (above && below) ? 1 : 0;
        if (!below) aux.m_aDrawFace[i] = 0;
        if (!(above && below)) ++oneSided;
    }
    return oneSided;
}

}  // namespace DemV
