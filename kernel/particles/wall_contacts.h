// Steps shared by the contacts of a particle with a wall, a block face (pb_contacts) or a rigid
// face (pf_contacts), beside the frame steps they share with particle pairs (pp_laws.h): the law
// of a model code, the contact area and the Mohr-Coulomb strength.
#pragma once

#include <cstdint>

#include "kernel/particles/ball.h"

enum class WallLaw { Linear, Brittle, Ideal };

// The global contact material (If_Contact_Use_GlobMat) in place of the given one: the strengths,
// and the stiffness when If_Stiff_Use_Set_Value. Block-face, rigid-face and spring contacts.
void Global_Contact_Material(double& Kn, double& Kt, double& cohesion, double& tension, double& tanFriction);

// The law of a particle model code; false for a code without one.
bool Wall_Law_Of(int32_t code, WallLaw& law);

// Stiffness and strengths of a wall contact.
struct WallMaterial {
    double Kn, Kt, Cohesion, Tension, TanFriction;
};

// Contact area of particle b on a wall: a disc of its diameter for a sphere, the diameter else.
double Wall_Contact_Area(const Ball& b);

// Mohr-Coulomb strength of a brittle or ideal contact on the local force f: tension cut (brittle:
// all force off), then the shear limit; the strengths count only on a bonded initial contact.
// Sets the contact's and the particle's FailType (the contact's starts from 0 each cycle when
// reset) and records the first failure.
struct WallFailure {
    int32_t& FailType;
    int32_t& InitialFailureType;
    int32_t& InitialFailureIter;
    bool Initial;  // a bonded initial contact
};
void Wall_Contact_Strength(Ball& b, WallLaw law, const WallMaterial& m, WallFailure c, bool reset,
                           double f[3]);

template <class Record>
WallFailure Wall_Failure_Of(Record& c) {
    return WallFailure{c.FailType, c.InitialFailureType, c.InitialFailureIter, c.IfIniContact == 1};
}
