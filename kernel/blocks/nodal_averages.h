// Averages of element strains and stresses onto the nodes.
#pragma once

#include <cstddef>
#include <cstdint>

struct BlockElement;

// Sets every node's Strain, Stress, PlasticStrain, DeltStrain and UserDefNodeValue to the sum
// over its live elements with a model of the element values divided by NeighborElemCount.
// Above Nodal_Average_Parallel_Min elements each node gathers its sum from its elements in
// element order on the workers; below it, the elements add into their nodes on one thread.
void Renew_Nodal_Strain_Stress();

// The same with the per-element inputs found by the caller, which passes over the elements in
// any case (the element force loop, while each element is in cache): the sum over Elem_Vector
// of Nodal_Element_Key(position, element) and each element's Nodal_Element_Share, in storage
// from Nodal_Share_Buffer (kept between cycles). Any element change after those were found
// must go through Renew_Nodal_Strain_Stress instead.
uint8_t* Nodal_Share_Buffer(std::ptrdiff_t elemCount);
uint64_t Nodal_Element_Key(std::ptrdiff_t position, const BlockElement* elem);
uint8_t Nodal_Element_Share(const BlockElement* elem);
void Renew_Nodal_Strain_Stress_From(uint64_t elementKeySum, const uint8_t* shares);
inline constexpr long Nodal_Average_Parallel_Min = 512;
