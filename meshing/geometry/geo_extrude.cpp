// Extrusion of points, lines, line loops and surfaces along a step vector: layer j lies j steps
// from the source, step j joins layer j to layer j + 1. While IfMerge is 1 every stage first
// looks for an entity it can reuse, so shared corners, side lines and caps come out once.
#include <array>
#include <cmath>
#include <vector>

#include "meshing/geometry/geo_model.h"
#include "meshing/geometry/geo_sweep.h"
#include "platform/numbers.h"

using namespace GeoMesh;
using tovrix::FormatC;

namespace geosweep {

int FindCurve(CGeoModel& m, int kind, const IdList& ids) {
    if (ids.empty() || ids[0] < 1 || ids[0] > m.Count(LV_POINT)) return 0;
    int best = 0;
    for (int l : m.m_vPoints[ids[0] - 1].m_vLineID) {
        if (best && l > best) continue;
        const CLine& line = m.m_vLines[l - 1];
        if (line.m_iKind != kind || line.m_vPointID.size() != ids.size()) continue;
        std::size_t count = 0;
        if (kind == GEO_ELLIPSE_ARC) {
            for (std::size_t i = 0; i < ids.size(); ++i) count += line.m_vPointID[i] == ids[i];
        } else {
            for (int s : line.m_vPointID)
                for (int w : ids) count += s == w;
        }
        if (count == ids.size()) best = l;
    }
    return best;
}

int MakeCurve(CGeoModel& m, int kind, const IdList& ids) {
    switch (kind) {
        case GEO_LINE:
            return m.GenLine(ids.front(), ids.back());
        case GEO_CIRCLE_ARC:
            return ids.size() == 3 ? m.GenArc(ids[0], ids[1], ids[2]) : 0;
        case GEO_ELLIPSE_ARC:
            return ids.size() == 4 ? m.GenElliArc(ids[0], ids[1], ids[2], ids[3]) : 0;
        case GEO_SPLINE:
        case GEO_BSPLINE:
            return m.GenCurvedLine(ids, kind);
        default:
            return 0;
    }
}

int LayerCurve(CGeoModel& m, int kind, const IdList& ids) {
    if (m.IfMerge == 1)
        if (const int found = FindCurve(m, kind, ids)) return found;
    return MakeCurve(m, kind, ids);
}

int FindStraight(CGeoModel& m, int a, int b, bool last) {
    if (a < 1 || a > m.Count(LV_POINT)) return 0;
    int best = 0;
    for (int l : m.m_vPoints[a - 1].m_vLineID) {
        const CLine& line = m.m_vLines[l - 1];
        if (line.m_iKind != GEO_LINE || line.m_vPointID.size() != 2) continue;
        const int p = line.m_vPointID[0], q = line.m_vPointID[1];
        if ((p == a || p == b) && (q == a || q == b))
            if (!best || (last ? l > best : l < best)) best = l;
    }
    return best;
}

int Same(CGeoModel& m, int level, const IdList& work) {
    return m.IfMerge == 1 ? m.FindSameChildren(level, work) : 0;
}

int SideLoop(CGeoModel& m, const IdList& lines) {
    if (const int found = Same(m, LV_LINELOOP, lines)) return found;
    return m.GenLineLoop(lines);
}

int SideSurface(CGeoModel& m, int loop, int group, int surfType) {
    if (const int found = Same(m, LV_SURFACE, {loop})) return found;
    return m.GenSurface({loop}, group, surfType);
}

}  // namespace geosweep

