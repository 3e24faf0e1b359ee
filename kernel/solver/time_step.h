// Critical time step of the explicit scheme: the smallest stable step over every switched-on
// module, scaled by a coefficient, and the mass or modulus scaling that lets a wanted step pass.
// Each module's term is registered in the time-step slots of the registry (modules.h) and
// lowers the step in slot order; the block-element, pore-seepage and heat terms are here.
#pragma once

#include <cstdint>

struct BlockElement;

extern "C" {

// Sets Time_Step to the minimum of the registered terms times the coefficient. Returns 0, or
// -1 when no term applies, the minimum is not above 0 or the coefficient is not above 0 or not
// finite: then Time_Step keeps its value and a text says why.
int Cal_TimeStep(double coefficient);

// Raises densities (type 1) or lowers moduli (type 2) of every element, spring, particle
// contact and bar segment whose own critical step is below 1.5 x timeStep x safetyFactor.
// Any other type changes nothing. Returns 0, or -1 (nothing scaled, a text says why) when
// 1.5 x timeStep x safetyFactor is infinite.
int ScaleTimeStepForSpecialElem(double timeStep, double safetyFactor, int type);

}  // extern "C"

// Lowers Time_Step to term times the coefficient of the Cal_TimeStep that set it, when Time_Step
// still is the value that call set (a step set by hand is taken as given) and term lowers it; true
// when it did. For a module whose stiffness grows during a run (particle contacts).
bool Lower_Kernel_Time_Step(double term);
// Whether Time_Step still is the value the last successful Cal_TimeStep set.
bool Time_Step_Is_Kernel_Made();

// The virtual mass a node moves with beyond its VMass (the stiffness sum its elements and contact
// springs add), renewed by each run preparation: its spring boundaries' stiffness, and more where
// the node's row sum R of the stiffness acting on it (as the nodal bound of the critical step
// takes it) asks for it: VMass + VMassExtra >= (1 + local damping) Virtural_Step^2 R / 4, so
// that the virtual step is stable by the same bound. 0 on every node without virtual masses.
void Renew_Virtual_Mass_Extra();

// After the stiffness of the model grew within a run (the springs of cut elements; the hook
// TimeStep_Renew_In_Run): the virtual
// masses renewed, and the time step computed again when Auto_Cal_TimeStep is 1 or Time_Step is
// still the one Cal_TimeStep last set (with the coefficient it was set with); a Time_Step set by
// hand is kept, with a warning when it now lies above the critical step of the real masses.
void Renew_TimeStep_In_Run();

// Each cycle before the nodes move (the hook TimeStep_Follow_Bulk_Raise), with If_Bulk_Nolinear
// 1: when the bulk of an element (its
// strain) or of its Rayleigh damping (its volumetric rate) rose beyond what the step or the
// virtual masses were last formed with, the virtual masses are renewed, or a Time_Step that
// Cal_TimeStep set is lowered to the block term of the stiffer model (with the coefficient it
// was set with) where that lies below it.
void Follow_Bulk_Raise_In_Run();

// Terms of other modules inside the block-element term and the scaling are hooks of those
// modules. TimeStep_Spring_Term, the contact springs' term: the step lowered to sqrt(m / k) over the
// active springs whose target element has a model and is not rigid, k their normal stiffness
// above 0. TimeStepScale_Springs, _Particles and _Bars: the scaling of springs, particle contacts
// and bar segments to the target step T (already 1.5 x timeStep x safetyFactor) by type 1 or 2.
