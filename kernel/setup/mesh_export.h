// Mesh export writers: the block mesh as a Patran neutral file, a FLAC3D grid, an ANSYS command
// file, an ANSYS element list or a GiD post mesh, chosen by a type number, and the elements of
// chosen groups as an ANSYS list with fresh numbering. The writers only read the model; every
// file they open is checked and a failure is reported. Engine thread.
#pragma once

#include <cstdint>
#include <vector>

extern "C" {
// Type 1 Patran, 2 FLAC3D, 3 ANSYS command file, 4 ANSYS list, 5 GiD post mesh; export_grid
// names the file under the work folder's "Result" folder with the current step, export_grid1
// takes the path. Another type shows "No such grid format for export" and writes nothing.
void export_grid(int32_t type);
void export_grid1(int32_t type, const char* path);

// Every node in list order (numbered afresh from 1), the exported elements (live, with a model)
// with their shape codes, the fixity and applied-force entries. Pyramids, which the neutral
// file's shape table lacks, are left out. 0 done, -1 when the file could not be written.
int Grid_To_Patran(const char* path);
// Gridpoints of the nodes in use, zones of the exported solid elements and one group record
// per zone. The result of closing the file.
int Grid_To_Flac3D(const char* path);
// The nodes in use and, per exported element, its group's material lines and the element.
int Grid_To_Ansys(const char* path);
int Grid_To_GiD(const char* path);
}

// The live elements of the listed groups (null-model ones included) with the nodes they use,
// renumbered from 1 in ascending old id, to "Gird_Export_By_Group_AnsysKelmor_Type.dat" in the
// current folder. An element with a node that no element with a model uses has no entry in the
// node table and is left out. 0 done, -1 when the file could not be written.
int print_block_grid_by_group(std::vector<int32_t> groups);
