// The stiffness and dashpots that the contacts of blocks with rigid faces put at block nodes, for
// the nodal bound of the time step and for the virtual masses. The faces themselves move by
// prescribed velocities, so a contact loads block nodes only: a spring contact (scheme 1) its own
// node, a vertex contact (scheme 2) the nodes of the touched block face by its weights, an edge
// contact the two nodes of the block edge by its edge weights.
#include "kernel/rigidfaces/rigid_face_time_step.h"

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/node_step_sums.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_contacts.h"

namespace {

// The largest absolute row sum of R^T diag(ks, ks, kn) R, R the contact frame (rows t1, t2, n): the
// Gershgorin share of one contact at a node it loads with weight 1. max(kn, ks) for a frame along
// the axes; a frame that is not a rotation (not yet set) gives the bound sqrt(3) max(kn, ks).
double Frame_Row_Sum(const double R[9], double kn, double ks) {
    const double d[3] = {ks, ks, kn};
    double norm = 0.0;
    for (int r = 0; r < 9; ++r) norm += R[r] * R[r];
    if (!(std::fabs(norm - 3.0) < 1e-6)) return std::sqrt(3.0) * std::fmax(kn, ks);
    double largest = 0.0;
    for (int i = 0; i < 3; ++i) {
        double row = 0.0;
        for (int j = 0; j < 3; ++j) {
            double kij = 0.0;
            for (int k = 0; k < 3; ++k) kij += R[3 * k + i] * d[k] * R[3 * k + j];
            row += std::fabs(kij);
        }
        largest = std::fmax(largest, row);
    }
    return largest;
}

// The viscous normal damping of a contact whose normal stiffness is kn and whose law reads the mass
// of the spring's node: c = 2 xi sqrt(m kn), 0 while it is off.
double Contact_Dashpot(const ContactSpring* s, double kn) {
    if (If_ContRiF_Cal_ViscDamp != 1 || !s || !s->Node) return 0.0;
    const double m = If_Virtural_Mass == 1 ? s->Node->VMass() : s->Node->Mass();
    const double mk = m * kn;
    return mk > 0.0 ? 2.0 * std::fabs(ContRiF_ViscDamp_Coeff) * std::sqrt(mk) : 0.0;
}

bool Spring_Can_Touch(const ContactSpring* s) {
    return s && s->Active == 1 && s->InContact == 0 && s->Node && s->Elem && s->Elem->IfUsed == 1 &&
           s->Elem->Model != Model_None && s->Elem->IfRigid == 0;
}

const RigidFace* Live_Face(const RigidFaceSet& set, int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= set.Faces.size()) return nullptr;
    const RigidFace& f = set.Faces[static_cast<std::size_t>(index)];
    return f.Model != 0 ? &f : nullptr;
}

// The live face whose own stiffness is the largest (it rules the material of a contact still to
// come when the faces give the stiffness); null without a live face.
const RigidFace* Stiffest_Face(const RigidFaceSet& set) {
    const RigidFace* best = nullptr;
    for (const RigidFace& f : set.Faces)
        if (f.Model != 0 && (!best || std::fmax(f.Kn, f.Kt) > std::fmax(best->Kn, best->Kt))) best = &f;
    return best;
}

// Scheme 1: every spring that the spring law loads or that the finder may yet bring onto a face.
// A spring in contact takes its frame; one without a contact the bound of any frame along its
// normal and shear stiffness (the contact a renewal makes within the run has it).
void Spring_Contact_Sums(const RigidFaceSet& set, NodeStepSums& sums) {
    const RigidFace* stiffest = Stiffest_Face(set);
    if (!stiffest) return;
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (!Spring_Can_Touch(s)) continue;
        const RigidFace* f = s->RdContact == 1 ? Live_Face(set, s->RdFace) : nullptr;
        const RigidContactMaterial m = Rigid_Contact_Material(s, f ? *f : *stiffest);
        if (!(m.Kn > 0.0) && !(m.Ks > 0.0)) continue;
        const double kn = std::fmax(m.Kn, 0.0), ks = std::fmax(m.Ks, 0.0);
        sums.AddStiffness(s->Node, f ? Frame_Row_Sum(s->RdFrame, kn, ks) : std::fmax(kn, ks));
        sums.AddDashpot(s->Node, Contact_Dashpot(s, kn));
    }
}

