// The setters of time-history loads by box, cylinder, group range and the current selection.
// Each appends one record (Dyna*Bounds) to the table of its quantity, "velocity", "force" or
// "face_force", with its targets chosen once, now: nodes whose Coord lies in the box (bounds
// inclusive, not sorted) or passes the cylinder test, loadable faces whose centroid does, or
// the entries of the current selection (node sets: each node once; face sets: each entry,
// repeats kept). The group setters take the loadable faces of the elements whose group lies in
// a range (not sorted), optionally only those whose outward normal n passes |n . d - 1| <=
// tolerance, and of those the faces whose centroid, or the nodes (each once, in node-vector
// order) whose Coord, lie in a box. Result 0 when done, -1 when refused after a message (an
// unknown quantity name, a time-history file that cannot be read, a wrong or missing
// selection); a refusal appends nothing and prints no finishing text. Engine thread, between
// cycles.
#pragma once

extern "C" {

int SetDynamicSinValue(const char* name, int if_set, const double coeff[3], double fKesai, double fAmp,
                       double fCycle, double fIniPhase, double fBegTime, double fFinTime, const double x[2],
                       const double y[2], const double z[2]);
int SetDynamicLineValue(const char* name, int if_set, const double coeff[3], double fT0, double fV0,
                        double fT1, double fV1, const double x[2], const double y[2], const double z[2]);
int SetDynamicFileValue(const char* name, int if_set, const double coeff[3], const char* fname,
                        const double x[2], const double y[2], const double z[2]);

int SetDynamicSinValueByCylinder(const char* name, int if_set, const double coeff[3], double fKesai,
                                 double fAmp, double fCycle, double fIniPhase, double fBegTime,
                                 double fFinTime, const double fEnd1[3], const double fEnd2[3], double fRad1,
                                 double fRad2);
int SetDynamicLineValueByCylinder(const char* name, int if_set, const double coeff[3], double fT0, double fV0,
                                  double fT1, double fV1, const double fEnd1[3], const double fEnd2[3],
                                  double fRad1, double fRad2);
int SetDynamicFileValueByCylinder(const char* name, int if_set, const double coeff[3], const char* fname,
                                  const double fEnd1[3], const double fEnd2[3], double fRad1, double fRad2);

int SetDynamicSinValueBySel(const char* name, int if_set, const double coeff[3], double fKesai, double fAmp,
                            double fCycle, double fIniPhase, double fBegTime, double fFinTime);
int SetDynamicLineValueBySel(const char* name, int if_set, const double coeff[3], double fT0, double fV0,
                             double fT1, double fV1);
int SetDynamicFileValueBySel(const char* name, int if_set, const double coeff[3], const char* fname);

// nGrp: group range; fCoord: x0, x1, y0, y1, z0, z1; fDir: switch (off below 1e-20 in
// magnitude), direction x, y, z (not normalised), tolerance.
int SetDynamicSinValueByGroupCoordDirection(const char* name, int if_set, const double coeff[3],
                                            double fKesai, double fAmp, double fCycle, double fIniPhase,
                                            double fBegTime, double fFinTime, const int nGrp[2],
                                            const double fCoord[6], const double fDir[5]);
int SetDynamicLineValueByGroupCoordDirection(const char* name, int if_set, const double coeff[3], double fT0,
                                             double fV0, double fT1, double fV1, const int nGrp[2],
                                             const double fCoord[6], const double fDir[5]);
int SetDynamicFileValueByGroupCoordDirection(const char* name, int if_set, const double coeff[3],
                                             const char* fname, const int nGrp[2], const double fCoord[6],
                                             const double fDir[5]);

}  // extern "C"
