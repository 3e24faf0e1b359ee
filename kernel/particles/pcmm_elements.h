// PCMM elements (Particle_Cal_Type 2): discs joined to their neighbours by small triangles whose
// stress gives the particles' internal forces. This unit builds and keeps the neighbour lists
// (the particles' contact lists, in angular order) and the triangles (PcmmElements), the lumped and
// virtual masses, and runs the PCMM part of the particle step. Engine thread; the passes split
// the store by position on the workers and write only their own particle.
#pragma once

#include <cstdint>

extern "C" {
// Links every live particle to those whose surface lies within PCMM_Elem_Tol of its own.
void Ball_PCMM_Find_Initial_Contact();
// Drops the triangles that are no longer valid, then forms new ones from consecutive neighbours.
void Ball_PCMM_Renew_Elements();
// Mass and virtual mass of particle i from its triangles; its Gravity follows the mass change.
void Ball_PCMM_Cal_Mass(int32_t i);
// One PCMM step: renewal under Large_Displace, then the triangle force pass.
void DEM_PCMM_Cal_Force();
}

// The neighbour passes of a renewal.
void Ball_PCMM_Remove_Separated_Contact();
void Ball_PCMM_Add_New_Contact();
void Ball_PCMM_Drop_Invalid_Elements();
void Ball_PCMM_Create_Elements();

// Builds neighbours, triangles and masses for a store they were not built for (new, replaced or
// grown since). Runs at the first PCMM step and may be called to build at once. Once a step has
// run, particles added to the store join it without a rebuild: the triangles that exist keep
// their state.
void Ball_PCMM_Build();
// The triangles are built for the present store.
bool Ball_PCMM_Built();
// PCMM particles whose triangles carry state: new particles join them through Ball_PCMM_Build,
// not through the plain initial contact search.
bool Ball_PCMM_Keeps_Store();
// A restored store brought its triangles: they are taken as built and stepped.
void Ball_PCMM_Adopt_Store();

// The run pre-check of PCMM particles: a model that needs a material table has its entry bound.
// 0, or -1 with the message naming group and particle.
int Pcmm_Pre_Check();

// The force pass of one particle (pcmm_forces.cpp): its triangles' stresses, forces into the
// per-triangle slots (three vertices of three components from `slots`), mean stress and strain,
// failure type. `switchOff` is set when its model ends the particle (applied after the pass).
void Ball_PCMM_Cal_Element_Force(int32_t i, double* slots, uint8_t& switchOff);

// Set by Ball_PSEM_Apply_No_Reflection when it flagged an edge.
extern uint8_t If_PCMM_No_Reflection;
