// The `mesh` object's edit methods of the selected elements and of the whole mesh: merging,
// deletion, regrouping by strata and by image, extraction, splitting and refinement.
#pragma once

#include "meshing/script/handler_kit.h"

namespace meshedit {

MKIT_HANDLER(Merge);
MKIT_HANDLER(Delete);
MKIT_HANDLER(SetGroupByStratum);
MKIT_HANDLER(SetGroupByImage);
MKIT_HANDLER(SetGroupByImage2);
MKIT_HANDLER(Extract);
MKIT_HANDLER(Split);
MKIT_HANDLER(Refine);

}  // namespace meshedit
