#include "kernel/solver/time_step.h"

#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/critical_step.h"
#include "kernel/blocks/damping.h"
#include "kernel/blocks/material_records.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/blocks/node_positions.h"
#include "kernel/blocks/node_step_sums.h"
#include "kernel/blocks/stress_update.h"
#include "kernel/conditions/spring_bounds.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/seepage/heat_conduction.h"
#include "kernel/seepage/pore_seepage.h"
#include "kernel/setup/material_tables.h"
#include "platform/numbers.h"

namespace {

constexpr double Start_Step = 1e20;
// The start value lowered only by the terms' safety factors (0.9 at most three times) stays
// above this; every step computed from an item lies far below it.
constexpr double No_Term_Limit = 1e19;
// The heat term's factor on the nodal bound of the heat pass.
constexpr double Heat_Nodal_Safety = 0.9;
// The pore term's factor on the nodal bound of the contact transfer.
constexpr double Pore_Contact_Safety = 0.9;

void Lower(double& step, double candidate) {
    if (candidate < step) step = candidate;  // a term that is not a number never lowers it
}

// The pore fluid's share of an element's undrained P-wave modulus while the Biot pass couples
// it to the skeleton: the mean over the element's nodes of BiotC^2 BiotM. 0 when there is none.
double Undrained_Fluid_Modulus(const BlockElement* e) {
    if (!Config_PoreSeepage || !If_Biot_Cal || Seepage_Mode != 1 || e->TotalVertex <= 0) return 0.0;
    double sum = 0.0;
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        const NodePoreData* d = e->Nodes[i] ? e->Nodes[i]->PoreData : nullptr;
        if (d && d->BiotM > 0.0 && std::isfinite(d->BiotM)) sum += d->BiotC * d->BiotC * d->BiotM;
    }
    return sum / e->TotalVertex;
}

// The modulus of an element's critical step with the stiffness its pore fluid adds under the
// Biot coupling. The fluid stiffens the element's volume only, so besides the undrained P-wave
// modulus 4/3 Shear + Ku (Ku = Bulk + BiotC^2 BiotM) the element's dilatation in all its d
// directions at once bounds the step: d (Ku + (3 - d) Shear / 3) against the P-wave's one
// direction, which rules once the fluid makes the element nearly incompressible. Without the
// coupling, the P-wave modulus 4/3 Shear + Bulk.
double Coupled_Modulus(const BlockElement* e) {
    const double modulus = 4.0 / 3.0 * e->Shear + e->Bulk;
    const double fluid = Undrained_Fluid_Modulus(e);
    if (!(fluid > 0.0)) return modulus;
    const int d = e->Is2D() ? 2 : 3;
    const double dilatation = d * (e->Bulk + fluid + (3 - d) * e->Shear / 3.0);
    return std::fmax(modulus + fluid, dilatation);
}

// The critical step of an element of height h.
double Coupled_Critical_Step(const BlockElement* e, double h) {
    if (!(Undrained_Fluid_Modulus(e) > 0.0)) return Elem_Critical_Step_At(e, h);
    const double modulus = 4.0 / 3.0 * e->Shear + e->Bulk;
    if (!(e->Density > 0.0) || !(modulus > 0.0)) return NAN;
    return h / std::sqrt(Coupled_Modulus(e) / e->Density);
}

// Stiffness of the contact springs and spring boundaries on their nodes, with what the other
// modules add at block nodes (their TimeStep_*_Node_Sums hooks: stiffness and dashpots). A contact
// spring is bounded by a diagonal: with its largest stiffness k (normal or shear) and its target
// face weights w, its stiffness is at most k (1 + sum w) on its own node and k w_j (1 + sum w) on
// target node j. The springs of the elastic term: active, against a live deformable target (or
// candidate, Spring_Step_Target) with a normal stiffness above 0.
NodeStepSums Node_Spring_Stiffness() {
    NodeStepSums sums;
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next) {
        const BlockElement* t = s->Active == 1 && s->Node ? Spring_Step_Target(s) : nullptr;
        if (!t) continue;
        if (t->Model == 0 || t->IfRigid || !(s->Kn > 0.0)) continue;
        const double k = s->Ks > s->Kn ? s->Ks : s->Kn;
        if (!std::isfinite(k)) continue;
        const ElemFace* face = s->InContact == 1 && s->TargetFace >= 0 && s->TargetFace < t->TotalFace
                                   ? &t->Faces[s->TargetFace]
                                   : nullptr;
        double weights = 1.0;  // a spring not in contact yet: its future target's share
        if (face) {
            weights = 0.0;
            for (int32_t j = 0; j < face->NodeCount && j < 4; ++j) weights += std::fabs(s->Weights[j]);
        }
        const double spread = 1.0 + weights;
        // Not in contact yet, its own node takes its future target's share too: the target node of
        // one spring is the own node of the spring facing it, once the gap between them closes.
        sums.AddStiffness(s->Node, face ? k * spread : 2.0 * k * spread);
        if (face)
            for (int32_t j = 0; j < face->NodeCount && j < 4; ++j)
                if (const BlockNode* n = t->Nodes[face->Nodes[j]])
                    sums.AddStiffness(n, k * std::fabs(s->Weights[j]) * spread);
    }
    Add_Spring_Bound_Node_Stiffness(sums);
    kelmor::Call_Hook<kelmor::Hook::TimeStep_Link_Node_Sums>(sums);
    kelmor::Call_Hook<kelmor::Hook::TimeStep_Bar_Node_Sums>(sums);
    kelmor::Call_Hook<kelmor::Hook::TimeStep_RigidFace_Node_Sums>(sums);
    kelmor::Call_Hook<kelmor::Hook::TimeStep_Quiet_Node_Sums>(sums);
    kelmor::Call_Hook<kelmor::Hook::TimeStep_FreeField_Node_Sums>(sums);
    kelmor::Call_Hook<kelmor::Hook::TimeStep_Particle_Node_Sums>(sums);
    return sums;
}