// Scheme 2: each vertex in contact with a block face loads the face's nodes l by w_l F, F from the
// weighted motion sum_m w_m u_m: row sum |w_l| sum_m |w_m| at node l.
void Vertex_Contact_Sums(const RigidFaceSet& set, NodeStepSums& sums) {
    for (const RigidFace& f : set.Faces) {
        if (f.Model == 0) continue;
        for (const VertexContact& c : f.VertexContacts) {
            if (c.InContact != 1 || c.ElementIndex < 0 || c.ElementFaceIndex < 0) continue;
            if (static_cast<std::size_t>(c.ElementIndex) >= Elem_Vector.size()) continue;
            const BlockElement* e = Elem_Vector[static_cast<std::size_t>(c.ElementIndex)];
            if (!e || e->IfUsed != 1 || e->Model == Model_None || c.ElementFaceIndex >= e->TotalFace)
                continue;
            const ElemFace& face = e->Faces[c.ElementFaceIndex];
            const ContactSpring* s = face.Springs()[0];
            if (!s) continue;  // the law passes it over
            const RigidContactMaterial m = Rigid_Contact_Material(s, f);
            const double kn = std::fmax(m.Kn, 0.0), ks = std::fmax(m.Ks, 0.0);
            const double k = Frame_Row_Sum(&face.Frame()[0][0], kn, ks);
            const double dashpot = Contact_Dashpot(s, kn);
            const int32_t count = face.NodeCount < 4 ? face.NodeCount : 4;
            double weights = 0.0;
            for (int32_t l = 0; l < count; ++l) weights += std::fabs(c.Weights[l]);
            for (int32_t l = 0; l < count; ++l) {
                const BlockNode* n = e->Nodes[face.Nodes[l]];
                sums.AddStiffness(n, k * std::fabs(c.Weights[l]) * weights);
                sums.AddDashpot(n, dashpot * std::fabs(c.Weights[l]) * weights);
            }
        }
    }
}

// Block edges crossing face edges (while their law runs): the edge's first spring gives the
// stiffness, the edge weights spread it on the edge's two nodes.
void Edge_Contact_Sums(const RigidFaceSet& set, NodeStepSums& sums) {
    if (If_Cal_BlkEdge_RdfaceEdge_Contact != 1) return;
    for (const EdgeSpring& e : EdgeSpringArray) {
        if (!e.SpringA || !e.SpringB || e.RdEdgeContacts.empty()) continue;
        const BlockElement* own = e.SpringA->Elem;
        if (!own || own->Model == Model_None || own->IfRigid == 1) continue;
        const double kn = std::fmax(e.SpringA->Kn, 0.0), ks = std::fmax(e.SpringA->Ks, 0.0);
        for (const RdEdgeContact& c : e.RdEdgeContacts) {
            if (!Live_Face(set, c.RdFace)) continue;
            const double k = Frame_Row_Sum(c.Frame, kn, ks);
            const double weights = std::fabs(c.WeightA) + std::fabs(c.WeightB);
            sums.AddStiffness(e.SpringA->Node, k * std::fabs(c.WeightA) * weights);
            sums.AddStiffness(e.SpringB->Node, k * std::fabs(c.WeightB) * weights);
        }
    }
}

}  // namespace

void RigidFace_Node_Step_Sums(NodeStepSums& sums) {
    const RigidFaceSet& set = Rigid_Face_Set;
    // The contact step runs only with faces and springs (CalRigidFaceContactStep).
    if (set.Faces.empty() || !Spring_List.first) return;
    if (Block_Rdface_Contact_Scheme != 2) Spring_Contact_Sums(set, sums);
    if (Block_Rdface_Contact_Scheme != 1) Vertex_Contact_Sums(set, sums);
    Edge_Contact_Sums(set, sums);
}
