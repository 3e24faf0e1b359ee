/*
 * Creates contact springs at the nodes of open element faces and keeps the structures that refer
 * to them consistent. A pool owns the records; the face slots, the linked list, the flat vector,
 * the sibling links and the edge springs hold plain pointers to them. Springs start either on
 * faces already free or on faces broken open later, and both ways fill the face slots before edge
 * springs and sibling links are made from them. Creation extends the list but not the vector, so
 * Rebuild_Spring_Vector has to follow a batch of new springs. Freeing clears references first and
 * destroys records after.
 */
#include "kernel/contacts/contact_spring.h"

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/record_links.h"
#include "kernel/blocks/record_pool.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"

namespace {

// Built on first use and shared by all routines here; records from it go back through Destroy or
// DestroyAll, not delete.
RecordPool<ContactSpring, 4096>& Spring_Pool() {
    static RecordPool<ContactSpring, 4096> pool;
    return pool;
}

template <class T>
void Release(std::vector<T>& v) {
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<T>().swap(v);
}

bool Eligible(const BlockElement* e) {
    return e->IfUsed == 1 && e->IfRigid == 0 && e->Model != 0;
}

// A new spring at face position i of the element's face, on the list, in its face slot.
ContactSpring* New_Face_Spring(BlockElement* e, int32_t f, int32_t i, int32_t model) {
    ElemFace& face = e->Faces[f];
    ContactSpring* s = ContactSpring_New();
    s->Active = 1;
    s->Model = model;
    s->Node = e->Nodes[face.Nodes[i]];
    // A pointer into the face's area array, not a copy, so that storage must outlive the spring.
    s->NodeArea = &face.Mut().NodeArea[i];
    s->Elem = e;
    s->Face = f;
    s->HydroSupport = -1;
    if (Config_JSSDM == 1) s->Jssdm = std::make_unique<JssdmState>();
    face.Set_Spring(i, s);
    Spring_List_Append(s);
    return s;
}

// Closes a ring over the face's springs: with four nodes the edges are 0-1, 1-2, 2-3 and 3-0. The
// slots must be filled before the call, since the pointers are copied as they stand.
void Append_Edge_Springs(const ElemFace& face) {
    const int32_t n = face.NodeCount;
    for (int32_t k = 0; k < n; ++k) {
        EdgeSpring edge;
        edge.SpringA = face.Springs()[k];
        edge.SpringB = face.Springs()[(k + 1) % n];
        edge.NodeA = face.Nodes[k];
        edge.NodeB = face.Nodes[(k + 1) % n];
        EdgeSpringArray.push_back(std::move(edge));
    }
}

void Add_Sibling(ContactSpring* s, ContactSpring* p) {
    // Room for three siblings; a further one is dropped silently.
    if (s->SiblingCount < 3) s->Siblings[s->SiblingCount++] = p;
}

// Links every pair of joint faces of the element that share an element node.
void Link_Sibling_Pairs(BlockElement* e) {
    for (int32_t a = 0; a < e->TotalFace; ++a) {
        const ElemFace& fa = e->Faces[a];
        if (fa.IfFree != 1) continue;
        for (int32_t b = a + 1; b < e->TotalFace; ++b) {
            const ElemFace& fb = e->Faces[b];
            if (fb.IfFree != 1) continue;
            // Matches by node, not by position in the face. Two open faces with a common edge
            // match at its two nodes, giving two linked pairs; where three open faces meet at a
            // corner, each spring there gets two siblings.
            for (int32_t i = 0; i < fa.NodeCount; ++i)
                for (int32_t j = 0; j < fb.NodeCount; ++j) {
                    if (fa.Nodes[i] != fb.Nodes[j]) continue;
                    ContactSpring* s = fa.Springs()[i];
                    ContactSpring* p = fb.Springs()[j];
                    if (!s || !p) continue;
                    Add_Sibling(s, p);
                    Add_Sibling(p, s);
                }
        }
    }
}

}  // namespace

const BlockElement* Spring_Step_Target(const ContactSpring* s) {
    // A bound target is returned as it is; the model and rigid tests apply to candidates only.
    if (s->TargetElem) return s->TargetElem;
    for (const BlockElement* c : s->Candidates)
        if (c && c->Model != 0 && !c->IfRigid) return c;
    return nullptr;
}

// Resets only the Rd fields, UdmP, the fracture energies and the candidate list. List links,
// siblings, target and stiffness keep their values, so this alone does not turn a used record into
// a new one.
ContactSpring* ContactSpring_Construct(ContactSpring* s) {
    s->RdContact = 0;
    for (double& w : s->RdWeights) w = 0.0;
    s->RdFacet = 0;
    s->RdFacetNext = 1;
    s->RdFace = -1;
    for (double& f : s->RdForce) f = 0.0;
    s->RdState = 0;
    for (double& f : s->RdFrame) f = 0.0;
    for (double& u : s->UdmP) u = 0.0;
    s->FracEnergyI = s->FracEnergyII = 0.0;
    s->Candidates.clear();
    return s;
}