namespace {

using namespace geosweep;

// Layer point table of a set of source points: ids[j][c] for layer j, column c.
std::vector<IdList> ExtrudeLayerPoints(CGeoModel& m, const IdList& src, double dx, double dy, double dz,
                                       int nsize, double fsize) {
    const std::size_t n = src.size();
    std::vector<std::vector<std::array<double, 3>>> xyz(nsize + 1, std::vector<std::array<double, 3>>(n));
    std::vector<IdList> ids(nsize + 1, IdList(n, 0));
    for (std::size_t c = 0; c < n; ++c) {
        const double* p = m.m_vPoints[src[c] - 1].m_dCoord;
        xyz[0][c] = {p[0], p[1], p[2]};
        ids[0][c] = src[c];
    }
    for (int j = 1; j <= nsize; ++j)
        for (std::size_t c = 0; c < n; ++c)
            xyz[j][c] = {xyz[j - 1][c][0] + dx, xyz[j - 1][c][1] + dy, xyz[j - 1][c][2] + dz};
    if (m.IfMerge == 1)
        for (int j = 1; j <= nsize; ++j)
            for (std::size_t c = 0; c < n; ++c) ids[j][c] = m.FindPointWithin(xyz[j][c].data(), true);
    for (int j = 1; j <= nsize; ++j)
        for (std::size_t c = 0; c < n; ++c)
            if (!ids[j][c]) ids[j][c] = m.GenPoint(xyz[j][c][0], xyz[j][c][1], xyz[j][c][2], fsize);
    return ids;
}

// What one swept line gives per step.
struct StepResult {
    int bottom = 0, top = 0, surface = 0;
};

// The extrusion line sweep of one line for every step.
std::vector<StepResult> ExtrudeOneLine(CGeoModel& m, int lineId, double dx, double dy, double dz, int nsize,
                                       double fsize, int group) {
    std::vector<StepResult> steps;
    const IdList src = m.m_vLines[lineId - 1].m_vPointID;
    const int kind = m.m_vLines[lineId - 1].m_iKind;
    if (src.empty()) return steps;
    const std::vector<IdList> layer = ExtrudeLayerPoints(m, src, dx, dy, dz, nsize, fsize);
    if (kind < GEO_LINE || kind > GEO_BSPLINE) return steps;
    const std::size_t n = src.size();
    for (int j = 0; j < nsize; ++j) {
        StepResult r;
        r.bottom = LayerCurve(m, kind, layer[j]);
        r.top = LayerCurve(m, kind, layer[j + 1]);
        int start = m.IfMerge == 1 ? FindStraight(m, layer[j][0], layer[j + 1][0], false) : 0;
        if (!start) start = m.GenLine(layer[j][0], layer[j + 1][0]);
        int end = m.IfMerge == 1 ? FindStraight(m, layer[j][n - 1], layer[j + 1][n - 1], false) : 0;
        if (!end) end = m.GenLine(layer[j][n - 1], layer[j + 1][n - 1]);
        const int loop = SideLoop(m, {r.bottom, r.top, start, end});
        r.surface = SideSurface(m, loop, group, kind == GEO_LINE ? 1 : 2);
        steps.push_back(r);
    }
    return steps;
}

int MissingOf(CGeoModel& m, int level, const IdList& ids) {
    int missing = 0;
    for (int id : ids)
        if (id < 1 || id > m.Count(level)) ++missing;
    return missing;
}

int ExtrudeSurfacesKernel(CGeoModel& m, IdList ids, double dx, double dy, double dz, int nsize, double fsize,
                          int group, bool withGroup) {
    ErrorBoxBatch batch;
    if (const int missing = MissingOf(m, LV_SURFACE, ids)) {
        ShowErrorMessage(
            FormatC("Error! Some Surfaces you want to extrude don't created, the number is %d!", missing));
        return -1;
    }
    if (withGroup && (nsize < 1 || !(fsize >= 0) || group < 1)) {
        ShowErrorMessage(
            FormatC("Error! nsize %d , fsize %lf or iGroup %d may be uncorrect!", nsize, fsize, group));
        return -1;
    }
    if (!withGroup && (nsize < 1 || !(fsize >= 0))) {
        ShowErrorMessage(FormatC("Error! nsize %d , fsize %lf may be uncorrect!", nsize, fsize));
        return -1;
    }
    if (ids.empty()) return -1;
    for (int sid : ids) {
        const int g = withGroup ? group : m.m_vSurfaces[sid - 1].m_iGroup;
        const std::size_t loops = m.m_vSurfaces[sid - 1].m_vLineLoopID.size();
        std::vector<IdList> stepSurfaces(nsize);
        std::vector<IdList> layerLoops(nsize + 1, IdList(loops, 0));
        for (std::size_t b = 0; b < loops; ++b) {
            const int loopId = m.m_vSurfaces[sid - 1].m_vLineLoopID[b];
            const std::size_t n = m.m_vLineLoops[loopId - 1].m_vLineID.size();
            std::vector<IdList> layerLines(nsize + 1, IdList(n, 0));
            for (std::size_t i = 0; i < n; ++i) {
                const int lineId = m.m_vLineLoops[loopId - 1].m_vLineID[i];
                const std::vector<StepResult> steps = ExtrudeOneLine(m, lineId, dx, dy, dz, nsize, fsize, g);
                for (std::size_t j = 0; j < steps.size(); ++j) {
                    stepSurfaces[j].push_back(steps[j].surface);
                    layerLines[j][i] = steps[j].bottom;
                    layerLines[j + 1][i] = steps[j].top;
                }
            }
            for (int j = 0; j < nsize; ++j)
                for (int row : {j, j + 1}) {
                    int loop = Same(m, LV_LINELOOP, layerLines[row]);
                    if (!loop) loop = m.GenLineLoop(layerLines[row]);
                    layerLoops[row][b] = loop;
                }
        }
        for (int j = 0; j < nsize; ++j) {
            int caps[2];
            for (int k = 0; k < 2; ++k) {
                caps[k] = Same(m, LV_SURFACE, layerLoops[j + k]);
                if (!caps[k]) caps[k] = m.GenPlaneSurface(layerLoops[j + k], g);
            }
            stepSurfaces[j].push_back(caps[0]);
            stepSurfaces[j].push_back(caps[1]);
        }
        for (int j = 0; j < nsize; ++j) {
            int shell = Same(m, LV_SURFACELOOP, stepSurfaces[j]);
            if (!shell) shell = m.GenSurfaceLoop(stepSurfaces[j]);
            if (!Same(m, LV_VOLUME, {shell})) m.GenVolume({shell}, g);
        }
    }
    return 1;
}

}  // namespace

