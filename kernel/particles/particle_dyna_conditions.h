// Time-history conditions on particles: a prescribed velocity or an extra force that follows a
// damped sine, a two-point line or a sampled table, scaled per axis. Each setter appends one
// condition over the live particles in a box, fixed at the call; DEM_Cal_DynaBound evaluates
// each condition once at Time_Now and applies the value to its particles. A velocity condition
// fixes its particles' velocities while its window is open and gives back, when it closes, the
// fixity each particle had when it took hold. Conditions live until clear-all or until the
// particle store is replaced by an import; particle indices are checked at use.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/conditions/time_history_loads.h"

struct ParticleDynaCondition : DynaFunction {
    int32_t CondType = 1;  // 1 velocity, 2 force
    double Coeff[3] = {0, 0, 0};
    std::vector<int32_t> ParticleIDs;  // positions from 0, ascending
    // Velocity conditions, per particle: held now, and the fixity to give back at the close.
    std::vector<uint8_t> Held;
    std::vector<uint8_t> SavedFix;  // 3 per particle
    std::vector<double> SavedVel;   // 3 per particle
};

extern std::vector<ParticleDynaCondition> ParDynaConditions;

extern "C" {
// word "velocity" or "force" (anything else: message box, nothing appended). 0, or -1.
int Ball_Apply_Dynamic_Sin_Coord(const char* word, const double coeff[3], double kesai, double amp,
                                 double cycle, double iniPhase, double begTime, double finTime,
                                 const double x[2], const double y[2], const double z[2]);
int Ball_Apply_Dynamic_Line_Coord(const char* word, const double coeff[3], double t0, double v0, double t1,
                                  double v1, const double x[2], const double y[2], const double z[2]);
// The table file: a count, then that many time and value pairs. A file that cannot be read
// whole appends nothing (message box).
int Ball_Apply_Dynamic_File_Coord(const char* word, const double coeff[3], const char* path,
                                  const double x[2], const double y[2], const double z[2]);
// Applies every condition at Time_Now, in append order.
void DEM_Cal_DynaBound();
// Drops every condition (the particle store was replaced).
void Ball_Drop_Dyna_Conditions();
// DEM_Cal_DynaBound on demand while particles are on. 0.
int API_DEM_Cal_DynaBound();
}
