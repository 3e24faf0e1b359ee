// The fragment-flight step (Particle_Cal_Type 3): fragments fly under gravity, applied force and
// air drag until they land on the ground y = Fly_Ground_Height, reach a glue target or stick to a
// rigid face; penetration targets record the fragments inside their wall. No contacts.
#pragma once

#include <cstdint>
#include <vector>

extern "C" {
// Moves the fragments still in flight by Time_Step and forms Particle_Unbal_Ratio; a ratio above
// 1e30, below 0 or NaN shows the divergence message and stops the solve.
void DEM_PFLY_Collect_Active();
// Appends each live particle inside a penetration target to that target's hits, once.
void DEM_PFLY_Record_Target_Hits();
}

// Sticks fragment i to a rigid face it reaches: the hook RigidFace_Stick_Fragment of the rigid
// faces (kernel/rigidfaces/fragment_sticking.h); true when it stuck.
using Fragment_Sticker = bool (*)(int32_t i);

// One fragment's flight over a time step (the parallel body); adds to sums[0] the unbalanced and
// to sums[1] the external force components, and to sums[2] / sums[3] one for a negative or a
// failed drag lookup. A fragment then sticks to a rigid face through `stick` (none when null).
void DEM_PFLY_Cal_Flight(int32_t i, double sums[4], Fragment_Sticker stick);

// The run pre-check of a flight: every live particle has a mass above 0. 0 or -1 with a message.
int Flight_Pre_Check();
