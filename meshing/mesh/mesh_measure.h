// The one signed measure of the store's element types, under the node orders of the store's face
// tables: volume of the solids (positive when the faces of the tables point outwards: a
// hexahedron or wedge with its second layer above the first, its first layer counter-clockwise
// seen from above; a tetrahedron with node 3 above the counter-clockwise triangle 0, 1, 2; a
// pyramid with its apex above the counter-clockwise base), the area vector of triangles and
// quadrilaterals (its z component the signed area seen from +z), the length of a bar, and 0 for
// the one-node types.
#pragma once

#include "meshing/geometry/geo_support.h"

namespace GeoMesh {

// Half the sum of the edge cross products: the vector area of a triangle or quadrilateral.
double3 ElemAreaVector(int type, const double3* nodes);
// Signed volume (types 7 to 10), signed area seen from +z (5, 6), length (4), 0 otherwise.
double ElemSignedMeasure(int type, const double3* nodes);
// The same for element e of the store.
double StoreElemSignedMeasure(int e);

struct MeshElem;
class CMeshing;
// Where an element is made: when its signed measure in store m is negative, its node order is
// reversed (triangle 0 2 1, quadrilateral 0 3 2 1, tetrahedron 0 2 1 3, wedge 0 2 1 3 5 4, pyramid
// 0 3 2 1 4, hexahedron 0 3 2 1 4 7 6 5) and true is returned. Other types stay as they are.
bool OrientElemPositive(const CMeshing& m, MeshElem& e);

}  // namespace GeoMesh
