// Creators of points and curves.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "meshing/geometry/geo_math.h"
#include "meshing/geometry/geo_model.h"
#include "platform/numbers.h"

using namespace GeoMesh;
using tovrix::FormatC;

namespace {

// Direction does not count: a list {3, 7} matches a = 7, b = 3. The size test comes first, so a
// shorter list is never indexed.
bool SameEnds(const IdList& pts, int a, int b) {
    return pts.size() == 2 && ((pts[0] == a && pts[1] == b) || (pts[0] == b && pts[1] == a));
}

// The cell of a coordinate, or false beyond the grid's range.
bool CellOf(double v, double cell, std::int64_t& out) {
    // Floor, unlike a plain cast, keeps cells equally wide across zero: with a cell of 0.4, -0.1
    // falls in cell -1 and 0.1 in cell 0, while truncation would put both in cell 0.
    const double c = std::floor(v / cell);
    // The negated comparison also turns away NaN, and the bound keeps the cast to a 64-bit integer
    // within range.
    if (!(std::fabs(c) < 1e15)) return false;
    out = static_cast<std::int64_t>(c);
    return true;
}

// Different cells may share a key. Their points then share one bucket, so a lookup can bring up
// points that are far away, and visitors have to measure the distance themselves. The arithmetic
// is unsigned because negative cell indexes must wrap without undefined behaviour.
std::uint64_t CellKey(std::int64_t i, std::int64_t j, std::int64_t k) {
    std::uint64_t h = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint64_t>(j) * 0xC2B2AE3D27D4EB4FULL + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k) * 0x165667B19E3779F9ULL + (h << 6) + (h >> 2);
    return h;
}

// The first curve of the kind each of whose points lies within Tol of one of the positions, as
// many of them as positions; 0 when none. Such a curve has a point near one of the positions, so
// it is among the users of the points near them.
int CurveAtPoints(CGeoModel& m, int kind, std::initializer_list<const double*> at) {
    // The lowest matching ID so far; 0 can stand for none because IDs start at 1.
    int best = 0;
    for (const double* x : at)
        m.VisitNearPoints(x, [&](int index) {
            // The visit offers whole cells, so the real distance is tested here before the point's
            // curves are looked at.
            if (GeoDistance(m.m_vPoints[index].m_dCoord, x) >= m.Tol) return;
            for (int l : m.m_vPoints[index].m_vLineID) {
                const CLine& line = m.m_vLines[l - 1];
                // Skipping IDs not below the current best makes the result the lowest matching ID,
                // whatever order the points are visited in.
                if ((best && line.m_iID >= best) || line.m_iKind != kind) continue;
                std::size_t count = 0;
                for (int p : line.m_vPointID) {
                    const double* q = m.m_vPoints[p - 1].m_dCoord;
                    bool near = false;
                    // Stopping at the first near position counts a curve's point once at most,
                    // even when it lies close to two of the positions.
                    for (const double* y : at)
                        if ((near = GeoDistance(q, y) < m.Tol)) break;
                    count += near;
                }
                // For a line sought by two positions, a curve that shares just one end reaches a
                // count of 1 and is passed over.
                if (count == at.size()) best = line.m_iID;
            }
        });
    return best;
}

}  // namespace

