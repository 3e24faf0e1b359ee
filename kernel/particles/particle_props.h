// Particle material values with what derives from them, contact models, initial state,
// gravity, velocity fixity, loads and the value access by name. Every function walks the
// store in order on the engine thread. Particles are numbered from 1 at this interface.
#pragma once

#include <cstdint>
#include <vector>

struct Ball;

// Re-derives Mass, (Kn, Kt, VMass unless stiffness is false), Gravity, In_I, InertiaFactor and
// the continuum moduli from the material values.
void Ball_Derive(Ball& b, bool stiffness = true);
// Gives every bonded contact of the store its five bond values from its two particles.
void Ball_Refresh_Bonds();
// Re-derives particle p (from 0) after a change of the named value and writes the bond values
// that the name concerns into p's bonded contacts and their mirror records. 0.
int Ball_Update_Derived_Prop(int32_t p, const char* name);

// Eight material values (friction in degrees) for a group range or a box.
void Ball_Set_Prop(double density, double young, double poisson, double tension, double cohesion,
                   double friction, double localDamp, double viscDamp, int32_t groupL, int32_t groupU);
void Ball_Set_Prop(double density, double young, double poisson, double tension, double cohesion,
                   double friction, double localDamp, double viscDamp, const double x[2], const double y[2],
                   const double z[2]);
// Model code for a group range or a box.
void Ball_Set_Model(int32_t code, int32_t groupL, int32_t groupU);
void Ball_Set_Model(int32_t code, const double x[2], const double y[2], const double z[2]);
// Fixity of the components of a direction word ("x", "xy", ... ) for a group range or a box.
void Ball_Apply_Fix(const char* word, double value, int32_t groupL, int32_t groupU);
void Ball_Apply_Fix(const char* word, double value, const double x[2], const double y[2], const double z[2]);
void Ball_Apply_Free(const char* word, int32_t groupL, int32_t groupU);
// The warning of a velocity fixity that selected no particle (count 0); nothing when count > 0.
void Ball_Say_If_None_Fixed(long count);
void Ball_Apply_Free(const char* word, const double x[2], const double y[2], const double z[2]);

extern "C" {
// One named value ("Density", "Young", "Poisson", "Kn", "Kt", "Cohesion", "Tension",
// "FrictionAngle" in degrees, "LocalDamp", "ViscDamp") for a group range. 0, or -1 for an
// unknown name (message box, nothing changed).
int Ball_Set_Single_Prop(const char* name, double value, int32_t groupL, int32_t groupU);
// "displace", "velocity", "rotadisp" or "rotavel" of a group range. 0.
int Ball_Initial(const char* word, const double value[3], int32_t groupL, int32_t groupU);
// The current contacts of a group range become the initial, bonded ones. The particle count.
int Ball_Init_State(int32_t groupL, int32_t groupU);
// Gravity force Mass x g of every particle. The particle count.
int Ball_Apply_Gravity(const double g[3]);
// Applied force (replacing) and moment (adding) of the particles in a box.
int Ball_Apply_Force(const double f[3], const double x[2], const double y[2], const double z[2]);
void Ball_Apply_Moment(const double m[3], const double x[2], const double y[2], const double z[2]);

// One material value ("density", "young", "poisson", "cohesion", "tension", "friction") per
// particle of a group range, drawn from "uniform", "normal" or "weibull" until it lies in
// (0, 1e40]. 0, or -1 (message box, nothing stored) for an unknown name, law or a law that
// never gives such a value.
int Ball_Random_Prop(const char* name, const char* law, double p1, double p2, int32_t groupL, int32_t groupU);
// The eight material-number binders: 0, or -1 when the number is outside its table.
int Ball_JWL_Blast_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU);
int Ball_LangDao_Blast_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU);
int Ball_Johnson_Cook_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU);
int Ball_Mie_Grueisen_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU);
int Ball_JH2_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU);
int Ball_Air_State_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU);
int Ball_HJC_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU);
int Ball_TCK_KUS_Prop_Attach(int32_t number, int32_t groupL, int32_t groupU);

// The particle nearest the point (1-based), or -1 without particles.
int GetParticleIDValue(double x, double y, double z);
// A particle value by name and component (1-based). 0, or -1 refused with a message box.
int GetParticleValue(int32_t particle, const char* name, int32_t component, double* value);
int SetParticleValue(int32_t particle, const char* name, int32_t component, double value);
// A value of contact `contact` (1-based) of a particle's particle-particle list.
int GetPPContactValue(int32_t particle, int32_t contact, const char* name, int32_t component, double* value);
// Writes GlobalForce, GlobalDisp (component 1..3), FailType, InitialFailureType,
// InitialFailureIter (integer part), Kn, Kt, Cohesion, Tension or FrictionAngle (degrees, stored
// as its tangent) of one contact. 0, or -1 refused with a message box, nothing changed.
int SetPPContactValue(int32_t particle, int32_t contact, const char* name, int32_t component, double value);
// The same over the particle's rigid-face contacts (NodeLocalID and NeighbourID counted from 1).
int GetPFaceContactValue(int32_t particle, int32_t contact, const char* name, int32_t component,
                         double* value);
int SetPFaceContactValue(int32_t particle, int32_t contact, const char* name, int32_t component,
                         double value);
}

// The contact model code of a script name ("none", "linear", "brittleMC", "idealMC", "SSMC",
// "Damage", "Hertz", "Custom"), or -1 for an unknown name.
// The particle contact laws by name, in the order of their codes.
struct BallModelName {
    const char* name;
    int32_t code;
};
const std::vector<BallModelName>& Ball_Models();
int32_t Ball_Model_Code(const char* name);
