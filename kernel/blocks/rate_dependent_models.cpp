/*
 * Advances stress points by one strain increment under laws that pair a pressure curve with a
 * rate-dependent strength limit. The registered wrappers look up the element's material record,
 * run the update on the point's strain, stress and six state values, and add the plastic increment
 * to the element. Each update forms an elastic trial deviator from the old stress and old
 * pressure, scales it back to the strength, then rebuilds the stress from deviator and new
 * pressure. The state must therefore travel with its stress from step to step, because its first
 * value is the pressure contained in that stress.
 */
#include "kernel/blocks/rate_dependent_models.h"

#include <algorithm>
#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/law_table.h"
#include "kernel/blocks/material_records.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"

namespace {

const double kSqrt23 = std::sqrt(2.0 / 3.0);
// Turns a deviator norm into an equivalent stress: uniaxial stress 3 has deviator (2, -1, -1) with
// norm sqrt(6), and sqrt(1.5) * sqrt(6) = 3. The factor sqrt(2/3) above does the same for strains.
const double kSqrt32 = std::sqrt(1.5);

// Deviatoric part of a strain increment.
void Deviator_Of(const double t[6], double out[6]) {
    const double m = (t[0] + t[1] + t[2]) / 3.0;
    for (int i = 0; i < 3; ++i) out[i] = t[i] - m;
    for (int i = 3; i < 6; ++i) out[i] = t[i];
}

// |x| of a deviator: shear squares doubled.
double Norm(const double s[6]) {
    return std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2] +
                     2.0 * (s[3] * s[3] + s[4] * s[4] + s[5] * s[5]));
}

// The old deviator (stress plus the old pressure) and the elastic trial deviator.
void Trial_Deviator(const double stress[6], double pOld, double G, const double dev[6], double sOld[6],
                    double sTrial[6]) {
    // Adding the pressure undoes Stress_From, so pOld must be the pressure with which this stress
    // was written; any other value leaves a volumetric part in the deviator.
    for (int i = 0; i < 6; ++i) sOld[i] = stress[i] + (i < 3 ? pOld : 0.0);
    for (int i = 0; i < 6; ++i) sTrial[i] = sOld[i] + 2.0 * G * dev[i];
}

// Scales the trial deviator back to the strength when it exceeds it (shear counter + 1) and
// gives the plastic strain increment; false when elastic.
bool Radial_Return(const double sTrial[6], double q, double strength, double G, double s[6], double dep[6],
                   FailCounters& counters) {
    // The negated test also sends a NaN q down the elastic path, and q > 0 keeps the division
    // below defined. On this path dep is not written, so callers zero it first.
    if (!(q > strength && q > 0.0)) {
        std::copy(sTrial, sTrial + 6, s);
        return false;
    }
    ++counters.shear;
    for (int i = 0; i < 6; ++i) {
        // With q = 200 and strength = 150 the deviator keeps 0.75 of its trial value, and the
        // removed quarter divided by 2G becomes plastic strain.
        s[i] = sTrial[i] * strength / q;
        dep[i] = (sTrial[i] - s[i]) / (2.0 * G);
    }
    return true;
}

void Stress_From(const double s[6], double p, double stress[6]) {
    for (int i = 0; i < 6; ++i) stress[i] = s[i] - (i < 3 ? p : 0.0);
}

// A fractional power of a base that may be negative in tension: taken of max(base, 0).
double Power_Of_Compression(double base, double exponent) {
    // std::pow of a negative base with a fractional exponent gives NaN, which would spread through
    // the strength into the stress.
    return std::pow(std::max(base, 0.0), exponent);
}

// The pressure of the HJC locked range, with the cubic terms while the compression is the largest.
double HJC_Locked_Pressure(const HJCMat& m, double mu, double muMax) {
    const double muBar = (mu - m.Ulock) / (1.0 + m.Ulock);
    double p = m.K1 * muBar;
    if (mu >= muMax) p += m.K2 * muBar * muBar + m.K3 * muBar * muBar * muBar;
    return p;
}

