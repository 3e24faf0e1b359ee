/*
 * Advances the block nodes one explicit time step from their summed forces, and holds the node
 * work around it: stiffness sums, forces shared over node groups, the bounding box and an
 * element's coming and going. Cal_Node_Movement reads the internal forces, so they must be
 * complete before it runs, and it clears them on the nodes it moves. It falls back on the
 * stiffness sum where a virtual mass is missing. NeighborElemCount links the last part to the
 * motion: an element losing its model lowers it, and a node at zero is no longer moved.
 */
#include "kernel/blocks/node_motion.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/burgers_creep.h"
#include "kernel/blocks/critical_step.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/divergence.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/prefetch.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"

namespace {

// The whole mean is formed before any node is written, so the group's total force is unchanged: 2
// and 6 both become 4.
void Mean_Of_Forces(BlockElement* e, std::initializer_list<int> locals) {
    double mean[3] = {0.0, 0.0, 0.0};
    const double w = 1.0 / static_cast<double>(locals.size());
    for (int i : locals)
        for (int j = 0; j < 3; ++j) mean[j] += e->Nodes[i]->InternalForce()[j] * w;
    for (int i : locals)
        for (int j = 0; j < 3; ++j) e->Nodes[i]->InternalForce()[j] = mean[j];
}

// The records come from other cores' caches after the force passes, which the hardware does not
// fetch ahead through the pointer vector: the motion record (NeighborElemCount to FixedVel, five
// lines) is loaded this many nodes ahead.
constexpr std::ptrdiff_t Ahead_Motion = 12;

inline void Prefetch_Motion_Fields(const BlockNode* n) {
    const char* p = reinterpret_cast<const char*>(&n->Motion());
    for (int l = 0; l < 5; ++l) Prefetch(p + 64 * l);
}

}  // namespace

namespace {

// The node's stiffness sum over its live modelled elements, each element's share from share(e).
template <class Share>
double Node_Stiffness_Sum(const BlockNode* n, const Share& share) {
    double sum = 0.0;
    for (const NodeElemRef& ref : n->NeighborElems) {
        const BlockElement* e = ref.Elem;
        // The same elements count here as in NeighborElemCount's sense of live: in use and with a
        // model. A node without one sums to zero.
        if (!e || e->IfUsed != 1 || e->Model == 0) continue;
        sum += share(e) * e->NodeWeight[ref.LocalIndex];
    }
    return sum;
}

double Elem_Stiffness_Share(const BlockElement* e) {
    return Elem_Stiffness_Per_Volume(e, Elem_Critical_Height(e));
}

}  // namespace

double Node_Stiffness_From_Elements(const BlockNode* n) {
    return Node_Stiffness_Sum(n, Elem_Stiffness_Share);
}

// The table answers only when the slot holds this very element; an unknown, shared or out-of-range
// Id is computed afresh. A tabled share is that of the last forming, so form the shares again
// after elements change.
double Elem_Stiffness_Shares::Of(const BlockElement* e) const {
    const int32_t id = e->Id;
    if (id >= 0 && static_cast<std::size_t>(id) < Slot_By_Id.size()) {
        const int32_t i = Slot_By_Id[static_cast<std::size_t>(id)];
        if (i >= 0 && Elems[static_cast<std::size_t>(i)] == e) return Shares[static_cast<std::size_t>(i)];
    }
    return Elem_Stiffness_Share(e);
}

void Form_Elem_Stiffness_Shares(Elem_Stiffness_Shares& shares) {
    shares.Elems.clear();
    // Starting at -1 gives an empty table when the list is empty or no Id is zero or more.
    int32_t top = -1;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        shares.Elems.push_back(e);
        if (e->Id > top) top = e->Id;
    }
    const long count = static_cast<long>(shares.Elems.size());
    // Ids far above the count (none in a mesh the kernel numbered) are left to Of's own shares.
    if (top > 4 * count + 64) top = static_cast<int32_t>(4 * count + 64);
    // The cap bounds memory when Ids are sparse: 10 elements allow Ids up to 104, so Id 500 gets
    // no slot and its share is computed at each request.
    shares.Slot_By_Id.assign(static_cast<std::size_t>(top + 1), -1);
    for (long i = 0; i < count; ++i) {
        const int32_t id = shares.Elems[static_cast<std::size_t>(i)]->Id;
        if (id < 0 || id > top) continue;
        int32_t& slot = shares.Slot_By_Id[static_cast<std::size_t>(id)];
        // The mark is -2 and not -1 so that a third element with the same Id cannot claim the slot
        // as if it were free.
        slot = slot == -1 ? static_cast<int32_t>(i) : -2;  // an Id two elements share finds neither
    }
    shares.Shares.assign(static_cast<std::size_t>(count), 0.0);
    const BlockElement* const* elems = shares.Elems.data();
    double* out = shares.Shares.data();
