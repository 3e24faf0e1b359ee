// The edge form of the planar Darcy pass on one triangle, which no step calls: the flow along the
// edge of the element's first face from the piezometric difference of its two nodes over the
// edge length, and the flow towards the third node from its piezometric value less the value at
// the foot of its projection on the edge, over the triangle's height. The two make the gradient
// of the linear field, so the nodes take the mass flows of the sub-cell pass on that triangle.
#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/settings.h"
#include "kernel/seepage/pore_seepage.h"

void PoreSP_Elem_Darcy_Tri_Edge(BlockElement* e) {
    if (!e || e->IfUsed != 1 || e->Model == 0 || e->TotalVertex != 3 || !e->Is2D() || e->TotalFace < 1 ||
        e->Faces[0].NodeCount < 2)
        return;
    const int ia = e->Faces[0].Nodes[0], ib = e->Faces[0].Nodes[1], ic = 3 - ia - ib;
    if (ia == ib || ic < 0 || ic > 2) return;
    BlockNode* const n[3] = {e->Nodes[ia], e->Nodes[ib], e->Nodes[ic]};
    for (const BlockNode* v : n)
        if (!v || !v->PoreData || v->NeighborElemCount() == 0) return;
    double sat = 0.0, rho = 0.0, k = 0.0;
    for (const BlockNode* v : n) {
        sat += v->PoreData->Sat / 3.0;
        rho += v->PoreData->FDensity / 3.0;
        k += v->PoreData->KCoeff1 / 3.0;
    }
    sat = sat < 0.0 ? 0.0 : (sat > 1.0 ? 1.0 : sat);
    double phi[3];
    for (int j = 0; j < 3; ++j) {
        const double* x = n[j]->Coord();
        phi[j] = n[j]->PoreP() -
                 n[j]->PoreData->FDensity * (Gravity[0] * x[0] + Gravity[1] * x[1] + Gravity[2] * x[2]) * sat;
    }
    const double* a = n[0]->Coord();
    const double* b = n[1]->Coord();
    const double* c = n[2]->Coord();
    double t[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double L = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    if (!(L > 0.0)) return;
    for (double& x : t) x /= L;
    const double s = (c[0] - a[0]) * t[0] + (c[1] - a[1]) * t[1] + (c[2] - a[2]) * t[2];
    double m[3];  // from the foot of c on the edge to c
    for (int i = 0; i < 3; ++i) m[i] = c[i] - (a[i] + s * t[i]);
    const double h = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    if (!(h > 0.0)) return;
    for (double& x : m) x /= h;
    const double K = Relative_Permeability(sat) * k;
    const double alongEdge = -K * (phi[1] - phi[0]) / L;
    const double towardsThird = -K * (phi[2] - (phi[0] + (phi[1] - phi[0]) * s / L)) / h;
    double v[3];
    for (int i = 0; i < 3; ++i) v[i] = alongEdge * t[i] + towardsThird * m[i];
    // Each side's outflow rho (v . normal) length / 2 is taken from both its nodes, as in the
    // sub-cell pass (a triangle covers itself once).
    double local[3] = {0.0, 0.0, 0.0};
    for (int f = 0; f < 3; ++f) {
        const int p = f, q = (f + 1) % 3, r = (f + 2) % 3;
        const double* P = n[p]->Coord();
        const double* Q = n[q]->Coord();
        const double* R = n[r]->Coord();
        double d[3] = {Q[0] - P[0], Q[1] - P[1], Q[2] - P[2]};
        const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // The in-plane normal of the side, away from the opposite node.
        double w[3] = {R[0] - P[0], R[1] - P[1], R[2] - P[2]};
        const double along = (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / (len * len);
        double normal[3];
        for (int i = 0; i < 3; ++i) normal[i] = -(w[i] - along * d[i]);
        const double nl = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        if (!(nl > 0.0)) return;
        const double flow = rho * (v[0] * normal[0] + v[1] * normal[1] + v[2] * normal[2]) / nl * len /
                            (2.0 * e->SubCellSets);
        local[p] -= flow;
        local[q] -= flow;
    }
    for (int j = 0; j < 3; ++j) {
        NodePoreData& pd = *n[j]->PoreData;
        const double ne = n[j]->NeighborElemCount();
        pd.Discharge += local[j];
        pd.FXVel += v[0] / ne;
        pd.FYVel += v[1] / ne;
        pd.FZVel += v[2] / ne;
    }
}
