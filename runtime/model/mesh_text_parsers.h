// Mesh file parsers, one per format of the kernel's grid import (1 Patran neutral, 2 ANSYS
// element list, 3 FLAC3D, 4 GiD, 5 ABAQUS, 6 Gmsh format 2, 7 Midas). Each reads the whole text
// into a staged mesh and checks its own syntax; nothing else changes. Line ends "\n" and "\r\n",
// numbers independent of the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/model/staged_mesh.h"

// On failure returns false with the reason. The ABAQUS reader's stop at an unknown element
// type is not a failure: it sets the mesh's notice and returns what was read before it.
bool Parse_Mesh_Text(int32_t fileType, std::string_view text, StagedMesh& mesh, std::string& reason);

// One element record of a Gmsh format 2 file as written: its type code, its tags and its node
// numbers (none for a type whose node count is not known; the rest of its line is skipped).
struct GmshElementRecord {
    int32_t Code = 0;
    int32_t TagCount = 0;
    int32_t FirstTag = 0;
    int32_t Line = 0;
    std::vector<int32_t> NodeIds;
};

// Reads the $Nodes and $Elements sections of Gmsh format 2 ASCII text, in file order, without
// any check of the node numbers; false with the reason when the text is malformed.
bool Parse_Gmsh_Records(std::string_view text, std::vector<StagedNode>& nodes,
                        std::vector<GmshElementRecord>& elements, std::string& reason);
