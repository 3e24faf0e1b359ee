// Extrusion of points, lines, line loops and surfaces along a step vector: layer j lies j steps
// from the source, step j joins layer j to layer j + 1. While IfMerge is 1 every stage first
// looks for an entity it can reuse, so shared corners, side lines and caps come out once.
#include <algorithm>
#include <cmath>
#include <vector>

#include "meshing/geometry/geo_model.h"
#include "meshing/geometry/geo_sweep.h"
#include "platform/numbers.h"
#include "runtime/model/model_host.h"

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

// True when line `id` is straight and the step lies along it: its side surfaces would have no area.
bool StepAlongLine(const CGeoModel& m, int id, const double d[3]) {
    const CLine& line = m.m_vLines[id - 1];
    if (line.m_iKind != GEO_LINE || line.m_vPointID.size() < 2) return false;
    const double* a = m.m_vPoints[line.m_vPointID.front() - 1].m_dCoord;
    const double* b = m.m_vPoints[line.m_vPointID.back() - 1].m_dCoord;
    const double t[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double c[3] = {t[1] * d[2] - t[2] * d[1], t[2] * d[0] - t[0] * d[2], t[0] * d[1] - t[1] * d[0]};
    return !(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) >
             1e-12 * std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]) *
                 std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
}

// True when the loops of surface `id` lie in one plane and the step lies in it: its volumes would
// have no thickness.
bool StepInSurfacePlane(const CGeoModel& m, int id, const double d[3]) {
    double n[3];
    if (!SurfacePlaneNormal(m, id, n)) return false;
    const double dn = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
    return !(std::fabs(dn) > 1e-12 * std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
}

int ExtrudeSurfacesKernel(CGeoModel& m, IdList ids, double dx, double dy, double dz, int nsize, double fsize,
                          int group, bool withGroup) {
    ErrorBoxBatch batch;
    if (!SweptIdsExist(m, LV_SURFACE, ids, "extrude") || !StepChecks(m, dx, dy, dz)) return -1;
    if (withGroup ? !GroupChecks(nsize, fsize, group) : !SizeChecks(nsize, fsize)) return -1;
    if (ids.empty() || !SweepBudgetAllows(ids.size(), nsize)) return -1;
    const double d[3] = {dx, dy, dz};
    for (int id : ids)
        if (StepInSurfacePlane(m, id, d)) {
            ShowErrorMessage(FormatC(
                DemV::Tr("Error! The extruding step lies in the plane of surface %d: its volumes would "
                         "have no thickness!",
                         "错误! 拉伸步长位于面%d所在平面内：生成的体将没有厚度!"),
                id));
            return -1;
        }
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
    const double d[3] = {dx, dy, dz};
    int along = 0;
    ForEachSweptLine(m, level, ids, [&](int line) {
        if (StepAlongLine(m, line, d)) along = line;
        return along == 0;
    });
    if (along) {
        ShowErrorMessage(
            FormatC(DemV::Tr("Error! The extruding step lies along line %d: its side surfaces would have no "
                             "area!",
                             "错误! 拉伸步长沿直线%d方向：生成的侧面将没有面积!"),
                    along));
        return -1;
    }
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
