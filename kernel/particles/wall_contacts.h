// Steps shared by the contacts of a particle with a wall, a block face (pb_contacts) or a rigid
// face (pf_contacts): the law of a model code, the entry into the contact frame, the normal force
// of the incremental mode, the Mohr-Coulomb strength and the close with the normal dashpot.
#pragma once

#include <cstdint>

#include "kernel/particles/ball.h"

enum class WallLaw { Linear, Brittle, Ideal };

// The law of a particle model code; false for a code without one.
bool Wall_Law_Of(int32_t code, WallLaw& law);

// Stiffness and strengths of a wall contact.
struct WallMaterial {
    double Kn, Kt, Cohesion, Tension, TanFriction;
};

// Enters the contact frame L: the displacement increment dU, the stored elastic force and the
// relative velocity dV (global) into du, f and dv (local), and the shear increment Kt du off f.
void Wall_Contact_Frame(const double L[9], const double dU[3], const double stored[3], const double dV[3],
                        double Kt, double du[3], double f[3], double dv[3]);

// Normal force of the incremental mode from the stored one fn, the normal increment dun (along
// the contact normal, positive apart) and the current overlap: an initial contact goes on by
// increments; an ordinary one carries none while apart and starts from Kn x overlap at the touch.
double Wall_Incremental_Normal(double fn, double dun, double overlap, double Kn, bool initial);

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

// Leaves the contact frame: f back to global axes into F and into the stored elastic force, then
// the normal dashpot on F when damp.
void Wall_Contact_Close(const Ball* balls, int32_t i, const double L[9], const double f[3],
                        const double dv[3], double Kt, double Kn, bool damp, double stored[3], double F[3]);
