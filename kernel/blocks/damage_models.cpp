/*
 * Advances the stress of one stress point over one time step for five damage and hyperelastic
 * laws. The module at the end puts an adapter for each model into the law table; it looks up the
 * material record where the law has one and passes the point's arrays to the update. The two
 * tensile laws first form the new strain in a copy, then choose between a secant stress and an
 * elastic-plastic step; the other two rebuild strain, pressure and stress directly. Stress and
 * strain are positive in tension, and shear components are tensor components, not doubled angles.
 */
#include "kernel/blocks/damage_models.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/law_table.h"
#include "kernel/blocks/material_records.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"

namespace {

const double kSqrt23 = std::sqrt(2.0 / 3.0);
const double kSqrt32 = std::sqrt(1.5);

double Trace(const double t[6]) {
    return t[0] + t[1] + t[2];
}

// Each sub-cell adds its share, so the element holds the mean over its sub-cells; a divisor of 0
// records nothing.
void Add_Plastic(const DamageContext& c, const double dep[6]) {
    if (!(c.PlasticDivisor > 0.0)) return;
    for (int i = 0; i < 6; ++i) c.Elem->PlasticStrain[i] += dep[i] / c.PlasticDivisor;
}

// Secant branch: K and G of the element degraded by max(1 - D, residual), the stress from the
// total strain.
void Secant_Damaged(const DamageContext& c, double D, const double strain[6], double stress[6]) {
    BlockElement* e = c.Elem;
    // Degrades the initial moduli, not the current ones, so repeated calls do not compound. With a
    // residual of 0.1, D = 0.3 gives the factor 0.7 and D = 1 gives 0.1.
    const double factor = std::max(1.0 - D, c.ResidualCoeff);
    e->Shear = factor * e->MatCold().Shear0;
    e->Bulk = factor * e->MatCold().Bulk0;
    const double G2 = 2.0 * e->Shear, lambda = e->Bulk - G2 / 3.0, ev = Trace(strain);
    for (int i = 0; i < 3; ++i) stress[i] = G2 * strain[i] + lambda * ev;
    for (int i = 3; i < 6; ++i) stress[i] = G2 * strain[i];
}

// Elastic-plastic branch on K0 and G0: the incremental step, then the Drucker-Prager shear
// return with cohesion (1 - D) c and no tension branch.
void Damaged_Elastic_Plastic(const DamageContext& c, double D, const double L[9], const double de[6],
                             double strain[6], double stress[6], FailCounters& counters) {
    const BlockElement* e = c.Elem;
    double dsig[6];
    // This step also adds de to strain, so callers must pass the strain without it.
    Hooke_Rotation_Step(L, de, dsig, strain, stress, e->MatCold().Bulk0 - 2.0 * e->MatCold().Shear0 / 3.0,
                        2.0 * e->MatCold().Shear0);
    const DruckerPragerFit fit =
        Drucker_Prager_Fit(c.DPOption, (1.0 - D) * e->Cohesion, e->FrictionAngle, e->DilationAngle);
    const double sm = Trace(stress) / 3.0;
    const double d[3] = {stress[0] - sm, stress[1] - sm, stress[2] - sm};
    // Root of J2: the off-diagonal terms lack the factor 0.5 because each stands for two entries
    // of the tensor.
    const double tau = std::sqrt(0.5 * (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) + stress[3] * stress[3] +
                                 stress[4] * stress[4] + stress[5] * stress[5]);
    const double f = tau + fit.qPhi * sm - fit.kPhi;
    if (f < 0.0) return;
    ++counters.shear;
    double before[6];
    std::copy(stress, stress + 6, before);
    // Multiplier that takes f back to 0. With K = 2, G = 1, qPhi = qPsi = 0.5 and f = 3 the
    // divisor is 1.5 and lambda 2: tau falls by 2 and sm by 2, which lowers f by 2 + 0.5 * 2 = 3.
    const double lambda = f / (fit.qPhi * e->MatCold().Bulk0 * fit.qPsi + e->MatCold().Shear0);
    const double smNew = sm - lambda * e->MatCold().Bulk0 * fit.qPsi;
    // A purely hydrostatic stress has tau = 0 and no deviator to scale; the test avoids the
    // division.
    const double scale = tau > 0.0 ? (tau - lambda * e->MatCold().Shear0) / tau : 0.0;
    for (int i = 0; i < 3; ++i) stress[i] = smNew + scale * d[i];
    for (int i = 3; i < 6; ++i) stress[i] *= scale;
    double dep[6];
    Plastic_Strain_From_Stress_Drop(before, stress, e->Young, e->Poisson, e->MatCold().Shear0, dep);
    Add_Plastic(c, dep);
}

// Frobenius norm of the deviator of de; the shear terms count twice, as in the full tensor.
double Deviator_Norm_Of_Increment(const double de[6]) {
    const double m = Trace(de) / 3.0;
    const double a = de[0] - m, b = de[1] - m, cc = de[2] - m;
    return std::sqrt(a * a + b * b + cc * cc + 2.0 * (de[3] * de[3] + de[4] * de[4] + de[5] * de[5]));
}

}  // namespace

