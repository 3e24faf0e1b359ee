// The remaining velocity fixity forms, face loads, the contact stiffness setter and the quiet
// boundary of particles. Set-up commands run on the engine thread between steps; the quiet
// pass runs in the particle step.
#pragma once

#include <cstdint>

// Fixity of the components of a direction word for a hollow cylinder or a plane.
void Ball_Apply_Fix(const char* word, double value, double x0, double y0, double z0, double x1, double y1,
                    double z1, double r1, double r2);
void Ball_Apply_Fix(const char* word, double value, const double normal[3], const double origin[3],
                    double tol);
// Fixed velocity value + grad . C, C the centre at the call.
void Ball_Apply_Fix_Super(const char* word, double value, const double grad[3], const double x[2],
                          const double y[2], const double z[2]);
void Ball_Apply_Fix_Super(const char* word, double value, const double grad[3], double x0, double y0,
                          double z0, double x1, double y1, double z1, double r1, double r2);
void Ball_Apply_Fix_Super(const char* word, double value, const double grad[3], const double normal[3],
                          const double origin[3], double tol);
// Rotational fixity, value in degrees per unit time stored in radians.
void Ball_Apply_Fix_RotaVel(const char* word, double value, const double x[2], const double y[2],
                            const double z[2]);
void Ball_Apply_Free(const char* word, double x0, double y0, double z0, double x1, double y1, double z1,
                     double r1, double r2);
void Ball_Apply_Free(const char* word, const double normal[3], const double origin[3], double tol);
void Ball_Apply_Free_RotaVel(const char* word, const double x[2], const double y[2], const double z[2]);

extern "C" {
// Kn, Kt and VMass of a group range (VMass 2.5 Kt under rolling when larger). The particle count.
int Ball_Set_Stiff(double kn, double kt, int32_t groupL, int32_t groupU);
// AppliedForce = A p with A = 2 Rad for a disc, pi Rad^2 for a sphere, in the box. 0.
int Ball_Apply_FaceForce(const double p[3], const double x[2], const double y[2], const double z[2]);
// Marks the particles in the box as quiet-boundary particles; any mark switches the pass on. 0.
int Ball_Apply_QuietBoundary(const double x[2], const double y[2], const double z[2]);
// The quiet-boundary pass: a marked particle gets, per contact with an unmarked neighbour, the
// viscous force sqrt(Mass k) along its velocity in the contact frame, into InternalForce. 0.
int DEM_Cal_Quiet_Bound();
// The pass on demand, when particles are on and a particle is marked. 0.
int API_DEM_Cal_Quiet_Bound();
}
