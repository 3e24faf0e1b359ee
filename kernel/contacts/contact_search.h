// Targets of contact springs: potential target elements from the contact cell grid, binding
// of a spring to a facing joint face with interpolation weights, release of separated failed
// springs and rebinding, the transfer of springs of split elements, and the edge-to-edge
// contact search of edge springs. The whole-array passes are OpenMP loops over Spring_Vector
// in which an iteration writes only its own spring; the single-spring routines and the
// transfer run on the engine thread.
#pragma once

#include <cstdint>

struct BlockElement;
struct ContactSpring;

// The spring point: the node's Coord moved toward its own face centroid by Shrunken_Ratio.
void Spring_Point(const ContactSpring* spring, double out[3]);
// Binds the spring to a facing joint face of the candidate; true when bound.
bool TryBindSpring(ContactSpring* spring, BlockElement* candidate);

void SearchPotentialElemsForSpring(ContactSpring* spring);
void SearchSpringPotentialElems();
void SearchSpringPotentialElemsAfterCutting();
void SetSpringContactFromFaceNeighbour();
void InitSpringContacts();
void FindTargetForSpring(ContactSpring* spring);
void ReleaseSeparatedSpringContacts();
void RenewSpringTarget(ContactSpring* spring);
void ReattachSpringToLastTarget(ContactSpring* spring);
void TransferSplitFaceSprings(BlockElement* oldElem, BlockElement* newElem, int32_t localNode);
void RenewEdgeSpringContacts();
