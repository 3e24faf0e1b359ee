// The size test of the generators: a mesh whose node or element count passes 32 bits, or whose
// store and runtime copies would not fit in the computer's memory, is refused with a message
// before anything is made.
#pragma once

namespace GeoMesh {

// True when the store can take `nodes` more nodes and `elems` more elements; else false after
// the message box.
bool MeshBudgetAllows(double nodes, double elems);

}  // namespace GeoMesh
