// Coupling passes of the pore-seepage step: fluid transfer and pressure across contact springs,
// the pore pressure of boundary faces on the solid, and absorbance and erosion. The passes that
// add into nodes shared by several springs or faces run in list order on the calling thread,
// so their sums are the same on every thread count.
#include <omp.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/critical_step.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/seepage/pore_seepage.h"

namespace {

double Characteristic_Length(const BlockElement* e) {
    return e->ElemType < 5 ? std::sqrt(e->Volume) : std::cbrt(e->Volume);
}

// The group range of the absorbance pass, bounds truncated and taken in either order.
bool In_Absorb_Groups(const BlockElement* e) {
    const int32_t a = static_cast<int32_t>(AbsorbErosion_Par[5]),
                  b = static_cast<int32_t>(AbsorbErosion_Par[6]);
    return e->Group >= std::min(a, b) && e->Group <= std::max(a, b);
}

double Degrade_Angle(double initialDegrees, double factor) {
    return std::atan(std::tan(initialDegrees * Pi / 180.0) * factor) * 180.0 / Pi;
}

// The face a spring transfers across, or null: an active spring in contact with a face of a
// modelled element, its own element modelled, its node carrying pore data and its area share.
const ElemFace* Transfer_Face(const ContactSpring* s) {
    if (!s || s->Active != 1 || s->InContact != 1 || !s->Elem || !s->TargetElem || s->Elem->Model == 0 ||
        s->TargetElem->Model == 0 || !s->Node || !s->Node->PoreData || !s->NodeArea)
        return nullptr;
    const BlockElement* target = s->TargetElem;
    if (s->TargetFace < 0 || s->TargetFace >= target->TotalFace) return nullptr;
    return &target->Faces[s->TargetFace];
}

// The volume conductance of a spring, C_t K a 0.5 / L: volume flow per pascal.
double Transfer_Conductance(const ContactSpring* s) {
    const NodePoreData& d = *s->Node->PoreData;
    const double k = (d.KCoeff1 + d.KCoeff2 + d.KCoeff3) / 3.0;
    return Contact_Transf_PP_Coeff * k / Characteristic_Length(s->Elem) * *s->NodeArea * 0.5;
}

}  // namespace

// The explicit flux of every spring, Q = C_t K (p_o - p_t) / L a 0.5, from the pressures of the
// last node pass. The node passes take Discharge as a mass flow, so the volume flow carries the
// mean fluid density of the two sides. Its stability is the time step's (Pore_Contact_Bound_Step):
// every node it reaches stores fluid against a finite stiffness, so a step always exists and no
// flux needs an implicit correction; a node that stores nothing (porosity or nodal volume 0)
// already fails in its own node pass.
void PoreSP_Contact_Transfer() {
    if (Spring_Vector.empty()) return;
    const bool mechanic = Mechanic_Cal == 1;
    for (ContactSpring* s : Spring_Vector) {
        const ElemFace* touched = Transfer_Face(s);
        if (!touched) continue;
        const ElemFace& face = *touched;
        BlockElement* target = s->TargetElem;
        BlockNode* own = s->Node;
        NodePoreData& d = *own->PoreData;
        double pt = 0.0, rhoT = 0.0;
        for (int32_t j = 0; j < face.NodeCount; ++j) {
            const BlockNode* tn = target->Nodes[face.Nodes[j]];
            pt += s->Weights[j] * tn->PoreP();
            rhoT += s->Weights[j] * (tn->PoreData ? tn->PoreData->FDensity : d.FDensity);
        }
        const double Q = Transfer_Conductance(s) * (own->PoreP() - pt) * (0.5 * (d.FDensity + rhoT));
        if (std::isfinite(Q)) {
            d.Discharge += Q;
            for (int32_t j = 0; j < face.NodeCount; ++j)
                if (NodePoreData* n = target->Nodes[face.Nodes[j]]->PoreData)
                    n->Discharge -= s->Weights[j] * Q;
        }
        if (!mechanic) continue;
        const double F = (pt + own->PoreP()) * 0.5 * *s->NodeArea * 0.5;
        const double* n = face.Normal();
        for (int c = 0; c < 3; ++c) {
            own->InternalForce()[c] -= F * n[c];
            for (int32_t j = 0; j < face.NodeCount; ++j)
                target->Nodes[face.Nodes[j]]->InternalForce()[c] += s->Weights[j] * F * n[c];
        }
    }
}