// Crack density C comes from the volumetric strain and is 0 unless that is tensile. Only a C above
// the largest so far raises the damage and takes the secant branch; unloading and compression go
// elastic-plastic with the stored damage.
void TCK_KUS_Stress_Update(const DamageContext& c, const TCKUSMat& m, bool kus, const double L[9],
                           const double de[6], double strain[6], double stress[6], double state[6],
                           FailCounters& counters) {
    const BlockElement* e = c.Elem;
    double next[6];
    // A copy, because strain may take de only once: here in the secant branch, or inside
    // Damaged_Elastic_Plastic.
    for (int i = 0; i < 6; ++i) next[i] = strain[i] + de[i];
    const double ev = Trace(next);
    double C = 0.0;
    if (ev > 0.0) {
        const double nu = e->Poisson, E = e->Young, rho = e->Density;
        // P-wave speed from Young's modulus, Poisson's ratio and density.
        const double cp = std::sqrt((1.0 - nu) * E / ((1.0 - 2.0 * nu) * (1.0 + nu)) / rho);
        const double g = m.KIC / (cp * rho * m.LimStrRatio);
        C = 2.5 * m.k * g * g * std::pow(ev, m.m);
        // KUS scales the new density by the undamaged share of the previous step, so growth slows
        // as damage builds up.
        if (kus) C *= 1.0 - state[1];
    }
    if (C > state[0]) {
        ++counters.tension;
        state[0] = C;
        const double nuBar = e->Poisson * std::exp(-(16.0 / 9.0) * m.Sita * C);
        state[2] = nuBar;
        // Uses the reduced Poisson ratio just stored: nuBar = 0.2 and C = 0.1 give 1.778 * 0.96 /
        // 0.6 * 0.1 = 0.284.
        state[1] = std::clamp((16.0 / 9.0) * (1.0 - nuBar * nuBar) / (1.0 - 2.0 * nuBar) * C, 0.0, 1.0);
        std::copy(next, next + 6, strain);
        Secant_Damaged(c, state[1], strain, stress);
    } else {
        Damaged_Elastic_Plastic(c, state[1], L, de, strain, stress, counters);
    }
}

// Sums the logarithmic tensile principal strains and compares them with the strain at the tensile
// strength. Above it the driver grows with time, so damage depends on how long the excess lasts as
// well as on its size.
void Young_Damage_Update(const DamageContext& c, double q1, double q2, const double L[9], const double de[6],
                         double strain[6], double stress[6], double state[6], FailCounters& counters) {
    const BlockElement* e = c.Elem;
    double next[6], principal[3];
    for (int i = 0; i < 6; ++i) next[i] = strain[i] + de[i];
    Cal_Principal_Values(next, principal);
    double sum = 0.0;
    for (double p : principal)
        if (p > 0.0) sum += std::log1p(p);
    const double threshold = std::log1p(e->MatCold().Tension0 / e->Young);
    if (sum > threshold) {
        ++counters.tension;
        state[0] += std::pow(sum - threshold, q2) * q1 * c.TimeStep;
        // Maps the driver to a damage below 1: 0.5 gives 0.221 and 1 gives 0.632.
        state[1] = 1.0 - std::exp(-state[0] * state[0]);
        std::copy(next, next + 6, strain);
        Secant_Damaged(c, state[1], strain, stress);
    } else {
        Damaged_Elastic_Plastic(c, state[1], L, de, strain, stress, counters);
    }
}

