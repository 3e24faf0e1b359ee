#include "kernel/conditions/quiet_bounds.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/node_step_sums.h"
#include "kernel/conditions/condition_regions.h"
#include "kernel/conditions/current_selection.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"

namespace {

struct QuietFlags {
    uint8_t axis[3];
    bool Any() const { return axis[0] == 1 || axis[1] == 1 || axis[2] == 1; }
};

inline bool Face_Is_Quiet(const ElemFace& face) {
    return face.IfQuietBound[0] == 1 || face.IfQuietBound[1] == 1 || face.IfQuietBound[2] == 1;
}

// Writes the flags into a face; all-zero flags leave it as it is.
inline void Set_Face_Flags(ElemFace& face, const QuietFlags& flags) {
    if (!flags.Any()) return;
    If_Quiet_Bound = 1;
    for (int a = 0; a < 3; ++a) face.IfQuietBound[a] = flags.axis[a];
}

// The node's last static reaction becomes a constant applied load, so that it stays in
// equilibrium once its fixity goes; the nodes of free-field elements (the element's own
// IfQuietBound) keep their loads.
inline void Transfer_Reaction(const BlockElement* e, BlockNode* n) {
    for (int c = 0; c < 3; ++c) n->IfApplyForce()[c] = 1;
    if (e->IfQuietBound == 1) return;
    for (int c = 0; c < 3; ++c) n->AppliedForce()[c] = n->InternalForceShow()[c] - n->GravityForce()[c];
}

// The region setters: faces whose centroid is inside take the flags, nodes inside get the
// reaction transfer whatever the flags. A region that holds no face says so.
template <class Inside>
void Set_Region(const QuietFlags& flags, Inside inside) {
    long faces = 0;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f)
            if (inside(e->Faces[f].Centroid())) {
                Set_Face_Flags(e->Faces[f], flags);
                ++faces;
            }
        for (int32_t i = 0; i < e->TotalVertex; ++i)
            if (inside(e->Nodes[i]->Coord())) Transfer_Reaction(e, e->Nodes[i]);
    }
    if (faces > 0 || !flags.Any()) return;
    Message_Buffer += Kernel_Tr(
        "Warning! No element face lies in the region of the quiet boundary: no face was changed. Set it "
        "after the mesh is made.\r\n",
        "警告! 无反射边界的范围内没有单元面：未修改任何面。请在生成网格之后设置。\r\n");
    Flush_Message_To_Host();
}

// Dashpots of one flagged face: F = R^T f, f_a = Z_a u_a A with u = R v, Z = rho c of the
// axis (shear on the tangents, compression on the normal).
void Add_Face_Dashpots(const BlockElement* e, const ElemFace& face, double shearImpedance,
                       double pressureImpedance) {
    const double* R = &face.Frame()[0][0];
    const double Z[3] = {face.IfQuietBound[0] == 1 ? shearImpedance : 0.0,
                         face.IfQuietBound[1] == 1 ? shearImpedance : 0.0,
                         face.IfQuietBound[2] == 1 ? pressureImpedance : 0.0};
    for (int32_t k = 0; k < face.NodeCount; ++k) {
        BlockNode* n = e->Nodes[face.Nodes[k]];
        const double area = face.NodeArea()[k];
        double local[3], force[3];
        Mat3_Mul_Vec(R, n->Velocity(), local);
        for (int a = 0; a < 3; ++a) local[a] *= Z[a] * area;
        Mat3T_Mul_Vec(R, local, force);
        for (int c = 0; c < 3; ++c) n->InternalForce()[c] += force[c];
    }
}

bool Quiet_Bounds_On() {
    return If_Quiet_Bound == 1;
}

// The element's shear and compression impedances rho c = sqrt(rho M); no division by the density,
// so a massless element gets no dashpot instead of a non-number.
void Element_Impedances(const BlockElement* e, double* shearImpedance, double* pressureImpedance) {
    *shearImpedance = std::sqrt(e->Density * e->Shear);
    *pressureImpedance = std::sqrt(e->Density * (e->Bulk + 4.0 * e->Shear / 3.0));
}

