// Quiet (viscous, non-reflecting) boundaries: dashpots on element faces that absorb outgoing
// waves. The setters write the three face flags (tangent 1, tangent 2, normal) of the faces in a
// region and turn the nodes' last static reaction into a constant applied force; the cycle step
// adds rho*c*v*A per flagged axis to the face nodes' InternalForce. Engine thread.
#pragma once

// Overloads share one name (C++ linkage). Box bounds are strict, each pair is ordered first.
void no_reflection(bool t1, bool t2, bool normal, double xL, double xU, double yL, double yU, double zL,
                   double zU);
// Hollow cylinder between the axis end points, radii min(r1, r2) <= d <= r2.
void no_reflection(bool t1, bool t2, bool normal, double x1, double y1, double z1, double x2, double y2,
                   double z2, double r1, double r2);
// |(P - origin) . n| < tolerance, n as given (not normalised).
void no_reflection(bool t1, bool t2, bool normal, const double n[3], const double origin[3],
                   double tolerance);

extern "C" {

// The faces of the current face selection (entries outside the model are skipped); only those
// faces' nodes get the reaction transfer. 0 done, -1 refused (message shown).
int no_reflection_by_sel(bool t1, bool t2, bool normal);

// The cycle step: one sequential pass over the flagged faces of live elements; nothing while
// If_Quiet_Bound is off (the cycle then skips it on that one test).
void CalQuietBoundKernel();

}  // extern "C"