#pragma omp parallel for schedule(static) num_threads(kelmor::Team_Size(count, kelmor::Team_Heavy_Items))
    // Each pass writes only its own entry, so the threads need no lock. Elements out of use or
    // without a model keep the zero set above.
    for (long i = 0; i < count; ++i) {
        const BlockElement* e = elems[i];
        if (e->IfUsed == 1 && e->Model != 0) out[i] = Elem_Stiffness_Share(e);
    }
}

// Adds the same terms in the same order as Node_Stiffness_From_Elements, while the shares are
// current.
double Node_Stiffness_From_Shares(const BlockNode* n, const Elem_Stiffness_Shares& shares) {
    return Node_Stiffness_Sum(n, [&shares](const BlockElement* e) { return shares.Of(e); });
}

// Works on whatever InternalForce holds at the call, so it belongs after the forces are summed and
// before Cal_Node_Movement clears them. The groups of a type share no node, so their order is
// free. fourNode matters for Hex only; types not listed are left alone.
void FreeField_Column_Equalize_Forces(BlockElement* e, bool fourNode) {
    switch (e->ElemType) {
        case ElemType_Quad:
            Mean_Of_Forces(e, {0, 3});
            Mean_Of_Forces(e, {1, 2});
            break;
        case ElemType_Wedge:
            Mean_Of_Forces(e, {0, 3});
            Mean_Of_Forces(e, {1, 4});
            Mean_Of_Forces(e, {2, 5});
            break;
        case ElemType_Hex:
            if (fourNode) {
                Mean_Of_Forces(e, {0, 1, 4, 5});
                Mean_Of_Forces(e, {2, 3, 6, 7});
            } else {
                Mean_Of_Forces(e, {0, 4});
                Mean_Of_Forces(e, {1, 5});
                Mean_Of_Forces(e, {2, 6});
                Mean_Of_Forces(e, {3, 7});
            }
            break;
        default:
            break;
    }
}

