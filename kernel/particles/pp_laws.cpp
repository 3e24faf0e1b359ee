/*
 * Turns the relative motion of one particle contact into the force on its particle, by a law
 * picked from a model code. A law works in the contact frame, with shear on axes 0 and 1 and the
 * normal on axis 2, compression positive. Most laws form a trial force there, cut it to the
 * contact's strength and turn it back to global axes. The elastic result goes into the record's
 * GlobalForce, where the next step usually starts, so a law must run once per contact and step.
 * Strengths and stiffnesses are kept in the records under a stamp, and a requested renewal takes
 * effect when Settle_PP_Law_Values next runs.
 */
#include "kernel/particles/pp_laws.h"

#include <algorithm>
#include <cmath>

#include "kernel/blocks/stress_update.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/user_law.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"

namespace {

// Two springs end to end: 2e6 with 2e6 gives 1e6, and the softer one dominates. A zero stiffness
// on either side gives 0 through the infinite reciprocal.
double Series(double a, double b) {
    return 1.0 / (1.0 / a + 1.0 / b);
}

// The Particle_Store_Epoch seen at the last settling; a difference means the kept values belong to
// an earlier store.
uint64_t Law_Epoch = 0;

// The contact's parameters: its own for an initial contact (a value still at -1 falls back to the
// pair's bond value from the particles), the particles' in series and mean otherwise. Bonded: an
// initial contact with a cohesion or a tension; one without either acts as an ordinary contact.
struct LawParams {
    // TanPhi is the tangent itself: the FrictionAngle fields feed it without any conversion.
    double Kn, Kt, C, T, TanPhi;
    bool Bonded;
};

LawParams Params(const Ball& bi, const Ball& bj, PPContact& c) {
    // The result is a copy, so a law may set C and T to 0 for a broken bond without touching the
    // kept values. Bonded comes from those kept strengths and therefore stays true after the bond
    // has failed.
    Keep_PP_Law_Values(bi, bj, c);
    return {c.LawKn,      c.LawKt,     c.LawCohesion,
            c.LawTension, c.LawTanPhi, c.IfIniContact == 1 && Bond_Has_Strength(c.LawCohesion, c.LawTension)};
}

double Contact_Area(const Ball& bi, const Ball& bj) {
    const double r = std::min(bi.Rad, bj.Rad);
    // The smaller particle sets the section: radii 0.5 and 0.2 give Pi x 0.04 = 0.126 for type 2,
    // otherwise a width of 0.4. The type is read from bi alone, so the two sides of a mixed pair
    // get different areas.
    return bi.Type == 2 ? Pi * r * r : 2.0 * r;
}

double Mean_ViscDamp(const Ball& bi, const Ball& bj) {
    return 0.5 * (bi.ViscDamp + bj.ViscDamp);
}

// The overlap a contact carries force by: from the radius sum, or from its rest distance for a
// bond and for an ordinary contact found in overlap (IniOverlap below 0; 0 on every other one).
double Law_Overlap(const Ball& bi, const Ball& bj, const PPContact& c, bool bonded) {
    // Two particles of radius 1 bonded at distance 2.1 have IniOverlap 0.1, so the overlap is 2 +
    // 0.1 - 2.1 = 0 at creation. An initial contact asked about with bonded false is measured from
    // the plain radius sum.
    const double rest = bonded || c.IfIniContact == 0 ? c.IniOverlap : 0.0;
    return bi.Rad + bj.Rad + rest - Distance3(bi.Centroid, bj.Centroid);
}

// The dashpot acts while the surfaces touch or on an intact bonded contact.
bool Damped(const Ball& bi, const Ball& bj, const PPContact& c, bool bonded) {
    // Finish asks this after the failure flags are set, so a bond that breaks in this step is
    // already judged by its surfaces.
    if (bonded && c.FailType == 0 && c.InitialFailureType == 0) return true;
    return Law_Overlap(bi, bj, c, false) > 0.0;
}

// Marks the record and its own particle, not the neighbour. The laws here never take the
// particle's mark back, while several clear the record's FailType at the start of their strength
// check.
void Fail_Contact(Ball& bi, PPContact& c, int32_t type) {
    c.FailType = type;
    bi.FailType = 1;
}

// Written once and then kept, since InitialFailureType above 0 is how later steps recognise a
// broken bond.
void Record_First_Failure(PPContact& c) {
    if (c.InitialFailureType == 0 && c.FailType >= 1) {
        c.InitialFailureType = c.FailType;
        c.InitialFailureIter = Iter_Now;
    }
}

// Steps 2 to 5 of laws 1 to 4: accumulated displacement, local increment, incremental shear and
// the normal force by the chosen mode. In either mode a contact that is not bonded carries no
// normal force while its surfaces are apart; incrementally it starts from Kn x overlap. A bond
// is measured from its distance at creation in both modes (as the Hertz law does): the total
// force of a pair bonded across a gap, or overlapping, is 0 where it was made.
void Linear_Trial(const Ball& bi, const Ball& bj, PPContact& c, const LawParams& p, const double dU[3],
                  double du[3], double f[3]) {
    for (int a = 0; a < 3; ++a) c.GlobalDisp[a] += dU[a];
    // Leaves the old normal force in f[2], which the incremental mode below needs as its starting
    // value.
    Contact_Frame_Step(c.LocalCoordSystem, dU, c.GlobalForce, p.Kt, du, f);
    const double overlap = Law_Overlap(bi, bj, c, p.Bonded);
    if (If_Particle_NForce_Incremental != 1)
        f[2] = Total_Normal_Force(overlap, p.Kn, p.Bonded);
    else
        f[2] = Incremental_Normal_Force(f[2], du[2], overlap, p.Kn, p.Bonded);
}

// Steps 7, 9 and 10: store the elastic force, add the dashpot, scale by EvolveFactor.
void Finish(const Ball* balls, int32_t i, PPContact& c, const double f[3], const double dV[3], double Kt,
            double Kn, bool bonded, double F[3]) {
    const Ball& bi = balls[i];
    const Ball& bj = balls[c.NeighbourID];
    // GlobalForce is written in here, before the scaling below. With EvolveFactor 0.5 a steady
    // force of 10 is thus handed out as 5 in each step; scaling the stored force would give 5,
    // then 2.5.
    Contact_Frame_Close(balls, i, c.NeighbourID, c.LocalCoordSystem, f, dV, Kt, Kn, Mean_ViscDamp(bi, bj),
                        Damped(bi, bj, c, bonded), c.GlobalForce, F);
    if (If_Cal_FEM_DEM_Evolvement == 1 && c.IfIniContact == 1)
        for (int a = 0; a < 3; ++a) F[a] *= c.EvolveFactor;
}

// Under tension friction adds nothing. With area 2, C 3 and tanPhi 0.5 the limit is 11 at fn = 10
// and 6 at fn = -4.
double Shear_Limit(double area, double C, double fn, double tanPhi) {
    return area * C + (fn >= 0.0 ? fn * tanPhi : 0.0);
}

// Scales the shear force to the limit S; true when it slid.
bool Cap_Shear(double f[3], double S) {
    const double fs = std::sqrt(f[1] * f[1] + f[0] * f[0]);
    // A shear of (3, 4) against S = 2 has length 5 and becomes (1.2, 1.6), its direction kept. A
    // force exactly at the limit does not count as sliding.
    if (fs > S && fs > 0.0) {
        const double s = S / fs;
        f[0] *= s;
        f[1] *= s;
        return true;
    }
    return false;
}

// Damage of one mode by the exponential softening of the damage law; true on failure. A bond of
// strength 0 in the mode (threshold 0, where the exponential reads 0 / 0) is broken by its first
// demand.
bool Soften(double demand, double threshold, double energy, double modulus, double length, double strength,
            double& stored) {
    // Written as a negated comparison so that a NaN threshold also takes this branch.
    if (!(threshold > 0.0)) {
        stored = 1.0;
        return true;
    }
    // Damage starts at 0 when demand equals threshold, so the force has no jump there. At twice
    // the threshold, with the root equal to 1, D = 1 - 0.5 x exp(-1) = 0.816. A larger fracture
    // energy makes the root larger and the softening slower.
    double D =
        1.0 - (threshold / demand) * std::exp((1.0 - demand / threshold) /
                                              std::sqrt(energy * modulus / (length * strength * strength)));
    // Has to precede the max, which would pass a NaN in its first argument on into the record.
    if (std::isnan(D)) D = stored;
    // Damage never heals: a lower demand keeps the value reached before.
    D = std::max(D, stored);
    bool failed = D > 0.9999;
    if (D < 0.0) D = 0.0;
    if (D > 1.0) {
        D = 1.0;
        failed = true;
    }
    stored = D;
    return failed;
}

}  // namespace

