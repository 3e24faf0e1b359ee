// The PCMM material models, one function per update or correction.
#include "kernel/particles/pcmm_models.h"

#include <algorithm>
#include <cmath>

#include "kernel/core/eigen.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/setup/material_tables.h"

namespace {

Ball& P(int32_t i) {
    return Balls[static_cast<std::size_t>(i)];
}

double Trace(const double* t) {
    return t[0] + t[1] + t[2];
}

// Increments of the elastic update with bulk modulus K and the Jaumann term when asked.
void Elastic_Increment(const BallCold& a, double K, const PcmmModelCall& m, bool jaumann, double dS[6]) {
    // With K = 3 and Gs = 1.5, lambda is 2; a strain of 0.01 along x alone gives 0.05 in xx and
    // 0.02 in yy and zz.
    const double Gs = a.ShearModulus, lambda = K - 2.0 * Gs / 3.0, tr = Trace(m.dEps);
    for (int k = 0; k < 3; ++k) dS[k] = 2.0 * Gs * m.dEps[k] + lambda * tr;
    for (int k = 3; k < 6; ++k) dS[k] = 2.0 * Gs * m.dEps[k];
    if (!jaumann) return;
    const double(*G)[3] = m.G;
    const double* S = m.sOld;
    // The antisymmetric part of the displacement gradient is the rotation increment. The terms
    // below turn the old stress with the triangle; their normal parts sum to zero, so rotation
    // leaves the mean stress alone.
    const double Wxy = 0.5 * (G[0][1] - G[1][0]), Wxz = 0.5 * (G[0][2] - G[2][0]),
                 Wyz = 0.5 * (G[1][2] - G[2][1]);
    dS[0] += 2.0 * (Wxy * S[3] + Wxz * S[5]);
    dS[1] += 2.0 * (Wyz * S[4] - Wxy * S[3]);
    dS[2] -= 2.0 * (Wxz * S[5] + Wyz * S[4]);
    dS[3] += Wxy * (S[1] - S[0]) + Wxz * S[4] + Wyz * S[5];
    dS[4] += Wyz * (S[2] - S[1]) - Wxy * S[5] - Wxz * S[3];
    dS[5] += Wxz * (S[2] - S[0]) + Wxy * S[4] - Wyz * S[3];
}

// The strain always takes the full increment. The plastic corrections that run afterwards change
// only sNew, so eNew remains the total strain.
void Finish(const PcmmModelCall& m, const double dS[6]) {
    for (int k = 0; k < 6; ++k) {
        m.sNew[k] = m.sOld[k] + dS[k];
        m.eNew[k] = m.eOld[k] + m.dEps[k];
    }
}

double Bulk(const BallCold& a, const PcmmModelCall& m) {
    const double tr = Trace(m.eOld);
    // Stiffening uses the strain from before this step. A volumetric strain of -0.2 gives K / 0.8
    // = 1.25 K, and the floor of 0.001 limits the factor to 1000 as the volume nears zero.
    if (If_Bulk_Nolinear == 1 && tr < 0.0) return a.BulkModulus / std::max(1.0 + tr, 0.001);
    return a.BulkModulus;
}

void PCMM_Elastic_Update(const PcmmModelCall& m) {
    const BallCold& a = P(m.a).Cold();
    double dS[6];
    Elastic_Increment(a, Bulk(a, m), m, Large_Displace == 1, dS);
    Finish(m, dS);
}

void PCMM_Visc_Elastic_Update(const PcmmModelCall& m) {
    const BallCold& a = P(m.a).Cold();
    double dS[6];
    Elastic_Increment(a, Bulk(a, m), m, Large_Displace == 1, dS);
    // A negative Viscosity turns the viscous part off and leaves ViscStress untouched.
    if (a.Viscosity >= 0.0) {
        const double dm = Trace(m.dEps) / 3.0, dt = Time_Step, V = a.Viscosity;
        double Sv[6];
        for (int k = 0; k < 3; ++k) Sv[k] = 2.0 * V * (m.dEps[k] - dm) / dt;
        for (int k = 3; k < 6; ++k) Sv[k] = 2.0 * V * m.dEps[k] / dt;
        for (int k = 0; k < 6; ++k) {
            // Last step's viscous stress is already inside sOld, so only the difference is added:
            // going from 3 to 5 adds 2. Without the subtraction, viscous stress would pile up step
            // after step.
            dS[k] += Sv[k] - m.e->ViscStress[k];
            m.e->ViscStress[k] = Sv[k];
        }
    }
    Finish(m, dS);
}

// Weakest strength of the three particles.
void Strength(const PcmmModelCall& m, double& c, double& st, double& phi) {
    const Ball *A = &P(m.a), *B = &P(m.b), *C = &P(m.c);
    c = std::min({A->Cohesion, B->Cohesion, C->Cohesion});
    st = std::min({A->Tension, B->Tension, C->Tension});
    // FrictionAngle holds the tangent of the angle, so atan turns it into radians: 1.0 becomes
    // 0.785. The three minima are taken separately and may come from different particles.
    phi = std::min({std::atan(A->FrictionAngle), std::atan(B->FrictionAngle), std::atan(C->FrictionAngle)});
}

// The plastic strain is the elastic strain that belongs to the stress removed by the return, found
// with the inverse of Hooke's law. Dividing by the triangle count turns the sum over the triangles
// into a mean in the owner's ContState.
void Plastic_Strain(const PcmmModelCall& m, const double trial[6], const double corrected[6]) {
    Ball& a = P(m.a);
    const double E = a.Young, nu = a.Poisson, Gs = a.Cold().ShearModulus;
    double Ds[6];
    for (int k = 0; k < 6; ++k) Ds[k] = trial[k] - corrected[k];
    double dp[6];
    dp[0] = (Ds[0] - nu * (Ds[1] + Ds[2])) / E;
    dp[1] = (Ds[1] - nu * (Ds[0] + Ds[2])) / E;
    dp[2] = (Ds[2] - nu * (Ds[0] + Ds[1])) / E;
    for (int k = 3; k < 6; ++k) dp[k] = Ds[k] / (2.0 * Gs);
    for (int k = 0; k < 6; ++k) a.Cold().ContState[k] += dp[k] / m.n;
}

// Scales the deviator of T to tau' about the mean sm' (the DP return).
void DP_Return(double* T, double sm, double tau, double smNew, double tauNew) {
    // A zero tau has no deviator to scale, so r is 0 and the division is avoided. The sm passed in
    // must be the mean of T as it stands on entry.
    const double r = tau > 0.0 ? tauNew / tau : 0.0;
    for (int k = 0; k < 3; ++k) T[k] = smNew + r * (T[k] - sm);
    for (int k = 3; k < 6; ++k) T[k] *= r;
}

// tau is the root of the second deviatoric invariant: a stress with only xy = 4 gives sm = 0 and
// tau = 4.
void Mean_And_Tau(const double* T, double& sm, double& tau) {
    sm = Trace(T) / 3.0;
    const double s0 = T[0] - sm, s1 = T[1] - sm, s2 = T[2] - sm;
    tau = std::sqrt(0.5 * (s0 * s0 + s1 * s1 + s2 * s2) + T[3] * T[3] + T[4] * T[4] + T[5] * T[5]);
}

void PCMM_DP_Correct(const PcmmModelCall& m, double* T) {
    const Ball& a = P(m.a);
    double c, st, phi, qphi, kphi;
    Strength(m, c, st, phi);
    PCMM_DP_Cone(phi, c, qphi, kphi);
    // The tension limit may not lie beyond the cone's apex, where the allowed tau is zero. With
    // qphi = 0 there is no apex, and the division is skipped.
    if (qphi > 0.0) st = std::min(st, kphi / qphi);
    double sm, tau;
    Mean_And_Tau(T, sm, tau);
    const double fs = tau + qphi * sm - kphi;
    if (fs < 0.0 && sm < st) return;
    double trial[6];
    std::copy(T, T + 6, trial);
    // h splits the region outside the surface by a line from the corner where cone and tension
    // cut-off meet. Positive means return to the cone, otherwise to the cut-off.
    const double h = tau - (kphi - qphi * st) - (std::sqrt(1.0 + qphi * qphi) - qphi) * (sm - st);
    if (h > 0.0) {
        ++*m.ShearFailCount;
        const double K = a.Cold().BulkModulus, Gs = a.Cold().ShearModulus;
        // This multiplier lands exactly on the cone. With qphi = 0.5, K = 8, Gs = 4 and fs = 12, L
        // is 2: tau falls by 8 and sm by 8, and 8 + 0.5 * 8 removes the 12.
        const double L = fs / (qphi * qphi * K + Gs);
        DP_Return(T, sm, tau, sm - L * K * qphi, tau - L * Gs);
    } else {
        ++*m.TensionFailCount;
        // Only the mean moves to st; the deviator keeps its size and direction.
        for (int k = 0; k < 3; ++k) T[k] += st - sm;
    }
    Plastic_Strain(m, trial, T);
}

// The Mohr-Coulomb correction with the given cohesion and tension.
void MC_Correct_With(const PcmmModelCall& m, double* T, double c, double st, double phi) {
    const Ball& a = P(m.a);
    double values[3], axes[9];
    // If the principal solve fails, the trial stress stays uncorrected and nothing is counted as
    // failure.
    if (!Principal_Values_And_Axes(T, values, axes)) return;
    // Only the indices are sorted, most compressive first, so values and axes keep their pairing
    // for the rebuild at the end.
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int x, int y) { return values[x] < values[y]; });
    double s1 = values[order[0]], s2 = values[order[1]], s3 = values[order[2]];
    const double sn = std::sin(phi), Nphi = (1.0 + sn) / (1.0 - sn);
    // Here shear yields when fs is negative, the opposite sign to the DP function. With phi = 0, c
    // = 5, s1 = -12 and s3 = 0, fs is -2; the return below then gives s1 = -11 and s3 = -1, whose
    // difference is exactly 2c.
    const double fs = s1 - Nphi * s3 + 2.0 * c * std::sqrt(Nphi), ft = s3 - st;
    if (fs >= 0.0 && ft <= 0.0) return;
    double trial[6];
    std::copy(T, T + 6, trial);
    const double K = a.Cold().BulkModulus, Gs = a.Cold().ShearModulus;
    const double a1 = K + 4.0 * Gs / 3.0, a2 = K - 2.0 * Gs / 3.0;
    const double h =
        (s3 - st) + (std::sqrt(1.0 + Nphi * Nphi) + Nphi) * (s1 - (Nphi * st - 2.0 * c * std::sqrt(Nphi)));
    if (h < 0.0) {
        ++*m.ShearFailCount;
        const double L = fs / (a1 - a2 * Nphi - (a2 - a1 * Nphi) * Nphi);
        s1 -= L * (a1 - a2 * Nphi);
        s2 -= L * a2 * (1.0 - Nphi);
        s3 -= L * (a2 - a1 * Nphi);
    } else {
        ++*m.TensionFailCount;
        // Lowering s3 to the limit relaxes the other two principal stresses through elastic
        // coupling. With K = 5 and Gs = 1.5, a1 is 7 and a2 is 4, so an excess of 7 lowers s1 and
        // s2 by 4.
        const double d = -(s3 - st) * a2 / a1;
        s1 += d;
        s2 += d;
        s3 = st;
    }
    const double s[3] = {s1, s2, s3};
    std::fill(T, T + 6, 0.0);
    for (int k = 0; k < 3; ++k) {
        // Principal directions are the columns of axes. Each corrected value goes back onto its
        // own direction, so the return changes sizes but not axes.
        const int col = order[k];
        const double u[3] = {axes[0 * 3 + col], axes[1 * 3 + col], axes[2 * 3 + col]};
        T[0] += s[k] * u[0] * u[0];
        T[1] += s[k] * u[1] * u[1];
        T[2] += s[k] * u[2] * u[2];
        T[3] += s[k] * u[0] * u[1];
        T[4] += s[k] * u[1] * u[2];
        T[5] += s[k] * u[2] * u[0];
    }
    Plastic_Strain(m, trial, T);
}

