// Revolution of points, lines, line loops and surfaces about an axis through two points: layer j
// is the source turned j times by the step angle (each layer from the one before), step j joins
// layer j to layer j + 1 by circle arcs centred on the axis. Points within Tol of the axis keep
// their place; a full turn closes on the source while IfMerge is 1.
#include <cmath>
#include <vector>

#include "meshing/geometry/geo_math.h"
#include "meshing/geometry/geo_model.h"
#include "meshing/geometry/geo_sweep.h"
#include "platform/numbers.h"
#include "runtime/model/model_host.h"

using namespace GeoMesh;
using namespace geosweep;
using tovrix::FormatC;

namespace {

struct Axis {
    double A[3], B[3];
};

enum class Mode { Lines, Loops, Surfaces };

struct Layers {
    std::vector<IdList> ids;   // ids[j][c]
    std::vector<char> onAxis;  // per column
};

Layers RevolveLayerPoints(CGeoModel& m, const IdList& src, const Axis& ax, double angle, int nsize,
                          double fsize) {
    Layers out;
    out.onAxis.assign(src.size(), 0);
    for (std::size_t c = 0; c < src.size(); ++c) {
        const double* p = m.m_vPoints[src[c] - 1].m_dCoord;
        double F[3];
        FootOfPerpendicular(p, ax.A, ax.B, F);
        out.onAxis[c] = GeoDistance(p, F) <= m.Tol;
    }
    out.ids = LayerPoints(m, src, nsize, fsize, false, [&](std::size_t c, const double* from, double* to) {
        if (out.onAxis[c]) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            return;
        }
        RotatePointAboutAxis(from, to, ax.A, ax.B, angle);
    });
    return out;
}

// The first stored circle arc whose three points are s, e and the centre in any order; 0 when none.
int FindArc(CGeoModel& m, int s, int e, int c) {
    if (s < 1 || s > m.Count(LV_POINT)) return 0;
    int best = 0;
    for (int l : m.m_vPoints[s - 1].m_vLineID) {
        const CLine& line = m.m_vLines[l - 1];
        if ((best && l > best) || line.m_iKind != GEO_CIRCLE_ARC || line.m_vPointID.size() != 3) continue;
        bool all = true;
        for (int p : line.m_vPointID) all = all && (p == s || p == e || p == c);
        if (all) best = l;
    }
    return best;
}

// The centre point on the axis foot of point s (found within Tol whatever IfMerge), or 0.
int FindCentre(CGeoModel& m, int s, const Axis& ax, double F[3]) {
    FootOfPerpendicular(m.m_vPoints[s - 1].m_dCoord, ax.A, ax.B, F);
    return m.FindPointWithin(F, false);
}

// The side arc from s to e: centre and arc lookups whatever IfMerge, else created.
int SideArc(CGeoModel& m, int s, int e, const Axis& ax, double fsize, bool lookup) {
    double F[3];
    int centre = FindCentre(m, s, ax, F);
    if (centre && lookup)
        if (const int arc = FindArc(m, s, e, centre)) return arc;
    if (!centre) centre = m.GenPoint(F[0], F[1], F[2], fsize);
    return m.GenArc(s, centre, e);
}

const char* BothOnAxisText(Mode mode, int kind) {
    if (mode == Mode::Lines) {
        switch (kind) {
            case GEO_LINE:
                return "Error! Two points of line are on the Rotating axis.";
            case GEO_CIRCLE_ARC:
                return "Error! The startpoint and endpoint of arc are on the Rotating axis.";
            case GEO_ELLIPSE_ARC:
                return "Error! The startpoint and endpoint of elliarc are on the Rotating axis.";
            default:
                return "Error! Two endpoints of spline/bspline are on the Rotating axis.";
        }
    }
    if (mode == Mode::Loops) return "Error! The startpoint and endpoint are on the rotating axis!";
    switch (kind) {
        case GEO_CIRCLE_ARC:
            return "Error! The startpoint and endpoint of ARC are on the rotating axis!";
        case GEO_ELLIPSE_ARC:
            return "Error! The startpoint and endpoint of ELLIARC are on the rotating axis!";
        default:
            return "Error! The startpoint and endpoint of SPLINE/BSPLINE are on the rotating axis!";
    }
}

