// The shared steps of the extrusion and revolution sweeps.
#include "meshing/geometry/geo_sweep.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/numbers.h"
#include "runtime/model/model_host.h"

using namespace GeoMesh;
using tovrix::FormatC;

namespace geosweep {

// IDs are 1-based, so 0 and negative IDs count as missing, and an ID listed twice counts twice.
// With five entities at the level, the list {0, 3, 6, 6} gives 3.
int MissingOf(CGeoModel& m, int level, const IdList& ids) {
    int missing = 0;
    for (int id : ids)
        if (id < 1 || id > m.Count(level)) ++missing;
    return missing;
}

// An empty list passes. The sweeps below index the stores with id - 1 and make no check of their
// own, so this has to succeed before they are called.
bool SweptIdsExist(CGeoModel& m, int level, const IdList& ids, const char* verb) {
    const int missing = MissingOf(m, level, ids);
    if (!missing) return true;
    if (level == LV_POINT)
        ShowErrorMessage(
            FormatC("Error! Some Points you want to %s don't creat, the number of these Points is %d!", verb,
                    missing));
    else
        ShowErrorMessage(FormatC("Error! Some %s you want to %s don't created, the number is %d!",
                                 level == LV_LINE       ? "Lines"
                                 : level == LV_LINELOOP ? "LineLoops"
                                                        : "Surfaces",
                                 verb, missing));
    return false;
}

// A refusal ends the walk at once, but whatever the earlier lines made stays in the model. Loop
// entries reach `sweep` exactly as stored.
bool ForEachSweptLine(CGeoModel& m, int level, const IdList& ids, const std::function<bool(int)>& sweep) {
    for (int id : ids) {
        if (level == LV_LINE) {
            if (!sweep(id)) return false;
            continue;
        }
        // The loop's list is read again after each sweep: new loops may move the store.
        const std::size_t count = m.m_vLineLoops[id - 1].m_vLineID.size();
        // The count was taken before the first sweep, so the walk covers the lines the loop had at
        // that moment.
        for (std::size_t j = 0; j < count; ++j)
            if (!sweep(m.m_vLineLoops[id - 1].m_vLineID[j])) return false;
    }
    return true;
}

// Every point stored on a curve takes part, not only its ends, so an interior spline point off the
// plane makes the surface not plane. IDs out of range inside the loops and lines are passed over,
// but `id` itself must be valid.
bool SurfacePlaneNormal(const CGeoModel& m, int id, double normal[3]) {
    std::vector<const double*> pts;
    for (int loop : m.m_vSurfaces[id - 1].m_vLineLoopID) {
        if (loop < 1 || loop > static_cast<int>(m.m_vLineLoops.size())) continue;
        for (int line : m.m_vLineLoops[loop - 1].m_vLineID) {
            // A loop entry may carry a minus sign for a reversed line; only its size names the
            // line.
            const int l = line < 0 ? -line : line;
            if (l < 1 || l > static_cast<int>(m.m_vLines.size())) continue;
            for (int p : m.m_vLines[l - 1].m_vPointID)
                if (p >= 1 && p <= static_cast<int>(m.m_vPoints.size()))
                    pts.push_back(m.m_vPoints[p - 1].m_dCoord);
        }
    }
    // Neighbouring lines both add their shared corner, so three entries may be fewer than three
    // places. This is only an early exit; the length test on n below decides whether the points
    // span a plane.
    if (pts.size() < 3) return false;
    auto sub = [](const double* a, const double* b, double* out) {
        for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
    };
    auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    auto cross = [](const double* a, const double* b, double* out) {
        out[0] = a[1] * b[2] - a[2] * b[1], out[1] = a[2] * b[0] - a[0] * b[2],
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    // The plane of the first point, the point farthest from it and the point farthest from their line.
    const double* p0 = pts[0];
    double u[3] = {0, 0, 0}, n[3] = {0, 0, 0}, r[3], c[3];
    // u starts as the zero vector and only a strictly longer difference replaces it, so it stays
    // zero when all points coincide.
    for (const double* p : pts) {
        sub(p, p0, r);
        if (dot(r, r) > dot(u, u)) std::copy(r, r + 3, u);
    }
    // The length of u x r is the length of u times the distance of the point from the line along
    // u. The longest product therefore marks the point farthest from that line and is already the
    // normal, which keeps rounding errors small relative to it.
    for (const double* p : pts) {
        sub(p, p0, r);
        cross(u, r, c);
        if (dot(c, c) > dot(n, n)) std::copy(c, c + 3, n);
    }
    const double scale = std::sqrt(dot(u, u)), nl = std::sqrt(dot(n, n));
    // Since nl is the length of u times the largest distance h from the line, this asks for h >
    // 1e-12 * scale. With u = (2,0,0) and r = (1,1,0), n is (0,0,2) and nl = 2 passes against
    // 4e-12. Coincident points give 0 > 0 and fail, and the negated form also turns away a NaN.
    if (!(nl > 1e-12 * scale * scale)) return false;
    for (const double* p : pts) {
        sub(p, p0, r);
        // |n . r| / nl is the distance from the plane, so the allowed distance grows with the
        // surface: 1e-8 for points that reach 10 units from the first.
        if (std::fabs(dot(n, r)) > 1e-9 * nl * scale) return false;
    }
    // The sign depends on which points were picked, so the result fixes the plane's direction but
    // not which side is outward.
    for (int k = 0; k < 3; ++k) normal[k] = n[k] / nl;
    return true;
}

// The product is formed in double so that it cannot wrap. For example, 1000 items and 100 steps
// give 400000 entities, or 51.2 MB, to compare with 60% of physical memory. A negative nsize
// counts as 0 and passes here; GroupChecks and SizeChecks are what refuse it.
bool SweepBudgetAllows(std::size_t items, int nsize) {
    const double entities = 4.0 * static_cast<double>(items) * std::max(nsize, 0);
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 when it cannot tell; 8 GB is then assumed, which allows 37.5 million
    // entities.
    const double memory = pages > 0 && pageSize > 0 ? static_cast<double>(pages) * pageSize : 8.0e9;
    if (entities <= 2147483647.0 && entities * 128.0 <= memory * 0.6) return true;
    // The item count is capped before the cast because %d prints an int.
    ShowErrorMessage(
        FormatC(DemV::Tr("Error! %d steps of %d entities could make %.0f new entities, more than 32-bit IDs "
                         "or the memory of this computer allow.",
                         "错误! %d步、%d个实体可能生成%.0f个新实体，超出32位编号或本机内存所能容纳的数量。"),
                nsize, static_cast<int>(std::min<std::size_t>(items, 2147483647)), entities));
    return false;
}

// Testing the length covers all three components, since an infinity or NaN in one carries through
// the root. A step so large that its squares overflow is refused too, and so is one of exactly
// Tol.
bool StepChecks(const CGeoModel& m, double dx, double dy, double dz) {
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (std::isfinite(length) && length > m.Tol) return true;
    ShowErrorMessage(
        FormatC(DemV::Tr("Error! The extruding step (%g, %g, %g) should be finite and longer than Tol "
                         "(%g)!",
                         "错误! 拉伸步长(%g, %g, %g)应为有限值且大于Tol(%g)!"),
                dx, dy, dz, m.Tol));
    return false;
}

bool AxisPointsAndAngleChecks(const double A[3], const double B[3], double angle) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(A[k]) || !std::isfinite(B[k])) {
            ShowErrorMessage(DemV::Tr("Error! The coordinates of the rotating axis should be finite numbers!",
                                      "错误! 旋转轴的坐标应为有限数!"));
            return false;
        }
    if (angle == 0) {
        ShowErrorMessage(DemV::Tr("Error! The rotating angle should not be 0!", "错误! 旋转角度不能为0!"));
        return false;
    }
    return true;
}

