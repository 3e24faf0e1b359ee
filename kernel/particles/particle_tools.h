// Particle tools that the particle step does not call: appending one particle straight into the
// cell grid, the frictional contact law with its two drivers (compression and Coulomb friction
// only, a tenth of the series stiffness, viscous damping) and the radii that close the gap to
// each particle's nearest neighbour. Engine thread; each writes only what it names.
#pragma once

#include <cstdint>

extern "C" {
// Appends a particle of the given centre (a disc's z set to 0, also in the caller's array),
// group, type and radius and enters it in the ParticleCellGrid cell of its centre for the box
// lower..upper of `cells` cells per axis. 0, or -1 (message box, nothing appended) for a
// centre outside the box or a box and counts other than those of the grid.
int Ball_Add_One(double centre[3], int32_t group, int32_t type, double rad, const double upper[3],
                 const double lower[3], const int32_t cells[3]);

// The frictional law for contact k of particle p (from 0): the new force, stored as the
// contact's GlobalForce and returned in F; du and dv are p's displacement increment and
// velocity less the neighbour's.
void DEM_PP_Law_Frictional(int32_t p, int32_t k, const double du[3], const double dv[3], double F[3]);
// The law on every contact of p whose particles are both live, each force taken from p's
// InternalForce. The number of contacts of p.
int DEM_Cal_PP_Contact_Frictional(int32_t p);
// The law on contact k of p when both are live and overlap (a gap below 0).
void DEM_Cal_PP_Contact_Frictional_One(int32_t p, int32_t k);

// Each live particle not yet done takes the radius that makes it touch its nearest live
// neighbour within the 5 x 5 x 5 cells about it; both are then done. *total gets the sum of
// the new areas (discs) or volumes (spheres). A particle whose centre lies inside or on its
// nearest neighbour keeps its radius.
void Ball_Expand_Radius_To_Neighbour(double* total);
}