// The HJC step's trial deviator sTrial and its equivalent q; returns the strain-rate factor.
double HJC_Trial(const double de[6], const double stress[6], double pOld, const HJCMat& m, const EosPoint& v,
                 double sTrial[6], double& q) {
    double dev[6], sOld[6];
    Deviator_Of(de, dev);
    Trial_Deviator(stress, pOld, m.G, dev, sOld, sTrial);
    q = kSqrt32 * Norm(sTrial);
    const double rate = kSqrt23 * Norm(dev) / v.TimeStep;
    // Rates up to 1 give a factor of exactly 1; without the test the logarithm would turn negative
    // and weaken slow loading. The division above needs a time step that is not zero.
    return 1.0 + m.C * (rate > 1.0 ? std::log(rate) : 0.0);
}

}  // namespace

double Mie_Grueneisen_Pressure(const MGMat& m, double mu, double energy) {
    const double rc2 = m.Density * m.C * m.C;
    if (mu > 0.0) {
        const double denominator = 1.0 - (m.Lamuda - 1.0) * mu;
        return rc2 * mu * (1.0 + (1.0 - m.Gama / 2.0) * mu - m.a / 2.0 * mu * mu) /
                   (denominator * denominator) +
               (m.Gama + m.a * mu) * energy;
    }
    // Expansion keeps only the linear term. Both branches give Gama * energy at mu = 0, so the
    // pressure has no jump there.
    return rc2 * mu + (m.Gama + m.a * mu) * energy;
}

// Explicit step without iteration: strength uses the plastic strain, rate and temperature left by
// the previous step, and the pressure uses the energy from before this step's work.
void JC_MG_Stress_Update(const double de[6], double strain[6], double stress[6], double G, const JCMat& jc,
                         const MGMat& mg, double state[6], const EosPoint& v, FailCounters& counters,
                         double dep[6]) {
    for (int i = 0; i < 6; ++i) dep[i] = 0.0;
    double dev[6], sOld[6], sTrial[6], s[6];
    Deviator_Of(de, dev);
    Trial_Deviator(stress, state[0], G, dev, sOld, sTrial);
    for (int i = 0; i < 6; ++i) strain[i] += de[i];

    // With Tb = 298, Tm = 1798 and a rise of 750 this gives 0.5. The clamp keeps the power's base
    // from going negative and lets the strength fall to zero, not below, at Tm.
    const double tStar = std::clamp((jc.Tb + state[1] - 298.0) / (jc.Tm - 298.0), 0.0, 1.0);
    double strength = (jc.A + jc.B * std::pow(state[3], jc.n)) * (1.0 + jc.C * std::log(1.0 + state[4])) *
                      (1.0 - std::pow(tStar, jc.m));
    const double q = kSqrt32 * Norm(sTrial);
    if (Radial_Return(sTrial, q, strength, G, s, dep, counters)) {
        const double dEps = kSqrt23 * Norm(dep);
        state[3] += dEps;
        state[4] = dEps / v.TimeStep;
    } else {
        state[4] = 0.0;
        strength = q;
    }
    if (jc.IfChangeTemp == 1) {
        const double rho = mg.Density * v.Volume0 / v.Volume;
        // The rate times the time step is this step's plastic strain again, multiplied by the mean
        // of the old and new equivalent stress. An elastic step has rate zero and adds no heat.
        state[1] += jc.Chr / (rho * jc.Hc) * 0.5 * (kSqrt32 * Norm(sOld) + strength) * state[4] * v.TimeStep;
    }
    // A volume shrunk to 0.8 of Volume0 gives mu = 0.25. Tension is cut off at -A.
    const double p = std::max(Mie_Grueneisen_Pressure(mg, v.Volume0 / v.Volume - 1.0, state[2]), -jc.A);
    state[0] = p;
    // Pressure is positive in compression while strain is positive in extension, so the minus sign
    // makes compression add energy.
    double work = -p * (de[0] + de[1] + de[2]);
    for (int i = 0; i < 6; ++i) work += s[i] * de[i];
    state[2] += work;
    Stress_From(s, p, stress);
}