namespace {

// The pressure stiffness of a node against a volume outflow, dp = -S dV: FBulk / (n V) in the
// liquid pass, BiotM / V in the Biot pass, p / (n V) in the gas pass (whose density, and with it
// p, falls in proportion to the mass that leaves). 0 for a node whose pressure does not move.
double Pressure_Stiffness(const BlockNode* n) {
    const NodePoreData* d = n->PoreData;
    if (!d || d->IfFixPP || n->NeighborElemCount() == 0) return 0.0;
    const double V = n->NodeVolume;
    if (Seepage_Mode == 2) return n->PoreP() / (d->Porosity * V);
    return If_Biot_Cal ? d->BiotM / V : d->FBulk / (d->Porosity * V);
}

// The least Darcy step of the elements at a node, as the seepage term of the time step forms it
// (0.5 h^2 S / K with the means of the element's nodes); infinite without one.
double Darcy_Node_Step(const BlockNode* n) {
    double least = INFINITY;
    for (const NodeElemRef& r : n->NeighborElems) {
        const BlockElement* e = r.Elem;
        if (!e || e->IfUsed != 1 || e->TotalVertex <= 0) continue;
        double storage = 0.0, conductivity = 0.0;
        if (!Pore_Element_Sums(e, storage, conductivity)) continue;
        const double h = Elem_Critical_Height(e);
        const double step = 0.5 * h * h * storage / conductivity;
        if (step < least) least = step;
    }
    return least;
}

}  // namespace

bool Pore_Element_Sums(const BlockElement* e, double& storage, double& conductivity) {
    storage = conductivity = 0.0;
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        const NodePoreData* d = e->Nodes[i] ? e->Nodes[i]->PoreData : nullptr;
        if (!d) return false;
        storage += If_Biot_Cal ? 1.0 / d->BiotM : d->Porosity / d->FBulk;
        conductivity += (d->KCoeff1 + d->KCoeff2 + d->KCoeff3) / 3.0;
    }
    return true;
}

// The step under which the explicit contact flux stays stable. A spring's flux g (p_o - sum w_j
// p_j) is g u u^T with u = (1, -w) on the pressures: by Gershgorin it adds g (1 + sum |w|) to
// its own node's row and g |w_j| (1 + sum |w|) to target node j's, and a node of row sum R and
// stiffness S is stable while dt S R <= 2 (the forward step of its pass; the liquid passes'
// averaging of two increments allows 6). Where the element Darcy flow acts too, the two rates
// add: 1 / dt = 1 / dt_Darcy + S R / 2. NaN when no spring transfers.
double Pore_Contact_Bound_Step() {
    if (!Config_PoreSeepage || !If_Contact_Transf_PP || (Seepage_Mode != 1 && Seepage_Mode != 2) ||
        Spring_Vector.empty())
        return NAN;
    std::unordered_map<const BlockNode*, double> rows;
    for (const ContactSpring* s : Spring_Vector) {
        const ElemFace* touched = Transfer_Face(s);
        if (!touched) continue;
        const ElemFace& face = *touched;
        double weights = 0.0;
        for (int32_t j = 0; j < face.NodeCount && j < 4; ++j) weights += std::fabs(s->Weights[j]);
        const double g = std::fabs(Transfer_Conductance(s));
        if (!std::isfinite(g) || g == 0.0) continue;
        rows[s->Node] += g * (1.0 + weights);
        for (int32_t j = 0; j < face.NodeCount && j < 4; ++j)
            if (s->Weights[j] != 0.0)
                rows[s->TargetElem->Nodes[face.Nodes[j]]] += g * std::fabs(s->Weights[j]) * (1.0 + weights);
    }
    double least = INFINITY;
    for (const auto& [node, row] : rows) {
        const double S = Pressure_Stiffness(node);
        if (!(S > 0.0) || !std::isfinite(S)) continue;
        const double rate = S * row / 2.0 + (PoreSeepage_Cal ? 1.0 / Darcy_Node_Step(node) : 0.0);
        if (rate > 0.0 && 1.0 / rate < least) least = 1.0 / rate;
    }
    return least < INFINITY ? least : NAN;
}

void PoreSP_Bound_Pres_To_Solid() {
    if (!Mechanic_Cal) return;
    for (BlockElement* e : Elem_Vector) {
        if (e->IfUsed != 1 || e->IfRigid || e->Model == 0 || e->TotalFace <= 0) continue;
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            bool loaded;
            if (face.NeighborElem)
                loaded = face.NeighborElem->Model == 0;
            else if (!face.IfFree)
                loaded = true;
            else
                loaded = face.Springs()[0] && face.Springs()[0]->InContact != 1;
            if (!loaded) continue;
            const double* n = face.Normal();
            for (int32_t j = 0; j < face.NodeCount; ++j) {
                BlockNode* node = e->Nodes[face.Nodes[j]];
                const NodePoreData* d = node->PoreData;
                if (!d || !(d->IfFixPP || d->FluxBound != 0.0 || d->SourceBound != 0.0)) continue;
                for (int c = 0; c < 3; ++c)
                    node->InternalForce()[c] += node->PoreP() * face.NodeArea()[j] * n[c];
            }
        }
    }
}

