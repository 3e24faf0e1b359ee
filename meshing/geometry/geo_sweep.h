// Steps shared by the extrusion and revolution sweeps: the layer points under a per-step
// transform, the step lines of swept points, the bottom, top and side entities of a swept line,
// the caps, shells and volumes of swept surfaces, and the merge searches and curve creators they
// use.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "meshing/geometry/geo_model.h"

namespace geosweep {

// What one swept line gives per step (surface 0 when the step has no side surface).
struct StepResult {
    int bottom = 0, top = 0, surface = 0;
};

// How many of the IDs name no entity of `level`.
int MissingOf(CGeoModel& m, int level, const GeoMesh::IdList& ids);
// False after the message when some of the IDs name no entity of `level` (points, lines, line
// loops or surfaces); `verb` is "extrude" or "rotate".
bool SweptIdsExist(CGeoModel& m, int level, const GeoMesh::IdList& ids, const char* verb);
// Passes `sweep` each line of the IDs: the lines themselves (LV_LINE) or every line of each line
// loop in order (LV_LINELOOP); stops with false at the first line `sweep` refuses.
bool ForEachSweptLine(CGeoModel& m, int level, const GeoMesh::IdList& ids,
                      const std::function<bool(int)>& sweep);
// The size and group checks of the line, loop and grouped surface sweeps (message shown on failure).
bool GroupChecks(int nsize, double fsize, int group);
// The size checks of the surface sweeps that keep each surface's group.
bool SizeChecks(int nsize, double fsize);

// False after the message when the step vector of an extrusion is not finite or not longer than
// Tol: every layer would lie on the source, and the sweep would make nothing or entities of no size.
bool StepChecks(const CGeoModel& m, double dx, double dy, double dz);
// False after the message when an axis point is not finite or the step angle is 0: a revolution
// of no angle makes nothing but the centre points of arcs it cannot make.
bool AxisPointsAndAngleChecks(const double A[3], const double B[3], double angle);

// False after the message when `nsize` steps (or copies) of `items` listed entities could make more
// entities than 32-bit IDs or the computer's memory allow (a coarse bound: 4 new entities per item
// and step, of 128 bytes each): such a call is refused before anything is made instead of running
// until memory is exhausted.
bool SweepBudgetAllows(std::size_t items, int nsize);

// The unit normal of surface `id` when every point of its loops lies in one plane (relative
// tolerance 1e-9) and they span it; false for a surface that is not plane so.
bool SurfacePlaneNormal(const CGeoModel& m, int id, double normal[3]);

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

// Column c's coordinates on layer j from its coordinates `from` on layer j - 1.
using StepTransform = std::function<void(std::size_t c, const double* from, double* to)>;
// The layer point table of the source points: ids[j][c] for layer j = 0..nsize, column c; layer 0
// is the source. All coordinates first, then (IfMerge 1) the search of each within Tol
// (FindPointWithin with `last`), then a new point of size fsize for each not found.
std::vector<GeoMesh::IdList> LayerPoints(CGeoModel& m, const GeoMesh::IdList& src, int nsize, double fsize,
                                         bool last, const StepTransform& step);

// The step lines of swept points, column k and step j: while IfMerge is 1 `find` looks for each
// first, then `make` creates those not found; columns where `skip` holds are passed over.
void PointStepLines(CGeoModel& m, std::size_t columns, int nsize,
                    const std::function<bool(std::size_t)>& skip,
                    const std::function<int(std::size_t k, int j)>& find,
                    const std::function<int(std::size_t k, int j)>& make);

// Appends the side lines of step j after its bottom and top curves.
using StepSides = std::function<void(int j, GeoMesh::IdList& lines)>;
// The steps of one swept line of kind `kind` on its layer points: the bottom and top curves, then,
// when `sides` is set, the side lines, the side loop and the side surface of type surfType.
std::vector<StepResult> LineSteps(CGeoModel& m, int kind, const std::vector<GeoMesh::IdList>& layer,
                                  int nsize, int group, int surfType, const StepSides& sides);

// Sweeps one line with the group given, filling its steps; false when the line is refused.
using LineSweep = std::function<bool(int lineId, int group, std::vector<StepResult>& steps)>;
// The surface sweep: for each surface (with `group` when withGroup, else its own) every line of
// its loops swept by `line`, the bottom and top loops of every step, the caps, the shell and the
// volume; a surface without loops is passed over when skipLoopless. -1 when a line is refused.
int SweepSurfaces(CGeoModel& m, const GeoMesh::IdList& ids, int group, bool withGroup, int nsize,
                  bool skipLoopless, const LineSweep& line);

}  // namespace geosweep
