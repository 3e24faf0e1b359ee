// Parameters of the bonded particle-particle contacts by group pair, box, segment, plane or
// named table. A negative value leaves its parameter alone; stiffnesses are given per unit
// contact area (pi r^2 for spheres, 2 r per unit thickness for discs, r the smaller radius)
// and the friction angle in degrees. Both records of a pair are selected together.
#pragma once

#include <cstdint>

struct NamedTable;

// The cut tests on the two centres of a bonded contact. The segment P..Q crosses the centre
// segment inside both (coplanar, not parallel).
bool Ball_Pair_Crosses_Segment(const double* cp, const double* cq, const double* P, const double* Q);
// The centres lie on both sides of (or on) the plane through origin with unit normal n.
bool Ball_Pair_Straddles_Plane(const double* cp, const double* cq, const double n[3], const double origin[3]);
// A unit copy of a; false for the zero vector.
bool Ball_Unit_Vector(const double* a, double* out);

// The closed polygon of a named table as a cut figure: its mean point C, the plane normal from
// its first two points, and the fan of triangles about C that the crossing point must lie in.
struct Cut_Polygon {
    double C[3] = {0, 0, 0};
    double n[3] = {0, 0, 0};
    const NamedTable* t = nullptr;
    bool valid = false;
    // False (nothing is then crossed) for fewer than two points or points spanning no plane.
    bool Prepare(const NamedTable& table);
    bool Crossed(const double* cp, const double* cq) const;
};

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
