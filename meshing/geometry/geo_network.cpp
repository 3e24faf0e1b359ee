// Operations on a planar network of lines in the XY plane: cutting free straight lines at their
// crossings, and forming plane surfaces on the smallest regions of the network.
#include <cmath>
#include <limits>

#include "meshing/geometry/geo_model.h"

using namespace GeoMesh;

// Cuts every free line at its XY crossings with the other free lines and replaces it by the
// pieces. All crossings are computed from copied coordinates before the store is touched, so a
// refusal or a stop on the way changes nothing. The caller's tol stands in for Tol during the run,
// including the merge search of GenPoint, so every return has to put the saved value back.
int CGeoModel::LineInt(double tol) {
    const double saved = Tol;
    Tol = tol;
    // A single curve of another kind refuses the whole run, even one that a loop uses and that
    // would not be cut.
    for (const CLine& line : m_vLines)
        if (line.m_iKind != GEO_LINE) {
            ShowErrorMessage("Error! Only straight line is valid to execute line intersection!");
            Tol = saved;
            return -1;
        }
    // Free lines: no loop uses them and no host embeds them.
    IdList free;
    // Holds coordinates instead of point IDs, because the records must outlive the deletion of the
    // lines and the renumbering that dense IDs bring.
    std::vector<LineCutRecord> records;
    for (const CLine& line : m_vLines) {
        if (!line.m_vLineLoopID.empty() || IsEmbedded(LV_LINE, line.m_iID)) continue;
        free.push_back(line.m_iID);
        LineCutRecord record;
        for (int p : line.m_vPointID) {
            const double* c = m_vPoints[p - 1].m_dCoord;
            record.m_vPoints.push_back({c[0], c[1], c[2]});
        }
        record.m_iKind = line.m_iKind;
        records.push_back(record);
    }
    for (std::size_t a = 0; a < records.size(); ++a) {
        // A stop before the lines are cut leaves the store as it was.
        if ((a & 63) == 63 && GeoStopRequested()) {
            Tol = saved;
            return -1;
        }
        const double3& A0 = records[a].m_vPoints.front();
        const double3& A1 = records[a].m_vPoints.back();
        const double P1[2] = {A0.x, A0.y}, P2[2] = {A1.x, A1.y};
        // Runs over all other lines, not just the later ones, so each crossing is found once from
        // either side and both lines get their own cut there.
        for (std::size_t b = 0; b < records.size(); ++b) {
            if (b == a) continue;
            const double3& B0 = records[b].m_vPoints.front();
            const double3& B1 = records[b].m_vPoints.back();
            const double Q1[2] = {B0.x, B0.y}, Q2[2] = {B1.x, B1.y};
            double X[2] = {0, 0}, F[2], G[2];
            if (!IntersectSegments2D(P1, P2, Q1, Q2, X, F, G)) continue;
            // Distance from the line's start to the cut, which lies at z = 0. A0.z adds the same
            // amount to every cut of the line, so the order along the line is still that of the XY
            // distance.
            const double d =
                std::sqrt((X[0] - A0.x) * (X[0] - A0.x) + (X[1] - A0.y) * (X[1] - A0.y) + A0.z * A0.z);
            records[a].m_vCuts.push_back({X[0], X[1], 0.0, d});
        }
        auto& cuts = records[a].m_vCuts;
        // Orders the cuts from the start of the line. For a line from x = 0 to 10 with crossings
        // found at 7 and then 3, the order becomes 3, 7 and the pieces below are 0-3, 3-7 and
        // 7-10.
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
            for (std::size_t k = i + 1; k < cuts.size(); ++k)
                if (cuts[k].w < cuts[i].w) std::swap(cuts[i], cuts[k]);
    }
    if (!free.empty()) DeleteLines(free, 1);
    for (const LineCutRecord& r : records) {
        const std::size_t n = r.m_vCuts.size();
        for (std::size_t a = 0; a <= n; ++a) {
            const double3 start = a == 0
                                      ? r.m_vPoints.front()
                                      : double3{r.m_vCuts[a - 1].x, r.m_vCuts[a - 1].y, r.m_vCuts[a - 1].z};
            const double3 end =
                a == n ? r.m_vPoints.back() : double3{r.m_vCuts[a].x, r.m_vCuts[a].y, r.m_vCuts[a].z};
            const int i = GenPoint(start.x, start.y, start.z, -1.0);
            const int j = GenPoint(end.x, end.y, end.z, -1.0);
            // Equal IDs mean that both ends merged into one point, as when a cut falls on an end
            // of the line; that piece has no length and is dropped.
            if (i != j) GenLine(i, j);
        }
    }
    Tol = saved;
    return 0;
}