void PCMM_MC_Correct(const PcmmModelCall& m, double* T) {
    double c, st, phi;
    Strength(m, c, st, phi);
    // The tensile limit is capped at the apex of the Mohr-Coulomb surface; a zero friction angle
    // has none.
    if (phi > 0.0) st = std::min(st, c / std::tan(phi));
    MC_Correct_With(m, T, c, st, phi);
}

void PCMM_SoftenMC_Correct(const PcmmModelCall& m, double* T) {
    const Ball& a = P(m.a);
    double c, st, phi;
    Strength(m, c, st, phi);
    st = std::min(st, c / std::tan(phi));
    const double E = a.Young, nu = a.Poisson, Gs = a.Cold().ShearModulus;
    const double* s = m.sOld;
    const double* e = m.eOld;
    double ei[6];
    // Inelastic strain is the total strain less the elastic strain of the old stress. Both come
    // from before this step, so softening follows the plastic flow one step behind.
    ei[0] = e[0] - (s[0] - nu * (s[1] + s[2])) / E;
    ei[1] = e[1] - (s[1] - nu * (s[0] + s[2])) / E;
    ei[2] = e[2] - (s[2] - nu * (s[0] + s[1])) / E;
    for (int k = 3; k < 6; ++k) ei[k] = e[k] - s[k] / (2.0 * Gs);
    const double ev = ei[0] + ei[1] + ei[2];
    double g2 = 0.0;
    for (int k = 0; k < 3; ++k) g2 += (ei[k] - ev / 3.0) * (ei[k] - ev / 3.0);
    g2 += 2.0 * (ei[3] * ei[3] + ei[4] * ei[4] + ei[5] * ei[5]);
    const double gamma = std::sqrt(g2);
    // Strength falls linearly to zero: with a limit of 0.01, an ev of 0.004 leaves 60 percent of
    // st, and 0.01 or more leaves none. Only volume growth lowers st; the shear measure gamma
    // lowers c in the same way.
    if (ev > 0.0) st = std::max(0.0, st * (1.0 - ev / Block_Soften_Value[0]));
    if (gamma > 0.0) c = std::max(0.0, c * (1.0 - gamma / Block_Soften_Value[1]));
    MC_Correct_With(m, T, c, st, phi);
}

