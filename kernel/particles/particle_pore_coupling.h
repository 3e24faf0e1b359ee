// Coupling of particles with the pore seepage on the block mesh (Par_PoreSp_Couple_Option).
#pragma once

// Solid angle of a corner whose three unit edges meet at the angles a1, a2, a3 (radians).
double Corner_Solid_Angle(double a1, double a2, double a3);

extern "C" {
// Mode 1: the particles' volumes into the seepage nodes' porosity and permeability, the fluid
// drag on the particles (not on the first-solve call). Mode 2: PoreCouple_By_Node. Nothing
// without pore seepage or particles. 0, or -1 when mode 2 refused.
int Ball_PoreSeepage_Couple();
// Mode 2: block node i takes the centre of particle i (element geometry renewed under large
// displacements), its porosity and permeability from the particle's volume; later than the
// first-solve call, the mean pore pressure of each element at the node pushes the particle out
// of that corner. -1 with a message box and the run stopped when the particle and node counts
// differ or an element has no corner table (tetrahedra, pyramids); 0 without pore seepage.
int PoreCouple_By_Node();
}
