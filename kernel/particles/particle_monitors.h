// The "pa_" monitor values of one particle.
#pragma once

#include <cstdint>
#include <string>

// The value of key for particle i (from 0); an unknown key or particle: message box, the stop
// flag set, 0.
double Ball_Get_Monitor_Value(const std::string& key, int32_t i);

struct HistRegion;
// The region's value over the live particles inside it (box or sphere on the initial or current
// centres, or a group range truncated to integers): the volume-weighted (area for discs)
// average, or the plain sum; 0 for an empty average. Summed in a fixed order.
double Ball_Get_Region_Hist_Value(const HistRegion& region);

// A "gv_ball_" global value over the bonded (initial) particle-particle contacts of every
// particle: the failures of the last Monitor_Iter cycles (all, tensile, shear) or the sums of
// the tensile, shear and combined damages. 0 for another key.
double Ball_Get_Global_Value(const std::string& key);
