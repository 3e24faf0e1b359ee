// Seepage mode 3: the fluid on the planar block mesh as a viscous liquid with its own momentum
// balance. The node velocity, nodal stress and velocity fixities of the block nodes serve as
// the accumulators and conditions of the fluid; the node update moves them into FVel and
// FStress. All three passes run in list order on the calling thread.
#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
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

// d f / d x_b over a triangle from vertex values f[3]: (1 / A) sum over edges of the edge
// vector times the mean of its two vertices.
void Tri_Gradient(const ElemSubCell& cell, const double f[3], double out[3]) {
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
        Tri_Gradient(cell, f, L[a]);
    }
}

}  // namespace

void PoreSP_Visc_Momentum() {
    const double dt = Time_Step;
    // Components of the symmetric stress: (a, b) -> index in xx, yy, zz, xy, yz, zx.
    static constexpr int S[3][3] = {{0, 3, 5}, {3, 1, 4}, {5, 4, 2}};
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Planar_Live(e) || e->Model == 0) continue;
        double local[Max_Elem_Vertex] = {};
        double meanNew[3] = {0.0, 0.0, 0.0};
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
                p[v] = n->PoreP;
            }
            sat = Clamp01(sat / 3.0);
            rho /= 3.0;
            for (double& c : vbar) c /= 3.0;
            double L[3][3];
            Velocity_Gradient(e, cell, L);
            double gradP[3];
            Tri_Gradient(cell, p, gradP);
            double div[3] = {0.0, 0.0, 0.0};
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) {
                    double f[3], g[3];
                    for (int v = 0; v < 3; ++v) f[v] = e->Nodes[cell.Nodes[v]]->PoreData->FStress[S[a][b]];
                    Tri_Gradient(cell, f, g);
                    div[a] += g[b];
                }
            double vNew[3];
            for (int a = 0; a < 3; ++a) {
                double advect = 0.0;
                for (int b = 0; b < 3; ++b) advect += vbar[b] * L[a][b];
                vNew[a] = vbar[a] + dt * (Gravity[a] * sat - gradP[a] / rho + div[a] / rho - advect);
                meanNew[a] += vNew[a] / cells;
            }
            for (int edge = 0; edge < 3; ++edge) {
                const double* fv = cell.FaceVector[edge];
                const double q =
                    rho * (vNew[0] * fv[0] + vNew[1] * fv[1] + vNew[2] * fv[2]) / (2.0 * e->SubCellSets);
                const int opposite = (edge + 2) % 3;
                for (int v = 0; v < 3; ++v)
                    if (v != opposite) local[cell.Nodes[v]] -= q;
            }
        }
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* n = e->Nodes[i];
            n->PoreData->Discharge += local[i];
            const double share = e->NodeWeight[i] / n->NodeVolume;
            for (int a = 0; a < 3; ++a) n->Velocity[a] += share * meanNew[a];
        }
    }
}

void PoreSP_Visc_Stress() {
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Planar_Live(e)) continue;
        const int32_t cells = e->TotalSubCell;
        double mean[6] = {};
        for (int32_t s = 0; s < cells; ++s) {
            ElemSubCell& cell = e->SubCells[s];
            if (e->Model == 1) {
                double mu = 0.0;
                for (int v = 0; v < 3; ++v) mu += e->Nodes[cell.Nodes[v]]->PoreData->KCoeff1;
                mu /= 3.0;
                double L[3][3];
                Velocity_Gradient(e, cell, L);
                const double ev = (L[0][0] + L[1][1] + L[2][2]) / 3.0;
                cell.Stress[0] = 2.0 * mu * (L[0][0] - ev);
                cell.Stress[1] = 2.0 * mu * (L[1][1] - ev);
                cell.Stress[2] = 2.0 * mu * (L[2][2] - ev);
                cell.Stress[3] = mu * (L[0][1] + L[1][0]);
                cell.Stress[4] = mu * (L[1][2] + L[2][1]);
                cell.Stress[5] = mu * (L[2][0] + L[0][2]);
            }
            for (int k = 0; k < 6; ++k) mean[k] += cell.Stress[k] / cells;
        }
        for (int k = 0; k < 6; ++k) e->Stress[k] = mean[k];
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* n = e->Nodes[i];
            if (n->NodeVolume == 0.0) continue;
            const double share = e->NodeWeight[i] / n->NodeVolume;
            for (int k = 0; k < 6; ++k) n->Stress[k] += share * e->Stress[k];
        }
    }
}

void PoreSP_Visc_Node_Update() {
    const double dt = Time_Step;
    double pressureSum = 0.0, changeSum = 0.0;
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        if (n->NeighborElemCount == 0 || !n->PoreData) continue;
        NodePoreData& d = *n->PoreData;
        const double V = n->NodeVolume;
        const double flow = d.Discharge - d.FluxBound - d.SourceBound;
        d.FDensity -= flow * dt / V;
        d.DeltaSat = 0.5 * (d.DeltaSat - flow * dt / (d.FDensity0 * V));
        d.Sat += d.DeltaSat;
        double p = n->PoreP;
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
        n->PoreP = std::fmax(p, 0.0);
        d.Discharge = 0.0;
        for (int k = 0; k < 6; ++k) {
            d.FStress[k] = n->Stress[k];
            n->Stress[k] = 0.0;
        }
        d.FXVel = n->IfFixVel[0] ? n->FixedVel[0] : n->Velocity[0];
        d.FYVel = n->IfFixVel[1] ? n->FixedVel[1] : n->Velocity[1];
        d.FZVel = n->IfFixVel[2] ? n->FixedVel[2] : n->Velocity[2];
        n->Velocity[0] = n->Velocity[1] = n->Velocity[2] = 0.0;
        pressureSum += std::fabs(n->PoreP);
    }
    Pore_Unbal_Ratio = Node_List.first ? changeSum / std::fmax(pressureSum, 1e-6) : 0.0;
    PoreSP_Check_Divergence();
}
