// Statistical rock mass, model code 20: intact rock cut by up to three statistical joint sets,
// made more compliant in the directions the sets face by a flat-crack compliance that depends
// on whether each set is open, closed and sliding, or closed and stuck. Each update also gives
// directional moduli with their rating, a failure probability and strength figures, and, when
// switched on, plastic corrections of the rock and of every joint plane.
//
// One record per entry of Elem_Vector, in that order (the element of Id i has record i - 1),
// kept in StaRockJointMat_Table. The joint setter of the model set-up brings the table to the
// element count and fills it; the clear-all and the reset to load values empty it. A record is
// written by the setter on the engine thread and by the update of its own element on the worker
// that owns that element.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/blocks/stress_update.h"

struct StaRockJointMat {
    double Rock[6] = {};  // K, G, c, phi (degrees), T, psi (degrees)
    // Per set: dip direction, dip angle, density, radius, cohesion, friction angle (degrees).
    double JointOrient[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    double JointSize[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    double JointStrength[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    double SetNormal[3][3] = {};  // per set: unit normal
    double SetDensity[3] = {}, SetRadius[3] = {}, SetCohesion[3] = {}, SetFriction[3] = {};
    double SetPlaneStrength[3] = {}, SetPlaneSlope[3] = {}, SetStrengthLine[3] = {}, SetSizeTerm[3] = {};
    double SetNormalStress2[3] = {}, SetShearStress2[3] = {}, SetOpen[3] = {}, SetShearCompliance[3] = {};
    double SetNormalStress[3] = {}, SetShearStress[3] = {};
    double ComplianceIso[3] = {};  // 1/E, -nu/E, (1 + nu)/(2E)
    double CrackCompliance = 0.0;  // 16 (1 - nu^2) / (pi E)
    double LastJointShearStrength = 0.0;
    double YoungModulus = 0.0, PoissonRatio = 0.0;
    double LastSlideFraction = 0.0, LastOpen = 0.0;
    double HalfAngle = 0.0;  // radians
    double Ucs = 0.0, UcsSmall = 0.0;
    double DirModulus[3] = {};  // x, y, z in units of 1e9
    double Rating[3] = {};
    double StrengthExcess = 0.0, LateralFigure = 0.0, RatioFigure = 0.0, FailureProbability = 0.0;
    double JointFrame[3][3][3] = {};  // per set: rows t1, t2, n
    int32_t JointCount = -1;
    int32_t Failed = 0;
};

extern std::vector<StaRockJointMat> StaRockJointMat_Table;

// Empties the table (clear-all, reset to load values).
void StaRock_Clear_Records();

// Joint sets of six values each (dip direction, dip angle, density, radius, cohesion, friction
// angle). A count of 0 or above 3 shows "Joint number in statistical rock mass model should
// onldy be 1-3." and returns -1 with the record unchanged; otherwise 0.
int StaRock_Set_Joint_Sets(StaRockJointMat& r, const double* sets, int32_t count);
int StaRock_Set_Rock_Param(StaRockJointMat& r, double bulk, double shear, double cohesion, double friction,
                           double tension, double dilation);
// E, nu, the compliances, the strength constants and the set normals and frames.
int StaRock_Derive_Constants(StaRockJointMat& r);

// One stress point: strain += de; stress += inverse(C) de with the compliance C of the rock and
// its sets at the stress before the step; the figures of the record. Returns -1 (stress kept)
// when C is singular, else 0. plasticStrain is the element's, divided by subCells in sub-cell
// mode; modelState[0] records the first failure of the point (1 tension, 2 shear).
int StaRock_Stress_Update(StaRockJointMat& r, const double de[6], double strain[6], double stress[6],
                          double plasticStrain[6], FailCounters& counters, double subCells,
                          double modelState[6]);

// Value 1 to 39 of the record (see the element values); 0 for any other index.
double StaRock_Get_Param(const StaRockJointMat& r, int index);

extern "C" {
// Gives every live element of Elem_Vector within the group range its record from the joint
// sets (count sets of six values) and its intact material values. Returns 0, or -1 with a
// message (joint count, or material values not yet set); records filled before stay.
int SetStaRockJointProperty_Vey(const double* sets, int32_t count, int32_t groupLow, int32_t groupUp);
}
