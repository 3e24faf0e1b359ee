/*
 * Computes the forces between blocks and rigid faces and keeps the contact history they depend on.
 * Each pass forms the relative displacement of a contact for the cycle, turns it into local axes,
 * updates the stored force elastically, applies the material law and stores the result in global
 * axes for the next cycle. Nodal shares are collected in the shared Rigid_Adds between Begin and
 * Apply, so the passes must run one after another. Contact renewal comes before the forces in
 * CalRigidFaceContactStep, but after them in CalRdEdgeContactForce.
 */
#include "kernel/rigidfaces/rigid_face_contacts.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/node_sums.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/edge_contacts.h"
#include "kernel/contacts/interface_models.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/wall_contacts.h"
#include "kernel/rigidfaces/block_contact_search.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_monitors.h"

namespace {

std::vector<int32_t> Rigid_Spring_List;  // kept between cycles so that it does not reallocate

// The contact forces of the workers, added in thread order after each loop.
kelmor::Ordered_Node_Adds Rigid_Adds;

// The step that turns face velocities into displacements and du back into a velocity for the
// damping. Both uses must agree, so take it from here and not from Time_Step directly.
double Step_Length() {
    return If_Virtural_Mass == 1 ? Virtural_Step : Time_Step;
}

// Local force F (s1, s2, n; compression positive) after the elastic update of the stored
// global force by du.
void Elastic_Update(const double R[9], const double stored[3], const double du[3], double kn, double ks,
                    double F[3]) {
    // The history is kept in global axes and turned into the current frame on each update. With
    // stored force 0, kn 1e6 and du[2] = -0.001 (closing), F[2] becomes +1000, a compression.
    Mat3_Mul_Vec(R, stored, F);
    F[0] -= ks * du[0];
    F[1] -= ks * du[1];
    F[2] -= kn * du[2];
}

// Tension cut-off (brittle) or hold (ideal), then the Coulomb limit. Returns the state.
int32_t Mohr_Coulomb(double F[3], const RigidContactMaterial& m, double area, bool ideal) {
    int32_t state = 0;
    // Tension is negative F[2], so the sign is turned before the comparison with the strength. The
    // brittle law drops the whole force, shear included, and skips the Coulomb limit; the ideal
    // law holds the normal force at the strength and goes on.
    if (-F[2] > m.Tension * area) {
        state = 1;
        if (!ideal) {
            F[0] = F[1] = F[2] = 0.0;
            return state;
        }
        F[2] = -m.Tension * area;
    }
    // Friction adds strength under compression only; in tension the cohesion alone carries shear.
    double cmax = F[2] > 0.0 ? F[2] * m.Friction + m.Cohesion * area : m.Cohesion * area;
    if (cmax < 0.0) cmax = 0.0;
    const double fs = std::sqrt(F[0] * F[0] + F[1] * F[1]);
    // Both shear components shrink by one factor, which keeps the direction. F = (30, 40, 100)
    // with friction 0.3 and cohesion * area 10 gives cmax 40 against fs 50, so the shear becomes
    // (24, 32). State 2 replaces a tension state 1 set above.
    if (fs > cmax && fs > 0.0) {
        F[0] *= cmax / fs;
        F[1] *= cmax / fs;
        state = 2;
    }
    if (cmax == 0.0) F[0] = F[1] = 0.0;
    return state;
}

// Adds to the force handed to the nodes, not to the stored one. If damping entered the history,
// the next elastic update would carry it on as if it were a spring force.
void Add_Damping(const double R[9], const double du[3], double kn, const ContactSpring* s, double out[3]) {
    if (If_ContRiF_Cal_ViscDamp != 1) return;
    double d[3];
    Rigid_Contact_Normal_Damping(R, du, kn, s, d);
    for (int k = 0; k < 3; ++k) out[k] += d[k];
}

// Scheme 1 law on the spring: 1 linear, 3 ideal, other brittle.
void Spring_Law(ContactSpring* s, const double R[9], const double du[3], const RigidFace& face,
                double out[3]) {
    // The global model number takes the place of the spring's own, in step with the global
    // material values set in Rigid_Face_Material.
    const int32_t model = If_Contact_Use_GlobMat == 1 ? GlobMat_Model : s->Model;
    if (model == Interface_Linear)
        Rigid_Spring_Law_Linear(s, R, du, face, out);
    else if (model == Interface_IdealMC)
        Rigid_Spring_Law_IdealMC(s, R, du, face, out);
    else
        Rigid_Spring_Law_BrittleMC(s, R, du, face, out);
}

void Node_Law(const ContactSpring* s, VertexContact& c, const double R[9], const double du[3],
              const RigidFace& face, double out[3]) {
    const int32_t model = If_Contact_Use_GlobMat == 1 ? GlobMat_Model : s->Model;
    if (model == Interface_Linear)
        Rigid_Node_Law_Linear(s, c, R, du, face, out);
    else if (model == Interface_IdealMC)
        Rigid_Node_Law_IdealMC(s, c, R, du, face, out);
    else
        Rigid_Node_Law_BrittleMC(s, c, R, du, face, out);
}

// Displacement of the face at the contact point in this cycle: vertex velocities interpolated
// by the weights (third weight on the mean velocity of a polygon), plus the belt velocity.
void Rigid_Point_Increment(const RigidFaceSet& set, const RigidFace& f, const double w[3], int32_t a,
                           int32_t b, double dt, double out[3]) {
    out[0] = out[1] = out[2] = 0.0;
    if (set.HasMotion == 1) {
        const Vec3& va = f.VertexVelocity[static_cast<std::size_t>(a)];
        const Vec3& vb = f.VertexVelocity[static_cast<std::size_t>(b)];
        for (int k = 0; k < 3; ++k) out[k] = w[0] * va[k] + w[1] * vb[k];
        // Weights (0.2, 0.3, 0.5) on velocities 1, 2 and a mean of 1.5 give 0.2 + 0.6 + 0.75 =
        // 1.55, before the factor dt. For other face types the third weight is ignored.
        if (f.Type == 2) {
            double mean[3] = {0.0, 0.0, 0.0};
            for (const Vec3& v : f.VertexVelocity)
                for (int k = 0; k < 3; ++k) mean[k] += v[k];
            for (int k = 0; k < 3; ++k)
                out[k] += w[2] * mean[k] / static_cast<double>(f.VertexVelocity.size());
        }
        for (int k = 0; k < 3; ++k) out[k] *= dt;
    }
    // Added after the scaling above because it brings its own dt; a belt therefore acts even when
    // no motion condition is set.
    if (set.HasBelt == 1)
        for (int k = 0; k < 3; ++k) out[k] += dt * f.BeltVel[k];
}

// Guards the unchecked indexing that follows. VertexVelocity is read with the same index, so it
// must have as many entries as Vertices.
bool Vertex_Ok(const RigidFace& f, int32_t k) {
    return k >= 0 && static_cast<std::size_t>(k) < f.Vertices.size();
}

// Edge laws on a block-edge / rigid-face-edge contact, with the material of the edge's first
// spring.
void RdEdge_Law_Linear(EdgeSpring& e, RdEdgeContact& c, const double du[3]) {
    double F[3];
    Elastic_Update(c.Frame, c.Force, du, e.SpringA->Kn, e.SpringA->Ks, F);
    Mat3T_Mul_Vec(c.Frame, F, c.Force);
}

void RdEdge_Law_BrittleMC(EdgeSpring& e, RdEdgeContact& c, const double du[3]) {
    double F[3];
    Elastic_Update(c.Frame, c.Force, du, e.SpringA->Kn, e.SpringA->Ks, F);
    Edge_Pair_Strength_Limit(e.SpringA, e.SpringB, false, F);
    Mat3T_Mul_Vec(c.Frame, F, c.Force);
}

void RdEdge_Law_IdealMC(EdgeSpring& e, RdEdgeContact& c, const double du[3]) {
    double F[3];
    Elastic_Update(c.Frame, c.Force, du, e.SpringA->Kn, e.SpringA->Ks, F);
    Edge_Pair_Strength_Limit(e.SpringA, e.SpringB, true, F);
    Mat3T_Mul_Vec(c.Frame, F, c.Force);
}

// 1 linear, 2 brittle, any other ideal.
void RdEdge_Law(EdgeSpring& e, RdEdgeContact& c, const double du[3]) {
    // An unknown model number ends in the ideal law here, whereas Spring_Law and Node_Law fall
    // back to the brittle one.
    const int32_t model = e.SpringA->Model;
    if (model == Interface_Linear)
        RdEdge_Law_Linear(e, c, du);
    else if (model == Interface_BrittleMC)
        RdEdge_Law_BrittleMC(e, c, du);
    else
        RdEdge_Law_IdealMC(e, c, du);
}

// The interval test comes first to keep zero out of the modulo. An interval of 100 renews at
// cycles 100, 200 and so on, not at cycle 0; zero or less switches renewal off.
bool Renewal_Cycle() {
    return Renew_Interval > 0 && Iter_Now > 0 && Iter_Now % Renew_Interval == 0;
}

}  // namespace