void HJC_Stress_Update(const double de[6], double strain[6], double stress[6], const HJCMat& m,
                       double state[6], const EosPoint& v, FailCounters& counters, double dep[6]) {
    for (int i = 0; i < 6; ++i) dep[i] = 0.0;
    for (int i = 0; i < 6; ++i) strain[i] += de[i];
    // Compression comes from the accumulated strain, not from the volumes in v, so the strain has
    // to be advanced first.
    const double mu = -(strain[0] + strain[1] + strain[2]);
    const double Kc = m.Pcrsh / m.Ucrsh, muLock = m.Plock / m.K1 + m.Ulock;
    // Saved before the pressure branches overwrite them: the trial deviator needs the old
    // pressure, and the damage needs the growth of plastic volumetric strain.
    const double pOld = state[0], muPlasticOld = state[4];
    double p;
    if (mu < 0.0) {
        p = Kc * mu;
        if (p < -m.T) {
            p = -m.T;
            ++counters.tension;
        }
    } else if (mu < m.Ucrsh) {
        p = Kc * mu;
    } else if (mu < muLock) {
        const double w = muLock - m.Ucrsh;
        if (mu >= state[2]) {
            p = m.Pcrsh + (m.Plock - m.Pcrsh) * (mu - m.Ucrsh) / w;
            state[3] = p;
            state[2] = mu;
            const double t = (mu - m.Ucrsh) / w, Kt = (1.0 - t) * Kc + t * m.K1;
            // mu - p / Kt is the compression left after unloading to zero pressure; the maximum
            // keeps it from ever shrinking. Kt moves from Kc at the start of the range to K1 at
            // its end.
            state[4] = std::max(state[4], std::max(0.0, mu - p / Kt));
        } else {
            const double t = (state[2] - m.Ucrsh) / w, Kt = (1.0 - t) * Kc + t * m.K1;
            // The line starts at the stored peak, so it meets the loading curve there. With Kt =
            // 20000 and a peak of 100 at 0.02, mu = 0.017 gives 40, and mu = 0.01 would give -100
            // and is held at 0.
            p = std::max(0.0, Kt * (mu - state[2]) + state[3]);
        }
    } else {
        p = HJC_Locked_Pressure(m, mu, state[2]);
    }
    state[0] = p;

    double sTrial[6], s[6], q;
    const double rateTerm = HJC_Trial(de, stress, pOld, m, v, sTrial, q);
    // Damage reduces only the A term, so a fully damaged point still carries load under pressure.
    // Smax caps the sum before the rate factor, which can lift the strength above the cap.
    const double strength =
        m.ComS * std::min(m.Smax, m.A * (1.0 - state[1]) + m.B * Power_Of_Compression(p / m.ComS, m.n)) *
        rateTerm;
    if (Radial_Return(sTrial, q, strength, m.G, s, dep, counters)) {
        const double dEps = kSqrt23 * Norm(dep);
        state[5] += dEps;
        const double dMu = state[4] - muPlasticOld;
        const double epsFail =
            std::max(m.Efmin, m.D1 * Power_Of_Compression(p / m.ComS + m.T / m.ComS, m.D2));
        // An increment of 0.005 against a failure strain of 0.05 adds 0.1 damage. The test avoids
        // a division by zero when both Efmin and the power term are zero.
        if (epsFail > 0.0) state[1] = std::clamp(state[1] + (dMu + dEps) / epsFail, 0.0, 1.0);
        // Compaction is a negative normal strain; a third on each axis gives dep a trace of -dMu,
        // since its yield part has none.
        for (int i = 0; i < 3; ++i) dep[i] -= dMu / 3.0;
    }
    Stress_From(s, p, stress);
}