namespace {

// One way out of a junction during a walk of GenSurfAuto.
struct Candidate {
    int line = 0;
    // Cosine of the angle between the arriving and the leaving direction: 1 straight on, 0 a right
    // angle, -1 straight back. A smaller value is a sharper turn.
    double turn = 0;
    bool left = false;
    // Cosine between the leaving direction and the direction from the candidate's far end to the
    // start of the walk; larger points more directly home.
    double home = 0;
    bool homeDefined = false;
};

}  // namespace

// Walks from line to line to find closed loops and makes a surface on each new one. The passes
// raise the allowed number of lines from 2 to topSeg, so small regions claim their lines before
// larger ones can; topSeg below 2 makes nothing.
int CGeoModel::GenSurfAuto(int topSeg) {
    const int S0 = Count(LV_SURFACE);
    int k = 1;
    const int nLines = Count(LV_LINE);
    // A line can border two surfaces at most. capacity is what it had left at the start of the
    // run, use what this run has taken; a walk may enter a line only while use is below capacity.
    std::vector<int> capacity(nLines), use(nLines, 0);
    auto first = [&](int l) { return m_vLines[l - 1].m_vPointID.front(); };
    auto last = [&](int l) { return m_vLines[l - 1].m_vPointID.back(); };
    for (int l = 1; l <= nLines; ++l) {
        // A line with a loose end cannot be part of a closed loop. Capacity 0 keeps walks off it,
        // so each point a walk reaches has at least one other line.
        if (m_vPoints[first(l) - 1].m_vLineID.size() == 1 || m_vPoints[last(l) - 1].m_vLineID.size() == 1) {
            capacity[l - 1] = 0;
            continue;
        }
        const std::size_t faces = m_vLines[l - 1].m_vSurfaceID.size();
        capacity[l - 1] = faces == 0 ? 2 : (faces == 1 ? 1 : 0);
    }
    auto coord = [&](int p) { return m_vPoints[p - 1].m_dCoord; };
    auto unit = [&](int from, int to, double u[3]) {
        const double* a = coord(from);
        const double* b = coord(to);
        double len = 0;
        for (int q = 0; q < 3; ++q) u[q] = b[q] - a[q], len += u[q] * u[q];
        len = std::sqrt(len);
        for (int q = 0; q < 3; ++q) u[q] /= len;
    };
    enum Mode { UNSET, LEFT, RIGHT };

    auto walk = [&](int s, int m) {
        const int P = first(s), Q = last(s);
        IdList loop = {s}, points = {P, Q};
        int prev[2] = {0, 0};
        int steps = 0;
        bool firstJunction = true;
        Mode mode = UNSET;
        int c = s;
        for (;;) {
            int K = first(c), L = last(c);
            // Lines are stored in either direction. The end shared with the previous line is the
            // one entered, so L becomes the far end. IDs start at 1, so the zeros in prev match
            // nothing on the first line.
            if (L == prev[0] || L == prev[1]) std::swap(K, L);
            if (steps > 0) points.push_back(L);
            const IdList& users = m_vPoints[L - 1].m_vLineID;
            int next = 0;
            if (users.size() == 2) {
                next = users[0] == c ? users[1] : users[0];
                if (use[next - 1] >= capacity[next - 1]) return;
            } else {
                std::vector<Candidate> cands;
                double d[3];
                unit(K, L, d);
                for (int u : users) {
                    if (u == c || use[u - 1] >= capacity[u - 1]) continue;
                    Candidate cand;
                    cand.line = u;
                    const int F = first(u) == L ? last(u) : first(u);
                    double e[3];
                    unit(L, F, e);
                    cand.turn = d[0] * e[0] + d[1] * e[1] + d[2] * e[2];
                    const double cross[3] = {d[1] * e[2] - d[2] * e[1], d[2] * e[0] - d[0] * e[2],
                                             d[0] * e[1] - d[1] * e[0]};
                    const double cl =
                        std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
                    cand.left = cross[2] / cl >= 0;  // NaN (straight ahead or back) counts as right
                    if (F == P) {
                        // A candidate that leads back to the start is the best way home.
                        cand.home = std::numeric_limits<double>::infinity();
                        cand.homeDefined = true;
                    } else {
                        double h[3];
                        unit(F, P, h);
                        cand.home = e[0] * h[0] + e[1] * h[1] + e[2] * h[2];
                        cand.homeDefined = !std::isnan(cand.home);
                    }
                    cands.push_back(cand);
                }
                if (cands.empty()) return;
                auto pick = [&](bool left, bool smallest) {
                    const Candidate* best = nullptr;
                    for (const Candidate& cd : cands) {
                        if (cd.left != left) continue;
                        if (!best || (smallest ? cd.turn < best->turn : cd.turn > best->turn)) best = &cd;
                    }
                    return best;
                };
                const Candidate* chosen = nullptr;
                // The first junction decides how the walk turns. Directly after the start line,
                // the sharper of the sharpest left and right turns fixes the side; after a chain
                // of two-line points, the candidate heading most directly home is taken instead.
                if (firstJunction) {
                    firstJunction = false;
                    if (loop.size() == 1) {
                        const Candidate* l = pick(true, true);
                        const Candidate* r = pick(false, true);
                        if (l && r) {
                            chosen = r->turn < l->turn ? r : l;
                            mode = r->turn < l->turn ? RIGHT : LEFT;
                        } else {
                            chosen = l ? l : r;
                            mode = l ? LEFT : RIGHT;
                        }
                    } else {
                        for (const Candidate& cd : cands)
                            if (cd.homeDefined && (!chosen || cd.home > chosen->home)) chosen = &cd;
                        if (!chosen) return;
                    }
                } else if (mode == LEFT) {
                    // Hugs the region on the left: the sharpest left turn, or else the gentlest
                    // right one. Every candidate is left or right, so one of the two picks
                    // succeeds.
                    chosen = pick(true, true);
                    if (!chosen) chosen = pick(false, false);
                } else {
                    chosen = pick(false, true);
                    if (!chosen) chosen = pick(true, false);
                }
                next = chosen->line;
            }
            bool closed = false;
            if (next == s) {
                // Back at the start line, but through Q, the end the walk left by, so no region is
                // enclosed.
                if (L == Q) return;
                closed = true;
            } else {
                prev[0] = first(c), prev[1] = last(c);
                loop.push_back(next);
            }
            if (static_cast<int>(loop.size()) > m) return;
            ++steps;
            if (closed) break;
            if (steps >= 100) return;
            c = next;
        }
        // Acceptance: the polygon of the walk may enclose no loop centre of the store.
        std::vector<double> xs, ys;
        for (int p : points) xs.push_back(coord(p)[0]), ys.push_back(coord(p)[1]);
        // The centre is the mean of the lines' end-point midpoints. Loops made earlier in this run
        // count too, which keeps a larger walk from covering regions already found.
        for (const CLineLoop& ll : m_vLineLoops) {
            double cx = 0, cy = 0;
            for (int l : ll.m_vLineID) {
                cx += (coord(first(l))[0] + coord(last(l))[0]) / 2;
                cy += (coord(first(l))[1] + coord(last(l))[1]) / 2;
            }
            cx /= static_cast<double>(ll.m_vLineID.size());
            cy /= static_cast<double>(ll.m_vLineID.size());
            if (IsPointInPolygon2D(cx, cy, xs, ys)) return;
        }
        const int before = Count(LV_LINELOOP);
        const int id = GenLineLoop(loop);
        // Only an ID above the old count is a new loop; a reused loop or -1 takes no capacity and
        // gets no surface.
        if (id > before) {
            for (int l : loop) ++use[l - 1];
            // The group continues from the surface count at the start: with 3 surfaces present,
            // the new ones get groups 4, 5, 6.
            GenSurface({id}, S0 + k, 1);
            ++k;
        }
    };

    // A walk ends after 100 steps, so beyond 101 lines the passes no longer differ by their limit:
    // once such a pass creates nothing, no later pass can.
    for (int m = 2; m <= topSeg; ++m) {
        const int before = k;
        for (int s = 1; s <= nLines; ++s) {
            // A stop keeps the surfaces made so far.
            if ((s & 255) == 255 && GeoStopRequested()) return -1;
            if (use[s - 1] < capacity[s - 1]) walk(s, m);
        }
        if (m > 101 && k == before) break;
    }
    return 0;
}
