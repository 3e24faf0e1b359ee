/*
 * Turns the local displacement increment of a contact spring into the force on its own node. The
 * usual path turns the stored global force into the face frame, makes an elastic trial, cuts
 * tension and shear to the strengths, stamps a failure and turns the result back as the start of
 * the next call. Compression is a positive force while opening is a positive displacement, so
 * tension is tested as -F[2]. Strengths, accumulated displacements and failure marks stay on the
 * spring, so each call builds on the one before. A table indexed by model code selects the law.
 */
#include "kernel/contacts/contact_laws.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/stress_update.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"

std::vector<HydroSupportMaterial> HydroSupportMat;

namespace {

// Atomic because several workers may set it in the same loop. It carries no other data, so relaxed
// order is enough; the report function reads and clears it after the loop.
std::atomic<bool> Missing_User_Law{false};

// Local force components: F[0] s1, F[1] s2, F[2] n (compression positive).
inline double Strength_Area(const ContactSpring* s) {
    // Strengths are stresses and act on half the node area, so an area of 0.2 gives 0.1. With no
    // area the result is 0 and the strengths carry no force.
    return s->NodeArea ? 0.5 * *s->NodeArea : 0.0;
}

inline double Closure_Kn(const ContactSpring* s) {
    double kn = s->Kn;
    // Closing stiffens the joint hyperbolically: with NormalDisp at minus half of Kn_Nolinear_Par,
    // f is 0.5 and kn is four times Kn. The floor of 0.001 keeps f from reaching zero or changing
    // sign as the closure nears the parameter. Callers read this before adding du, except where
    // noted by their own order, so the stiffness belongs to the start of the step.
    if (If_Kn_Nolinear == 1 && s->NormalDisp < 0.0) {
        const double f = std::max(1.0 + s->NormalDisp / Kn_Nolinear_Par, 0.001);
        kn = s->Kn / (f * f);
    }
    return kn;
}

inline void Accumulate(ContactSpring* s, const double du[3]) {
    s->ShearDisp1 += du[0];
    s->ShearDisp2 += du[1];
    s->NormalDisp += du[2];
}

// Common elastic update with the given stiffnesses.
inline void Elastic_With(ContactSpring* s, const double* R, const double du[3], double kn, double ks,
                         double F[3]) {
    // The force is kept in global axes and turned into the present face frame on each call, so the
    // shear history is expressed in the frame the face has now.
    Mat3_Mul_Vec(R, s->Force, F);
    F[0] -= ks * du[0];
    F[1] -= ks * du[1];
    F[2] -= kn * du[2];
    Accumulate(s, du);
    // Mode 1 takes the normal force from the total displacement, while shear stays incremental.
    // Otherwise a touch contact may push no harder than its present penetration allows: NormalDisp
    // = -1e-6 with kn = 1e9 caps F[2] at 1000. Both read NormalDisp after du has been added.
    if (Contact_Cal_Quantity == 1)
        F[2] = -kn * s->NormalDisp;
    else if (s->TouchContact == 1)
        F[2] = std::min(F[2], kn * std::max(0.0, -s->NormalDisp));  // no push across an open gap
}

inline void Elastic(ContactSpring* s, const double* R, const double du[3], double F[3]) {
    Elastic_With(s, R, du, Closure_Kn(s), s->Ks, F);
}

inline void Zero(double F[3]) {
    F[0] = F[1] = F[2] = 0.0;
}

// Scales the shear onto the limit when it exceeds it; a zero limit zeroes the shear. Returns
// true when the shear exceeded the limit.
inline bool Limit_Shear(double F[3], double limit) {
    // The limit must not be negative, or the scaling would reverse the shear; callers clamp it
    // first. Direction is kept: a shear of (3, 4) with limit 2.5 has length 5 and becomes (1.5,
    // 2).
    const double fs = std::sqrt(F[0] * F[0] + F[1] * F[1]);
    bool over = false;
    if (fs > limit) {
        F[0] = limit * F[0] / fs;
        F[1] = limit * F[1] / fs;
        over = true;
    }
    if (limit == 0.0) F[0] = F[1] = 0.0;
    return over;
}

// Type 1 is tension, 2 shear and 3 both. A 3 arises only if tension is already recorded, so the
// tension test has to come before the shear test.
inline void Mark_Shear(ContactSpring* s) {
    s->BrokenTypeNow = s->BrokenTypeNow == 1 ? 3 : 2;
}

// Coulomb limit of a contact; cmax receives the limit. True on a shear failure.
inline bool Coulomb(ContactSpring* s, double F[3], double A, double factor, double* cmax) {
    // Friction adds to the limit only in compression; under tension cohesion stands alone. With
    // F[2] = 1000, friction 0.5, cohesion 2000 and A = 0.1 the limit is 500 + 200 = 700. The
    // factor scales the whole sum.
    double c = F[2] > 0.0 ? F[2] * s->Friction + s->Cohesion * A : s->Cohesion * A;
    c *= factor;
    if (c < 0.0) c = 0.0;
    *cmax = c;
    const bool over = Limit_Shear(F, c);
    if (over) Mark_Shear(s);
    return over;
}

inline void Reduce_Material(ContactSpring* s) {
    // The ratios multiply the spring's own values, so a second call would reduce them again. Both
    // callers guard it with a failure mark that is still unset.
    if (If_ContFrac_Reduced_Mat != 1) return;
    s->Kn *= ContFrac_Reduced_Ratio[0];
    s->Ks *= ContFrac_Reduced_Ratio[1];
    s->Friction *= ContFrac_Reduced_Ratio[2];
}

inline void Output(ContactSpring* s, const double* R, const double F[3], double out[3]) {
    // The stored force is what the next call starts from, so a path that skips this leaves the
    // spring with its old force.
    Mat3T_Mul_Vec(R, F, s->Force);
    out[0] = s->Force[0];
    out[1] = s->Force[1];
    out[2] = s->Force[2];
}

inline void Stamp_First_Failure(ContactSpring* s) {
    // A negative BrokenIter means the spring has not failed yet. The first type and iteration are
    // kept for good, while BrokenTypeNow may change from step to step.
    if (s->BrokenIter < 0 && s->BrokenTypeNow > 0) {
        s->BrokenTypeInit = s->BrokenTypeNow;
        s->BrokenIter = Iter_Now;
    }
}

inline void Stamp_Crack(ContactSpring* s, bool zeroStrength) {
    // A crack is a broken spring with one strength used up, which may come long after the first
    // failure: a softening spring can break at iteration 500 and crack at 800. With zeroStrength
    // the strength that is still left goes too.
    if (s->CrackIter < 0 && s->BrokenIter > 0 && (s->Cohesion < 1e-12 || s->Tension < 1e-12)) {
        s->CrackIter = Iter_Now;
        Reduce_Material(s);
        if (zeroStrength) s->Cohesion = s->Tension = 0.0;
    }
}

// Common end: failure bookkeeping, then output.
inline void Finish(ContactSpring* s, const double* R, const double F[3], double out[3],
                   bool zeroOnCrack = false) {
    // The first failure is stamped before the crack because the crack test reads BrokenIter; a
    // brittle failure can thus get both marks in one call.
    Stamp_First_Failure(s);
    Stamp_Crack(s, zeroOnCrack);
    Output(s, R, F, out);
}

inline void Lose_Strength(ContactSpring* s) {
    s->Tension = s->Cohesion = 0.0;
}

inline double Shear_Length(const ContactSpring* s) {
    return std::sqrt(s->ShearDisp1 * s->ShearDisp1 + s->ShearDisp2 * s->ShearDisp2);
}

// Steps 2 and 3 of brittleMC on an elastic force.
inline void Brittle_Limits(ContactSpring* s, double F[3], double A) {
    // A tension failure clears the whole force, shear included, and returns before the shear test,
    // so a brittle failure is never recorded as both types.
    if (-F[2] > s->Tension * A) {
        Zero(F);
        s->BrokenTypeNow = 1;
        Lose_Strength(s);
        return;
    }
    double cmax;
    // The limit was worked out with the cohesion still present, so the failing step carries the
    // full peak shear; friction alone holds from the next call on.
    if (Coulomb(s, F, A, 1.0, &cmax)) Lose_Strength(s);
}

// Friction-only contact of a failed spring.
inline void Failed_Friction(ContactSpring* s, double F[3]) {
    if (-F[2] > 0.0) {
        Zero(F);
        s->BrokenTypeNow = 1;
        return;
    }
    const double limit = std::max(F[2] * s->Friction, 0.0);
    if (Limit_Shear(F, limit)) s->BrokenTypeNow = 2;
}

// Softening shared by SSMC and FracE; fracture = true takes the energies.
void Softening_Law(ContactSpring* s, const double* R, const double du[3], double out[3], bool fracture) {
    double kn = Closure_Kn(s), ks = s->Ks;
    // Stiffness fades with the share of strength left, here at least a thousandth of it. The
    // strain and opening formulas below still use the unreduced Kn and Ks.
    if (If_InterF_Soften_Kn_Kt == 1) {
        if (s->TensionInit > 0.0) kn *= std::max(s->Tension / s->TensionInit, 0.001);
        if (s->CohesionInit > 0.0) ks *= std::max(s->Cohesion / s->CohesionInit, 0.001);
    }
    double F[3];
    Elastic_With(s, R, du, kn, ks, F);
    const double A = Strength_Area(s);
    const double L = Interface_Char_Length();
    const double et = Interface_Soften_Value[0], es = Interface_Soften_Value[1];
    s->BrokenTypeNow = 0;
    const double Tmax = s->Tension * A;
    if (-F[2] > Tmax) {
        s->BrokenTypeNow = 1;
        F[2] = -Tmax;
        if (s->Tension > 0.0) {
            if (!fracture) {
                // Opening beyond the elastic part, as a strain over L. With et = 0.01 and u =
                // 0.0025 the tension falls to 75 % of its initial value. Taking the minimum with
                // the present strength means closing again does not restore it, and an et that is
                // not positive drops the strength at once.
                const double u = (s->NormalDisp - Tmax / s->Kn) / L;
                if (!(et > 0.0) || u > et)
                    s->Tension = 0.0;
                else if (u > 0.0)
                    s->Tension = std::min(s->Tension, s->TensionInit * (1.0 - u / et));
            } else if (!(s->FracEnergyI > 0.0)) {
                s->Tension = 0.0;
            } else {
                // The area under a linear softening triangle is the energy, 0.5 * strength *
                // opening, which gives the opening at zero strength: an energy of 100 and a
                // strength of 1e6 give 2e-4. It is a length, so u is not divided by L here.
                const double wt = 2.0 * s->FracEnergyI / s->TensionInit;
                const double u = s->NormalDisp - Tmax / s->Kn;
                if (u > wt)
                    s->Tension = 0.0;
                else if (u > 0.0)
                    s->Tension = std::min(s->Tension, s->TensionInit * (1.0 - u / wt));
            }
        }
    }
    double cmax;
    // Coulomb stands first in the condition because it also caps the shear, which must happen even
    // when no cohesion is left to soften.
    if (Coulomb(s, F, A, 1.0, &cmax) && s->Cohesion > 0.0) {
        if (!fracture) {
            const double g = (Shear_Length(s) - cmax / s->Ks) / L;
            if (!(es > 0.0) || g > es)
                s->Cohesion = 0.0;
            else if (g > 0.0)
                s->Cohesion = std::min(s->Cohesion, s->CohesionInit * (1.0 - g / es));
        } else if (!(s->FracEnergyII > 0.0)) {
            s->Cohesion = 0.0;
        } else {
            const double ws = 2.0 * s->FracEnergyII / s->CohesionInit;
            const double g = Shear_Length(s) - cmax / s->Ks;
            if (g > ws)
                s->Cohesion = 0.0;
            else if (g > 0.0)
                s->Cohesion = std::min(s->Cohesion, s->CohesionInit * (1.0 - g / ws));
        }
    }
    Finish(s, R, F, out, true);
}

// Integrity factor of a strain on the softening curve of the record.
double Integrity(const JssdmState& j, double x, double onset, double ultimate) {
    // With onset and ultimate practically equal the curve is a step, and the divisions below would
    // have a zero denominator.
    if (std::fabs(ultimate - onset) < 1e-10) return x < onset ? 1.0 : 0.0;
    if (x <= onset) return 1.0;
    if (x >= ultimate) return 0.0;
    // Linear fall from 1 at the onset to 0 at the ultimate strain: onset 0.001, ultimate 0.003 and
    // x = 0.002 give 0.5.
    if (j.CurveType == 1) return (ultimate - x) / (ultimate - onset);
    if (j.CurveType == 2) {
        // The exponential is shifted and scaled by its end values, so it too gives exactly 1 at
        // the onset and 0 at the ultimate strain.
        auto e = [&](double y) { return std::exp(-std::pow(y / j.Scale, j.Power)); };
        return (e(x) - e(ultimate)) / (e(onset) - e(ultimate));
    }
    return 1.0;
}

// Failure from element states: first and second measure of the two elements.
void Element_State_Law(ContactSpring* s, const double* R, const double du[3], double out[3], bool plastic) {
    double F[3];
    Elastic(s, R, du, F);
    // Until the failure the force stays purely elastic, and the state of the two elements decides,
    // not the force. Both elements must be set.
    if (s->BrokenIter < 0) {
        const BlockElement* a = s->Elem;
        const BlockElement* b = s->TargetElem;
        double first = 0.0, second = 0.0;
        if (plastic) {
            for (const BlockElement* e : {a, b}) {
                const double* p = e->PlasticStrain;
                const double tr = p[0] + p[1] + p[2];
                const double m = tr / 3.0;
                // Length of the deviatoric strain tensor; the shear terms count twice because each
                // stands for two symmetric components. The 0.5 below averages the two elements.
                const double dev = std::sqrt(Square(p[0] - m) + Square(p[1] - m) + Square(p[2] - m) +
                                             2.0 * p[3] * p[3] + 2.0 * p[4] * p[4] + 2.0 * p[5] * p[5]);
                first += 0.5 * tr;
                second += 0.5 * dev;
            }
        } else {
            double mean[6], local[6];
            for (int k = 0; k < 6; ++k) mean[k] = 0.5 * (a->Strain[k] + b->Strain[k]);
            Rotate_Stress_To_Frame(R, mean, local);
            // Local order xx, yy, zz, xy, yz, zx with z the face normal.
            first = local[2];
            second = std::sqrt(local[4] * local[4] + local[5] * local[5]);
        }
        if (first > Block_Soften_Value[0]) {
            s->BrokenTypeNow = 1;
            Lose_Strength(s);
        }
        if (second > Block_Soften_Value[1]) {
            Mark_Shear(s);
            Lose_Strength(s);
        }
        if (s->BrokenTypeNow > 0) {
            s->BrokenTypeInit = s->BrokenTypeNow;
            // Failure and crack are stamped together, as both strengths go at once. The elastic
            // force is still put out in this step; the friction-only branch takes over at the next
            // call.
            s->BrokenIter = s->CrackIter = Iter_Now;
            Reduce_Material(s);
        }
        Output(s, R, F, out);
        return;
    }
    s->BrokenTypeNow = 0;
    Failed_Friction(s, F);
    Output(s, R, F, out);
}

}  // namespace

