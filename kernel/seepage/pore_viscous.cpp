// Seepage mode 3: the fluid on the planar block mesh as a viscous liquid with its own momentum
// balance. The node velocity, nodal stress and velocity fixities of the block nodes serve as
// the accumulators and conditions of the fluid; the node update moves them into FVel and
// FStress. All three passes run in list order on the calling thread.
//
// The momentum pass advances each node's own velocity by its increment: the volume-weighted
// mean of its sub-cells' body accelerations and the viscous force of the sub-cells' stresses
// on its lumped fluid mass. (Replacing each node velocity by the mean of its cells' new
// velocities instead adds a numerical viscosity of h^2 / (4 dt) that outweighs the fluid's at
// every stable step: plane Poiseuille flow then settles at nu / (nu + h^2 / (4 dt)) of its
// speed, below 0.8 of it.)
#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/seepage/pore_seepage.h"

namespace {

inline double Clamp01(double s) {
    return s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
}

bool Planar_Live(const BlockElement* e) {
    return e->IfUsed == 1 && e->ElemType < 5 && e->TotalSubCell > 0;
}

// The geometry of sub-cell cell of e.
const SubCellGeom& Geom_Of(const BlockElement* e, const ElemSubCell& cell) {
    return SubCell_Geoms(e)[&cell - e->SubCells];
}

// d f / d x_b over a triangle from vertex values f[3]: (1 / A) sum over edges of the edge
// vector times the mean of its two vertices.
void Tri_Gradient(const SubCellGeom& cell, const double f[3], double out[3]) {
    out[0] = out[1] = out[2] = 0.0;
    for (int e = 0; e < 3; ++e) {
        const int opposite = (e + 2) % 3;
        double mean = 0.0;
        for (int v = 0; v < 3; ++v)
            if (v != opposite) mean += f[v];
        mean *= 0.5;
        for (int b = 0; b < 3; ++b) out[b] += cell.FaceVector[e][b] * mean;
    }
    for (int b = 0; b < 3; ++b) out[b] /= cell.Volume;
}

const double* Vel(const NodePoreData& d, double out[3]) {
    out[0] = d.FXVel;
    out[1] = d.FYVel;
    out[2] = d.FZVel;
    return out;
}

// L[a][b] = d v_a / d x_b from the vertices' FVel.
void Velocity_Gradient(const BlockElement* e, const ElemSubCell& cell, double L[3][3]) {
    for (int a = 0; a < 3; ++a) {
        double f[3];
        for (int v = 0; v < 3; ++v) {
            double vel[3];
            f[v] = Vel(*e->Nodes[cell.Nodes[v]]->PoreData, vel)[a];
        }
        Tri_Gradient(Geom_Of(e, cell), f, L[a]);
    }
}

// Components of the symmetric stress: (a, b) -> index in xx, yy, zz, xy, yz, zx.
constexpr int S[3][3] = {{0, 3, 5}, {3, 1, 4}, {5, 4, 2}};

// The sub-cell's stress: the Newtonian viscous stress of the vertices' FVel with the mean
// viscosity KCoeff1 in elements of model 1, the stress the sub-cell holds (the solid's) in others.
void Viscous_Stress(const BlockElement* e, const ElemSubCell& cell, const double L[3][3], double out[6]) {
    if (e->Model != 1) {
        for (int k = 0; k < 6; ++k) out[k] = cell.Stress[k];
        return;
    }
    double mu = 0.0;
    for (int v = 0; v < 3; ++v) mu += e->Nodes[cell.Nodes[v]]->PoreData->KCoeff1;
    mu /= 3.0;
    const double ev = (L[0][0] + L[1][1] + L[2][2]) / 3.0;
    out[0] = 2.0 * mu * (L[0][0] - ev);
    out[1] = 2.0 * mu * (L[1][1] - ev);
    out[2] = 2.0 * mu * (L[2][2] - ev);
    out[3] = mu * (L[0][1] + L[1][0]);
    out[4] = mu * (L[1][2] + L[2][1]);
    out[5] = mu * (L[2][0] + L[0][2]);
}

}  // namespace

