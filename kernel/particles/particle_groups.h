// Group numbers of particles by box, hollow cylinder, store-number range, plane, segment,
// circle or the polygon of a named table, and the random split of a group by fractions. The
// cut forms (plane and segment without tolerance, the sphere branches of circle and table) give
// the group to both particles of every bonded contact that crosses the figure. Each operation
// ends by publishing the groups to the host. Engine thread only.
#pragma once

#include <cstdint>
#include <vector>

extern "C" {
int Ball_Set_Group(int32_t group, const double x[2], const double y[2], const double z[2]);
int Ball_Set_Group_Cylinder(int32_t group, double x0, double y0, double z0, double x1, double y1, double z1,
                            double fRad1, double fRad2);
// Particles numbered id1..id2 from 1.
int Ball_Set_Group_By_ID(int32_t group, int32_t id1, int32_t id2);
// The discs inside the table's polygon (x-y plane), or the spheres bonded across it. 0, or -1
// (message, nothing changed) without such a table.
int Ball_Set_Group_By_Table(int32_t group, const char* table);
}

// The normal arrays are scaled to unit length in place.
void Ball_Set_Group_Plane(int32_t group, double normal[3], const double origin[3], double tol);
void Ball_Set_Group_Plane(int32_t group, double normal[3], const double origin[3]);
void Ball_Set_Group_Line(int32_t group, const double P[3], const double Q[3], double tol);
void Ball_Set_Group_Line(int32_t group, const double P[3], const double Q[3]);
void Ball_Set_Group_Circle(int32_t group, double normal[3], const double centre[3], double rad);
// Splits group mainGroup into groups Gmax + 1 .. Gmax + total by the first `total` fractions of
// the list (a draw u goes to the first i with F(i-1) <= u <= F(i)). A total below 1 or above
// the list's length changes nothing (message); fractions not summing to 1 are warned about and
// used as they are. 0, or -1 refused.
int Ball_Group_Random(int32_t total, std::vector<double> fractions, int32_t mainGroup);