double Interface_Char_Length() {
    return Indep_CharL > 0.0 ? Indep_CharL : 0.5 * (Min_Block_Length + Max_Block_Length);
}

double Interface_Law_Time_Step() {
    return If_Virtural_Mass == 1 ? Virtural_Step : Time_Step;
}

void Spring_Law_Linear(ContactSpring* s, const double* R, const double du[3], double out[3]) {
    double F[3];
    Elastic(s, R, du, F);
    Output(s, R, F, out);
}

void Spring_Law_BrittleMC(ContactSpring* s, const double* R, const double du[3], double out[3]) {
    double F[3];
    Elastic(s, R, du, F);
    s->BrokenTypeNow = 0;
    Brittle_Limits(s, F, Strength_Area(s));
    Finish(s, R, F, out);
}

void Spring_Law_IdealMC(ContactSpring* s, const double* R, const double du[3], double out[3]) {
    double F[3];
    Elastic(s, R, du, F);
    s->BrokenTypeNow = 0;
    const double A = Strength_Area(s);
    const double L = Interface_Char_Length();
    const double Tmax = s->Tension * A;
    if (-F[2] > Tmax) {
        s->BrokenTypeNow = 1;
        F[2] = -Tmax;
        // Tension is held at its cap until the plastic strain passes the allowed value. If the
        // strength goes here, the shear test below already sees zero cohesion under a normal force
        // that does not press, so the shear falls to zero in the same call.
        if ((s->NormalDisp - Tmax / s->Kn) / L > Interface_Soften_Value[0]) Lose_Strength(s);
    }
    double cmax;
    if (Coulomb(s, F, A, 1.0, &cmax) && (Shear_Length(s) - cmax / s->Ks) / L > Interface_Soften_Value[1])
        Lose_Strength(s);
    Finish(s, R, F, out);
}

