// Definition of the hydraulic-support parameter sets (HydroSupportMat, contact_laws.h) that
// interface springs of the HydroSupport model refer to by number.
#pragma once

#include <cstdint>

extern "C" {
// Defines set N (a number below 1 counts as 1): the table grows to N records with default
// records, entry N - 1 takes the eight values and is marked defined. A number above
// Max_Mat_Number is refused with a message and changes nothing.
void Set_Hydro_Support_Pram(int32_t number, double k0, double g0, double k1, double k2, double p1, double p2,
                            double p3, double preP);
}
