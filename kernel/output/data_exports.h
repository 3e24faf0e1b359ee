// Text exports of the block model for analysis outside the system: element tables by group or
// box, interface tables by group pair, plane or table polygon, the spring report, a node quantity
// sampled along a line, the secondary-blast statistics, and the binary material snapshot.
// Everything runs on the engine thread between calculations and only reads the model (the
// snapshot reader writes material values); a file that cannot be created is reported and nothing
// is written.
#pragma once

#include <cstdint>
#include <string>

extern "C" {

// One row of 20 columns per live element of the group range [low, high].
void print_block_data_group(int32_t low, int32_t high, const char* path);
// The same for the live elements whose centroid lies in the box, bounds included.
void print_block_data_coord_range(const double x[2], const double y[2], const double z[2], const char* path);
// The interface spring report: every active spring, then every edge spring.
void print_spring_information(const char* path);

// Samples the node quantity at n points from p1 to p2 (n = 1: p1 alone) and appends them to
// "LineData.txt" in the current folder. An unknown quantity is refused once, up front.
void Export_Line_Data_To_File(const char* name, const double p1[3], const double p2[3], int32_t n);

// "SecondaryBlast <anything>": the damage statistics of groups 1 to 4 and the monitor histories
// in Result/SecondaryBlastData.dat. 0, or -1 for an unknown keyword or a file not written.
int OutPutForSpecialApp(const char* command);

// The material block of every live element outside the free field and five values of every
// active spring, raw little-endian doubles. The reader refuses a file whose length does not fit
// the model (and changes nothing).
int MaterialSnapshot_Write(const char* path);
int MaterialSnapshot_Read(const char* path);

}  // extern "C"

// Interface tables of the active springs between groups i and j (either order), on the plane
// |(X0 - origin) . normal| < tol, or inside the polygon of the named table (x-y, by a crossing
// count, the same on every run).
void print_spring_data_group(int32_t groupI, int32_t groupJ, const char* path);
void print_spring_data_group(const double normal[3], const double origin[3], double tol, const char* path);
void print_spring_data_group(const char* tableName, const char* path);

struct ContactSpring;

// The table values of a spring: its area value; the local stresses of its force in its target
// face's frame (shear 1, shear 2, normal), per half the area value (a hydraulic-support spring:
// forces, the normal one with the support's pre-pressure), false and nothing written while it is
// not in contact with a target face; the tension and shear damage factors.
double Spring_Area_Value(const ContactSpring* spring);
bool Spring_Local_Stresses(const ContactSpring* spring, double out[3]);
void Spring_Damage_Factors(const ContactSpring* spring, double& tension, double& shear);

// True when (x, y) lies inside the closed polygon of the points (x, y) taken in order, by the
// crossing number of a horizontal ray; a point on an edge counts as inside.
bool Point_In_Polygon_2D(const double* xs, const double* ys, std::size_t count, double x, double y);
