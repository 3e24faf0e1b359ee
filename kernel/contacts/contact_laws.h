// Interface force laws of contact springs. Each law takes the spring, the target face frame R
// (rows tangent 1, tangent 2, outward normal; row-major) and the local relative displacement
// increment du (s1, s2, n; n > 0 opening), updates the spring's force, accumulated
// displacements, strengths and failure history, and returns the force on the own node in
// global axes. A law writes only its own spring; laws run on the OpenMP workers.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/contacts/interface_models.h"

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

// The interface laws as one table indexed by model code: codes 0 .. Interface_HydroSupport at
// their index, then Interface_Custom; a code without a law has the one of zero force that changes
// nothing. Slot: the user-law library's interface law, read by the Custom law; filled once.
using SpringLawFn = void (*)(ContactSpring* s, const double R[9], const double du[3], double out[3]);
using UserInterfaceLawFn = bool (*)(int32_t springId, const double dispInc[3], double dispAcc[3],
                                    const bool* failedBefore, const double* halfArea, const double* timeStep,
                                    double force[3], int32_t* failType, bool* strengthLoss,
                                    double userState[6]);
struct InterfaceLaw {
    int32_t Code = -1;
    const char* Name = nullptr;  // the model's name in scripts
    SpringLawFn Law = nullptr;
    UserInterfaceLawFn Slot = nullptr;
};
inline constexpr int32_t Interface_Custom_Index = Interface_HydroSupport + 1;
inline constexpr int32_t Interface_Law_Count = Interface_Custom_Index + 1;
extern InterfaceLaw Interface_Law_Table[Interface_Law_Count];

[[gnu::always_inline]] inline const InterfaceLaw& Interface_Law(int32_t code) {
    const int32_t index = static_cast<uint32_t>(code) <= static_cast<uint32_t>(Interface_HydroSupport) ? code
                          : code == Interface_Custom ? Interface_Custom_Index
                                                     : 0;
    return Interface_Law_Table[index];
}

// Fills the slot of the law of code (the user law's only); a second fill, or a code without a
// slot, aborts (a programming error, at load).
void Register_Interface_Law_Slot(int32_t code, UserInterfaceLawFn slot);
// Tests only: puts slot in the user law's slot without the once-only check (null empties it)
// and returns what was there, for the test to put back.
UserInterfaceLawFn Replace_Interface_Law_Slot_For_Test(UserInterfaceLawFn slot);

// The law of the spring's Model.
[[gnu::always_inline]] inline void Spring_Force_Law(ContactSpring* s, int32_t model, const double R[9],
                                                    const double du[3], double out[3]) {
    Interface_Law(model).Law(s, R, du, out);
}

// Hydraulic-support material (entry N-1 of its table): stiffnesses per area, stress levels and
// the support pre-pressure.
struct HydroSupportMaterial {
    // The values of an entry made by growing the table before it is defined.
    double K0 = 2e10, G0 = 2e10, K1 = 280000000.0, K2 = 500000000.0;
    double P1 = 33000000.0, P2 = 50000000.0, P3 = 60000000.0, PreP = 0.0;
    uint8_t Defined = 0;
};
// The material table's entries; empty until the material tables are built.
extern std::vector<HydroSupportMaterial> HydroSupportMat;

// The interface law of the user-law library (model 1024), called from the workers: spring id,
// du (local), accumulated displacements already including du, has-failed flag, strength area,
// time step, local force (in and out), failure state (in and out), strength-lost flag (false on
// entry), six state values. Returns false, calling nothing, when no library is loaded. The
// Custom law's slot (Register_Interface_Law_Slot); null until the user-law module fills it.

// Shows the missing-library message queued by the Custom law on the workers, once; called by
// the contact step after its loop.
void Spring_Law_Report_Missing_User_Law();

// Characteristic length of idealMC, SSMC and SRBMC; time step of the rate laws.
double Interface_Char_Length();
double Interface_Law_Time_Step();
