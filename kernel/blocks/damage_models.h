// Rock damage and hyperelastic models: TCK (16) and KUS (17), tensile crack-density damage;
// Young (18), tensile-strain damage with an exponential law; MR (19), polynomial Mooney-Rivlin
// hyperelasticity with a strain-rate factor; SatRock (21), saturated porous rock with pore and
// skeleton pressures, pressure-dependent hardening and two-phase damage. State values per
// stress point:
//   16, 17: largest crack density, damage, effective Poisson ratio;
//   18:     damage driver, damage;
//   19:     I1, I2, volume ratio J, strain energy, volumetric term 2d(J - 1), strain rate;
//   21:     damage, hardening variable, plastic solid fraction, effective pressure, pore pressure.
// Each update adds de to the strain of its point. The secant damaged branch of 16 to 18 writes
// the element's degraded K and G; the damaged elastic-plastic branch works on K0 and G0.
#pragma once

#include "kernel/blocks/stress_update.h"

struct BlockElement;
struct TCKUSMat;
struct MRMat;
struct SatRockMat;

// What the damage laws read of their element and the settings.
struct DamageContext {
    BlockElement* Elem;
    double TimeStep;
    double ResidualCoeff;
    int DPOption;
    double PlasticDivisor;  // TotalSubCell in sub-cell mode, 1 for the whole element, 0: none recorded
};

void TCK_KUS_Stress_Update(const DamageContext& c, const TCKUSMat& m, bool kus, const double L[9],
                           const double de[6], double strain[6], double stress[6], double state[6],
                           FailCounters& counters);
// q1, q2: the rate and exponent of the damage driver.
void Young_Damage_Update(const DamageContext& c, double q1, double q2, const double L[9], const double de[6],
                         double strain[6], double stress[6], double state[6], FailCounters& counters);
void MR_Stress_Update(const MRMat& m, double timeStep, const double de[6], double strain[6], double stress[6],
                      double state[6]);
void SatRock_Stress_Update(const DamageContext& c, const SatRockMat& m, const double de[6], double strain[6],
                           double stress[6], double state[6]);
