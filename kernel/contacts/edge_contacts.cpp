/*
 * Computes the forces of edge-to-edge contacts once per cycle. Each contact record of an edge
 * spring takes the same path: the relative movement of the two edges comes from the nodes'
 * DeltDisp, is turned into the contact frame, passes the law chosen by the first spring's Model,
 * and the resulting force is spread over four nodes. Node forces are collected per thread in
 * Edge_Adds and applied after the parallel loop. While If_Renew_Contact is 1, a record's geometry
 * is refreshed, or the record erased, right after its force was computed.
 */
#include "kernel/contacts/edge_contacts.h"

#include <omp.h>

#include <atomic>
#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/constitutive_models.h"
#include "kernel/blocks/node_sums.h"
#include "kernel/contacts/contact_search.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/interface_models.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"

namespace {

// The edge contact forces of the workers, added in thread order after the loop.
kelmor::Ordered_Node_Adds Edge_Adds;

// End springs of neighbouring edges are shared between threads: strengths and failure states
// are written atomically; a state is set only where it was 0.
void Lose_Strength(ContactSpring* s, int32_t state) {
    std::atomic_ref<double>(s->Tension).store(0.0, std::memory_order_relaxed);
    std::atomic_ref<double>(s->Cohesion).store(0.0, std::memory_order_relaxed);
    // The exchange succeeds only from 0, so a spring marked 1 by tension keeps that mark when a
    // shear failure tries to write 2.
    int32_t intact = 0;
    std::atomic_ref<int32_t>(s->BrokenTypeNow)
        .compare_exchange_strong(intact, state, std::memory_order_relaxed);
}

// Used by the ideal law: the failure is recorded but the strengths stay, so the spring goes on
// carrying its limit.
void Mark_State(ContactSpring* s, int32_t state) {
    int32_t intact = 0;
    std::atomic_ref<int32_t>(s->BrokenTypeNow)
        .compare_exchange_strong(intact, state, std::memory_order_relaxed);
}

// Atomic because another thread may be zeroing the same strength in Lose_Strength.
double Read(const double& v) {
    return std::atomic_ref<const double>(v).load(std::memory_order_relaxed);
}

// The elastic trial force of one contact in its frame, with the stiffness of the edge's first
// spring.
void Edge_Trial_Force(const EdgeSpring& e, const EdgeContact& c, const double du[3], double F[3]) {
    const ContactSpring* A = e.SpringA;
    // c.Force is kept in global axes and F is local. A negative du[2] means closing: with Kn = 1e6
    // and du[2] = -1e-5, F[2] grows by 10, which is compression.
    Mat3_Mul_Vec(c.Frame, c.Force, F);
    F[0] -= A->Ks * du[0];
    F[1] -= A->Ks * du[1];
    F[2] -= A->Kn * du[2];
}

void Edge_Law_Linear(EdgeSpring& e, EdgeContact& c, const double du[3]) {
    double F[3];
    Edge_Trial_Force(e, c, du, F);
    // Stored in global axes again, so the force stays valid when UpdateEdgeContact replaces the
    // frame.
    Mat3T_Mul_Vec(c.Frame, F, c.Force);
}

void Edge_Law_BrittleMC(EdgeSpring& e, EdgeContact& c, const double du[3]) {
    double F[3];
    Edge_Trial_Force(e, c, du, F);
    Edge_Pair_Strength_Limit(e.SpringA, e.SpringB, false, F);
    Mat3T_Mul_Vec(c.Frame, F, c.Force);
}

void Edge_Law_IdealMC(EdgeSpring& e, EdgeContact& c, const double du[3]) {
    double F[3];
    Edge_Trial_Force(e, c, du, F);
    Edge_Pair_Strength_Limit(e.SpringA, e.SpringB, true, F);
    Mat3T_Mul_Vec(c.Frame, F, c.Force);
}

// The law of the edge's first spring: 1 linear, 3 ideal, any other brittle.
void Edge_Law(EdgeSpring& e, EdgeContact& c, const double du[3]) {
    const int32_t model = e.SpringA->Model;
    if (model == Interface_Linear)
        Edge_Law_Linear(e, c, du);
    else if (model == Interface_IdealMC)
        Edge_Law_IdealMC(e, c, du);
    else
        Edge_Law_BrittleMC(e, c, du);
}

bool Element_Off(const BlockElement* e) {
    return !e || e->Model == Model_None || e->IfRigid == 1;
}

}  // namespace