// The hourglass dashpots of the whole-element mode at the nodes (`modes`, Dashpot channel). Each
// whole quadrilateral or hexahedron with coefficient C adds C sum_k Gamma_k Gamma_k^T over its
// mode vectors, whose largest eigenvalue is |Gamma|^2 C (4 C, 8 C: the vectors are orthogonal).
// The constant strain of the whole element leaves these modes without stiffness, so their step is
// bounded apart from the stiffness: m >= c dt / 2 (Hourglass_Node_Step), c with the dashpots that
// act on the modes too: the other modules' and, while If_Cal_Rayleigh is 1, the mass part of the
// elements' Rayleigh damping (`mass`, alpha Density Volume / TotalVertex of each element at the
// node; its stiffness part, beta times the stiffness, leaves the modes alone).
struct HourglassSums {
    NodeStepSums modes;
    NodeStepSums mass;
};
HourglassSums Hourglass_Node_Dashpots() {
    HourglassSums sums;
    if (Solid_Cal_Mode != 2 || HourGlass_Damp_Factor == 0.0) return sums;
    for (const BlockElement* e : Elem_Vector) {
        if (!e || e->IfUsed != 1 || e->Model == 0 || e->IfRigid || !e->Nodes) continue;
        if (e->ElemType != ElemType_Quad && e->ElemType != ElemType_Hex) continue;
        const double modes = e->ElemType == ElemType_Hex ? 8.0 : 4.0;
        const double c = modes * std::fabs(Hourglass_Coefficient(e->Young, e->Poisson, e->Density, e->Volume,
                                                                 HourGlass_Damp_Factor));
        for (int32_t i = 0; i < e->TotalVertex; ++i) sums.modes.AddDashpot(e->Nodes[i], c);
    }
    if (If_Cal_Rayleigh != 1 || !sums.modes.HasDashpots()) return sums;
    for (const BlockElement* e : Elem_Vector) {
        if (!e || e->IfUsed != 1 || e->Model == 0 || e->IfRigid || !e->Nodes || e->TotalVertex <= 0) continue;
        if (!Rayleigh_Coefficients_Set(e)) continue;
        const double part = std::fabs(e->RayleighDampM * e->Density * e->Volume / e->TotalVertex);
        for (int32_t i = 0; i < e->TotalVertex; ++i) sums.mass.AddDashpot(e->Nodes[i], part);
    }
    return sums;
}

// The step of a node of mass m under the hourglass dashpot h and the other dashpots c: the
// central difference keeps a mode of damping rate (h + c) / m while m >= (h + c) dt / 2.
// Infinite without an hourglass dashpot.
double Hourglass_Node_Step(double m, double h, double c) {
    if (!(h > 0.0) || !(m > 0.0)) return INFINITY;
    return 2.0 * m / (h + (c > 0.0 ? c : 0.0));
}

// The nodes that node motion moves: with elements, not rigid.
std::vector<BlockNode*> Moving_Nodes() {
    std::vector<BlockNode*> nodes;
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->NeighborElemCount() > 0 && !n->IfRigid()) nodes.push_back(n);
    return nodes;
}

// The factor of the nonlinear bulk on the element's elastic stiffness: the largest over its stress
// points (its sub-cells in Solid_Cal_Mode 1, the element in 2) of 1 / max(1 + ev, 0.001), ev the
// point's volumetric strain below 0; 1 without If_Bulk_Nolinear. The element's stiffness with
// the bulk raised by f >= 1 lies below f times its stiffness (both parts are positive), so its
// row sums times f bound it.
double Elastic_Bulk_Raise(const BlockElement* e) {
    if (If_Bulk_Nolinear != 1) return 1.0;
    if (Solid_Cal_Mode != 1 || !e->SubCells) return Effective_Bulk_Modulus(1.0, e->Strain, 1);
    double raise = 1.0;
    for (int32_t c = 0; c < e->TotalSubCell; ++c)
        raise = std::fmax(raise, Effective_Bulk_Modulus(1.0, e->SubCells[c].Strain, 1));
    return raise;
}

// The share of a raise that a step made for `made` has not covered: stiffness grown by more than
// this since, the step and the virtual masses are formed anew (Follow_Bulk_Raise_In_Run).
constexpr double Raise_Tolerance = 1.01;

// The row sums of every live modelled element (Elem_Stiffness_Node_Row_Sums), each formed once, by
// position in Elem_Vector.
class ElemRowSums {
public:
    ElemRowSums() {
        const long count = static_cast<long>(Elem_Vector.size());
        rows_.resize(static_cast<std::size_t>(count));
        valid_.assign(static_cast<std::size_t>(count), 0);
#pragma omp parallel num_threads(kelmor::Team_Size(count, kelmor::Team_Medium_Items))
        {
            const RowSumMemoPtr memo = Make_Row_Sum_Memo();  // the thread's own
#pragma omp for schedule(static)
            for (long i = 0; i < count; ++i) {
                const BlockElement* e = Elem_Vector[static_cast<std::size_t>(i)];
                const std::size_t at = static_cast<std::size_t>(i);
                if (Counts(e))
                    valid_[at] = Elem_Stiffness_Node_Row_Sums(e, rows_[at].data(), memo.get()) ? 1 : 2;
            }
        }
    }
    // The element's rows for its local node, or null when it adds nothing.
    const double* Rows(const NodeElemRef& ref) const {
        const BlockElement* e = ref.Elem;
        const std::size_t at = e ? static_cast<std::size_t>(e->Id) - 1 : 0;
        if (!e || at >= rows_.size() || Elem_Vector[at] != e) return nullptr;  // not in the vector
        if (valid_[at] != 1 || ref.LocalIndex < 0 || ref.LocalIndex >= e->TotalVertex) return nullptr;
        return rows_[at][static_cast<std::size_t>(ref.LocalIndex)];
    }
    bool Listed(const BlockElement* e) const {
        const std::size_t at = e ? static_cast<std::size_t>(e->Id) - 1 : 0;
        return e && at < rows_.size() && Elem_Vector[at] == e;
    }
    static bool Counts(const BlockElement* e) {
        return e && e->IfUsed == 1 && e->Model != 0 && !e->IfRigid && e->Density > 0.0;
    }

private:
    std::vector<std::array<double[3], Max_Elem_Vertex>> rows_;
    std::vector<uint8_t> valid_;  // 1 rows made, 2 no valid moduli, 0 not counted
};

// FNV-1a (by words) over what the virtual masses' extra depends on: the records themselves
// (their addresses), their coordinates, masses, moduli, fixities, damping and springs, and the
// settings. The same inputs give the same extra, so a run that finds them unchanged keeps it.
struct Input_Hash {
    uint64_t value = 1469598103934665603ull;
    // Eight bytes at a time (the last word zero-padded).
    void Add(const void* data, std::size_t bytes) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; i += 8) {
            uint64_t word = 0;
            std::memcpy(&word, p + i, bytes - i < 8 ? bytes - i : 8);
            value = (value ^ word) * 1099511628211ull;
        }
    }
    template <class T>
    void Add(const T& v) {
        if constexpr (sizeof v <= 8) {  // one word, as above
            uint64_t word = 0;
            std::memcpy(&word, &v, sizeof v);
            value = (value ^ word) * 1099511628211ull;
        } else {
            Add(&v, sizeof v);
        }
    }
};

