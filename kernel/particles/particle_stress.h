// Continuum measures of each particle from its particle-particle contacts: a stress tensor from
// the contact forces and a volumetric and a shear strain from the accumulated contact
// displacements (the block and rigid-face contacts join with their modules). Each pass
// overwrites its six values of every particle; parallel over particles.
#pragma once

extern "C" {
// Stress (xx, yy, zz, xy, yz, zx) = -(1 / V0) sum of sym(b x f) over the contacts, with the
// branch vector b = R n to the contact point and V0 the particle's area or volume.
void DEM_Cal_Particle_Stress();
// Strain[0] = (V(R + Sn) - V0) / V0, Strain[1] = Ss / R, with Sn and Ss the mean normal and
// shear contact displacements; the other four 0.
void DEM_Cal_Particle_Strain();
}