// The deviatoric trial of model 7: no bulk part, no rotation.
void PCMM_Deviatoric_Update(const PcmmModelCall& m) {
    // Removing the mean increment keeps the new stress free of trace as long as the old one was,
    // and the correction that follows relies on this.
    const double Gs = P(m.a).Cold().ShearModulus, dm = Trace(m.dEps) / 3.0;
    for (int k = 0; k < 3; ++k) m.sNew[k] = m.sOld[k] + 2.0 * Gs * (m.dEps[k] - dm);
    for (int k = 3; k < 6; ++k) m.sNew[k] = m.sOld[k] + 2.0 * Gs * m.dEps[k];
    for (int k = 0; k < 6; ++k) m.eNew[k] = m.eOld[k] + m.dEps[k];
}

// Johnson-Cook return of the trial stress in sNew, with the heating of the plastic work.
void PCMM_JC_Correct(const PcmmModelCall& m, const JCMat* J, const MGMat* M) {
    Ball& a = P(m.a);
    PCMMElement& e = *m.e;
    const double Gs = a.Cold().ShearModulus;
    double* T = m.sNew;
    auto equivalent = [](const double* t) {
        return std::sqrt(1.5) * std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2] +
                                          2.0 * (t[3] * t[3] + t[4] * t[4] + t[5] * t[5]));
    };
    // The clamp keeps the base of the power non-negative and ends the thermal factor at zero. With
    // Tb = 298, a rise of 300 in GVar[1] and Tm = 1498, Ts is 0.25; at 1 the yield stress is zero.
    const double Ts = std::clamp((J->Tb + e.GVar[1] - 298.0) / (J->Tm - 298.0), 0.0, 1.0);
    const double q = equivalent(T);
    // The yield stress uses the plastic strain in GVar[3] and the rate in GVar[4] as the previous
    // step left them; both are updated only after the return.
    double Y = (J->A + J->B * std::pow(e.GVar[3], J->n)) * (1.0 + J->C * std::log(1.0 + e.GVar[4])) *
               (1.0 - std::pow(Ts, J->m));
    if (q > Y && q > 0.0) {
        // Scaling the whole tensor is a radial return because T is a pure deviator.
        const double r = Y / q;
        double dp[6], trial[6];
        std::copy(T, T + 6, trial);
        for (int k = 0; k < 6; ++k) {
            T[k] = r * trial[k];
            dp[k] = (trial[k] - T[k]) / (2.0 * Gs);
        }
        const double depsp =
            std::sqrt(2.0 / 3.0) * std::sqrt(dp[0] * dp[0] + dp[1] * dp[1] + dp[2] * dp[2] +
                                             2.0 * (dp[3] * dp[3] + dp[4] * dp[4] + dp[5] * dp[5]));
        e.GVar[3] += depsp;
        e.GVar[4] = depsp / Time_Step;
        ++*m.ShearFailCount;
        for (int k = 0; k < 6; ++k) a.Cold().ContState[k] += dp[k] / m.n;
    } else {
        // An elastic step sets the plastic rate to zero, which also makes the heating below zero.
        e.GVar[4] = 0.0;
        Y = q;
    }
    if (J->IfChangeTemp == 1) {
        const double q0 = equivalent(m.sOld);
        const double rho = M->Density * e.Area / m.A;
        // GVar[4] * Time_Step is this step's plastic strain, so the rise is the mean equivalent
        // stress times that strain, scaled by Chr and divided by the heat capacity at the current
        // density.
        e.GVar[1] += J->Chr * (q0 + Y) / 2.0 * e.GVar[4] * Time_Step / (J->Hc * rho);
    }
}

