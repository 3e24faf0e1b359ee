// A static water table: every node of the live, modelled elements of a group range that lies
// below the level gets the hydrostatic pore pressure of its depth in PoreP, and with pore
// seepage on the saturation 1.01. The level comes from a polyline of heights over x for planar
// models (first element a triangle or quadrilateral) or from a "QarnGrid" surface grid over
// x, y otherwise. A one-time set-up: nothing is kept and nothing acts per cycle.
#pragma once

#include <cstdint>

extern "C" {

// 0 when done (also without elements); -1 after a message when the file cannot be read or is
// not a usable polyline or surface grid. A refusal changes no node.
int SetFluidLevel(const char* strFileName, double fDensity, double fGravity, int32_t GrpLow, int32_t GrpUp);

}  // extern "C"
