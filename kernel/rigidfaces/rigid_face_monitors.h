// Monitor values of a group range of rigid faces (the "rg_" keys): contact forces of blocks and
// particles on the faces, their moments about the axis of a local coordinate system, and the
// mean vertex displacement, in global axes or in the local system.
//
// The force and moment sums of one (range, local system) come from one parallel pass over the
// contacts, added in thread order, and are kept until the contact forces change (the contact
// step, a restore or clear-all mark them stale), so the servo and the monitor output of a cycle
// share one pass. Engine thread, outside parallel regions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RigidFaceSet;

// -1 unknown key, 0 a key read in global axes, 1 a key that needs a local system (the "Local"
// and moment keys).
int RigidFace_Monitor_Key_Kind(const std::string& key);

// The value of key over the faces with low <= Group <= high; local is the local system id (read
// by the local and moment keys; an id that names no system gives them 0). An unknown key shows
// its message, sets Stop_Cal and returns -1.
double RigidFace_Get_Monitor_Value(const RigidFaceSet& set, int32_t low, int32_t high, int32_t local,
                                   const std::string& key);

// The kept sums are stale: the contact forces changed.
void RigidFace_Monitor_Sums_Stale();

// The "rg_" keywords in table order.
std::vector<std::string_view> RigidFace_Monitor_Words();
