// Mesh import and element initialisation: the road by which a block mesh (a mesh file, a
// generator, the host's model) enters the kernel and becomes calculable, and the adjacency
// routines that other set-up steps run again after they change the topology.
//
// FaceTable and GroupList are process-wide and rebuilt by InitElementInformation (GroupList also
// by every group change); FaceTable holds references to elements of Elem_List and is valid until
// the next initialisation or clear-all. Everything here runs on the engine thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct BlockElement;

// One distinct face node set: the elements that have a face with it, the face index in each,
// and the node ids in ascending order (repeated ids kept). One element: a boundary face.
struct FaceTableEntry {
    std::vector<BlockElement*> Elems;
    std::vector<int32_t> FaceIndices;
    std::vector<int32_t> NodeIds;
};

extern std::vector<FaceTableEntry> FaceTable;
// The block node positions by id - 1 when FaceTable was built: its node ids name these even
// after an interface rebuild has renumbered the nodes.
extern std::vector<std::array<double, 3>> FaceTable_Node_Coords;
// Zero-based group indices in use by live elements with a model, ascending; always holds 0.
extern std::vector<int32_t> GroupList;
// The node count at the end of the last element initialisation.
extern int32_t InitNodeCount;
// Set by the FLAC3D reader; read by the FLAC3D writer for its wedge order. Cleared at load.
extern uint8_t MeshFromFlac3D;

// The host exchange's mesh upload is its hook Set_Mesh_To_Host (kernel/hostlink/mesh_upload.cpp).

extern "C" {

// Imports a mesh file of type 1 Patran, 2 ANSYS list, 3 FLAC3D, 4 GiD, 5 ABAQUS, 6 Gmsh,
// 7 Midas. Returns 0 when the mesh was imported; -1 when elements exist, the type is not
// listed or the file was refused (each after its message; the model is then unchanged).
int import_grid(int32_t fileType, const char* path);

void InitElementInformation();
void RenewElemNodeSpringVectors();
void FindFaceNeighbours();
void Build_Face_Table();
void Link_All_Element_Nodes();
void Renew_Group_List();
int Build_Node_Neighbour_Table();

}  // extern "C"

// Gives back the storage of FaceTable.
void Release_Face_Table();

// The check of import_grid and the generators: true (after the message box) when block
// elements exist already.
bool Refuse_When_Elements_Exist();
