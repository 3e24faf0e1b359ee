// Continuum measures of each particle from its particle-particle contacts: a stress tensor from
// the contact forces and a volumetric and a shear strain from the accumulated contact
// displacements (the block and rigid-face contacts join with their modules). Each pass
// overwrites its six values of every particle; parallel over particles.
//
// The plain step only marks them pending (Mark_Particle_Stress_Pending); they are formed from the
// contacts of that moment when something first reads them. Code that reads Ball::Stress or Strain
// calls Settle_Particle_Stress first; code that changes what they are formed from (contact lists
// and records, radii and types, the store) calls it before the change, so that a later read sees
// the values of the end of the step. With block elements (whose face frames move with the blocks)
// the step forms them at once.
#pragma once

#include <cstdint>

// The plain step's end: stress (unless `stress` is false, under FEM-DEM evolvement) and strain
// are pending, or formed now when block elements exist. Engine thread.
void Mark_Particle_Stress_Pending(bool stress);
// Forms the pending values now. Any thread, also inside a team (the first caller forms them on
// its own thread, the others wait).
void Settle_Particle_Stress();
// Forgets pending values that nobody read: the step that calls it replaces them, or the store
// was replaced whole with its own values. Engine thread.
void Drop_Pending_Particle_Stress();
bool Particle_Stress_Pending();
// Number of times pending values were formed since the program started (for tests).
uint64_t Particle_Stress_Formations();

extern "C" {
// Stress (xx, yy, zz, xy, yz, zx) = -(1 / V0) sum of sym(b x f) over the contacts, with the
// branch vector b = R n to the contact point and V0 the particle's area or volume.
void DEM_Cal_Particle_Stress();
// Strain[0] = (V(R + Sn) - V0) / V0, Strain[1] = Ss / R, with Sn and Ss the mean normal and
// shear contact displacements; the other four 0.
void DEM_Cal_Particle_Strain();
}