void Spring_Law_SSMC(ContactSpring* s, const double* R, const double du[3], double out[3]) {
    Softening_Law(s, R, du, out, false);
}

void Spring_Law_FracE(ContactSpring* s, const double* R, const double du[3], double out[3]) {
    Softening_Law(s, R, du, out, true);
}

void Spring_Law_SSDM(ContactSpring* s, const double* R, const double du[3], double out[3]) {
    const double kn = Closure_Kn(s);
    // This law works with total displacements, so du has to be added before the force is formed.
    // BrokenTypeNow is not cleared: it selects the branch and keeps a failed spring in the second
    // one.
    Accumulate(s, du);
    double F[3] = {-s->Ks * s->ShearDisp1, -s->Ks * s->ShearDisp2, -kn * s->NormalDisp};
    if (s->BrokenTypeNow < 1) {
        double D = 1.0;
        if (JssdmState* j = s->Jssdm.get()) {
            const double en = (s->NormalDisp - j->NormalRef) / j->RefLength;
            const double g1 = (s->ShearDisp1 - j->ShearRef[0]) / j->RefLength;
            const double g2 = (s->ShearDisp2 - j->ShearRef[1]) / j->RefLength;
            const double gamma = std::sqrt(g1 * g1 + g2 * g2);
            // Integrity can only fall, so unloading does not heal the joint. The two parts
            // multiply: 0.8 in opening and 0.5 in shear leave D = 0.4. Without a record D stays 1.
            j->NormalIntegrity =
                std::min(j->NormalIntegrity, Integrity(*j, en, j->NormalOnset, j->NormalUltimate));
            j->ShearIntegrity =
                std::min(j->ShearIntegrity, Integrity(*j, gamma, j->ShearOnset, j->ShearUltimate));
            D = j->NormalIntegrity * j->ShearIntegrity;
        }
        if (F[2] <= 0.0) {
            for (double& f : F) f *= D;
        } else {
            // Under compression the normal force is not damaged. The intact share D carries
            // elastic shear and the rest carries shear up to friction: D = 0.4, elastic shear 100
            // and friction limit 50 give 40 + 30 = 70.
            const double cf = F[2] * s->Friction;
            const double fs = std::sqrt(F[0] * F[0] + F[1] * F[1]);
            double lim[2] = {F[0], F[1]};
            if (!(cf > fs)) {
                if (fs > 0.0) {
                    lim[0] = cf * F[0] / fs;
                    lim[1] = cf * F[1] / fs;
                } else {
                    lim[0] = lim[1] = 0.0;
                }
            }
            F[0] = D * F[0] + (1.0 - D) * lim[0];
            F[1] = D * F[1] + (1.0 - D) * lim[1];
        }
        if (D <= 1e-10) {
            s->BrokenTypeNow = 1;
            Lose_Strength(s);
        }
    } else {
        // After failure the shear is built up from the stored force, because slip has separated it
        // from the total displacement; the normal force still follows the total.
        double prev[3];
        Mat3_Mul_Vec(R, s->Force, prev);
        F[0] = prev[0] - s->Ks * du[0];
        F[1] = prev[1] - s->Ks * du[1];
        if (F[2] <= 0.0) {
            Zero(F);
            s->BrokenTypeNow = 1;
        } else {
            const double limit = F[2] * s->Friction;
            const double fs = std::sqrt(F[0] * F[0] + F[1] * F[1]);
            if (limit <= fs) {
                if (fs > 0.0) {
                    F[0] = limit * F[0] / fs;
                    F[1] = limit * F[1] / fs;
                }
                s->BrokenTypeNow = 2;
            }
        }
    }
    Finish(s, R, F, out);
}

