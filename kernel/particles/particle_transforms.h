// Rotation, translation and radius scaling of particles by group range or by a box on the
// initial centre. A rotation or translation re-bases the particle at rest at its new centre;
// every call re-maps the cell grid and, while no result has been published, rebuilds the host
// mesh. Engine thread only.
#pragma once

#include <cstdint>

// Right-handed rotation by angle degrees about the axis through origin along normal.
void Ball_Rotate_Modify_Coord(double angle, const double origin[3], const double normal[3], int32_t groupL,
                              int32_t groupU);
void Ball_Rotate_Modify_Coord(double angle, const double origin[3], const double normal[3], const double x[2],
                              const double y[2], const double z[2]);
void Ball_Move_Modify_Coord(const double shift[3], const double x[2], const double y[2], const double z[2]);
void Ball_Move_Modify_Coord(const double shift[3], int32_t groupL, int32_t groupU);
// Rad = ratio x Rad; nothing derived from the radius changes.
void Ball_Zoom_Modify_Coord(double ratio, const double x[2], const double y[2], const double z[2]);
void Ball_Zoom_Modify_Coord(double ratio, int32_t groupL, int32_t groupU);