// Hands over zero-based indexes of candidates, a superset of the points within Tol of p.
// Candidates may be farther away, may come more than once and follow no store order, so a visitor
// must check the distance and give the same result for repeats and for any order.
void CGeoModel::VisitNearPoints(const double p[3], const std::function<void(int)>& visit) {
    PointGrid& grid = m_oPointGrid;
    // Cells of four times Tol: the ball of radius Tol around a position meets one or two cells
    // along each axis.
    if (grid.cell != 4 * Tol || grid.count > m_vPoints.size()) {
        // The cell of a point depends on Tol, and a grid that has counted more points than the
        // store holds describes points that are gone. Neither can be patched, so the grid starts
        // over.
        grid.Reset();
        grid.cell = 4 * Tol;
    }
    // The grid is filled on demand: a search adds just the points appended since the last one. A
    // point already counted is not looked at again, so its coordinates must not change behind the
    // grid's back.
    for (; grid.count < m_vPoints.size(); ++grid.count) {
        const double* c = m_vPoints[grid.count].m_dCoord;
        std::int64_t i, j, k;
        const int index = static_cast<int>(grid.count);
        if (CellOf(c[0], grid.cell, i) && CellOf(c[1], grid.cell, j) && CellOf(c[2], grid.cell, k))
            grid.cells[CellKey(i, j, k)].push_back(index);
        else
            grid.outside.push_back(index);
    }
    // Cell ranges per axis. With Tol 0.1 the cell is 0.4; a coordinate of 0.75 spans 0.65 to 0.85,
    // which gives cells 1 and 2. Two cells per axis make eight lookups in all.
    std::int64_t lo[3], hi[3];
    bool inside = true;
    // The loop ends at the first axis that fails, leaving later bounds unset; they are read only
    // when inside holds.
    for (int a = 0; a < 3 && inside; ++a)
        inside = CellOf(p[a] - Tol, grid.cell, lo[a]) && CellOf(p[a] + Tol, grid.cell, hi[a]);
    if (inside) {
        for (std::int64_t i = lo[0]; i <= hi[0]; ++i)
            for (std::int64_t j = lo[1]; j <= hi[1]; ++j)
                for (std::int64_t k = lo[2]; k <= hi[2]; ++k) {
                    // A find, not operator[], keeps searches from filling the map with empty
                    // buckets.
                    const auto it = grid.cells.find(CellKey(i, j, k));
                    if (it == grid.cells.end()) continue;
                    for (int index : it->second) visit(index);
                }
    } else {
        // A position without usable cells cannot narrow the search, so the whole store is offered.
        for (std::size_t index = 0; index < m_vPoints.size(); ++index) visit(static_cast<int>(index));
    }
    // These points are in no cell, so they are offered on each search. After the full scan above
    // they come a second time.
    for (int index : grid.outside) visit(index);
}

// Returns a one-based ID, or 0 when no point lies closer than Tol.
int CGeoModel::FindCoincidentPoint(const double p[3]) {
    // The lowest index among the near points keeps the first-match-in-store-order rule.
    int best = -1;
    VisitNearPoints(p, [&](int index) {
        if ((best < 0 || index < best) && GeoDistance(m_vPoints[index].m_dCoord, p) < Tol) best = index;
    });
    return best + 1;
}

// With IfMerge on, a coincident point is returned as it stands: its stored coordinates and size
// are kept, and the size passed in is dropped.
int CGeoModel::GenPoint(double x, double y, double z, double size) {
    const double p[3] = {x, y, z};
    if (IfMerge) {
        if (const int found = FindCoincidentPoint(p)) return found;
    }
    const int id = Append(LV_POINT);
    // The reference is taken after Append, since growth of a vector can move its elements. The
    // coordinates are set before any later search can put the point into the grid.
    CPoint& pt = m_vPoints[id - 1];
    pt.m_dCoord[0] = x, pt.m_dCoord[1] = y, pt.m_dCoord[2] = z;
    pt.m_dSize = size;
    return id;
}

// The IDs must be positive, distinct and present, tested in that order; a failure reports, adds
// nothing and returns -1. Passing these tests is what makes the indexing by ID minus one below
// valid.
int CGeoModel::GenLine(int i, int j) {
    if (i <= 0 || j <= 0) {
        ShowErrorMessage(
            FormatC("Error! Point ID to create line should be larger than 0. Now the ID is %d  %d!", i, j));
        return -1;
    }
    if (i == j) {
        ShowErrorMessage(FormatC("Error! Same point ID %d and %d!", i, j));
        return -1;
    }
    const int n = Count(LV_POINT);
    if (i > n || j > n) {
        ShowErrorMessage(FormatC("Error! Point with ID %d or %d doesn't be created yet!", i, j));
        return -1;
    }
    if (IfMerge) {
        for (int p : {i, j})
            for (int l : m_vPoints[p - 1].m_vLineID) {
                const CLine& line = m_vLines[l - 1];
                if (line.m_iKind == GEO_LINE && SameEnds(line.m_vPointID, i, j)) return l;
            }
    }
    // Append returns an ID while Register takes the index, one less. The kind is left as Append
    // set it, unlike in the other curve creators.
    const int id = Append(LV_LINE);
    m_vLines[id - 1].m_vPointID = {i, j};
    Register(LV_LINE, id - 1);
    return id;
}

