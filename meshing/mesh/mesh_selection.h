// The selection step of every selection-based mesh operation (sweeps, transforms, copies and
// edits): the document's current selection channel, copied under its lock, turned into store
// elements. Element numbers of the channel belong to the runtime model; they are store numbers
// only while the model holds the store's last written mesh, which the generation numbers of the
// two tell: a non-empty selection on a model out of step is refused.
#pragma once

#include <vector>

#include "meshing/mesh/mesh_store.h"
#include "tovrix/message_text.h"

namespace GeoMesh {

// Flags of CMeshing::SelectElements.
enum SelectFlags : unsigned {
    kSelectBaseTypes = 1u,  // only bars, triangles and quadrilaterals (the sweeps' base)
    kSelectNodes = 2u,      // also the nodes of the selected elements and their positions
};

// Results of CMeshing::SelectElements.
enum SelectResult : int {
    kSelected = 0,          // `out` holds the selection, possibly empty
    kSelectEmptyStore = 1,  // no node or no element: the selection was not read
    kSelectRefused = -1,    // another selection kind, or a model out of step: a message was shown
};

// Working lists of one operation.
struct MeshSelection {
    std::vector<int> elems;  // selected store elements, ascending, each once
    std::vector<int> nodes;  // with kSelectNodes: the nodes they use, ascending, each once
    std::vector<int> local;  // with kSelectNodes: per store node its position in `nodes`, or -1
};

// The refusal texts of a selection made on a runtime model out of step with the store: the store
// holds changes not written into the model, the model's mesh was rebuilt elsewhere, or both.
extern const tovrix::TextPair kSelectionStoreUnwritten;
extern const tovrix::TextPair kSelectionModelRebuilt;
extern const tovrix::TextPair kSelectionBothChanged;

}  // namespace GeoMesh