void Rigid_Face_Material(const RigidFace& face, double& Kn, double& Kt, double& cohesion, double& tension,
                         double& tanFriction) {
    // Strengths come from the face whenever this setting is on, but stiffnesses need the second
    // setting too; otherwise the caller's Kn and Kt stay. FrictionAngle is in degrees, while the
    // laws work with its tangent.
    if (If_Contact_Use_FaceMat == 1) {
        if (If_Stiff_Use_Set_Value == 1) {
            Kn = face.Kn;
            Kt = face.Kt;
        }
        cohesion = face.Cohesion;
        tension = face.Tension;
        tanFriction = std::tan(face.FrictionAngle * Pi / 180.0);
    }
    // Applied last, so the global material wins when both settings are on.
    if (If_Contact_Use_GlobMat == 1) Global_Contact_Material(Kn, Kt, cohesion, tension, tanFriction);
}

RigidContactMaterial Rigid_Contact_Material(const ContactSpring* s, const RigidFace& face) {
    RigidContactMaterial m{s->Model, s->Kn, s->Ks, s->Tension, s->Cohesion, s->Friction};
    // Stiffens the normal spring as it closes. With NormalDisp at minus half of Kn_Nolinear_Par, f
    // is 0.5 and Kn grows fourfold. The floor of 0.001 avoids a division by zero and caps the
    // factor at 1e6. Face or global stiffness, set below, can still replace this value.
    if (If_Kn_Nolinear == 1 && s->NormalDisp < 0.0) {
        const double f = std::max(1.0 + s->NormalDisp / Kn_Nolinear_Par, 0.001);
        m.Kn = s->Kn / (f * f);
    }
    Rigid_Face_Material(face, m.Kn, m.Ks, m.Cohesion, m.Tension, m.Friction);
    if (If_Contact_Use_GlobMat == 1) m.Model = GlobMat_Model;
    return m;
}

