/*
 * Advances the stress, strain and damage state of one material point by one step. The laws that
 * take a material block work on bare tensors: an elastic trial comes first, then a plastic
 * correction on the same stress array. The laws that take a particle change its own data, and
 * those with a material table index it by the particle's entry number unchecked, so the caller
 * must have tested that number. ContState gathers plastic strain, while ContHistory carries damage
 * variables from step to step. Volume change is read from Mass / Density, so the density must be
 * current before a law runs.
 */
#include "kernel/mpm/mpm_laws.h"

#include <algorithm>
#include <cmath>

#include "kernel/blocks/explosive_models.h"
#include "kernel/blocks/rate_dependent_models.h"
#include "kernel/blocks/stress_update.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/setup/material_tables.h"

using namespace stress;

namespace {

constexpr double kRadToDeg = 180.0 / Pi;

double Trace(const double t[6]) {
    return t[XX] + t[YY] + t[ZZ];
}

// Plastic strain is not taken from a flow rule here: the stress lost in the return is turned back
// into strain with the elastic constants. It adds to the running total, so call it once per
// return, with the stress copied before that return.
void Add_Stress_Drop(const double before[6], const double after[6], const MPMMaterialBlock& m,
                     double plasticStrain[6]) {
    double dep[6];
    Plastic_Strain_From_Stress_Drop(before, after, m.Slot[Mat_Young], m.Slot[Mat_Poisson], m.Slot[Mat_Shear],
                                    dep);
    for (int i = 0; i < 6; ++i) plasticStrain[i] += dep[i];
}

// Mohr-Coulomb return of the stress with cohesion c and tension t, associated flow.
void Mohr_Coulomb(double stress[6], double plasticStrain[6], const MPMMaterialBlock& m, double c, double t) {
    // The friction slot holds the tangent of the angle while the parameter builder takes degrees:
    // a slot of 1.0 becomes 45. The same angle is passed twice, which makes the flow associated.
    const double frictionDeg = std::atan(m.Slot[Mat_Friction]) * kRadToDeg;
    const MohrCoulombParams p =
        Mohr_Coulomb_Params(m.Slot[Mat_Bulk], m.Slot[Mat_Shear], c, frictionDeg, frictionDeg, t);
    double before[6];
    std::copy(stress, stress + 6, before);
    FailCounters counters;
    Mohr_Coulomb_Return(p, stress, counters);
    Add_Stress_Drop(before, stress, m, plasticStrain);
}

// Deviatoric norm sqrt(sum dev^2 + 2 shear^2) of a tensor.
double Deviatoric_Measure(const double t[6]) {
    const double m = Trace(t) / 3.0;
    // Each shear component stands for two entries of the symmetric tensor, hence the factor 2. A
    // pure shear xy = 0.01 gives sqrt(2 * 0.0001) = 0.0141.
    return std::sqrt((t[XX] - m) * (t[XX] - m) + (t[YY] - m) * (t[YY] - m) + (t[ZZ] - m) * (t[ZZ] - m) +
                     2.0 * (t[XY] * t[XY] + t[YZ] * t[YZ] + t[XZ] * t[XZ]));
}

// Pressure is positive in compression and stress positive in tension, hence the minus sign. The
// old stress is overwritten in full, so no shear survives.
void Pressure_Stress(double p, double stress[6]) {
    for (int i = 0; i < 3; ++i) stress[i] = -p;
    for (int i = 3; i < 6; ++i) stress[i] = 0.0;
}

void Add_Strain(const double de[6], double strain[6]) {
    for (int i = 0; i < 6; ++i) strain[i] += de[i];
}

// Switches an explosive particle off once its source has burnt out.
void Burn_Out(Ball& p, double beginTime, double lastTime) {
    // The life counts from the source's begin time, not from the arrival at this particle: with a
    // begin of 0.001 and a duration of 0.010, particles go off after 0.011. One reached later than
    // that gets its pressure and loses it in the same call.
    if (Time_Now > beginTime + lastTime) {
        p.Model = 0;
        std::fill(p.Cold().Stress, p.Cold().Stress + 6, 0.0);
        std::fill(p.Cold().Strain, p.Cold().Strain + 6, 0.0);
    }
}

// Burn fraction, cap and leakage of an explosive's fully burnt pressure.
template <class Source>
double Programmed_Pressure(const Ball& p, const Source& src, double fullPressure, double arrival) {
    const double v = MPM_Current_Volume(p);
    const double since = Time_Now - src.BeginTime - arrival;
    double pressure = fullPressure * Burn_Fraction(src.D, since, Burn_Length(v, p.Type == 1));
    // The cap acts on the burnt share, before leakage. A full pressure of 8e9 at burn fraction 0.5
    // gives 4e9, which a PCJ of 5e9 leaves alone; a leak factor of 0.9 then makes it 3.6e9.
    // Leaking first would let a pressure above PCJ hide part of its loss.
    if (pressure > src.PCJ) pressure = src.PCJ;
    if (src.IfLeak) pressure *= Gas_Leak_Factor(since, src.CharTime, src.CharIndex);
    return pressure;
}

// Secant stress of the damaged material from the total strain.
void Secant_Damaged(const Ball& p, double D, double stress[6]) {
    // The floor keeps some stiffness in fully damaged material: D = 0.4 scales both moduli by 0.6,
    // D = 1 by Residual_Coeff. The stress is replaced, not incremented, so the total strain must
    // already include this step.
    const double f = std::max(1.0 - D, Residual_Coeff);
    const double K = f * p.Cold().BulkModulus, G = f * p.Cold().ShearModulus;
    const double theta = Trace(p.Cold().Strain);
    for (int i = 0; i < 3; ++i) stress[i] = 2.0 * G * p.Cold().Strain[i] + (K - 2.0 * G / 3.0) * theta;
    for (int i = 3; i < 6; ++i) stress[i] = 2.0 * G * p.Cold().Strain[i];
}

// Elastic increment on the current stress (strain already advanced), then the shear part of
// the Drucker-Prager cone with the cohesion reduced by the damage.
void Damaged_Elastic_Plastic(Ball& p, double D, const double L[9], const double de[6]) {
    // The Hooke step also advances the strain it is given. The callers have added de already, so a
    // scratch tensor takes that second addition; passing the particle's strain would count the
    // step twice.
    double dsig[6], scratch[6] = {};
    Hooke_Rotation_Step(L, de, dsig, scratch, p.Cold().Stress,
                        p.Cold().BulkModulus - 2.0 * p.Cold().ShearModulus / 3.0,
                        2.0 * p.Cold().ShearModulus);
    const double frictionDeg = std::atan(p.FrictionAngle) * kRadToDeg;
    const DruckerPragerFit fit =
        Drucker_Prager_Fit(DP_Model_Option, (1.0 - D) * p.Cohesion, frictionDeg, frictionDeg);
    double* s = p.Cold().Stress;
    const double m = Trace(s) / 3.0;
    const double dxx = s[XX] - m, dyy = s[YY] - m, dzz = s[ZZ] - m;
    const double tau =
        std::sqrt(0.5 * (dxx * dxx + dyy * dyy + dzz * dzz) + s[XY] * s[XY] + s[YZ] * s[YZ] + s[XZ] * s[XZ]);
    // Yield function of the cone, with tension positive in the mean stress m. The negated test
    // below also leaves on a NaN, so such a stress is not returned to the cone.
    const double f = fit.qPhi * m + tau - fit.kPhi;
    if (!(f >= 0.0)) return;
    const double K = p.Cold().BulkModulus, G = p.Cold().ShearModulus;
    // The multiplier brings f to zero in one step, since the cone is linear in m and tau. With
    // qPhi = 0.5, K = 4, G = 1, kPhi = 2, m = 2 and tau = 3, f is 2 and l is 1; the mean falls to
    // 0 and tau to 2, so f = 0 + 2 - 2 = 0.
    const double l = f / (fit.qPhi * fit.qPhi * K + G);
    const double mNew = m - l * K * fit.qPhi;
    // A purely hydrostatic stress has no deviator to scale, and the zero avoids a division by tau
    // = 0.
    const double scale = tau > 0.0 ? (tau - l * G) / tau : 0.0;
    double before[6];
    // Keep the trial stress before it is overwritten; the plastic strain comes from the
    // difference.
    std::copy(s, s + 6, before);
    s[XX] = mNew + scale * dxx;
    s[YY] = mNew + scale * dyy;
    s[ZZ] = mNew + scale * dzz;
    s[XY] *= scale;
    s[YZ] *= scale;
    s[XZ] *= scale;
    double dep[6];
    Plastic_Strain_From_Stress_Drop(before, s, p.Young, p.Poisson, G, dep);
    for (int i = 0; i < 6; ++i) p.Cold().ContState[i] += dep[i];
}

// A law with a damage history: update(volumes, counters, dep) moves the stress and gives the
// plastic strain increment, which the particle's ContState takes.
template <class Update>
void History_Law(Ball& p, Update&& update) {
    const EosPoint v{MPM_Initial_Volume(p), MPM_Current_Volume(p), Time_Step};
    FailCounters counters;
    // Starts at zero so that a law which leaves dep alone adds no plastic strain.
    double dep[6] = {};
    update(v, counters, dep);
    for (int i = 0; i < 6; ++i) p.Cold().ContState[i] += dep[i];
}

// The flag is only set here, never cleared, so a particle stays marked once its damage has passed
// 0.999.
void Mark_Failed_Damage(Ball& p, double D) {
    if (D > 0.999) p.FailType = 1;
}

}  // namespace

