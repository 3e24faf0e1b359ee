// Rigid-face properties, velocities and values: the exported set-up calls of the rigid-face
// script object. Group ranges are closed; boxes are x[2], y[2], z[2] closed ranges. Each returns
// 0 when done and -1 when refused (message box, nothing changed). Engine thread only.
#pragma once

#include <cstdint>

extern "C" {

// Model 0 (null) or 1 (solid) by the box on the centroid or the group range (bounds either way).
int32_t RigidFaceSetModelByCoord(int32_t imodel, const double x[2], const double y[2], const double z[2]);
int32_t RigidFaceSetModelByGroup(int32_t imodel, int32_t grouplow, int32_t groupup);
// Kn, Kt, cohesion, tension and friction angle (degrees, stored as given); the group bounds
// are taken in the order passed.
int32_t RigidFaceSetPropByGroup(double Kn, double Ks, double cohesion, double tension, double friction,
                                int32_t grouplow, int32_t groupup);
int32_t RigidFaceSetPropByCoord(double Kn, double Ks, double cohesion, double tension, double friction,
                                const double x[2], const double y[2], const double z[2]);
// Vertex velocities of the faces of a group range (bounds either way) or of the vertices in a
// box; both set HasMotion, also when nothing is selected.
int32_t RigidFaceApplyVelocityByGroup(const double FixV[3], int32_t grouplow, int32_t groupup);
int32_t RigidFaceApplyVelocityByCoord(const double FixV[3], const double x[2], const double y[2],
                                      const double z[2]);
// Belt velocity of a group range (bounds in the order passed); HasBelt when a face was selected.
int32_t RigidFaceSetBeltVelocity(double fXVel, double fYVel, double fZVel, int32_t groupLow, int32_t groupUp);
// One value of face ielem (1-based) by name; iflag is the 1-based component.
int32_t RigidFaceGetElementValue(int32_t ielem, const char* name, int32_t iflag, double* value);
int32_t RigidFaceSetElementValue(int32_t ielem, const char* name, int32_t iflag, double value);
// Faces have no node values: both refuse (message box, -1).
int32_t RigidFaceGetNodeValue(int32_t inode, const char* name, int32_t iflag, double* value);
int32_t RigidFaceSetNodeValue(int32_t inode, const char* name, int32_t iflag, double value);

}  // extern "C"