// Builds the stress from the total strain alone, overwriting the old stress. The strain is read as
// logarithmic, so its principal values give the stretches by exp. timeStep must be above 0, as the
// strain rate divides by it.
void MR_Stress_Update(const MRMat& m, double timeStep, const double de[6], double strain[6], double stress[6],
                      double state[6]) {
    for (int i = 0; i < 6; ++i) strain[i] += de[i];
    double e[3], dirs[9];
    Cal_Principal_Stress(strain, e, dirs);
    const double l[3] = {std::exp(e[0]), std::exp(e[1]), std::exp(e[2])};
    // Takes the volume change out of the stretches: the product of b is 1, and J enters only the
    // volumetric term O.
    const double J = l[0] * l[1] * l[2], scale = std::cbrt(1.0 / J);
    const double b[3] = {scale * l[0], scale * l[1], scale * l[2]};
    const double b2[3] = {b[0] * b[0], b[1] * b[1], b[2] * b[2]};
    const double I1 = b2[0] + b2[1] + b2[2];
    const double I2 = b2[0] * b2[1] + b2[1] * b2[2] + b2[0] * b2[2];
    const double S = I1 - 3.0, Q = I2 - 3.0;
    // W1 and W2 are the derivatives of the energy in state[3] by I1 and I2; a change to one
    // polynomial needs the same change in the others.
    const double W1 =
        m.C10 + m.C11 * Q + 2.0 * m.C20 * S + 2.0 * m.C21 * S * Q + m.C12 * Q * Q + 3.0 * m.C30 * S * S;
    const double W2 =
        m.C01 + m.C11 * S + 2.0 * m.C02 * Q + m.C21 * S * S + 2.0 * m.C12 * S * Q + 3.0 * m.C03 * Q * Q;
    // Equivalent strain rate: de = (0.001, -0.0005, -0.0005) without shear gives 0.001 / timeStep.
    // At rest the factor R is 1.
    const double rate = kSqrt23 * Deviator_Norm_Of_Increment(de) / timeStep;
    const double R = 1.0 + m.StrainRatioCoeff * std::log1p(rate);
    const double O = 2.0 * m.D * (J - 1.0);
    double sigma[3];
    // The factor 1e6 applies to the stress only; the stored energy and O stay in the unit of the
    // coefficients.
    for (int i = 0; i < 3; ++i) sigma[i] = 1e6 * (2.0 * (b[i] - 1.0 / b2[i]) * (W1 + W2 / b[i]) * R + O);
    Stress_From_Principal(sigma, dirs, stress);
    state[0] = I1;
    state[1] = I2;
    state[2] = J;
    state[3] = m.C10 * S + m.C01 * Q + m.C11 * S * Q + m.C20 * S * S + m.C02 * Q * Q + m.C21 * S * S * Q +
               m.C12 * S * Q * Q + m.C30 * S * S * S + m.C03 * Q * Q * Q + m.D * (J - 1.0) * (J - 1.0);
    state[4] = O;
    state[5] = rate;
}