void MPM_Law_Elastic(const double L[9], const double de[6], double strain[6], double stress[6],
                     const MPMMaterialBlock& m) {
    const double G2 = 2.0 * m.Slot[Mat_Shear];
    double dsig[6];
    // The last two arguments are the Lame constant K - 2G/3 and 2G: K = 50 and G = 30 give 30 and
    // 60.
    Hooke_Rotation_Step(L, de, dsig, strain, stress, m.Slot[Mat_Bulk] - G2 / 3.0, G2);
}

void MPM_Law_ElasticViscous(const double L[9], const double de[6], double strain[6], double stress[6],
                            double viscous[6], const MPMMaterialBlock& m) {
    const double V = m.Slot[Mat_Viscosity];
    // The viscous stress goes to its own array and stays out of the elastic stress. Without
    // viscosity that array is not written, so the caller must clear it beforehand.
    if (V > 0.0) {
        const double tr = Trace(de) / 3.0;
        for (int i = 0; i < 3; ++i) viscous[i] = 2.0 * V * (de[i] - tr) / Time_Step;
        for (int i = 3; i < 6; ++i) viscous[i] = 2.0 * V * de[i] / Time_Step;
    }
    MPM_Law_Elastic(L, de, strain, stress, m);
}

void MPM_Law_DP(double stress[6], double plasticStrain[6], const MPMMaterialBlock& m) {
    const double frictionDeg = std::atan(m.Slot[Mat_Friction]) * kRadToDeg;
    // Any setting other than 1 or 2 falls back to option 3.
    const int option = DP_Model_Option == 1 || DP_Model_Option == 2 ? DP_Model_Option : 3;
    const DruckerPragerParams p{m.Slot[Mat_Bulk],
                                m.Slot[Mat_Shear],
                                m.Slot[Mat_Cohesion],
                                frictionDeg,
                                frictionDeg,
                                m.Slot[Mat_Tension],
                                option};
    double before[6];
    std::copy(stress, stress + 6, before);
    FailCounters counters;
    // An elastic state has no stress drop, so there is no plastic strain to add.
    if (Drucker_Prager_Return(p, stress, counters) == YieldMode::Elastic) return;
    Add_Stress_Drop(before, stress, m, plasticStrain);
}