// Starts at 1 because 0 is the stamp of a record whose values have been cleared.
uint16_t PP_Law_Stamp = 1;
std::atomic<bool> PP_Law_Renewal_Asked{false};

void Renew_PP_Law_Values() {
    // Just leaves a request, so any thread may call it; the stamp itself moves in
    // Settle_PP_Law_Values. Relaxed order suffices for the flag but publishes no other data to the
    // settling thread.
    PP_Law_Renewal_Asked.store(true, std::memory_order_relaxed);
}

void Settle_PP_Law_Values() {
    // Taking and clearing the flag in one operation merges several requests into one renewal and
    // loses none made meanwhile. The stamp and the epoch are plain variables, so this must run on
    // one thread while no law is running.
    bool renew = PP_Law_Renewal_Asked.exchange(false, std::memory_order_relaxed);
    if (Law_Epoch != Particle_Store_Epoch) {
        Law_Epoch = Particle_Store_Epoch;
        renew = true;
    }
    // Raising the stamp outdates the records without visiting them. After 65535 the 16-bit counter
    // wraps to 0, and then an old stamp could match a new one by chance, hence the clearing below.
    if (!renew || ++PP_Law_Stamp != 0) return;
    // The stamps came round: every record makes its values again from the first one on.
    for (Ball& b : Balls)
        for (PPContact& c : b.PP()) c.LawStamp = 0;
    PP_Law_Stamp = 1;
}