// Pressure comes from the volume through pore and skeleton relations, the deviator from an elastic
// trial corrected by plastic flow. Damage, hardening and solid fraction are written back only on a
// plastic step, both pressures on every step.
void SatRock_Stress_Update(const DamageContext& c, const SatRockMat& P, const double de[6], double strain[6],
                           double stress[6], double state[6]) {
    // P1 .. P25 in their order.
    static_assert(sizeof(SatRockMat) == SatRock_Param_Count * sizeof(double));
    // The size check guarantees that the record is nothing but its doubles, so the copy can be
    // indexed; Par counts from 1.
    double p[SatRock_Param_Count];
    std::memcpy(p, &P, sizeof p);
    auto Par = [&p](int k) { return p[k - 1]; };
    double D = state[0], kappa = state[1], alpha = state[2];
    const double pEffOld = state[3];
    for (int i = 0; i < 6; ++i) strain[i] += de[i];
    const double ev = Trace(strain), J = 1.0 + ev;
    // Both factors are 1 without damage. With Par(8) = 0.25 and D = 1, fK is 1 / 4.333 = 0.231 and
    // fG is 1 / 2.6 = 0.385.
    const double fK = 1.0 / (1.0 + 16.0 * (1.0 - Par(8) * Par(8)) / (9.0 * (1.0 - 2.0 * Par(8))) * D);
    const double fG = 1.0 / (1.0 + (16.0 / 9.0) * (1.0 - 0.4 * Par(8)) * D);
    const double compaction = -ev / J;
    const double n =
        compaction > 0.0 ? Par(10) * (1.0 + Par(13) * (1.0 - std::exp(-compaction / Par(14)))) : Par(10);
    // Relative compression of the pore phase. Without strain n = Par(10) and J = 1, so x is 0; y
    // is then 0 too if alpha equals Par(9).
    const double x = Par(10) / (J * n) - 1.0;
    const double pf = Par(5) * x + Par(6) * x * x + Par(7) * x * x * x;
    const double y = ((1.0 - Par(10)) / ((1.0 - n) * J)) * ((1.0 - Par(9)) / (1.0 - alpha)) - 1.0;
    // Compression follows the cubic; extension is linear and alone is weakened by fK.
    const double ps = y >= 0.0 ? (1.0 - alpha) * (Par(2) * y + Par(3) * y * y + Par(4) * y * y * y)
                               : (1.0 - alpha) * fK * Par(2) * y;
    const double pressure = (1.0 - n) * ps + n * pf;
    const double pEff = pressure - Par(11) * pf;
    // Stored before the elastic return, since the next step needs it as pEffOld for the pressure
    // change.
    state[3] = pEff;
    state[4] = pf;

    // Pressure is positive in compression, hence the sign. The old mean stress is removed here and
    // replaced by the new pressure below.
    const double pOld = -Trace(stress) / 3.0;
    double dev[6], sOld[6], sTrial[6];
    const double dm = Trace(de) / 3.0;
    for (int i = 0; i < 6; ++i) {
        dev[i] = i < 3 ? de[i] - dm : de[i];
        sOld[i] = stress[i] + (i < 3 ? pOld : 0.0);
        sTrial[i] = sOld[i] + 2.0 * Par(1) * dev[i];
    }
    const double q =
        kSqrt32 * std::sqrt(sTrial[0] * sTrial[0] + sTrial[1] * sTrial[1] + sTrial[2] * sTrial[2] +
                            2.0 * (sTrial[3] * sTrial[3] + sTrial[4] * sTrial[4] + sTrial[5] * sTrial[5]));
    const double sigmaA = Par(18) - Par(20) * std::exp(-Par(19) * pEff);
    const double sigmaB = Par(15) - Par(17) * std::exp(-Par(16) * pEff);
    // h falls from 1 as kappa grows, moving the yield stress from sigmaB at kappa = 0 towards
    // sigmaA.
    const double h = std::exp(-Par(21) * kappa);
    const double rs = (1.0 - alpha) / (1.0 - Par(9));
    const double Y = (sigmaA - (sigmaA - sigmaB) * h) * rs;
    if (q <= Y) {
        for (int i = 0; i < 6; ++i) stress[i] = sTrial[i] - (i < 3 ? pressure : 0.0);
        return;
    }
    const double Gd = Par(1) * fG;
    double sde = 0.0;
    for (int i = 0; i < 6; ++i) sde += (i < 3 ? 1.0 : 2.0) * sTrial[i] * dev[i];
    // Growth of q from the strain increment less the growth of Y from the change in effective
    // pressure, with h and rs held.
    const double numerator =
        (3.0 * Gd / q) * sde + (Par(20) * Par(19) * std::exp(-Par(19) * pEff) * (h - 1.0) * rs -
                                Par(17) * Par(16) * std::exp(-Par(16) * pEff) * h * rs) *
                                   (pEff - pEffOld);
    // The dilatancy terms divide by the effective pressure; at p' = 0 they are left out rather
    // than turned into non-numbers.
    const double dilatancy = pEff != 0.0 ? Par(12) / pEff : 0.0;
    // Elastic stiffness plus the slope of Y in kappa; the last term is the effect of alpha on Y
    // through rs, with Y taken as q.
    const double denominator = 3.0 * Gd + rs * Par(21) * (sigmaA - sigmaB) * h - q * q * dilatancy;
    const double dLambda = numerator / denominator;
    // Below Par(24) damage follows plastic strain: Par(24) = 0.2, Par(25) = 0.01 and dLambda =
    // 0.001 add 0.02. From there on it grows with time.
    const double dD =
        Par(24) > D ? dLambda * Par(24) / Par(25)
                    : 3.0 * Par(22) * D *
                          (1.0 - std::pow((1.0 - D) * sigmaB / ((1.0 - Par(24)) * q), Par(23))) * c.TimeStep;
    // The comparison also drops a value that is not a number, as pow gives for a negative base
    // with a fractional exponent; damage never falls.
    if (dD > 0.0) D += dD;
    D = std::clamp(D, 0.0, 1.0);
    if (dLambda > 0.0) kappa += dLambda;
    alpha += (1.0 - alpha) * dilatancy * q * dLambda;
    state[0] = D;
    state[1] = kappa;
    state[2] = alpha;
    // The incremental form of the multiplier: the deviator of the previous step plus
    // 2 G_d de - 3 G_d dLambda s_tr / q.
    double dep[6];
    for (int i = 0; i < 6; ++i) {
        const double s = sOld[i] + 2.0 * Gd * dev[i] - 3.0 * Gd * dLambda * sTrial[i] / q;
        stress[i] = s - (i < 3 ? pressure : 0.0);
        // Flow along the trial deviator, scaled so that its equivalent strain is dLambda; it has
        // no volumetric part.
        dep[i] = 1.5 * dLambda * sTrial[i] / q;
    }
    Add_Plastic(c, dep);
}

