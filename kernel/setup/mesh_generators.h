// Block mesh generators: a rectangle of quadrilaterals, a box of hexahedra, a 2-D ring or disc
// and a 3-D hollow or solid cylinder around the y axis. Each refuses while block elements exist
// or when an argument is out of range (a message box, -1, nothing created); otherwise it builds
// the mesh in its fixed numbering, reports the counts, runs InitElementInformation, pushes the
// mesh to the host and returns 0. Elements keep the node order listed here, also where it is the
// mirror image of the kernel's (see BlockElement::Mirrored).
#pragma once

#include <cstdint>

// Internal generators that no command calls, with no checks of their arguments (only the refusal
// while block elements exist, -1): the rectangle of GenBrick2DKernel in group 1, and a 2-D slope of
// quadrilaterals in group 1, a base [0, a + b + c] x [0, d] (na columns over a, nb over b + c, ny rows) under
// a trapezoid whose slope face runs from (a, d) to (a + b, d + e) (nb columns, nh levels). Both report every
// element type's count, initialise the elements, push nothing to the host and return 0.
int Gen_Rect_Grid_2D(double lx, double ly, int32_t nx, int32_t ny);
int Gen_Slope_Grid_2D(double a, double b, double c, double d, double e, int32_t na, int32_t nb, int32_t ny,
                      int32_t nh);

extern "C" {
int GenBrick2DKernel(double fLengthX, double fLengthY, int32_t iNoX, int32_t iNoY, int32_t iGroup);
int GenBrick3DKernel(double fLengthX, double fLengthY, double fLengthZ, int32_t iNoX, int32_t iNoY,
                     int32_t iNoZ, int32_t iGroup);
int GenCircleKernel(double fRadIn, double fRadOut, int32_t iNoRad, int32_t iNoCir, int32_t iGroup);
int GenCylinderKernel(double fRadIn, double fRadOut, double fHeight, int32_t iNoRad, int32_t iNoCir,
                      int32_t iNoH, int32_t iGroup);
}