void Rigid_Contact_Normal_Damping(const double R[9], const double du[3], double kn, const ContactSpring* s,
                                  double out[3]) {
    out[0] = out[1] = out[2] = 0.0;
    const double dt = Step_Length();
    if (!(dt > 0.0) || !s || !s->Node) return;
    // The mass must match the step chosen by Step_Length, so both depend on the same switch.
    const double m = If_Virtural_Mass == 1 ? s->Node->VMass() : s->Node->Mass();
    const double mk = m * kn;
    if (!(mk > 0.0)) return;
    // A dashpot with coefficient 2 * c * sqrt(m * kn), acting against the normal velocity du[2] /
    // dt. With c 0.1, m 4, kn 100 and a velocity of 0.5 the force is -2 * 0.1 * 20 * 0.5 = -2.
    // Shear is not damped.
    const double local[3] = {0.0, 0.0, -2.0 * ContRiF_ViscDamp_Coeff * std::sqrt(mk) * du[2] / dt};
    Mat3T_Mul_Vec(R, local, out);
}

void Rigid_Spring_Law_Linear(ContactSpring* s, const double R[9], const double du[3], const RigidFace& face,
                             double out[3]) {
    const RigidContactMaterial m = Rigid_Contact_Material(s, face);
    double F[3];
    // No limit follows, so this law carries tension and shear of any size and leaves RdState
    // alone.
    Elastic_Update(R, s->RdForce, du, m.Kn, m.Ks, F);
    Mat3T_Mul_Vec(R, F, s->RdForce);
    for (int k = 0; k < 3; ++k) out[k] = s->RdForce[k];
    Add_Damping(R, du, m.Kn, s, out);
}