// Mie-Grueneisen pressure into GVar[0] and the internal energy into GVar[2].
void PCMM_MG_Pressure(const PcmmModelCall& m, const JCMat* J, const MGMat* M) {
    PCMMElement& e = *m.e;
    const double* T = m.sNew;
    // Compression is positive: an area going from 1.0 to 0.8 gives mu = 0.25, and expansion gives
    // a negative mu.
    const double mu = e.Area / m.A - 1.0;
    // The Hugoniot of the linear shock-particle velocity relation with slope Lamuda, as the block
    // and material-point laws read the same entry: it stiffens under compression.
    const double f = mu > 0.0 ? (1.0 + (1.0 - M->Gama / 2.0) * mu - (M->a / 2.0) * mu * mu) /
                                    std::pow(1.0 - (M->Lamuda - 1.0) * mu, 2.0)
                              : 1.0;
    // The pressure uses the energy from before this step; the work of this step is added to
    // GVar[2] afterwards, so the order matters.
    double p = M->Density * M->C * M->C * mu * f + (M->Gama + M->a * mu) * e.GVar[2];
    // Tensile pressure is limited to the Johnson-Cook constant A.
    if (p < -J->A) p = -J->A;
    e.GVar[0] = p;
    for (int k = 0; k < 6; ++k) e.GVar[2] += T[k] * m.dEps[k];
    // Compression under positive pressure adds energy: a volume strain of -0.01 at p = 100 adds 1.
    e.GVar[2] -= Trace(m.dEps) * p;
}