void Make_PP_Law_Values(const Ball& bi, const Ball& bj, PPContact& c) {
    c.LawKn = Series(bi.Kn, bj.Kn);
    c.LawKt = Series(bi.Kt, bj.Kt);
    // The mean of the two fields, unlike the stiffnesses, which act in series.
    c.LawTanPhi = 0.5 * (bi.FrictionAngle + bj.FrictionAngle);
    c.LawCohesion = 0.0;
    c.LawTension = 0.0;
    if (c.IfIniContact == 1) {
        const double cohesion = std::max(0.0, 0.5 * (bi.Cohesion + bj.Cohesion));
        const double tension = std::max(0.0, 0.5 * (bi.Tension + bj.Tension));
        // The test is for exactly -1, so a contact value of 0 is a real value. With particle
        // tensions 4 and 2, a contact at -1 gets 3 and a contact at 0 gets 0, which without
        // cohesion makes it no bond.
        if (c.Kn != -1.0) c.LawKn = c.Kn;
        if (c.Kt != -1.0) c.LawKt = c.Kt;
        c.LawCohesion = c.Cohesion != -1.0 ? c.Cohesion : cohesion;
        c.LawTension = c.Tension != -1.0 ? c.Tension : tension;
        if (c.FrictionAngle != -1.0) c.LawTanPhi = c.FrictionAngle;
    }
    c.LawStamp = PP_Law_Stamp;
}

void Contact_Frame_Step(const double L[9], const double dU[3], const double stored[3], double Kt,
                        double du[3], double f[3]) {
    // The stored force is global and is projected on the present frame, so it follows the contact
    // as the pair turns. Shear opposes the step's slip; f[2] comes out as the old normal force,
    // unchanged. The outputs must not overlap the inputs.
    Mat3_Mul_Vec(L, dU, du);
    Mat3_Mul_Vec(L, stored, f);
    f[0] -= Kt * du[0];
    f[1] -= Kt * du[1];
}

double Total_Normal_Force(double overlap, double Kn, bool bonded) {
    // An opening of 0.001 with Kn 1e6 gives a bond a pull of -1000 and any other contact 0.
    return bonded || overlap > 0.0 ? Kn * overlap : 0.0;
}

double Incremental_Normal_Force(double fn, double dun, double overlap, double Kn, bool bonded) {
    if (bonded) return fn - Kn * dun;
    if (!(overlap > 0.0)) return 0.0;
    // Since dun is positive when opening, overlap + dun is the overlap before this step. With
    // overlap 0.002 and dun -0.005 it was -0.003: the surfaces met during the step, and just the
    // 0.002 of real overlap may load the contact. The same restart serves a contact without a
    // previous compressive force.
    if (!(fn > 0.0) || overlap + dun <= 0.0) return Kn * overlap;
    return fn - Kn * dun;
}

void Contact_Frame_Close(const Ball* balls, int32_t i, int32_t j, const double L[9], const double f[3],
                         const double dV[3], double Kt, double Kn, double zeta, bool damp, double stored[3],
                         double F[3]) {
    Mat3T_Mul_Vec(L, f, F);
    // Stored before the dashpot is added; otherwise the viscous part would be carried into the
    // next step as if it were elastic.
    for (int a = 0; a < 3; ++a) stored[a] = F[a];
    if (!damp) return;
    double v[3];
    Mat3_Mul_Vec(L, dV, v);
    DEM_Cal_Contact_Damp(balls, i, j, F, v, Kt, Kn, zeta, L);
}

// An unknown code gives a null pointer, which the caller has to test before calling.
PPLawFn Pair_Law(int32_t code) {
    switch (code) {
        case PModel_Linear:
            return &DEM_PP_Law_Linear;
        case PModel_BrittleMC:
            return &DEM_PP_Law_BrittleMC;
        case PModel_IdealMC:
            return &DEM_PP_Law_IdealMC;
        case PModel_SSMC:
            return &DEM_PP_Law_SSMC;
        case PModel_Damage:
            return &DEM_PP_Law_Damage;
        case PModel_Hertz:
            return &DEM_PP_Law_Hertz;
        case PModel_Custom:
            return &DEM_PP_Law_Custom;
        default:
            return nullptr;
    }
}

