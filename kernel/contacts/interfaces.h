// Interface creation: the marking operations make element faces joint faces (and give the
// marking element private copies of the face nodes, except the boundary variants), and the
// rebuild turns the marked model into a discontinuous one: node copies merged back across
// ordinary faces, nodes renumbered, springs placed on all joint faces and bound to the faces
// opposite them. All run on the engine thread while no cycle runs.
#pragma once

#include <cstdint>
#include <functional>

struct BlockElement;
struct SelectionCopy;

// Set by every marking that marks a face; set at the end of every rebuild. Cleared by
// clear-all and at load.
extern uint8_t JointFacesMarked;
extern uint8_t JointMeshUpdated;

void Interfaces_Reset_To_Load();
// Contacts of the new springs with rigid faces: the rigid-face module's hook
// Interface_Rebuild_Rigid_Faces.
// Takes the current selection for an interface operation; false, after a message box, when there
// is none or it is not a face selection.
bool Take_Face_Selection(SelectionCopy& sel);
// Visits each (element, face index) of the current face selection that names an element of the
// model and one of its faces; -1 (after Take_Face_Selection's message) without a face selection.
int32_t For_Selected_Faces(const std::function<void(BlockElement*, int32_t)>& visit);
// Clear-all step of the contacts module: every spring freed, the broken-face log emptied and
// the interface flags cleared.
void Contacts_Clear_All();

// Step 3 of the rebuild.
void RemergeFaceNeighbourNodes();

// Join the coincident nodes (closer than tol by reference coordinates) of the touching faces
// that are no joint faces, between elements of groups a and b ((0, 0): within one group; (-1,
// -1): between different groups): by the elements in the contact cells around each element's
// centroid, in one pass, or by face neighbours, in passes until one frees no node. Each reports
// the nodes freed. Nodes are not renumbered and the face neighbours not relinked: callers run
// the adjacency routines. Nothing in the system calls them.
void Merge_Group_Nodes_By_Cells(int32_t a, int32_t b, double tol);
void Merge_Group_Nodes_By_Faces(int32_t a, int32_t b, double tol);

extern "C" {
void joint_face_1(double normal[3]);
void joint_face_2(double x0, double y0, double z0, double x1, double y1, double z1, double r1, double r2);
void joint_face_3(int32_t g1, int32_t g2);
void joint_face_groupLU(int32_t gLow, int32_t gUp);
void joint_face_4(double normal[3], double origin[3], double tolerance, int32_t group);
void joint_face_5(double x0, double x1, double y0, double y1, double z0, double z1);
void joint_face_6(double a[3], double b[3], double tolerance);
int32_t joint_face_sel();
double joint_face_line_fit(double p[3], double q[3]);
void joint_face_boundary_1(int32_t group);
void joint_face_boundary_2(double x0, double x1, double y0, double y1, double z0, double z1);
void joint_face_boundary_3(double normal[3], double origin[3], double tolerance, int32_t group);
int32_t joint_face_bound_sel();
void Update_Mesh_After_Joint_Cutting();
}