// Example with area 1, Tension 10, Cohesion 5, Friction 0.5 and F = (6, 8, 4): no tension failure,
// cmax = 4 * 0.5 + 5 = 7, shear 10 is above it, so F becomes (4.2, 5.6, 4). In the brittle case
// the strengths are then 0, and the next call is left with friction alone.
void Edge_Pair_Strength_Limit(ContactSpring* A, ContactSpring* B, bool ideal, double F[3]) {
    const double area = A->NodeArea ? 0.5 * *A->NodeArea : 0.0;
    const double tension = Read(A->Tension), cohesion = Read(A->Cohesion);
    if (-F[2] > tension * area) {
        if (!ideal) {
            F[0] = F[1] = F[2] = 0.0;
            Lose_Strength(A, 1);
            Lose_Strength(B, 1);
            return;
        }
        // The ideal law goes on to the shear check with F[2] no longer compressive, so only
        // cohesion counts there.
        F[2] = -tension * area;
        Mark_State(A, 1);
        Mark_State(B, 1);
    }
    double cmax = F[2] > 0.0 ? F[2] * A->Friction + cohesion * area : cohesion * area;
    if (cmax < 0.0) cmax = 0.0;
    const double fs = std::sqrt(F[0] * F[0] + F[1] * F[1]);
    if (fs > cmax) {
        // fs is above cmax, which is at least 0, so the division never meets a zero. Both
        // components are scaled alike and the shear keeps its direction.
        F[0] = cmax * F[0] / fs;
        F[1] = cmax * F[1] / fs;
        if (ideal) {
            Mark_State(A, 2);
            Mark_State(B, 2);
        } else {
            Lose_Strength(A, 2);
            Lose_Strength(B, 2);
        }
    }
    if (cmax == 0.0) F[0] = F[1] = 0.0;
}

bool UpdateEdgeContact(EdgeSpring& e, std::size_t j) {
    EdgeContact& c = e.EdgeContacts[j];
    const ContactSpring* A = e.SpringA;
    const ContactSpring* B = e.SpringB;
    // Erasing moves the later records down by one: c must not be used afterwards, and the caller
    // must look at the same j again.
    auto remove = [&] {
        e.EdgeContacts.erase(e.EdgeContacts.begin() + static_cast<std::ptrdiff_t>(j));
        return false;
    };
    const BlockElement* own = A->Elem;
    if (own->Model == Model_None || own->IfRigid != 0) return remove();
    if (A->InContact == 1 && B->InContact == 1 && A->TargetElem == B->TargetElem) return remove();
    if (std::sqrt(Dot3(c.RelDisp, c.RelDisp)) > Contact_Detect_Tol) return remove();
    const ElemFace& f = own->Faces[A->Face];
    const double* g = f.Centroid();
    double Pa[3], Pb[3];
    for (int k = 0; k < 3; ++k) {
        // The edge ends are drawn towards the face centroid: with Shrunken_Ratio 0.1, a node 10
        // away is taken at 9.
        Pa[k] = g[k] + (1.0 - Shrunken_Ratio) * (A->Node->Coord()[k] - g[k]);
        Pb[k] = g[k] + (1.0 - Shrunken_Ratio) * (B->Node->Coord()[k] - g[k]);
    }
    const double* Ta = c.TargetElem->Nodes[c.TargetNodeA]->Coord();
    const double* Tb = c.TargetElem->Nodes[c.TargetNodeB]->Coord();
    double e1[3] = {Pa[0] - Pb[0], Pa[1] - Pb[1], Pa[2] - Pb[2]};
    double e2[3] = {Ta[0] - Tb[0], Ta[1] - Tb[1], Ta[2] - Tb[2]};
    Normalize3(e1);
    Normalize3(e2);
    // Edges within about 2.6 degrees of parallel give no dependable cross product for the normal.
    if (std::fabs(Dot3(e1, e2)) >= 0.999) return remove();
    double n[3], t[3];
    Cross3(e1, e2, n);
    Normalize3(n);
    // The sign of the cross product depends on the node order; turning n against the face normal
    // gives F[2] one meaning for the laws.
    if (Dot3(n, f.Frame()[2]) > 0.0)
        for (double& x : n) x = -x;
    Cross3(n, e1, t);
    Normalize3(t);
    const double frame[9] = {e1[0], e1[1], e1[2], t[0], t[1], t[2], n[0], n[1], n[2]};
    double a1[3], a2[3], b1[3], b2[3], x[3], wa[2], wb[2];
    Mat3_Mul_Vec(frame, Pa, a1);
    Mat3_Mul_Vec(frame, Pb, a2);
    Mat3_Mul_Vec(frame, Ta, b1);
    Mat3_Mul_Vec(frame, Tb, b2);
    // Seen along n, the two edges must cross within their lengths; the weights tell where.
    if (!Segment_Intersect_2D(a1, a2, b1, b2, x, wa, wb)) return remove();
    c.WeightA = wa[0];
    c.WeightB = 1.0 - c.WeightA;
    c.TargetWeightA = wb[0];
    c.TargetWeightB = 1.0 - c.TargetWeightA;
    for (int k = 0; k < 9; ++k) c.Frame[k] = frame[k];
    return true;
}

