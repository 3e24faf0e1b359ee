// Run pre-check of model parameters: before every run the preparation refuses a model whose
// elements, springs, particles or bars use a constitutive model without the material values
// or the bound material record that the model needs. The checks run in the registry's
// pre-check order and stop at the first refusal, which shows one message box naming the
// object. The element and edge-contact checks live here; the spring, particle and bar modules
// register theirs and test each record with the rule functions below. Nothing is changed
// except Stop_Cal on the refusals that set it.
#pragma once

#include <cstdint>

extern "C" {
// 0 when every check passes; -1 at the first failing check, after its message box.
int Check_Model_Parameters_Before_Cal();
}

// Element checks (mechanics on): material values, Rayleigh coefficients, bound material
// records by model code. 0 or -1 (Stop_Cal set).
int PreCheck_Elements();
// Rayleigh damping switched on while a live element has a coefficient not set (the element
// check's second rule alone, for runs without the whole pre-check). 0 or -1 (Stop_Cal set).
int PreCheck_Rayleigh_Coefficients();
// Edge-to-edge contacts requested on a two-dimensional model. 0 or -1 (Stop_Cal left alone).
int PreCheck_Edge_Contacts();

// Rules for one record of another module; each returns 0, or -1 after its message box.
// An active spring: the five basic values (normal and shear stiffness, friction, cohesion,
// tensile strength), its interface model and hydraulic support property number (sets Stop_Cal).
int PreCheck_Active_Spring(int32_t springId, const double basicValues[5], int32_t model, int32_t hydroPropNo);
// Any spring, active or not: a HydroSupport spring without its property (Stop_Cal left alone).
int PreCheck_Spring_HydroSupport(int32_t model, int32_t hydroPropNo);
// A particle (1-based position), with its eight continuum material numbers in the order: two
// fluid elasto-plastic numbers, air, JWL, Landau, JH2, TCK/KUS, HJC (sets Stop_Cal).
int PreCheck_Particle(int32_t group, int32_t position, int32_t model, const int32_t materialNos[8]);
// A bar (1-based position): its type and Landau source number (sets Stop_Cal).
int PreCheck_Bar(int32_t barNo, int32_t type, int32_t landauMatNo);
// One segment (1-based) of a bar, with its eleven property values in the order SectionArea,
// Density, Young, Poisson, Tension, Compression, GrCohesion, GrFrictionAngle, GrStiffness,
// LocalDamp, StiffDamp (sets Stop_Cal).
int PreCheck_Bar_Segment(int32_t barNo, int32_t segmentNo, const double properties[11]);

// The statistical rock-mass module answers through the hook StaRock_Joint_Record_Set whether
// the element with this id has its joint record set (a record exists and its JointCount is not
// -1); empty: no records exist.
