// Rayleigh damping of block elements and the element coefficients it reads.
#pragma once

#include <cstdint>

#include "kernel/core/team_size.h"

// When If_Cal_Rayleigh is 1, adds the Rayleigh damping force of every live, non-rigid element
// with a model into its nodes' InternalForce (Solid_Cal_Mode 1 by sub-cells, 2 whole element).
// The element loop runs on the workers above Rayleigh_Damp_Parallel_Min elements; the node
// additions are atomic only while more than one thread runs it.
void Cal_Rayleigh_Damp();
inline constexpr long Rayleigh_Damp_Parallel_Min = 2 * kelmor::Team_Heavy_Items - 1;

// With If_Bulk_Nolinear 1 the damping stress takes the bulk K / max(1 + r, 0.001) at the
// volumetric rate r = beta div v below 0: the largest such factor over the elements (and their
// sub-cells) in the last Cal_Rayleigh_Damp, and the one of the nodes' current velocities. 1
// where nothing raises it.
extern double Rayleigh_Bulk_Raise_Seen;
double Rayleigh_Bulk_Raise_Of_Velocities();

// Element coefficients from the inputs of a Rayleigh damping condition: option 1 stores the
// two numbers as given (RayleighDampK, RayleighDampM); option 2 reads a damping ratio xi and a
// frequency f in hertz: RayleighDampK = xi / (2 pi f), RayleighDampM = 2 pi f xi.
// Returns false for another option and leaves the outputs alone.
bool Rayleigh_Damp_Coefficients(int32_t option, double first, double second, double* dampK, double* dampM);
