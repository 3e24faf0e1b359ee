// Gluing: two surfaces that touch along overlapping straight edges come to share the shorter
// edge (the longer one is split into three pieces, which every loop and higher entity that used
// it receives), and two volumes with one face inside a coplanar face of the other come to share
// the smaller face, which the larger face gets as an inner loop.
#include <algorithm>
#include <cmath>

#include "meshing/geometry/geo_math.h"
#include "meshing/geometry/geo_model.h"
#include "platform/numbers.h"

using namespace GeoMesh;
using tovrix::FormatC;

namespace {

const double* XYZ(CGeoModel& m, int p) {
    return m.m_vPoints[p - 1].m_dCoord;
}

// Both ends of b lie within Tol of the line through a's two points.
bool OnLine(CGeoModel& m, int a, int b) {
    const IdList& A = m.m_vLines[a - 1].m_vPointID;
    const IdList& B = m.m_vLines[b - 1].m_vPointID;
    if (A.size() < 2 || B.size() < 2) return false;
    for (int q : {B[0], B[1]}) {
        double F[3];
        FootOfPerpendicular(XYZ(m, q), XYZ(m, A[0]), XYZ(m, A[1]), F);
        if (!(GeoDistance(XYZ(m, q), F) <= m.Tol)) return false;
    }
    return true;
}

bool Has(const IdList& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Adds `id` of level `of` to the lists of entity `user` of level `level`, both directions.
void Link(CGeoModel& m, int level, int user, int of, int id) {
    IdList& down = *m.List(level, user - 1, of);
    if (!Has(down, id)) down.push_back(id);
    IdList& up = *m.List(of, id - 1, level);
    if (!Has(up, user)) up.push_back(user);
}

// The chaining rule: from the first entry, each next one the first unused entry sharing an end
// with the last; the list is replaced only when every entry joins.
void Rechain(CGeoModel& m, IdList& lines) {
    auto ends = [&](int l) {
        const IdList& p = m.m_vLines[l - 1].m_vPointID;
        return std::make_pair(p.front(), p.back());
    };
    IdList out = {lines[0]};
    std::vector<char> used(lines.size(), 0);
    used[0] = 1;
    for (std::size_t k = 0; k < out.size(); ++k) {
        const auto [a0, a1] = ends(out[k]);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (used[i] || Has(out, lines[i])) continue;
            const auto [b0, b1] = ends(lines[i]);
            if (a0 == b0 || a0 == b1 || a1 == b0 || a1 == b1) {
                used[i] = 1;
                out.push_back(lines[i]);
                break;
            }
        }
    }
    if (out.size() == lines.size()) lines = out;
}

// False after the message unless id1 and id2 are two entities of `level` (plural: "surfaces",
// word: "Surface", ...).
bool GluePair(CGeoModel& m, int level, const char* plural, const char* word, int id1, int id2) {
    if (id1 == id2) {
        ShowErrorMessage(FormatC("Error! Can't glue two %s with same ID  %d!", plural, id1));
        return false;
    }
    const int n = m.Count(level);
    if (id1 < 1 || id1 > n || id2 < 1 || id2 > n) {
        ShowErrorMessage(FormatC("Error! %s doesn't exist, the ID is %d and %d", word, id1, id2));
        return false;
    }
    return true;
}

}  // namespace