// HJC of material points: the crush range ends at the lock strain itself, tension is limited by
// the damaged strength (1 - D) T, unloading in the crush range follows the interpolated modulus
// from the largest compression without a floor, the rate factor acts inside the SMAX cap, and the
// plastic volumetric strain damages the point in every step, a deviatoric yield or not.
void MPM_HJC_Stress_Update(const double de[6], double strain[6], double stress[6], const HJCMat& m,
                           double state[6], const EosPoint& v, FailCounters& counters, double dep[6]) {
    for (int i = 0; i < 6; ++i) dep[i] = 0.0;
    for (int i = 0; i < 6; ++i) strain[i] += de[i];
    const double mu = -(strain[0] + strain[1] + strain[2]);
    const double Kc = m.Pcrsh / m.Ucrsh, w = m.Ulock - m.Ucrsh;
    // D stays the damage at the start of the step, so the tension limit and the strength do not
    // see the damage added at the end.
    const double pOld = state[0], muPlasticOld = state[4], D = state[1];
    auto unloading = [&](double t) { return (1.0 - t) * Kc + t * m.K1; };
    double p;
    if (mu < 0.0) {
        p = Kc * mu;
        if (p < -(1.0 - D) * m.T) {
            p = -(1.0 - D) * m.T;
            ++counters.tension;
        }
    } else if (mu < m.Ucrsh) {
        p = Kc * mu;
    } else if (mu < m.Ulock) {
        if (mu >= state[2]) {
            p = m.Pcrsh + (m.Plock - m.Pcrsh) * (mu - m.Ucrsh) / w;
            state[3] = p;
            state[2] = mu;
            state[4] = std::max(state[4], std::max(0.0, mu - p / unloading((mu - m.Ucrsh) / w)));
        } else {
            p = unloading((state[2] - m.Ucrsh) / w) * (mu - state[2]) + state[3];
        }
    } else {
        p = HJC_Locked_Pressure(m, mu, state[2]);
    }
    state[0] = p;

    double sTrial[6], s[6], q;
    const double rateTerm = HJC_Trial(de, stress, pOld, m, v, sTrial, q);
    const double strength =
        m.ComS * std::min(m.Smax, (m.A * (1.0 - D) + m.B * Power_Of_Compression(p / m.ComS, m.n)) * rateTerm);
    // Stays zero without a yield, so the damage below then grows from compaction alone.
    double dEps = 0.0;
    if (Radial_Return(sTrial, q, strength, m.G, s, dep, counters)) {
        dEps = kSqrt23 * Norm(dep);
        state[5] += dEps;
    }
    Stress_From(s, p, stress);
    const double dMu = state[4] - muPlasticOld;
    const double epsFail = std::max(m.Efmin, m.D1 * Power_Of_Compression(p / m.ComS + m.T / m.ComS, m.D2));
    if (epsFail > 0.0) state[1] = std::clamp(D + (dMu + dEps) / epsFail, 0.0, 1.0);
    for (int i = 0; i < 3; ++i) dep[i] -= dMu / 3.0;
}

// Compression comes from the volumes; the strain is only accumulated at the end. Strength and
// failure strain use the previous step's pressure, not the p computed here.
void JH2_Stress_Update(const double de[6], double strain[6], double stress[6], const JH2Mat& m,
                       double state[6], const EosPoint& v, FailCounters& counters, double dep[6]) {
    for (int i = 0; i < 6; ++i) dep[i] = 0.0;
    const double mu = v.Volume0 / v.Volume - 1.0;
    const double pOld = state[0];
    double bulking = state[3], p;
    if (mu >= 0.0) {
        p = m.K1 * mu + m.K2 * mu * mu + m.K3 * mu * mu * mu + bulking;
    } else if (m.K1 * mu <= -m.T) {
        // Reaching the limit drops the pressure to zero instead of holding it at -T.
        p = 0.0;
        ++counters.tension;
    } else {
        p = m.K1 * mu;
    }

    double dev[6], sOld[6], sTrial[6], s[6];
    Deviator_Of(de, dev);
    Trial_Deviator(stress, pOld, m.G, dev, sOld, sTrial);
    const double q = kSqrt32 * Norm(sTrial);
    const double rate = kSqrt23 * Norm(dev) / v.TimeStep / m.Eps0;
    const double rateTerm = 1.0 + m.C * (rate > 1.0 ? std::log(rate) : 0.0);
    const double pStar = pOld / m.PreHel, tStar = m.T / m.PreHel;
    const double intact = m.A * m.SgmHel * Power_Of_Compression(pStar + tStar, m.N) * rateTerm;
    const double fractured =
        std::min(m.B * m.SgmHel * Power_Of_Compression(pStar, m.M) * rateTerm, m.SMax * m.SgmHel);
    const double D = state[1];
    // With D = 0.25, intact 800 and fractured 400 the strength is 700.
    const double strength = (1.0 - D) * intact + D * fractured;
    if (Radial_Return(sTrial, q, strength, m.G, s, dep, counters)) {
        const double dEps = kSqrt23 * Norm(dep);
        const double epsFail = m.D1 * Power_Of_Compression(pStar + tStar, m.D2);
        if (epsFail > 0.0) state[1] = std::clamp(D + dEps / epsFail, 0.0, 1.0);
        state[2] += dEps;
        const double qOld = kSqrt32 * Norm(sOld);
        // Elastic shear energy q * q / (6G) released by the drop from the old equivalent stress to
        // the strength; only a loss feeds the bulking pressure.
        const double dU = (qOld * qOld - strength * strength) / (6.0 * m.G);
        if (dU > 0.0) {
            const double base = m.K1 * mu + bulking;
            // With K1 * mu = 30, no earlier bulking and 2 * Beta * K1 * dU = 1600, this is
            // sqrt(900 + 1600) - 30 = 20. It enters the pressure from the next step on, as p is
            // already set.
            bulking = std::sqrt(base * base + 2.0 * m.Beta * m.K1 * dU) - m.K1 * mu;
            state[3] = bulking;
        }
    }
    state[0] = p;
    Stress_From(s, p, stress);
    for (int i = 0; i < 6; ++i) strain[i] += de[i];
}

