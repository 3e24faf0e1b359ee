// The exported set-up interface of the explosion-gas solver, with C linkage: arrays are a
// pointer and a count, points three doubles. No script object reaches these; programs and
// tests call them. Each returns 0 (SetBoundInfowCondition: the id), or -1 when refused.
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

}  // extern "C"