void CalEdgeSpringForce() {
    if (EdgeSpringArray.empty()) return;
    const bool renew = If_Renew_Contact == 1;
    const long count = static_cast<long>(EdgeSpringArray.size());
    Edge_Adds.Begin(omp_get_max_threads());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        EdgeSpring& e = EdgeSpringArray[static_cast<std::size_t>(i)];
        if (!e.SpringA || !e.SpringB) continue;
        std::size_t j = 0;
        while (j < e.EdgeContacts.size()) {
            EdgeContact& c = e.EdgeContacts[j];
            if (Element_Off(e.SpringA->Elem) || Element_Off(c.TargetElem)) {
                ++j;
                continue;
            }
            BlockNode* a = e.SpringA->Node;
            BlockNode* b = e.SpringB->Node;
            BlockNode* ta = c.TargetElem->Nodes[c.TargetNodeA];
            BlockNode* tb = c.TargetElem->Nodes[c.TargetNodeB];
            double duGlobal[3], du[3];
            for (int k = 0; k < 3; ++k) {
                // Movement of the crossing point on this edge minus that on the target edge. With
                // WeightA 0.25 and WeightB 0.75, a step of 4 at node a alone moves the point by 1.
                duGlobal[k] = c.WeightA * a->DeltDisp()[k] + c.WeightB * b->DeltDisp()[k] -
                              (c.TargetWeightA * ta->DeltDisp()[k] + c.TargetWeightB * tb->DeltDisp()[k]);
                c.RelDisp[k] += duGlobal[k];
            }
            Mat3_Mul_Vec(c.Frame, duGlobal, du);
            Edge_Law(e, c, du);
            const int t = omp_get_thread_num();
            // Own nodes get the negative share and target nodes the positive one; as each pair of
            // weights sums to 1, the contact adds no net force.
            Edge_Adds.Add(t, a, -c.WeightA, c.Force);
            Edge_Adds.Add(t, b, -c.WeightB, c.Force);
            Edge_Adds.Add(t, ta, c.TargetWeightA, c.Force);
            Edge_Adds.Add(t, tb, c.TargetWeightB, c.Force);
            // Comes after the force, so new weights and a new frame take effect in the next cycle.
            if (renew && !UpdateEdgeContact(e, j)) continue;  // the next record took its place
            ++j;
        }
    }
    Edge_Adds.Apply();
    if (renew) RenewEdgeSpringContacts();
    if (If_Cal_BlkEdge_RdfaceEdge_Contact == 1) kelmor::Call_Hook<kelmor::Hook::CalRdEdgeContactForce>();
}

KELMOR_MODULE(edgecontacts) {
    modules.SetCycleStep(kelmor::CycleSlot::EdgeContacts, &CalEdgeSpringForce);
}
