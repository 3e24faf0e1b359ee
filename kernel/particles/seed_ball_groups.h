// Groups of block elements made from random seed spheres. Engine thread.
#pragma once

#include <cstdint>

extern "C" {
// Seed spheres thrown into the box of the main group's nodes (widened by radMax): the elements
// of the main group around a node inside seed k take a new group, the seed's own; the seeds
// (and every particle held before) are removed afterwards. A non-finite argument is refused
// with a message; a main group without live elements changes nothing.
void random_block_group_2(double radMin, double radMax, double embed, int32_t count, int32_t mainGroup);
}