// An empty list returns -1 without a message of its own. The IDs must all exist before the merge
// search indexes the point store with the first of them.
int CGeoModel::GenCurvedLine(IdList ids, int kind) {
    if (ids.empty()) return -1;
    if (!IdsExist(LV_POINT, "Point", ids)) return -1;
    // Every pair is compared, not just neighbours, so a closed list such as {1, 2, 3, 1} is
    // refused.
    for (std::size_t a = 0; a < ids.size(); ++a)
        for (std::size_t b = a + 1; b < ids.size(); ++b)
            if (ids[a] == ids[b]) {
                ShowErrorMessage(
                    FormatC("Error! When creating curved line, two points with same ID %d!", ids[a]));
                return -1;
            }
    if (IfMerge) {
        // The same curve: the same points in the same or in the reversed order. A spline through
        // the same points in another order runs another way, so it is a curve of its own. Such a
        // curve is among the users of the first point.
        const IdList reversed(ids.rbegin(), ids.rend());
        int best = 0;
        // The users are not taken to be sorted, so the scan runs to the end and keeps the lowest
        // ID.
        for (int l : m_vPoints[ids[0] - 1].m_vLineID) {
            const CLine& line = m_vLines[l - 1];
            if ((!best || l < best) && line.m_iKind == kind &&
                (line.m_vPointID == ids || line.m_vPointID == reversed))
                best = l;
        }
        if (best) return best;
    }
    const int id = Append(LV_LINE);
    m_vLines[id - 1].m_iKind = kind;
    m_vLines[id - 1].m_vPointID = ids;
    Register(LV_LINE, id - 1);
    return id;
}

int CGeoModel::GenLineByCoord(double x1, double y1, double z1, double x2, double y2, double z2, double size1,
                              double size2) {
    const double a[3] = {x1, y1, z1}, b[3] = {x2, y2, z2};
    // Written as a negation so that a NaN distance is refused as well; a distance of exactly Tol
    // is refused too.
    if (!(GeoDistance(a, b) > Tol)) {
        ShowErrorMessage(FormatC(
            "Error! These two points are too near, the distance is less than the tolerance %15.10e!", Tol));
        return -1;
    }
    // The search by position comes before the points are made, because GenPoint picks one point
    // per end. With Tol 0.1 and stored points at 0 and 0.15, an end at 0.075 is near both;
    // GenPoint gives the lower ID, though the line may hang on the other.
    if (IfMerge)
        if (const int found = CurveAtPoints(*this, GEO_LINE, {a, b})) return found;
    const int id1 = GenPoint(x1, y1, z1, size1);
    const int id2 = GenPoint(x2, y2, z2, size2);
    // Ends farther apart than Tol can still merge into one point: with Tol 0.1, ends at 0 and 0.15
    // both meet a stored point at 0.075. GenLine then refuses the equal IDs and the result is -1.
    if (id1 > 0 && id2 > 0) return GenLine(id1, id2);
    return -1;
}

// The stored order is start, centre, end, and both the merge test and DrawCurve rely on the centre
// being second. All three IDs must differ, so a full circle cannot be one arc.
int CGeoModel::GenArc(int s, int c, int e) {
    if (s <= 0 || c <= 0 || e <= 0) {
        ShowErrorMessage(FormatC(
            "Error! Point ID to create arc should be larger than 0. Now the ID is %d  %d  %d!", s, c, e));
        return -1;
    }
    if (s == c || s == e || c == e) {
        ShowErrorMessage(FormatC("Error! Same point ID to create arc %d  %d  %d!", s, c, e));
        return -1;
    }
    const int n = Count(LV_POINT);
    // Only c is used as an index here, so only c needs its upper bound checked first. An s or e
    // beyond the store matches nothing and is reported further down.
    if (IfMerge && c <= n) {
        // A match has c as its centre, so it is among the users of c.
        int best = 0;
        for (int l : m_vPoints[c - 1].m_vLineID) {
            const IdList& p = m_vLines[l - 1].m_vPointID;
            if ((!best || l < best) && m_vLines[l - 1].m_iKind == GEO_CIRCLE_ARC && p.size() == 3 &&
                p[1] == c && ((p[0] == s && p[2] == e) || (p[0] == e && p[2] == s)))
                best = l;
        }
        if (best) return best;
    }
    if (s > n || c > n || e > n) {
        ShowErrorMessage(FormatC("Error! Point with ID %d or %d or %d doesn't be created yet!", s, c, e));
        return -1;
    }
    const int id = Append(LV_LINE);
    m_vLines[id - 1].m_iKind = GEO_CIRCLE_ARC;
    m_vLines[id - 1].m_vPointID = {s, c, e};
    Register(LV_LINE, id - 1);
    return id;
}

