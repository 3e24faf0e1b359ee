// Block gradation: the blocks (fragments) that broken springs cut out of the elements a
// selection admits, measured and written as "块体级配曲线.dat" (sorted by volume) and as the block
// mesh "Distribution_Block_Ansys_To_Kelmor.dat" (ANSYS list layout, block number as group) in
// the kernel's working folder. Runs on the engine thread; reads the model only.
#pragma once

#include <cstdint>
#include <vector>

struct BlockElement;

// One block: its elements in the order they were reached.
using Block = std::vector<const BlockElement*>;

void Export_Particle_Distribution_Curve(int32_t groupLow, int32_t groupUp);
void Export_Particle_Distribution_Curve(const double x[2], const double y[2], const double z[2]);

// The blocks of the live elements of a group range, in discovery order: breadth-first from
// each element not yet reached, over faces shared with an admitted neighbour and over the
// unbroken springs (both strengths above 1e-12) of the element's own faces.
std::vector<Block> Blocks_Of_Group_Range(int32_t groupLow, int32_t groupUp);
