// Grid edits: the nodes of a range of groups rotated, moved, scaled or drawn toward their
// element centroids, and nodes perturbed at random in a box or in one group. Every edit then
// refreshes the geometry that depends on the coordinates (faces, volumes, block lengths, cell
// grid, spring candidates, sub-cells) and pushes the mesh to the host while no result step has
// been published. Engine thread, between runs.
#pragma once

#include <cstdint>

extern "C" {
// The transforms restart the kinematics of the moved nodes (Coord0 = Coord, displacement,
// increment and velocity 0), carry the displacement shown by the host into NodeVec5 once
// results were published, and release the contacts and forces of the springs on the edited
// elements (a hydraulic-support spring keeps its contact). A non-finite argument is refused
// with a message and changes nothing.
void Blcok_Rotate_Modify_Coord(double angle, const double origin[3], const double axis[3], int32_t groupLow,
                               int32_t groupUp);
void Blcok_Move_Modify_Coord(const double offset[3], int32_t groupLow, int32_t groupUp);
void Blcok_Zoom_Modify_Coord(const double centre[3], double factor, int32_t groupLow, int32_t groupUp);
void Blcok_Shrunken_Modify_Coord(double coefficient, int32_t groupLow, int32_t groupUp);
// Random perturbation within +-amplitude along the named axes ("x", "y", "z"; three letters
// perturb each node on every axis named, two letters keep the element columns along the third
// axis straight). A name with another letter or a repeated one, or a non-finite amplitude or
// bound, is refused with a message and changes nothing; a name of one or of four letters moves
// nothing.
void random_grid_1(const char* directions, double amplitude, double x0, double x1, double y0, double y1,
                   double z0, double z1);
void random_grid_2(const char* directions, double amplitude, int32_t group);
}
