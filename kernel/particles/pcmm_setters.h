// The PCMM settings of particles: the continuum model code, the moduli and viscosity, and the
// non-reflecting edges of the PCMM elements. Engine thread only; no message is shown.
#pragma once

#include <cstdint>

// PcmmModel = code, any value, for a group range or a box (current centre, bounds included).
void Ball_PSEM_Set_Model(int32_t code, int32_t groupL, int32_t groupU);
void Ball_PSEM_Set_Model(int32_t code, const double x[2], const double y[2], const double z[2]);
// Under Particle_Cal_Type 2 only: BulkModulus = K, ShearModulus = max(G, 0.001), Viscosity = V
// for the group range. Returns the number of particles changed.
int Ball_PSEM_Set_Prop(double K, double G, double V, int32_t groupL, int32_t groupU);
// Marks the PCMM element edges whose midpoint (of the reference centres) lies in the box as
// non-reflecting, and switches the quiet-edge forces on when one was marked. Returns 0.
int Ball_PSEM_Apply_No_Reflection(const double x[2], const double y[2], const double z[2]);
