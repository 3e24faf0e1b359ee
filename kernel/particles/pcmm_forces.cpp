// The PCMM triangle force pass of one particle: strain increment from the boundary integral of
// the displacement increments, the model's stress, nodal forces by the one-third rule, artificial
// bulk viscosity and quiet edges. Forces go to the caller's slots, three vertices per triangle,
// which the PCMM step adds into the nodes in a fixed order.
#include <cmath>

#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/pcmm_elements.h"
#include "kernel/particles/pcmm_models.h"

namespace {

// A zero-length vector is left as it is instead of being divided by zero, so a caller cannot
// assume a unit result for degenerate input.
void Normalize(double* v) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0.0)
        for (int k = 0; k < 3; ++k) v[k] /= l;
}

// The components of c are written while a and b are still being read, so c must not be the same
// array as either input.
void Cross(const double* a, const double* b, double* c) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

double Dot(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Outward unit normals of the edges (P0 P1), (P1 P2), (P2 P0) of lengths L, in the triangle's
// plane: the plane normal turned about each edge, then pointed away from the centroid.
void Triangle_Edge_Normals(const double* const P[3], const double L[3], double N[3][3]) {
    double u[3], v[3], m[3];
    for (int k = 0; k < 3; ++k) {
        u[k] = P[1][k] - P[0][k];
        v[k] = P[2][k] - P[0][k];
    }
    Cross(u, v, m);
    // With m of unit length and perpendicular to each unit edge vector, the cross products below
    // come out as unit normals without another normalisation.
    Normalize(m);
    double centre[3];
    for (int k = 0; k < 3; ++k) centre[k] = (P[0][k] + P[1][k] + P[2][k]) / 3.0;
    for (int e = 0; e < 3; ++e) {
        const double* a = P[e];
        const double* b = P[(e + 1) % 3];
        double edge[3], d[3];
        for (int k = 0; k < 3; ++k) {
            edge[k] = (a[k] - b[k]) / L[e];
            d[k] = 0.5 * (a[k] + b[k]) - centre[k];
        }
        Cross(m, edge, N[e]);
        // The flip makes the result independent of the vertex order. For P0 (0,0), P1 (1,0), P2
        // (0,1), the first edge gives (0,-1), already outward; with P1 and P2 swapped m reverses,
        // and the normals that come out inward are turned here.
        if (Dot(N[e], d) < 0.0)
            for (int k = 0; k < 3; ++k) N[e][k] = -N[e][k];
    }
}

// Artificial bulk viscosity of a compressing triangle; q unchanged otherwise.
void PCMM_Cal_Arti_Visc(const Ball& a, const PCMMElement& e, const double* dEps, double A, double& q) {
    // This is the volumetric strain rate. When it is negative, both terms of q below are
    // non-negative for non-negative damping parameters, so q acts as an extra pressure against the
    // compression.
    const double r = (dEps[0] + dEps[1] + dEps[2]) / Time_Step;
    if (r >= 0.0) return;
    // The side length is taken as the root of the current area, and density follows the area
    // ratio: a triangle squeezed from area 2 to 1 has twice its Density. The sound speed keeps the
    // unscaled value.
    const double L = std::sqrt(A), rho = a.Cold().Density * e.Area / A,
                 c = std::sqrt(a.Cold().BulkModulus / a.Cold().Density);
    q = rho * (Arti_Visc_Damp_Par[0] * L * L * r * r - Arti_Visc_Damp_Par[1] * c * L * r);
}

// Dashpots of the flagged edges into the vertex slots.
void PCMM_Cal_Quiet_Edge_Force(const Ball& a, const int32_t node[3], const PCMMElement& e,
                               const double N[3][3], const double* const P[3], const double L[3],
                               double* slot) {
    const double rho = a.Cold().Density;
    const double cp = std::sqrt((a.Cold().BulkModulus + 4.0 / 3.0 * a.Cold().ShearModulus) / rho);
    const double cs = std::sqrt(a.Cold().ShearModulus / rho);
    for (int k = 0; k < 3; ++k) {
        // Edge k runs from vertex k to vertex k+1 (mod 3), the same numbering as N and L, so the
        // flag, the normal and the length must stay in step.
        if (e.QuietEdge[k] != 1 || !(L[k] > 0.0)) continue;
        const int v0 = k, v1 = (k + 1) % 3;
        double s[3];
        for (int d = 0; d < 3; ++d) s[d] = (P[v0][d] - P[v1][d]) / L[k];
        const double z[3] = {0, 0, 1};
        for (int v : {v0, v1}) {
            const double* vel = Balls[static_cast<std::size_t>(node[v])].Velocity;
            // Each end takes half the edge length, with the shear wave speed on the two tangential
            // directions and the compression wave speed on the normal one. The division by 3 below
            // matches the weight of the stress forces.
            const double local[3] = {rho * cs * Dot(s, vel) * L[k] / 2.0, rho * cs * Dot(z, vel) * L[k] / 2.0,
                                     rho * cp * Dot(N[k], vel) * L[k] / 2.0};
            for (int d = 0; d < 3; ++d)
                slot[v * 3 + d] += (s[d] * local[0] + z[d] * local[1] + N[k][d] * local[2]) / 3.0;
        }
    }
}

// Half the length of the cross product, so the area has no sign: swapping two vertices gives the
// same value.
double Triangle_Area(const double* const P[3]) {
    double u[3], v[3], c[3];
    for (int k = 0; k < 3; ++k) {
        u[k] = P[1][k] - P[0][k];
        v[k] = P[2][k] - P[0][k];
    }
    Cross(u, v, c);
    return 0.5 * std::sqrt(Dot(c, c));
}

}  // namespace

