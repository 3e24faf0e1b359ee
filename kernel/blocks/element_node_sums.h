// Node forces of the element passes on a team of threads, summed in a fixed order: every node
// adds the forces of its elements in Elem_Vector order onto the value it had before the pass,
// whichever thread took which element. The plan cuts Elem_Vector into static parts (one per
// thread of omp_get_max_threads()): a node used by one part's elements alone (its own node) takes
// their forces in that part's order, a node used by several parts (a border node) gathers its
// slots through a map (kelmor::Node_Gather), so the map holds only the nodes on the parts' borders.
//
// Two forms:
// - Full slots (Element_Force_Slots, Gather_Element_Force_Slots): each element writes all its
//   node forces into its own slots; the gather adds them after the loop.
// - The element force pass (Begin_Team_Element_Forces .. End_Team_Element_Forces): the pass takes
//   each part's elements in order on the thread that owns the part, and those add their forces on
//   the part's own nodes straight into them, as long as the owner's chunks follow each other from
//   the part's start; the chunks after that (another thread took one) keep their own nodes' forces
//   in the claiming thread's chunk buffer, added in element order after the loop. Border nodes
//   always go through compact slots (three doubles a border vertex). An element adds straight
//   into a node only on a plan that holds for the elements as the pass finds them, so the key
//   is summed over Elem_Vector before the pass, not in it.
//
// Ownership: the slots, the chunk buffers and the plan (bytes per element, the border slots and
// map) are this file's, kept between cycles (they grow with the model) and freed at the load
// reset; the plan is made again when the elements' key or the thread count changes.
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

// Where a team's element force pass puts element i's node forces: vertex a with bit a of Own[i]
// on a node of its part's own (straight into it, or into the chunk buffer), with bit a of
// Border[i] on a border node (its slot: BorderForces + 3 (BorderStart[i] + the border vertices
// below a)); vertices of neither (no node) take nothing. Given as in ElementForceSlots.
struct TeamForceTargets {
    const uint8_t* Own = nullptr;
    const uint8_t* Border = nullptr;
    const uint32_t* BorderStart = nullptr;
    double* BorderForces = nullptr;
    uint8_t* Given = nullptr;
    long Count = 0;   // elements of Elem_Vector
    int Parts = 0;    // static parts of the plan
    long Stride = 0;  // doubles per element in a chunk buffer (as ElementForceSlots)
};

// Before the pass's team region, on the engine thread: the plan for Elem_Vector as it is (its key
// summed on the workers), room in the chunk buffers, the chunk buffers emptied. `chunk` bounds
// the elements of one call of Team_Chunk_Forces.
TeamForceTargets Begin_Team_Element_Forces(long chunk);

// In the region, on thread `thread` of the team: room for the forces of elements [from, to)
// (Stride doubles each, element from first) in the thread's chunk buffer, valid until the
// thread's next call. Memory running out is noted (End_Team_Element_Forces throws) and a scratch
// area is given instead.
double* Team_Chunk_Forces(int thread, long from, long to);

// After the region: the chunk buffers' own-node forces, each part in element order, then the
// border nodes from their slots; std::bad_alloc, after the direct additions of the pass and
// nothing more, when a chunk buffer could not grow.
void End_Team_Element_Forces(const TeamForceTargets& targets);
