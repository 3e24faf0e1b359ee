// The block-contact phase of a calculation cycle: automatic face breaking, contact renewal,
// one contact per target face among sibling springs, the spring forces of every spring in
// contact on the OpenMP workers (node sums by atomic additions, plain ones on a one-thread
// team; a team walks the springs in a spatial order), then the rigid-face module's phase
// (hook Contact_Step_Rigid_Faces), and the water pressure in open joints.
// Called on the engine thread; the loops, the walk that lists the springs in contact among
// them, run on the workers.
#pragma once

#include <cstdint>
#include <vector>

void CalContactForceKernel();
void RenewSpringContacts();
void DropSiblingContacts();
// A team walks the springs in a spatial order, renewed after Spring_Vector changes at most once
// in this many team cycles.
constexpr long Spring_Order_Renew_Interval = 256;
// The parallel spring forces over positions in Spring_Vector.
void CalSpringForceLoop(const std::vector<int32_t>& forceList);
void CalJointWaterPressure();