namespace {

// Reads the settings anew at each call. Modes other than 1 and 2 get the divisor 0, so no plastic
// strain is recorded.
DamageContext Context_Of(const StressPoint& p) {
    const double divisor = Solid_Cal_Mode == 1 ? p.Elem->TotalSubCell : Solid_Cal_Mode == 2 ? 1.0 : 0.0;
    return {p.Elem, Time_Step, Residual_Coeff, DP_Model_Option, divisor};
}

void TCK_KUS_Update(StressPoint& p) {
    const TCKUSMat* m = Table_Entry(TCKUSMat_Table, Elem_Cold(p.Elem).TCKUSMatNo);
    // Without a material record the point keeps its strain, stress and state.
    if (!m) return;
    TCK_KUS_Stress_Update(Context_Of(p), *m, p.Elem->Model == Model_KUS, p.L, p.DeltStrain, p.Strain,
                          p.Stress, p.ModelState, *p.Counters);
}

// Needs no material record: rate and exponent come from global settings shared by all elements of
// this law.
void Young_Update(StressPoint& p) {
    Young_Damage_Update(Context_Of(p), Block_Soften_Value[0], Block_Soften_Value[1], p.L, p.DeltStrain,
                        p.Strain, p.Stress, p.ModelState, *p.Counters);
}

void MR_Update(StressPoint& p) {
    const MRMat* m = Table_Entry(MRMat_Table, Elem_Cold(p.Elem).MRMatNo);
    if (!m) return;
    MR_Stress_Update(*m, Time_Step, p.DeltStrain, p.Strain, p.Stress, p.ModelState);
}

void SatRock_Update(StressPoint& p) {
    const SatRockMat* m = Table_Entry(SatRockMat_Table, Elem_Cold(p.Elem).SatRockMatNo);
    if (!m) return;
    SatRock_Stress_Update(Context_Of(p), *m, p.DeltStrain, p.Strain, p.Stress, p.ModelState);
}

}  // namespace

KELMOR_MODULE(damage_models) {
    // Both models share one adapter, which tells them apart by the element's Model.
    Register_Constitutive_Law_Slot(Model_TCK, &TCK_KUS_Update);
    Register_Constitutive_Law_Slot(Model_KUS, &TCK_KUS_Update);
    Register_Constitutive_Law_Slot(Model_Young, &Young_Update);
    Register_Constitutive_Law_Slot(Model_MR, &MR_Update);
    Register_Constitutive_Law_Slot(Model_SatRock, &SatRock_Update);
}
