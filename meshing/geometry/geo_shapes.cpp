// Closed planar shapes: circles, ellipses, random circular surfaces, rectangles and polygons.
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "meshing/geometry/geo_math.h"
#include "meshing/geometry/geo_model.h"
#include "platform/numbers.h"
#include "runtime/model/random.h"

using namespace GeoMesh;
using tovrix::FormatC;

namespace {

// Draws that a radius pattern may take before the random circles give up.
constexpr int kRadiusDraws = 1000;

// Whether the pattern can give a value above 0 at all.
bool CanBePositive(const std::string& name, double p1, double p2) {
    // The bounds may come in either order, and one positive bound is enough: -1 and 2 pass, though
    // many draws may then have to be repeated.
    if (name == "uniform") return std::max(p1, p2) > 0;
    // Six times the second value is taken as the reach above the first: -5 with 1 gives 1 and
    // passes, -7 with 1 gives -1 and is refused.
    if (name == "normal") return p1 + 6 * std::fabs(p2) > 0;
    return p2 > 0 && p1 > 0;  // weibull: scale and shape
}

// Turns q in place about the origin, angles in radians, first about x, then y, then z. The order
// matters: with three right angles (0,b,0) goes to (0,0,b), then (b,0,0), then back to (0,b,0).
void Rotate(double q[3], double ax, double ay, double az) {
    const double x0 = q[0], y0 = q[1], z0 = q[2];
    const double y1 = y0 * std::cos(ax) - z0 * std::sin(ax), z1 = y0 * std::sin(ax) + z0 * std::cos(ax);
    const double x2 = x0 * std::cos(ay) + z1 * std::sin(ay), z2 = z1 * std::cos(ay) - x0 * std::sin(ay);
    const double x3 = x2 * std::cos(az) - y1 * std::sin(az), y3 = y1 * std::cos(az) + x2 * std::sin(az);
    q[0] = x3, q[1] = y3, q[2] = z2;
}

// Cells of edge tol over a set of positions: one closer than tol to a position lies in one of the
// 27 cells around it. Positions beyond the grid's integer range (or not finite) are kept apart
// and always visited.
class PositionGrid {
public:
    // The grid keeps the pointer, not a copy, so the array must outlive it. With a tol of 0 no
    // position fits a cell; they all go to outside_ and a search becomes a full scan.
    PositionGrid(const double (*pts)[3], int n, double tol) : pts_(pts), tol_(tol) {
        for (int k = 0; k < n; ++k) {
            std::int64_t c[3];
            if (Cell(pts[k], 0, c))
                cells_[Key(c)].push_back(k);
            else
                outside_.push_back(k);
        }
    }
    // Calls visit(k) for every position k that may lie within tol of p, until visit returns true.
    template <class Visit>
    void ForNear(const double p[3], Visit visit) const {
        // Shifting p by tol both ways gives three cells per axis: with tol 1, a coordinate of 2.5
        // covers cells 1 to 3.
        std::int64_t lo[3], hi[3];
        if (Cell(p, -tol_, lo) && Cell(p, tol_, hi)) {
            for (std::int64_t i = lo[0]; i <= hi[0]; ++i)
                for (std::int64_t j = lo[1]; j <= hi[1]; ++j)
                    for (std::int64_t k = lo[2]; k <= hi[2]; ++k) {
                        // Two cells may share a hash key, so a visitor can be given a distant
                        // position, or the same one twice. It must therefore test the distance
                        // itself and tolerate repeats.
                        const auto it = cells_.find(Key({i, j, k}));
                        if (it == cells_.end()) continue;
                        for (int index : it->second)
                            if (visit(index)) return;
                    }
        } else {
            // The point searched for has no usable cell range here, so the stored positions are
            // visited without any narrowing.
            for (const auto& [key, list] : cells_)
                for (int index : list)
                    if (visit(index)) return;
        }
        for (int index : outside_)
            if (visit(index)) return;
    }

private:
    bool Cell(const double p[3], double shift, std::int64_t out[3]) const {
        for (int a = 0; a < 3; ++a) {
            const double c = std::floor((p[a] + shift) / tol_);
            // Written as a negated comparison so that NaN is refused along with large values. The
            // bound keeps the cast within 64 bits and whole numbers exact in a double: a
            // coordinate of 2e9 with tol 1e-6 gives about 2e15 and counts as outside.
            if (!(std::fabs(c) < 1e15)) return false;
            out[a] = static_cast<std::int64_t>(c);
        }
        return true;
    }
    static std::uint64_t Key(const std::int64_t (&c)[3]) {
        // The arithmetic is unsigned, so negative cell indices and overflow wrap in a defined way.
        std::uint64_t h = static_cast<std::uint64_t>(c[0]) * 0x9E3779B97F4A7C15ULL;
        h ^= static_cast<std::uint64_t>(c[1]) * 0xC2B2AE3D27D4EB4FULL + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(c[2]) * 0x165667B19E3779F9ULL + (h << 6) + (h >> 2);
        return h;
    }
    // Lets ForNear pass a braced triple; the list must hold at least three values, as they are
    // read unchecked.
    static std::uint64_t Key(std::initializer_list<std::int64_t> c) {
        const std::int64_t a[3] = {c.begin()[0], c.begin()[1], c.begin()[2]};
        return Key(a);
    }
    const double (*pts_)[3];
    double tol_;
    std::unordered_map<std::uint64_t, std::vector<int>> cells_;
    std::vector<int> outside_;
};

}  // namespace

