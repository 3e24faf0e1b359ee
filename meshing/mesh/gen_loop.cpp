// Mapped quadrilaterals on a four-sided line loop of the geometry store: the loop's lines are
// chained, cut into four sides, divided in proportion to their lengths and the interior filled
// by transfinite interpolation of the four divided sides.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "meshing/geometry/geo_math.h"
#include "meshing/geometry/geo_model.h"
#include "meshing/mesh/mesh_budget.h"
#include "meshing/mesh/mesh_store.h"
#include "platform/numbers.h"

namespace GeoMesh {

namespace {

using P3 = double3;

// Point IDs are 1-based, hence the shift; the ID has to exist, as no range is tested here.
P3 PointOf(const CGeoModel& geo, int id) {
    const CPoint& p = geo.m_vPoints[id - 1];
    return {p.m_dCoord[0], p.m_dCoord[1], p.m_dCoord[2]};
}
double Dist(const P3& a, const P3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
int FirstPoint(const CLine& l) {
    return l.m_vPointID.front();
}
int LastPoint(const CLine& l) {
    return l.m_vPointID.back();
}

// Forward nodes k = 0..d of a straight line or circle arc.
std::vector<P3> LineNodes(const CGeoModel& geo, const CLine& line, int d) {
    // The result has d + 1 nodes, both ends included, and d must be at least 1.
    std::vector<P3> nodes;
    if (line.m_iKind == GEO_CIRCLE_ARC) {
        // An arc lists its start, centre and end point in this order, so FirstPoint and LastPoint
        // give its ends as they do for a straight line.
        const P3 S = PointOf(geo, line.m_vPointID[0]), O = PointOf(geo, line.m_vPointID[1]),
                 E = PointOf(geo, line.m_vPointID[2]);
        const double r = Dist(S, O), re = Dist(E, O);
        const double u[3] = {(S.x - O.x) / r, (S.y - O.y) / r, (S.z - O.z) / r};
        const double v[3] = {(E.x - O.x) / re, (E.y - O.y) / re, (E.z - O.z) / re};
        // acos gives an angle from 0 to half a turn, so the arc is followed the shorter way round.
        // The axis u x v makes the turn run from start to end: a quarter arc with d = 2 has nodes
        // at 0 and 45 degrees, then the end point.
        const double theta = std::acos(std::clamp(u[0] * v[0] + u[1] * v[1] + u[2] * v[2], -1.0, 1.0));
        double a[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        NormalizeVector(a);
        for (int k = 0; k < d; ++k) {
            double w[3];
            RotateAboutAxis(k * theta / d, a[0], a[1], a[2], u, w);
            nodes.push_back({O.x + r * w[0], O.y + r * w[1], O.z + r * w[2]});
        }
        // The end point itself is stored, not a rotated copy, so that lines sharing it meet
        // without a rounding gap.
        nodes.push_back(E);
    } else {
        const P3 P = PointOf(geo, FirstPoint(line)), Q = PointOf(geo, LastPoint(line));
        for (int k = 0; k < d; ++k) {
            const double t = static_cast<double>(k) / d;
            nodes.push_back({P.x + t * (Q.x - P.x), P.y + t * (Q.y - P.y), P.z + t * (Q.z - P.z)});
        }
        nodes.push_back(Q);
    }
    return nodes;
}

// Uses the same start radius and angle as LineNodes, so divisions are shared out by the arc that
// is really followed. Other kinds would get their chord; GenCurvedQuad asks only for straight
// lines and circle arcs.
double LineLength(const CGeoModel& geo, const CLine& line) {
    if (line.m_iKind == GEO_CIRCLE_ARC) {
        const P3 S = PointOf(geo, line.m_vPointID[0]), O = PointOf(geo, line.m_vPointID[1]),
                 E = PointOf(geo, line.m_vPointID[2]);
        const double r = Dist(S, O), re = Dist(E, O);
        const double c =
            ((S.x - O.x) * (E.x - O.x) + (S.y - O.y) * (E.y - O.y) + (S.z - O.z) * (E.z - O.z)) / (r * re);
        return r * std::acos(std::clamp(c, -1.0, 1.0));
    }
    return Dist(PointOf(geo, FirstPoint(line)), PointOf(geo, LastPoint(line)));
}

}  // namespace

// Each entry of segments is the number of loop lines that make up one side; how many entries there
// are picks the generator.
int CMeshing::GenParaMesh2D(const std::string& group, int loopId, int nx, int ny, double rx, double ry,
                            std::vector<int> segments) {
    if (segments.size() == 4) return GenCurvedQuad(group, loopId, nx, ny, rx, ry, segments);
    if (segments.size() == 3) return GenCurvedTri(group, loopId, nx, ny, rx, ry, segments);
    return 0;
}

// Works in stages: check the input, chain the lines, divide the four sides, then place nodes and
// elements. The refusals all come before the first PlaceNode, so none of them leaves part of a
// mesh. The two unnamed parameters have no effect on the spacing.
int CMeshing::GenCurvedQuad(const std::string& group, int loopId, int nx, int ny, double, double,
                            std::vector<int> seg) {
    const std::uint64_t g = GroupIndex(group);
    const CGeoModel& geo = GeoModel();
    if (loopId < 1 || loopId > static_cast<int>(geo.m_vLineLoops.size())) {
        ShowErrorMessage("\"LineLoopID\", doesn't exist.");
        return -1;
    }
    std::vector<int> loop;
    // The stored signs are dropped, because the chain below finds each direction anew from the
    // shared points.
    for (int id : geo.m_vLineLoops[loopId - 1].m_vLineID) loop.push_back(std::abs(id));
    long long sum = 0;
    for (int s : seg) {
        if (s < 1) {
            ShowErrorMessage(tovrix::FormatC(
                "Error! Each segment of the line loop needs at least one line, now one has %d.", s));
            return -1;
        }
        sum += s;
    }
    // Four counts of at least 1 that add up to the loop size prove that the loop is not empty, so
    // loop[0] exists, and keep the cutting of the chain into sides within its range.
    if (sum != static_cast<long long>(loop.size())) {
        ShowErrorMessage("Error! The total line number should equal to the number in the lineloop.");
        return -1;
    }
    if (!MeshBudgetAllows((nx + 1.0) * (ny + 1.0), 1.0 * nx * ny)) return -1;
    auto line = [&](int id) -> const CLine& { return geo.m_vLines[id - 1]; };
    auto followed = [&](int id) {
        const int kind = line(std::abs(id)).m_iKind;
        return kind == GEO_LINE || kind == GEO_CIRCLE_ARC;
    };
    // Chain: signed IDs, end to end from the first line.
    std::vector<int> chain{loop[0]};
    std::vector<bool> used(loop.size(), false);
    used[0] = true;
    for (std::size_t step = 1; step < loop.size(); ++step) {
        const int last = chain.back();
        const int end = last > 0 ? LastPoint(line(last)) : FirstPoint(line(-last));
        bool found = false;
        for (std::size_t k = 0; k < loop.size() && !found; ++k) {
            if (used[k]) continue;
            if (FirstPoint(line(loop[k])) == end) {
                chain.push_back(loop[k]);
                found = true;
            } else if (LastPoint(line(loop[k])) == end) {
                chain.push_back(-loop[k]);
                found = true;
            }
            if (found) used[k] = true;
        }
        if (!found) {
            ShowErrorMessage("Error! The lines of the line loop don't join end to end.");
            return -1;
        }
    }
    // Sides: divisions, then nodes.
    std::vector<P3> sides[4];
    std::size_t start = 0;
    for (int k = 0; k < 4; ++k) {
        // Opposite sides get the same number of divisions, which the row and column indices of the
        // interpolation rely on.
        const int n = k % 2 == 0 ? nx : ny;
        const std::vector<int> ids(chain.begin() + start, chain.begin() + start + seg[k]);
        start += seg[k];
        // Ellipse arcs and splines have no length here: beside a straight line or a circle arc they
        // fail the element-size test below; a side of nothing else has no size at all and is refused.
        if (std::none_of(ids.begin(), ids.end(), followed)) {
            ShowErrorMessage(tovrix::FormatC(
                "Error! Side %d of the line loop holds only ellipse arcs or splines (line %d), a "
                "mapped mesh follows straight lines and circle arcs only.",
                k + 1, std::abs(ids[0])));
            return -1;
        }
        std::vector<double> lengths;
        double L = 0;
        std::size_t longest = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            lengths.push_back(followed(ids[i]) ? LineLength(geo, line(std::abs(ids[i]))) : 0.0);
            L += lengths.back();
            if (lengths[i] > lengths[longest]) longest = i;
        }
        // The mean element size along the side. A line shorter than this is refused, since it
        // could not hold one whole element.
        const double h = L / n;
        std::vector<int> div;
        int total = 0;
        for (double len : lengths) {
            if (h > len) {
                ShowErrorMessage(
                    "Element size should be smaller than the minmum length of the line, please increase the "
                    "division number.");
                return -1;
            }
            const double q = len / h;
            // Rounds to the nearest whole number, halves upwards. Lengths 2.5 and 1.5 with n = 4
            // give h = 1 and divisions 3 and 2, one too many.
            int d = static_cast<int>(std::floor(q));
            if (q - d >= 0.5) ++d;
            div.push_back(std::max(d, 1));
            total += div.back();
        }
        if (total != n) {
            // The longest line takes up the rounding difference, so the side gets exactly n
            // divisions: 3 and 2 become 2 and 2. Four lines of length 1.5 with n = 6 round to 2
            // each, 8 in all; the first would drop to 0 and the side is refused.
            div[longest] += n - total;
            if (div[longest] <= 0) {
                ShowErrorMessage("ParaMesh2D Error.");
                return -1;
            }
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            std::vector<P3> nodes = LineNodes(geo, line(std::abs(ids[i])), div[i]);
            if (ids[i] < 0) std::reverse(nodes.begin(), nodes.end());
            // The last node of a line is the first of the next, so only the final line of a side
            // adds its end. Each side then holds n + 1 nodes without repeats.
            sides[k].insert(sides[k].end(), nodes.begin(), nodes.end() - 1);
            if (i + 1 == ids.size()) sides[k].push_back(nodes.back());
        }
    }
    // The chain runs around the loop, so sides 2 and 3 run against sides 0 and 1. Once reversed,
    // equal indices face each other across the loop.
    std::reverse(sides[2].begin(), sides[2].end());
    std::reverse(sides[3].begin(), sides[3].end());
    // The offset of node i from the point at the same fraction of the straight chord; it is zero
    // at both ends of the side.
    auto deviation = [](const std::vector<P3>& s, int i) {
        const int n = static_cast<int>(s.size()) - 1;
        const double t = static_cast<double>(i) / n;
        return P3{s[i].x - (s[0].x + t * (s[n].x - s[0].x)), s[i].y - (s[0].y + t * (s[n].y - s[0].y)),
                  s[i].z - (s[0].z + t * (s[n].z - s[0].z))};
    };
    std::vector<int> table;
    for (int j = 0; j <= ny; ++j)
        for (int m = 0; m <= nx; ++m) {
            const double u = static_cast<double>(m) / nx, v = static_cast<double>(j) / ny;
            const P3 &s3 = sides[3][j], &s1 = sides[1][j];
            const P3 e0 = deviation(sides[0], m), e2 = deviation(sides[2], m);
            // Blends straight across from side 3 to side 1, then adds the bulges of sides 0 and 2,
            // each fading towards the other. On the border this gives back the side nodes
            // themselves. In a unit square with nx = ny = 2 and the middle of side 0 at (0.5,
            // -0.2), the centre node moves from (0.5, 0.5) to (0.5, 0.4).
            const P3 p{s3.x + u * (s1.x - s3.x) + (1 - v) * e0.x + v * e2.x,
                       s3.y + u * (s1.y - s3.y) + (1 - v) * e0.y + v * e2.y,
                       s3.z + u * (s1.z - s3.z) + (1 - v) * e0.z + v * e2.z};
            table.push_back(PlaceNode(p.x, p.y, p.z));
        }
    for (int j = 0; j < ny; ++j)
        for (int m = 0; m < nx; ++m) {
            const std::size_t t = static_cast<std::size_t>(j) * (nx + 1) + m;
            // The corners follow the sense of the chain, so the direction of the first line
            // decides how the elements are wound. With nx = 3, the cell j = 1, m = 0 takes table
            // entries 4, 5, 9 and 8.
            AddElem(ELEM_QUAD, g, {table[t], table[t + 1], table[t + nx + 2], table[t + nx + 1]});
        }
    return FinishGeneration();
}

}  // namespace GeoMesh