void Spring_Law_SRBMC(ContactSpring* s, const double* R, const double du[3], double out[3]) {
    double F[3];
    Elastic(s, R, du, F);
    s->BrokenTypeNow = 0;
    const double A = Strength_Area(s);
    const double Ldt = Interface_Char_Length() * Interface_Law_Time_Step();
    // Displacement over length and time is a strain rate. The added 1 makes the factor exactly 1
    // at rest: a rate of 99 with exponent 0.1 gives 100^0.1, about 1.58.
    const double ft = std::pow(std::fabs(du[2]) / Ldt + 1.0, Strain_Ratio_Pram[0]);
    const double fs = std::pow(std::sqrt(du[0] * du[0] + du[1] * du[1]) / Ldt + 1.0, Strain_Ratio_Pram[1]);
    if (-F[2] > ft * s->Tension * A) {
        Zero(F);
        s->BrokenTypeNow = 1;
        Lose_Strength(s);
    } else {
        double cmax;
        if (Coulomb(s, F, A, fs, &cmax)) Lose_Strength(s);
    }
    Finish(s, R, F, out);
}

void Spring_Law_EPSFM(ContactSpring* s, const double* R, const double du[3], double out[3]) {
    Element_State_Law(s, R, du, out, true);
}

void Spring_Law_ETSFM(ContactSpring* s, const double* R, const double du[3], double out[3]) {
    Element_State_Law(s, R, du, out, false);
}

