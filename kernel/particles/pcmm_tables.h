// Diagnostic tables of particles, which no pass calls: the PCMM triangles as a block-mesh list
// file ("PSEM_AnsysToZOZI.dat", in the working folder) and, for a group range, a box or a hollow
// cylinder, the particle states followed by their failed particle-particle contacts. Lines end
// in CR LF; text is UTF-8. A file that cannot be created is skipped. Engine thread; they change
// nothing in the model.
#pragma once

#include <cstdint>

void Ball_Export_PCMM_Mesh();
void Ball_Export_Info_ByGroup(int32_t groupLow, int32_t groupHigh, const char* path);
void Ball_Export_Info_ByCoord(const double x[2], const double y[2], const double z[2], const char* path);
void Ball_Export_Info_ByCylinder(double x1, double y1, double z1, double x2, double y2, double z2,
                                 double radius1, double radius2, const char* path);