// Written as !(fsize >= 0) so that a NaN size is refused too; fsize < 0 would let it through. A
// size of 0 is accepted.
bool GroupChecks(int nsize, double fsize, int group) {
    if (nsize < 1 || !(fsize >= 0) || group < 1) {
        ShowErrorMessage(
            FormatC("Error! nsize %d , fsize %lf or iGroup %d may be uncorrect!", nsize, fsize, group));
        return false;
    }
    return true;
}

bool SizeChecks(int nsize, double fsize) {
    if (nsize < 1 || !(fsize >= 0)) {
        ShowErrorMessage(FormatC("Error! nsize %d , fsize %lf may be uncorrect!", nsize, fsize));
        return false;
    }
    return true;
}

// Only the lines listed on the first point are searched, since a curve on all the IDs must be
// among them. The lowest matching ID wins whatever the order of that list.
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
            // Counts equal pairs, so with distinct IDs the total reaches the list size only when
            // both lists hold the same points. Stored {4,7} matches a wanted {7,4} with 2 pairs,
            // while {4,9} gives only 1.
            for (int s : line.m_vPointID)
                for (int w : ids) count += s == w;
        }
        if (count == ids.size()) best = l;
    }
    return best;
}

// The list must not be empty. A straight line uses just the first and last IDs, and an arc with
// the wrong number of points gives 0, the same as an unknown kind.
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