int CGeoModel::GlueSurfaces(int id1, int id2) {
    if (!GluePair(*this, LV_SURFACE, "surfaces", "Surface", id1, id2)) return -1;
    // The first pair of straight edges, one lying on the other's line, whose shorter one shares
    // no end with the longer one.
    int L = 0, M = 0;
    const IdList first = m_vSurfaces[id1 - 1].m_vLineID, second = m_vSurfaces[id2 - 1].m_vLineID;
    for (int a : first) {
        for (int b : second) {
            if (m_vLines[a - 1].m_iKind != GEO_LINE || m_vLines[b - 1].m_iKind != GEO_LINE) continue;
            if (!OnLine(*this, a, b)) continue;
            const IdList& A = m_vLines[a - 1].m_vPointID;
            const IdList& B = m_vLines[b - 1].m_vPointID;
            const bool aLonger = GeoDistance(XYZ(*this, A[0]), XYZ(*this, A[1])) >=
                                 GeoDistance(XYZ(*this, B[0]), XYZ(*this, B[1]));
            const int longer = aLonger ? a : b, shorter = aLonger ? b : a;
            const IdList& E = m_vLines[longer - 1].m_vPointID;
            const IdList& S = m_vLines[shorter - 1].m_vPointID;
            if (Has(E, S[0]) || Has(E, S[1])) continue;
            L = longer, M = shorter;
            break;
        }
        if (L) break;
    }
    if (!L) return 1;
    const int E1 = m_vLines[L - 1].m_vPointID[0], E2 = m_vLines[L - 1].m_vPointID[1];
    const int M1 = m_vLines[M - 1].m_vPointID[0], M2 = m_vLines[M - 1].m_vPointID[1];
    const double length = GeoDistance(XYZ(*this, E1), XYZ(*this, E2));
    // Containment within Tol: the points lie on L in the order E1, X, Y, E2. An exact sum of the
    // three lengths misses the length of L by rounding for most edges off the axes.
    auto inside = [&](int X, int Y) {
        const double sum =
            (GeoDistance(XYZ(*this, X), XYZ(*this, Y)) + GeoDistance(XYZ(*this, E1), XYZ(*this, X))) +
            GeoDistance(XYZ(*this, Y), XYZ(*this, E2));
        return std::fabs(sum - length) <= Tol;
    };
    int X = 0, Y = 0;
    const double toM1 = GeoDistance(XYZ(*this, E1), XYZ(*this, M1)),
                 toM2 = GeoDistance(XYZ(*this, E1), XYZ(*this, M2));
    if (toM2 >= toM1 && inside(M1, M2)) {
        X = M1, Y = M2;
    } else if (toM1 >= toM2 && inside(M2, M1)) {
        X = M2, Y = M1;
    }
    if (!X) return 1;
    // The pieces first: a refused creation changes nothing.
    const int P1 = GenLine(E1, X);
    if (P1 < 1) return 1;
    const int P2 = GenLine(X, Y);
    if (P2 < 1) return 1;
    // L runs from Y to E2 now.
    IdList& e1Users = m_vPoints[E1 - 1].m_vLineID;
    const auto at = std::find(e1Users.begin(), e1Users.end(), L);
    if (at != e1Users.end()) e1Users.erase(at);
    for (int& p : m_vLines[L - 1].m_vPointID)
        if (p == E1) p = Y;
    m_vPoints[Y - 1].m_vLineID.push_back(L);
    // Every loop, surface, surface loop and volume that used L uses the three pieces.
    for (int level = LV_LINELOOP; level <= LV_VOLUME; ++level) {
        const IdList users = *List(LV_LINE, L - 1, level);
        for (int u : users) {
            for (int piece : {P1, P2}) Link(*this, level, u, LV_LINE, piece);
            for (int p : {X, Y}) Link(*this, level, u, LV_POINT, p);
            if (level == LV_LINELOOP) Rechain(*this, m_vLineLoops[u - 1].m_vLineID);
        }
    }
    return 1;
}

int CGeoModel::GlueAllSurfaces() {
    if (Count(LV_SURFACE) < 2) return -1;
    bool called = false;
    for (int i = 1; i < Count(LV_SURFACE); ++i)
        for (int j = i + 1; j <= Count(LV_SURFACE); ++j)
            for (std::size_t a = 0; a < m_vSurfaces[i - 1].m_vLineID.size(); ++a) {
                const int la = m_vSurfaces[i - 1].m_vLineID[a];
                const IdList P = m_vLines[la - 1].m_vPointID;
                if (P.size() < 2) continue;
                for (std::size_t b = 0; b < m_vSurfaces[j - 1].m_vLineID.size(); ++b) {
                    const int lb = m_vSurfaces[j - 1].m_vLineID[b];
                    const IdList& Q = m_vLines[lb - 1].m_vPointID;
                    if (Q.size() < 2) continue;
                    bool near = true;
                    for (int q : {Q[0], Q[1]}) {
                        double F[3];
                        FootOfPerpendicular(XYZ(*this, q), XYZ(*this, P[0]), XYZ(*this, P[1]), F);
                        near = near && GeoDistance(XYZ(*this, q), F) <= Tol;
                    }
                    if (!near) continue;
                    GlueSurfaces(i, j);
                    called = true;
                }
            }
    return called ? 1 : -1;
}

