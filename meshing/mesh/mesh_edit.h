// Helpers shared by the mesh edits: the selected store elements and the orientation of the
// elements an edit makes.
#pragma once

#include <cstdint>
#include <vector>

#include "meshing/mesh/mesh_store.h"

namespace GeoMesh {

// The store elements that the document's current selection names (node, face and element
// selections name whole elements), ascending, each once; entries beyond the store are skipped.
// 0, or -1 after "No such selection type, please check!" for another kind.
int SelectedStoreElements(CMeshing& m, std::vector<std::uint64_t>& out);

// Puts a new element of types 5 to 10 into positive orientation (signed measure of
// ElemSignedMeasure): a negative one gets its mirror order (triangle and tetrahedron 1<->2,
// quadrilateral and pyramid 1<->3, wedge 1<->2 and 4<->5, hexahedron 1<->3 and 5<->7).
// Returns true when the order was changed.
bool OrientElemPositive(const CMeshing& m, MeshElem& e);

}  // namespace GeoMesh
