// The "pa_" monitor values of one particle, the "gv_ball_" global values, and the two setters of
// particles by group and by value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The value of key for particle i (from 0); an unknown key or particle: message box, the stop
// flag set, 0.
double Ball_Get_Monitor_Value(const std::string& key, int32_t i);

// Every "pa_" key: the keys of the particle field table, then those formed from the fields.
std::vector<std::string_view> Ball_Monitor_Words();

struct HistRegion;
// The region's value over the live particles inside it (box or sphere on the initial or current
// centres, or a group range truncated to integers): the volume-weighted (area for discs)
// average, or the plain sum; 0 for an empty average. Summed in a fixed order.
double Ball_Get_Region_Hist_Value(const HistRegion& region);

// A "gv_ball_" global value over the bonded (initial) particle-particle contacts of every
// particle: the failures of the last Monitor_Iter cycles (all, tensile, shear) or the sums of
// the tensile, shear and combined damages. 0 for another key.
double Ball_Get_Global_Value(const std::string& key);

extern "C" {
// ShapeFactor = value for every particle of groups low .. high, switched off or not.
void Ball_Set_ShapeFactor_By_Group(double value, int32_t groupLow, int32_t groupHigh);
// Over the particles of groups groupLow .. groupHigh: IfShow = flag where the kinetic energy
// m v^2 / 2 lies in low .. high (the only keyword, "kinetic_energy"). Another keyword changes
// nothing, shows its message once and sets the stop flag.
void Ball_Set_Show_By_Value(uint8_t flag, const char* keyword, double low, double high, int32_t groupLow,
                            int32_t groupHigh);
}