ContactSpring* ContactSpring_New() {
    ContactSpring* s = Spring_Pool().Create();
    // Creator values that differ from zero.
    s->BrokenIter = s->CrackIter = -1;
    s->TargetFace = -1;
    s->Kn = s->Ks = -1.0;
    s->Friction = s->Cohesion = s->Tension = -1.0;
    s->CohesionInit = s->TensionInit = 0.0;
    s->HydroSupport = -1;
    return ContactSpring_Construct(s);
}

void Spring_List_Append(ContactSpring* s) {
    ++Total_Spring_Num;
    s->Id = Total_Spring_Num;
    s->Next = nullptr;
    // The count is already raised, so 1 means this is the first spring; it then becomes both ends
    // of the list.
    if (Total_Spring_Num == 1 || !Spring_List.last) {
        s->Prev = nullptr;
        Spring_List.first = Spring_List.last = s;
        return;
    }
    s->Prev = Spring_List.last;
    Spring_List.last->Next = s;
    Spring_List.last = s;
}

void Spring_Delete(ContactSpring* s) {
    // An unbound spring has TargetFace -1, which must not be used as an index.
    if (s->TargetElem && s->TargetFace >= 0 && s->TargetFace < s->TargetElem->TotalFace) {
        ElemFace& tf = s->TargetElem->Faces[s->TargetFace];
        for (int32_t k = 0; k < tf.NodeCount; ++k)
            if (ContactSpring* p = tf.Springs()[k]) {
                p->InContact = 0;
                p->TargetElem = nullptr;
            }
    }
    // No sibling or edge spring keeps a reference to the freed record.
    for (int32_t k = 0; k < s->SiblingCount; ++k)
        if (ContactSpring* p = s->Siblings[k]) {
            // Closes the gap in place: siblings {a, s, b} become {a, b, null} with count 2.
            int32_t kept = 0;
            for (int32_t m = 0; m < p->SiblingCount; ++m)
                if (p->Siblings[m] != s) p->Siblings[kept++] = p->Siblings[m];
            for (int32_t m = kept; m < p->SiblingCount; ++m) p->Siblings[m] = nullptr;
            p->SiblingCount = kept;
        }
    std::erase_if(EdgeSpringArray, [s](const EdgeSpring& e) { return e.SpringA == s || e.SpringB == s; });
    for (auto it = Spring_Vector.begin(); it != Spring_Vector.end(); ++it)
        if (*it == s) {
            Spring_Vector.erase(it);
            break;
        }
    // Unlinking has to come before Destroy, as the record itself is part of the list.
    Record_List_Unlink(Spring_List, s);
    Spring_Pool().Destroy(s);
    --Total_Spring_Num;
}

void Rebuild_Spring_Vector() {
    Spring_Vector.clear();
    // A negative count cast to size_t would ask for an enormous reservation.
    Spring_Vector.reserve(static_cast<std::size_t>(Total_Spring_Num > 0 ? Total_Spring_Num : 0));
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) Spring_Vector.push_back(s);
}

void Link_Element_Siblings(BlockElement* e) {
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        ElemFace& face = e->Faces[f];
        if (face.IfFree != 1) continue;
        for (int32_t k = 0; k < face.NodeCount; ++k)
            if (ContactSpring* s = face.Springs()[k]) {
                // Link_Sibling_Pairs only appends, so without this reset old links would be
                // entered twice and use up the three places.
                s->SiblingCount = 0;
                for (auto& p : s->Siblings) p = nullptr;
            }
    }
    Link_Sibling_Pairs(e);
}

void CreateSpringsOnFreeFaces() {
    EdgeSpringArray.clear();  // the edge springs are rebuilt from the first entry
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Eligible(e)) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            ElemFace& face = e->Faces[f];
            // Closed faces and slots past NodeCount are cleared too, so no slot keeps an older
            // pointer.
            for (int32_t k = 0; k < Max_Face_Node; ++k) face.Set_Spring(k, nullptr);
            if (face.IfFree != 1) continue;
            for (int32_t i = 0; i < face.NodeCount; ++i) New_Face_Spring(e, f, i, 1);
            if (If_Cal_EE_Contact == 1 && face.NodeCount > 0) Append_Edge_Springs(face);
        }
        Link_Sibling_Pairs(e);
    }
}

