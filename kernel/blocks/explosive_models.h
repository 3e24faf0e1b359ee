// Explosive and gas models: the detonation of Landau (code 9) and JWL (code 10) charges from
// their ignition points, the air pressure of code 12 and the switch-off of burnt charges.
//
// The pressure laws are plain functions of their inputs; the law-table slots apply them to a
// stress point from the element's source or air entry (kernel/setup/material_tables.h). An
// explosive point holds no history: its pressure follows from its volume, the time and the
// source. The slots run on the worker that owns the element; the switch-off runs on the
// engine thread after the element loop.
#pragma once

#include <cstddef>

// Time at which the detonation front reaches a point: the least distance to the ignition
// points (count points, three doubles each) over the detonation speed; 1e20 / speed without
// points.
double Detonation_Arrival_Time(const double point[3], const double* firePos, std::size_t count, double speed);

// Length over which the front burns a stress point: V^(1/3) of a volume, sqrt(A) of an area,
// so that the burn time does not depend on the unit of length.
double Burn_Length(double volume, bool planar);

// Programmed burn fraction min(1, 2 D t / (3 length)), t the time since the front arrived.
double Burn_Fraction(double detonationSpeed, double timeSinceArrival, double length);

// Gas leakage factor exp(-(t / tau)^n), t the time since the front arrived.
double Gas_Leak_Factor(double timeSinceArrival, double charTime, double charIndex);

// Landau two-branch pressure of a fully burnt charge at volume V of initial volume V0.
struct LandauConstants {
    double Density, D, Q, Gama1, Gama2;
};
double Landau_Eos_Pressure(const LandauConstants& c, double v0, double v);

// JWL pressure at relative volume v = V / V0.
struct JWLConstants {
    double A, B, R1, R2, Omiga, E0;
};
double JWL_Eos_Pressure(const JWLConstants& c, double relativeVolume);

// Adiabatic air pressure P0 (V0 / V)^gamma.
double Air_Pressure(double p0, double gama, double v0, double v);

// Switches every live element of code 9 or 10 whose source has burnt out (Time_Now after its
// begin time plus duration) to model 0, as the model setters do: no stress, its node shares,
// springs and seepage records released. The element force pass calls it through its hook;
// true when an element was switched off.
bool Remove_Burnt_Explosive_Elems();