void PoreSP_Visc_Momentum() {
    const double dt = Time_Step;
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->NeighborElemCount() != 0 && n->PoreData)
            n->Velocity()[0] = n->Velocity()[1] = n->Velocity()[2] = 0.0;
    // (1) Each node's increment: the sub-cells' body accelerations (gravity, pressure gradient,
    // advection) shared by volume weight as the node's mean, and the viscous force of the
    // sub-cells' own stresses on their vertices over the node's lumped fluid mass.
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Planar_Live(e) || e->Model == 0) continue;
        double force[Max_Elem_Vertex][3] = {};
        double meanAccel[3] = {0.0, 0.0, 0.0};
        const int32_t cells = e->TotalSubCell;
        for (int32_t s = 0; s < cells; ++s) {
            const ElemSubCell& cell = e->SubCells[s];
            double sat = 0.0, rho = 0.0, vbar[3] = {0.0, 0.0, 0.0}, p[3];
            for (int v = 0; v < 3; ++v) {
                const BlockNode* n = e->Nodes[cell.Nodes[v]];
                const NodePoreData& d = *n->PoreData;
                sat += d.Sat;
                rho += d.FDensity;
                vbar[0] += d.FXVel;
                vbar[1] += d.FYVel;
                vbar[2] += d.FZVel;
                p[v] = n->PoreP();
            }
            sat = Clamp01(sat / 3.0);
            rho /= 3.0;
            for (double& c : vbar) c /= 3.0;
            double L[3][3];
            Velocity_Gradient(e, cell, L);
            double gradP[3];
            Tri_Gradient(Geom_Of(e, cell), p, gradP);
            for (int a = 0; a < 3; ++a) {
                double advect = 0.0;
                for (int b = 0; b < 3; ++b) advect += vbar[b] * L[a][b];
                meanAccel[a] += (Gravity[a] * sat - gradP[a] / rho - advect) / cells;
            }
            double stress[6];
            Viscous_Stress(e, cell, L, stress);
            // Each edge's traction sigma . (n l) / 2 acts on both of its vertices, against it.
            for (int edge = 0; edge < 3; ++edge) {
                const double* fv = Geom_Of(e, cell).FaceVector[edge];
                double t[3];
                for (int a = 0; a < 3; ++a) {
                    t[a] = 0.0;
                    for (int b = 0; b < 3; ++b) t[a] += stress[S[a][b]] * fv[b];
                    t[a] *= 0.5 / e->SubCellSets;
                }
                const int opposite = (edge + 2) % 3;
                for (int v = 0; v < 3; ++v)
                    if (v != opposite)
                        for (int a = 0; a < 3; ++a) force[cell.Nodes[v]][a] -= t[a];
            }
        }
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* n = e->Nodes[i];
            const double share = e->NodeWeight[i] / n->NodeVolume;
            const double mass = n->PoreData->FDensity * n->NodeVolume;
            for (int a = 0; a < 3; ++a)
                n->Velocity()[a] += dt * (share * meanAccel[a] + (mass > 0.0 ? force[i][a] / mass : 0.0));
        }
    }
    // (2) The new node velocities, fixed components held.
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        if (n->NeighborElemCount() == 0 || !n->PoreData) continue;
        const NodePoreData& d = *n->PoreData;
        const double old[3] = {d.FXVel, d.FYVel, d.FZVel};
        for (int a = 0; a < 3; ++a)
            n->Velocity()[a] = n->IfFixVel()[a] ? n->FixedVel()[a] : old[a] + n->Velocity()[a];
    }
    // (3) The mass each sub-cell's new mean velocity carries through its edges.
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Planar_Live(e) || e->Model == 0) continue;
        double local[Max_Elem_Vertex] = {};
        for (int32_t s = 0; s < e->TotalSubCell; ++s) {
            const ElemSubCell& cell = e->SubCells[s];
            double rho = 0.0, v[3] = {0.0, 0.0, 0.0};
            for (int k = 0; k < 3; ++k) {
                const BlockNode* n = e->Nodes[cell.Nodes[k]];
                rho += n->PoreData->FDensity / 3.0;
                for (int a = 0; a < 3; ++a) v[a] += n->Velocity()[a] / 3.0;
            }
            for (int edge = 0; edge < 3; ++edge) {
                const double* fv = Geom_Of(e, cell).FaceVector[edge];
                const double q = rho * (v[0] * fv[0] + v[1] * fv[1] + v[2] * fv[2]) / (2.0 * e->SubCellSets);
                const int opposite = (edge + 2) % 3;
                for (int k = 0; k < 3; ++k)
                    if (k != opposite) local[cell.Nodes[k]] -= q;
            }
        }
        for (int32_t i = 0; i < e->TotalVertex; ++i) e->Nodes[i]->PoreData->Discharge += local[i];
    }
}