// With merging off this gives 0, which callers take as not found, so they go on to the creator
// without testing IfMerge themselves.
int Same(CGeoModel& m, int level, const IdList& work) {
    return m.IfMerge == 1 ? m.FindSameChildren(level, work) : 0;
}

int SideLoop(CGeoModel& m, const IdList& lines) {
    if (const int found = Same(m, LV_LINELOOP, lines)) return found;
    return m.GenLineLoop(lines);
}

// The search compares the loop alone. A surface found is returned whatever its group and type;
// `group` and `surfType` are used only to create one.
int SideSurface(CGeoModel& m, int loop, int group, int surfType) {
    if (const int found = Same(m, LV_SURFACE, {loop})) return found;
    return m.GenSurface({loop}, group, surfType);
}

// Source coordinates are copied out before anything is created, because GenPoint may move the
// point store and leave pointers into it dangling.
std::vector<IdList> LayerPoints(CGeoModel& m, const IdList& src, int nsize, double fsize, bool last,
                                const StepTransform& step) {
    const std::size_t n = src.size();
    std::vector<std::vector<std::array<double, 3>>> xyz(nsize + 1, std::vector<std::array<double, 3>>(n));
    std::vector<IdList> ids(nsize + 1, IdList(n, 0));
    for (std::size_t c = 0; c < n; ++c) {
        const double* p = m.m_vPoints[src[c] - 1].m_dCoord;
        xyz[0][c] = {p[0], p[1], p[2]};
        ids[0][c] = src[c];
    }
    // Each layer is computed from the one before, so j must rise; the transform is a single step,
    // not the total movement.
    for (int j = 1; j <= nsize; ++j)
        for (std::size_t c = 0; c < n; ++c) step(c, xyz[j - 1][c].data(), xyz[j][c].data());
    // All searches finish before the first point is created, so a point made by this call is never
    // taken as a match for another column or layer of it.
    if (m.IfMerge == 1)
        for (int j = 1; j <= nsize; ++j)
            for (std::size_t c = 0; c < n; ++c) ids[j][c] = m.FindPointWithin(xyz[j][c].data(), last);
    for (int j = 1; j <= nsize; ++j)
        for (std::size_t c = 0; c < n; ++c)
            if (!ids[j][c]) ids[j][c] = m.GenPoint(xyz[j][c][0], xyz[j][c][1], xyz[j][c][2], fsize);
    return ids;
}