int CGeoModel::GlueVolumes(int id1, int id2) {
    if (!GluePair(*this, LV_VOLUME, "volumes", "Volume", id1, id2)) return -1;
    int F = 0, G = 0;
    for (int f : m_vVolumes[id1 - 1].m_vSurfaceID) {
        const CSurface& sf = m_vSurfaces[f - 1];
        if (sf.m_iSurfType == 2 || sf.m_vPointID.size() < 3) continue;
        const double* P0 = XYZ(*this, sf.m_vPointID[0]);
        const double* P1 = XYZ(*this, sf.m_vPointID[1]);
        const double* P2 = XYZ(*this, sf.m_vPointID.back());
        for (std::size_t k = 2; k < sf.m_vPointID.size(); ++k)
            if (!IsCollinear(P0, P1, XYZ(*this, sf.m_vPointID[k]))) {
                P2 = XYZ(*this, sf.m_vPointID[k]);
                break;
            }
        double nrm[3];
        if (!(UnitNormalOfPlane(P0, P1, P2, nrm) > 0)) continue;
        for (int g : m_vVolumes[id2 - 1].m_vSurfaceID) {
            // A face both volumes use is glued already.
            if (g == f || m_vSurfaces[g - 1].m_iSurfType == 2) continue;
            bool coplanar = true;
            for (int p : m_vSurfaces[g - 1].m_vPointID) {
                const double* q = XYZ(*this, p);
                const double d = nrm[0] * (q[0] - P0[0]) + nrm[1] * (q[1] - P0[1]) + nrm[2] * (q[2] - P0[2]);
                coplanar = coplanar && std::fabs(d) <= Tol;
            }
            if (coplanar) {
                F = f, G = g;
                break;
            }
        }
        if (F) break;
    }
    if (!F) {
        ShowErrorMessage(FormatC("Error! Volumes %d and %d have no coplanar surfaces to glue!", id1, id2));
        return -1;
    }
    auto box = [&](int s, double lo[3], double hi[3]) {
        for (int a = 0; a < 3; ++a) lo[a] = 1e300, hi[a] = -1e300;
        for (int p : m_vSurfaces[s - 1].m_vPointID)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], XYZ(*this, p)[a]);
                hi[a] = std::max(hi[a], XYZ(*this, p)[a]);
            }
    };
    double fl[3], fh[3], gl[3], gh[3];
    box(F, fl, fh);
    box(G, gl, gh);
    auto within = [](const double il[3], const double ih[3], const double ol[3], const double oh[3]) {
        for (int a = 0; a < 3; ++a)
            if (!(il[a] >= ol[a] && ih[a] <= oh[a])) return false;
        return true;
    };
    int B, S, T;
    if (within(gl, gh, fl, fh)) {
        B = F, S = G, T = id1;
    } else if (within(fl, fh, gl, gh)) {
        B = G, S = F, T = id2;
    } else {
        ShowErrorMessage("Error! Can't determine the size of two surfaces ! ");
        return -1;
    }
    // The target volume takes the small face's parts, and the small face itself.
    const CSurface small = m_vSurfaces[S - 1];
    for (int p : small.m_vPointID) Link(*this, LV_VOLUME, T, LV_POINT, p);
    for (int l : small.m_vLineID) Link(*this, LV_VOLUME, T, LV_LINE, l);
    for (int ll : small.m_vLineLoopID) Link(*this, LV_VOLUME, T, LV_LINELOOP, ll);
    // The large face gains the small face's outer loop as an inner loop.
    const int O = small.m_vLineLoopID[0];
    const CLineLoop outer = m_vLineLoops[O - 1];
    for (int p : outer.m_vPointID) Link(*this, LV_SURFACE, B, LV_POINT, p);
    for (int l : outer.m_vLineID) Link(*this, LV_SURFACE, B, LV_LINE, l);
    Link(*this, LV_SURFACE, B, LV_LINELOOP, O);
    IdList added = {S};
    for (std::size_t k = 1; k < small.m_vLineLoopID.size(); ++k) {
        const int made = GenPlaneSurface({small.m_vLineLoopID[k]}, m_vSurfaces[B - 1].m_iGroup);
        if (made > 0) added.push_back(made);
    }
    const int Q = m_vVolumes[T - 1].m_vSurfaceLoopID.empty() ? 0 : m_vVolumes[T - 1].m_vSurfaceLoopID[0];
    for (int s : added) {
        Link(*this, LV_VOLUME, T, LV_SURFACE, s);
        if (!Q) continue;
        Link(*this, LV_SURFACELOOP, Q, LV_SURFACE, s);
        for (int p : m_vSurfaces[s - 1].m_vPointID) Link(*this, LV_SURFACELOOP, Q, LV_POINT, p);
        for (int l : m_vSurfaces[s - 1].m_vLineID) Link(*this, LV_SURFACELOOP, Q, LV_LINE, l);
        for (int ll : m_vSurfaces[s - 1].m_vLineLoopID) Link(*this, LV_SURFACELOOP, Q, LV_LINELOOP, ll);
    }
    // Everything above the large face hears of the new inner loop.
    for (int level : {LV_SURFACELOOP, LV_VOLUME})
        for (int u : IdList(*List(LV_SURFACE, B - 1, level))) {
            for (int p : outer.m_vPointID) Link(*this, level, u, LV_POINT, p);
            for (int l : outer.m_vLineID) Link(*this, level, u, LV_LINE, l);
            Link(*this, level, u, LV_LINELOOP, O);
        }
    return 1;
}