void JC_MG(const PcmmModelCall& m) {
    const Ball& a = P(m.a);
    const JCMat* J = Table_Entry(JCMat_Table, a.Cold().JCMatNo);
    const MGMat* M = Table_Entry(MGMat_Table, a.Cold().MGMatNo);
    // The order is fixed: the deviatoric trial, then the yield return, then the pressure, whose
    // energy sum needs the corrected deviator.
    PCMM_Deviatoric_Update(m);
    if (!J || !M) return;  // refused by the pre-check
    PCMM_JC_Correct(m, J, M);
    PCMM_MG_Pressure(m, J, M);
}

void PCMM_JWL_Pressure(const PcmmModelCall& m) {
    Ball& a = P(m.a);
    const JWLSource* S = Table_Entry(JWLSource_Table, a.Cold().JWLMatNo);
    if (!S) return;
    double dmin = 1e20;
    // The nearest firing point decides the arrival time, measured from the particle's initial
    // position. An incomplete last triple is ignored, and with no points dmin stays so large that
    // the front does not arrive in practice.
    for (std::size_t k = 0; k + 2 < S->FirePos.size(); k += 3) {
        const double d[3] = {S->FirePos[k] - a.Cold().Centroid0[0], S->FirePos[k + 1] - a.Cold().Centroid0[1],
                             S->FirePos[k + 2] - a.Cold().Centroid0[2]};
        dmin = std::min(dmin, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
    }
    const double v = If_Use_Indi_Deto_Vel == 1 ? Indi_Deto_Vel : S->D;
    const double ta = dmin / v;
    // Before the front arrives nothing is written, so the new stress and strain keep their zero
    // entry values.
    if (Time_Now > ta + S->BeginTime) {
        const double Vr = m.A / m.e->Area;
        const double pj = S->A * (1.0 - S->Omiga / (S->R1 * Vr)) * std::exp(-S->R1 * Vr) +
                          S->B * (1.0 - S->Omiga / (S->R2 * Vr)) * std::exp(-S->R2 * Vr) +
                          S->Omiga * S->E0 / Vr;
        // The burn fraction rises linearly with the time since arrival and stops at 1. With D =
        // 6000, 1e-6 elapsed and A = 1e-4, F is 0.012 / 0.03 = 0.4.
        const double F = std::min(1.0, 2.0 * S->D * (Time_Now - S->BeginTime - ta) / (3.0 * std::sqrt(m.A)));
        double p = std::min(F * pj, S->PCJ);
        if (S->IfLeak == 1)
            p *= std::exp(-std::pow((Time_Now - ta - S->BeginTime) / S->CharTime, S->CharIndex));
        for (int k = 0; k < 3; ++k) m.sNew[k] = -p;
        for (int k = 0; k < 6; ++k) m.eNew[k] = m.eOld[k] + m.dEps[k];
    }
    // This test stands outside the arrival branch, so the end time applies even if the front never
    // reached the particle. Setting the flag also makes the force pass skip the owner's remaining
    // triangles.
    if (Time_Now > S->LastTime + S->BeginTime) *m.switchOff = 1;
}

void PCMM_Air_Pressure(const PcmmModelCall& m) {
    const AirMat* M = Table_Entry(AirMat_Table, P(m.a).Cold().AirMatNo);
    if (!M) return;
    // At the reference area the pressure is P0 itself; halving the area with Gama = 1.4 gives
    // about 2.64 P0. Shear stresses stay at their zero entry values.
    const double p = M->P0 * std::pow(m.e->Area / m.A, M->Gama);
    for (int k = 0; k < 3; ++k) m.sNew[k] = -p;
    for (int k = 0; k < 6; ++k) m.eNew[k] = m.eOld[k] + m.dEps[k];
}

void PCMM_Young_Update(const PcmmModelCall& m) {
    const Ball& a = P(m.a);
    PCMMElement& e = *m.e;
    for (int k = 0; k < 6; ++k) m.eNew[k] = m.eOld[k] + m.dEps[k];
    double ev[3];
    Principal_Values_Sorted(m.eNew, ev);
    double ee = 0.0;
    // Only tensile principal strains count, summed as logarithmic strains, so compression neither
    // causes nor offsets damage.
    for (double x : ev)
        if (x > 0.0) ee += std::log(1.0 + x);
    const double et = std::log(1.0 + a.Tension / a.Young);
    const double K = a.Cold().BulkModulus, Gs = a.Cold().ShearModulus;
    if (ee > et) {
        // For this model ViscStress[0] holds the accumulated damage variable and ViscStress[1] the
        // damage D, so both must survive between steps. H = 1 gives D = 0.632.
        const double H =
            e.ViscStress[0] + Block_Soften_Value[0] * std::pow(ee - et, Block_Soften_Value[1]) * Time_Step;
        e.ViscStress[0] = H;
        const double D = 1.0 - std::exp(-H * H);
        e.ViscStress[1] = D;
        if (D > 0.999) ++*m.TensionFailCount;
        // Stress here comes from the total strain times the remaining stiffness, not from the old
        // stress. Residual_Coeff keeps a share of that stiffness however large D grows.
        const double f = std::max(1.0 - D, Residual_Coeff), tr = Trace(m.eNew);
        for (int k = 0; k < 3; ++k) m.sNew[k] = f * (2.0 * Gs * m.eNew[k] + (K - 2.0 * Gs / 3.0) * tr);
        for (int k = 3; k < 6; ++k) m.sNew[k] = 2.0 * f * Gs * m.eNew[k];
        return;
    }
    double dS[6];
    // Below the threshold the update is incremental, and rotation is always included whatever
    // Large_Displace says.
    Elastic_Increment(a.Cold(), K, m, true, dS);
    for (int k = 0; k < 6; ++k) m.sNew[k] = m.sOld[k] + dS[k];
    double qphi, kphi;
    // Earlier damage still lowers the cohesion after the strain has dropped below the threshold: D
    // = 0.632 leaves 36.8 percent of it. The friction angle is not reduced.
    PCMM_DP_Cone(std::atan(a.FrictionAngle), (1.0 - e.ViscStress[1]) * a.Cohesion, qphi, kphi);
    double sm, tau;
    Mean_And_Tau(m.sNew, sm, tau);
    const double fs = tau + qphi * sm - kphi;
    if (fs < 0.0) return;
    double trial[6];
    std::copy(m.sNew, m.sNew + 6, trial);
    const double L = fs / (qphi * qphi * K + Gs);
    DP_Return(m.sNew, sm, tau, sm - L * K * qphi, tau - L * Gs);
    Plastic_Strain(m, trial, m.sNew);
}

}  // namespace

