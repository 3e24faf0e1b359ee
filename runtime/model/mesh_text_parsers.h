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

// A node of a file that numbers its nodes with 64-bit integers.
struct NumberedNode {
    int64_t Number = 0;
    double Coord[3] = {};
};

// One element row of the ANSYS element list (TypeNumber 0) or of the qdat text: the eight node
// numbers as written, zeros and repeats included.
struct AnsysElementRow {
    int64_t Number = 0;
    int32_t TypeNumber = 0;
    int64_t NodeIds[8] = {};
    int32_t Group = 0;
};

// The rows of an ANSYS element list ("N M", N "number x y z", M "number n1..n8 group") or, with
// qdat set, of a qdat text (the header words "ANSYS-QARN" "1.1" first, and the element rows
// "number unused type n1..n8 group"). Counts are checked against the text before anything is
// allocated; false with the reason when the text is malformed or cut.
bool Parse_Ansys_Rows(std::string_view text, bool qdat, std::vector<NumberedNode>& nodes,
                      std::vector<AnsysElementRow>& rows, std::string& reason);

// The node and element packets of a Patran neutral file; every element keeps the file's shape
// code in Type and its node list as written, whatever the shape.
bool Parse_Patran_Records(std::string_view text, StagedMesh& mesh, std::string& reason);

// A GiD text mesh of MESH blocks (keywords in any case). Every block's coordinates join one node
// list; its element rows keep their node numbers and material (0 when the row has none).
struct GidElementRow {
    int64_t Number = 0;
    std::vector<int64_t> NodeIds;
    int32_t Material = 0;
};
struct GidMeshBlock {
    std::string TypeWord;
    int32_t HeaderNodes = 0;  // the header's Nnode
    int32_t Nodes = 0;        // nodes of the type word; 0 for a word the format has no shape for
    std::vector<GidElementRow> Elements;
};
struct GidMeshText {
    std::vector<NumberedNode> Nodes;
    std::vector<GidMeshBlock> Blocks;  // the last one has Nodes 0 when reading ended at its type
};
enum class GidMeshFailure { None, Section, NodeNumber };
// False with the failure kind and the reason: a section line missing or the text ending inside
// an element row (Section), or an element node number that does not read (NodeNumber).
bool Parse_Gid_Mesh_Blocks(std::string_view text, GidMeshText& mesh, GidMeshFailure& failure,
                           std::string& reason);
