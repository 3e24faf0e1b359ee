// Drawing of the geometry into the document's drawing sets: points in grey, curves as chords in
// blue, surfaces and volumes as their curves shrunk toward their centroid, picked entities in red.
// Each set is written under its own lock, one at a time, then NotifyDrawings is posted.
#include <cmath>
#include <cstring>
#include <limits>

#include "meshing/geometry/geo_math.h"
#include "meshing/geometry/geo_model.h"
#include "platform/numbers.h"
#include "runtime/document/disp_ctrl.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/notify_channel.h"
#include "tovrix/kernel_common.h"

using namespace GeoMesh;

namespace {

const unsigned char kGrey[3] = {100, 100, 100};
const unsigned char kBlue[3] = {0, 0, 225};
const unsigned char kMagenta[3] = {255, 0, 255};
const unsigned char kCyan[3] = {0, 255, 255};
const unsigned char kRed[3] = {225, 0, 0};
// Used with factor 1.0, this centre leaves coordinates as they are.
const double kOrigin[3] = {0, 0, 0};

// A coordinate as the drawing sets store it; beyond the float range it becomes an infinity.
float ToFloat(double v) {
    // Casting a double beyond the float range is undefined, so the limits are tested before the
    // cast. NaN fails both tests and stays NaN.
    if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// Null without a host or a document; callers then skip the drawing sets but still call Notify.
CDisplayRecords* Display() {
    IKernelCommon* host = GeoHost();
    return host && host->m_pDoc ? &host->m_pDoc->m_oDisplay : nullptr;
}

void Notify() {
    IKernelCommon* host = GeoHost();
    if (host && host->m_pDispCtrl) host->m_pDispCtrl->NotifyExtCall(NotifyDrawings, 0);
}

// One lock covers the whole batch. The dirty mark is set inside the loop, so an empty list leaves
// the set unmarked.
template <class Set, class Item>
void AppendAll(Set& set, const std::vector<Item>& items) {
    std::lock_guard lock(set.m_csLock);
    for (const Item& item : items) {
        set.m_lstItems.push_back(item);
        set.m_bDirty = true;
    }
}

double Dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Cross(const double a[3], const double b[3], double c[3]) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

double Length(const double a[3]) {
    return std::sqrt(Dot(a, a));
}

// Some unit vector perpendicular to the unit vector v.
void Perpendicular(const double v[3], double out[3]) {
    // The input is copied because it is const here. The first three of the nine frame values serve
    // as the perpendicular.
    double n[3] = {v[0], v[1], v[2]}, frame[9];
    GetFrameFromNormal(n, frame);
    for (int k = 0; k < 3; ++k) out[k] = frame[k];
}

}  // namespace

// Appends one curve as straight chords: one for a line, ten for an arc of either kind, one per
// neighbouring pair for a spline. The shape is worked out in model coordinates and each chord end
// is then scaled about centre: with centre 10 and factor 0.8, 20 becomes 18. Lists too short for
// their kind draw nothing.
void CGeoModel::DrawCurve(std::vector<CDrawLine>& out, int index, const unsigned char rgb[3],
                          const double centre[3], double factor) const {
    const CLine& line = m_vLines[index];
    auto chord = [&](const double a[3], const double b[3]) {
        CDrawLine item;
        item.x0 = ToFloat(centre[0] + factor * (a[0] - centre[0]));
        item.y0 = ToFloat(centre[1] + factor * (a[1] - centre[1]));
        item.z0 = ToFloat(centre[2] + factor * (a[2] - centre[2]));
        item.x1 = ToFloat(centre[0] + factor * (b[0] - centre[0]));
        item.y1 = ToFloat(centre[1] + factor * (b[1] - centre[1]));
        item.z1 = ToFloat(centre[2] + factor * (b[2] - centre[2]));
        item.r = rgb[0], item.g = rgb[1], item.b = rgb[2];
        out.push_back(item);
    };
    auto at = [&](int k) { return m_vPoints[line.m_vPointID[k] - 1].m_dCoord; };
    const std::size_t n = line.m_vPointID.size();
    switch (line.m_iKind) {
        case GEO_LINE:
            if (n >= 2) chord(at(0), at(1));
            break;
        case GEO_CIRCLE_ARC: {
            if (n < 3) break;
            const double* C = at(1);
            double s[3], e[3], axis[3];
            for (int k = 0; k < 3; ++k) s[k] = at(0)[k] - C[k], e[k] = at(2)[k] - C[k];
            // The axis is start cross end, so a positive turn about it leads from the start
            // towards the end.
            Cross(s, e, axis);
            const double ls = Length(s), le = Length(e);
            double cosine = Dot(s, e) / (ls * le);
            // Rounding can push the quotient slightly past 1, where acos would return NaN. The
            // sweep lies between 0 and pi, so the arc drawn is the shorter one.
            cosine = std::max(-1.0, std::min(1.0, cosine));
            const double sweep = std::acos(cosine);
            // The cross product grows with both radii, so the limit is scaled by them and does not
            // depend on the size of the arc.
            if (!(Length(axis) > 1e-12 * ls * le)) {
                // Start and end in line with the centre: any axis across the start serves.
                const double su[3] = {s[0] / ls, s[1] / ls, s[2] / ls};
                Perpendicular(su, axis);
            }
            double v[3] = {s[0], s[1], s[2]};
            // Each step turns the last vector by a tenth of the sweep: a quarter circle gives ten
            // chords of 9 degrees. The radius stays that of the start point; the end point sets
            // only the direction.
            for (int step = 0; step < 10; ++step) {
                double w[3];
                RotateAboutAxis(sweep / 10, axis[0], axis[1], axis[2], v, w);
                const double a[3] = {C[0] + v[0], C[1] + v[1], C[2] + v[2]};
                const double b[3] = {C[0] + w[0], C[1] + w[1], C[2] + w[2]};
                chord(a, b);
                v[0] = w[0], v[1] = w[1], v[2] = w[2];
            }
            break;
        }
        case GEO_ELLIPSE_ARC: {
            if (n < 4) break;
            const double* C = at(1);
            double m[3], s[3], e[3];
            for (int k = 0; k < 3; ++k)
                m[k] = at(2)[k] - C[k], s[k] = at(0)[k] - C[k], e[k] = at(3)[k] - C[k];
            // The distance from the centre to the axis point is the semi-major length. It must be
            // taken before m is scaled to a unit vector.
            const double a = Length(m);
            for (double& x : m) x /= a;
            // The absolute cosines of the angles between each end and the major axis. The end with
            // the smaller one lies farther off the axis and becomes the reference, since the
            // formula for b breaks down on the axis.
            const double ds = std::fabs(Dot(s, m)) / Length(s), de = std::fabs(Dot(e, m)) / Length(e);
            const double* r = ds < de ? s : e;
            double nrm[3], u[3];
            Cross(m, r, nrm);
            const double ln = Length(nrm);
            if (ln > 1e-12 * Length(r)) {
                for (double& x : nrm) x /= ln;
            } else {
                // Both ends on the major axis: no plane is given, take one through the axis.
                Perpendicular(m, nrm);
            }
            // u completes the frame: it lies in the plane of the ellipse, at right angles to the
            // major axis.
            Cross(nrm, m, u);
            const double lu = Length(u);
            for (double& x : u) x /= lu;
            const double rx = Dot(m, r), ry = Dot(u, r);
            // Solves x²/a² + y²/b² = 1 for b at the reference end: a = 5, rx = 3 and ry = 3.2 give
            // 10.24 / 0.64 = 16, so b = 4.
            double b = std::sqrt(ry * ry / (1 - rx * rx / (a * a)));
            // A reference end on the major axis gives no minor axis: drawn flat along the major axis.
            if (!std::isfinite(b)) b = 0;
            const double t0 = PolarAngle(Dot(m, s), Dot(u, s));
            const double t1 = PolarAngle(Dot(m, e), Dot(u, e));
            double d = t1 - t0;
            // Brings the difference into the range of -pi to pi, so the curve takes the short way
            // round: 330 degrees becomes -30.
            if (d > kGeoPi) d -= 2 * kGeoPi;
            if (d < -kGeoPi) d += 2 * kGeoPi;
            double prev[3];
            // Eleven positions make ten chords; the first pass only fills prev.
            for (int k = 0; k <= 10; ++k) {
                const double t = t0 + k * d / 10;
                double p[3];
                for (int q = 0; q < 3; ++q) p[q] = C[q] + a * std::cos(t) * m[q] + b * std::sin(t) * u[q];
                if (k > 0) chord(prev, p);
                for (int q = 0; q < 3; ++q) prev[q] = p[q];
            }
            break;
        }
        // Chords join the stored points directly, so a spline appears as a polyline and not as its
        // smooth curve.
        case GEO_SPLINE:
        case GEO_BSPLINE:
            for (std::size_t k = 1; k < n; ++k) chord(at(static_cast<int>(k) - 1), at(static_cast<int>(k)));
            break;
        default:
            break;
    }
}

void CGeoModel::DrawLoopLines(std::vector<CDrawLine>& out, int index, const unsigned char rgb[3],
                              const double centre[3], double factor) const {
    for (int l : m_vLineLoops[index].m_vLineID) DrawCurve(out, l - 1, rgb, centre, factor);
}

int CGeoModel::DrawClear() {
    if (CDisplayRecords* d = Display()) {
        d->m_pDrawLines->Clear();
        d->m_pDrawPoints->Clear();
        d->m_pDrawPolygons->Clear();
    }
    Notify();
    return 0;
}

void CGeoModel::DrawPoints(std::vector<CDrawPoint>& out, const unsigned char rgb[3]) const {
    for (const CPoint& p : m_vPoints) {
        CDrawPoint item;
        item.x = ToFloat(p.m_dCoord[0]);
        item.y = ToFloat(p.m_dCoord[1]);
        item.z = ToFloat(p.m_dCoord[2]);
        item.r = rgb[0], item.g = rgb[1], item.b = rgb[2];
        out.push_back(item);
    }
}

void CGeoModel::DrawLines(std::vector<CDrawLine>& out, const unsigned char rgb[3]) const {
    for (std::size_t i = 0; i < m_vLines.size(); ++i) DrawCurve(out, static_cast<int>(i), rgb, kOrigin, 1.0);
}

// A curve shared by two surfaces is drawn once for each. Every copy shrinks towards its own
// surface's centroid, which keeps neighbours apart on screen.
void CGeoModel::DrawSurfaces(std::vector<CDrawLine>& out, const unsigned char rgb[3], double factor) const {
    for (const CSurface& s : m_vSurfaces) {
        double c[3];
        Centroid(s.m_vPointID, c);
        for (int loop : s.m_vLineLoopID) DrawLoopLines(out, loop - 1, rgb, c, factor);
    }
}

// The curves come from the volume's own list and not through its surfaces, so a curve is drawn
// once per entry there.
void CGeoModel::DrawVolumes(std::vector<CDrawLine>& out, const unsigned char rgb[3], double factor) const {
    for (const CVolume& v : m_vVolumes) {
        double c[3];
        Centroid(v.m_vPointID, c);
        for (int l : v.m_vLineID) DrawCurve(out, l - 1, rgb, c, factor);
    }
}

int CGeoModel::Draw() {
    // With automatic display off, the sets are not even cleared and the last drawing stays.
    if (!IfGeoShowAuto) return 0;
    // AppendAll only adds, so without this clear each call would pile a second copy onto the
    // first. The new items are collected in local vectors, which keeps the locks short.
    DrawClear();
    std::vector<CDrawPoint> points;
    DrawPoints(points, kGrey);
    std::vector<CDrawLine> lines;
    DrawLines(lines, kBlue);
    DrawSurfaces(lines, kMagenta, 0.8);
    DrawVolumes(lines, kCyan, 0.8);
    if (CDisplayRecords* d = Display()) {
        AppendAll(*d->m_pDrawPoints, points);
        AppendAll(*d->m_pDrawLines, lines);
    }
    Notify();
    return 0;
}

int CGeoModel::Pick(const char* kind, int id1, int id2) {
    static const char* const kWords[] = {"point", "line", "lineloop", "surface", "surfaceloop", "volume"};
    int level = -1;
    // The position of a word is its level, so kWords must keep the order of the LV_ constants.
    for (int k = 0; k < kLevelCount; ++k)
        if (std::strcmp(kind, kWords[k]) == 0) level = k;
    if (level < 0) {
        ShowErrorMessage(
            tovrix::FormatC("When picking, only \"point\", \"line\", \"lineloop\", \"surface\", "
                            "\"surfaceloop\", \"volume\" are "
                            "allowed! Now the picking type is \"%s\".",
                            kind));
        return -1;
    }
    const int lo = std::min(id1, id2), hi = std::max(id1, id2);
    std::vector<CDrawLine> lines;
    // The IDs may come in either order and are cut to the store: 9 and 3 with five lines pick 3 to
    // 5. A range wholly outside picks nothing and still returns 0.
    for (int i = std::max(lo, 1); i <= std::min(hi, Count(level)); ++i) {
        if (level == LV_LINE)
            DrawCurve(lines, i - 1, kRed, kOrigin, 1.0);
        else if (level > LV_LINE)
            for (int l : *List(level, i - 1, LV_LINE)) DrawCurve(lines, l - 1, kRed, kOrigin, 1.0);
    }
    // The red chords are added to what is already drawn, so earlier picks remain until the sets
    // are cleared.
    if (CDisplayRecords* d = Display()) AppendAll(*d->m_pDrawLines, lines);
    Notify();
    return 0;
}
