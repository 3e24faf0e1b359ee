// Averages of element strains and stresses onto the nodes.
#pragma once

// Sets every node's Strain, Stress, PlasticStrain, DeltStrain and UserDefNodeValue to the sum
// over its live elements with a model of the element values divided by NeighborElemCount.
void Renew_Nodal_Strain_Stress();
