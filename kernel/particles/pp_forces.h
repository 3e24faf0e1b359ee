// The particle-particle force passes: one static parallel loop over the particles, each thread's
// part in order. It runs the law of each pair once, on the record of its lower-numbered particle
// (the lead), into the record's share (scratch in contact order); when the two records of the
// pair mirror each other (same law inputs, state and frame reversed) it writes the neighbour's
// share and mirrored state too (a user law, mixed disc and sphere pairs and one-sided records run
// per side). Each particle then adds its shares in list order, running the records no lead gave:
// right after its own lead records when all its lower neighbours lie in the thread's part, else
// after the team's barrier. An iteration writes only records and shares no other iteration
// touches and its own particle, so the sums need no atomic update and do not depend on the thread
// count. The rotation springs: in the cycle's rolling pass, where no block contacts follow, the
// lead computes both records' springs of a mirrored pair (the neighbour's by the elastic force its
// mirrored state gives it), each particle the springs no lead gave, and the moments are taken in
// list order after the contact sums (after the face contact pass for a particle with face
// contacts); otherwise one static loop after the block and face contacts, each particle's
// records on its own side.
//
// A pair found mirrored by a pass that checked every pair is then held on its lead's record
// alone: later passes read only the lead records (marked in the shares) and neither check nor
// write the neighbour's record, which takes the pair's state (elastic force, displacement,
// failure and damage values; the rotation spring's state is written at once) when read. Code that
// reads those values of a contact record calls Settle_PP_Records first; code that changes contact
// records or lists, or what the check compares (particle types and models), calls Forget_PP_Pairs
// before the change, so that the next pass checks every pair again.
#pragma once

#include <cstdint>

struct Ball;

// Every neighbour's record of a pair held once takes the pair's state. Any thread, also inside a
// team (the first caller writes them, the others wait).
void Settle_PP_Records();
// Settle_PP_Records, and the next pass checks every pair again.
void Forget_PP_Pairs();
// The cycle's rolling contact pass with the rotation springs on: DEM_Cal_PP_Contact_Rolling, and
// the springs of the particles that no block or face contact loads after it (their moments in
// the order of the separate passes); DEM_Cal_Rotation_Spring_Rest then takes the others', after
// the block and face contact passes.
void DEM_Cal_PP_Contact_Rolling_Springs();
void DEM_Cal_Rotation_Spring_Rest();

extern "C" {
// Contact forces without rotation.
void DEM_Cal_PP_Contact();
// Contact forces with the particles' rotation and the contact moments.
void DEM_Cal_PP_Contact_Rolling();
// Bending and twisting moments of the intact rotation springs of initial contacts.
void DEM_Cal_Rotation_Spring();
// One rotation spring: updates contact k of particle i by the relative rotation increment and
// writes its moment into M (zero when it breaks). Reads the record's elastic force: the caller
// settles the records first (DEM_Cal_Rotation_Spring does).
void DEM_PP_Law_RotaSpring(Ball* balls, int32_t i, int32_t k, const double dTheta[3], double M[3]);
}