void MPM_Law_MC(double stress[6], double plasticStrain[6], const MPMMaterialBlock& m) {
    Mohr_Coulomb(stress, plasticStrain, m, m.Slot[Mat_Cohesion], m.Slot[Mat_Tension]);
}

void MPM_Law_SoftenMC(double stress[6], double plasticStrain[6], const MPMMaterialBlock& m) {
    // Softening restarts from the block's unsoftened strengths at each call and depends on the
    // plastic strain gathered so far, so the loss is not compounded. This step's own plastic
    // strain takes effect at the next call.
    double c = m.Slot[Mat_Cohesion];
    double t = std::min(m.Slot[Mat_Tension], c / m.Slot[Mat_Friction]);
    const double v = Trace(plasticStrain);
    // Only plastic dilation lowers the tension. With a limit of 0.01, a volumetric plastic strain
    // of 0.0025 leaves 75 % of it, and 0.01 or more leaves none.
    if (v > 0.0) t = std::max(0.0, t * (1.0 - v / Block_Soften_Value[0]));
    const double e = Deviatoric_Measure(plasticStrain);
    if (e > 0.0) c = std::max(0.0, c * (1.0 - e / Block_Soften_Value[1]));
    // The return caps the softened tension at the softened cone's apex c / tan(phi) again: a
    // tension beyond the apex would leave the tension cut outside the yield surface.
    Mohr_Coulomb(stress, plasticStrain, m, c, t);
}

