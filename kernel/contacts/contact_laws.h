// Interface force laws of contact springs. Each law takes the spring, the target face frame R
// (rows tangent 1, tangent 2, outward normal; row-major) and the local relative displacement
// increment du (s1, s2, n; n > 0 opening), updates the spring's force, accumulated
// displacements, strengths and failure history, and returns the force on the own node in
// global axes. A law writes only its own spring; laws run on the OpenMP workers.
#pragma once

#include <cstdint>
#include <vector>

struct ContactSpring;

void Spring_Law_Linear(ContactSpring* s, const double R[9], const double du[3], double out[3]);
void Spring_Law_BrittleMC(ContactSpring* s, const double R[9], const double du[3], double out[3]);
void Spring_Law_IdealMC(ContactSpring* s, const double R[9], const double du[3], double out[3]);
void Spring_Law_SSMC(ContactSpring* s, const double R[9], const double du[3], double out[3]);
void Spring_Law_SSDM(ContactSpring* s, const double R[9], const double du[3], double out[3]);
void Spring_Law_SRBMC(ContactSpring* s, const double R[9], const double du[3], double out[3]);
void Spring_Law_EPSFM(ContactSpring* s, const double R[9], const double du[3], double out[3]);
void Spring_Law_FracE(ContactSpring* s, const double R[9], const double du[3], double out[3]);
void Spring_Law_ETSFM(ContactSpring* s, const double R[9], const double du[3], double out[3]);
void Spring_Law_IndiFS(ContactSpring* s, const double R[9], const double du[3], double out[3]);
void Spring_Law_RSFM(ContactSpring* s, const double R[9], const double du[3], double out[3]);
void Spring_Law_HydroSupport(ContactSpring* s, const double R[9], const double du[3], double out[3]);
void Spring_Law_Custom(ContactSpring* s, const double R[9], const double du[3], double out[3]);

// The law of the spring's Model; a code without a law gives zero force and changes nothing.
[[gnu::always_inline]] inline void Spring_Force_Law(ContactSpring* s, int32_t model, const double R[9],
                                                    const double du[3], double out[3]) {
    switch (model) {
        case 1:
            Spring_Law_Linear(s, R, du, out);
            return;
        case 2:
            Spring_Law_BrittleMC(s, R, du, out);
            return;
        case 3:
            Spring_Law_IdealMC(s, R, du, out);
            return;
        case 4:
            Spring_Law_SSMC(s, R, du, out);
            return;
        case 5:
            Spring_Law_SSDM(s, R, du, out);
            return;
        case 6:
            Spring_Law_SRBMC(s, R, du, out);
            return;
        case 7:
            Spring_Law_EPSFM(s, R, du, out);
            return;
        case 8:
            Spring_Law_FracE(s, R, du, out);
            return;
        case 9:
            Spring_Law_ETSFM(s, R, du, out);
            return;
        case 10:
            Spring_Law_IndiFS(s, R, du, out);
            return;
        case 11:
            Spring_Law_RSFM(s, R, du, out);
            return;
        case 20:
            Spring_Law_HydroSupport(s, R, du, out);
            return;
        case 1024:
            Spring_Law_Custom(s, R, du, out);
            return;
        default:
            out[0] = out[1] = out[2] = 0.0;
            return;
    }
}

// Hydraulic-support material (entry N-1 of its table): stiffnesses per area, stress levels and
// the support pre-pressure.
struct HydroSupportMaterial {
    double K0 = 0.0, G0 = 0.0, K1 = 0.0, K2 = 0.0;
    double P1 = 0.0, P2 = 0.0, P3 = 0.0, PreP = 0.0;
    uint8_t Defined = 0;
};
// The material table's entries; empty until the material tables are built.
extern std::vector<HydroSupportMaterial> HydroSupportMat;

// The interface law of the user-law library (model 1024), called from the workers: spring id,
// du (local), accumulated displacements already including du, has-failed flag, strength area,
// time step, local force (in and out), failure state (in and out), strength-lost flag (false on
// entry), six state values. Returns false, calling nothing, when no library is loaded. Null
// until the user-law module sets it.
using UserInterfaceLawFn = bool (*)(int32_t springId, const double dispInc[3], double dispAcc[3],
                                    const bool* failedBefore, const double* halfArea, const double* timeStep,
                                    double force[3], int32_t* failType, bool* strengthLoss,
                                    double userState[6]);
extern UserInterfaceLawFn Spring_User_Interface_Law;

// Shows the missing-library message queued by the Custom law on the workers, once; called by
// the contact step after its loop.
void Spring_Law_Report_Missing_User_Law();

// Characteristic length of idealMC, SSMC and SRBMC; time step of the rate laws.
double Interface_Char_Length();
double Interface_Law_Time_Step();