void Cal_Node_Movement() {
    // Both hooks run before the step and the forces are read, so what they change counts in this
    // step.
    kelmor::Call_Hook<kelmor::Hook::FreeField_Equalize_All_Columns>();
    kelmor::Call_Hook<kelmor::Hook::TimeStep_Follow_Bulk_Raise>();

    const bool virtualMass = If_Virtural_Mass == 1;
    const double dt = virtualMass ? Virtural_Step : Time_Step;
    const bool largeDisplace = Large_Displace == 1;
    BlockNode* const* nodes = Node_Vector.data();
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(Node_Vector.size());

    // The unbalance ratio's sums: each thread's over its static part, in thread order.
    double sums[2] = {0.0, 0.0};
    kelmor::Ordered_Static_Sums(count, count > Node_Motion_Parallel_Min, sums, [&](long i, double* partial) {
        double& numerator = partial[0];
        double& denominator = partial[1];
        if (i + Ahead_Motion < count) Prefetch_Motion_Fields(nodes[i + Ahead_Motion]);
        BlockNode* n = nodes[i];
        // Such a node keeps its velocity, place and internal force, and adds nothing to the ratio.
        if (n->NeighborElemCount() == 0 || n->IfRigid()) return;
        double m = virtualMass ? n->VMass() : n->Mass();
        // Written as a negation so that a NaN mass is replaced too. VMassExtra is added afterwards
        // and so also reaches the replacement.
        if (virtualMass && !(m > 0.0)) m = Node_Stiffness_From_Elements(n);
        if (virtualMass) m += n->VMassExtra();
        const double alpha = n->LocalDamp();
        for (int j = 0; j < 3; ++j) {
            double v;
            if (n->IfFixVel()[j] == 1) {
                // The velocity is imposed whatever the force. The internal force counts as load in
                // the denominator, and UnbalancedForce and Acceleration keep their former values.
                v = n->FixedVel()[j];
                denominator += std::fabs(n->InternalForce()[j]);
            } else {
                const double applied = n->AppliedForce()[j] + n->GravityForce()[j];
                const double unbalanced = applied - n->InternalForce()[j];
                n->UnbalancedForce()[j] = unbalanced;
                denominator += std::fabs(applied);
                numerator += std::fabs(unbalanced);
                // Local damping opposes the current motion; a node at rest is not damped (damping
                // it along its force would raise its first acceleration above the undamped one).
                const double v0 = n->Velocity()[j];
                double damping = 0.0;
                // With applied 10, internal 7 and alpha 0.8 the unbalance is 3 and the damping 2.4
                // in size. Moving forwards, the net force is 0.6; moving backwards, 5.4, which
                // brakes the node harder.
                if (v0 > 0.0)
                    damping = -alpha * std::fabs(unbalanced);
                else if (v0 < 0.0)
                    damping = alpha * std::fabs(unbalanced);
                // A node without mass is not accelerated (no division by zero).
                const double a = m > 0.0 ? (unbalanced + damping) / m : 0.0;
                n->Acceleration()[j] = a;
                v = v0 + a * dt;
            }
            n->Velocity()[j] = v;
            // The displacement uses the velocity just updated, not v0; the explicit scheme relies
            // on this order.
            n->DeltDisp()[j] = v * dt;
            n->Displace()[j] += v * dt;
            if (largeDisplace) n->Coord()[j] += v * dt;
            // The copy must precede the clearing, which keeps this step's force out of the next
            // sum.
            n->InternalForceShow()[j] = n->InternalForce()[j];
            n->InternalForce()[j] = 0.0;
        }
    });
    const double numerator = sums[0];
    double denominator = sums[1];

    // With next to no load the node count stands in for it: unbalance 5 over 100 nodes gives 0.05
    // instead of a huge ratio.
    if (denominator < 1e-6) denominator = static_cast<double>(Total_Node_Num);
    Solid_Unbal_Ratio = numerator == 0.0 ? 0.0 : numerator / denominator;

    // NaN compares false with both bounds, hence its own test.
    if (Solid_Unbal_Ratio > 1e30 || Solid_Unbal_Ratio < 0.0 || std::isnan(Solid_Unbal_Ratio)) {
        Kernel_Report_Divergence();
    }

    // The creep step is halved or doubled within its bounds: at most the elastic critical step,
    // at least a floor, so that it neither makes the scheme unstable nor vanishes.
    if (Auto_Creep_Time == 1)
        Time_Step = Creep_Time_Step_Next(Time_Step, Solid_Unbal_Ratio, Creep_Time_Step_Bound());
}

// Measures the initial coordinates, so displacements do not move the box.
int Set_Node_Bounding_Box() {
    if (Bounding_Box.On != 1) return 0;
    double lower[3] = {1e50, 1e50, 1e50};
    double upper[3] = {-1e50, -1e50, -1e50};
    for (BlockNode* n : Node_Vector)
        for (int j = 0; j < 3; ++j) {
            if (n->Coord0[j] < lower[j]) lower[j] = n->Coord0[j];
            if (n->Coord0[j] > upper[j]) upper[j] = n->Coord0[j];
        }
    // The hooks extend the limits before the margin is taken, so their objects also enlarge the
    // diagonal it is scaled from.
    kelmor::Call_Hook<kelmor::Hook::BoundingBox_Extend_By_Particles>(lower, upper);
    kelmor::Call_Hook<kelmor::Hook::BoundingBox_Extend_By_RigidFaces>(lower, upper);
    kelmor::Call_Hook<kelmor::Hook::BoundingBox_Extend_By_Bars>(lower, upper);
    // Corners (0,0,0) and (3,4,0) have diagonal 5; a scale of 0.1 widens every side by 0.5, which
    // gives a flat model thickness too.
    const double h = Bounding_Box.Bounding_Box_Scale * Distance3(lower, upper);
    for (int j = 0; j < 3; ++j) {
        Bounding_Box.Node_Bound_Box_Min[j] = lower[j] - h;
        Bounding_Box.Node_Bound_Box_Max[j] = upper[j] + h;
    }
    return 0;
}