namespace {

void Spring_MC(ContactSpring* s, const double R[9], const double du[3], const RigidFace& face, bool ideal,
               double out[3]) {
    const RigidContactMaterial m = Rigid_Contact_Material(s, face);
    double F[3];
    Elastic_Update(R, s->RdForce, du, m.Kn, m.Ks, F);
    // Half of the node area enters the strengths. Without an area both tension and cohesion
    // strength are zero, which leaves friction alone to hold the contact.
    const double area = s->NodeArea ? 0.5 * *s->NodeArea : 0.0;
    s->RdState = Mohr_Coulomb(F, m, area, ideal);
    Mat3T_Mul_Vec(R, F, s->RdForce);
    for (int k = 0; k < 3; ++k) out[k] = s->RdForce[k];
    Add_Damping(R, du, m.Kn, s, out);
}

void Node_MC(const ContactSpring* s, VertexContact& c, const double R[9], const double du[3],
             const RigidFace& face, int law, double out[3]) {
    const RigidContactMaterial m = Rigid_Contact_Material(s, face);
    double F[3];
    Elastic_Update(R, c.Force, du, m.Kn, m.Ks, F);
    if (law != Interface_Linear) {
        // A vertex has no area of its own, so the face's Extent is split evenly: 2.0 over 4
        // vertices gives 0.5 each. The linear law skips this and leaves State unchanged.
        const double area =
            face.Vertices.empty() ? 0.0 : face.Extent / static_cast<double>(face.Vertices.size());
        c.State = Mohr_Coulomb(F, m, area, law == Interface_IdealMC);
    }
    Mat3T_Mul_Vec(R, F, c.Force);
    for (int k = 0; k < 3; ++k) out[k] = c.Force[k];
    Add_Damping(R, du, m.Kn, s, out);
}

}  // namespace

void Rigid_Spring_Law_BrittleMC(ContactSpring* s, const double R[9], const double du[3],
                                const RigidFace& face, double out[3]) {
    Spring_MC(s, R, du, face, false, out);
}

void Rigid_Spring_Law_IdealMC(ContactSpring* s, const double R[9], const double du[3], const RigidFace& face,
                              double out[3]) {
    Spring_MC(s, R, du, face, true, out);
}

void Rigid_Node_Law_Linear(const ContactSpring* s, VertexContact& c, const double R[9], const double du[3],
                           const RigidFace& face, double out[3]) {
    Node_MC(s, c, R, du, face, Interface_Linear, out);
}

void Rigid_Node_Law_BrittleMC(const ContactSpring* s, VertexContact& c, const double R[9], const double du[3],
                              const RigidFace& face, double out[3]) {
    Node_MC(s, c, R, du, face, Interface_BrittleMC, out);
}

void Rigid_Node_Law_IdealMC(const ContactSpring* s, VertexContact& c, const double R[9], const double du[3],
                            const RigidFace& face, double out[3]) {
    Node_MC(s, c, R, du, face, Interface_IdealMC, out);
}