void Spring_Law_IndiFS(ContactSpring* s, const double* R, const double du[3], double out[3]) {
    double F[3];
    Elastic(s, R, du, F);
    s->BrokenTypeNow = 0;
    const double A = Strength_Area(s);
    if (-F[2] > s->Tension * A) {
        Zero(F);
        s->BrokenTypeNow = 1;
        Lose_Strength(s);
    } else if (s->BrokenIter >= 0) {
        // After the first failure friction alone resists shear, and an open contact has none.
        const double limit = F[2] > 0.0 ? std::max(F[2] * s->Friction, 0.0) : 0.0;
        if (Limit_Shear(F, limit)) {
            Mark_Shear(s);
            Lose_Strength(s);
        }
    } else if (std::sqrt(F[0] * F[0] + F[1] * F[1]) > s->Cohesion * A) {
        // Before failure shear is held against cohesion alone, whatever the normal force. The
        // force is not cut in this step; the friction limit applies from the next call.
        Mark_Shear(s);
        Lose_Strength(s);
    }
    Finish(s, R, F, out);
}

void Spring_Law_RSFM(ContactSpring* s, const double* R, const double du[3], double out[3]) {
    double F[3];
    Elastic(s, R, du, F);
    s->BrokenTypeNow = 0;
    if (s->BrokenIter < 0) {
        Brittle_Limits(s, F, Strength_Area(s));
        Stamp_First_Failure(s);
        Stamp_Crack(s, false);
        Output(s, R, F, out);
        return;
    }
    if (-F[2] > 0.0) {
        Zero(F);
        s->BrokenTypeNow = 1;
        Lose_Strength(s);
        Output(s, R, F, out);
        return;
    }
    const RateStateFrictionSetting& p = IntF_RSFP;
    const double dt = Interface_Law_Time_Step();
    const double V = std::sqrt(du[0] * du[0] + du[1] * du[1]) / dt;
    // The state is stored as its distance from the initial value, so a stored 0 means
    // IntF_RSFP_Sita0.
    const double th = s->UdmP[1] + p.IntF_RSFP_Sita0;
    // Ageing law of rate-and-state friction, integrated with a classical fourth-order Runge-Kutta
    // step at a constant slip rate. At rest the state grows by dt; under steady slip it tends to
    // Dc / V.
    auto rate = [&](double t) { return 1.0 - V * t / p.IntF_RSFP_Dc; };
    const double k1 = rate(th);
    const double k2 = rate(th + dt * k1 / 2.0);
    const double k3 = rate(th + dt * k2 / 2.0);
    const double k4 = rate(th + dt * k3);
    const double th1 = th + dt * (k1 + 2.0 * k2 + 2.0 * k3 + k4) / 6.0;
    // A spring at rest has V = 0, whose logarithm is infinite; its term is dropped instead.
    auto safeLog = [](double x) { return x > 0.0 ? std::log(x) : 0.0; };
    double mu = p.IntF_RSFP_mu0 + p.IntF_RSFP_a * safeLog(V / p.IntF_RSFP_V0) +
                p.IntF_RSFP_b * safeLog(th1 * p.IntF_RSFP_V0 / p.IntF_RSFP_Dc);
    // A negative coefficient would give Limit_Shear a negative limit.
    if (mu < 0.0) mu = 0.0;
    s->UdmP[0] = mu;
    s->UdmP[1] = th1 - p.IntF_RSFP_Sita0;
    s->UdmP[2] = th1;
    const double limit = F[2] > 0.0 ? mu * F[2] : 0.0;
    if (Limit_Shear(F, limit)) s->BrokenTypeNow = 2;
    Output(s, R, F, out);
}