double MPM_Initial_Volume(const Ball& p) {
    // Type 1 is a disc of unit thickness, so its volume is the circle's area; other types are
    // spheres. A radius of 0.1 gives 0.0314 or 0.00419.
    return p.Type == 1 ? Pi * p.Rad * p.Rad : 4.0 / 3.0 * Pi * p.Rad * p.Rad * p.Rad;
}

double MPM_Current_Volume(const Ball& p) {
    // Matches the initial volume at the start only if Mass was set from the density and that same
    // geometric volume.
    return p.Mass / p.Cold().Density;
}

double MPM_Arrival_Time(const Ball& p, int32_t model) {
    const std::vector<double>* fire = nullptr;
    double speed = 0.0;
    if (model == MPM_JWL) {
        const JWLSource* s = Table_Entry(JWLSource_Table, p.Cold().JWLMatNo);
        // A missing source returns a time so late that the particle in effect never ignites.
        if (!s) return 1e20;
        fire = &s->FirePos;
        speed = s->D;
    } else {
        const LandauSource* s = Table_Entry(LandauSource_Table, p.Cold().LandauMatNo);
        if (!s) return 1e20;
        fire = &s->FirePos;
        speed = s->D;
    }
    // The global velocity, when enabled, replaces the source's own for the arrival time; the burn
    // fraction still uses the source's D.
    if (If_Use_Indi_Deto_Vel) speed = Indi_Deto_Vel;
    return Detonation_Arrival_Time(p.Centroid, fire->data(), fire->size() / 3, speed);
}

void MPM_Law_JWL(const double de[6], Ball& p) {
    const JWLSource& src = JWLSource_Table[static_cast<std::size_t>(p.Cold().JWLMatNo)];
    const double arrival = MPM_Arrival_Time(p, MPM_JWL);
    // Until the front has passed, stress and strain stay as they are. The arrival is relative to
    // the begin time, so the two are added before comparing with the clock.
    if (arrival + src.BeginTime < Time_Now) {
        const JWLConstants c{src.A, src.B, src.R1, src.R2, src.Omiga, src.E0};
        const double full = JWL_Eos_Pressure(c, MPM_Current_Volume(p) / MPM_Initial_Volume(p));
        Pressure_Stress(Programmed_Pressure(p, src, full, arrival), p.Cold().Stress);
        Add_Strain(de, p.Cold().Strain);
    }
    Burn_Out(p, src.BeginTime, src.LastTime);
}

void MPM_Law_Landau(const double de[6], Ball& p) {
    const LandauSource& src = LandauSource_Table[static_cast<std::size_t>(p.Cold().LandauMatNo)];
    const double arrival = MPM_Arrival_Time(p, MPM_Landau);
    if (arrival + src.BeginTime < Time_Now) {
        const LandauConstants c{src.Density, src.D, src.Q, src.Gama1, src.Gama2};
        // This equation of state takes both volumes, whereas the JWL one takes their ratio.
        const double full = Landau_Eos_Pressure(c, MPM_Initial_Volume(p), MPM_Current_Volume(p));
        Pressure_Stress(Programmed_Pressure(p, src, full, arrival), p.Cold().Stress);
        Add_Strain(de, p.Cold().Strain);
    }
    Burn_Out(p, src.BeginTime, src.LastTime);
}

void MPM_Law_Air(const double de[6], Ball& p) {
    const AirMat& air = AirMat_Table[static_cast<std::size_t>(p.Cold().AirMatNo)];
    Pressure_Stress(Air_Pressure(air.P0, air.Gama, MPM_Initial_Volume(p), MPM_Current_Volume(p)),
                    p.Cold().Stress);
    // The pressure does not depend on this strain; it is kept up for readers such as the failure
    // test.
    Add_Strain(de, p.Cold().Strain);
}

void MPM_Law_JC(const double de[6], Ball& p) {
    const JCMat& jc = JCMat_Table[static_cast<std::size_t>(p.Cold().JCMatNo)];
    const MGMat& mg = MGMat_Table[static_cast<std::size_t>(p.Cold().MGMatNo)];
    // The history array belongs to the law and persists between steps, while dep is this step's
    // increment, added to ContState by the wrapper.
    History_Law(p, [&](const EosPoint& v, FailCounters& counters, double dep[6]) {
        JC_MG_Stress_Update(de, p.Cold().Strain, p.Cold().Stress, p.Cold().ShearModulus, jc, mg,
                            p.Cold().ContHistory, v, counters, dep);
    });
}

