// Groups and rigid elements: the group setters by length, id, box, plane, cylinder, group range,
// plastic strain, plane cut, segment, disc and the current selection; the random and patterned
// groupings; and the setters that make elements rigid or release them. Engine thread; the
// segment and disc setters run their element loop on the OpenMP workers.
#pragma once

#include <cstdint>

struct BlockElement;

// The host exchange's group upload is the hook Set_Group_To_Host, filled by the host link.

extern "C" {
int Group_1(int32_t group, double lenLow, double lenUp);
int Group_2(int32_t group, int32_t idLow, int32_t idUp);
int Group_3(int32_t group, const double xRange[2], const double yRange[2], const double zRange[2]);
int Group_4(int32_t group, double normal[3], const double origin[3], int32_t ifAbove);
int Group_5(int32_t group, double x0, double y0, double z0, double x1, double y1, double z1, double rad1,
            double rad2);
int Group_By_GroupName(int32_t group, int32_t groupLow, int32_t groupUp);
int Group_By_PlasticStrain(int32_t group, double low, double up);
int Group_7(int32_t group, const double normal[3], const double origin[3], int32_t groupLow, int32_t groupUp);
// Live elements whose centroid lies in the x-y polygon of the named table; -1, after the message
// box, when no table has that name (nothing changed).
int Group_6(int32_t group, const char* tableName);
int Group_By_Line(int32_t group, const double p0[3], const double p1[3], double tol);
int Group_By_Circle(int32_t group, double radius, const double centre[3], double normal[3]);
int Group_By_Sel(int32_t group);
void random_block_group_1(int32_t count, const double* fractions, int32_t mainGroup);
void random_block_group_cell_ball(int32_t mainGroup);
void Stiff_Wall_1(int32_t group);
void UnStiff_Wall_1(int32_t group);
void Stiff_Wall_2(const double xRange[2], const double yRange[2], const double zRange[2]);
void UnStiff_Wall_2(const double xRange[2], const double yRange[2], const double zRange[2]);
}

// The number above the largest group (1 without groups), and whether `count` new groups
// numbered from it stay within 32-bit numbers (false after a message box).
int32_t Largest_Group();
bool New_Groups_Fit(int64_t count);

// The characteristic length of an element: the smallest node-to-face-plane distance (faces not
// containing the node) and node-to-node distance.
double Elem_Characteristic_Length(const BlockElement* elem);
