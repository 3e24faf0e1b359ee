// Fragment-flight set-up: the flight parameters and user drag table, the penetration and glue
// targets with their hit lists, the fragment shape, and the shell mass and charge ratio of block
// elements. Process-wide, set on the engine thread between steps and read by the flight step.
// The parameters, the table and the targets live from the load reset to the next; clear-all keeps
// them. The hit lists belong to the particle store they were recorded from: they are emptied
// when the store is cleared or replaced (Flight_Sync_Store).
#pragma once

#include <cstdint>
#include <vector>

struct BlockElement;

struct DragTablePoint {
    double Speed = 0.0;
    double Coeff = 0.0;
};

// One fragment recorded by a penetration target.
struct PeneTargetHit {
    int32_t miID = 0;  // store index from 0
    int32_t miGroup = 0;
    double mfCoord0[3] = {0, 0, 0};
    double mfCoordNew[3] = {0, 0, 0};
    double mfMagVel = 0.0;
    double mfInAngle = 0.0;  // degrees above the horizontal
    double mfMass = 0.0;
};

// A vertical cylinder wall (axis parallel to y through Center) with a height window.
struct TargetCylinder {
    double Center[3] = {0, 0, 0};
    double Rad = 0.0;
    double HLow = 0.0;
    double HUp = 0.0;
};

struct PeneTargetPlate : TargetCylinder {
    std::vector<PeneTargetHit> Hits;  // in recording order
    std::vector<uint8_t> Recorded;    // by store index: 1 once in Hits
};

using GlueTargetPlate = TargetCylinder;

extern double Fly_Air_Density;    // 1.1691 at load
extern double Fly_Ground_Height;  // 0.5 at load
extern int32_t Fly_Drag_Type;     // 1 constant, 2 Mach, 3 Reynolds, 4 user table
extern double Fly_Drag_Para;      // 1.8e-5 at load
extern std::vector<DragTablePoint> Fly_Drag_Table;
extern std::vector<PeneTargetPlate> PeneTargetPlates;
extern std::vector<GlueTargetPlate> GlueTargetPlates;

// Empties every hit list when the particle store was cleared or replaced since the hits were
// recorded. Engine thread.
void Flight_Sync_Store();

// True when the centre lies on the target's wall within FlyPar_Target_Tol (strict) and in its
// height window (inclusive).
bool Flight_In_Target(const TargetCylinder& t, const double centre[3]);

// The drag area of a particle: -1 shape pi r^2 (sphere) or 2 r (disc); 0 and below -1 none;
// 1 and above WindwardArea.
struct Ball;
double Flight_Drag_Area(const Ball& b);

// Whether an element takes part in a shell operation: live, and between the end planes when
// `useEnds` (planes included).
bool Flight_Between_Ends(const double c[3], const double e1[3], const double e2[3]);

extern "C" {
int Ball_Set_AirResistPra(double fDensity, double fHeight, int32_t iDragCoeffType, double GenPara);
// Reads the user table: a count, then that many (speed, coefficient) pairs. 0, or -1 with a
// message (the table is then unchanged).
int Ball_Set_AirResistPraByUdfFILE(double fDensity, double fHeight, int32_t iDragCoeffType, const char* path);
int Ball_Set_PeneCircleTargetPlate(const double centre[3], double frad, double fHLow, double fHUp);
// Appends a glue target (the flight step stops fragments that reach it). 0.
int Ball_Set_GluePlate(const double centre[3], double frad, double fHLow, double fHUp);
int Ball_Set_ShapePara(int32_t iShape, double fEquiR, double fMass, double fEquiArea, int32_t iGrpL,
                       int32_t iGrpU);
int Ball_Fragments_Shape_Correct(double L1, double L2, double L3, int32_t iShape);
double Ball_Cal_Shell_Mass(double fShellDens, int32_t iShellGrpL, int32_t iShellGrpU, const double afEnd1[3],
                           const double afEnd2[3], bool useEnds);
double Ball_Cal_Charge_Ratio(double fDensRatio, int32_t iChargeGrp, const double afEnd1[3],
                             const double afEnd2[3], bool useEnds);
// Natural fragmentation of the shell elements of a group range by the Mott classes. 0, or -1
// with a message for a shell mass that is not finite or more than Fragment_Count_Limit fragments.
int Ball_Gen_Nature_Fragments(double fDensity, int32_t iAverNo, double fMu, double fBegMass, double fMassStep,
                              int32_t iGrpLow, int32_t iGrpUp, const double afEnd1[3], const double afEnd2[3],
                              bool useEnds);
// The same with one class at each mass m0 + i dm; `levels` (not negative) has no effect. 0.
int Ball_Gen_Nature_Fragments_1(double fDensity, int32_t iAverNo, double fMu, double fBegMass,
                                double fMassStep, int32_t levels, int32_t iGrpLow, int32_t iGrpUp,
                                const double afEnd1[3], const double afEnd2[3], bool useEnds);
}

// A Mott mass class: count fragments of one mass and radius.
struct FragmentClass {
    int64_t Count = 0;
    double Mass = 0.0;
    double Rad = 0.0;
};
// The most fragments one natural fragmentation creates; beyond it the call is refused.
inline constexpr int64_t Fragment_Count_Limit = 10000000;
// The classes of the two rules for a shell mass M; empty, with *tooMany set, beyond the limit.
std::vector<FragmentClass> Mott_Classes(double M, double rho, int32_t N0, double mu, double m0, double dm,
                                        bool* tooMany = nullptr);
std::vector<FragmentClass> Mott_Classes_Single(double M, double rho, int32_t N0, double mu, double m0,
                                               double dm, bool* tooMany = nullptr);
