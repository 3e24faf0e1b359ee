// Clone nodes and contacts: node groups (element-node occurrences glued into one node) and
// contacts (coincident face pairs joined by breakable springs, with the spring-force groups that
// index them from every occurrence), rebuilt from the topology work area's node lists and faces.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/numbers.h"
#include "runtime/model/model.h"
#include "runtime/model/model_host.h"

namespace DemV {

namespace {

// Packs an occurrence into one map key with the local number in the low eight bits, so local must
// stay below 256 or it would run into the element bits. Element 3, local 5 gives 3 * 256 + 5 =
// 773.
std::uint64_t Key(std::uint32_t elem, unsigned local) {
    return (std::uint64_t(elem) << 8) | local;
}

// Contacts and their spring-force groups, made face pair by face pair.
class ContactBuilder {
public:
    // Serves one rebuild: Add once per face pair, then Finish once. Add gives each occurrence its
    // group number as it first appears; Finish can size the group array only when all of them are
    // known.
    explicit ContactBuilder(ZOzi& m) : m_m(m) {}

    // Makes one contact from a face pair by matching corners on their node number. A pair with a
    // missing element, a negative face number or a face without nodes is passed over silently and
    // leaves no contact.
    void Add(const CFaceInfo& face) {
        const std::uint32_t e1 = face.m_oFirst.m_uElem, e2 = face.m_oSecond.m_uElem;
        if (e1 >= m_m.m_aElems.size() || e2 >= m_m.m_aElems.size()) return;
        CVirtualElem* a = m_m.m_aElems[e1];
        CVirtualElem* b = m_m.m_aElems[e2];
        const int f1 = face.m_oFirst.m_cLocal, f2 = face.m_oSecond.m_cLocal;
        if (!a || !b || f1 < 0 || f2 < 0 || !a->GetFaceNodes(f1) || !b->GetFaceNodes(f2)) return;
        auto* c = new CSimpleContact;
        c->m_nElem1 = e1;
        c->m_nElem2 = e2;
        c->m_nFace1 = static_cast<std::uint8_t>(f1);
        c->m_nFace2 = static_cast<std::uint8_t>(f2);
        const unsigned n1 = std::min(a->GetFaceNodeCount(f1), 4u), n2 = std::min(b->GetFaceNodeCount(f2), 4u);
        // The first face sets the number of springs; corners of the second face that match none of
        // its nodes get no pair.
        c->m_nPairs = static_cast<std::uint8_t>(n1);
        for (unsigned k = 0; k < n1; ++k) {
            const int local1 = a->GetFaceNodes(f1)[k];
            const unsigned node = a->GetNode(local1);
            int local2 = -1;
            // Local numbers differ between the two elements, so the partner is looked up by the
            // shared node; local2 stays -1 when the second face lacks it.
            for (unsigned j = 0; j < n2 && local2 < 0; ++j)
                if (b->GetNode(b->GetFaceNodes(f2)[j]) == node) local2 = b->GetFaceNodes(f2)[j];
            if (local2 < 0) {
                const char* text =
                    "Error: Element faces of a contact does not consistent. Please check your mesh.";
                ModelMessageBox(text);
                ModelOutputText(text);
                // The contact is still made after the message. With four corners on the first face
                // and three on the second, an unmatched k = 3 takes corner 2, the last one.
                local2 = b->GetFaceNodes(f2)[std::min(k, n2 - 1)];  // the pair keeps a node of the face
            }
            c->m_aPair[k][0] = static_cast<std::uint8_t>(local1);
            c->m_aPair[k][1] = static_cast<std::uint8_t>(local2);
            // Both sides are registered here because Finish looks them up with at(), which throws
            // for an occurrence that was never counted.
            Count(e1, static_cast<unsigned>(local1));
            Count(e2, static_cast<unsigned>(local2));
        }
        m_m.m_aContacts.push_back(c);
    }

