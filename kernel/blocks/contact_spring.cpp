/*
 * Defines the shared containers, empty at start; the broken-face lists pair by index.
 */
#include "kernel/blocks/contact_spring.h"

std::vector<EdgeSpring> EdgeSpringArray;
std::vector<int32_t> BrokenFaceElems;
std::vector<int32_t> BrokenFaceIndices;
