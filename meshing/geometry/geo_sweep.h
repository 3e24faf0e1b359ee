// Steps shared by the extrusion and revolution sweeps: the merge searches of one step's bottom and
// top curve, side line, side loop and side surface, and the curve creators by kind.
#pragma once

#include "meshing/geometry/geo_model.h"

namespace geosweep {

// The first stored curve of kind `kind` on the layer IDs (any order; the same order for ellipse
// arcs); 0 when none.
int FindCurve(CGeoModel& m, int kind, const GeoMesh::IdList& ids);
// The creator of the kind on the layer IDs: -1 after the creator's refusal, 0 for another kind.
int MakeCurve(CGeoModel& m, int kind, const GeoMesh::IdList& ids);
// The bottom or top curve of a step: the merge search when IfMerge is 1, then the creator.
int LayerCurve(CGeoModel& m, int kind, const GeoMesh::IdList& ids);
// The first (or, when `last`, the last) straight line on points a and b; 0 when none.
int FindStraight(CGeoModel& m, int a, int b, bool last);
// The side loop and the side surface of a step (searches when IfMerge is 1, then creators).
int SideLoop(CGeoModel& m, const GeoMesh::IdList& lines);
int SideSurface(CGeoModel& m, int loop, int group, int surfType);
// A same-list search of `level` when IfMerge is 1, else 0.
int Same(CGeoModel& m, int level, const GeoMesh::IdList& work);

}  // namespace geosweep