// The first loop of `lineCount` curves of `lineKind` whose `count` points each lie within Tol of
// one of the positions, or 0. The kind and count of the curves are part of the test: a polygon on
// the five points of a circle is no circle, nor a circle loop a polygon.
int CGeoModel::MatchLoopByPoints(const double (*pts)[3], int count, int lineKind, int lineCount) const {
    std::unique_ptr<PositionGrid> grid;  // over pts, made for a long loop that may match
    for (const CLineLoop& loop : m_vLineLoops) {
        // These size tests come first because they are cheap, and the point loop below relies on
        // the loop having exactly count points.
        if (static_cast<int>(loop.m_vPointID.size()) != count ||
            static_cast<int>(loop.m_vLineID.size()) != lineCount)
            continue;
        bool match = true;
        for (int l : loop.m_vLineID)
            if (m_vLines[l - 1].m_iKind != lineKind) match = false;
        // Up to 16 points, comparing with each position directly is used instead. Once built, the
        // grid serves the remaining loops too, as pts and Tol stay the same.
        if (match && !grid && count > 16) grid = std::make_unique<PositionGrid>(pts, count, Tol);
        // Looks for a position near each loop point, so the loop may start at another corner or
        // run the other way round and still match.
        for (int p = 0; match && p < count; ++p) {
            const double* c = m_vPoints[loop.m_vPointID[p] - 1].m_dCoord;
            bool near = false;
            // The assignment inside the return is intended: near keeps the result after the
            // search, and returning true ends the search at the first hit.
            auto test = [&](int k) { return near = GeoDistance(c, pts[k]) < Tol; };
            if (grid)
                grid->ForNear(c, test);
            else
                for (int k = 0; k < count && !test(k); ++k) {
                }
            match = near;
        }
        if (match) return loop.m_iID;
    }
    return 0;
}

// The radius serves only for the tolerance test; the circle's shape comes from the points. These
// must follow one another around the circle, because arcs are drawn between consecutive ones.
int CGeoModel::GenCircleByPoints(const double c[3], const double p1[3], const double p2[3],
                                 const double p3[3], const double p4[3], double radius, double size) {
    // The negated form also refuses a NaN radius.
    if (!(radius > Tol)) {
        ShowErrorMessage(
            FormatC("Error! The radius to create circle is less than the tolerance %15.10e!", Tol));
        return -1;
    }
    // The centre goes last so that indices 0 to 3 are the rim points, which the creation loop
    // below relies on.
    const double pts[5][3] = {{p1[0], p1[1], p1[2]},
                              {p2[0], p2[1], p2[2]},
                              {p3[0], p3[1], p3[2]},
                              {p4[0], p4[1], p4[2]},
                              {c[0], c[1], c[2]}};
    if (IfMerge) {
        if (const int found = MatchLoopByPoints(pts, 5, GEO_CIRCLE_ARC, 4)) return found;
    }
    const int ic = GenPoint(c[0], c[1], c[2], size);
    int ip[4];
    for (int k = 0; k < 4; ++k) ip[k] = GenPoint(pts[k][0], pts[k][1], pts[k][2], size);
    return CircleArcsLoop(ic, ip);
}