void Contact_Rolling_Moment(const double L[9], const double F[3], const double elastic[3], double rad,
                            double out[3]) {
    // The third row of the frame is the contact normal; the plain branch is simply rad x (n x F).
    const double* n = L + 6;
    if (If_Particle_Consider_Rolling_Friction != 1) {
        double m[3];
        Cross3(n, F, m);
        for (int a = 0; a < 3; ++a) out[a] = rad * m[a];
        return;
    }
    // Rolling friction shortens the lever of the tangential force by mu x the normal force.
    double f[3];
    // With rolling friction the moment comes from the elastic force alone and F is not read.
    Mat3_Mul_Vec(L, elastic, f);
    double M = Rolling_Friction_Coeff * f[2];
    // A contact in tension has no rolling resistance, so its lever stays whole.
    if (M < 0.0) M = 0.0;
    double l[3] = {rad * f[0], rad * f[1], rad * f[2]};
    const double U = std::sqrt(l[0] * l[0] + l[1] * l[1]);
    // A tangential lever force of (3, 4) has U = 5; with M = 2 it is scaled by 0.6 to (1.8, 2.4).
    // Where M reaches U nothing remains, so friction can stop the moment but not reverse it.
    if (U > M && U > 0.0) {
        l[0] *= (U - M) / U;
        l[1] *= (U - M) / U;
    } else {
        l[0] = l[1] = 0.0;
    }
    const double cn = std::fabs(l[2]);
    l[2] = cn > M && cn > 0.0 ? (cn - M) * l[2] / cn : 0.0;
    double g[3];
    Mat3T_Mul_Vec(L, l, g);
    Cross3(n, g, out);
}

extern "C" {

namespace {

// The pair's mean (virtual) mass, or particle i's own when j < 0.
double Damp_Pair_Mass(const Ball* balls, int32_t i, int32_t j) {
    const bool virtualMass = If_Virtural_Mass == 1;
    const double mi = virtualMass ? balls[i].VMass : balls[i].Mass;
    return j >= 0 ? 0.5 * (mi + (virtualMass ? balls[j].VMass : balls[j].Mass)) : mi;
}

}  // namespace

void DEM_Cal_Contact_Damp(const Ball* balls, int32_t i, int32_t j, double F[3], const double v[3], double,
                          double K, double zeta, const double L[9]) {
    const double m = Damp_Pair_Mass(balls, i, j);
    // Damps the normal motion alone. With m = 1, K = 100 and zeta = 0.5 the coefficient is 10, so
    // an opening speed of 0.2 adds -2 along the normal. The velocity v is in the contact frame
    // while F is global, which is why the result is turned back first.
    const double d[3] = {0.0, 0.0, -2.0 * zeta * std::sqrt(m * K) * v[2]};
    double g[3];
    Mat3T_Mul_Vec(L, d, g);
    for (int a = 0; a < 3; ++a) F[a] += g[a];
}

void DEM_Cal_Contact_Damp_Local(const Ball* balls, int32_t i, int32_t j, double F[3], const double v[3],
                                double Kt, double Kn, double zeta) {
    // Here F and v are both in the contact frame, so no rotation is needed, and the shear
    // directions are damped too, with their own stiffness.
    const double m = Damp_Pair_Mass(balls, i, j);
    const double ct = 2.0 * zeta * std::sqrt(m * Kt), cn = 2.0 * zeta * std::sqrt(m * Kn);
    F[0] -= ct * v[0];
    F[1] -= ct * v[1];
    F[2] -= cn * v[2];
}

void DEM_PP_Law_Linear(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3],
                       double F[3]) {
    Ball& bi = balls[i];
    PPContact& c = bi.PP()[k];
    const Ball& bj = balls[c.NeighbourID];
    const LawParams p = Params(bi, bj, c);
    double du[3], f[3];
    Linear_Trial(bi, bj, c, p, dU, du, f);
    // A contact that is no bond carries no shear either while its surfaces are apart (the other
    // laws' strength rules take it to 0 there).
    if (!p.Bonded && !(Law_Overlap(bi, bj, c, false) > 0.0)) f[0] = f[1] = 0.0;
    // Must follow the zeroing of the shear, because the f passed here is stored and the next
    // step's shear builds on it.
    Finish(balls, i, c, f, dV, p.Kt, p.Kn, p.Bonded, F);
}