// Adds the hash of each item (part(hash, item) on an empty hash), formed on the team and added in
// the items' order: the same on any team.
template <class Item, class Part>
void Add_Parts(Input_Hash& h, const std::vector<Item>& items, const Part& part) {
    const long count = static_cast<long>(items.size());
    std::vector<uint64_t> parts(items.size());
    uint64_t* out = parts.data();
    const Item* in = items.data();
#pragma omp parallel for schedule(static) num_threads(kelmor::Team_Size(count, kelmor::Team_Light_Items))
    for (long i = 0; i < count; ++i) {
        Input_Hash one;
        part(one, in[i]);
        out[i] = one.value;
    }
    for (uint64_t v : parts) h.Add(v);
}

// The elements' row sums at every node of Node_Vector (summed in NeighborElems order), and while
// If_Cal_Rayleigh is 1 the dashpots of the elements' Rayleigh damping there (Node_Row_Sum), kept
// with the hash of what they are formed from: the elements' moduli, laws, topology and nodes (and
// damping coefficients, densities and volumes), and the nodes' coordinates, fixities and element
// lists. Under small displacements the coordinates stay, so a step computed again (each run start
// with Auto_Cal_TimeStep, the virtual masses) takes them as they are.
class NodeElemRows {
public:
    // The node's element rows (and with `dashpots` its Rayleigh dashpots): from the table when it
    // holds the node, else formed here.
    void Of(const BlockNode* n, double rows[3], double* dashpots = nullptr) const {
        const std::size_t at = n ? static_cast<std::size_t>(n->Id) - 1 : 0;
        if (n && at < rows_.size() && at < Node_Vector.size() && Node_Vector[at] == n &&
            (!dashpots || dashpots_.size() == rows_.size())) {
            for (int a = 0; a < 3; ++a) rows[a] = rows_[at][a];
            if (dashpots)
                for (int a = 0; a < 3; ++a) dashpots[a] = dashpots_[at][a];
            return;
        }
        Form(nullptr, n, rows, dashpots);
    }
    // Renews the table when its inputs changed.
    static const NodeElemRows& Current() {
        NodeElemRows& table = Table();
        // Within a run the raises only grow: a raise that fell since stays as the table had it, so
        // that elements whose raises rise in turn do not form the table again each time.
        const bool kept = Keep_Raises && table.raises_.size() == Elem_Vector.size();
        Rayleigh_Raise = Rayleigh_Bulk_Raise_Of_Velocities();
        if (kept) Rayleigh_Raise = std::fmax(Rayleigh_Raise, table.rayleighRaise_);
        Raises.resize(Elem_Vector.size());
        for (std::size_t i = 0; i < Elem_Vector.size(); ++i) {
            Raises[i] = Elem_Vector[i] ? Elastic_Bulk_Raise(Elem_Vector[i]) : 1.0;
            if (kept) Raises[i] = std::fmax(Raises[i], table.raises_[i]);
        }
        bool hashed = true;
        const uint64_t inputs = Inputs(hashed);
        if (hashed && table.valid_ && inputs == table.inputs_ && table.rows_.size() == Node_Vector.size())
            return table;
        const ElemRowSums elems;
        const long count = static_cast<long>(Node_Vector.size());
        table.rows_.assign(Node_Vector.size(), {0.0, 0.0, 0.0});
        table.raises_ = Raises;
        table.rayleighRaise_ = Rayleigh_Raise;
        const bool rayleigh = If_Cal_Rayleigh == 1;
        table.dashpots_.assign(rayleigh ? Node_Vector.size() : 0, {0.0, 0.0, 0.0});
        int listed = 1;
#pragma omp parallel for schedule(static) reduction(min       \
                                                    : listed) \
    num_threads(kelmor::Team_Size(count, kelmor::Team_Medium_Items))
        for (long i = 0; i < count; ++i) {
            const BlockNode* n = Node_Vector[static_cast<std::size_t>(i)];
            const std::size_t at = static_cast<std::size_t>(i);
            if (n &&
                !Form(&elems, n, table.rows_[at].data(), rayleigh ? table.dashpots_[at].data() : nullptr))
                listed = 0;
        }
        // An element outside Elem_Vector, or a node of one outside Node_Vector, is not in the hash:
        // then the rows are not kept.
        table.valid_ = listed == 1 && hashed;
        table.inputs_ = inputs;
        return table;
    }

    // Whether the nonlinear bulk of an element (Elastic_Bulk_Raise) or of the Rayleigh damping
    // (Rayleigh_Bulk_Raise_Seen) grew beyond what the last table was formed with.
    static bool Raise_Grown() {
        const NodeElemRows& table = Table();
        if (If_Cal_Rayleigh == 1 && Rayleigh_Bulk_Raise_Seen > table.rayleighRaise_ * Raise_Tolerance)
            return true;
        if (table.raises_.size() != Elem_Vector.size()) return false;  // not formed since the mesh
        for (std::size_t i = 0; i < Elem_Vector.size(); ++i) {
            const BlockElement* e = Elem_Vector[i];
            if (ElemRowSums::Counts(e) && Elastic_Bulk_Raise(e) > table.raises_[i] * Raise_Tolerance)
                return true;
        }
        return false;
    }

    // Set while the run follows a raise (Follow_Bulk_Raise_In_Run): the next table keeps the
    // larger raises of the last one.
    static inline bool Keep_Raises = false;