void CalRigidSpringContactForce() {
    RigidFaceSet& set = Rigid_Face_Set;
    // The list is built serially so that the loop below shares out only springs that touch a rigid
    // face. A spring already in contact with another block (InContact not 0) is left out.
    Rigid_Spring_List.clear();
    for (std::size_t i = 0; i < Spring_Vector.size(); ++i) {
        const ContactSpring* s = Spring_Vector[i];
        if (s->Active == 1 && s->InContact == 0 && s->RdContact == 1)
            Rigid_Spring_List.push_back(static_cast<int32_t>(i));
    }
    const double dt = Step_Length();
    const long count = static_cast<long>(Rigid_Spring_List.size());
    // Opens the collection for the largest possible team, as the loop may use fewer threads but
    // indexes it by thread number.
    Rigid_Adds.Begin(omp_get_max_threads());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        ContactSpring* s =
            Spring_Vector[static_cast<std::size_t>(Rigid_Spring_List[static_cast<std::size_t>(i)])];
        const bool faceOk = s->RdFace >= 0 && static_cast<std::size_t>(s->RdFace) < set.Faces.size();
        const RigidFace* f = faceOk ? &set.Faces[static_cast<std::size_t>(s->RdFace)] : nullptr;
        // The stored face or vertex numbers may no longer fit the current faces, so they are
        // tested before use. A contact that fails is dropped with its force, and a later contact
        // of this spring starts from zero.
        if (s->Elem->Model == Model_None || !f || f->Model == 0 || !Vertex_Ok(*f, s->RdFacet) ||
            !Vertex_Ok(*f, s->RdFacetNext)) {
            s->RdContact = 0;
            for (double& x : s->RdForce) x = 0.0;
            continue;
        }
        double rigid[3], duGlobal[3], du[3], F[3];
        Rigid_Point_Increment(set, *f, s->RdWeights, s->RdFacet, s->RdFacetNext, dt, rigid);
        // Node minus face, so movement of the face towards a resting node loads the contact just
        // as the node's own movement does.
        for (int k = 0; k < 3; ++k) duGlobal[k] = s->Node->DeltDisp()[k] - rigid[k];
        Mat3_Mul_Vec(s->RdFrame, duGlobal, du);
        Spring_Law(s, s->RdFrame, du, *f, F);
        // F acts on the node, and the factor -1 enters it with the sign of the internal force
        // sums.
        Rigid_Adds.Add(omp_get_thread_num(), s->Node, -1.0, F);
    }
    Rigid_Adds.Apply();
}

void CalRigidNodeContactForce() {
    RigidFaceSet& set = Rigid_Face_Set;
    const double dt = Step_Length();
    const long count = static_cast<long>(set.Faces.size());
    Rigid_Adds.Begin(omp_get_max_threads());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        RigidFace& f = set.Faces[static_cast<std::size_t>(i)];
        for (std::size_t v = 0; v < f.VertexContacts.size(); ++v) {
            VertexContact& c = f.VertexContacts[v];
            // Open contacts are passed over unchanged, while a closed one whose partner has become
            // unusable is reset as a whole below, including force and RelDisp.
            if (c.InContact != 1 || c.ElementIndex < 0 || c.ElementFaceIndex < 0) continue;
            BlockElement* e = static_cast<std::size_t>(c.ElementIndex) < Elem_Vector.size()
                                  ? Elem_Vector[static_cast<std::size_t>(c.ElementIndex)]
                                  : nullptr;
            if (f.Model == 0 || !e || e->IfUsed != 1 || e->Model == Model_None ||
                c.ElementFaceIndex >= e->TotalFace) {
                c = VertexContact{};
                continue;
            }
            const ElemFace& face = e->Faces[c.ElementFaceIndex];
            // The first spring of the block face supplies the material, and its node the mass for
            // the damping. It is shared by the vertices touching that face, hence only read.
            const ContactSpring* s = face.Springs()[0];
            if (!s) continue;
            double rigid[3] = {0.0, 0.0, 0.0};
            if (set.HasMotion == 1)
                for (int k = 0; k < 3; ++k) rigid[k] = dt * f.VertexVelocity[v][k];
            if (set.HasBelt == 1)
                for (int k = 0; k < 3; ++k) rigid[k] += dt * f.BeltVel[k];
            double rel[3], du[3], F[3];
            for (int k = 0; k < 3; ++k) {
                double block = 0.0;
                // Block displacement at the touching point, interpolated with the same weights
                // that later share out the force.
                for (int32_t l = 0; l < face.NodeCount; ++l)
                    block += c.Weights[l] * e->Nodes[face.Nodes[l]]->DeltDisp()[k];
                // Vertex minus block, the reverse of the spring scheme, so F is the force on the
                // rigid vertex.
                rel[k] = rigid[k] - block;
                c.RelDisp[k] += rel[k];
            }
            Mat3_Mul_Vec(&face.Frame()[0][0], rel, du);
            Node_Law(s, c, &face.Frame()[0][0], du, f, F);
            // The block receives the opposite of F, and the internal sums turn the sign again, so
            // the weights enter positively here.
            for (int32_t l = 0; l < face.NodeCount; ++l)
                Rigid_Adds.Add(omp_get_thread_num(), e->Nodes[face.Nodes[l]], c.Weights[l], F);
        }
    }
    Rigid_Adds.Apply();
}

