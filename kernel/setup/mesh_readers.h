// The kernel's mesh file readers, one per format. Each reads and checks the whole file into a
// staged mesh first (counts against rows, node references against nodes, shapes against the
// element table) and creates records only for a file that passes; a refused file leaves the
// model as it was, with a message and Stop_Cal set. Readers accept "\n" and "\r\n" line ends
// and read numbers independent of the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/setup/mesh_staging.h"

// Reads the file of an import_grid type (1..7) into the model; false after a refusal.
bool Import_Mesh_File(int32_t fileType, const char* path);

// Parses mesh text of an import_grid type into a staged mesh, without touching the model.
// On failure returns false with the reason. The ABAQUS reader's stop at an unknown element
// type is not a failure: it shows its message and returns what was read before it.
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

extern "C" {
void import_mesh_information_from_patran(const char* path);
void import_mesh_information_from_ansys(const char* path);
void import_mesh_information_from_flac3d(const char* path);
void import_mesh_information_from_gid(const char* path);
void import_mesh_information_from_ABAQUS(const char* path);
void import_mesh_information_from_Gmsh(const char* path);
void import_mesh_information_from_Midas(const char* path);
}
