// Contacts of particles with block elements: the face, node and edge searches over the block
// cell grid, their renewals, and the force passes (linear, brittle and ideal Mohr-Coulomb face
// laws, frictional node and edge laws, the rolling face variant). The reactions go to the block
// nodes by the contacts' weights through per-thread logs added in thread order, so a run gives
// the same sums on any thread count. Engine thread; each pass is a parallel loop over particles
// that writes only the particle it visits and its own records.
#pragma once

#include <cstdint>

struct Ball;
struct PBContact;
struct BlockElement;
struct BlockNode;

// The element and node of an id in the current block arrays, or null.
BlockElement* PB_Element(int32_t id);
BlockNode* PB_Node(int32_t id);
// The frame (rows t1, t2, n) of the face of a face contact; false when the element is gone.
bool PB_Face_Frame(const PBContact& c, double L[9]);
// Drops every particle's block contacts when the block arrays were rebuilt since they were
// made (or restored). The passes call it first.
void PB_Check_Generation();
// The contacts now held belong to the current block arrays (after a restore).
void PB_Mark_Current();
// Block elements made or rebuilt since the particles' block contacts were searched: the search
// of the particle creators runs again (face contacts within reach are initial ones).
void PB_Search_Blocks_Made_Since();

extern "C" {
// Renewal, then search, when there are particles and block elements.
void DEM_Find_PB_Contact();
// Search only; new face contacts are bonded initial ones.
void DEM_Find_PB_Contact_Initial();
void DEM_Renew_PB_Contact();
void DEM_Search_PB_Contact();
// The force passes (face, then node, then edge for spheres).
void DEM_Cal_PB_Contact();
void DEM_Cal_PB_Contact_Rolling();
// The particle step's block contact forces: the evolvement pass when it is on; else none
// without block elements, the rolling or the plain passes.
void DEM_PB_Contact_Step();
// The passes on demand while particles are on. 0.
int API_DEM_Find_PB_Contact();
int API_DEM_Cal_PB_Contact();
}

extern "C" {
// One value of face contact `contact` (from 1) of particle `particle` (from 1) by name and
// component (from 1): 0, or -1 with the kernel's message box and nothing changed.
int GetPBlockContactValue(int32_t particle, int32_t contact, const char* name, int32_t component,
                          double* value);
int SetPBlockContactValue(int32_t particle, int32_t contact, const char* name, int32_t component,
                          double value);
}