void CalRigidFaceContactStep() {
    RigidFaceSet& set = Rigid_Face_Set;
    if (set.Faces.empty() || !Spring_List.first) return;
    // The stored contact forces are about to change, so sums formed from the old ones must not be
    // reused.
    RigidFace_Monitor_Sums_Stale();
    // Existing contacts are updated before new ones are searched, and both before the forces, so a
    // contact found now already acts in this cycle.
    if (Renewal_Cycle()) {
        RigidFace_Update_Block_Contact(set);
        RigidFace_Find_Block_Contact(set);
    }
    if (Block_Rdface_Contact_Scheme != 2) CalRigidSpringContactForce();
    if (Block_Rdface_Contact_Scheme != 1) CalRigidNodeContactForce();
}

void CalRdEdgeContactForce() {
    RigidFaceSet& set = Rigid_Face_Set;
    if (set.Faces.empty() || EdgeSpringArray.empty()) return;
    const double dt = Step_Length();
    const long count = static_cast<long>(EdgeSpringArray.size());
    Rigid_Adds.Begin(omp_get_max_threads());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        EdgeSpring& e = EdgeSpringArray[static_cast<std::size_t>(i)];
        // Both springs are needed: they supply the two end nodes, and the strength limit takes
        // them as a pair.
        if (!e.SpringA || !e.SpringB) continue;
        const BlockElement* own = e.SpringA->Elem;
        if (own->Model == Model_None || own->IfRigid == 1) continue;
        BlockNode* a = e.SpringA->Node;
        BlockNode* b = e.SpringB->Node;
        for (RdEdgeContact& c : e.RdEdgeContacts) {
            if (c.RdFace < 0 || static_cast<std::size_t>(c.RdFace) >= set.Faces.size()) continue;
            const RigidFace& f = set.Faces[static_cast<std::size_t>(c.RdFace)];
            if (f.Model == 0 || !Vertex_Ok(f, c.RdNodeA) || !Vertex_Ok(f, c.RdNodeB)) continue;
            const Vec3& va = f.VertexVelocity[static_cast<std::size_t>(c.RdNodeA)];
            const Vec3& vb = f.VertexVelocity[static_cast<std::size_t>(c.RdNodeB)];
            double duGlobal[3], du[3];
            for (int k = 0; k < 3; ++k) {
                // Block edge minus face edge, each interpolated between its two ends at the
                // crossing point. Only the face part needs dt, since DeltDisp is already a
                // displacement.
                duGlobal[k] = c.WeightA * a->DeltDisp()[k] + c.WeightB * b->DeltDisp()[k] -
                              dt * (c.RdWeightA * va[k] + c.RdWeightB * vb[k]);
                c.RelDisp[k] += duGlobal[k];
            }
            Mat3_Mul_Vec(c.Frame, duGlobal, du);
            RdEdge_Law(e, c, du);
            // The edge force is split by the crossing weights: with 0.25 and 0.75 a force of 100
            // enters the sums as -25 and -75.
            Rigid_Adds.Add(omp_get_thread_num(), a, -c.WeightA, c.Force);
            Rigid_Adds.Add(omp_get_thread_num(), b, -c.WeightB, c.Force);
        }
    }
    Rigid_Adds.Apply();
    // Runs after Apply, outside the parallel loop that walks the contact lists; edges found here
    // first carry force in the next cycle.
    if (If_Renew_Contact == 1 && Renewal_Cycle()) {
        RigidFace_Update_Edge_Contact(set);
        RigidFace_Find_Edge_Contact(set);
    }
}
