// Blast-hole cavities: closed sets of element faces around an explosive charge whose detonation
// gas presses on the faces while the cavity grows. The gas follows a two-stage adiabatic
// expansion: p = P0 (V0 / V)^3 down to the critical pressure Pk, then p = Pk (Vk / V)^(4/3).
// CalBlastHoleCavityPressure renews each cavity's volume and pressure and adds the gas load to
// the face nodes' InternalForce, so a caller runs it after the force computation and before the
// node motion of a cycle.
//
// Ownership: the list owns its records; a record points at the model's elements, which it does
// not own. Whoever creates cavities (faces and V0) appends them; nothing in the kernel does yet.
// Engine thread only; the step is sequential.
#pragma once

#include <cstdint>
#include <vector>

struct BlockElement;

struct BlastHoleCavity {
    std::vector<int32_t> FaceIds;      // entry k: the face number within Elems[k]
    std::vector<BlockElement*> Elems;  // the element that owns face k
    double Density = 0.0;              // explosive density rho
    double DetonationVel = 0.0;        // D
    double ExplosionHeat = 0.0;        // Q, heat per unit mass
    int32_t FaceCount = 0;
    double Pressure = 0.0;  // the law runs only while it is above Cavity_Ambient_Pressure
    double Volume0 = 0.0;   // cavity volume at detonation
    double Volume = 0.0;    // cavity volume of the last step
};

inline constexpr double Cavity_Ambient_Pressure = 101000.0;

extern std::vector<BlastHoleCavity> BlastHoleCavities;

// Gas pressure of the law at volume V for a charge of density rho, detonation velocity D and
// explosion heat Q that filled the volume V0.
double BlastHoleCavity_Law(double rho, double D, double Q, double V0, double V);
// The cavity's volume from the current node positions: the faces' volumes (edges' areas in a
// plane model) towards the mean of the face nodes.
double BlastHoleCavity_Current_Volume(const BlastHoleCavity& cavity);

extern "C" {

// Explosive of cavity n (from 1); its pressure becomes 1e10. A number outside 1 to the cavity
// count changes nothing.
void BlastHoleCavity_SetExplosive(double rho, double D, double Q, int32_t n);
// Per-cycle step over all cavities.
void CalBlastHoleCavityPressure();

}  // extern "C"
