// Node velocity fixity: the commands that set and clear IfFixVel / FixedVel of block nodes by
// region, by group interface, by free boundary faces, by the current selection and
// automatically on the bottom and lateral boundaries. They write only those node fields
// (FixBySel also Velocity); node motion reads them every cycle. Engine thread, between runs.
//
// Region bounds: box overloads test Coord0 (fix sorts each pair and honours the axis letters,
// free takes x, y, z in order unsorted); cylinder, plane and coordinate range test Coord; all
// bounds are inclusive except the plane, which is strict.
#pragma once

// Overloads share one name (C++ linkage).
void fix(const char* direction, double value, const char* regionLabel, char axis1, double low1, double up1,
         char axis2, double low2, double up2, char axis3, double low3, double up3);
void fix(const char* direction, double value, double x1, double y1, double z1, double x2, double y2,
         double z2, double r1, double r2);
void fix(const char* direction, double value, const double normal[3], const double origin[3],
         double tolerance);
void fix(const char* direction, double value, const char* regionAxis, double low, double up);

void free(const char* direction, const char* regionLabel, char axis1, double low1, double up1, char axis2,
          double low2, double up2, char axis3, double low3, double up3);
void free(const char* direction, double x1, double y1, double z1, double x2, double y2, double z2, double r1,
          double r2);
void free(const char* direction, const double normal[3], const double origin[3], double tolerance);
void free(const char* direction, const char* regionAxis, double low, double up);

extern "C" {

// Fixes the nodes of faces of group g1 against group g2 (g2 = 0: g1's free faces; g2 = g1: also
// faces between elements of g1).
void fix_by_group(const char* direction, double value, int group1, int group2);
// Fixes the nodes of free faces whose centroid lies in [x0, x1] x [y0, y1] x [z0, z1].
void fix_doundary(const char* direction, double value, const double xRange[2], const double yRange[2],
                  const double zRange[2]);
// Per axis flag: 1 fix at the value, -1 free and set the velocity to the value, 0 unchanged.
// 0 done, -1 refused (no current set or a set of another type).
int FixBySel(int xFlag, int yFlag, int zFlag, double xValue, double yValue, double zValue);
// Fixes z on bottom faces (n_z <= tol - 1), x and y on side faces (|n_z| <= tol) of the free
// boundary, carried across linked interfaces. 0 done, -1 on a node number mismatch.
int FixAuto(double tolerance);

}  // extern "C"