void Spring_Law_HydroSupport(ContactSpring* s, const double* R, const double du[3], double out[3]) {
    const int32_t n = s->HydroSupport;
    // Material numbers start at 1. An unknown number gives zero force and leaves the spring as it
    // was.
    if (n < 1 || static_cast<std::size_t>(n) > HydroSupportMat.size()) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    const HydroSupportMaterial& M = HydroSupportMat[static_cast<std::size_t>(n - 1)];
    double F[3];
    Mat3_Mul_Vec(R, s->Force, F);
    // Unlike the other laws, Force holds a stress here, without area or pre-pressure. The stress
    // including the pre-pressure selects the stiffness: with the default entry a stress of 3.5e7
    // lies between P1 and P2 and takes K1. Above P3 the stiffness is zero and the normal load
    // stays constant.
    const double m = F[2] + M.PreP;
    double k = M.K0;
    if (M.P1 <= m && m <= M.P2)
        k = M.K1;
    else if (M.P2 < m && m <= M.P3)
        k = M.K2;
    else if (m > M.P3)
        k = 0.0;
    F[0] -= M.G0 * du[0];
    F[1] -= M.G0 * du[1];
    F[2] -= k * du[2];
    if (F[2] < 0.0) F[2] = 0.0;
    Accumulate(s, du);
    Mat3T_Mul_Vec(R, F, s->Force);
    const double A = Strength_Area(s);
    // Pre-pressure along the face normal and the area enter only the output, so they do not build
    // up in the stored stress.
    for (int j = 0; j < 3; ++j) out[j] = (s->Force[j] + M.PreP * R[6 + j]) * A;
}