int CGeoModel::GenArcByCoord(const double S[3], const double C[3], const double E[3], double size) {
    if (!(GeoDistance(C, S) > Tol) || !(GeoDistance(C, E) > Tol) || !(GeoDistance(S, E) > Tol)) {
        ShowErrorMessage(
            FormatC("Error! These three points to create arc are too near, the distance is less than the "
                    "tolerance %15.10e!",
                    Tol));
        return -1;
    }
    if (IfMerge)
        if (const int found = CurveAtPoints(*this, GEO_CIRCLE_ARC, {S, E, C})) return found;
    const int s = GenPoint(S[0], S[1], S[2], size);
    const int c = GenPoint(C[0], C[1], C[2], size);
    const int e = GenPoint(E[0], E[1], E[2], size);
    if (s > 0 && c > 0 && e > 0) return GenArc(s, c, e);
    return -1;
}

// Stored as start, centre, major-axis point, end. Only start and end must differ; m may be the
// same point as either of them.
int CGeoModel::GenElliArc(int s, int c, int m, int e) {
    if (s <= 0 || c <= 0 || m <= 0 || e <= 0) {
        ShowErrorMessage(FormatC(
            "Error! Point ID to create ElliArc should be larger than 0. Now the ID is %d  %d  %d  %d!", s, c,
            m, e));
        return -1;
    }
    if (s == e) {
        ShowErrorMessage(
            FormatC("Error! The StartPoint and EndPoint is the same point ID %d to create ElliArc!", s));
        return -1;
    }
    const int n = Count(LV_POINT);
    if (s > n || c > n || m > n || e > n) {
        ShowErrorMessage(
            FormatC("Error! Point with ID %d or %d or %d or %d doesn't be created yet!", s, c, m, e));
        return -1;
    }
    if (IfMerge) {
        const double* C = m_vPoints[c - 1].m_dCoord;
        const double* M = m_vPoints[m - 1].m_dCoord;
        // The major axis is the same seen from either side of the centre: with C at x = 1 and M at
        // x = 3, a stored axis point at x = -1 matches too. The ends and centre are compared by
        // ID, the axis point by position.
        const double mirror[3] = {2 * C[0] - M[0], 2 * C[1] - M[1], 2 * C[2] - M[2]};
        // A match has c as its centre, so it is among the users of c (in store order).
        IdList users = m_vPoints[c - 1].m_vLineID;
        // Sorting a copy lets the first match be returned as the lowest ID and leaves the point's
        // own list in its order.
        std::sort(users.begin(), users.end());
        for (int l : users) {
            const CLine& line = m_vLines[l - 1];
            const IdList& p = line.m_vPointID;
            if (line.m_iKind != GEO_ELLIPSE_ARC || p.size() != 4 || p[1] != c) continue;
            if (!((p[0] == s && p[3] == e) || (p[0] == e && p[3] == s))) continue;
            const double* stored = m_vPoints[p[2] - 1].m_dCoord;
            if (GeoDistance(stored, M) <= Tol || GeoDistance(stored, mirror) <= Tol) return line.m_iID;
        }
    }
    const int id = Append(LV_LINE);
    m_vLines[id - 1].m_iKind = GEO_ELLIPSE_ARC;
    m_vLines[id - 1].m_vPointID = {s, c, m, e};
    Register(LV_LINE, id - 1);
    return id;
}