// Opens one face and gives it springs of model 2. It does not test whether the face is already
// open; its callers here pass closed faces only, as a second call would replace the springs in the
// slots with new ones.
void BreakElementFace(BlockElement* e, int32_t f) {
    // Logged as Id - 1, the form in which RestoreBrokenFaces reads it back as a position in
    // Elem_Vector.
    BrokenFaceElems.push_back(e->Id - 1);
    BrokenFaceIndices.push_back(f);
    ElemFace& face = e->Faces[f];
    // Must be set before the siblings are linked, because linking skips faces whose IfFree is not
    // 1.
    face.IfFree = 1;
    face.IfBroken = 1;
    for (int32_t k = 0; k < Max_Face_Node; ++k) face.Set_Spring(k, nullptr);
    const double* n = face.Frame()[2];
    for (int32_t i = 0; i < face.NodeCount; ++i) {
        ContactSpring* s = New_Face_Spring(e, f, i, 2);
        double d[3];
        for (int j = 0; j < 3; ++j) d[j] = s->Node->Coord()[j] - e->Centroid[j];
        // Distance from centroid to node along the face normal; the stiffness divides by it, so
        // the centroid must lie off the face plane.
        const double h = std::fabs(d[0] * n[0] + d[1] * n[1] + d[2] * n[2]);
        const double area = *s->NodeArea;
        // Overwrites the -1 set at creation. With Bulk 2e9, area 0.01 and h 0.5 this gives 2e9 *
        // 10 * 0.01 / 0.5 * 0.5 = 2e8.
        s->Kn = e->Bulk * 10.0 * area / h * 0.5;
        s->Ks = e->Shear * 10.0 * area / h * 0.5;
        s->Friction = s->Cohesion = s->Tension = 0.0;
        // Adds to what the node already holds, so several broken faces at one node sum up.
        s->Node->VMass() += s->Kn;
    }
    if (If_Cal_EE_Contact == 1 && face.NodeCount > 0) Append_Edge_Springs(face);
    // Relinks the whole element, since springs on its other open faces gain siblings at the shared
    // nodes.
    Link_Element_Siblings(e);
}

void AutoCreateFaceContacts() {
    for (BlockElement* e : Elem_Vector) {
        if (e->IfUsed != 1 || e->Model == 0 || e->IfRigid != 0 || e->TotalFace < 1) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            if (face.IfFree != 0) continue;
            bool brk;
            // A face without a neighbour breaks only when the setting asks for it; one with a
            // neighbour breaks when that neighbour has model 0, whatever the setting.
            if (!face.NeighborElem || face.NeighborFace == -1)
                brk = If_Auto_Create_Contact[1] == 1;
            else
                brk = face.NeighborElem->Model == 0;
            if (!brk) continue;
            e->IfFaceBroken = 1;
            BreakElementFace(e, f);
        }
    }
    Rebuild_Spring_Vector();
}

BlockElement* Face_To_Break_Again(int32_t pos, int32_t f) {
    if (pos < 0 || static_cast<std::size_t>(pos) >= Elem_Vector.size()) return nullptr;
    BlockElement* e = Elem_Vector[static_cast<std::size_t>(pos)];
    // The IfFree test also makes a face logged twice break only once.
    if (!e || f < 0 || f >= e->TotalFace || e->Faces[f].IfFree != 0) return nullptr;
    return e;
}

void RestoreBrokenFaces() {
    // BreakElementFace appends to these same logs, so the size is read afresh and access is by
    // index; iterators could be invalidated. The loop still ends, because each break uses up a
    // closed face and entries for open ones are skipped.
    for (std::size_t i = 0; i < BrokenFaceElems.size(); ++i) {
        // An entry without a face index becomes -1, which Face_To_Break_Again rejects.
        const int32_t f = i < BrokenFaceIndices.size() ? BrokenFaceIndices[i] : -1;
        BlockElement* e = Face_To_Break_Again(BrokenFaceElems[i], f);
        if (!e) continue;
        e->IfFaceBroken = 1;
        BreakElementFace(e, f);
    }
    Rebuild_Spring_Vector();
}

void Free_Spring_Records() {
    // Faces keep no reference to freed springs.
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        for (int32_t f = 0; f < e->TotalFace && e->Faces; ++f)
            for (int32_t k = 0; k < Max_Face_Node; ++k) e->Faces[f].Set_Spring(k, nullptr);
    Spring_Pool().DestroyAll();
    Spring_List = {};
    Total_Spring_Num = 0;
    Release(Spring_Vector);
    Release(EdgeSpringArray);
}

void Free_All_Springs() {
    Free_Spring_Records();
    Release(BrokenFaceElems);
    Release(BrokenFaceIndices);
}

void Free_All_Edge_Springs() {
    Release(EdgeSpringArray);
}

void Contacts_Reset_To_Load() {
    Free_All_Springs();
    Free_All_Edge_Springs();
}

// The reference points into the record itself; for one stored in EdgeSpringArray, adding or
// erasing entries can invalidate it.
std::vector<EdgeContact>& EdgeSpring_GetContactList(EdgeSpring& s) {
    return s.EdgeContacts;
}

std::vector<RdEdgeContact>& EdgeSpring_GetRigidFaceContactList(EdgeSpring& s) {
    return s.RdEdgeContacts;
}
