// Extrusion of points, lines, line loops and surfaces along a step vector: layer j lies j steps
// from the source, step j joins layer j to layer j + 1. While IfMerge is 1 every stage first
// looks for an entity it can reuse, so shared corners, side lines and caps come out once.
#include <vector>

#include "meshing/geometry/geo_model.h"
#include "meshing/geometry/geo_sweep.h"
#include "platform/numbers.h"

using namespace GeoMesh;
using namespace geosweep;
using tovrix::FormatC;

namespace {

// Layer point table of a set of source points: ids[j][c] for layer j, column c.
std::vector<IdList> ExtrudeLayerPoints(CGeoModel& m, const IdList& src, double dx, double dy, double dz,
                                       int nsize, double fsize) {
    return LayerPoints(m, src, nsize, fsize, true, [dx, dy, dz](std::size_t, const double* from, double* to) {
        to[0] = from[0] + dx;
        to[1] = from[1] + dy;
        to[2] = from[2] + dz;
    });
}

// The straight side line from a to b: the first one stored while IfMerge is 1, else created.
int SideStraight(CGeoModel& m, int a, int b) {
    const int found = m.IfMerge == 1 ? FindStraight(m, a, b, false) : 0;
    return found ? found : m.GenLine(a, b);
}

// The extrusion line sweep of one line for every step.
std::vector<StepResult> ExtrudeOneLine(CGeoModel& m, int lineId, double dx, double dy, double dz, int nsize,
                                       double fsize, int group) {
    const IdList src = m.m_vLines[lineId - 1].m_vPointID;
    const int kind = m.m_vLines[lineId - 1].m_iKind;
    if (src.empty()) return {};
    const std::vector<IdList> layer = ExtrudeLayerPoints(m, src, dx, dy, dz, nsize, fsize);
    if (kind < GEO_LINE || kind > GEO_BSPLINE) return {};
    const std::size_t n = src.size();
    return LineSteps(m, kind, layer, nsize, group, kind == GEO_LINE ? 1 : 2, [&](int j, IdList& lines) {
        lines.push_back(SideStraight(m, layer[j][0], layer[j + 1][0]));
        lines.push_back(SideStraight(m, layer[j][n - 1], layer[j + 1][n - 1]));
    });
}

int ExtrudeSurfacesKernel(CGeoModel& m, IdList ids, double dx, double dy, double dz, int nsize, double fsize,
                          int group, bool withGroup) {
    ErrorBoxBatch batch;
    if (!SweptIdsExist(m, LV_SURFACE, ids, "extrude") || !StepChecks(m, dx, dy, dz)) return -1;
    if (withGroup ? !GroupChecks(nsize, fsize, group) : !SizeChecks(nsize, fsize)) return -1;
    if (ids.empty() || !SweepBudgetAllows(ids.size(), nsize)) return -1;
    return SweepSurfaces(m, ids, group, withGroup, nsize, false,
                         [&](int lineId, int g, std::vector<StepResult>& steps) {
                             steps = ExtrudeOneLine(m, lineId, dx, dy, dz, nsize, fsize, g);
                             return true;
                         });
}

// The line sweep of lines or of the lines of line loops (level LV_LINE or LV_LINELOOP).
int ExtrudeLinesOf(CGeoModel& m, int level, const IdList& ids, double dx, double dy, double dz, int nsize,
                   double fsize, int group) {
    ErrorBoxBatch batch;
    if (!SweptIdsExist(m, level, ids, "extrude") || !StepChecks(m, dx, dy, dz)) return -1;
    if (!GroupChecks(nsize, fsize, group)) return -1;
    if (ids.empty() || !SweepBudgetAllows(ids.size(), nsize)) return -1;
    ForEachSweptLine(m, level, ids, [&](int line) {
        ExtrudeOneLine(m, line, dx, dy, dz, nsize, fsize, group);
        return true;
    });
    return 1;
}

}  // namespace

int CGeoModel::ExtrudePoints(IdList ids, double dx, double dy, double dz, int nsize, double fsize) {
    ErrorBoxBatch batch;
    if (!SweptIdsExist(*this, LV_POINT, ids, "extrude") || !StepChecks(*this, dx, dy, dz)) return -1;
    if (nsize < 2 || !(fsize > 0)) {
        ShowErrorMessage(FormatC("Error! nsize %d or fsize %lf may be uncorrect!", nsize, fsize));
        return -1;
    }
    if (ids.empty() || !SweepBudgetAllows(ids.size(), nsize)) return -1;
    const std::vector<IdList> layer = ExtrudeLayerPoints(*this, ids, dx, dy, dz, nsize, fsize);
    PointStepLines(
        *this, ids.size(), nsize, [](std::size_t) { return false; },
        [&](std::size_t k, int j) { return FindStraight(*this, layer[j][k], layer[j + 1][k], true); },
        [&](std::size_t k, int j) { return GenLine(layer[j][k], layer[j + 1][k]); });
    return 1;
}

int CGeoModel::ExtrudeLines(IdList ids, double dx, double dy, double dz, int nsize, double fsize, int group) {
    return ExtrudeLinesOf(*this, LV_LINE, ids, dx, dy, dz, nsize, fsize, group);
}

int CGeoModel::ExtrudeLineLoops(IdList ids, double dx, double dy, double dz, int nsize, double fsize,
                                int group) {
    return ExtrudeLinesOf(*this, LV_LINELOOP, ids, dx, dy, dz, nsize, fsize, group);
}

int CGeoModel::ExtrudeSurfaces(IdList ids, double dx, double dy, double dz, int nsize, double fsize) {
    return ExtrudeSurfacesKernel(*this, std::move(ids), dx, dy, dz, nsize, fsize, 0, false);
}

int CGeoModel::ExtrudeSurfacesWithGroup(IdList ids, double dx, double dy, double dz, int nsize, double fsize,
                                        int group) {
    return ExtrudeSurfacesKernel(*this, std::move(ids), dx, dy, dz, nsize, fsize, group, true);
}
