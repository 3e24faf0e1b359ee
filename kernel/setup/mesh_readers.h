// The kernel's mesh file readers, one per format. Each reads and checks the whole file into a
// staged mesh first (counts against rows, node references against nodes, shapes against the
// element table) and creates records only for a file that passes; a refused file leaves the
// model as it was, with a message and Stop_Cal set. Readers accept "\n" and "\r\n" line ends
// and read numbers independent of the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/setup/mesh_staging.h"
#include "runtime/model/mesh_text_parsers.h"

// Reads the file of an import_grid type (1..7) into the model; false after a refusal.
bool Import_Mesh_File(int32_t fileType, const char* path);

extern "C" {
void import_mesh_information_from_patran(const char* path);
void import_mesh_information_from_ansys(const char* path);
void import_mesh_information_from_flac3d(const char* path);
void import_mesh_information_from_gid(const char* path);
void import_mesh_information_from_ABAQUS(const char* path);
void import_mesh_information_from_Gmsh(const char* path);
void import_mesh_information_from_Midas(const char* path);
}
