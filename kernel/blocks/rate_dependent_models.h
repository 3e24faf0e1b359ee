// Rate-dependent models with an equation of state: FEP (code 6, Johnson-Cook strength with a
// Mie-Grueneisen pressure and adiabatic heating), HJC (code 14, concrete) and JH2 (code 15,
// ceramics and rock). Each splits the stress of a stress point into a pressure p (compression
// positive) and a deviator limited by its strength, and keeps its history in the point's six
// state values:
//   FEP: p, temperature rise, internal energy per volume, equivalent plastic strain, its rate;
//   HJC: p, damage, largest volumetric strain, pressure there, plastic volumetric strain,
//        equivalent plastic strain;
//   JH2: p, damage, equivalent plastic strain, bulking pressure.
// The updates are functions of their inputs: each adds de to the strain, writes the stress and
// the state and returns its plastic strain increment in dep (undivided; zero when elastic).
#pragma once

#include "kernel/blocks/stress_update.h"

struct JCMat;
struct MGMat;
struct HJCMat;
struct JH2Mat;

// The volume of the point before and now, the time step.
struct EosPoint {
    double Volume0, Volume, TimeStep;
};

// Mie-Grueneisen pressure at compression mu = V0/V - 1 and internal energy E per volume, with
// the denominator [1 - (s - 1) mu]^2 of the Hugoniot fit U_s = C + s u_p (with 1 - (1 - s) mu a
// material of s above 1 would soften under shock instead of stiffening).
double Mie_Grueneisen_Pressure(const MGMat& m, double mu, double energy);

void JC_MG_Stress_Update(const double de[6], double strain[6], double stress[6], double shear,
                         const JCMat& jc, const MGMat& mg, double state[6], const EosPoint& v,
                         FailCounters& counters, double dep[6]);
void HJC_Stress_Update(const double de[6], double strain[6], double stress[6], const HJCMat& m,
                       double state[6], const EosPoint& v, FailCounters& counters, double dep[6]);
// The HJC update of material points (pressure curve, tension limit, damage and rate factor as
// the material-point law has them).
void MPM_HJC_Stress_Update(const double de[6], double strain[6], double stress[6], const HJCMat& m,
                           double state[6], const EosPoint& v, FailCounters& counters, double dep[6]);
void JH2_Stress_Update(const double de[6], double strain[6], double stress[6], const JH2Mat& m,
                       double state[6], const EosPoint& v, FailCounters& counters, double dep[6]);