// The revolution line sweep of one line for every step; false when the line is refused.
bool RevolveOneLine(CGeoModel& m, int lineId, const Axis& ax, double angle, int nsize, double fsize,
                    int group, Mode mode, std::vector<StepResult>& steps) {
    steps.clear();
    const IdList src = m.m_vLines[lineId - 1].m_vPointID;
    const int kind = m.m_vLines[lineId - 1].m_iKind;
    if (src.empty()) return true;
    const Layers layer = RevolveLayerPoints(m, src, ax, angle, nsize, fsize);
    if (kind < GEO_LINE || kind > GEO_BSPLINE) return true;
    const std::size_t n = src.size();
    const bool firstOn = layer.onAxis[0], lastOn = layer.onAxis[n - 1];
    if (firstOn && lastOn) {
        if (kind == GEO_LINE && mode == Mode::Loops) return true;
        if (kind == GEO_LINE && mode == Mode::Surfaces) {
            steps = LineSteps(m, kind, layer.ids, nsize, group, 2, nullptr);
            return true;
        }
        ErrorBoxBatch::Own(BothOnAxisText(mode, kind));
        return false;
    }
    steps = LineSteps(m, kind, layer.ids, nsize, group, 2, [&](int j, IdList& lines) {
        if (!firstOn) lines.push_back(SideArc(m, layer.ids[j][0], layer.ids[j + 1][0], ax, fsize, true));
        if (!lastOn)
            lines.push_back(SideArc(m, layer.ids[j][n - 1], layer.ids[j + 1][n - 1], ax, fsize, true));
    });
    return true;
}

// The checks shared by every revolution after the existence test: the axis longer than Tol while
// IfMerge is 1 (else only not of zero length: its foot and direction divide by the length), the
// step angle below 180 and the total at most 360. A negative angle is held to the same bounds
// below 0: beyond -180 no arc of start, centre and end describes a step, and beyond -360 the layers
// overlap as they would beyond 360.
bool AxisAndAngles(CGeoModel& m, const Axis& ax, double angle, int nsize) {
    if (!AxisPointsAndAngleChecks(ax.A, ax.B, angle)) return false;
    if (!(GeoDistance(ax.A, ax.B) > (m.IfMerge == 1 ? m.Tol : 0.0))) {
        ShowErrorMessage(
            FormatC("Error! The distance between two points of rotating axis is less than %lf!", m.Tol));
        return false;
    }
    if (!(std::fabs(angle) < 180)) {
        ShowErrorMessage(
            angle < 0
                ? FormatC("Error! The rotating angle should be greater than -180, now the value is %lf !",
                          angle)
                : FormatC("Error! The rotating angle should be less than 180, now the value is %lf !",
                          angle));
        return false;
    }
    const double total = static_cast<double>(nsize) * angle;
    if (!(std::fabs(total) <= 360)) {
        ShowErrorMessage(
            total < 0
                ? FormatC("Error! The total rotating angle (fAngle * nsize) can not be less than -360, now "
                          "the value is %lf !",
                          total)
                : FormatC("Error! The total rotating angle (fAngle * nsize) can not be larger than 360, now "
                          "the value is %lf !",
                          total));
        return false;
    }
    return true;
}

int RotateSurfacesKernel(CGeoModel& m, IdList ids, const Axis& ax, double angle, int nsize, double fsize,
                         int group, bool withGroup) {
    ErrorBoxBatch batch;
    if (!SweptIdsExist(m, LV_SURFACE, ids, "rotate")) return -1;
    if (!AxisAndAngles(m, ax, angle, nsize)) return -1;
    if (withGroup ? !GroupChecks(nsize, fsize, group) : !SizeChecks(nsize, fsize)) return -1;
    if (ids.empty() || !SweepBudgetAllows(ids.size(), nsize)) return -1;
    // A plane surface square to the axis turns within its own plane: volumes of no thickness.
    const double axis[3] = {ax.B[0] - ax.A[0], ax.B[1] - ax.A[1], ax.B[2] - ax.A[2]};
    const double axisLength = GeoDistance(ax.A, ax.B);
    for (int id : ids) {
        double n[3];
        if (!SurfacePlaneNormal(m, id, n)) continue;
        const double c[3] = {n[1] * axis[2] - n[2] * axis[1], n[2] * axis[0] - n[0] * axis[2],
                             n[0] * axis[1] - n[1] * axis[0]};
        if (std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) > 1e-12 * axisLength) continue;
        ShowErrorMessage(
            FormatC(DemV::Tr("Error! Surface %d lies in a plane square to the rotating axis: its volumes "
                             "would have no thickness!",
                             "错误! 面%d位于与旋转轴垂直的平面内：生成的体将没有厚度!"),
                    id));
        return -1;
    }
    return SweepSurfaces(
        m, ids, group, withGroup, nsize, true, [&](int lineId, int g, std::vector<StepResult>& steps) {
            return RevolveOneLine(m, lineId, ax, angle, nsize, fsize, g, Mode::Surfaces, steps);
        });
}

