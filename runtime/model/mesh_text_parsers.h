// Mesh file parsers, one per format of the kernel's grid import (1 Patran neutral, 2 ANSYS
// element list, 3 FLAC3D, 4 GiD, 5 ABAQUS, 6 Gmsh format 2, 7 Midas). Each reads the whole text
// into a staged mesh and checks its own syntax; nothing else changes. Line ends "\n" and "\r\n",
// numbers independent of the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/model/staged_mesh.h"

// On failure returns false with the reason. The ABAQUS reader's stop at an unknown element
// type is not a failure: it sets the mesh's notice and returns what was read before it.
bool Parse_Mesh_Text(int32_t fileType, std::string_view text, StagedMesh& mesh, std::string& reason);
