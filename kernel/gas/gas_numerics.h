// Small numeric routines of the gas module: random draws, triangle area, vector helpers, array
// fills, the calendar time and one result publication. Any thread except the random draw and
// the publication (engine thread).
#pragma once

#include <cstdint>

// Type 1 uniform between min(a, b) and max(a, b); 2 normal (mean a, deviation b) by the sum of
// twelve uniforms; 3 Weibull of shape a and scale b; -1 for any other type. The draws come from
// the module's own generator of 0..32767, seeded once, so nothing else's sequence is disturbed.
double Gas_Random_Value(int32_t type, double a, double b);
// Half the length of (p1 - p0) x (p2 - p0).
double Gas_Triangle_Area(const double p0[3], const double p1[3], const double p2[3]);
double Gas_Distance3(const double a[3], const double b[3]);
double Gas_Dot3(const double a[3], const double b[3]);
double Gas_Dot2(const double a[2], const double b[2]);
void Gas_Cross3(const double a[3], const double b[3], double out[3]);
// Divides v by its length in place and returns the former length (a zero vector gives NaNs).
double Gas_Normalize3(double v[3]);
void Gas_Fill3(double v[3], double value);
void Gas_Fill6(double v[6], double value);
void Gas_Fill3i(int32_t v[3], int32_t value);
void Gas_Reset4i(int32_t v[4]);  // all -1
void Gas_Reset2i(int32_t v[2]);  // all -1
// The calendar time in seconds, also stored through out when it is not null.
int64_t Gas_Time_Now(int64_t* out);
// Publishes one result step to the host (the kernel's step and time). 0.
int Gas_Publish_Results();
