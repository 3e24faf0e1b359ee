// The particle-particle force passes and the rotation springs: one static parallel loop over
// the owners each; an iteration writes only its owner's InternalForce, Moment, FailType and
// contact records, so the sums need no atomic update and do not depend on the thread count.
#pragma once

#include <cstdint>

struct Ball;

extern "C" {
// Contact forces without rotation.
void DEM_Cal_PP_Contact();
// Contact forces with the particles' rotation and the contact moments.
void DEM_Cal_PP_Contact_Rolling();
// Bending and twisting moments of the intact rotation springs of initial contacts.
void DEM_Cal_Rotation_Spring();
// One rotation spring: updates contact k of particle i by the relative rotation increment and
// writes its moment into M (zero when it breaks).
void DEM_PP_Law_RotaSpring(Ball* balls, int32_t i, int32_t k, const double dTheta[3], double M[3]);
}
