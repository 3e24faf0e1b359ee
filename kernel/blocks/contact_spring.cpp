#include "kernel/blocks/contact_spring.h"

std::vector<EdgeSpring> Edge_Spring_Vector;
std::vector<int32_t> BrokenFaceElems;
std::vector<int32_t> BrokenFaceIndices;