void MPM_Law_JH2(const double de[6], Ball& p) {
    const JH2Mat& m = JH2Mat_Table[static_cast<std::size_t>(p.Cold().JH2MatNo)];
    History_Law(p, [&](const EosPoint& v, FailCounters& counters, double dep[6]) {
        JH2_Stress_Update(de, p.Cold().Strain, p.Cold().Stress, m, p.Cold().ContHistory, v, counters, dep);
    });
}

void MPM_Law_HJC(const double de[6], Ball& p) {
    const HJCMat& m = HJCMat_Table[static_cast<std::size_t>(p.Cold().HJCMatNo)];
    History_Law(p, [&](const EosPoint& v, FailCounters& counters, double dep[6]) {
        MPM_HJC_Stress_Update(de, p.Cold().Strain, p.Cold().Stress, m, p.Cold().ContHistory, v, counters,
                              dep);
    });
}

void MPM_Law_TCK_KUS(const double L[9], const double de[6], Ball& p) {
    const TCKUSMat& m = TCKUSMat_Table[static_cast<std::size_t>(p.Cold().TCKUSMatNo)];
    Add_Strain(de, p.Cold().Strain);
    const double theta = Trace(p.Cold().Strain);
    double* state = p.Cold().ContHistory;
    double cd = 0.0;
    // Cracks grow only under volumetric expansion; in compression cd stays 0 and the stored damage
    // is kept.
    if (theta > 0.0) {
        const double nu = p.Poisson, E = p.Young, rho = p.Cold().Density;
        // Speed of the longitudinal elastic wave. Poisson's ratio must stay below 0.5, or the
        // denominator vanishes.
        const double c = std::sqrt((1.0 - nu) * E / ((1.0 - 2.0 * nu) * (1.0 + nu)) / rho);
        const double a = m.KIC / (rho * c * m.LimStrRatio);
        cd = 2.5 * m.k * std::pow(theta, m.m) * a * a;
        // The KUS variant scales the crack density by the share still undamaged, using the damage
        // of the previous growth step.
        if (p.Cold().PcmmModel == MPM_KUS) cd *= 1.0 - state[1];
    }
    // state[0] keeps the largest crack density reached, so unloading does not heal the material.
    // Growth sets the stress from the secant moduli; otherwise the step is elastic-plastic with
    // the stored damage.
    if (cd > state[0]) {
        state[0] = cd;
        const double nuEff = p.Poisson * std::exp(-16.0 / 9.0 * m.Sita * cd);
        state[2] = nuEff;
        // With an effective ratio of 0.25 the factor before cd is 3.33, so cd = 0.1 gives D = 0.33
        // and anything from 0.3 up is clamped to 1.
        const double D = std::clamp(16.0 / 9.0 * (1.0 - nuEff * nuEff) / (1.0 - 2.0 * nuEff) * cd, 0.0, 1.0);
        state[1] = D;
        Mark_Failed_Damage(p, D);
        Secant_Damaged(p, D, p.Cold().Stress);
        return;
    }
    Damaged_Elastic_Plastic(p, state[1], L, de);
}

void MPM_Law_Young(const double L[9], const double de[6], Ball& p) {
    Add_Strain(de, p.Cold().Strain);
    double e[3];
    Cal_Principal_Values(p.Cold().Strain, e);
    double sum = 0.0;
    // Only stretched principal directions count, so compression in one cannot cancel tension in
    // another.
    for (double ei : e)
        if (ei > 0.0) sum += std::log(1.0 + ei);
    // Logarithmic strain at the tensile strength in uniaxial tension: 3e6 over 3e10 gives about
    // 1e-4.
    const double threshold = std::log(1.0 + p.Tension / p.Young);
    double* state = p.Cold().ContHistory;
    if (sum - threshold > 0.0) {
        // Here the two softening settings are a rate factor and an exponent, not the strain limits
        // of the softening Mohr-Coulomb law. Damage grows with time spent above the threshold.
        state[0] += Block_Soften_Value[0] * std::pow(sum - threshold, Block_Soften_Value[1]) * Time_Step;
        // D nears 1 without a clamp; it passes the 0.999 failure mark once state[0] exceeds about
        // 2.63.
        const double D = 1.0 - std::exp(-state[0] * state[0]);
        state[1] = D;
        Mark_Failed_Damage(p, D);
        Secant_Damaged(p, D, p.Cold().Stress);
        return;
    }
    Damaged_Elastic_Plastic(p, state[1], L, de);
}