void DEM_PP_Law_BrittleMC(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3],
                          double F[3]) {
    Ball& bi = balls[i];
    PPContact& c = bi.PP()[k];
    const Ball& bj = balls[c.NeighbourID];
    LawParams p = Params(bi, bj, c);
    const double A = Contact_Area(bi, bj);
    double du[3], f[3];
    Linear_Trial(bi, bj, c, p, dU, du, f);
    // A broken bond keeps friction alone. This looks at earlier steps: in the step of failure the
    // full strengths still apply.
    if (c.IfIniContact == 1 && c.InitialFailureType > 0) p.C = p.T = 0.0;
    // FailType tells of this step alone, InitialFailureType of the contact's past.
    c.FailType = 0;
    // Beyond the tensile strength the whole force is dropped, not capped: with A = 0.5 and T =
    // 2000 the limit is 1000, so a pull of 1200 becomes 0. A broken bond still counts as Bonded
    // and gets a negative trial force when pulled apart; with T at 0 this branch removes it in
    // each such step.
    if (-f[2] > A * p.T) {
        f[0] = f[1] = f[2] = 0.0;
        Fail_Contact(bi, c, 1);
    } else {
        const double S = Shear_Limit(A, p.C, f[2], p.TanPhi);
        // In the step where a bond first slides it still carries S with its full cohesion; the
        // cohesion is gone from the next step on.
        if (Cap_Shear(f, S)) Fail_Contact(bi, c, 2);
        if (S <= 0.0) f[0] = f[1] = 0.0;
    }
    Record_First_Failure(c);
    Finish(balls, i, c, f, dV, p.Kt, p.Kn, p.Bonded, F);
}

void DEM_PP_Law_StressMC(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3],
                         double F[3]) {
    Ball& bi = balls[i];
    PPContact& c = bi.PP()[k];
    const Ball& bj = balls[c.NeighbourID];
    LawParams p = Params(bi, bj, c);
    const double A = Contact_Area(bi, bj);
    double du[3], f[3];
    Linear_Trial(bi, bj, c, p, dU, du, f);
    c.FailType = 0;
    // Contacts split here into intact initial ones, judged by stress, and the rest, judged by
    // force.
    if (c.IfIniContact == 1 && c.InitialFailureType == 0) {
        // An intact bond fails by the stress of its two particles and keeps its elastic force.
        const double* si = bi.Cold().Stress;
        const double* sj = bj.Cold().Stress;
        double s[6];
        // A local copy, because the check writes its corrected stress back into s; here just the
        // failure mode is used.
        for (int a = 0; a < 6; ++a) s[a] = 0.5 * (si[a] + sj[a]);
        int32_t mode = 0;
        MC_Stress_Failure_Check(balls, i, s, p.C, p.T, p.TanPhi, &mode);
        if (mode == 1 || mode == 2) {
            // The force of this step stays uncut. From the next step on the contact goes through
            // the other branch without cohesion or tension.
            c.InitialFailureType = mode;
            c.InitialFailureIter = Iter_Now;
            c.FailType = mode;
        }
    } else {
        if (c.IfIniContact == 1) p.C = p.T = 0.0;
        // The friction reduction reaches broken bonds and ordinary contacts alike, never an intact
        // bond.
        const double tanPhi = If_ContFrac_Reduced_Mat == 1 ? p.TanPhi * ContFrac_Reduced_Ratio[2] : p.TanPhi;
        if (-f[2] > A * p.T) {
            f[0] = f[1] = f[2] = 0.0;
            Fail_Contact(bi, c, 1);
        } else {
            const double S = Shear_Limit(A, p.C, f[2], tanPhi);
            if (Cap_Shear(f, S)) Fail_Contact(bi, c, 2);
            if (S <= 0.0) f[0] = f[1] = 0.0;
        }
    }
    Finish(balls, i, c, f, dV, p.Kt, p.Kn, p.Bonded, F);
}