void Spring_Law_Custom(ContactSpring* s, const double* R, const double du[3], double out[3]) {
    Accumulate(s, du);
    double F[3];
    Mat3_Mul_Vec(R, s->Force, F);
    // The user law gets a copy that already includes du and may change it; the copy is written
    // back only when the law succeeds.
    double acc[3] = {s->ShearDisp1, s->ShearDisp2, s->NormalDisp};
    const bool failed = s->BrokenIter >= 0;
    const double A = Strength_Area(s);
    const double dt = Time_Step;
    bool lost = false;
    const UserInterfaceLawFn userLaw = Interface_Law_Table[Interface_Custom_Index].Slot;
    if (!userLaw || !userLaw(s->Id, du, acc, &failed, &A, &dt, F, &s->BrokenTypeNow, &lost, s->UdmP)) {
        Missing_User_Law.store(true, std::memory_order_relaxed);  // Stop_Cal set after the loop
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    s->ShearDisp1 = acc[0];
    s->ShearDisp2 = acc[1];
    s->NormalDisp = acc[2];
    Stamp_First_Failure(s);
    if (lost && s->CrackIter < 0 && s->BrokenIter > 0) {
        Lose_Strength(s);
        s->CrackIter = Iter_Now;
    }
    Output(s, R, F, out);
}

void Spring_Law_Report_Missing_User_Law() {
    // The exchange reads and clears in one step, so each queued message is shown once.
    if (!Missing_User_Law.exchange(false)) return;
    Stop_Cal = 1;
    Kernel_MessageBox(
        Kernel_Tr("CustomModel.dll was not loaded, please check!", "CustomModel.dll未成功导入，请检查!"));
}

namespace {
// A code without a law: zero force, nothing changed.
void Spring_Law_None(ContactSpring*, const double*, const double*, double out[3]) {
    out[0] = out[1] = out[2] = 0.0;
}
constexpr InterfaceLaw No_Law{-1, nullptr, &Spring_Law_None, nullptr};
// Kept apart from the slot itself, so a first registration counts even if it passes null.
bool User_Slot_Filled = false;
}  // namespace

// Rows are found by position, not by Code, so a row moved or left out would send a model to
// another law. The No_Law rows hold the places of codes without a law.
InterfaceLaw Interface_Law_Table[Interface_Law_Count] = {
    No_Law,
    {Interface_Linear, "linear", &Spring_Law_Linear, nullptr},
    {Interface_BrittleMC, "brittleMC", &Spring_Law_BrittleMC, nullptr},
    {Interface_IdealMC, "idealMC", &Spring_Law_IdealMC, nullptr},
    {Interface_SSMC, "SSMC", &Spring_Law_SSMC, nullptr},
    {Interface_SSDM, "SSDM", &Spring_Law_SSDM, nullptr},
    {Interface_SRBMC, "SRBMC", &Spring_Law_SRBMC, nullptr},
    {Interface_EPSFM, "EPSFM", &Spring_Law_EPSFM, nullptr},
    {Interface_FracE, "FracE", &Spring_Law_FracE, nullptr},
    {Interface_ETSFM, "ETSFM", &Spring_Law_ETSFM, nullptr},
    {Interface_IndiFS, "IndiFS", &Spring_Law_IndiFS, nullptr},
    {Interface_RSFM, "RSFM", &Spring_Law_RSFM, nullptr},
    No_Law,
    No_Law,
    No_Law,
    No_Law,
    No_Law,
    No_Law,
    No_Law,
    No_Law,
    {Interface_HydroSupport, "HydroSupport", &Spring_Law_HydroSupport, nullptr},
    {Interface_Custom, "Custom", &Spring_Law_Custom, nullptr},
};

void Register_Interface_Law_Slot(int32_t code, UserInterfaceLawFn slot) {
    if (code != Interface_Custom) {
        std::fprintf(stderr, "kelmor: interface law %d has no slot\n", code);
        std::abort();
    }
    if (User_Slot_Filled) {
        std::fprintf(stderr, "kelmor: interface law %d registered twice\n", code);
        std::abort();
    }
    User_Slot_Filled = true;
    Interface_Law_Table[Interface_Custom_Index].Slot = slot;
}

UserInterfaceLawFn Replace_Interface_Law_Slot_For_Test(UserInterfaceLawFn slot) {
    const UserInterfaceLawFn old = Interface_Law_Table[Interface_Custom_Index].Slot;
    // User_Slot_Filled is left alone, so a test neither uses up nor resets the single
    // registration.
    Interface_Law_Table[Interface_Custom_Index].Slot = slot;
    return old;
}
