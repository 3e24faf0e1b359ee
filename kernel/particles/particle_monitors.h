// The "pa_" monitor values of one particle.
#pragma once

#include <cstdint>
#include <string>

// The value of key for particle i (from 0); an unknown key or particle: message box, the stop
// flag set, 0.
double Ball_Get_Monitor_Value(const std::string& key, int32_t i);
