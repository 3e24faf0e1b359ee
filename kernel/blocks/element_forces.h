// Element force pass of the block mechanics: node displacement increments -> element strain
// increments -> constitutive update by model code -> node forces. One pass per cycle over
// Elem_Vector on the OpenMP workers; each element is handled by one worker, which writes only
// that element, its sub-cells and its face springs. Its node forces go into the nodes'
// InternalForce: on one thread directly, on a team in the same order per node: the forces on a
// part's own nodes straight from the part's owner, the rest through slots that the nodes gather
// after the loop (element_node_sums.h).
#pragma once

#include <cstdint>
#include <mutex>

#include "kernel/blocks/constitutive_models.h"
#include "kernel/core/team_size.h"

struct BlockElement;

// One element force pass over all elements (engine thread; the loop runs on the workers when
// there are more than Elem_Force_Parallel_Min elements, so that small models do not pay for
// waking the team).
void Cal_Block_Force();
inline constexpr long Elem_Force_Parallel_Min = 2 * kelmor::Team_Heavy_Items - 1;

// The per-element drivers: triangle sub-cells, tetrahedral sub-cells, whole element.
void Elem_Force_SubCell_2D(BlockElement* elem);
void Elem_Force_SubCell_3D(BlockElement* elem);
void Elem_Force_Whole(BlockElement* elem);

// The element step shared by the pass and the single-element export: skips unused and rigid
// elements, clears model-0 elements, renews large-displacement geometry, runs the driver of
// Solid_Cal_Mode and the out-of-range test. Outside the pass it adds into the nodes plainly:
// one thread at a time.
void Elem_Force_Step(BlockElement* elem);

// Out-of-range test of one element after its force (box, kill, stop mass).
void Elem_Check_Out_Of_Range(BlockElement* elem);

// One-time stiffening of node virtual masses for Biot coupling; called before every run.
void PoreSeepage_Init_Biot_Coupling();

// Guards Out_Range_Mass and Out_Range_Mass_Reached (settings.h) outside a team's pass.
extern std::mutex Out_Range_Lock;
extern bool Biot_Coupling_Done;

// Other modules' steps in the pass are hooks of the registry: the removal of burnt explosive
// elements and of failed elements after the element loop (Remove_Burnt_Explosive_Elems,
// KillFailedElements), and the clearing of a spring's force state when its element drops out of
// the calculation (Spring_Clear_Force_State).

// Returns the kernel's element-force state of this file to its load values.
void Reset_Element_Force_State_To_Load();

extern "C" {
// Runs the element step for the element at 1-based position id of Elem_Vector: -1 when id is
// outside the vector, otherwise 0.
int Stoneva_CalEachElemForce(int id);
}