int CGeoModel::ExtrudePoints(IdList ids, double dx, double dy, double dz, int nsize, double fsize) {
    ErrorBoxBatch batch;
    if (const int missing = MissingOf(*this, LV_POINT, ids)) {
        ShowErrorMessage(
            FormatC("Error! Some Points you want to extrude don't creat, the number of these Points is %d!",
                    missing));
        return -1;
    }
    if (nsize < 2 || !(fsize > 0)) {
        ShowErrorMessage(FormatC("Error! nsize %d or fsize %lf may be uncorrect!", nsize, fsize));
        return -1;
    }
    if (ids.empty()) return -1;
    const std::vector<IdList> layer = ExtrudeLayerPoints(*this, ids, dx, dy, dz, nsize, fsize);
    std::vector<IdList> lines(ids.size(), IdList(nsize, 0));
    if (IfMerge == 1)
        for (std::size_t k = 0; k < ids.size(); ++k)
            for (int j = 0; j < nsize; ++j)
                lines[k][j] = FindStraight(*this, layer[j][k], layer[j + 1][k], true);
    for (std::size_t k = 0; k < ids.size(); ++k)
        for (int j = 0; j < nsize; ++j)
            if (!lines[k][j]) lines[k][j] = GenLine(layer[j][k], layer[j + 1][k]);
    return 1;
}

int CGeoModel::ExtrudeLines(IdList ids, double dx, double dy, double dz, int nsize, double fsize, int group) {
    ErrorBoxBatch batch;
    if (const int missing = MissingOf(*this, LV_LINE, ids)) {
        ShowErrorMessage(
            FormatC("Error! Some Lines you want to extrude don't created, the number is %d!", missing));
        return -1;
    }
    if (nsize < 1 || !(fsize >= 0) || group < 1) {
        ShowErrorMessage(
            FormatC("Error! nsize %d , fsize %lf or iGroup %d may be uncorrect!", nsize, fsize, group));
        return -1;
    }
    if (ids.empty()) return -1;
    for (int id : ids) ExtrudeOneLine(*this, id, dx, dy, dz, nsize, fsize, group);
    return 1;
}

int CGeoModel::ExtrudeLineLoops(IdList ids, double dx, double dy, double dz, int nsize, double fsize,
                                int group) {
    ErrorBoxBatch batch;
    if (const int missing = MissingOf(*this, LV_LINELOOP, ids)) {
        ShowErrorMessage(
            FormatC("Error! Some LineLoops you want to extrude don't created, the number is %d!", missing));
        return -1;
    }
    if (nsize < 1 || !(fsize >= 0) || group < 1) {
        ShowErrorMessage(
            FormatC("Error! nsize %d , fsize %lf or iGroup %d may be uncorrect!", nsize, fsize, group));
        return -1;
    }
    if (ids.empty()) return -1;
    for (int id : ids) {
        const std::size_t m = m_vLineLoops[id - 1].m_vLineID.size();
        for (std::size_t i = 0; i < m; ++i)
            ExtrudeOneLine(*this, m_vLineLoops[id - 1].m_vLineID[i], dx, dy, dz, nsize, fsize, group);
    }
    return 1;
}

int CGeoModel::ExtrudeSurfaces(IdList ids, double dx, double dy, double dz, int nsize, double fsize) {
    return ExtrudeSurfacesKernel(*this, std::move(ids), dx, dy, dz, nsize, fsize, 0, false);
}

int CGeoModel::ExtrudeSurfacesWithGroup(IdList ids, double dx, double dy, double dz, int nsize, double fsize,
                                        int group) {
    return ExtrudeSurfacesKernel(*this, std::move(ids), dx, dy, dz, nsize, fsize, group, true);
}
