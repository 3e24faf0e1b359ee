// The exported set-up interface of the explosion-gas solver, with C linkage: arrays are a
// pointer and a count, points three doubles. No script object reaches these; programs and
// tests call them. Each returns 0 (SetBoundInfowCondition: the id), or -1 when refused.
//
// Such a program runs the coupled cycle through the drivers of kernel/solver/solve_drivers.h:
// step(n) (and solve, dyna_cycle, SuperCal) returns 0 when its cycles ran, 1 when the kernel
// stopped the run as diverged ("Out of convergence", shown once), -1 when the run preparation
// refused it; Dyna_Solver returns 1 while the run is stopped as diverged, and
// Kernel_Divergence_Cycle (kernel/core/divergence.h) gives the cycle of the stop, 0 without one.
#pragma once

#include <cstdint>

extern "C" {

// A grid of dimension 2 or 3 (any other value: 3) over the lengths with the cell counts; origin
// is the centre of cell 0 (z = 0 in 2-D). Kept cells keep their state.
int GenerateGrid(int32_t dimension, const double* lengths, const int32_t* counts, const double* origin);
// Grid-edge codes x-min, x-max, y-min, y-max, z-min, z-max: 1 reflecting wall, others open.
int SetBoundCondition(int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax, int32_t zMin, int32_t zMax);
// Inflow record id (from 1): on, side 1..6, density, inward speed, pressure, region type 1 (the
// side), 2 (box: 6 values) or 3 (sphere: 4 values).
int SetBoundInfowCondition(int32_t id, int32_t on, int32_t side, double density, double speed,
                           double pressure, int32_t regionType, const double* para, int32_t count);
// Gamma model 1, 2 (density, detonation velocity, heat, gama1, gama2) or 3 (pressure, gamma pairs).
int SetGamaData(int32_t mode, const double* values, int32_t count);

// Shapes over cell centres: a box of three ranges (min, max), a sphere, a cylinder (axis points,
// inner and outer radius; coincident points refused), an x-y polygon of count xyz vertices.
// Gas clouds: flag 1 burnable, 0 not (gas cells only). Solids: flag 0 or 1 (others refused).
int SetGasCloudByByCoord(int32_t flag, const double* x, const double* y, const double* z);
int SetGasCloudBySphere(int32_t flag, const double* centre, double radius);
int SetGasCloudByCylinder(int32_t flag, const double* p1, const double* p2, double r1, double r2);
int SetGasCloudByPolygon(int32_t flag, const double* xyz, int32_t count);
int SetSolidByByCoord(int32_t flag, const double* x, const double* y, const double* z);
int SetSolidBySphere(int32_t flag, const double* centre, double radius);
int SetSolidByCylinder(int32_t flag, const double* p1, const double* p2, double r1, double r2);
int SetSolidByPolygon(int32_t flag, const double* xyz, int32_t count);
// Initial pressure, density and velocity of the gas cells in a shape (the polygon form also of
// solid cells), with the count and volume line.
int InitCondByCoord(double p, double rho, const double* velocity, const double* x, const double* y,
                    const double* z);
int InitCondBySphere(double p, double rho, const double* velocity, const double* centre, double radius);
int InitCondByCylinder(double p, double rho, const double* velocity, const double* p1, const double* p2,
                       double r1, double r2);
int InitCondByPolygon(double p, double rho, const double* velocity, const double* xyz, int32_t count);
// Marks solid every cell whose centre a block element or a particle covers (never clears one).
int InheritSolidFromSolidElem();
// The ignition zone: values density, speed at the rim, pressure; radius and density above 0.
int SetFirePos(const double* centre, double radius, const double* values);

// Cell values by name of the 1-based cell number (see kernel/gas/gas_values.h), and the number
// of the cell nearest to a point (-1 with no cells).
int GetVal(const char* name, int32_t number, int32_t comp, double* value);
int SetVal(const char* name, int32_t number, int32_t comp, double value);
int GetNodeId(const double* point);

}  // extern "C"