private:
    static NodeElemRows& Table() {
        static NodeElemRows table;
        return table;
    }
    // The raises of the Rayleigh damping's bulk and of the elements' (by position in Elem_Vector)
    // the table is being formed with.
    static inline double Rayleigh_Raise = 1.0;
    static inline std::vector<double> Raises;
    static double Raise_Of(const BlockElement* e) {
        const std::size_t at = e ? static_cast<std::size_t>(e->Id) - 1 : 0;
        if (e && at < Raises.size() && at < Elem_Vector.size() && Elem_Vector[at] == e) return Raises[at];
        return e ? Elastic_Bulk_Raise(e) : 1.0;
    }
    // The node's sums over its counted elements; false when one lies outside Elem_Vector. The
    // damping stress is beta times the elastic stress of the strain rate, so an element's dashpot
    // is beta times its row (without its ForceFactor, which the damping pass does not apply) plus
    // its mass part alpha Density Volume / TotalVertex.
    static bool Form(const ElemRowSums* elems, const BlockNode* n, double rows[3], double* dashpots) {
        rows[0] = rows[1] = rows[2] = 0.0;
        if (dashpots) dashpots[0] = dashpots[1] = dashpots[2] = 0.0;
        bool listed = true;
        for (const NodeElemRef& ref : n->NeighborElems) {
            const BlockElement* e = ref.Elem;
            if (!ElemRowSums::Counts(e)) continue;
            const double* r = elems ? elems->Rows(ref) : nullptr;
            double own[3];
            if (!r && (!elems || !elems->Listed(e))) {  // formed here
                listed = listed && elems && elems->Listed(e);
                if (!Elem_Stiffness_Row_Sums(e, ref.LocalIndex, own)) continue;
                r = own;
            }
            if (!r) continue;
            const double raise = Raise_Of(e);
            for (int a = 0; a < 3; ++a) rows[a] += raise * r[a];
            if (!dashpots || !Rayleigh_Coefficients_Set(e)) continue;
            const double factor = std::fabs(e->ForceFactor);
            const double beta = (factor > 0.0 ? e->RayleighDampK / factor : 0.0) * Rayleigh_Raise;
            const double massPart =
                e->TotalVertex > 0 ? e->RayleighDampM * e->Density * e->Volume / e->TotalVertex : 0.0;
            for (int a = 0; a < 3; ++a) dashpots[a] += beta * r[a] + std::fabs(massPart);
        }
        return listed;
    }
    static uint64_t Inputs(bool& hashed) {
        Input_Hash h;
        h.Add(Solid_Cal_Mode);
        const bool rayleigh = If_Cal_Rayleigh == 1;
        h.Add(rayleigh);
        h.Add(Rayleigh_Raise);
        const bool nonlinear = If_Bulk_Nolinear == 1;
        h.Add(nonlinear);
        for (const TransIsoMat& m : TransIsoMat_Table) h.Add(m);
        for (const BlockElement* e : Elem_Vector) {
            h.Add(e);
            const bool counts = ElemRowSums::Counts(e);
            h.Add(counts);
            if (!counts) continue;
            h.Add(e->Model);
            h.Add(e->ElemType);
            h.Add(e->TotalVertex);
            h.Add(e->TotalSubCell);
            h.Add(e->TotalFace);
            h.Add(e->SubCellSets);
            h.Add(e->ForceFactor);
            h.Add(e->Bulk);
            h.Add(e->Shear);
            h.Add(e->MatCold().Bulk0);
            h.Add(e->MatCold().Shear0);
            h.Add(Elem_Cold(e).TransIsoMatNo);
            if (nonlinear) h.Add(Raise_Of(e));
            if (rayleigh) {
                h.Add(e->RayleighDampK);
                h.Add(e->RayleighDampM);
                h.Add(e->Density);
                h.Add(e->Volume);
            }
            if (!e->Nodes) continue;
            for (int32_t i = 0; i < e->TotalVertex; ++i) {
                const BlockNode* n = e->Nodes[i];
                h.Add(n);
                const std::size_t at = n ? static_cast<std::size_t>(n->Id) - 1 : 0;
                if (!n || at >= Node_Vector.size() || Node_Vector[at] != n) hashed = false;
            }
            for (int32_t c = 0; c < e->TotalSubCell && e->SubCells; ++c) h.Add(e->SubCells[c].Nodes);
            for (int32_t f = 0; f < e->TotalFace && e->Faces; ++f) {
                h.Add(e->Faces[f].NodeCount);
                h.Add(e->Faces[f].Nodes);
            }
        }
        // Under large displacements the epoch of the positions stands for the coordinates.
        const bool large = Large_Displace != 0;
        if (large) h.Add(Node_Positions_Epoch());
        for (const BlockNode* n : Node_Vector) {
            h.Add(n);
            if (!n) continue;
            if (!large) h.Add(n->Coord(), sizeof(double) * 3);
            h.Add(n->IfFixVel(), 3);
            for (const NodeElemRef& ref : n->NeighborElems) {
                h.Add(ref.Elem);
                h.Add(ref.LocalIndex);
            }
        }
        return h.value;
    }

    uint64_t inputs_ = 0;
    bool valid_ = false;
    std::vector<double> raises_;  // Elastic_Bulk_Raise by position in Elem_Vector
    double rayleighRaise_ = 1.0;
    std::vector<std::array<double, 3>> rows_;      // by position in Node_Vector
    std::vector<std::array<double, 3>> dashpots_;  // the same, while If_Cal_Rayleigh is 1; else empty
};

// The critical heights (Elem_Critical_Height) of the live elements of Elem_Vector, by position,
// kept with the hash of what they are formed from: the elements' nodes and faces, the faces'
// planes (a face's record, or the reference coordinates it is formed from) and the nodes'
// current and reference coordinates. New moduli or masses leave them as they are.
class ElemHeights {
public:
    // The element's height: from the table when it holds the element, else formed here.
    double Of(const BlockElement* e) const {
        const std::size_t at = e ? static_cast<std::size_t>(e->Id) - 1 : 0;
        if (e && at < heights_.size() && Elem_Vector[at] == e && Counts(e)) return heights_[at];
        return Elem_Critical_Height(e);
    }
    static const ElemHeights& Current() {
        static ElemHeights table;
        bool hashed = true;
        const uint64_t inputs = Inputs(hashed);
        if (hashed && table.valid_ && inputs == table.inputs_ && table.heights_.size() == Elem_Vector.size())
            return table;
        const long count = static_cast<long>(Elem_Vector.size());
        table.heights_.assign(Elem_Vector.size(), 0.0);
        double least = INFINITY;
        double* heights = table.heights_.data();
#pragma omp parallel for schedule(static) reduction(min      \
                                                    : least) \
    num_threads(kelmor::Team_Size(count, kelmor::Team_Medium_Items))
        for (long i = 0; i < count; ++i) {
            const BlockElement* e = Elem_Vector[static_cast<std::size_t>(i)];
            if (!Counts(e)) continue;
            const double h = Elem_Critical_Height(e);
            heights[i] = h;
            if (h < least) least = h;  // a height that is not a number never lowers it
        }
        Node_Positions_Least_Height(least);
        table.valid_ = hashed;
        table.inputs_ = inputs;
        return table;
    }