void Ball_PCMM_Cal_Element_Force(int32_t i, double* slots, uint8_t& switchOff) {
    Ball& a = Balls[static_cast<std::size_t>(i)];
    BallCold& ac = a.Cold();
    const int32_t model = ac.PcmmModel;
    // For model 7 these five entries are rebuilt in each pass as the mean of the triangles' GVar,
    // so the previous values must go first.
    if (model == 7)
        for (int k = 0; k < 5; ++k) ac.ContHistory[k] = 0.0;
    int ShearFailCount = 0, TensionFailCount = 0;
    double meanStress[6] = {0, 0, 0, 0, 0, 0}, meanStrain[6] = {0, 0, 0, 0, 0, 0};
    const int n = static_cast<int>(ac.PcmmElements.size());
    for (int t = 0; t < n; ++t) {
        PCMMElement& e = ac.PcmmElements[static_cast<std::size_t>(t)];
        double* slot = slots + t * 9;
        // Clearing comes before the skips below, so a skipped triangle hands zeros to the later
        // summation and not values left from an earlier pass.
        for (int k = 0; k < 9; ++k) slot[k] = 0.0;
        const int32_t node[3] = {i, e.NeighbourID1, e.NeighbourID2};
        // The owner's own end (switchOff) skips its later triangles in this pass too.
        if (switchOff || a.Model == 0 || Balls[static_cast<std::size_t>(node[1])].Model == 0 ||
            Balls[static_cast<std::size_t>(node[2])].Model == 0)
            continue;
        const double* P[3] = {a.Centroid, Balls[static_cast<std::size_t>(node[1])].Centroid,
                              Balls[static_cast<std::size_t>(node[2])].Centroid};
        double L[3];
        for (int k = 0; k < 3; ++k) {
            const double* p = P[k];
            const double* q = P[(k + 1) % 3];
            L[k] = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                             (p[2] - q[2]) * (p[2] - q[2]));
        }
        const double A = Triangle_Area(P);
        // The negated comparisons also catch NaN, and they keep the divisions by A and L below
        // from running on zero.
        if (!(A > 0.0) || !(L[0] > 0.0) || !(L[1] > 0.0) || !(L[2] > 0.0))
            continue;  // collapsed: no gradient
        double N[3][3];
        Triangle_Edge_Normals(P, L, N);
        // G = (1/A) sum over edges of L times the mean end displacement increment times the normal.
        const double* du[3] = {a.DeltDisp, Balls[static_cast<std::size_t>(node[1])].DeltDisp,
                               Balls[static_cast<std::size_t>(node[2])].DeltDisp};
        double G[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        for (int k = 0; k < 3; ++k) {
            // Take P0 (0,0), P1 (1,0), P2 (0,1), A = 0.5, with P1 moving 0.01 in x. Edge P1P2 has
            // w = 1.414, m = 0.01414 and normal x 0.7071, so G[0][0] = 0.01, the exact stretch. In
            // G[0][1] the shares -0.01 and +0.01 of the first two edges cancel.
            const double w = 0.5 / A * L[k];
            const double* p = du[k];
            const double* q = du[(k + 1) % 3];
            for (int s = 0; s < 3; ++s) {
                const double m = w * (p[s] + q[s]);
                for (int c = 0; c < 3; ++c) G[s][c] += m * N[k][c];
            }
        }
        // The component order is xx, yy, zz, xy, yz, xz, shared by stress and strain throughout.
        // Shears are tensor values, half the engineering shear, which is why the models multiply
        // them by 2G.
        const double dEps[6] = {G[0][0],
                                G[1][1],
                                G[2][2],
                                0.5 * (G[0][1] + G[1][0]),
                                0.5 * (G[1][2] + G[2][1]),
                                0.5 * (G[0][2] + G[2][0])};
        double sOld[6], eOld[6], sNew[6] = {0, 0, 0, 0, 0, 0}, eNew[6] = {0, 0, 0, 0, 0, 0};
        for (int k = 0; k < 6; ++k) {
            sOld[k] = e.Stress[k];
            eOld[k] = e.Strain[k];
        }
        PcmmModelCall call;
        call.a = i, call.b = node[1], call.c = node[2];
        call.e = &e;
        call.dEps = dEps;
        call.G = G;
        call.sOld = sOld, call.sNew = sNew, call.eOld = eOld, call.eNew = eNew;
        call.ShearFailCount = &ShearFailCount, call.TensionFailCount = &TensionFailCount;
        call.A = A;
        call.n = n;
        call.switchOff = &switchOff;
        PCMM_Model_Update(model, call);
        for (int k = 0; k < 6; ++k) {
            // The stress is stored before pressure and viscosity are taken off sNew below. For
            // model 7 it must stay a pure deviator, because the next step starts its trial from
            // it.
            e.Stress[k] = sNew[k];
            e.Strain[k] = eNew[k];
            // n counts the skipped triangles too, so they enter the mean as zero.
            meanStress[k] += sNew[k] / n;
            meanStrain[k] += dEps[k] / n;
        }
        if (model == 7) {
            // GVar[0] is positive in compression, hence the minus sign on the normal stresses.
            const double p = e.GVar[0];
            for (int k = 0; k < 3; ++k) {
                meanStress[k] -= p / n;
                sNew[k] -= p;
            }
            for (int k = 0; k < 5; ++k) ac.ContHistory[k] += e.GVar[k] / n;
        }
        // The viscous pressure only reaches the nodal forces; neither the triangle's stored stress
        // nor the particle's mean stress contains it.
        if (Arti_Visc_Damp == 1) {
            double q = 0.0;
            PCMM_Cal_Arti_Visc(a, e, dEps, A, q);
            for (int k = 0; k < 3; ++k) sNew[k] -= q;
        }
        for (int k = 0; k < 3; ++k) {
            const double* Nk = N[k];
            const double tr[3] = {sNew[0] * Nk[0] + sNew[3] * Nk[1] + sNew[5] * Nk[2],
                                  sNew[3] * Nk[0] + sNew[1] * Nk[1] + sNew[4] * Nk[2],
                                  sNew[5] * Nk[0] + sNew[4] * Nk[1] + sNew[2] * Nk[2]};
            // Half the edge traction goes to each end, and a third of that is applied: an edge of
            // length 0.6 gives w = 0.1.
            const double w = L[k] * 0.5 / 3.0;
            for (int v : {k, (k + 1) % 3})
                for (int d = 0; d < 3; ++d) slot[v * 3 + d] += w * tr[d];
        }
        if (If_PCMM_No_Reflection == 1) PCMM_Cal_Quiet_Edge_Force(a, node, e, N, P, L, slot);
    }
    for (int k = 0; k < 6; ++k) {
        // The stress is replaced by this pass's mean, while the strain accumulates mean
        // increments. With no triangles the stress becomes zero and the strain stays.
        ac.Stress[k] = meanStress[k];
        ac.Strain[k] += meanStrain[k];
    }
    // 0 means no failure in this pass, 1 more tension than shear failures, 2 otherwise. A tie
    // counts as shear: two of each gives 2.
    a.FailType =
        (ShearFailCount == 0 && TensionFailCount == 0) ? 0 : (ShearFailCount < TensionFailCount ? 1 : 2);
}
