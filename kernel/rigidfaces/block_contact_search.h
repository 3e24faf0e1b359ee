// Finding and renewing the contacts of blocks with rigid faces: block contact springs touching
// faces (scheme 1, state in the spring's Rd fields), face vertices touching free block faces
// (scheme 2, state in the face's VertexContacts), and block edges crossing face edges (records
// in the edge spring's RdEdgeContacts). Each loop is an OpenMP loop in which an iteration
// writes only its own spring, face or edge spring; faces, cells, elements and nodes are read.
#pragma once

#include <cstddef>

struct ContactSpring;
struct RigidFaceSet;

// By Block_Rdface_Contact_Scheme: 1 springs, 2 vertices, any other both (springs first). 0.
int RigidFace_Find_Block_Contact(RigidFaceSet& set);
int RigidFace_Update_Block_Contact(RigidFaceSet& set);

void RigidFace_Find_Spring_Contacts(RigidFaceSet& set);
void RigidFace_Update_Spring_Contacts(RigidFaceSet& set);
// The face's unit normal turned by Rdface_NormalDir_Option into n; returns the sign (+1, -1).
double RigidFace_Oriented_Normal(const RigidFaceSet& set, std::size_t face, const ContactSpring* spring,
                                 double n[3]);

void RigidFace_Find_Vertex_Contacts(RigidFaceSet& set);
void RigidFace_Vertex_Contact_Weights(RigidFaceSet& set);
void RigidFace_Update_Vertex_Contacts(RigidFaceSet& set);

void RigidFace_Find_Edge_Contact(RigidFaceSet& set);
void RigidFace_Update_Edge_Contact(RigidFaceSet& set);

// What the interface rebuild runs once the springs exist: the block contacts, and for 3-D
// models with edge springs the edge contacts.
void RigidFace_Interface_Rebuild();

// Once per model (RigidFaceSet::SpringlessWarned): a warning when a live face reaches a node of a
// free block face that carries no interface spring, which no contact with a face can hold.
// Returns whether it warned now.
bool RigidFace_Warn_Springless_Blocks(RigidFaceSet& set);

// Faces made or read after the interface cut: their contacts with the springs that exist are
// found at once, as the cut finds those of faces made before it.
void RigidFace_Find_Contacts_After_Cut();
