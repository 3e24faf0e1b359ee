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

// The pressure a node's next node pass will give from the flows gathered so far (p), and how
// much a further outflow of one unit of mass lowers it (r, per kg). A fixed node does not move;
// an unsaturated liquid node stays at 0 while it fills.
struct Pressure_Outlook {
    double p = 0.0, r = 0.0;
};

Pressure_Outlook Outlook(const BlockNode* n, double dt) {
    const NodePoreData& d = *n->PoreData;
    const double V = n->NodeVolume;
    if (d.IfFixPP) return {d.FixedPP, 0.0};
    if (!(V > 0.0) || !(d.FDensity > 0.0) || !(d.Porosity > 0.0)) return {n->PoreP(), 0.0};
    if (Seepage_Mode == 2) {
        const double w = (d.Discharge - d.FDensity * (d.FluxBound + d.SourceBound)) * dt / (d.Porosity * V);
        return {std::fmax(n->PoreP() * (1.0 - w / d.FDensity), 0.0),
                n->PoreP() * dt / (d.FDensity * d.Porosity * V)};
    }
    const double q = (d.Discharge / d.FDensity - d.FluxBound - d.SourceBound) * dt;
    const double sat =
        (If_Biot_Cal ? d.Sat : Pressurised_Sat(d, n->PoreP())) + 0.5 * (d.DeltaSat - q / (d.Porosity * V));
    if (!(sat >= 1.0)) return {0.0, 0.0};
    const double stiffness = If_Biot_Cal ? d.BiotM / V : d.FBulk / (d.Porosity * V);
    const double p = std::fmax(n->PoreP() + 0.5 * (d.DeltaPoreP - stiffness * q), 0.0);
    return {p, 0.5 * stiffness * dt / d.FDensity};
}

}  // namespace

void PoreSP_Contact_Transfer() {
    if (Spring_Vector.empty()) return;
    const double ct = Contact_Transf_PP_Coeff;
    const double dt = Time_Step;
    const bool mechanic = Mechanic_Cal == 1;
    // The contacts that transfer, each with its conductance G (mass flow per pascal): the volume
    // flow carries the mean density of the two sides, since the node passes take Discharge as
    // a mass flow.
    struct Transfer {
        ContactSpring* s;
        const ElemFace* face;
        double G, Q;
    };
    static std::vector<Transfer> items;
    static std::unordered_map<const BlockNode*, double> around;  // sum of G at a node
    items.clear();
    around.clear();
    for (ContactSpring* s : Spring_Vector) {
        if (s->Active != 1 || s->InContact != 1 || !s->Elem || !s->TargetElem || s->Elem->Model == 0 ||
            s->TargetElem->Model == 0 || !s->Node || !s->Node->PoreData || !s->NodeArea)
            continue;
        BlockElement* target = s->TargetElem;
        if (s->TargetFace < 0 || s->TargetFace >= target->TotalFace) continue;
        const ElemFace& face = target->Faces[s->TargetFace];
        const NodePoreData& d = *s->Node->PoreData;
        double rhoT = 0.0;
        for (int32_t j = 0; j < face.NodeCount; ++j) {
            const BlockNode* tn = target->Nodes[face.Nodes[j]];
            rhoT += s->Weights[j] * (tn->PoreData ? tn->PoreData->FDensity : d.FDensity);
        }
        const double k = (d.KCoeff1 + d.KCoeff2 + d.KCoeff3) / 3.0;
        const double G =
            ct * k / Characteristic_Length(s->Elem) * *s->NodeArea * 0.5 * (0.5 * (d.FDensity + rhoT));
        if (!std::isfinite(G)) continue;
        items.push_back({s, &face, G, 0.0});
        around[s->Node] += G;
        for (int32_t j = 0; j < face.NodeCount; ++j)
            around[target->Nodes[face.Nodes[j]]] += s->Weights[j] * G;
    }
    // Each flow is taken over the pressure difference R that the next node pass will leave,
    // implicitly and with the conductance of all contacts at the nodes: Q = G R0 / (1 + sum of
    // G_node r_node), r the fall of a node's coming pressure per unit outflow. A pair of nodes
    // joined by contacts far stiffer than the time step allows so evens out in that pass, as
    // one node of the continuum would, instead of overshooting; a soft contact flows as G R.
    for (Transfer& t : items) {
        const ContactSpring* s = t.s;
        const Pressure_Outlook o = Outlook(s->Node, dt);
        double R = o.p, D = 1.0 + around[s->Node] * o.r;
        for (int32_t j = 0; j < t.face->NodeCount; ++j) {
            const BlockNode* tn = s->TargetElem->Nodes[t.face->Nodes[j]];
            if (!tn->PoreData || s->Weights[j] == 0.0) continue;
            const Pressure_Outlook n = Outlook(tn, dt);
            R -= s->Weights[j] * n.p;
            D += s->Weights[j] * around[tn] * n.r;
        }
        t.Q = t.G * R / D;
        if (!std::isfinite(t.Q)) t.Q = 0.0;
    }
    for (const Transfer& t : items) {
        const ContactSpring* s = t.s;
        BlockNode* own = s->Node;
        const ElemFace& face = *t.face;
        BlockElement* target = s->TargetElem;
        own->PoreData->Discharge += t.Q;
        for (int32_t j = 0; j < face.NodeCount; ++j)
            if (NodePoreData* n = target->Nodes[face.Nodes[j]]->PoreData) n->Discharge -= s->Weights[j] * t.Q;
        if (!mechanic) continue;
        double pt = 0.0;
        for (int32_t j = 0; j < face.NodeCount; ++j)
            pt += s->Weights[j] * target->Nodes[face.Nodes[j]]->PoreP();
        const double F = (pt + own->PoreP()) * 0.5 * *s->NodeArea * 0.5;
        const double* n = face.Normal();
        for (int c = 0; c < 3; ++c) {
            own->InternalForce()[c] -= F * n[c];
            for (int32_t j = 0; j < face.NodeCount; ++j)
                target->Nodes[face.Nodes[j]]->InternalForce()[c] += s->Weights[j] * F * n[c];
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

void PoreSP_Absorb_Erosion() {
    // Both halves only while the switch is on: the element half divides by c1 and c2, which
    // the keyword checks only then.
    if (!If_Cal_AbsorbErosion) return;
    const int option = static_cast<int>(AbsorbErosion_Par[0]);
    const double c1 = AbsorbErosion_Par[1], c2 = AbsorbErosion_Par[2], c3 = AbsorbErosion_Par[3],
                 c4 = AbsorbErosion_Par[4];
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
