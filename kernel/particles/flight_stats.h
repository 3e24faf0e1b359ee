// Statistics of a fragment flight, written after or during the flight: penetration-target hits
// and densities ("TargetPlateInfo_%d.txt"), the ground grid ("GroundTargetInfo.dat" and the
// Tecplot quadrilateral file "GroundTarget_Tec.dat") and ground rings ("GroundStatiInfo.dat").
// Files go to the kernel's working folder (the current folder when none is set), replaced when
// they exist; a file that cannot be created is skipped. Engine thread; they change nothing else.
#pragma once

#include <cstdint>

extern "C" {
// 0, or -1 with a message when a target has a height window of zero (its band has no area).
int Ball_Export_PeneCircleTargetPlateInfo(double fFlyAngle, double fCriEnergy, double fEffectDens,
                                          int32_t exportFlag);
// 0, or -1 with a message for a grid of no or too many cells.
int Ball_FlyInfoExport(double fCriE, const double x[2], const double y[2], const double z[2],
                       const int32_t div[3], const double fTargetB[2], int32_t iGrpL, int32_t iGrpU,
                       int32_t exportFlag);
// 0, or -1 with a message for rings of no width or no ring.
int Ball_InfoCircleOutput(const double centre[3], double fRadBegin, double fRadStep, int32_t iRadNo,
                          const int32_t groups[2]);
}
