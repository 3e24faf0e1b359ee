// Damping coefficients of the block model: the local damping coefficient of nodes and the two
// Rayleigh coefficients of elements, by the whole model, a half-open box [x0, x1) x [y0, y1) x
// [z0, z1) (node Coord, element centroid) or a group range. Node motion and the Rayleigh step
// read them every cycle; setting them does not switch Rayleigh damping on. Engine thread.
#pragma once

// Overloads share one name (C++ linkage).
void Local_Damp(double value);
void Local_Damp(double value, double x0, double x1, double y0, double y1, double z0, double z1);
void Local_Damp(double value, int groupLow, int groupUp);

// With RDamp_Input_Option 2 the two numbers are a critical damping ratio and a dominant
// frequency in Hz (a frequency not above 0 is refused with a message and changes nothing).
void Rayleigh_Damp(double dampK, double dampM);
void Rayleigh_Damp(double dampK, double dampM, double x0, double x1, double y0, double y1, double z0,
                   double z1);
void Rayleigh_Damp(double dampK, double dampM, int groupLow, int groupUp);
