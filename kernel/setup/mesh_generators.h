// Block mesh generators: a rectangle of quadrilaterals, a box of hexahedra, a 2-D ring or disc
// and a 3-D hollow or solid cylinder around the y axis. Each refuses while block elements exist
// or when an argument is out of range (a message box, -1, nothing created); otherwise it builds
// the mesh in its fixed numbering, reports the counts, runs InitElementInformation, pushes the
// mesh to the host and returns 0. Elements whose listed node order is inverted get the kernel's
// orientation in the initialisation.
#pragma once

#include <cstdint>

extern "C" {
int GenBrick2DKernel(double fLengthX, double fLengthY, int32_t iNoX, int32_t iNoY, int32_t iGroup);
int GenBrick3DKernel(double fLengthX, double fLengthY, double fLengthZ, int32_t iNoX, int32_t iNoY,
                     int32_t iNoZ, int32_t iGroup);
int GenCircleKernel(double fRadIn, double fRadOut, int32_t iNoRad, int32_t iNoCir, int32_t iGroup);
int GenCylinderKernel(double fRadIn, double fRadOut, double fHeight, int32_t iNoRad, int32_t iNoCir,
                      int32_t iNoH, int32_t iGroup);
}