int CGeoModel::CircleArcsLoop(int c, const int p[4]) {
    IdList arcs;
    // The modulo closes the ring: the arcs run 0-1, 1-2, 2-3 and 3-0, each a quarter when the
    // points are evenly spread.
    for (int k = 0; k < 4; ++k) arcs.push_back(GenArc(p[k], c, p[(k + 1) % 4]));
    for (int a : arcs)
        if (a < 1) return -1;
    // The list has five points including the centre, the same count that GenCircleByPoints passes
    // to MatchLoopByPoints when it looks for an existing circle.
    return AddLineLoop(arcs, IdList{c, p[0], p[1], p[2], p[3]});
}

// The circle lies in the plane z = cz and its points run counterclockwise seen from +z: r = 2
// about the origin gives (2,0), (0,2), (-2,0), (0,-2). A radius that is too small is refused in
// GenCircleByPoints.
int CGeoModel::GenCircle(double cx, double cy, double cz, double r, double size) {
    const double c[3] = {cx, cy, cz};
    const double p1[3] = {cx + r, cy, cz}, p2[3] = {cx, cy + r, cz}, p3[3] = {cx - r, cy, cz},
                 p4[3] = {cx, cy - r, cz};
    return GenCircleByPoints(c, p1, p2, p3, p4, r, size);
}

int CGeoModel::GenCircleByNormal(double cx, double cy, double cz, double r, double size, double nx, double ny,
                                 double nz) {
    // A zero vector has no direction, so it must be stopped before it is normalized.
    if (nx == 0 && ny == 0 && nz == 0) {
        ShowErrorMessage("Error! When creating circle, three components of the normal vector are all 0!");
        return -1;
    }
    double n[3] = {nx, ny, nz}, frame[9];
    NormalizeVector(n);
    GetFrameFromNormal(n, frame);
    // The first two triples of the frame serve as the in-plane axes e1 and e2; the points are
    // taken at +e1, +e2, -e1 and -e2 to keep them in order around the circle.
    const double* e1 = frame;
    const double* e2 = frame + 3;
    const double c[3] = {cx, cy, cz};
    double p[4][3];
    for (int k = 0; k < 3; ++k) {
        p[0][k] = c[k] + r * e1[k];
        p[1][k] = c[k] + r * e2[k];
        p[2][k] = c[k] - r * e1[k];
        p[3][k] = c[k] - r * e2[k];
    }
    return GenCircleByPoints(c, p[0], p[1], p[2], p[3], r, size);
}

int CGeoModel::GenCircleByDip(double cx, double cy, double cz, double r, double size, double dipDir,
                              double dipAngle) {
    if (dipAngle > 90 || dipAngle < 0) {
        ShowErrorMessage(FormatC("Error! Dip angle should be between 0-90. Now the value is %f !", dipAngle));
        return -1;
    }
    if (dipDir > 360 || dipDir < 0) {
        ShowErrorMessage(
            FormatC("Error! Dip direction should be between 0-360. Now the value is %f !", dipDir));
        return -1;
    }
    // Angles are in degrees, with the dip direction counted from +y towards +x. Direction 90 and
    // dip 30 give h = 0 and the normal (0.5, 0, 0.866); a dip of 0 gives (0, 0, 1) for any
    // direction.
    const double h = GeoRadians(90 - dipDir), g = GeoRadians(dipAngle);
    return GenCircleByNormal(cx, cy, cz, r, size, std::cos(h) * std::sin(g), std::sin(h) * std::sin(g),
                             std::cos(g));
}

