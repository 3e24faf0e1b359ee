// Steps shared by the sweeps, transforms and copies of the selected mesh: making a new element
// (current tag, positive orientation), removing the base elements, the end step, and the two
// point helpers of the projection and path sweeps.
#pragma once

#include <initializer_list>
#include <vector>

#include "meshing/mesh/mesh_store.h"

namespace GeoMesh {

// Appends an element of `type` with the group, the store's current tag, no radius and the nodes,
// reversed to positive orientation when it comes out inverted.
void AppendMadeElem(CMeshing& m, int type, std::uint64_t group, std::initializer_list<int> nodes);
// The same for a copy of `source` (type, tag, group and radius kept) on the given nodes.
void AppendCopiedElem(CMeshing& m, const MeshElem& source, const std::vector<int>& nodes);
// Rebuilds the element list without the elements of `removed` (ascending); kept elements keep
// their order, type, tag, group, nodes and radius, and start with empty face lists.
void RemoveElems(CMeshing& m, const std::vector<int>& removed);
// End step of a sweep or transform: a new generation when the store changed, the search grid
// when IfMerge is 1, the runtime model when IfMeshShowAuto is 1. Returns 0.
int EndOfMeshChange(CMeshing& m, bool changed);

// Turns the given nodes by `angle` degrees about the axis from p1 to p2 (right-handed); a zero
// angle or p1 = p2 leaves them where they are.
void TurnNodes(CMeshing& m, const std::vector<int>& nodes, const double p1[3], const double p2[3],
               double angle);

// out = (e1 . A) e1 + (e2 . A) e2 + (e3 . B) e3 for the frame rows e1, e2, e3: the foot of A on the
// plane through B with unit normal e3.
void ProjectPointOnPlane(const double A[3], const double B[3], const double frame[9], double out[3]);
// F = B + (t . R) t with R = A - B and t as given; then t is normalised in place and u is the unit
// vector perpendicular to the line pointing towards A. Returns |u . R|.
double DistanceToLine(const double A[3], const double B[3], double t[3], double F[3], double u[3]);

}  // namespace GeoMesh
