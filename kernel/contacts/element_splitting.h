// Element splitting: cracks run through two-dimensional triangles. Each live, non-rigid
// triangle is tested against a crack criterion on its stress; a cracked one opens along one of
// its joint faces (the springs there become breakable) or is cut along a median into two
// triangles with their own nodes along the cut and new interface springs on the new faces.
// Engine thread, between the parallel passes.
#pragma once

#include <cstdint>

#include "kernel/core/settings.h"

struct BlockElement;
struct ContactSpring;

// The splitting settings SplitSwitch, SplitLimit and SplitAngle are keywords of the settings
// table (kernel/core/settings.h).

// The per-cycle pass over the elements present at its start. After a cut the step is renewed
// (TimeStep_Renew_In_Run).
void SplitCrackedElements();
// Tensile crack (largest principal stress at least Tension) with normal d_max, or Mohr-Coulomb
// shear crack with the candidate normal whose halves open least; false without a crack or for a
// stress that is not finite.
bool ElemCrackCriterion(const BlockElement* elem, double normal[3]);
// |n . r| for the unit normal and the unit mean displacement jump r across the plane through
// the centroid (n normalised in place); NaN when no node lies on one side.
double CrackOpeningMeasure(const BlockElement* elem, double normal[3]);
// Opens the best face, or cuts along the best median.
void CrackElementOrSplit(BlockElement* elem, const double normal[3]);
// Cuts T along the median from the node at slot k to M, the midpoint of the nodes at j and l.
// Returns the new element. T's share of each of its nodes' mass, volume, stiffness sum and gravity
// load is halved, one half staying and one moving to the new node of the other half, so their
// totals stay; the element tables of the nodes name the halves.
BlockElement* SplitElementAlongMedian(BlockElement* T, int k, int j, int l, const double M[3], bool broken);
// Fills a new spring for face node n of face f of E: stiffness from the element's moduli and the
// node's distance to the centroid, the face traction sigma . n times half the node's area.
void CreateSplitSpring(ContactSpring* s, BlockElement* E, int32_t f, int32_t n);