int CGeoModel::GenCircleS(double cx, double cy, double cz, double r, double size, int group) {
    const int loop = GenCircle(cx, cy, cz, r, size);
    // GenCircle has already shown its own message for a bad radius, so the user then sees this one
    // as a second.
    if (loop <= 0) {
        ShowErrorMessage("Error! Failed to generate circle surface!");
        return -1;
    }
    return GenPlaneSurface({loop}, group);
}

int CGeoModel::GenCircleSByNormal(double cx, double cy, double cz, double r, double size, int group,
                                  double nx, double ny, double nz) {
    const int loop = GenCircleByNormal(cx, cy, cz, r, size, nx, ny, nz);
    if (loop <= 0) {
        ShowErrorMessage("Error! Failed to generate circle surface!");
        return -1;
    }
    return GenPlaneSurface({loop}, group);
}

int CGeoModel::GenCircleSByDip(double cx, double cy, double cz, double r, double size, int group,
                               double dipDir, double dipAngle) {
    const int loop = GenCircleByDip(cx, cy, cz, r, size, dipDir, dipAngle);
    if (loop <= 0) {
        ShowErrorMessage("Error! Failed to generate circle surface!");
        return -1;
    }
    return GenPlaneSurface({loop}, group);
}

int CGeoModel::GenEllipse(int centreId, double a, double b, double ax, double ay, double az, double size) {
    if (centreId < 1 || centreId > Count(LV_POINT)) {
        ShowErrorMessage(FormatC("Error! Point with ID %d  doesn't be created yet!", centreId));
        return -1;
    }
    if (a <= 0 || b <= 0 || size <= 0) {
        ShowErrorMessage(
            FormatC("The Value of Length of XAxis, YAxis and fsize should larger than 0,  Now the value:  "
                    "%lf  %lf  %lf !",
                    a, b, size));
        return -1;
    }
    // Everything read through o is read before the first GenPoint call, which can add to the
    // container that o points into.
    const double* o = m_vPoints[centreId - 1].m_dCoord;
    double q[5][3] = {{0, 0, 0}, {a, 0, 0}, {0, b, 0}, {-a, 0, 0}, {0, -b, 0}};
    for (auto& p : q) {
        // The turn is made about the origin and the centre added afterwards; the other way round,
        // the ellipse would swing away from its centre point.
        Rotate(p, GeoRadians(ax), GeoRadians(ay), GeoRadians(az));
        for (int k = 0; k < 3; ++k) p[k] += o[k];
    }
    if (!(a > Tol) || !(b > Tol)) {
        ShowErrorMessage(
            FormatC("Error! The Axis to create Ellipse is less than the tolerance %15.10e!", Tol));
        return -1;
    }
    // Reorders q so that the axis ends take indices 0 to 3, matching ip, with the centre last.
    const double pts[5][3] = {{q[1][0], q[1][1], q[1][2]},
                              {q[2][0], q[2][1], q[2][2]},
                              {q[3][0], q[3][1], q[3][2]},
                              {q[4][0], q[4][1], q[4][2]},
                              {q[0][0], q[0][1], q[0][2]}};
    if (IfMerge) {
        if (const int found = MatchLoopByPoints(pts, 5, GEO_ELLIPSE_ARC, 4)) return found;
    }
    // Axis ends snap to existing points within Tol whatever IfMerge holds; the last match wins.
    int ip[4] = {0, 0, 0, 0};
    for (const CPoint& pt : m_vPoints)
        for (int k = 0; k < 4; ++k)
            if (GeoDistance(pt.m_dCoord, pts[k]) <= Tol) {
                // The break leaves only the inner loop: a point takes the first end it fits, and
                // later points are still examined and may replace it.
                ip[k] = pt.m_iID;
                break;
            }
    for (int k = 0; k < 4; ++k)
        if (ip[k] == 0) ip[k] = GenPoint(pts[k][0], pts[k][1], pts[k][2], size);
    IdList arcs;
    // The first axis end, ip[0], is handed to each of the four arcs as the same reference point,
    // next to the centre; only the start and end move on.
    for (int k = 0; k < 4; ++k) arcs.push_back(GenElliArc(ip[k], centreId, ip[0], ip[(k + 1) % 4]));
    for (int arc : arcs)
        if (arc < 1) return -1;
    return AddLineLoop(arcs, IdList{centreId, ip[0], ip[1], ip[2], ip[3]});
}

