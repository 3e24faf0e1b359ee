// Node forces of the element passes on a team of threads, summed in a fixed order: each element
// writes its node forces into its own slots, then every node adds the slots of its elements in
// Elem_Vector order, whichever thread took which element. The gather cuts Elem_Vector into static
// parts: a node used by one part's elements alone takes their slots as that part is walked in
// order, a node used by several parts gathers its slots through a map (kelmor::Node_Gather), so
// the map holds only the nodes on the parts' borders.
//
// Ownership: the slots and the gather's plan (a byte per element and the border map) are this
// file's, kept between cycles (they grow with the model) and freed at the load reset; the plan is
// made again when the elements' key or the thread count changes.
#pragma once

#include <cstdint>

#include "kernel/blocks/element_types.h"

// Slots of element i of Elem_Vector: Forces + i * Stride, the force on its node a at 3 * a;
// Given[i] has Slot_Given when the element wrote them this pass (and the element pass's
// Slot_Out_Of_Range when the element was found out of range with its mass counted). Stride is
// 3 x the largest node count of the elements made since none was left (12 doubles for tetrahedra
// only).
struct ElementForceSlots {
    double* Forces = nullptr;
    uint8_t* Given = nullptr;
    long Stride = 0;
};
inline constexpr uint8_t Slot_Given = 1, Slot_Out_Of_Range = 2;

// Notes that an element of `vertices` nodes was made (BlockElement_Set_Type_Counts); the slots
// of later passes have room for it. Forgotten once no element record is left.
void Note_Element_Vertex_Count(int32_t vertices);
void Forget_Element_Vertex_Counts();

// Room for `count` elements (allocated only when the model grows); Given is not cleared.
ElementForceSlots Element_Force_Slots(long count);

// Adds the given slots into the nodes' InternalForce, each node over its elements in order, on
// the workers. elementKeySum is the sum over Elem_Vector of Nodal_Element_Key(position,
// element), taken in the pass, with the elements as the pass left them.
void Gather_Element_Force_Slots(uint64_t elementKeySum, const ElementForceSlots& slots);