namespace {

// The plastic strain increment into the element: divided by the sub-cell count in sub-cell
// mode, undivided in whole-element mode.
void Add_To_Element(BlockElement* e, const double dep[6]) {
    if (Solid_Cal_Mode != 1 && Solid_Cal_Mode != 2) return;
    // With 4 sub-cells an increment of 0.004 adds 0.001, so one update of each sub-cell sums to
    // their mean.
    const double divisor = Solid_Cal_Mode == 1 ? e->TotalSubCell : 1.0;
    for (int i = 0; i < 6; ++i) e->PlasticStrain[i] += dep[i] / divisor;
}

EosPoint Volumes_Of(const StressPoint& p) {
    return {p.Volume0, p.Volume, Time_Step};
}

void FEP_Update(StressPoint& p) {
    BlockElement* e = p.Elem;
    const JCMat* jc = Table_Entry(JCMat_Table, Elem_Cold(e).JCMatNo);
    const MGMat* mg = Table_Entry(MGMat_Table, Elem_Cold(e).MGMatNo);
    // Both records are required; without either one the point keeps its stress, strain and state
    // unchanged.
    if (!jc || !mg) return;
    double dep[6];
    JC_MG_Stress_Update(p.DeltStrain, p.Strain, p.Stress, e->Shear, *jc, *mg, p.ModelState, Volumes_Of(p),
                        *p.Counters, dep);
    Add_To_Element(e, dep);
}

// A one-table law: its entry for the element, the update, the plastic increment added.
template <class Mat>
void Table_Law_Update(StressPoint& p, const std::vector<Mat>& table, int32_t number,
                      void (*update)(const double*, double*, double*, const Mat&, double*, const EosPoint&,
                                     FailCounters&, double*)) {
    const Mat* m = Table_Entry(table, number);
    if (!m) return;
    double dep[6];
    update(p.DeltStrain, p.Strain, p.Stress, *m, p.ModelState, Volumes_Of(p), *p.Counters, dep);
    Add_To_Element(p.Elem, dep);
}

void HJC_Update(StressPoint& p) {
    Table_Law_Update(p, HJCMat_Table, Elem_Cold(p.Elem).HJCMatNo, &HJC_Stress_Update);
}

void JH2_Update(StressPoint& p) {
    Table_Law_Update(p, JH2Mat_Table, Elem_Cold(p.Elem).JH2MatNo, &JH2_Stress_Update);
}

}  // namespace

// Binds each wrapper to its model code. MPM_HJC_Stress_Update gets no slot here and is reached by
// direct call.
KELMOR_MODULE(rate_dependent_models) {
    Register_Constitutive_Law_Slot(Model_FEP, &FEP_Update);
    Register_Constitutive_Law_Slot(Model_HJC, &HJC_Update);
    Register_Constitutive_Law_Slot(Model_JH2, &JH2_Update);
}