// The line sweep of lines or of the lines of line loops (level LV_LINE or LV_LINELOOP).
int RotateLinesOf(CGeoModel& m, int level, const IdList& ids, const Axis& ax, double angle, int nsize,
                  double fsize, int group) {
    ErrorBoxBatch batch;
    if (!SweptIdsExist(m, level, ids, "rotate")) return -1;
    if (!AxisAndAngles(m, ax, angle, nsize) || !GroupChecks(nsize, fsize, group)) return -1;
    if (ids.empty() || !SweepBudgetAllows(ids.size(), nsize)) return -1;
    const Mode mode = level == LV_LINE ? Mode::Lines : Mode::Loops;
    std::vector<StepResult> steps;
    return ForEachSweptLine(
               m, level, ids,
               [&](int line) { return RevolveOneLine(m, line, ax, angle, nsize, fsize, group, mode, steps); })
               ? 1
               : -1;
}

}  // namespace

int CGeoModel::RotatePoints(IdList ids, double x1, double y1, double z1, double x2, double y2, double z2,
                            double angle, int nsize, double fsize) {
    ErrorBoxBatch batch;
    const Axis ax = {{x1, y1, z1}, {x2, y2, z2}};
    if (!SweptIdsExist(*this, LV_POINT, ids, "rotate")) return -1;
    if (!AxisAndAngles(*this, ax, angle, nsize)) return -1;
    // No step count makes nothing and succeeds; a negative one has no layers to fill.
    if (nsize < 0) {
        ShowErrorMessage(FormatC("Error! nsize %d  may be uncorrect!", nsize));
        return -1;
    }
    if (ids.empty() || !SweepBudgetAllows(ids.size(), nsize)) return -1;
    if (nsize == 0) return 1;
    const Layers layer = RevolveLayerPoints(*this, ids, ax, angle, nsize, fsize);
    PointStepLines(
        *this, ids.size(), nsize, [&](std::size_t k) { return layer.onAxis[k] != 0; },
        [&](std::size_t k, int j) {
            double F[3];
            const int s = layer.ids[j][k], e = layer.ids[j + 1][k];
            const int centre = FindCentre(*this, s, ax, F);
            return centre ? FindArc(*this, s, e, centre) : 0;
        },
        [&](std::size_t k, int j) {
            return SideArc(*this, layer.ids[j][k], layer.ids[j + 1][k], ax, fsize, false);
        });
    return 1;
}

int CGeoModel::RotateLines(IdList ids, double x1, double y1, double z1, double x2, double y2, double z2,
                           double angle, int nsize, double fsize, int group) {
    const Axis ax = {{x1, y1, z1}, {x2, y2, z2}};
    return RotateLinesOf(*this, LV_LINE, ids, ax, angle, nsize, fsize, group);
}

int CGeoModel::RotateLineLoops(IdList ids, double x1, double y1, double z1, double x2, double y2, double z2,
                               double angle, int nsize, double fsize, int group) {
    const Axis ax = {{x1, y1, z1}, {x2, y2, z2}};
    return RotateLinesOf(*this, LV_LINELOOP, ids, ax, angle, nsize, fsize, group);
}

int CGeoModel::RotateSurfaces(IdList ids, double x1, double y1, double z1, double x2, double y2, double z2,
                              double angle, int nsize, double fsize) {
    const Axis ax = {{x1, y1, z1}, {x2, y2, z2}};
    return RotateSurfacesKernel(*this, std::move(ids), ax, angle, nsize, fsize, 0, false);
}

int CGeoModel::RotateSurfacesWithGroup(IdList ids, double x1, double y1, double z1, double x2, double y2,
                                       double z2, double angle, int nsize, double fsize, int group) {
    const Axis ax = {{x1, y1, z1}, {x2, y2, z2}};
    return RotateSurfacesKernel(*this, std::move(ids), ax, angle, nsize, fsize, group, true);
}