private:
    static bool Counts(const BlockElement* e) {
        return e && e->IfUsed == 1;
    }
    static uint64_t Inputs(bool& hashed) {
        Input_Hash h;
        const bool large = Large_Displace != 0;
        h.Add(large);
        int unlisted = 0;  // a node of an element outside Node_Vector
        Add_Parts(h, Elem_Vector, [large, &unlisted](Input_Hash& p, const BlockElement* e) {
            p.Add(e);
            const bool counts = Counts(e);
            p.Add(counts);
            if (!counts) return;
            p.Add(e->ElemType);
            p.Add(e->TotalVertex);
            p.Add(e->TotalFace);
            p.Add(e->Nodes);
            if (!e->Nodes) return;
            for (int32_t i = 0; i < e->TotalVertex; ++i) {
                const BlockNode* n = e->Nodes[i];
                p.Add(n);
                const std::size_t at = n ? static_cast<std::size_t>(n->Id) - 1 : 0;
                if (n && (at >= Node_Vector.size() || Node_Vector[at] != n))
                    __atomic_store_n(&unlisted, 1, __ATOMIC_RELAXED);
            }
            for (int32_t f = 0; f < e->TotalFace; ++f) {
                const ElemFace& face = e->Faces[f];
                p.Add(face.NodeCount);
                p.Add(face.Nodes);
                // Without the bits of a waiting renewal, which the cycle sets and a read clears.
                p.Add(static_cast<uint8_t>(face.RefGeom & ~(Face_Renew_Waits | Face_Renew_Turned)));
                const bool cold = face.Has_Cold();
                p.Add(cold);
                // The plane as read; else formed from Coord0. Under large displacements a record's
                // plane is renewed from the coordinates, which the epoch stands for.
                if ((cold && !large) || !face.RefGeom) {
                    double plane[6];
                    Face_Plane_Peek(face, plane, plane + 3);
                    p.Add(plane, sizeof plane);
                }
            }
        });
        if (unlisted) hashed = false;
        if (large) h.Add(Node_Positions_Epoch());
        Add_Parts(h, Node_Vector, [large](Input_Hash& p, const BlockNode* n) {
            p.Add(n);
            if (!n) return;
            if (!large) p.Add(n->Coord(), sizeof(double) * 3);
            p.Add(n->Coord0, sizeof n->Coord0);
        });
        return h.value;
    }

    uint64_t inputs_ = 0;
    bool valid_ = false;
    std::vector<double> heights_;  // by position in Elem_Vector
};

// The largest row sum over the node's free directions of the absolute stiffness entries acting on
// it: its live modelled elements' (in NeighborElems order) and the springs' share `extra`. 0 for
// a node without a free direction. With `rayleigh` given, it also receives the dashpot of the
// elements' Rayleigh damping at the node (while If_Cal_Rayleigh is 1; NodeElemRows::Form), the
// largest over the free directions.
double Node_Row_Sum(const NodeElemRows& elems, const BlockNode* n, double extra, double* rayleigh = nullptr) {
    double rows[3];
    double dashpots[3] = {0.0, 0.0, 0.0};
    elems.Of(n, rows, rayleigh && If_Cal_Rayleigh == 1 ? dashpots : nullptr);
    double largest = 0.0;
    double dashpot = 0.0;
    for (int a = 0; a < 3; ++a) {
        if (n->IfFixVel()[a] == 1) continue;
        if (rows[a] + extra > largest) largest = rows[a] + extra;
        if (dashpots[a] > dashpot) dashpot = dashpots[a];
    }
    if (rayleigh) *rayleigh = dashpot;
    return largest;  // a sum that is not a number never raises it
}

// Local damping scales a node's unbalanced force by 1 - alpha or 1 + alpha, by the signs of the
// force and of the velocity before the update. In the mode that the central difference loses
// first, the odd-even one, the force always opposes that velocity, so every force at the node,
// elastic or viscous, acts (1 + alpha) times: the node's step is the one of its mass divided by
// 1 + alpha. With virtual masses the nodes move by Virtural_Step on masses that take the damping
// in (Renew_Virtual_Mass_Extra).
double Local_Damping_Mass(const BlockNode* n) {
    if (If_Virtural_Mass == 1) return n->Mass();
    const double alpha = std::fabs(n->LocalDamp());
    return alpha > 0.0 && std::isfinite(alpha) ? n->Mass() / (1.0 + alpha) : n->Mass();
}

// The nodal bound of the block mechanics: the central-difference step is stable while
// dt <= 2 / sqrt(lambda_max(M^-1 K)), and by Gershgorin lambda_max <= max over the moving nodes
// of R / m, R the node's row sum. It holds for every element shape, both element modes and
// springs meeting at a node, where one element's h / c_p or one spring's sqrt(m / k) does not. A
// node that carries dashpots (c) takes the damped bound of Damped_Node_Step, and one under
// hourglass dashpots that of Hourglass_Node_Step too; on real masses local damping counts as the
// mass of Local_Damping_Mass. NaN when no node gives a bound.
double Nodal_Bound_Step() {
    const NodeStepSums sums = Node_Spring_Stiffness();
    const HourglassSums hourglass = Hourglass_Node_Dashpots();
    const std::vector<BlockNode*> nodes = Moving_Nodes();
    const NodeElemRows& elems = NodeElemRows::Current();
    const long count = static_cast<long>(nodes.size());
    double worst = 0.0;
    double damped = INFINITY;  // the least step of the nodes with dashpots
#pragma omp parallel for reduction(max                                           \
                                   : worst) reduction(min                        \
                                                      : damped) schedule(static) \
    num_threads(kelmor::Team_Size(count, kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        const BlockNode* n = nodes[static_cast<std::size_t>(i)];
        if (!(n->Mass() > 0.0)) continue;  // not accelerated
        double rayleigh = 0.0;
        const double rowSum = Node_Row_Sum(elems, n, sums.Stiffness(n), &rayleigh);
        const double c = (sums.HasDashpots() ? sums.Dashpot(n) : 0.0) + rayleigh;
        const double mass = Local_Damping_Mass(n);
        if (hourglass.modes.HasDashpots()) {
            const double others = (sums.HasDashpots() ? sums.Dashpot(n) : 0.0) + hourglass.mass.Dashpot(n);
            const double step = Hourglass_Node_Step(mass, hourglass.modes.Dashpot(n), others);
            if (step < damped) damped = step;
        }
        if (c > 0.0) {
            const double step = Damped_Node_Step(mass, rowSum, c);
            if (step < damped) damped = step;
            continue;
        }
        const double ratio = rowSum / mass;
        if (ratio > worst) worst = ratio;
    }
    const double undamped = worst > 0.0 ? 2.0 / std::sqrt(worst) : NAN;
    if (!(damped < INFINITY)) return undamped;
    return std::isnan(undamped) || damped < undamped ? damped : undamped;
}

// Under creep with virtual masses the nodes move by the virtual step and Time_Step is the creep
// clock alone; without them the nodes move by Time_Step, which the elastic bound then holds.
double BlockElementTerm(double step) {
    if (!Mechanic_Cal || (Creep_Cal && If_Virtural_Mass == 1) || Total_Block_Num <= 0) return step;
    const ElemHeights& heights = ElemHeights::Current();
    for (const BlockElement* e = Elem_List.first; e; e = e->Next)
        if (e->IfUsed == 1) Lower(step, Coupled_Critical_Step(e, heights.Of(e)));
    Lower(step, Nodal_Bound_Step());
    step *= 0.9;
    if (const auto springTerm = kelmor::Kernel_Modules().GetHook<kelmor::Hook::TimeStep_Spring_Term>())
        Lower(step, springTerm(step));
    if (Total_Spring_Num > 0) step *= 0.9;
    return step;
}

