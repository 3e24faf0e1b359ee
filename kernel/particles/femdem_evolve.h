// The FEM-DEM evolvement: one particle on every block node (particle i on node i of Node_Vector).
// Ball_Cal_PP_Stiff_From_Elem makes the particle contacts from the triangle and tetrahedron
// edges and hands the node masses, loads and fixities to the particles, once per calculation
// set-up; DEM_Cal_PB_Contact_Evolve couples the two every cycle: the elements carry the load by
// their remaining strength, the bonded contacts take over the damaged share, and an element
// without strength left is removed. Engine thread; the loops are parallel by node or particle.
#pragma once

#include <cstdint>

extern "C" {
// 0; -1 (message box, KernelStopFlag) for an element in use that is neither a triangle nor a
// tetrahedron, or for particles that do not pair with the nodes.
int Ball_Cal_PP_Stiff_From_Elem();
// Scales Contact_Detect_Tol by target / measured mean until the initial particle contacts per
// particle meet the target within 0.001 (at most 1000 searches), writing one progress line per
// search; the contact lists are those of the last search. Nothing in the run calls it.
void DEM_Calibrate_Contact_Tol(double target);
// The coupling pass; nothing when the particles and nodes do not pair by count. 0.
int DEM_Cal_PB_Contact_Evolve();
}