    // The spring-force groups of the contacts made, one per distinct occurrence.
    void Finish() {
        // Group i belongs to the occurrence at m_order[i]. The loop below walks the whole of
        // m_aContacts, not just what this builder added, so the list has to be empty before the
        // first Add.
        m_m.m_aSprFGroups.assign(m_order.size(), CSpringForceGroup());
        for (std::uint32_t c = 0; c < m_m.m_aContacts.size(); ++c) {
            const CSimpleContact& contact = *m_m.m_aContacts[c];
            for (unsigned k = 0; k < contact.m_nPairs; ++k) {
                Refer(contact.m_nElem1, contact.m_aPair[k][0], c, k, 0);
                Refer(contact.m_nElem2, contact.m_aPair[k][1], c, k, 1);
            }
        }
    }

private:
    void Count(std::uint32_t elem, unsigned local) {
        // The map takes m_order.size() as the number before the key is appended, so number and
        // position agree. A repeated key changes neither container.
        if (m_index.emplace(Key(elem, local), m_order.size()).second) m_order.push_back(Key(elem, local));
    }
    // Enters pair k of contact c in the group of one occurrence; side tells whether that
    // occurrence is the first (0) or second (1) of the pair.
    void Refer(std::uint32_t elem, unsigned local, std::uint32_t c, unsigned k, std::uint8_t side) {
        CSpringForceGroup& g = m_m.m_aSprFGroups[m_index.at(Key(elem, local))];
        g.m_oPos = CNodePos(elem, static_cast<std::int8_t>(local));
        if (g.m_nItems >= 4) return;  // a corner lies on at most three faces
        g.m_aItem[g.m_nItems].m_nContact = c;
        g.m_aItem[g.m_nItems].m_nPair = static_cast<std::uint8_t>(k);
        g.m_aItem[g.m_nItems].m_nSide = side;
        ++g.m_nItems;
    }
    ZOzi& m_m;
    std::unordered_map<std::uint64_t, std::size_t> m_index;
    std::vector<std::uint64_t> m_order;
};

// The recorded maximum only rises here, so a caller starting a rebuild must set its starting value
// first.
void AddNodeGroup(ZOzi& m, const std::vector<CNodePos>& members) {
    CNodeGroup g;
    g.assign(members.begin(), members.end());
    m.m_nMaxCloneGroup = std::max(m.m_nMaxCloneGroup, static_cast<std::int32_t>(g.size()));
    m.m_aNodeGroups.push_back(std::move(g));
}

// Gives -1 for an element that is out of range or null, so callers can compare groups without
// checking the element themselves.
int GroupOf(const ZOzi& m, std::uint32_t elem) {
    return elem < m.m_aElems.size() && m.m_aElems[elem] ? m.m_aElems[elem]->GetGroupNo() : -1;
}

}  // namespace

// Glues every occurrence of a node together, one group per node list. With m_bSharedGroupsOnly
// set, a node used by a single element gets no group; otherwise it gets a group of one.
int ZOzi::SetAllCloneNodes(ZOziAux& aux) {
    m_nMaxCloneGroup = 0;
    m_aNodeGroups.clear();
    for (const CNodePosArray& list : aux.m_aNodeElems)
        if (!m_bSharedGroupsOnly || list.size() > 1) AddNodeGroup(*this, list);
    return 0;
}

// Turns every entry of kind 2 into a contact. Node groups are not built here.
int ZOzi::SetAllContacts(ZOziAux& aux) {
    ReleaseJoins();
    ContactBuilder contacts(*this);
    for (const CFaceInfo& f : aux.m_aFaces)
        if (f.m_cKind == 2) contacts.Add(f);
    contacts.Finish();
    return 0;
}

// Splits the face pairs in two: those flagged in glue join their nodes, the others become
// contacts. glue runs parallel to aux.m_aFaces; an entry past its end counts as not glued.
int ZOzi::SetContacts(std::vector<bool>& glue, ZOziAux& aux) {
    ReleaseJoins();
    ContactBuilder contacts(*this);
    for (std::size_t i = 0; i < aux.m_aFaces.size(); ++i)
        if (aux.m_aFaces[i].m_cKind == 2 && !(i < glue.size() && glue[i])) contacts.Add(aux.m_aFaces[i]);
    contacts.Finish();

    // Glued face pairs join their occurrences; groups merge through forward indices.
    struct Temp {
        // -1 marks a live group; any other value is the index of the group that took over its
        // members.
        int forward = -1;
        std::vector<CNodePos> members;
    };
    std::vector<Temp> groups;
    // Group index of each occurrence, -1 while it has none. Eight places per element means local
    // node numbers must be below 8: element 3, local 5 is at 29.
    std::vector<int> table(m_aElems.size() * 8, -1);
    auto slot = [&](std::uint32_t e, int local) -> int& {
        return table[std::size_t(e) * 8 + std::size_t(local)];
    };
    // Follows forward links to the live group. A non-negative pointTo also redirects the links
    // passed on the way, which shortens later walks. The step limit and the test against start
    // keep a ring of links from looping forever.
    auto root = [&](int g, int pointTo) {
        const int start = g;
        for (std::size_t steps = 0; groups[g].forward >= 0 && steps <= groups.size(); ++steps) {
            const int next = groups[g].forward;
            if (pointTo >= 0 && next != pointTo) groups[g].forward = pointTo;
            if (next == start) {
                groups[next].forward = -1;
                return next;
            }
            g = next;
        }
        return g;
    };
    for (std::size_t i = 0; i < aux.m_aFaces.size(); ++i) {
        const CFaceInfo& face = aux.m_aFaces[i];
        if (face.m_cKind != 2 || !(i < glue.size() && glue[i])) continue;
        const std::uint32_t A = face.m_oFirst.m_uElem, B = face.m_oSecond.m_uElem;
        if (A >= m_aElems.size() || B >= m_aElems.size() || !m_aElems[A] || !m_aElems[B]) continue;
        CVirtualElem* ea = m_aElems[A];
        CVirtualElem* eb = m_aElems[B];
        const int f1 = face.m_oFirst.m_cLocal, f2 = face.m_oSecond.m_cLocal;
        if (f1 < 0 || f2 < 0 || !ea->GetFaceNodes(f1) || !eb->GetFaceNodes(f2)) continue;
        const unsigned n1 = std::min(ea->GetFaceNodeCount(f1), 4u),
                       n2 = std::min(eb->GetFaceNodeCount(f2), 4u);
        for (unsigned j = 0; j < n1; ++j) {
            const int a = ea->GetFaceNodes(f1)[j];
            const unsigned node = ea->GetNode(a);
            int b = -1;
            for (unsigned k = 0; k < n2 && b < 0; ++k)
                if (eb->GetNode(eb->GetFaceNodes(f2)[k]) == node) b = eb->GetFaceNodes(f2)[k];
            if (b < 0) {
                ModelOutputText(
                    tovrix::FormatC("Warning: There is no cooresponding node in elem %d to elem %d face %d "
                                    "node %d (%d). Please check your mesh.",
                                    static_cast<int>(B), static_cast<int>(A), f1, a, static_cast<int>(node))
                        .c_str());
                // Only this corner stays unjoined; the other corners of the face are still glued.
                continue;
            }
            const int ga = slot(A, a), gb = slot(B, b);
            // Four cases follow: neither occurrence grouped makes a new group, one grouped takes
            // in the other, and two different groups merge.
            if (ga < 0 && gb < 0) {
                const int g = static_cast<int>(groups.size());
                groups.push_back(Temp{
                    -1,
                    {CNodePos(A, static_cast<std::int8_t>(a)), CNodePos(B, static_cast<std::int8_t>(b))}});
                slot(A, a) = slot(B, b) = g;
            } else if (ga < 0) {
                const int r = root(gb, -1);
                slot(A, a) = slot(B, b) = r;
                groups[r].members.emplace_back(A, static_cast<std::int8_t>(a));
            } else {
                const int r = root(ga, -1);
                slot(A, a) = r;
                if (gb < 0) {
                    slot(B, b) = r;
                    groups[r].members.emplace_back(B, static_cast<std::int8_t>(b));
                } else {
                    const int h = root(gb, r);
                    // Equal roots mean an earlier face already joined the two, as when glued faces
                    // close a ring around an edge; adding them again would duplicate members.
                    if (h != r) {
                        groups[h].forward = r;
                        // Moves group h into r and repoints its slots. If group 0 holds p, q and
                        // group 1 holds s, t, gluing q to s leaves 0 with p, q, s, t and 1 empty
                        // with forward 0. As h differs from r, the vector being walked is not the
                        // one growing.
                        for (const CNodePos& p : groups[h].members) {
                            groups[r].members.push_back(p);
                            slot(p.m_uElem, p.m_cLocal) = r;
                        }
                        groups[h].members.clear();
                    }
                }
            }
        }
    }
    m_aNodeGroups.clear();
    m_nMaxCloneGroup = 0;
    // Merged groups are skipped here. An occurrence touched by no glued face is in no group at
    // all.
    for (const Temp& g : groups)
        if (g.forward < 0 && !g.members.empty()) AddNodeGroup(*this, g.members);
    return 0;
}

// Makes contacts only between groupA and groupB, in either order, or inside one group when both
// are equal. Nodes are then glued so that just those interfaces can open.
int ZOzi::SetContactsByTwoGrp(ZOziAux& aux, int groupA, int groupB) {
    ReleaseJoins();
    ContactBuilder contacts(*this);
    for (const CFaceInfo& f : aux.m_aFaces) {
        if (f.m_cKind != 2) continue;
        const int g1 = GroupOf(*this, f.m_oFirst.m_uElem), g2 = GroupOf(*this, f.m_oSecond.m_uElem);
        if ((g1 == groupA && g2 == groupB) || (g1 == groupB && g2 == groupA)) contacts.Add(f);
    }
    contacts.Finish();
    // Keeps the maximum at one or more even if no node group follows; AddNodeGroup raises it from
    // there.
    if (groupA == groupB) m_nMaxCloneGroup = 1;
    for (const CNodePosArray& list : aux.m_aNodeElems) {
        if (list.size() < 2) continue;
        if (groupA == groupB) {
            // A node whose occurrences all lie in the group stays unglued, so its elements can
            // part. One that also touches another group is glued whole.
            const bool other = std::any_of(list.begin(), list.end(), [&](const CNodePos& p) {
                return GroupOf(*this, p.m_uElem) != groupA;
            });
            if (other) AddNodeGroup(*this, list);
            continue;
        }
        // Each side is glued within itself but not to the other. For groups 1 and 2, occurrences
        // in 1, 1, 2 give one group of two, and the single occurrence in 2 gets none.
        std::vector<CNodePos> inA, inB;
        bool neither = false;
        for (const CNodePos& p : list) {
            const int g = GroupOf(*this, p.m_uElem);
            if (g == groupA) {
                inA.push_back(p);
            } else if (g == groupB) {
                inB.push_back(p);
            } else {
                // One occurrence in a third group keeps the whole list glued, so the partial
                // halves are dropped and the walk can stop.
                neither = true;
                break;
            }
        }
        if (neither) {
            AddNodeGroup(*this, list);
            continue;
        }
        if (inA.size() > 1) AddNodeGroup(*this, inA);
        if (inB.size() > 1) AddNodeGroup(*this, inB);
    }
    return 0;
}

int ZOzi::SetAllCloneNodes() {
    return SetAllCloneNodes(OwnWorkArea());
}

int ZOzi::SetAllContacts() {
    return SetAllContacts(OwnWorkArea());
}

// The searches run only on the call that creates the area. Later calls reuse the result, so a
// changed mesh is not seen while m_pAux is set.
ZOziAux& ZOzi::OwnWorkArea() {
    if (!m_pAux) {
        m_pAux = std::make_unique<ZOziAux>();
        FindIdenticalNodes(*m_pAux);
        FindIdenticalFacesByGrp(*m_pAux);
    }
    return *m_pAux;
}

// Combines the user's choices into one glue table. No choices at all means no contacts and nodes
// glued by SetAllCloneNodes.
int ZOzi::ApplyCloneNodesAndContacts(const std::vector<CContactChoice>& sets) {
    ZOziAux& aux = OwnWorkArea();
    if (sets.empty()) {
        ReleaseJoins();
        return SetAllCloneNodes(aux);
    }
    // Kind 0 wins wherever it stands in the list, so it is looked for before any other choice is
    // applied.
    for (const CContactChoice& s : sets)
        if (s.m_cKind == 0) return SetAllContacts(aux);
    // Everything starts glued and choices only clear flags, so their effects add up and none can
    // glue a pair again.
    std::vector<bool> glue(aux.m_aFaces.size(), true);
    bool groupsApplied = false;
    for (const CContactChoice& s : sets) {
        if (s.m_cKind == 1 || s.m_cKind == 2) {
            // Order matters here: kind 1 after an earlier kind 1 or 2 is ignored, while kind 2
            // after kind 1 still applies.
            if (s.m_cKind == 1 && groupsApplied) continue;
            for (std::size_t i = 0; i < aux.m_aFaces.size(); ++i) {
                const CFaceInfo& f = aux.m_aFaces[i];
                if (f.m_cKind != 2) continue;
                const int g1 = GroupOf(*this, f.m_oFirst.m_uElem), g2 = GroupOf(*this, f.m_oSecond.m_uElem);
                // Kind 1 opens every pair between different groups; kind 2 opens the pairs between
                // its two groups, or inside one group if both are the same.
                const bool hit = s.m_cKind == 1 ? g1 != g2
                                                : (g1 == s.m_iGroupA && g2 == s.m_iGroupB) ||
                                                      (g1 == s.m_iGroupB && g2 == s.m_iGroupA);
                if (hit) glue[i] = false;
            }
            groupsApplied = true;
        } else if (s.m_cKind == 3) {
            // Kind 3 names faces by index in aux.m_aFaces; indices out of range or of another kind
            // are ignored.
            for (std::uint32_t i : s.m_aFaces)
                if (i < aux.m_aFaces.size() && aux.m_aFaces[i].m_cKind == 2) glue[i] = false;
        }
    }
    return SetContacts(glue, aux);
}

}  // namespace DemV