int CGeoModel::GenEllipseS(int centreId, double a, double b, double ax, double ay, double az, double size,
                           int group) {
    const int loop = GenEllipse(centreId, a, b, ax, ay, az, size);
    if (loop <= 0) {
        ShowErrorMessage("Error! Failed to generate circle surface!");
        return -1;
    }
    // GenEllipse may have returned an existing loop, so a surface bounded by just this loop is
    // reused. One with further loops does not match, and a reused surface keeps its group, since
    // the group argument is not applied to it.
    if (IfMerge) {
        for (const CSurface& s : m_vSurfaces)
            if (s.m_vLineLoopID == IdList{loop}) return s.m_iID;
    }
    return GenPlaneSurface({loop}, group);
}

int CGeoModel::GenRandomCircleS(int count, const double xr[2], const double yr[2], const double zr[2],
                                const std::string& radType, const double rad[2],
                                const std::string& dipDirType, const double dipDir[2],
                                const std::string& dipAngleType, const double dipAngle[2], double size,
                                int group) {
    // Every pattern is checked before the first circle: an unknown name, or a radius pattern that
    // can give no positive value, would otherwise redraw for ever.
    for (const std::string* name : {&radType, &dipDirType, &dipAngleType})
        if (!IsRandomPattern(*name)) {
            GetRandomValue(*name, 0, 0);
            return -1;
        }
    if (!CanBePositive(radType, rad[0], rad[1])) {
        ShowErrorMessage(FormatC("Error! The radius pattern \"%s\" with %f and %f gives no positive radius!",
                                 radType.c_str(), rad[0], rad[1]));
        return -1;
    }
    Kernel_Srand_From_Clock();
    for (int n = 0; n < count; ++n) {
        // A unit draw is stretched over the range: 0.25 over 2 to 6 gives 3. Position, radius and
        // dip values are drawn in a fixed order, so reordering these lines changes which draw
        // feeds which value.
        const double x = Kernel_Rand_Unit() * (xr[1] - xr[0]) + xr[0];
        const double y = Kernel_Rand_Unit() * (yr[1] - yr[0]) + yr[0];
        const double z = Kernel_Rand_Unit() * (zr[1] - zr[0]) + zr[0];
        double r = 0;
        int draws = 0;
        // Starting from r = 0 forces at least one draw. The limit is needed because a pattern
        // accepted by CanBePositive may still yield positive values only rarely.
        while (!(r > 0) && draws < kRadiusDraws) {
            r = GetRandomValue(radType, rad[0], rad[1]);
            ++draws;
        }
        if (!(r > 0)) {
            ShowErrorMessage(FormatC("Error! No positive radius in %d draws of the pattern \"%s\"!",
                                     kRadiusDraws, radType.c_str()));
            return -1;
        }
        // Unlike the radius, the dip values are not redrawn: one outside 0-360 or 0-90 is refused
        // by GenCircleByDip and ends the whole call with -1. Circles made before that stay in the
        // model.
        const double dd = GetRandomValue(dipDirType, dipDir[0], dipDir[1]);
        const double da = GetRandomValue(dipAngleType, dipAngle[0], dipAngle[1]);
        if (GenCircleSByDip(x, y, z, r, size, group, dd, da) == -1) {
            ShowErrorMessage("Error! Failed to generate circle surface!");
            return -1;
        }
    }
    return 0;
}