// As in LayerPoints, every search precedes every creation, so `find` sees the model as it was
// before this call. `skip` is asked in both passes and must answer the same each time.
void PointStepLines(CGeoModel& m, std::size_t columns, int nsize,
                    const std::function<bool(std::size_t)>& skip,
                    const std::function<int(std::size_t k, int j)>& find,
                    const std::function<int(std::size_t k, int j)>& make) {
    std::vector<IdList> lines(columns, IdList(nsize, 0));
    if (m.IfMerge == 1)
        for (std::size_t k = 0; k < columns; ++k) {
            if (skip(k)) continue;
            for (int j = 0; j < nsize; ++j) lines[k][j] = find(k, j);
        }
    for (std::size_t k = 0; k < columns; ++k) {
        if (skip(k)) continue;
        for (int j = 0; j < nsize; ++j)
            if (!lines[k][j]) lines[k][j] = make(k, j);
    }
}

// `layer` needs nsize + 1 rows, since step j uses rows j and j + 1. The top of one step is
// requested again as the bottom of the next, where merging lets the search return the existing
// curve.
std::vector<StepResult> LineSteps(CGeoModel& m, int kind, const std::vector<IdList>& layer, int nsize,
                                  int group, int surfType, const StepSides& sides) {
    std::vector<StepResult> steps;
    for (int j = 0; j < nsize; ++j) {
        StepResult r;
        r.bottom = LayerCurve(m, kind, layer[j]);
        r.top = LayerCurve(m, kind, layer[j + 1]);
        if (sides) {
            IdList lines = {r.bottom, r.top};
            sides(j, lines);
            r.surface = SideSurface(m, SideLoop(m, lines), group, surfType);
        }
        steps.push_back(r);
    }
    return steps;
}

// Surface and loop lists are indexed afresh at each use because the creators called in between may
// move the stores. A refused line returns at once and leaves what was already made in the model.
int SweepSurfaces(CGeoModel& m, const IdList& ids, int group, bool withGroup, int nsize, bool skipLoopless,
                  const LineSweep& line) {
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
                std::vector<StepResult> steps;
                if (!line(lineId, g, steps)) return -1;
                // Step j fills rows j and j + 1, so an inner row is written twice and keeps the
                // bottom of the later step. The callback must give no more than nsize steps, or
                // the rows run out.
                for (std::size_t j = 0; j < steps.size(); ++j) {
                    layerLines[j][i] = steps[j].bottom;
                    layerLines[j + 1][i] = steps[j].top;
                    if (steps[j].surface) stepSurfaces[j].push_back(steps[j].surface);
                }
            }
            // Inner rows come up twice: three steps visit rows 0, 1, 1, 2, 2, 3. The later result
            // is the one the caps use.
            for (int j = 0; j < nsize; ++j)
                for (int row : {j, j + 1}) {
                    int loop = Same(m, LV_LINELOOP, layerLines[row]);
                    if (!loop) loop = m.GenLineLoop(layerLines[row]);
                    layerLoops[row][b] = loop;
                }
        }
        // Without this, a surface with no loops would go on to caps made from empty loop lists.
        if (loops == 0 && skipLoopless) continue;
        // The caps wait until all loops of the surface are swept, because a surface with holes
        // needs the outer and inner loops of a layer together in one list.
        for (int j = 0; j < nsize; ++j) {
            int caps[2];
            for (int k = 0; k < 2; ++k) {
                caps[k] = Same(m, LV_SURFACE, layerLoops[j + k]);
                if (!caps[k]) caps[k] = m.GenPlaneSurface(layerLoops[j + k], g);
            }
            stepSurfaces[j].push_back(caps[0]);
            stepSurfaces[j].push_back(caps[1]);
        }
        // Each shell holds its side surfaces followed by two caps: a four-sided surface gives 4 +
        // 2 = 6 per step. A shell that already bounds a volume gets no second one when merging is
        // on.
        for (int j = 0; j < nsize; ++j) {
            int shell = Same(m, LV_SURFACELOOP, stepSurfaces[j]);
            if (!shell) shell = m.GenSurfaceLoop(stepSurfaces[j]);
            if (!Same(m, LV_VOLUME, {shell})) m.GenVolume({shell}, g);
        }
    }
    return 1;
}

}  // namespace geosweep