// Per element 0.5 h^2 S / K with the means of its nodes while fluid flows, then 0.9 times the
// nodal bound of the contact transfer (Pore_Contact_Bound_Step), which runs with its switch
// whether or not PoreSeepage_Cal is on.
double PoreSeepageTerm(double step) {
    if (!Config_PoreSeepage || Total_Block_Num <= 0) return step;
    Lower(step, Pore_Contact_Safety * Pore_Contact_Bound_Step());
    if (!PoreSeepage_Cal) return step;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->TotalVertex <= 0) continue;
        double storage = 0.0, conductivity = 0.0;
        if (!Pore_Element_Sums(e, storage, conductivity)) continue;
        const double n = e->TotalVertex;
        const double h = Elem_Critical_Height(e);
        Lower(step, 0.5 * h * h / ((conductivity / n) / (storage / n)));
    }
    return step;
}

// Per element 0.1 h^2 / (lambda / rho / c) with the means of its nodes' heat records (the
// density the node pass divides by, not the element's), then 0.9 times the nodal bound of the
// heat pass (Heat_Nodal_Bound_Step), which also holds across contacts.
double HeatTerm(double step) {
    if (!Config_Heat || !Heat_Cal || Total_Block_Num <= 0) return step;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1 || e->TotalVertex <= 0) continue;
        double conduction = 0.0, specificHeat = 0.0, density = 0.0;
        bool complete = true;
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            const NodeHeatData* d = e->Nodes[i] ? e->Nodes[i]->HeatData : nullptr;
            if (!d) {
                complete = false;
                break;
            }
            conduction += d->HeatTransC;
            specificHeat += d->SpeciHeat;
            density += d->Density;
        }
        // A node without its density (-1 unset) is the pre-check's to refuse.
        if (!complete || !(density > 0.0)) continue;
        const double n = e->TotalVertex;
        const double h = Elem_Critical_Height(e);
        Lower(step, 0.1 * h * h / ((conduction / n) / (density / n) / (specificHeat / n)));
    }
    Lower(step, Heat_Nodal_Safety * Heat_Nodal_Bound_Step());
    return step;
}

// Every creep material, unset entries included (0 / 0 lowers nothing): a tenth of the Maxwell
// and of the Kelvin relaxation time.
double CreepTerm(double step) {
    if (!Creep_Cal) return step;
    for (const CreepMat& m : CreepMat_Table) {
        Lower(step, 0.1 * m.MaxwellV / m.MaxwellG);
        Lower(step, 0.1 * m.KelvinV / m.KelvinG);
    }
    return step;
}

// Modulus scaling of one element by f.
void Scale_Moduli(BlockElement* e, double f) {
    e->Bulk *= f;
    e->Shear *= f;
    e->MatCold().Bulk0 *= f;
    e->Young *= f;
    e->MatCold().Shear0 *= f;
}

void ScaleElement(BlockElement* e, double target, int type) {
    const double rho = e->Density;
    // Density scaling also carries the pore fluid's stiffness; modulus scaling, which cannot
    // lower that, keeps to the skeleton's.
    const double modulus = type != 1                          ? 4.0 / 3.0 * e->Shear + e->Bulk
                           : Undrained_Fluid_Modulus(e) > 0.0 ? Coupled_Modulus(e)
                                                              : Elem_Step_Modulus(e);
    const double h = Elem_Critical_Height(e);
    if (!(target > h / std::sqrt(modulus / rho))) return;
    if (type == 1) {
        const double scaled = modulus * target * target / (h * h);
        for (int32_t i = 0; i < e->TotalVertex; ++i)
            if (e->Nodes[i]) e->Nodes[i]->Mass() += (scaled - rho) * e->NodeWeight[i];
        e->Density = scaled;
    } else {
        Scale_Moduli(e, h * h * rho / (modulus * target * target));
    }
}

// The nodal bound of the scaled model: each item scaled alone to its own step still leaves a node
// that several items share (elements and the springs on it) faster than the step. Density scaling
// raises such a node's mass to the one the nodal bound asks at `step` (Damped_Node_Mass); modulus
// scaling lowers the elements and contact springs on such a node by the node's ratio, each item by
// the least ratio of its nodes, so that no node's row sum stays above what its mass bears. What
// stays too fast (stiffness the scaling cannot lower) is said.
void Scale_Nodes_To(double step, int type) {
    const std::vector<BlockNode*> nodes = Moving_Nodes();
    const NodeStepSums sums = Node_Spring_Stiffness();
    const NodeElemRows& elems = NodeElemRows::Current();
    std::unordered_map<const BlockNode*, double> ratio;  // modulus scaling: the nodes below 1
    for (BlockNode* n : nodes) {
        if (!(n->Mass() > 0.0)) continue;
        const double rows = Node_Row_Sum(elems, n, sums.Stiffness(n));
        const double c = sums.Dashpot(n);
        const double need = Damped_Node_Mass(step, rows, c);
        if (!(need > n->Mass()) || !std::isfinite(need)) continue;
        if (type == 1) {
            n->Mass() = need;
        } else {
            // m >= f R dt^2 / 4 + c dt / 2; a dashpot the scaling leaves as it is.
            const double f = (n->Mass() - (c > 0.0 ? c * step / 2.0 : 0.0)) / (rows * step * step / 4.0);
            ratio[n] = f > 0.0 ? f : 0.0;
        }
    }
    if (!ratio.empty()) {
        auto least = [&ratio](const BlockNode* n, double f) {
            const auto it = ratio.find(n);
            return it != ratio.end() && it->second < f ? it->second : f;
        };
        for (BlockElement* e : Elem_Vector) {
            if (!ElemRowSums::Counts(e) || !e->Nodes) continue;
            double f = 1.0;
            for (int32_t i = 0; i < e->TotalVertex; ++i) f = least(e->Nodes[i], f);
            if (f < 1.0 && f > 0.0) Scale_Moduli(e, f);
        }
        for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
            if (!s->Node) continue;
            double f = least(s->Node, 1.0);
            const BlockElement* t = s->TargetElem;
            if (t && s->InContact == 1 && s->TargetFace >= 0 && s->TargetFace < t->TotalFace)
                for (int32_t j = 0; j < t->Faces[s->TargetFace].NodeCount && j < 4; ++j)
                    f = least(t->Nodes[t->Faces[s->TargetFace].Nodes[j]], f);
            if (f < 1.0 && f > 0.0) {
                s->Kn *= f;
                s->Ks *= f;
            }
        }
    }
    // What the scaling could not cover: the nodal bound after it.
    const double stable = Nodal_Bound_Step();
    if (stable < step * (1.0 - 1e-9)) {
        Message_Buffer += tovrix::FormatC(
            Kernel_Tr(
                "Warning! After the scaling the nodes' stable step is %e, below the time step %e: stiffness "
                "that the scaling does not lower acts at some nodes. Run dyna.TimeStepCorrect() or scale "
                "the density.\r\n",
                "警告！缩放后节点的稳定时间步为%e，小于时间步%e：部分节点上有缩放不能降低的刚度。请运行"
                "dyna.TimeStepCorrect()或缩放密度。\r\n"),
            stable, step);
        Flush_Message_To_Host();
    }
}

}  // namespace