int CGeoModel::GenRect(double x1, double y1, double z1, double x2, double y2, double z2, double size) {
    const double a[3] = {x1, y1, z1}, c[3] = {x2, y2, z2};
    if (!(GeoDistance(a, c) > Tol)) {
        ShowErrorMessage(
            FormatC("Error! These two points to create rectangle are too near, the distance is less than the "
                    "tolerance "
                    "%15.10e!",
                    Tol));
        return -1;
    }
    // The two given points are opposite corners. Sides 2 and 4 run along y, while sides 1 and 3
    // take up both x and z: (0,0,0) and (2,3,1) give (0,0,0), (2,0,1), (2,3,1), (0,3,0).
    const double pts[4][3] = {{x1, y1, z1}, {x2, y1, z2}, {x2, y2, z2}, {x1, y2, z1}};
    if (IfMerge) {
        if (const int found = MatchLoopByPoints(pts, 4, GEO_LINE, 4)) return found;
    }
    int ip[4];
    for (int k = 0; k < 4; ++k) ip[k] = GenPoint(pts[k][0], pts[k][1], pts[k][2], size);
    IdList lines;
    for (int k = 0; k < 4; ++k) lines.push_back(GenLine(ip[k], ip[(k + 1) % 4]));
    for (int l : lines)
        if (l < 0) return -1;
    return AddLineLoop(lines, IdList{ip[0], ip[1], ip[2], ip[3]});
}

int CGeoModel::GenRectS(double x1, double y1, double z1, double x2, double y2, double z2, double size,
                        int group) {
    const int loop = GenRect(x1, y1, z1, x2, y2, z2, size);
    if (loop <= 0) {
        ShowErrorMessage("Error! Failed to generate rectangle loop!");
        return -1;
    }
    return GenPlaneSurface({loop}, group);
}

// Each corner carries its position in x, y, z and its own mesh size in w. The corners are taken in
// the given order, and the closing side is added here, so the first corner must not be repeated at
// the end.
int CGeoModel::GenPloygen(std::vector<double4> corners) {
    const int n = static_cast<int>(corners.size());
    if (n < 3) {
        ShowErrorMessage(
            FormatC("Error! Points number should be greater than or equal to 3 . Now the number is %d!", n));
        return -1;
    }
    // Packs the coordinates without w, because the matching code expects triples. This buffer must
    // live as long as pts and the grid, which both point into it.
    std::vector<double> flat(3 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        flat[3 * i] = corners[i].x, flat[3 * i + 1] = corners[i].y, flat[3 * i + 2] = corners[i].z;
    }
    const auto* pts = reinterpret_cast<const double(*)[3]>(flat.data());
    // The first pair (i, j), i < j, in the order of i then j, closer than Tol.
    const PositionGrid grid(pts, n, Tol);
    for (int i = 0; i < n; ++i) {
        // Polls for a stop once per 4096 corners, first at i = 4095, so short polygons never pay
        // for it here.
        if ((i & 4095) == 4095 && GeoStopRequested()) return -1;
        int j = n;
        // Returning false keeps the search going, since cells do not deliver indices in order and
        // the smallest k is wanted. The test k > i leaves out the corner itself and pairs already
        // examined.
        grid.ForNear(pts[i], [&](int k) {
            if (k > i && k < j && GeoDistance(pts[i], pts[k]) < Tol) j = k;
            return false;
        });
        if (j < n) {
            ShowErrorMessage(
                FormatC("Error! Point %d and point %d to create ploygen are too near, the distance is "
                        "less than the "
                        "tolerance %15.10e!",
                        i + 1, j + 1, Tol));
            return -1;
        }
    }
    if (IfMerge) {
        if (const int found = MatchLoopByPoints(pts, n, GEO_LINE, n)) return found;
    }
    // The last stop check before the model changes; the checks in the line loop below come after
    // the points have been generated.
    if (GeoStopRequested()) return -1;
    IdList ip;
    for (const double4& c : corners) ip.push_back(GenPoint(c.x, c.y, c.z, c.w));
    IdList lines;
    for (int j = 0; j < n; ++j) {
        if ((j & 4095) == 4095 && GeoStopRequested()) return -1;
        // For n = 5 the last line joins ip[4] back to ip[0].
        const int l = GenLine(ip[j], ip[(j + 1) % n]);
        if (l < 0) return -1;
        lines.push_back(l);
    }
    return AddLineLoop(lines, ip);
}

int CGeoModel::GenPloygenS(std::vector<double4> corners, int group) {
    const int loop = GenPloygen(corners);
    // A requested stop also arrives here as -1, so it shows this message as well.
    if (loop <= 0) {
        ShowErrorMessage("Error! Failed to generate ploygen loop!");
        return -1;
    }
    return GenPlaneSurface({loop}, group);
}
