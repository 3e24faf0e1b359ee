// Helpers shared by the mesh edits.
#pragma once

#include <cstdint>
#include <vector>

#include "meshing/mesh/mesh_selection.h"
#include "meshing/mesh/mesh_store.h"

namespace GeoMesh {

// The store elements of the current selection as an index list (the selection step of
// SelectElements): 0, also for an empty store, or -1 after its message.
int SelectedStoreElements(CMeshing& m, std::vector<std::uint64_t>& out);

}  // namespace GeoMesh