namespace {

uint64_t Virtual_Mass_Inputs() {
    std::vector<const BlockNode*> nodes;
    for (const BlockNode* n = Node_List.first; n; n = n->Next) nodes.push_back(n);
    std::vector<const BlockElement*> elems;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) elems.push_back(e);
    std::vector<const ContactSpring*> springs;
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next) springs.push_back(s);
    Input_Hash h;
    h.Add(Virtural_Step);
    h.Add(Solid_Cal_Mode);
    h.Add(If_Cal_Rayleigh);
    h.Add(If_Bulk_Nolinear);
    if (If_Cal_Rayleigh == 1 && If_Bulk_Nolinear == 1) h.Add(Rayleigh_Bulk_Raise_Of_Velocities());
    // Under large displacements the epoch of the positions stands for the coordinates, from the
    // heights it is measured against.
    const bool large = Large_Displace != 0;
    h.Add(large);
    if (large) {
        ElemHeights::Current();
        h.Add(Node_Positions_Epoch());
    }
    // What the spring boundaries and the other modules add at the nodes.
    const NodeStepSums sums = Node_Spring_Stiffness();
    const HourglassSums hourglass = Hourglass_Node_Dashpots();
    const bool modes = hourglass.modes.HasDashpots();
    h.Add(modes);
    Add_Parts(h, nodes, [large, modes, &sums, &hourglass](Input_Hash& p, const BlockNode* n) {
        p.Add(n);
        // The extras themselves: records made anew (or zeroed) since the last renewal differ there.
        p.Add(n->VMassExtra());
        if (!large) p.Add(n->Coord(), sizeof(double) * 3);
        p.Add(n->IfFixVel(), 3);
        p.Add(n->VMass());
        p.Add(n->LocalDamp());
        p.Add(n->NeighborElemCount());
        p.Add(n->IfRigid());
        p.Add(sums.Stiffness(n));
        p.Add(sums.Dashpot(n));
        if (modes) p.Add(hourglass.modes.Dashpot(n));
    });
    const bool nonlinear = If_Bulk_Nolinear == 1;
    Add_Parts(h, elems, [nonlinear](Input_Hash& p, const BlockElement* e) {
        p.Add(e);
        p.Add(e->IfUsed);
        p.Add(e->Model);
        p.Add(e->IfRigid);
        p.Add(e->Density);
        p.Add(e->Bulk);
        p.Add(e->Shear);
        p.Add(e->ForceFactor);
        p.Add(e->SubCellSets);
        p.Add(e->TotalSubCell);
        p.Add(e->RayleighDampK);
        p.Add(e->RayleighDampM);
        p.Add(Elem_Cold(e).TransIsoMatNo);
        if (nonlinear) p.Add(Elastic_Bulk_Raise(e));
        if (e->Nodes) p.Add(e->Nodes, sizeof(BlockNode*) * static_cast<std::size_t>(e->TotalVertex));
    });
    Add_Parts(h, springs, [](Input_Hash& p, const ContactSpring* s) {
        p.Add(s);
        p.Add(s->Active);
        p.Add(s->InContact);
        p.Add(s->Node);
        p.Add(s->TargetElem);
        p.Add(s->TargetFace);
        p.Add(s->Kn);
        p.Add(s->Ks);
        p.Add(s->Weights, sizeof s->Weights);
    });
    // The transversely isotropic laws' own moduli and frames.
    for (const TransIsoMat& m : TransIsoMat_Table) h.Add(m);
    return h.value;
}

// The inputs and extras after the last renewal, and whether one was made since virtual masses
// were on: the same hash means the extras are the ones the inputs give.
uint64_t Extra_Inputs = 0;
bool Extra_Current = false;

// The hand-set step last warned about.
double Warned_Step = NAN;

}  // namespace

void Renew_Virtual_Mass_Extra() {
    if (If_Virtural_Mass != 1) {
        if (Extra_Current)
            for (BlockNode* n = Node_List.first; n; n = n->Next) n->VMassExtra() = 0.0;
        Extra_Current = false;
        return;
    }
    const uint64_t inputs = Virtual_Mass_Inputs();
    if (Extra_Current && inputs == Extra_Inputs) return;
    for (BlockNode* n = Node_List.first; n; n = n->Next) n->VMassExtra() = 0.0;
    const std::vector<BlockNode*> nodes = Moving_Nodes();
    const NodeStepSums springs = Node_Spring_Stiffness();
    const HourglassSums hourglass = Hourglass_Node_Dashpots();
    const NodeElemRows& elems = NodeElemRows::Current();
    NodeStepSums bounds;
    Add_Spring_Bound_Node_Stiffness(bounds);
    const double dt = Virtural_Step;
    const long count = static_cast<long>(nodes.size());
#pragma omp parallel for schedule(static) num_threads(kelmor::Team_Size(count, kelmor::Team_Medium_Items))
    for (long i = 0; i < count; ++i) {
        BlockNode* n = nodes[static_cast<std::size_t>(i)];
        const double own = n->VMass() > 0.0 ? n->VMass() : Node_Stiffness_From_Elements(n);
        const double bound = bounds.Stiffness(n);
        // Dashpots ask for c dt / 2 more (Damped_Node_Mass); local damping raises every force
        // against the motion by up to (1 + alpha), the viscous ones too (Local_Damping_Mass).
        const double alpha = std::fabs(n->LocalDamp());
        double rayleigh = 0.0;
        const double rowSum = Node_Row_Sum(elems, n, springs.Stiffness(n), &rayleigh);
        const double c = springs.Dashpot(n) + rayleigh;
        double floor = c > 0.0 ? (1.0 + alpha) * Damped_Node_Mass(dt, rowSum, c)
                               : Damped_Node_Mass(dt, (1.0 + alpha) * rowSum, 0.0);
        // The hourglass modes, bounded apart from the stiffness (Hourglass_Node_Step).
        const double modes = hourglass.modes.HasDashpots() ? hourglass.modes.Dashpot(n) : 0.0;
        const double others = springs.Dashpot(n) + hourglass.mass.Dashpot(n);
        if (modes > 0.0) floor = std::fmax(floor, (1.0 + alpha) * (modes + others) * dt / 2.0);
        const double extra = std::fmax(bound, floor - own);
        n->VMassExtra() = extra > 0.0 && std::isfinite(extra) ? extra : 0.0;
    }
    Extra_Inputs = Virtual_Mass_Inputs();  // with the extras just made
    Extra_Current = true;
}

