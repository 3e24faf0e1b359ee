// Mesh upload: rebuilds the host model's nodes, elements and groups from the kernel's records in
// the host element order (eight runs: solid, fracture seepage, rigid face, bar segment, link,
// fracture flag, particle, shock wave). Result publication numbers its rows by the same order.
// A kind without records has an empty run. Engine thread only.
#pragma once

#include <cstdint>
#include <string>

struct BlockElement;

namespace DemV {
class CElemBar2;
}

extern "C" {

// The whole upload under the host model's three sections. 0 done or not bound, -1 refused.
int Set_Mesh_To_Host();
// The node array (first section). 0.
int Set_Node_To_Host();
// The element array and the run counts (second section). 0 done, -1 refused.
int Set_Element_To_Host();
// The group array and every element's group (second section). 0.
int Set_Group_To_Host();

// Releases the host model's contacts. 0.
int Set_Contact_To_Host();

}  // extern "C"

// Renames every host group named oldName (exact bytes) to newName under the second section,
// then posts the model-changed notice, also when no group matched. 0; nothing when not bound.
int Reset_Group_Name_To_Host(std::string oldName, std::string newName);

struct RigidFace;

namespace kelmor {

enum HostRun : int {
    RunSolid = 0,
    RunFracSeepage,
    RunRigidFace,
    RunBarSegment,
    RunLink,
    RunFractureFlag,
    RunParticle,
    RunShockWave
};

// First host row of a run: the sum of the counts before it.
uint64_t Host_Run_First(int run);
// Host elements of all runs.
uint64_t Host_Run_Total();
// Elements of the solid run: the leading elements of the dense element vector.
uint64_t Solid_Run_Count();
// Host elements of one rigid face: none below two vertices, one up to four, else one triangle
// per vertex beyond the second.
uint64_t Rigid_Face_Host_Rows(const RigidFace& face);
// True when fracture flags are on: a 2-D model, or Config_Crack_Show 1.
bool Fracture_Flags_On();
// A face that carries a fracture flag: interface face with a spring at its first node, its
// springs not put there for a missing or removed neighbour (IfBroken).
bool Is_Fracture_Flag_Face(const BlockElement* elem, int face);
// Host elements (edges) of one flagged face: 1 for a 2-node face, else its node count.
int Fracture_Flag_Edges(const BlockElement* elem, int face);
// Host elements of the gas grid: (nx - 1)(ny - 1), times (nz - 1) in 3-D; 0 without cells.
uint64_t Gas_Host_Elements();
// The gas cells at the corners of gas host element r, in the element's node order: (i, j),
// (i+1, j), (i+1, j+1), (i, j+1) at level k, then at level k+1 in 3-D. Returns 4 or 8.
int Gas_Host_Corners(uint64_t r, int64_t corners[8]);
// The host element of two-node record i (a bar segment or a link) read through its record hook,
// its nodes numbered from offset; the caller owns it.
DemV::CElemBar2* Host_Two_Node_Element(bool (*record)(uint64_t, uint64_t*, uint8_t*, int32_t*), uint64_t i,
                                       uint64_t offset);

}  // namespace kelmor