void MC_Stress_Failure_Check(const Ball* balls, int32_t i, double s[6], double C, double T, double tanPhi,
                             int32_t* mode) {
    const double phi = std::atan(tanPhi);
    // The tensile strength cannot pass the tip of the shear envelope: C = 10 and tanPhi = 0.5 put
    // it at 20, so T = 30 is read as 20.
    if (T > C / tanPhi) T = C / tanPhi;
    const double sinPhi = std::sin(phi);
    const double Nphi = (1.0 + sinPhi) / (1.0 - sinPhi);
    const double rootN = std::sqrt(Nphi);
    double pr[3] = {0.0, 0.0, 0.0};
    double dirs[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Cal_Principal_Stress(s, pr, dirs);
    // Tension is positive, pr[0] is taken as the most compressive stress and pr[2] as the most
    // tensile. Shear yields when fs falls below 0, tension when ft rises above 0.
    const double fs = pr[0] - pr[2] * Nphi + 2.0 * C * rootN;
    const double ft = pr[2] - T;
    // Leaves mode as it was, so the caller must set it to 0 beforehand.
    if (fs >= 0.0 && ft <= 0.0) return;
    // The sign of h splits the region outside the envelope between the two modes, for stresses
    // that may violate both limits.
    const double h =
        (pr[2] - T) + (std::sqrt(1.0 + Nphi * Nphi) + Nphi) * (pr[0] - (Nphi * T - 2.0 * C * rootN));
    const double E = balls[i].Young, nu = balls[i].Poisson;
    const double K = E / (3.0 * (1.0 - 2.0 * nu)), G = E / (2.0 * (1.0 + nu));
    const double a1 = K + 4.0 * G / 3.0, a2 = K - 2.0 * G / 3.0;
    if (h < 0.0) {
        *mode = 2;
        // Brings fs back to exactly 0 with pr[0] and pr[2] moving by equal and opposite amounts,
        // so the mean stress is kept. With Nphi = 3, a1 - a2 = 2 and fs = -8, lambda is -1, pr[0]
        // rises by 2, pr[2] falls by 2, and fs gains 2 + 3 x 2 = 8.
        const double lambda = fs / (a1 - a2 - (a2 - a1) * Nphi);
        pr[0] -= (a1 - a2) * lambda;
        pr[2] -= (a2 - a1) * lambda;
    } else {
        *mode = 1;
        // Bringing pr[2] down to T elastically relaxes the other two stresses by the ratio a2 /
        // a1.
        const double drop = -(pr[2] - T) * a2 / a1;
        pr[0] += drop;
        pr[1] += drop;
        pr[2] = T;
    }
    Stress_From_Principal(pr, dirs, s);
}

void DEM_PP_Law_IdealMC(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3],
                        double F[3]) {
    Ball& bi = balls[i];
    PPContact& c = bi.PP()[k];
    const Ball& bj = balls[c.NeighbourID];
    const LawParams p = Params(bi, bj, c);
    const double A = Contact_Area(bi, bj);
    double du[3], f[3];
    Linear_Trial(bi, bj, c, p, dU, du, f);
    c.FailType = 0;
    if (-f[2] > A * p.T) {
        // Ideal plasticity: the pull is held at the strength, not dropped, and later steps keep
        // the full C and T even after a recorded failure.
        f[2] = -A * p.T;
        Fail_Contact(bi, c, 1);
    }
    // Taken after the cap, so the shear limit sees the normal force that is really carried.
    const double S = Shear_Limit(A, p.C, f[2], p.TanPhi);
    if (Cap_Shear(f, S)) Fail_Contact(bi, c, 2);
    if (S == 0.0) f[0] = f[1] = 0.0;
    Record_First_Failure(c);
    Finish(balls, i, c, f, dV, p.Kt, p.Kn, p.Bonded, F);
}

void DEM_PP_Law_SSMC(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3], double F[3]) {
    Ball& bi = balls[i];
    PPContact& c = bi.PP()[k];
    const Ball& bj = balls[c.NeighbourID];
    LawParams p = Params(bi, bj, c);
    const double A = Contact_Area(bi, bj);
    double du[3], f[3];
    Linear_Trial(bi, bj, c, p, dU, du, f);
    if (c.IfIniContact == 1) {
        // Displacements are divided by the radius sum to give strains.
        const double Y = bi.Rad + bj.Rad;
        double dl[3];
        Mat3_Mul_Vec(c.LocalCoordSystem, c.GlobalDisp, dl);
        // The strengths left by the damage of earlier steps; this step's damage is added further
        // down.
        const double Tc = (1.0 - c.DamageT) * p.T;
        const double Cc = (1.0 - c.DamageS) * p.C;
        // The strain beyond the elastic part. With Y = 2, Kn = 1e6 and A = 1 the modulus is 2e6,
        // so Tc = 2000 is reached at strain 0.001; an opening of 0.003 is strain 0.0015 and leaves
        // X = 0.0005.
        const double X = dl[2] / Y - Tc / (Y * p.Kn / A);
        const double Z =
            std::sqrt(Square(dl[1] / Y) + Square(dl[0] / Y)) - (f[2] * p.TanPhi / A + Cc) / (Y * p.Kt / A);
        // One mode: the softened strength and the non-decreasing damage.
        auto soften = [](double excess, double critical, double full, double current, double& damage) {
            if (excess > 0.0 && excess <= critical) {
                // Half the critical excess gives rho = 0.5 and half the full strength. The min
                // with the current strength keeps a contact that is unloaded and loaded again from
                // regaining what it lost.
                const double rho = excess / critical;
                if (rho > damage) damage = rho;
                return std::min((1.0 - rho) * full, current);
            }
            if (excess > critical) {
                damage = 1.0;
                return 0.0;
            }
            return current;
        };
        const double T1 = soften(X, Interface_Soften_Value[0], p.T, Tc, c.DamageT);
        const double C1 = soften(Z, Interface_Soften_Value[1], p.C, Cc, c.DamageS);
        p.T = T1 > 0.0 ? T1 : 0.0;
        p.C = C1 > 0.0 ? C1 : 0.0;
    }
    c.FailType = 0;
    if (-f[2] > A * p.T) {
        f[2] = -A * p.T;
        // While some strength remains the contact yields without being marked; failure is recorded
        // once the strength is used up. An ordinary contact has none from the start.
        if (p.T < 1e-20) Fail_Contact(bi, c, 1);
    }
    const double S = Shear_Limit(A, p.C, f[2], p.TanPhi);
    // The cap must stand first in the condition: with the operands swapped, a contact with
    // cohesion left would skip it and carry shear above the limit.
    if (Cap_Shear(f, S) && p.C < 1e-20) Fail_Contact(bi, c, 2);
    if (S == 0.0) f[0] = f[1] = 0.0;
    Record_First_Failure(c);
    Finish(balls, i, c, f, dV, p.Kt, p.Kn, p.Bonded, F);
}

