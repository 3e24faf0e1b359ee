// Coupling of particles with the pore seepage on the block mesh (Par_PoreSp_Couple_Option).
#pragma once

extern "C" {
// Mode 1: the particles' volumes into the seepage nodes' porosity and permeability, the fluid
// drag on the particles (not on the first-solve call). Mode 2: refused (message box, stop), -1.
// Nothing without pore seepage or particles. 0.
int Ball_PoreSeepage_Couple();
}
