// Particle-particle contact laws, one function per model code, reached through Pair_Law by the
// pair's code (the smaller of the two particles' Model values). A law updates contact k of
// particle i from the relative displacement increment dU and the relative velocity dV (global,
// i relative to the neighbour) and writes the force on i into F (global; positive normal
// component compressive). It writes only that contact and particle i's FailType, so it runs
// inside the parallel force pass.
//
// The law values of a contact (PPContact::LawKn ... LawTension), those its
// two particles' Kn, Kt, FrictionAngle, Cohesion and Tension and an initial contact's own
// parameters give, are made in the record by the first law run after they were renewed and kept.
// Code that changes one of those particle values, a contact's own parameters or whether it is
// initial calls Renew_PP_Law_Values; a store replaced whole renews them by itself.
#pragma once

#include <atomic>
#include <cstdint>

#include "kernel/particles/ball.h"

using PPLawFn = void (*)(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3],
                         double F[3]);

// The moment to take from a rolling particle of radius rad for its contact force F (global,
// damping included) in the contact frame L: rad (n x F), or with rolling friction on the
// rolling-resistance moment of the contact's elastic force.
void Contact_Rolling_Moment(const double L[9], const double F[3], const double elastic[3], double rad,
                            double out[3]);

// Enters the contact frame L: the displacement increment dU and the stored elastic force (global)
// into du and f (local), and the shear increment Kt du off f.
void Contact_Frame_Step(const double L[9], const double dU[3], const double stored[3], double Kt,
                        double du[3], double f[3]);

// Normal force of the total mode from the current overlap: Kn x overlap on a bonded contact
// (tensile when apart), on any other one only while the surfaces touch.
double Total_Normal_Force(double overlap, double Kn, bool bonded);

// Normal force of the incremental mode from the stored one fn, the normal increment dun (along
// the contact normal, positive apart) and the current overlap: a bonded contact goes on by
// increments; any other one carries none while apart and starts from Kn x overlap at the touch.
double Incremental_Normal_Force(double fn, double dun, double overlap, double Kn, bool bonded);

// Leaves the contact frame L: the local force f into F (global) and into the stored elastic force;
// then, when damp, the normal dashpot of the relative velocity dV (global) on F, with the mass of
// particles i and j (j < 0: i alone) and the damping ratio zeta.
void Contact_Frame_Close(const Ball* balls, int32_t i, int32_t j, const double L[9], const double f[3],
                         const double dV[3], double Kt, double Kn, double zeta, bool damp, double stored[3],
                         double F[3]);

// An initial contact with a cohesion or a tension holds as a bond from its distance at creation;
// one with neither carries force only while its surfaces touch, as an ordinary contact does.
inline bool Bond_Has_Strength(double cohesion, double tension) {
    return cohesion > 0.0 || tension > 0.0;
}

// The renewal the kept law values were made at, and whether one is asked for and not yet settled.
extern uint16_t PP_Law_Stamp;
extern std::atomic<bool> PP_Law_Renewal_Asked;

// What makes the law values changed: the records make them again. Any thread, also inside a team.
void Renew_PP_Law_Values();
// A renewal asked for, or a store replaced since the last call, takes effect. Engine thread,
// outside a team (the force passes call it first).
void Settle_PP_Law_Values();
// Makes the law values of contact c of particle bi with neighbour bj.
void Make_PP_Law_Values(const Ball& bi, const Ball& bj, PPContact& c);
// Makes them when they are older than the last renewal.
inline void Keep_PP_Law_Values(const Ball& bi, const Ball& bj, PPContact& c) {
    if (c.LawStamp != PP_Law_Stamp || PP_Law_Renewal_Asked.load(std::memory_order_relaxed)) [[unlikely]]
        Make_PP_Law_Values(bi, bj, c);
}

// The law of a pair code, or null for a code without a law.
PPLawFn Pair_Law(int32_t code);

extern "C" {
void DEM_PP_Law_Linear(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3],
                       double F[3]);
void DEM_PP_Law_BrittleMC(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3],
                          double F[3]);
void DEM_PP_Law_IdealMC(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3],
                        double F[3]);
void DEM_PP_Law_SSMC(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3], double F[3]);
void DEM_PP_Law_Damage(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3],
                       double F[3]);
void DEM_PP_Law_Hertz(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3], double F[3]);
void DEM_PP_Law_Custom(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3],
                       double F[3]);

// Law 2 with a bond that fails by the stress of its particles: an intact initial contact keeps
// its elastic force and takes the failure mode of MC_Stress_Failure_Check on the mean of the two
// particles' Stress (first failure recorded there, particle FailType untouched; then no cohesion
// or tension); every other contact follows the tension and shear rules of law 2, its friction
// scaled by the third factor of If_ContFrac_Reduced_Mat when that is on. No model code selects it.
void DEM_PP_Law_StressMC(Ball* balls, int32_t i, int32_t k, const double dU[3], const double dV[3],
                         double F[3]);
// Mohr-Coulomb with tension cut-off (tension positive, no dilation) on the stress s with cohesion
// C, tension T (lowered to C / tanPhi) and friction tangent tanPhi, particle i's Young and Poisson
// giving the return: *mode is set 1 (tension) or 2 (shear) on failure and s returned to the
// surface; left alone with s when the stress is admissible.
void MC_Stress_Failure_Check(const Ball* balls, int32_t i, double s[6], double C, double T, double tanPhi,
                             int32_t* mode);

// Adds the normal dashpot -2 zeta sqrt(m K) v_n (v local) to F along the frame's normal; m is the
// pair's mean (virtual) mass, or particle i's own when j < 0.
void DEM_Cal_Contact_Damp(const Ball* balls, int32_t i, int32_t j, double F[3], const double v[3], double Kt,
                          double K, double zeta, const double L[9]);
// The same pair mass, a dashpot on all three local components: F_t -= 2 zeta sqrt(m Kt) v_t on
// both tangential ones, F_n -= 2 zeta sqrt(m Kn) v_n; F and v in the same local components. No
// law calls it; it is offered for user laws.
void DEM_Cal_Contact_Damp_Local(const Ball* balls, int32_t i, int32_t j, double F[3], const double v[3],
                                double Kt, double Kn, double zeta);
}
