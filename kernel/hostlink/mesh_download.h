// Mesh download: the host model's elements become kernel records by the names of their tags
// (block elements and nodes, particles, bars, rigid faces and the fracture-seepage grid).
// Engine thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

extern "C" {

// Downloads the host model. 0 when at least one kind was downloaded (then, unless results were
// published, the kernel's mesh goes back to the host); -1 after a message box when the host has
// no element, block elements exist in the kernel already, or no element could be used.
int Get_Mesh_From_Host();

}  // extern "C"

namespace kelmor {

// Kernel group of host group index g: the group's name read as a number when it is empty or
// made of digits only, else g + 1 (0 for an element without a group).
int Host_Group_Number(int g);

// Names of kernel groups taken from the host: the download records each named host group (a
// name not read as a number) under its kernel group, the upload names the group by it, and
// dyna.ResetGroupName renames it; the host-link reset of the clear-all empties it.
std::map<int32_t, std::string>& Host_Group_Names();

}  // namespace kelmor
