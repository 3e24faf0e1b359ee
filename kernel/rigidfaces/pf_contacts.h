// Contacts of particles with rigid faces: the search that creates a PFContact record for every
// particle near a face (its centre projecting into the face, near a shrunk vertex, or, for a
// sphere, near a polygon edge), the renewal that refreshes or drops the records, and the force
// pass with its three laws (linear, brittle and ideal Mohr-Coulomb) and normal damping. Each
// pass runs in parallel over the particles and writes only the particle it visits and its own
// records, so no addition is shared between threads. The faces receive no reaction: their load
// is the sum of the records' forces (the "rg_p" monitor values). Engine thread.
#pragma once

#include <cstdint>

struct RigidFaceSet;

// New records for the particle-face pairs within reach that have none. 0.
int RigidFace_Find_PF_Contact(RigidFaceSet& set);
// Weights and frames of the records that still hold; the others removed. 0.
int RigidFace_Update_PF_Contact(RigidFaceSet& set);

// Elastic energy held by the particles' face contacts (their stored forces on the face's
// stiffness); -1 while a face moves or carries a belt, whose work on the particles is not counted.
double RigidFace_Particle_Energy();

extern "C" {
// With particles and faces: new records are no longer initial ones; renewal, then search.
void DEM_Find_PF_Contact();
// The forces of every particle-face contact into the particles' internal forces and moments.
void DEM_Cal_PF_Contact();
int32_t API_DEM_Find_PF_Contact();
int32_t API_DEM_Cal_PF_Contact();
}
