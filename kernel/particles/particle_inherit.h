// The hand-over from a deformed block model to particles standing where its elements stood:
// each particle located (by its initial centre) in a live element of a group range takes the
// element's velocity and displacement interpolated from the element's nodes, and starts
// unbonded when the element's cohesion or tension is 0; the elements can then be switched off.
// Engine thread; the particle loop runs on the workers.
#pragma once

#include <cstdint>

extern "C" {
// The block nodes go back to their initial coordinates and the element geometry and block cell
// grid are renewed first. delFlag 1 switches the elements of the range off afterwards. 0.
int Ball_Inherit_Info_From_Block(int32_t groupL, int32_t groupU, int32_t delFlag);
}
