// The particle creators: single particles, lines, circles, simple and staggered lattices in a
// box or a hollow cylinder, and random packing in a box. Each appends to Balls, refuses
// impossible arguments before placing anything (message box, -1) and ends with the creation
// epilogue. Engine thread only.
#pragma once

#include <cstdint>

// The radius-driven contact tolerance: with If_ContTol_Auto_C on, Contact_Detect_Tol is lowered
// to 0.01 rad when that is smaller.
void Ball_Limit_Tolerance_By_Radius(double rad);
// The creation epilogue: summary line (the message pair of the random, file and block
// creators when pairText, else the lattice text), cell mapping, initial contacts, host push.
void Ball_Creation_Epilogue(bool pairText);

extern "C" {
int Ball_SingleCreat(int32_t group, int32_t type, double rad, const double centre[3]);
int Ball_LineCreat(int32_t group, int32_t type, int32_t totalP, const double p1[3], const double p2[3]);
int Ball_CircleCreat(int32_t group, int32_t type, double rad, int32_t totalNo, const double origin[3],
                     const double normal[3], double circleRad);
int Ball_RegularCreat(int32_t group, int32_t type, double rad, const double x[2], const double y[2],
                      const double z[2]);
int Ball_RegularCreat_Cylinder(int32_t group, int32_t type, double rad, const double end1[3],
                               const double end2[3], double fRad1, double fRad2);
int Ball_CrossCreat(int32_t group, int32_t type, double rad, const double x[2], const double y[2],
                    const double z[2]);
int Ball_CrossCreat_Cylinder(int32_t group, int32_t type, double rad, const double end1[3],
                             const double end2[3], double fRad1, double fRad2);
// Random packing of totalNo particles with radii in radmin..radmax, overlapping by at most
// embed, in the box; ends after 20000 rejections in a row or on a break. 0 done, -1 refused.
int Ball_Creat(int32_t totalNo, int32_t group, int32_t type, double radmin, double radmax, double embed,
               const double x[2], const double y[2], const double z[2]);
// Random packing with centres in the hollow cylinder end1-end2 of radii min(fRad1, fRad2)..fRad2.
int Ball_Creat_Cylinder(int32_t totalNo, int32_t group, int32_t type, double radmin, double radmax,
                        double embed, const double end1[3], const double end2[3], double fRad1, double fRad2);
// Random packing in the box with radii from the law "uniform", "normal" or "weibull" (pra1, pra2),
// at least 1e-8; ends when one radius finds no place in 20000 positions. -1 for another law.
int Ball_Creat_Super(int32_t totalNo, int32_t group, int32_t type, const char* randomName, double pra1,
                     double pra2, double embed, const double x[2], const double y[2], const double z[2]);
// The packing of Ball_Creat without the tolerance rule and the epilogue (seed particles).
int Ball_Creat_Random_In_Box(int32_t totalNo, int32_t group, int32_t type, double radmin, double radmax,
                             double embed, const double x[2], const double y[2], const double z[2]);
}
