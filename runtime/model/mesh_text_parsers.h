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
// code in Type and its node list as written, whatever the shape, and in Group the count (from 1)
// of the last named component that lists it (0 for none; unknown element numbers passed over).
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

// ---- Record readers shared by the kernel's import and the meshing plug-in's readers ----------
// Each reads the records of a format as written (node numbers unmapped) and leaves their
// meaning to the caller; false with the reason when the text is malformed or ends early.
// Counts of a header are never trusted for allocation.

// The GiD numeric mesh: a header of five integers (kind code of the first block, node count,
// element count in 2nd, 4th and 5th place), nodes as eight integers and three reals, then
// element blocks. An element: eight integers (group in 7th place) and its node numbers; kind 9
// (sphere) a node and a radius, kind 10 (circle) a node, a radius and three reals. Reading stops
// at a block of a kind whose node count is not known: StopCode holds it.
struct GidRecordElement {
    int32_t Number = 0;
    int32_t Code = 0;
    int32_t Group = 0;
    int32_t Line = 0;
    double Radius = -1.0;
    std::vector<int32_t> NodeIds;
};
struct GidRecordMesh {
    std::vector<StagedNode> Nodes;
    std::vector<GidRecordElement> Elements;
    int32_t StopCode = 0;
    bool StopInFirstBlock = false;
};
// Node count of a GiD kind code (1 bar ... 10 circle); 0 when not known.
int32_t Gid_Record_Nodes(int32_t code);
bool Parse_Gid_Records(std::string_view text, GidRecordMesh& mesh, std::string& reason);

// Midas records: "NODE" and the element words, each field after one separating word.
enum class MidasKind { Line, Tria, Rect, Tetra, Pyram, Prism, Hexa };
struct MidasElementRecord {
    MidasKind Kind = MidasKind::Line;
    int32_t Number = 0;
    int32_t Property = 0;
    int32_t Line = 0;
    std::vector<int32_t> NodeIds;
};
int32_t Midas_Kind_Nodes(MidasKind kind);
bool Parse_Midas_Records(std::string_view text, std::vector<StagedNode>& nodes,
                         std::vector<MidasElementRecord>& elements, std::string& reason);

// FLAC3D grid records: grid points "G", zones "Z shape number points..." (points in file
// order), zone groups "ZGROUP name" with their zone numbers up to the first word that is not an
// integer or a number equal to the one before. starAloneSkipsLine: only a "*" standing alone
// starts a comment line (else every word that begins with "*" does).
struct Flac3dZoneRecord {
    std::string Shape;
    int32_t Number = 0;
    int32_t Line = 0;
    std::vector<int32_t> Points;
};
struct Flac3dGroupRecord {
    std::string Name;
    std::size_t ZonesBefore = 0;  // zones read before the record
    std::vector<int32_t> Zones;
};
struct Flac3dRecords {
    std::vector<StagedNode> Points;
    std::vector<Flac3dZoneRecord> Zones;
    std::vector<Flac3dGroupRecord> Groups;
    std::string BadShape;  // reading stopped at a zone of this shape word
};
bool Parse_Flac3d_Records(std::string_view text, bool starAloneSkipsLine, Flac3dRecords& records,
                          std::string& reason);