// The dashpots of the step: a face's dashpot on a node is R^T diag(Z) R A, whose largest
// eigenvalue is the largest Z of its flagged axes times A; their sum over the node's faces bounds
// the node's dashpot.
void TimeStep_Quiet_Node_Sums(NodeStepSums& sums) {
    if (If_Quiet_Bound != 1) return;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (e->IfUsed != 1) continue;
        double shearImpedance = 0.0, pressureImpedance = 0.0;
        Element_Impedances(e, &shearImpedance, &pressureImpedance);
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            if (!Face_Is_Quiet(face)) continue;
            double z = 0.0;
            if (face.IfQuietBound[0] == 1 || face.IfQuietBound[1] == 1) z = shearImpedance;
            if (face.IfQuietBound[2] == 1) z = std::fmax(z, pressureImpedance);
            for (int32_t k = 0; k < face.NodeCount; ++k)
                sums.AddDashpot(e->Nodes[face.Nodes[k]], z * std::fabs(face.NodeArea()[k]));
        }
    }
}

}  // namespace

void no_reflection(bool t1, bool t2, bool normal, double xL, double xU, double yL, double yU, double zL,
                   double zU) {
    if (xL > xU) std::swap(xL, xU);
    if (yL > yU) std::swap(yL, yU);
    if (zL > zU) std::swap(zL, zU);
    const double lo[3] = {xL, yL, zL}, up[3] = {xU, yU, zU};
    Set_Region({{t1, t2, normal}}, [&](const double* p) { return conditions::In_Box_Strict(p, lo, up); });
}

void no_reflection(bool t1, bool t2, bool normal, double x1, double y1, double z1, double x2, double y2,
                   double z2, double r1, double r2) {
    const double p1[3] = {x1, y1, z1}, p2[3] = {x2, y2, z2};
    Set_Region({{t1, t2, normal}},
               [&](const double* p) { return conditions::In_Cylinder(p1, p2, r1, r2, p); });
}

void no_reflection(bool t1, bool t2, bool normal, const double n[3], const double origin[3],
                   double tolerance) {
    Set_Region({{t1, t2, normal}},
               [&](const double* p) { return conditions::Near_Plane_Strict(p, n, origin, tolerance); });
}

extern "C" {

int no_reflection_by_sel(bool t1, bool t2, bool normal) {
    SelectionCopy sel;
    if (!Take_Current_Selection(sel)) return -1;
    if (sel.Type != Selection_Faces) {
        Kernel_MessageBox("Only face type is allowed for non-reflection boundaries, please check!");
        return -1;
    }
    const QuietFlags flags{{t1, t2, normal}};
    if (!flags.Any()) return 0;
    const std::size_t elemCount = Elem_Vector.size();
    for (const SelectionEntry& entry : sel.Entries) {
        if (entry.Elem >= elemCount) continue;
        BlockElement* e = Elem_Vector[entry.Elem];
        if (entry.Local < 0 || entry.Local >= e->TotalFace) continue;
        ElemFace& face = e->Faces[entry.Local];
        Set_Face_Flags(face, flags);
        for (int32_t k = 0; k < face.NodeCount; ++k) Transfer_Reaction(e, e->Nodes[face.Nodes[k]]);
    }
    return 0;
}

void CalQuietBoundKernel() {
    if (If_Quiet_Bound != 1) return;
    for (const BlockElement* e : Elem_Vector) {
        if (e->IfUsed != 1) continue;
        // Found at the element's first flagged face.
        bool impedancesSet = false;
        double shearImpedance = 0.0, pressureImpedance = 0.0;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            if (!Face_Is_Quiet(face)) continue;
            if (!impedancesSet) {
                Element_Impedances(e, &shearImpedance, &pressureImpedance);
                impedancesSet = true;
            }
            Add_Face_Dashpots(e, face, shearImpedance, pressureImpedance);
        }
    }
}

}  // extern "C"

KELMOR_MODULE(quiet_bounds) {
    modules.SetCycleStep(kelmor::CycleSlot::QuietBounds, &CalQuietBoundKernel, &Quiet_Bounds_On);
    modules.SetHook<kelmor::Hook::TimeStep_Quiet_Node_Sums>(&TimeStep_Quiet_Node_Sums);
}
