// Primitive solids: ball, brick, solid and hollow cylinder, ellipsoid, as surface loops or volumes.
// The inner creators' IDs are handed on untested, so one bad argument gives a chain of refusals.
#include <cmath>

#include "meshing/geometry/geo_math.h"
#include "meshing/geometry/geo_model.h"
#include "platform/numbers.h"

using namespace GeoMesh;
using tovrix::FormatC;

namespace {

// Turns the surface loop that a creator returned into a volume. The creators answer a refusal with
// -1, so an id of 0 or less stops here with its own message and never reaches GenVolume.
int VolumeOf(CGeoModel& model, int loop, int group) {
    if (loop <= 0) {
        ShowErrorMessage(
            FormatC("Error! When creating volume, the surface loop id %d should be larger than 0!", loop));
        return -1;
    }
    return model.GenVolume({loop}, group);
}

}  // namespace

// Builds the sphere from its centre and six axis tips: twelve quarter arcs join neighbouring tips,
// and eight three-sided patches, one per octant, close the surface. The result is the id of the
// surface loop.
int CGeoModel::GenBall(double cx, double cy, double cz, double r, double size, int group) {
    const int C = GenPoint(cx, cy, cz, size);
    const int Xm = GenPoint(cx - r, cy, cz, size), Xp = GenPoint(cx + r, cy, cz, size);
    const int Ym = GenPoint(cx, cy - r, cz, size), Yp = GenPoint(cx, cy + r, cz, size);
    const int Zm = GenPoint(cx, cy, cz - r, size), Zp = GenPoint(cx, cy, cz + r, size);
    // Each row is the start and end tip of one arc. Rows 0 to 3 run round the XZ circle, 4 to 7
    // leave Yp and 8 to 11 leave Ym.
    const int ends[12][2] = {{Xm, Zp}, {Zp, Xp}, {Xp, Zm}, {Zm, Xm}, {Yp, Xm}, {Yp, Zp},
                             {Yp, Xp}, {Yp, Zm}, {Ym, Xm}, {Ym, Zp}, {Ym, Xp}, {Ym, Zm}};
    // Slot 0 stays unused, so that the face table can count arcs from 1.
    int a[13];
    for (int k = 0; k < 12; ++k) a[k + 1] = GenArc(ends[k][0], C, ends[k][1]);
    // Each row names the three arcs round one octant. {5, 1, 6} is Yp-Xm, Xm-Zp and Yp-Zp, the
    // patch at -x, +y, +z. The ids carry no sign for direction, although the arcs do not all run
    // head to tail.
    const int faces[8][3] = {{5, 1, 6},  {6, 2, 7},   {7, 3, 8},   {8, 4, 5},
                             {9, 1, 10}, {10, 2, 11}, {11, 3, 12}, {12, 4, 9}};
    IdList surfaces;
    for (const auto& f : faces) {
        const int loop = GenLineLoop({a[f[0]], a[f[1]], a[f[2]]});
        surfaces.push_back(GenSurface({loop}, group, 2));
    }
    return GenSurfaceLoop(surfaces);
}

int CGeoModel::GenBallV(double cx, double cy, double cz, double r, double size, int group) {
    return VolumeOf(*this, GenBall(cx, cy, cz, r, size, group), group);
}

