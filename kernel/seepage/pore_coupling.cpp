// Coupling passes of the pore-seepage step: fluid transfer and pressure across contact springs,
// the pore pressure of boundary faces on the solid, and absorbance and erosion. The passes that
// add into nodes shared by several springs or faces run in list order on the calling thread,
// so their sums are the same on every thread count.
#include <omp.h>

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/seepage/pore_seepage.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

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

}  // namespace

void PoreSP_Contact_Transfer() {
    if (Spring_Vector.empty()) return;
    const double ct = Contact_Transf_PP_Coeff;
    const bool mechanic = Mechanic_Cal == 1;
    for (ContactSpring* s : Spring_Vector) {
        if (s->Active != 1 || s->InContact != 1 || !s->Elem || !s->TargetElem || s->Elem->Model == 0 ||
            s->TargetElem->Model == 0 || !s->Node || !s->Node->PoreData || !s->NodeArea)
            continue;
        BlockElement* target = s->TargetElem;
        if (s->TargetFace < 0 || s->TargetFace >= target->TotalFace) continue;
        const ElemFace& face = target->Faces[s->TargetFace];
        double pt = 0.0;
        for (int32_t j = 0; j < face.NodeCount; ++j)
            pt += s->Weights[j] * target->Nodes[face.Nodes[j]]->PoreP;
        BlockNode* own = s->Node;
        NodePoreData& d = *own->PoreData;
        const double po = own->PoreP;
        const double k = (d.KCoeff1 + d.KCoeff2 + d.KCoeff3) / 3.0;
        const double a = *s->NodeArea;
        const double q = ct * k * (po - pt) / Characteristic_Length(s->Elem) * a * 0.5;
        d.Discharge += q;
        for (int32_t j = 0; j < face.NodeCount; ++j)
            if (NodePoreData* t = target->Nodes[face.Nodes[j]]->PoreData) t->Discharge -= s->Weights[j] * q;
        if (!mechanic) continue;
        const double F = (pt + po) * 0.5 * a * 0.5;
        const double* n = face.Normal();
        for (int c = 0; c < 3; ++c) {
            own->InternalForce[c] -= F * n[c];
            for (int32_t j = 0; j < face.NodeCount; ++j)
                target->Nodes[face.Nodes[j]]->InternalForce[c] += s->Weights[j] * F * n[c];
        }
    }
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
                loaded = face.Springs[0] && face.Springs[0]->InContact != 1;
            if (!loaded) continue;
            const double* n = face.Normal();
            for (int32_t j = 0; j < face.NodeCount; ++j) {
                BlockNode* node = e->Nodes[face.Nodes[j]];
                const NodePoreData* d = node->PoreData;
                if (!d || !(d->IfFixPP || d->FluxBound != 0.0 || d->SourceBound != 0.0)) continue;
                for (int c = 0; c < 3; ++c) node->InternalForce[c] += node->PoreP * face.NodeArea[j] * n[c];
            }
        }
    }
}

void PoreSP_Absorb_Erosion() {
    // Both halves only while the switch is on: the element half divides by c1 and c2, which
    // the keyword checks only then.
    if (!If_Cal_AbsorbErosion) return;
    const int option = static_cast<int>(AbsorbErosion_Par[0]);
    const double c1 = AbsorbErosion_Par[1], c2 = AbsorbErosion_Par[2], c3 = AbsorbErosion_Par[3],
                 c4 = AbsorbErosion_Par[4];
    const double dt = Time_Step;
    const int64_t nodes = static_cast<int64_t>(Node_Vector.size());
#pragma omp parallel for schedule(static)
    for (int64_t i = 0; i < nodes; ++i) {
        BlockNode* n = Node_Vector[i];
        if (n->NeighborElemCount <= 0 || !n->PoreData) continue;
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
                n->PoreP = 0.0;
                d.SatDurTime += held;
            } else {
                d.Sat = (held - absorbed) / (V * d.Porosity);
                if (d.Sat < 1.0) n->PoreP = 0.0;
                d.SatDurTime += absorbed;
            }
        } else if (option == 2 && d.Sat >= 1.0) {
            d.SatDurTime += dt;
        }
    }
    const int64_t elems = static_cast<int64_t>(Elem_Vector.size());
#pragma omp parallel for schedule(static)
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
            e->Bulk = e->Bulk0 * stiff;
            e->Shear = e->Shear0 * stiff;
            e->Cohesion = e->Cohesion0 * strength;
            e->Tension = e->Tension0 * strength;
            e->FrictionAngle = Degrade_Angle(e->FrictionAngle0, strength);
            e->DilationAngle = Degrade_Angle(e->DilationAngle0, strength);
        } else if (option == 2) {
            const double D = c1 * (1.0 - std::exp(-mean / c2));
            const double d13 = std::cbrt(D), d23 = d13 * d13;
            const double E = (1.0 - d23) / ((1.0 - d13) * (1.0 - d23) + d13);
            e->Bulk = E * e->Bulk0;
            e->Shear = E * e->Shear0;
            e->Cohesion = (1.0 - D) * e->Cohesion0;
            e->Tension = (1.0 - D) * e->Tension0;
            e->FrictionAngle = Degrade_Angle(e->FrictionAngle0, 1.0 - D);
            e->DilationAngle = Degrade_Angle(e->DilationAngle0, 1.0 - D);
        }
    }
}
