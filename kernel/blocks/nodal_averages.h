// Averages of element strains and stresses onto the nodes.
#pragma once

// Sets every node's Strain, Stress, PlasticStrain, DeltStrain and UserDefNodeValue to the sum
// over its live elements with a model of the element values divided by NeighborElemCount.
// The loops run on the workers above Nodal_Average_Parallel_Min nodes or elements; the
// additions into shared nodes are atomic only while more than one thread runs them.
void Renew_Nodal_Strain_Stress();
inline constexpr long Nodal_Average_Parallel_Min = 512;