void DEM_PP_Law_Damage(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3],
                       double F[3]) {
    Ball& bi = balls[i];
    PPContact& c = bi.PP()[k];
    // Only a bonded initial contact is damaged; every other one follows BrittleMC.
    if (c.IfIniContact != 1) {
        // Both hand-overs come before the displacement is added below, since BrittleMC adds dU
        // itself and the step would otherwise count twice.
        DEM_PP_Law_BrittleMC(balls, i, k, dU, dV, F);
        return;
    }
    const Ball& bj = balls[c.NeighbourID];
    const LawParams p = Params(bi, bj, c);
    if (!p.Bonded) {
        DEM_PP_Law_BrittleMC(balls, i, k, dU, dV, F);
        return;
    }
    const double A = Contact_Area(bi, bj);
    const double E = 0.5 * (bi.Young + bj.Young);
    const double nu = 0.5 * (bi.Poisson + bj.Poisson);
    const double G = E / (2.0 * (1.0 + nu));
    const double Y = bi.Rad + bj.Rad;
    for (int a = 0; a < 3; ++a) c.GlobalDisp[a] += dU[a];
    double u[3];
    Mat3_Mul_Vec(c.LocalCoordSystem, c.GlobalDisp, u);
    // The force comes from the total displacement, not from the stored force plus an increment, so
    // the normal force mode setting has no effect on a bond here.
    double f[3] = {-p.Kt * u[0], -p.Kt * u[1], -p.Kn * u[2]};
    const double sigma = p.Kn * u[2] / A;
    const double fs = std::sqrt(f[0] * f[0] + f[1] * f[1]);
    const double tau = fs / A;
    // A bond without tensile strength (or cohesion) breaks in that mode at its first opening (or
    // slip): it carries no tension (or shear) beyond its strength.
    const double Qt = p.T * p.T / E;
    const double Mt = (u[2] / Y) * sigma;
    // Mt is a product of strain and stress and so is positive in compression too. The sigma test
    // keeps closing from doing damage and must come before Soften, which writes to the record.
    if (Mt > Qt && sigma > 0.0 && Soften(Mt, Qt, PP_FracEnergy[0], E, Y, p.T, c.DamageT))
        Fail_Contact(bi, c, 1);
    // Damage weakens tension alone: with DamageT 0.25, sigma 4 and A 0.5 the pull is 1.5, while a
    // closed contact pushes with full stiffness.
    if (sigma > 0.0) f[2] = -(1.0 - c.DamageT) * sigma * A;
    const double Qs = p.C * p.C / G;
    const double Ms = (std::sqrt(u[0] * u[0] + u[1] * u[1]) / Y) * tau;
    // The shear threshold rests on cohesion alone; compression adds no friction to it.
    if (Ms > Qs && Soften(Ms, Qs, PP_FracEnergy[1], G, Y, p.C, c.DamageS)) Fail_Contact(bi, c, 2);
    if (fs > 0.0) {
        f[0] *= 1.0 - c.DamageS;
        f[1] *= 1.0 - c.DamageS;
    }
    Record_First_Failure(c);
    Finish(balls, i, c, f, dV, p.Kt, p.Kn, p.Bonded, F);
}