namespace {

// The node half of the absorbance and erosion pass.
void Absorb_Nodes(int option, double c1, double c2) {
    const double dt = Time_Step;
    const int64_t nodes = static_cast<int64_t>(Node_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(nodes), kelmor::Team_Medium_Items))
    for (int64_t i = 0; i < nodes; ++i) {
        BlockNode* n = Node_Vector[i];
        if (n->NeighborElemCount() <= 0 || !n->PoreData) continue;
        bool inGroups = false;
        for (const NodeElemRef& r : n->NeighborElems)
            if (r.Elem && In_Absorb_Groups(r.Elem)) {
                inGroups = true;
                break;
            }
        if (!inGroups) continue;
        NodePoreData& d = *n->PoreData;
        const double V = n->NodeVolume;
        if (option == 1) {
            const double capacity = V * c1;
            const double x = std::fmax(1.0 - d.SatDurTime / capacity, 1e-30);
            const double absorbed = capacity / c2 * x * dt;
            const double held = V * d.Sat * d.Porosity;
            if (absorbed >= held) {
                d.Sat = 0.0;
                n->PoreP() = 0.0;
                d.SatDurTime += held;
            } else {
                d.Sat = (held - absorbed) / (V * d.Porosity);
                if (d.Sat < 1.0) n->PoreP() = 0.0;
                d.SatDurTime += absorbed;
            }
        } else if (option == 2 && d.Sat >= 1.0) {
            d.SatDurTime += dt;
        }
    }
}

}  // namespace

// The node half only while the switch is on; the element half (which the one-pass export runs
// with the switch off as well) whenever its constants are usable: it divides by c1 (option 1) or
// c2 (option 2), which the keyword checks only while it is on, and with a constant of 0 or below
// it changes nothing.
void PoreSP_Absorb_Erosion() {
    const int option = static_cast<int>(AbsorbErosion_Par[0]);
    const double c1 = AbsorbErosion_Par[1], c2 = AbsorbErosion_Par[2], c3 = AbsorbErosion_Par[3],
                 c4 = AbsorbErosion_Par[4];
    if (If_Cal_AbsorbErosion) Absorb_Nodes(option, c1, c2);
    if ((option == 1 && !(c1 > 0.0)) || (option == 2 && !(c2 > 0.0))) return;
    const int64_t elems = static_cast<int64_t>(Elem_Vector.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(elems), kelmor::Team_Medium_Items))
    for (int64_t k = 0; k < elems; ++k) {
        BlockElement* e = Elem_Vector[k];
        if (e->Model == 0 || !In_Absorb_Groups(e) || e->TotalVertex <= 0) continue;
        double mean = 0.0;
        bool complete = true;
        for (int32_t v = 0; v < e->TotalVertex; ++v) {
            const BlockNode* n = e->Nodes[v];
            if (!n->PoreData) {
                complete = false;
                break;
            }
            mean += option == 1 ? n->PoreData->SatDurTime / n->NodeVolume : n->PoreData->SatDurTime;
        }
        if (!complete) continue;
        mean /= e->TotalVertex;
        if (option == 1) {
            const double D = 1.0 - std::fmax(1.0 - mean / c1, 1e-30);
            const double stiff = 1.0 - (1.0 - c3) * D, strength = 1.0 - (1.0 - c4) * D;
            e->Bulk = e->MatCold().Bulk0 * stiff;
            e->Shear = e->MatCold().Shear0 * stiff;
            e->Cohesion = e->MatCold().Cohesion0 * strength;
            e->Tension = e->MatCold().Tension0 * strength;
            e->FrictionAngle = Degrade_Angle(e->MatCold().FrictionAngle0, strength);
            e->DilationAngle = Degrade_Angle(e->MatCold().DilationAngle0, strength);
        } else if (option == 2) {
            const double D = c1 * (1.0 - std::exp(-mean / c2));
            const double d13 = std::cbrt(D), d23 = d13 * d13;
            const double E = (1.0 - d23) / ((1.0 - d13) * (1.0 - d23) + d13);
            e->Bulk = E * e->MatCold().Bulk0;
            e->Shear = E * e->MatCold().Shear0;
            e->Cohesion = (1.0 - D) * e->MatCold().Cohesion0;
            e->Tension = (1.0 - D) * e->MatCold().Tension0;
            e->FrictionAngle = Degrade_Angle(e->MatCold().FrictionAngle0, 1.0 - D);
            e->DilationAngle = Degrade_Angle(e->MatCold().DilationAngle0, 1.0 - D);
        }
    }
}
