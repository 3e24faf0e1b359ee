// Removal of failed block elements and their conversion to particles. KillFailedElements runs
// after the element force pass of every cycle and after a state restore (the kernel's hook);
// the conversions append to the particle store. Engine thread.
#pragma once

#include <cstdint>

struct BlockElement;

// Whether e's measures by Elem_Kill_Option reach its first or second limit.
bool Elem_Over_Kill_Limits(const BlockElement* e);
// One particle of e's area (planar types) or volume at its centroid.
void ConvertElementToParticle(const BlockElement* e);
// n random particles inside e (fewer after 20000 failed draws in a row).
void PackElementWithParticles(const BlockElement* e, int32_t n);
// Removes every failed element of the kill group range, converting it first when conversion is
// on; then renews the contacts of all particles when conversion is on.
void KillFailedElements();