void PCMM_DP_Cone(double phi, double c, double& qphi, double& kphi) {
    const double s = std::sin(phi), co = std::cos(phi), r3 = std::sqrt(3.0);
    if (DP_Model_Option == 1) {
        qphi = 6.0 * s / (r3 * (3.0 + s));
        kphi = 6.0 * c * co / (r3 * (3.0 + s));
    } else if (DP_Model_Option == 2) {
        const double W = std::sqrt(2.0 * r3 * Pi * (9.0 - s * s));
        qphi = 6.0 * r3 * s / W;
        kphi = 6.0 * r3 * c * co / W;
    } else {
        qphi = 6.0 * s / (r3 * (3.0 - s));
        kphi = 6.0 * c * co / (r3 * (3.0 - s));
    }
}

// Where a correction follows, the update must run first, because the correction works in place on
// the trial stress in sNew.
void PCMM_Model_Update(int32_t code, const PcmmModelCall& m) {
    switch (code) {
        case 1:
            PCMM_Elastic_Update(m);
            break;
        case 2:
            PCMM_Elastic_Update(m), PCMM_DP_Correct(m, m.sNew);
            break;
        case 3:
            PCMM_Elastic_Update(m), PCMM_MC_Correct(m, m.sNew);
            break;
        case 4:
            PCMM_Elastic_Update(m), PCMM_SoftenMC_Correct(m, m.sNew);
            break;
        case 5:
            PCMM_Visc_Elastic_Update(m), PCMM_MC_Correct(m, m.sNew);
            break;
        case 6:
            PCMM_Visc_Elastic_Update(m);
            // The fluid carries no mean tension: the normal stresses are dropped and a tension
            // failure is counted, while the viscous shear stays.
            if (Trace(m.sNew) > 0.0) {
                ++*m.TensionFailCount;
                for (int k = 0; k < 3; ++k) m.sNew[k] = 0.0;
            }
            break;
        case 7:
            JC_MG(m);
            break;
        case 8:
            PCMM_JWL_Pressure(m);
            break;
        case 9:
            PCMM_Air_Pressure(m);
            break;
        case 15:
            PCMM_Young_Update(m);
            break;
        default:
            break;
    }
}