namespace {

// The Time_Step the last successful Cal_TimeStep set and its coefficient: a step still at that
// value is the kernel's, which a module may lower when its items stiffen during a run.
double Made_Step = NAN;
double Made_Coefficient = 1.0;

}  // namespace

bool Time_Step_Is_Kernel_Made() {
    return Time_Step == Made_Step;
}

bool Lower_Kernel_Time_Step(double term) {
    if (!(Time_Step == Made_Step)) return false;  // set by hand (or never made): taken as given
    const double step = term * Made_Coefficient;
    if (!(step > 0.0) || !(step < Time_Step)) return false;
    Time_Step = Made_Step = step;
    return true;
}

int Cal_TimeStep(double coefficient) {
    if (!(coefficient > 0.0)) {
        Message_Buffer += tovrix::FormatC(
            "Error! The time step coefficient should be larger than 0.0; the time step stays %e.\r\n",
            Time_Step);
        Flush_Message_To_Host();
        return -1;
    }
    if (std::isinf(coefficient)) {
        Message_Buffer += tovrix::FormatC(
            Kernel_Tr(
                "Error! The time step coefficient should be a finite number; the time step stays %e.\r\n",
                "错误！时间步系数应为有限数；时间步仍为%e。\r\n"),
            Time_Step);
        Flush_Message_To_Host();
        return -1;
    }
    const double step = kelmor::Kernel_Modules().RunTimeStepTerms(Start_Step);
    if (!(step < No_Term_Limit)) {
        Message_Buffer += tovrix::FormatC(
            "Warning! No element, spring, bar, particle or other switched-on item gives a critical time "
            "step; "
            "the time step stays %e.\r\n",
            Time_Step);
        Flush_Message_To_Host();
        return -1;
    }
    if (!(step > 0.0)) {
        Message_Buffer += tovrix::FormatC(
            "Error! The critical time step is %e (an element or item of zero size or stiffness?); the time "
            "step stays %e.\r\n",
            step, Time_Step);
        Flush_Message_To_Host();
        return -1;
    }
    Time_Step = Made_Step = step * coefficient;
    Made_Coefficient = coefficient;
    return 0;
}

void Renew_TimeStep_In_Run() {
    Renew_Virtual_Mass_Extra();
    if (Auto_Cal_TimeStep) {
        Cal_TimeStep(TimeStep_AutoCorrectRatio);
        return;
    }
    if (Time_Step == Made_Step) {
        Cal_TimeStep(Made_Coefficient);
        return;
    }
    if (If_Virtural_Mass == 1 || Time_Step == Warned_Step) return;
    const double critical = kelmor::Kernel_Modules().RunTimeStepTerms(Start_Step);
    if (!(critical < No_Term_Limit) || !(Time_Step > critical)) return;
    Warned_Step = Time_Step;
    Message_Buffer += tovrix::FormatC(
        Kernel_Tr("Warning! The model grew stiffer in the run: the time step %e set by hand now lies above "
                  "the critical time step %e, and the run may diverge; set Time_Step at most that, or let "
                  "dyna.TimeStepCorrect or Auto_Cal_TimeStep 1 choose it.\r\n",
                  "警告！模型在计算中变硬：手动设置的时间步%e已大于临界时间步%e，计算可能发散；请将Time_Step"
                  "设为不大于该值，或用dyna.TimeStepCorrect或Auto_Cal_TimeStep 1自动计算。\r\n"),
        Time_Step, critical);
    Flush_Message_To_Host();
}

void Follow_Bulk_Raise_In_Run() {
    if (If_Bulk_Nolinear != 1 || !Mechanic_Cal || Total_Block_Num <= 0) return;
    const bool virtualMass = If_Virtural_Mass == 1;
    // A step set by hand is taken as given (Renew_TimeStep_In_Run warns at the next run).
    if (!virtualMass && !Time_Step_Is_Kernel_Made()) return;
    if (!NodeElemRows::Raise_Grown()) return;
    NodeElemRows::Keep_Raises = true;
    if (virtualMass) {
        Renew_Virtual_Mass_Extra();
    } else {
        Lower_Kernel_Time_Step(BlockElementTerm(Start_Step));
    }
    NodeElemRows::Current();  // the raises checked against from now on (kept when just formed)
    NodeElemRows::Keep_Raises = false;
}

int ScaleTimeStepForSpecialElem(double timeStep, double safetyFactor, int type) {
    if (type != 1 && type != 2) return 0;
    const double target = timeStep * 1.5 * safetyFactor;
    // An infinite target would make every density (or stiffness) infinite (or zero).
    if (std::isinf(target)) {
        Message_Buffer += Kernel_Tr(
            "Error! The target time step 1.5 x time step x safety factor is not a finite number; nothing was "
            "scaled.\r\n",
            "错误！目标时间步（1.5 x 时间步 x 安全系数）不是有限数；未作任何缩放。\r\n");
        Flush_Message_To_Host();
        return -1;
    }
    for (BlockElement* e : Elem_Vector)
        if (e && e->IfUsed == 1 && e->Density > 0.0) ScaleElement(e, target, type);
    kelmor::Call_Hook<kelmor::Hook::TimeStepScale_Springs>(target, type);
    kelmor::Call_Hook<kelmor::Hook::TimeStepScale_Particles>(target, type);
    kelmor::Call_Hook<kelmor::Hook::TimeStepScale_Bars>(target, type);
    if (Mechanic_Cal && Total_Block_Num > 0) Scale_Nodes_To(timeStep * safetyFactor, type);
    return 0;
}

KELMOR_MODULE(block_time_step) {
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::BlockElements, &BlockElementTerm);
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::PoreSeepage, &PoreSeepageTerm);
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::Heat, &HeatTerm);
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::Creep, &CreepTerm);
    modules.SetHook<kelmor::Hook::Time_Step_Is_Kernel_Made>(&Time_Step_Is_Kernel_Made);
    modules.SetHook<kelmor::Hook::Lower_Kernel_Time_Step>(&Lower_Kernel_Time_Step);
    modules.SetHook<kelmor::Hook::TimeStep_Renew_In_Run>(&Renew_TimeStep_In_Run);
    modules.SetHook<kelmor::Hook::TimeStep_Follow_Bulk_Raise>(&Follow_Bulk_Raise_In_Run);
}
