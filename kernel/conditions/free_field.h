// Free-field boundaries: strips of ordinary block elements built outside a lateral boundary
// plane, one per boundary face (a quadrilateral from an edge, a wedge from a triangle, a
// hexahedron from a quadrilateral), with the material and initial stress of the element behind
// the face. The node motion keeps every strip element's layers moving together; each cycle the
// strip drives the main-grid face with a dashpot on the velocity difference and the traction of
// its stress change. Corner columns close the corner between two strips of a 3-D model.
//
// Ownership: the column table owns its records; a record points at two elements of Elem_List
// and stays valid while they exist. The generators run on the engine thread between solves;
// the table is emptied by clear-all and at load.
#pragma once

#include <cstdint>
#include <vector>

struct BlockElement;
struct BlockNode;

// One coupled face pair: the free-field element whose motion and stress drive the face, and the
// element whose face receives the forces (a main-grid element, or a strip element for the
// corner-column records).
struct FreeFieldColumn {
    BlockElement* FreeElem = nullptr;
    BlockElement* DrivenElem = nullptr;
    int32_t FreeFace = 0;  // always 0 for plane records
    int32_t DrivenFace = 0;
    int32_t Direction = 0;      // 0 x, 1 y, 2 z: the axis normal to the coupled faces
    double InitStress[6] = {};  // xx, yy, zz, xy, yz, zx at generation
    uint8_t Column = 0;         // 1 for corner-column records: levels of four nodes move as one
};

// The records, in creation order.
extern std::vector<FreeFieldColumn> FreeFieldColumns;

// Element-local node groups that carry equal forces: the nodes of one level of a strip element
// (quadrilateral, wedge, hexahedron) or of a corner column (hexahedron with column set). An
// empty result for other types.
std::vector<std::vector<int32_t>> FreeField_Node_Groups(int32_t elemType, bool column);

// Sub-cell stiffness matrices of one element from its Young's modulus and Poisson's ratio on the
// current coordinates: 6x6 plane-strain triangles below type 5, 12x12 tetrahedra otherwise.
void Elem_Cal_StiffnessMatrix(BlockElement* elem);

// Sets AppliedForce (or InternalForce) of every node group of every record's free-field element
// to the group mean.
void FreeFieldGrid_Average_AppliedForce();
void FreeFieldGrid_Average_InternalForce();

// The generator behind FreeFieldGridGenerate: strips on the faces of live main-grid elements
// with a model whose centroid along axis lies in [low, up]. Returns 0 when done (also for an
// empty band), -1 when refused (a face not parallel to the axis or of an unknown kind: message
// shown, nothing changed).
int FreeFieldGrid_Generate_Elements(int axis, double low, double up);

// Steps shared by the plane and the corner-column generators.
namespace freefield {

// A new node on Node_List: a copy of the face node moved by offset along axis, used by one
// element, without mass, fixity, gravity or forces.
BlockNode* New_Node_From(const BlockNode* faceNode, int axis, double offset);

// A new live free-field element of the type with the attributes of source (its centroid enters
// the contact grid), on the layer-1 nodes and the layer-2 nodes, both in face order: a
// quadrilateral takes (1a, 1b, 2b, 2a), a wedge or a hexahedron layer 1 then layer 2. Face 0 is
// the layer-1 face; both layers are taken in reverse order when the given one is inverted.
BlockElement* New_Element(const BlockElement* source, int32_t typeCode, std::vector<BlockNode*> layer1,
                          std::vector<BlockNode*> layer2);

// Merges new nodes closer than 0.001 used by different new elements: the later element takes
// the earlier node; nodes left unused are unlinked and freed and leave newNodes.
void Merge_Coincident_Nodes(const std::vector<BlockElement*>& elems, std::vector<BlockNode*>& newNodes);

// Centroid, faces, volume, node shares and areas, sub-cells, stiffness matrices, and the
// element's mass and stiffness shares at its nodes.
void Setup_Element(BlockElement* elem);

// Every sub-cell takes the strain and stress; a live, non-rigid element then adds its internal
// forces to its nodes once.
void Initial_Forces(BlockElement* elem, const double strain[6], const double stress[6]);

// New nodes in equilibrium: gravity from their mass, the applied force balancing the internal
// force, the internal force cleared.
void Balance_New_Nodes(const std::vector<BlockNode*>& newNodes);

// Face neighbours, node numbers, contact grid and the group means of the applied forces.
void Close_Generation();

// Extent of an element's reference coordinates along an axis.
double Elem_Extent(const BlockElement* elem, int axis);

}  // namespace freefield

extern "C" {

// Direction "x", "y" or "z" and the band [fLow, fUp]; prints the success line when the strips
// were built and renews the dense vectors. The result is not a status the binding reads.
int FreeFieldGridGenerate(const char* dirName, double fLow, double fUp);

// Corner columns for every pair of plane records of different directions whose driven faces
// meet at one corner element or share an edge.
void FreeFieldGrid_3D_ColumnGenerate();

// The cycle step: the forces of every record on the nodes of its driven face.
void CalFreeFieldBoundKernel();

}  // extern "C"