void DEM_PP_Law_Hertz(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3],
                      double F[3]) {
    Ball& bi = balls[i];
    PPContact& c = bi.PP()[k];
    const Ball& bj = balls[c.NeighbourID];
    // A bonded contact takes its creation distance as the touch; any other one the radius sum.
    const bool bonded = c.IfIniContact == 1 && Params(bi, bj, c).Bonded;
    // A bond only shifts the point of touch. Past it the force is 0, so this law carries no
    // tension.
    const double delta =
        (bi.Rad + bj.Rad + (bonded ? c.IniOverlap : 0.0)) - Distance3(bi.Centroid, bj.Centroid);
    if (!(delta > 0.0)) {
        F[0] = F[1] = F[2] = 0.0;
        return;
    }
    const double R = 2.0 * bi.Rad * bj.Rad / (bi.Rad + bj.Rad);
    const double E = 0.5 * (bi.Young + bj.Young);
    const double nu = 0.5 * (bi.Poisson + bj.Poisson);
    const double G = E / (2.0 * (1.0 + nu));
    for (int a = 0; a < 3; ++a) c.GlobalDisp[a] += dU[a];
    double du[3], f[3];
    Mat3_Mul_Vec(c.LocalCoordSystem, dU, du);
    Mat3_Mul_Vec(c.LocalCoordSystem, c.GlobalForce, f);
    // A secant stiffness growing with the root of delta, so the force goes with delta to the power
    // 1.5: four times the overlap gives eight times the force.
    const double Kh = 2.0 * G * std::sqrt(2.0 * R) / (3.0 * (1.0 - nu)) * std::sqrt(delta);
    f[2] = Kh * delta;
    double Ks = 0.0;
    if (f[2] < 0.0) {
        f[0] = f[1] = f[2] = 0.0;
        Fail_Contact(bi, c, 1);
    } else {
        // Needs the new normal force, hence its place after f[2]: eight times the force doubles
        // the shear stiffness. It applies to this step's slip, and shear already stored is not
        // rescaled.
        Ks = 2.0 * std::cbrt(3.0 * G * G * (1.0 - nu) * R) / (2.0 - nu) * std::cbrt(std::fabs(f[2]));
        f[0] -= Ks * du[0];
        f[1] -= Ks * du[1];
        const double S = 0.5 * (bi.FrictionAngle + bj.FrictionAngle) * f[2];
        if (Cap_Shear(f, S)) Fail_Contact(bi, c, 2);
        if (S <= 0.0) f[0] = f[1] = 0.0;
    }
    Record_First_Failure(c);
    // The dashpot gets this step's Kh in place of a constant Kn, so damping stiffens with the
    // overlap.
    Finish(balls, i, c, f, dV, Ks, Kh, bonded, F);
}

void DEM_PP_Law_Custom(Ball* balls, int32_t i, int32_t k, const double dU[3], const double*, double F[3]) {
    Ball& bi = balls[i];
    PPContact& c = bi.PP()[k];
    const Ball& bj = balls[c.NeighbourID];
    for (int a = 0; a < 3; ++a) c.GlobalDisp[a] += dU[a];
    double du[3], acc[3], f[3];
    Mat3_Mul_Vec(c.LocalCoordSystem, dU, du);
    Mat3_Mul_Vec(c.LocalCoordSystem, c.GlobalDisp, acc);
    Mat3_Mul_Vec(c.LocalCoordSystem, c.GlobalForce, f);
    // The library gets copies of its read-only arguments, never pointers into the records.
    const int32_t type = bi.Type;
    const double xi[3] = {bi.Centroid[0], bi.Centroid[1], bi.Centroid[2]};
    const double xj[3] = {bj.Centroid[0], bj.Centroid[1], bj.Centroid[2]};
    const double ri = bi.Rad, rj = bj.Rad, dt = Time_Step;
    const int32_t failedBefore = c.InitialFailureType > 0 ? 1 : 0;
    int32_t failType = c.FailType;
    // Indices are passed counting from 1. The stored force goes in through f and the library's
    // result is read back from it; failType works the same way and enters with the value of the
    // last step.
    if (!UserLaw_Particle_Call(i + 1, k + 1, &type, xi, xj, &ri, &rj, du, acc, &failedBefore, &dt, f,
                               &failType, c.Rare.Make().UserState)) {
        Kernel_MessageBox(Kernel_Tr(UserLaw_Not_Loaded_Text));
        Stop_Cal = 1;
        // The calculation is asked to stop and this contact gives no force; its stored elastic
        // force is left as it was.
        F[0] = F[1] = F[2] = 0.0;
        return;
    }
    c.FailType = failType;
    if (failType >= 1) bi.FailType = 1;
    Record_First_Failure(c);
    // Closed by hand and not through Finish, which would add the dashpot: the library's force is
    // stored and used as it comes, apart from the scaling below.
    Mat3T_Mul_Vec(c.LocalCoordSystem, f, F);
    for (int a = 0; a < 3; ++a) c.GlobalForce[a] = F[a];
    if (If_Cal_FEM_DEM_Evolvement == 1 && c.IfIniContact == 1)
        for (int a = 0; a < 3; ++a) F[a] *= c.EvolveFactor;
}

}  // extern "C"
