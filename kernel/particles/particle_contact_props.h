// Parameters of the bonded particle-particle contacts by group pair, box, segment, plane or
// named table. A negative value leaves its parameter alone; stiffnesses are given per unit
// contact area (pi r^2 for spheres, 2 r per unit thickness for discs, r the smaller radius)
// and the friction angle in degrees. Both records of a pair are selected together.
#pragma once

#include <cstdint>

extern "C" {
// igroup, jgroup: the pair in either order; (0, 0) every contact inside one group; (-1, -1)
// every contact between two groups. 0.
int Ball_Set_Interface_Prop_ByGroup(double kn, double kt, double tension, double cohesion, double friction,
                                    double igroup, double jgroup);
// The contacts whose centre midpoint lies in the box. 0.
int Ball_Set_Interface_Prop_ByCoord(double kn, double kt, double tension, double cohesion, double friction,
                                    const double x[2], const double y[2], const double z[2]);
// The contacts whose centre segment the segment P..Q crosses inside both. 0.
int Ball_Set_Interface_Prop_ByLine(double kn, double kt, double tension, double cohesion, double friction,
                                   const double P[3], const double Q[3]);
// The contacts whose centres lie on both sides of (or on) the plane. 0.
int Ball_Set_Interface_Prop_ByPlane(double kn, double kt, double tension, double cohesion, double friction,
                                    const double normal[3], const double origin[3]);
// The contacts whose centre segment meets the polygon of a named table. 0, or -1 without it.
int Ball_Set_Interface_Prop_ByTable(double kn, double kt, double tension, double cohesion, double friction,
                                    const char* table);
}