void PoreSP_Visc_Stress() {
    Settle_Nodal_Averages();  // the element stresses change below
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Planar_Live(e)) continue;
        const int32_t cells = e->TotalSubCell;
        double mean[6] = {};
        for (int32_t s = 0; s < cells; ++s) {
            ElemSubCell& cell = e->SubCells[s];
            if (e->Model == 1) {
                double L[3][3];
                Velocity_Gradient(e, cell, L);
                Viscous_Stress(e, cell, L, cell.Stress);
            }
            for (int k = 0; k < 6; ++k) mean[k] += cell.Stress[k] / cells;
        }
        for (int k = 0; k < 6; ++k) e->Stress[k] = mean[k];
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* n = e->Nodes[i];
            if (n->NodeVolume == 0.0) continue;
            const double share = e->NodeWeight[i] / n->NodeVolume;
            double* stress = Node_Averages_For_Store(n).Stress;
            for (int k = 0; k < 6; ++k) stress[k] += share * e->Stress[k];
        }
    }
}

void PoreSP_Visc_Node_Update() {
    const double dt = Time_Step;
    double pressureSum = 0.0, changeSum = 0.0;
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        if (n->NeighborElemCount() == 0 || !n->PoreData) continue;
        NodePoreData& d = *n->PoreData;
        const double V = n->NodeVolume;
        const double flow = d.Discharge - d.FluxBound - d.SourceBound;
        d.FDensity -= flow * dt / V;
        d.DeltaSat = 0.5 * (d.DeltaSat - flow * dt / (d.FDensity0 * V));
        d.Sat += d.DeltaSat;
        double p = n->PoreP();
        if (d.IfFixPP) {
            p = d.FixedPP;
            if (d.FixedPP > 0.0) d.Sat = 1.0;
        } else if (d.Sat >= 1.0) {
            d.DeltaPoreP = -d.FBulk * flow * dt / (d.FDensity0 * V);
            p += d.DeltaPoreP;
            changeSum += std::fabs(d.DeltaPoreP);
        } else {
            p = 0.0;
        }
        n->PoreP() = std::fmax(p, 0.0);
        d.Discharge = 0.0;
        double* stress = Node_Averages_For_Store(n).Stress;
        for (int k = 0; k < 6; ++k) {
            d.FStress[k] = stress[k];
            stress[k] = 0.0;
        }
        d.FXVel = n->IfFixVel()[0] ? n->FixedVel()[0] : n->Velocity()[0];
        d.FYVel = n->IfFixVel()[1] ? n->FixedVel()[1] : n->Velocity()[1];
        d.FZVel = n->IfFixVel()[2] ? n->FixedVel()[2] : n->Velocity()[2];
        n->Velocity()[0] = n->Velocity()[1] = n->Velocity()[2] = 0.0;
        pressureSum += std::fabs(n->PoreP());
    }
    PoreUnbalanceRatio = Node_List.first ? changeSum / std::fmax(pressureSum, 1e-6) : 0.0;
    PoreSP_Check_Divergence();
}