// Acts on the change between e->Model and modelCode: zero to nonzero adds the element to its
// nodes, nonzero to zero takes it out, and otherwise only the code is stored. Repeating a call
// therefore counts nothing twice.
void Elem_Add_Mass_And_Gravity_To_Nodes(int32_t modelCode, BlockElement* e) {
    if (e->IfUsed != 1) return;
    Settle_Nodal_Averages();  // the element's share in its nodes changes
    const bool pore = Config_PoreSeepage == 1;
    const bool fracSeepage = FracSeepage_Settings.Config_FracSeepage == 1;
    if (modelCode != 0 && e->Model == 0) {
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* n = e->Nodes[i];
            n->NeighborElemCount() += 1;
            n->NodeVolume += e->NodeWeight[i];
            // Removal subtracts this product from the values of that moment, so Gravity, Density
            // and NodeWeight must be unchanged in between for the node to return to its former
            // force.
            for (int j = 0; j < 3; ++j) n->GravityForce()[j] += Gravity[j] * e->Density * e->NodeWeight[i];
            if (pore && n->PoreData) n->PoreData->IfFixPP = 0;
        }
        if (const auto setUsed =
                kelmor::Kernel_Modules().GetHook<kelmor::Hook::FracSeepage_Set_Face_Element_Used>();
            fracSeepage && setUsed)
            for (int32_t f = 0; f < e->TotalFace; ++f)
                if (e->Faces[f].FracSeepElemNo() >= 0) setUsed(e->Faces[f].FracSeepElemNo(), true);
    } else if (modelCode == 0 && e->Model != 0) {
        // The element's stress history is wiped, so if it gets a model again it starts unstrained.
        e->FailIter = -1;
        e->State = 0;
        for (int k = 0; k < 6; ++k) e->Strain[k] = e->Stress[k] = e->PlasticStrain[k] = 0.0;
        for (int32_t s = 0; s < e->TotalSubCell; ++s)
            for (int k = 0; k < 6; ++k) e->SubCells[s].Strain[k] = e->SubCells[s].Stress[k] = 0.0;
        if (const auto resetSpring =
                kelmor::Kernel_Modules().GetHook<kelmor::Hook::Spring_Reset_Contact_And_Damage>())
            for (int32_t f = 0; f < e->TotalFace; ++f) {
                const ElemFace& face = e->Faces[f];
                if (face.IfFree != 1) continue;
                for (int32_t k = 0; k < face.NodeCount; ++k)
                    if (face.Springs()[k]) resetSpring(face.Springs()[k]);
            }
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* n = e->Nodes[i];
            n->NeighborElemCount() -= 1;
            for (int j = 0; j < 3; ++j) {
                // Applies to shared nodes as well: those that other elements still hold restart
                // from rest.
                n->Velocity()[j] = 0.0;
                n->GravityForce()[j] -= Gravity[j] * e->Density * e->NodeWeight[i];
            }
            n->NodeVolume -= e->NodeWeight[i];
            // Tested after the decrement, so loads go only with the last element: a count falling
            // from 2 to 1 keeps them.
            if (n->NeighborElemCount() == 0)
                for (double& f : n->AppliedForce()) f = 0.0;
            // Pressure is held at zero on every vertex, including those shared with remaining
            // elements, until an element is added there again.
            if (pore) {
                if (n->PoreData) {
                    n->PoreData->IfFixPP = 1;
                    n->PoreData->FixedPP = 0.0;
                }
                n->PoreP() = 0.0;
            }
        }
        if (const auto setUsed =
                kelmor::Kernel_Modules().GetHook<kelmor::Hook::FracSeepage_Set_Face_Element_Used>();
            fracSeepage && setUsed)
            for (int32_t f = 0; f < e->TotalFace; ++f)
                if (e->Faces[f].FracSeepElemNo() >= 0) setUsed(e->Faces[f].FracSeepElemNo(), false);
    }
    // Stored last, because the branches above compare the old model with the new.
    e->Model = modelCode;
}
