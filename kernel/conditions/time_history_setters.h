// The setters of time-history loads by box, cylinder and the current selection. Each appends
// one record (Dyna*Bounds) to the table of its quantity, "velocity", "force" or "face_force",
// with its targets chosen once, now: nodes whose Coord lies in the box (bounds inclusive, not
// sorted) or passes the cylinder test, loadable faces whose centroid does, or the entries of
// the current selection (node sets: each node once; face sets: each entry, repeats kept).
// Result 0 when done (also after an unknown quantity name, which appends nothing), -1 when
// refused (a time-history file that cannot be read, a wrong selection). A refusal appends
// nothing. Engine thread, between cycles.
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

}  // extern "C"