// Builds the box between two opposite corners from eight points, twelve lines and six plane faces,
// and returns the surface loop's id.
int CGeoModel::GenBrick(double x1, double y1, double z1, double x2, double y2, double z2, double size,
                        int group) {
    // Corners 0 to 3 go round the z1 face and 4 to 7 lie over them at z2 in the same order. The
    // edge table relies on corner k + 4 being above corner k.
    const int P[8] = {GenPoint(x1, y1, z1, size), GenPoint(x2, y1, z1, size), GenPoint(x2, y2, z1, size),
                      GenPoint(x1, y2, z1, size), GenPoint(x1, y1, z2, size), GenPoint(x2, y1, z2, size),
                      GenPoint(x2, y2, z2, size), GenPoint(x1, y2, z2, size)};
    // The first four rows are the z1 edges, the next four the z2 edges and the last four the
    // uprights. Row k becomes line k + 1.
    const int ends[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                             {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    int L[13];
    for (int k = 0; k < 12; ++k) L[k + 1] = GenLine(P[ends[k][0]], P[ends[k][1]]);
    // The rows are the z1 and z2 faces, then the sides at y1, x2, y2 and x1. {9, 5, 10, 1}, for
    // example, is upright 0-4, top edge 4-5, upright 1-5 and bottom edge 0-1.
    const int faces[6][4] = {{1, 2, 3, 4},   {5, 6, 7, 8},   {9, 5, 10, 1},
                             {10, 6, 11, 2}, {11, 7, 12, 3}, {12, 8, 9, 4}};
    IdList surfaces;
    for (const auto& f : faces) {
        const int loop = GenLineLoop({L[f[0]], L[f[1]], L[f[2]], L[f[3]]});
        surfaces.push_back(GenPlaneSurface({loop}, group));
    }
    return GenSurfaceLoop(surfaces);
}

int CGeoModel::GenBrickV(double x1, double y1, double z1, double x2, double y2, double z2, double size,
                         int group) {
    return VolumeOf(*this, GenBrick(x1, y1, z1, x2, y2, z2, size, group), group);
}

// Builds a cylinder along the axis from point 1 to point 2. With r1 above 0 it is hollow, with r1
// and size1 for the bore and r2 and size2 for the outside; otherwise it is solid and size1 is not
// used.
int CGeoModel::GenCylinder(double x1, double y1, double z1, double x2, double y2, double z2, double r1,
                           double r2, double size1, double size2, int group) {
    const double p1[3] = {x1, y1, z1}, p2[3] = {x2, y2, z2};
    const double len = GeoDistance(p1, p2);
    // Written as a negated test so that a NaN distance is refused too. The division by len below
    // needs this check first.
    if (!(len > 0)) {
        ShowErrorMessage(
            "Error! When generating cylinder, the distance of two coords should be larger than tol.\n");
        return -1;
    }
    const double n[3] = {(x2 - x1) / len, (y2 - y1) / len, (z2 - z1) / len};
    // The side faces between two circles (loops or surfaces) with the same frame.
    auto mantle = [&](bool surfaces, int A, int B, IdList& sides) -> bool {
        const char* what = surfaces ? "surface" : "loop";
        // These lookups index the store afresh at each use. No reference is held across GenLine or
        // GenSurface, which may grow the vectors. Position id - 1 requires an id of at least 1.
        auto points = [&](int id) -> const IdList& {
            return surfaces ? m_vSurfaces[id - 1].m_vPointID : m_vLineLoops[id - 1].m_vPointID;
        };
        auto lines = [&](int id) -> const IdList& {
            return surfaces ? m_vSurfaces[id - 1].m_vLineID : m_vLineLoops[id - 1].m_vLineID;
        };
        // Five points are needed because entries 1 to 4 of both circles are joined below; entry 0
        // takes no part.
        for (int id : {A, B})
            if (points(id).size() != 5) {
                ShowErrorMessage(FormatC(
                    "Error! The total points of the circle %s with ID %d doesn't equal 5!", what, id));
                return false;
            }
        int G[5];
        // Joins points with the same index. Both circles were made with the same normal, so equal
        // indices are expected to face each other along the axis.
        for (int k = 1; k <= 4; ++k) G[k] = GenLine(points(A)[k], points(B)[k]);
        for (int id : {A, B})
            if (lines(id).size() != 4) {
                ShowErrorMessage(
                    FormatC("Error! The total lines of the circle %s with ID %d doesn't equal 4!", what, id));
                return false;
            }
        for (int k = 0; k < 4; ++k) {
            // Side k lies between joining lines k + 1 and k + 2, wrapping at the end: k = 3 takes
            // G[4] and G[1].
            const int loop = GenLineLoop({lines(A)[k], lines(B)[k], G[k + 1], G[(k + 1) % 4 + 1]});
            sides.push_back(GenSurface({loop}, group, 2));
        }
        return true;
    };
    IdList sides;
    // The hollow body has ten faces: four outer sides, four bore sides and two end rings. The
    // solid one has six, with a full disc at each end.
    if (r1 > 0) {
        const int O1 = GenCircleByNormal(x1, y1, z1, r2, size2, n[0], n[1], n[2]);
        const int O2 = GenCircleByNormal(x2, y2, z2, r2, size2, n[0], n[1], n[2]);
        const int I1 = GenCircleByNormal(x1, y1, z1, r1, size1, n[0], n[1], n[2]);
        const int I2 = GenCircleByNormal(x2, y2, z2, r1, size1, n[0], n[1], n[2]);
        // An end ring is one surface with two loops, the outer circle first and the bore second.
        const int E1 = GenSurface({O1, I1}, group, 1);
        const int E2 = GenSurface({O2, I2}, group, 1);
        // Stops before mantle looks up entities by id. GenCylinder's -1 then makes GenCylinderV
        // refuse as well.
        if (E1 < 1 || E2 < 1) return -1;
        if (!mantle(false, O1, O2, sides) || !mantle(false, I1, I2, sides)) return -1;
        sides.push_back(E1);
        sides.push_back(E2);
    } else {
        const int S1 = GenCircleSByNormal(x1, y1, z1, r2, size2, group, n[0], n[1], n[2]);
        const int S2 = GenCircleSByNormal(x2, y2, z2, r2, size2, group, n[0], n[1], n[2]);
        // mantle uses S1 - 1 and S2 - 1 as positions in m_vSurfaces, so failed ids must not get
        // that far.
        if (S1 < 1 || S2 < 1) return -1;
        if (!mantle(true, S1, S2, sides)) return -1;
        sides.push_back(S1);
        sides.push_back(S2);
    }
    return GenSurfaceLoop(sides);
}

int CGeoModel::GenCylinderV(double x1, double y1, double z1, double x2, double y2, double z2, double r1,
                            double r2, double size1, double size2, int group) {
    return VolumeOf(*this, GenCylinder(x1, y1, z1, x2, y2, z2, r1, r2, size1, size2, group), group);
}

namespace {

// The ellipsoid's boundary; `volume` selects the reuse test against volumes, whose match is
// returned in `reused`. `refused` is set when a check of the numbers fails.
int Ellipsoid(CGeoModel& m, bool volume, double cx, double cy, double cz, double a, double b, double c,
              double size, int group, double ax, double ay, double az, int& reused, bool& refused) {
    reused = 0;
    // Starts as true, so that the early returns need not set it. It is still true when an existing
    // body is reused, which is why callers look at `reused` first.
    refused = true;
    const double centre[3] = {cx, cy, cz};
    int ic = 0;
    // With merging on, the first stored point within Tol serves as the centre, and the tips are
    // then placed round its coordinates instead of cx, cy, cz.
    if (m.IfMerge)
        for (const CPoint& p : m.m_vPoints)
            if (GeoDistance(p.m_dCoord, centre) <= m.Tol) {
                ic = p.m_iID;
                break;
            }
    if (ic == 0) ic = m.GenPoint(cx, cy, cz, size);
    if (a <= 0 || b <= 0 || c <= 0 || size <= 0 || group <= 0) {
        ShowErrorMessage(
            FormatC("The Value of Length of XAxis, YAxis, ZAxis, fsize and Group should larger than 0,  Now "
                    "the value:  %lf  "
                    "%lf  %lf %lf %d!",
                    a, b, c, size, group));
        return -1;
    }
    // Row 0 is the centre; rows 1 to 6 are the tips +a, -b, -a, +b, +c and -c. The arc table below
    // uses these row numbers.
    double e[7][3] = {{0, 0, 0}, {a, 0, 0}, {0, -b, 0}, {-a, 0, 0}, {0, b, 0}, {0, 0, c}, {0, 0, -c}};
    // Points into m_vPoints, so it may be used only until the next GenPoint, which can move the
    // storage.
    const double* o = m.m_vPoints[ic - 1].m_dCoord;
    const double rx = GeoRadians(ax), ry = GeoRadians(ay), rz = GeoRadians(az);
    // Turns each point about x, then y, then z, and moves it to the centre; another order gives
    // another result. With az a quarter turn and the other angles 0, tip (2, 0, 0) becomes (0, 2,
    // 0) before the move.
    for (auto& q : e) {
        const double y1 = q[1] * std::cos(rx) - q[2] * std::sin(rx),
                     z1 = q[1] * std::sin(rx) + q[2] * std::cos(rx);
        const double x2 = q[0] * std::cos(ry) + z1 * std::sin(ry),
                     z2 = z1 * std::cos(ry) - q[0] * std::sin(ry);
        const double x3 = x2 * std::cos(rz) - y1 * std::sin(rz), y3 = y1 * std::cos(rz) + x2 * std::sin(rz);
        q[0] = x3 + o[0], q[1] = y3 + o[1], q[2] = z2 + o[2];
    }
    // Also refuses NaN, which passes the test against 0 above, and half axes so short that a tip
    // would fall within Tol of the centre.
    if (!(a > m.Tol) || !(b > m.Tol) || !(c > m.Tol)) {
        ShowErrorMessage(
            FormatC("The Value of Length of XAxis, YAxis, ZAxis should be larger than fTol,  Now the value:  "
                    "%lf  %lf  %lf!",
                    a, b, c));
        return -1;
    }
    if (m.IfMerge) {
        // Compares points only: a body matches if it has exactly seven and each lies within Tol of
        // some row of e. Size, group and connecting lines are not compared.
        auto matches = [&](const IdList& pts) {
            if (pts.size() != 7) return false;
            for (int p : pts) {
                bool near = false;
                for (const auto& q : e) near = near || GeoDistance(m.m_vPoints[p - 1].m_dCoord, q) < m.Tol;
                if (!near) return false;
            }
            return true;
        };
        if (volume) {
            for (const CVolume& v : m.m_vVolumes)
                if (matches(v.m_vPointID)) {
                    reused = v.m_iID;
                    return 0;
                }
        } else {
            for (const CSurfaceLoop& sl : m.m_vSurfaceLoops)
                if (matches(sl.m_vPointID)) return sl.m_iID;
        }
    }
    // From here on a failure shows only in the returned id.
    refused = false;
    int ip[7] = {ic, 0, 0, 0, 0, 0, 0};
    // Looks for stored tips whether or not IfMerge is set. If several points fit one tip, the last
    // wins. Missing tips are made in a second loop, because GenPoint may not grow m_vPoints while
    // it is being walked.
    for (const CPoint& p : m.m_vPoints)
        for (int k = 1; k <= 6; ++k)
            if (GeoDistance(p.m_dCoord, e[k]) <= m.Tol) {
                ip[k] = p.m_iID;
                break;
            }
    for (int k = 1; k <= 6; ++k)
        if (ip[k] == 0) ip[k] = m.GenPoint(e[k][0], e[k][1], e[k][2], size);
    // Rows hold start, end and a tip on one of the arc's own axes, while GenElliArc takes start,
    // centre, axis tip, end. Tip 4 serves the arcs between the b and c axes, tip 1 the others.
    const int arcs[12][3] = {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 1, 1}, {1, 5, 1}, {5, 3, 1},
                             {3, 6, 1}, {6, 1, 1}, {6, 4, 4}, {4, 5, 4}, {5, 2, 4}, {2, 6, 4}};
    int A[13];
    for (int k = 0; k < 12; ++k) A[k + 1] = m.GenElliArc(ip[arcs[k][0]], ic, ip[arcs[k][2]], ip[arcs[k][1]]);
    // Each row is one octant: {1, 5, 11} joins tips 1-2, 1-5 and 5-2, the patch between +a, -b and
    // +c.
    const int faces[8][3] = {{1, 5, 11}, {2, 6, 11}, {4, 5, 10}, {3, 6, 10},
                             {1, 8, 12}, {2, 7, 12}, {4, 8, 9},  {3, 7, 9}};
    IdList surfaces;
    for (const auto& f : faces) {
        const int loop = m.GenLineLoop({A[f[0]], A[f[1]], A[f[2]]});
        surfaces.push_back(m.GenSurface({loop}, group, 2));
    }
    return m.GenSurfaceLoop(surfaces);
}

}  // namespace

int CGeoModel::GenEllipSoid(double cx, double cy, double cz, double a, double b, double c, double size,
                            int group, double ax, double ay, double az) {
    int reused = 0;
    bool refused = false;
    return Ellipsoid(*this, false, cx, cy, cz, a, b, c, size, group, ax, ay, az, reused, refused);
}

int CGeoModel::GenEllipSoidV(double cx, double cy, double cz, double a, double b, double c, double size,
                             int group, double ax, double ay, double az) {
    int reused = 0;
    bool refused = false;
    const int loop = Ellipsoid(*this, true, cx, cy, cz, a, b, c, size, group, ax, ay, az, reused, refused);
    // Must come before the test of `refused`, which is true on reuse as well.
    if (reused > 0) return reused;
    if (refused) return -1;
    return GenVolume({loop}, group);
}
