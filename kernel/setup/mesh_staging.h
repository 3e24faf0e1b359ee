// A mesh read or generated in full before any kernel record exists. Readers and generators
// fill a StagedMesh, Validate_Staged_Mesh checks it against itself, and only then
// Commit_Staged_Mesh creates the nodes and elements, reports the counts and runs the element
// initialisation. A refused mesh therefore leaves the kernel's model exactly as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/blocks/element_types.h"
#include "runtime/model/staged_mesh.h"

// Checks that node numbers are positive and given once, that coordinates are finite numbers,
// that element numbers are given once, that every element has a type of the table with its node
// count and that every node number it names belongs to a node of the mesh. On failure returns
// false with a reason for the message, naming the file line where the staged record has one.
bool Validate_Staged_Mesh(const StagedMesh& mesh, std::string& reason);

// Creates the records in staged order (nodes with OrigCoord = Coord, elements live with model
// 1), sets the counts, appends the report (MessageTable entry 9, then one line per entry of
// typeLines with the number of elements of that type), flushes it and runs
// InitElementInformation. The kernel must hold no elements. All or nothing: when memory runs
// out, the block model is put back as it was and std::bad_alloc goes on to the caller.
void Commit_Staged_Mesh(const StagedMesh& mesh, const std::vector<int>& reportEntries);

// Sends the mesh just committed to the host (hook Set_Mesh_To_Host). When memory runs out, the
// commit is undone (the kernel and the host's copy hold no mesh, as before it) and std::bad_alloc
// goes on to the caller.
void Publish_Committed_Mesh();

// The report entries per element type: 12 triangle, 13 quadrilateral, 14 tetrahedron,
// 15 wedge, 16 pyramid, 17 hexahedron.
int Report_Entry_Of_Type(int32_t typeCode);
