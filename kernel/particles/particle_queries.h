// Queries of the particle assembly: the particles registered in the cells around a box and the
// mean stress in a measuring circle or sphere from the contacts that cross its boundary.
#pragma once

#include <cstdint>
#include <vector>

extern "C" {
// The 1-based numbers of the live particles in the cells that meet the box lo..hi (a margin of
// one cell under Contact_Search_Method 1); positions are not tested. 0.
int API_GetPotentialParticle(const double lo[3], const double hi[3], std::vector<int32_t>* list);
// Mean stress (xx, yy, zz, xy, yz, xz; tension positive) in the sphere (3-D particles) or
// circle of radius R about c, from the particle-particle contacts that cross its boundary. 0.
int GetStatisticStress(const double c[3], double R, double out[6]);
}
