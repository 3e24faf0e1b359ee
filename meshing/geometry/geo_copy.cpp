// Copy and move of the six entity kinds by translation, rotation about an axis and reflection in a
// plane: one scheme, with the point transform as its only difference. A copy descends to the
// points once per copy and builds upwards, each shared child copied once, reusing coincident points
// and entities made of the same children; a move changes the coordinates of every distinct point of
// the listed entities once.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>

#include "meshing/geometry/geo_math.h"
#include "meshing/geometry/geo_model.h"
#include "meshing/geometry/geo_sweep.h"
#include "platform/numbers.h"
#include "runtime/model/model_host.h"

using namespace GeoMesh;
using tovrix::FormatC;

namespace {

using PointMap = std::function<void(const double in[3], double out[3])>;

// Indexed by entity level, so the order has to follow the level numbers from LV_POINT up to
// LV_VOLUME.
const char* const kPlural[] = {"Points", "Lines", "LineLoops", "Surfaces", "SurfaceLoops", "Volumes"};
// Indexed by the level being copied, not by the level of the children. The first slot only keeps
// the index aligned: CopyCore returns from the point level before it would read it.
const char* const kChildCopy[] = {"",
                                  "Error! Can't copy the points of lines!",
                                  "Error! Can't copy the Lines of LineLoops!",
                                  "Error! Can't copy the LineLoops of Surfaces!",
                                  "Error! Can't copy the Surfaces of SurfaceLoops!",
                                  "Error! Can't copy the SurfaceLoops of Volumes!"};

// Points have their own wording here and in AttachedText; the other levels fill in the plural from
// kPlural.
std::string DuplicatesText(int level) {
    return level == LV_POINT ? "Error! The same points exist!"
                             : FormatC("Error! The same %s exist!", kPlural[level]);
}

std::string MissingText(int level, const char* verb, int count) {
    return FormatC("Error! Some %s you want to %s don't creat, the number of these %s is %d!", kPlural[level],
                   verb, kPlural[level], count);
}

std::string AttachedText(int level) {
    return level == LV_POINT
               ? "Error! Some points are attached to upper entities and can't be moved"
               : FormatC("Error! Some %s are attached to upper entities and can't be moved", kPlural[level]);
}

// Listed IDs without an entity (an ID listed twice counts twice).
int MissingCount(CGeoModel& m, int level, const IdList& ids) {
    // IDs count from 1 while the stored lists count from 0, so the valid range is 1 to
    // Count(level). Callers run this test before they use id - 1 as an index.
    int missing = 0;
    for (int id : ids)
        if (id < 1 || id > m.Count(level)) ++missing;
    return missing;
}

bool HasRepeat(const IdList& ids) {
    // Stops at the first ID whose insertion fails: {4, 7, 4} ends at the third entry.
    std::unordered_set<int> seen;
    for (int id : ids)
        if (!seen.insert(id).second) return true;
    return false;
}

// Restores IfMerge on every return of a copy.
class MergeOn {
public:
    // While this object lives, IfMerge is 1, which switches on the reuse lookups in CopyCore and
    // makes AxisTest and PlaneTest measure against Tol instead of 0. The model is held by
    // reference and has to outlive the object.
    explicit MergeOn(CGeoModel& m) : m_model(m), m_saved(m.IfMerge) { m.IfMerge = 1; }
    ~MergeOn() { m_model.IfMerge = m_saved; }

private:
    CGeoModel& m_model;
    unsigned char m_saved;
};

// Surface type of a copy: 1 when every point of the source lies within Tol of the plane of the
// first triple whose first point is farther than Tol from the line through the other two.
int DecideSurfaceType(CGeoModel& m, const IdList& pts) {
    // Expects valid point IDs of the source entity; they are used as indices without a test.
    const int n = static_cast<int>(pts.size());
    auto P = [&](int i) { return m.m_vPoints[pts[i] - 1].m_dCoord; };
    // Up to three points always share a plane, and with fewer than three there is no triple to
    // form a normal from.
    if (n < 3) return 1;
    // The last triple is the fallback when the search finds none that is far enough from a line.
    int ra = n - 3, rb = n - 2, rc = n - 1;
    bool found = false;
    for (int a = 0; a <= n - 3 && !found; ++a)
        for (int b = a + 1; b <= n - 2 && !found; ++b)
            for (int c = b + 1; c <= n - 1 && !found; ++c) {
                const double *pa = P(a), *pb = P(b), *pc = P(c);
                double d[3], ab[3];
                double dd = 0, dot = 0;
                for (int k = 0; k < 3; ++k) {
                    d[k] = pc[k] - pb[k];
                    ab[k] = pb[k] - pa[k];
                    dd += d[k] * d[k];
                    dot += ab[k] * d[k];
                }
                // F is the foot of the perpendicular from pa onto the line through pb and pc. With
                // pa (0,0,0), pb (1,1,0) and pc (3,1,0): dd = 4, dot = 2, t = -0.5, so F = (0,1,0)
                // and the distance is 1.
                const double t = -dot / dd;
                double F[3];
                for (int k = 0; k < 3; ++k) F[k] = pb[k] + t * d[k];
                const double dist = GeoDistance(pa, F);
                if (!(dist <= m.Tol)) {
                    ra = a, rb = b, rc = c;
                    found = true;
                }
            }
    const double *pa = P(ra), *pb = P(rb), *pc = P(rc);
    double u[3], v[3];
    for (int k = 0; k < 3; ++k) u[k] = pb[k] - pa[k], v[k] = pc[k] - pa[k];
    double N[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double len = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
    // Unit length turns the dot product s below into a distance from the plane, which can be
    // compared with Tol directly.
    for (double& c : N) c /= len;
    for (int i = 0; i < n; ++i) {
        const double* p = P(i);
        const double s = N[0] * (p[0] - pa[0]) + N[1] * (p[1] - pa[1]) + N[2] * (p[2] - pa[2]);
        // One point off the plane by more than Tol settles the answer as 2; the side it lies on
        // does not matter.
        if (std::fabs(s) > m.Tol) return 2;
    }
    return 1;
}

// The first stored line of the source's kind on the mapped points (any order); 0 when none.
int FindSameLine(CGeoModel& m, int kind, const IdList& mapped) {
    // Searches through the line lists of the mapped points instead of all lines, since a line on
    // these points is listed by them. Points met before are skipped, and best ends as the lowest
    // matching ID whatever order the lists have.
    int best = 0;
    std::unordered_set<int> visited;
    for (int p : mapped) {
        // An ID outside the stored points, such as the 0 of a point that was not made, ends the
        // search before it can be used as an index.
        if (p < 1 || p > m.Count(LV_POINT)) return 0;
        if (!visited.insert(p).second) continue;
        for (int l : m.m_vPoints[p - 1].m_vLineID) {
            if (best && l >= best) continue;
            const CLine& line = m.m_vLines[l - 1];
            if (line.m_iKind != kind || line.m_vPointID.size() != mapped.size()) continue;
            std::size_t count = 0;
            for (int q : line.m_vPointID)
                if (std::find(mapped.begin(), mapped.end(), q) != mapped.end()) ++count;
            // Equal sizes are required above, so a full count means that every point of the stored
            // line is a mapped one. Mapped {7, 4} matches a stored line {4, 7} of the same kind:
            // count is 2 and so is the size.
            if (count == mapped.size()) best = l;
        }
    }
    return best;
}

// One level of a copy: the copies of `ids` of `level`, in list order, into `out`.
bool CopyCore(CGeoModel& m, int level, const IdList& ids, const PointMap& xform, IdList& out) {
    // Slot k of out belongs to ids[k] throughout, which lets the level above find a child's copy
    // by position. An empty list is a failure, so an upper level whose entities have no children
    // fails as well and adds its own text.
    out.assign(ids.size(), 0);
    if (ids.empty()) return false;
    if (level == LV_POINT) {
        for (std::size_t k = 0; k < ids.size(); ++k) {
            const CPoint& src = m.m_vPoints[ids[k] - 1];
            double q[3];
            xform(src.m_dCoord, q);
            // Read while src still refers to the stored point, before GenPoint adds to the same
            // list.
            const double size = src.m_dSize;
            // A point that the transform leaves in place, such as one on the rotation axis, lies
            // within Tol of itself and gets an existing ID, so the copy stays joined to the source
            // there. A reused point keeps its own size.
            int id = m.IfMerge ? m.FindPointWithin(q, false) : 0;
            if (!id) id = m.GenPoint(q[0], q[1], q[2], size);
            out[k] = id;
        }
        return true;
    }
    // Distinct children in first-appearance order.
    IdList children;
    // Maps a child ID to its place in children. Lines {1,2} and {2,3} give children {1,2,3}; if
    // their copies are {11,12,13}, the lines are rebuilt on {11,12} and {12,13} and still share a
    // point.
    std::unordered_map<int, std::size_t> position;
    for (int id : ids)
        for (int c : m.ChildList(level, id - 1))
            if (position.emplace(c, children.size()).second) children.push_back(c);
    IdList childCopies;
    // The whole level below is finished before any entity of this level is made, because the
    // creators need the IDs of the new children. On failure each level on the way up adds its
    // text, and the batch in CopyKernel gathers them.
    if (!CopyCore(m, level - 1, children, xform, childCopies)) {
        ShowErrorMessage(kChildCopy[level]);
        return false;
    }
    for (std::size_t k = 0; k < ids.size(); ++k) {
        // Keeps the order of the source's child list, which matters to the creators: arcs and
        // curves take their points by position.
        IdList mapped;
        for (int c : m.ChildList(level, ids[k] - 1)) mapped.push_back(childCopies[position[c]]);
        // Kind and group are taken into locals before a creator adds to the lists they are stored
        // in.
        int kind = 0, group = -1;
        if (level == LV_LINE) kind = m.m_vLines[ids[k] - 1].m_iKind;
        if (level == LV_SURFACE) group = m.m_vSurfaces[ids[k] - 1].m_iGroup;
        if (level == LV_VOLUME) group = m.m_vVolumes[ids[k] - 1].m_iGroup;
        int found = 0;
        if (m.IfMerge) {
            if (level == LV_LINE) {
                // Ellipse arcs are not looked up, so each copy makes a new one even on points that
                // are all reused. A surface loop or volume is matched by its children alone,
                // without regard to its group.
                if (kind != GEO_ELLIPSE_ARC) found = FindSameLine(m, kind, mapped);
            } else {
                found = m.FindSameChildren(level, mapped);
            }
        }
        // The existing entity is taken as it is, with its own group and type. Two listed entities
        // can therefore end up with the same ID in out.
        if (found) {
            out[k] = found;
            continue;
        }
        // Stays 0 when a line's kind and point count fit no branch below. The 0 goes into out, and
        // the lookups of the next level treat it as no match.
        int id = 0;
        switch (level) {
            case LV_LINE:
                if (kind == GEO_LINE)
                    id = m.GenLine(mapped.front(), mapped.back());
                else if (kind == GEO_CIRCLE_ARC && mapped.size() == 3)
                    id = m.GenArc(mapped[0], mapped[1], mapped[2]);
                else if (kind == GEO_ELLIPSE_ARC && mapped.size() == 4)
                    id = m.GenElliArc(mapped[0], mapped[1], mapped[2], mapped[3]);
                else if (kind == GEO_SPLINE || kind == GEO_BSPLINE)
                    id = m.GenCurvedLine(mapped, kind);
                break;
            case LV_LINELOOP:
                id = m.GenLineLoop(mapped);
                break;
            case LV_SURFACE: {
                // The type is judged on the source's points, not on the copied ones. Translation,
                // rotation and reflection keep distances, so a source that is flat within Tol has
                // a flat copy.
                const IdList pts = m.m_vSurfaces[ids[k] - 1].m_vPointID;
                id = m.GenSurface(mapped, group, DecideSurfaceType(m, pts));
                break;
            }
            case LV_SURFACELOOP:
                id = m.GenSurfaceLoop(mapped);
                break;
            default:
                id = m.GenVolume(mapped, group);
                break;
        }
        out[k] = id;
    }
    return true;
}

// Existence, then (for copies with a count) the count, then duplicates.
int CopyKernel(CGeoModel& m, int level, IdList ids,
               const std::function<bool(const IdList&, int, IdList&)>& copy, int nsize,
               const std::function<bool()>& checks, bool countFirst) {
    // One box for the first refusal, a count for the rest: a copy of many entities whose creators
    // refuse would otherwise stop on one modal box per entity.
    ErrorBoxBatch batch;
    // Set before the checks, since the axis and plane tests read IfMerge too. A copy thus merges
    // whatever the model's own setting is, and gets that setting back on each return.
    MergeOn merge(m);
    if (const int missing = MissingCount(m, level, ids)) {
        ShowErrorMessage(MissingText(level, "Copy", missing));
        return -1;
    }
    // The two count tests are the same, and countFirst chooses which one runs. Translation reports
    // a bad count before repeated IDs; rotation and reflection report it after their own checks. A
    // rotation with nsize 0 has a total angle of 0, passes that limit and is refused by the later
    // test.
    if (countFirst && nsize < 1) {
        ShowErrorMessage(FormatC("Error! nsize %d  may be uncorrect!", nsize));
        return -1;
    }
    if (HasRepeat(ids)) {
        ShowErrorMessage(DuplicatesText(level));
        return -1;
    }
    if (checks && !checks()) return -1;
    if (!countFirst && nsize < 1) {
        ShowErrorMessage(FormatC("Error! nsize %d  may be uncorrect!", nsize));
        return -1;
    }
    // Asked with the number of listed entities and the number of copies before the loop starts, so
    // a refusal comes before any entity is made.
    if (!geosweep::SweepBudgetAllows(ids.size(), nsize)) return -1;
    // Every copy starts from the listed source entities, not from the copy before it. When copy j
    // fails, copies 1 to j - 1 remain in the model and the result is still -1.
    for (int j = 1; j <= nsize; ++j) {
        IdList out;
        if (!copy(ids, j, out)) return -1;
    }
    return 1;
}

// Existence, duplicates and attachment of a move of lines and above; their distinct points.
bool MoveChecks(CGeoModel& m, int level, const IdList& ids, IdList& points) {
    // Existence has to come first, because the attachment test and the point collection index the
    // lists with id - 1.
    if (const int missing = MissingCount(m, level, ids)) {
        ShowErrorMessage(MissingText(level, "Move", missing));
        return false;
    }
    if (HasRepeat(ids)) {
        ShowErrorMessage(DuplicatesText(level));
        return false;
    }
    // Volumes have no level above them, so the test stops short of them. For the others, one user
    // in the next level is enough to refuse the whole move.
    if (level < LV_VOLUME)
        for (int id : ids)
            if (!m.List(level, id - 1, level + 1)->empty()) {
                // A line's loop users, a loop's surface users, ...: the next higher kind.
                ShowErrorMessage(AttachedText(level));
                return false;
            }
    // Neighbouring entities share points, and a point listed twice would be moved twice. Lines
    // {1,2} and {2,3} yield {1,2,3}. The order is that of first appearance.
    std::unordered_set<int> seen;
    for (int id : ids)
        for (int p : *m.List(level, id - 1, LV_POINT))
            if (seen.insert(p).second) points.push_back(p);
    return true;
}

// Runs before the existence test in the point moves, so it skips IDs out of range and leaves them
// for PointMoveChecks to report. Only the lines using a point are looked at.
bool PointAttached(CGeoModel& m, const IdList& ids) {
    for (int id : ids)
        if (id >= 1 && id <= m.Count(LV_POINT) && !m.m_vPoints[id - 1].m_vLineID.empty()) return true;
    return false;
}

// The point tests of a move: existence, duplicates.
bool PointMoveChecks(CGeoModel& m, const IdList& ids) {
    // Also runs on the point lists collected by MoveChecks, which hold no repeats, so there it
    // guards mainly the direct callers of the coordinate functions.
    if (const int missing = MissingCount(m, LV_POINT, ids)) {
        ShowErrorMessage(MissingText(LV_POINT, "Move", missing));
        return false;
    }
    if (HasRepeat(ids)) {
        ShowErrorMessage(DuplicatesText(LV_POINT));
        return false;
    }
    return true;
}

void ApplyToPoints(CGeoModel& m, const IdList& ids, const PointMap& xform) {
    for (int id : ids) {
        double* c = m.m_vPoints[id - 1].m_dCoord;
        // The result goes through q, so the transform reads unchanged input until it has written
        // all three coordinates.
        double q[3];
        xform(c, q);
        c[0] = q[0], c[1] = q[1], c[2] = q[2];
    }
    // Called once, after the last coordinate is written, so that the model is told about a
    // finished move rather than one point at a time.
    m.PointsChanged();
}

double AxisLength(double x1, double y1, double z1, double x2, double y2, double z2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2));
}

bool AxisTest(CGeoModel& m, double length) {
    // Strictly greater, so a length equal to Tol is refused when merging. Copies get here with
    // IfMerge at 1; moves use the model's own setting, where without merging any length above 0
    // will do.
    const bool ok = m.IfMerge ? length > m.Tol : length > 0;
    if (!ok)
        ShowErrorMessage(
            FormatC("Error! The distance between two points of rotating axis is less than %lf!", m.Tol));
    return ok;
}

// Offsets, axis points and angles that are no finite number would give every copied or moved point
// coordinates that are no number.
bool FiniteTest(std::initializer_list<double> values) {
    // Stops at the first bad value, so several bad arguments give one text.
    for (double v : values)
        if (!std::isfinite(v)) {
            ShowErrorMessage(DemV::Tr(
                "Error! The offsets, angles and axis points of a transform should be finite numbers!",
                "错误! 变换的位移、角度和轴点坐标应为有限数!"));
            return false;
        }
    return true;
}

bool AngleTest(double angle) {
    // The limit is on the upper side alone: 179.9 passes, 180 does not, and negative angles pass.
    if (angle < 180) return true;
    ShowErrorMessage(
        FormatC("Error! The rotating angle should be less than 180, now the value is %lf !", angle));
    return false;
}

// The three distances greater than Tol (or than 0 for a move without merging), and the three
// points not on one line by a tolerance relative to their distances.
bool PlaneTest(CGeoModel& m, const double P1[3], const double P2[3], const double P3[3]) {
    // The order matters below: d[0] and d[2] are the lengths of the two edges that start at P1,
    // which form the cross product.
    const double d[3] = {GeoDistance(P1, P2), GeoDistance(P2, P3), GeoDistance(P1, P3)};
    const double limit = m.IfMerge ? m.Tol : 0.0;
    for (double v : d)
        if (!(v > limit)) {
            ShowErrorMessage(
                FormatC("Error! The distance between two points of Mirror Plane is less than %lf!", m.Tol));
            return false;
        }
    double u[3], v[3];
    for (int k = 0; k < 3; ++k) u[k] = P2[k] - P1[k], v[k] = P3[k] - P1[k];
    const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double area = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    // The cross product's length is d[0] * d[2] times the sine of the angle at P1, so the test
    // asks for a sine above 1e-10 whatever the model's units. Edges of 2 and 3 at a right angle
    // give 6 against 6e-10. With an infinite coordinate the right side is infinite or not a number
    // and the plane is refused, which is why the mirror functions need no FiniteTest.
    if (!(area > 1e-10 * d[0] * d[2])) {
        ShowErrorMessage("Error! The three points of Mirror Plane are on one straight line!");
        return false;
    }
    return true;
}

}  // namespace

int CGeoModel::FindPointWithin(const double p[3], bool last) {
    // Holds a 0-based index; -1 for none becomes 0 in the returned ID. The choice among points
    // within Tol goes by index, not by distance: with indices 3 and 8 in reach the result is 4, or
    // 9 when last is true. The order of the visits does not affect it.
    int best = -1;
    VisitNearPoints(p, [&](int index) {
        if (best >= 0 && (last ? index < best : index > best)) return;
        if (GeoDistance(m_vPoints[index].m_dCoord, p) <= Tol) best = index;
    });
    return best + 1;
}

// Takes a 0-based index and returns the stored list itself, not a copy; CopyCore finishes reading
// it before it calls a creator. Points have no children and must not be asked for, as any level
// not named here is read as a volume.
IdList& CGeoModel::ChildList(int level, int index) {
    switch (level) {
        case LV_LINE:
            return m_vLines[index].m_vPointID;
        case LV_LINELOOP:
            return m_vLineLoops[index].m_vLineID;
        case LV_SURFACE:
            return m_vSurfaces[index].m_vLineLoopID;
        case LV_SURFACELOOP:
            return m_vSurfaceLoops[index].m_vSurfaceID;
        default:
            return m_vVolumes[index].m_vSurfaceLoopID;
    }
}

int CGeoModel::FindSameChildren(int level, const IdList& work) {
    // Lines are left out because their match also depends on the kind, which FindSameLine
    // compares.
    if (work.empty() || level < LV_LINELOOP) return 0;
    for (int c : work)
        if (c < 1 || c > Count(level - 1)) return 0;
    // Every entry of `work` is among the children of a match, so its first entry's users hold it.
    // User lists are in creation order except where gluing added to them: the lowest ID wins.
    int best = 0;
    for (int user : *List(level - 1, work[0] - 1, level)) {
        if (user < 1 || user > Count(level) || (best && user > best)) continue;
        const IdList& stored = ChildList(level, user - 1);
        if (stored.size() != work.size()) continue;
        // Counts equal pairs. For lists of equal size without repeats, a count equal to that size
        // means the same children in any order: {5,6,7} against {7,5,6} gives 3.
        std::size_t count = 0;
        for (int s : stored)
            for (int w : work) count += s == w;
        if (count == work.size()) best = user;
    }
    return best;
}

bool CGeoModel::TranslatePointCoords(IdList ids, double dx, double dy, double dz) {
    // An empty list passes the checks and returns false without a text.
    if (!PointMoveChecks(*this, ids) || ids.empty()) return false;
    ApplyToPoints(*this, ids, [&](const double in[3], double out[3]) {
        out[0] = in[0] + dx, out[1] = in[1] + dy, out[2] = in[2] + dz;
    });
    return true;
}

bool CGeoModel::RotatePointCoords(IdList ids, double x1, double y1, double z1, double x2, double y2,
                                  double z2, double angle) {
    if (!PointMoveChecks(*this, ids)) return false;
    // Axis and angle are tested before the empty list, so bad arguments are reported even when
    // there is nothing to move.
    if (!AxisTest(*this, AxisLength(x1, y1, z1, x2, y2, z2)) || !AngleTest(angle)) return false;
    if (ids.empty()) return false;
    const double A[3] = {x1, y1, z1}, B[3] = {x2, y2, z2};
    ApplyToPoints(*this, ids,
                  [&](const double in[3], double out[3]) { RotatePointAboutAxis(in, out, A, B, angle); });
    return true;
}

bool CGeoModel::MirrorPointCoords(IdList ids, double x1, double y1, double z1, double x2, double y2,
                                  double z2, double x3, double y3, double z3) {
    if (!PointMoveChecks(*this, ids)) return false;
    const double A[3] = {x1, y1, z1}, B[3] = {x2, y2, z2}, C[3] = {x3, y3, z3};
    if (!PlaneTest(*this, A, B, C) || ids.empty()) return false;
    // The lambda refers to the local arrays, which is fine because ApplyToPoints has finished with
    // it before this function returns.
    ApplyToPoints(*this, ids,
                  [&](const double in[3], double out[3]) { MirrorPointInPlane(in, out, A, B, C); });
    return true;
}

bool CGeoModel::TranslatedCore(int level, IdList ids, double dx, double dy, double dz, IdList& out) {
    // CopyCore hands this same transform down to the point level, where it is applied; the levels
    // above work with IDs alone.
    return CopyCore(
        *this, level, ids,
        [=](const double in[3], double q[3]) { q[0] = in[0] + dx, q[1] = in[1] + dy, q[2] = in[2] + dz; },
        out);
}

bool CGeoModel::RotatedCore(int level, IdList ids, IdList& out, const double A[3], const double B[3],
                            double angle) {
    return CopyCore(
        *this, level, ids, [&](const double in[3], double q[3]) { RotatePointAboutAxis(in, q, A, B, angle); },
        out);
}

bool CGeoModel::MirroredCore(int level, IdList ids, IdList& out, const double P1[3], const double P2[3],
                             const double P3[3]) {
    return CopyCore(
        *this, level, ids, [&](const double in[3], double q[3]) { MirrorPointInPlane(in, q, P1, P2, P3); },
        out);
}

namespace {

// The cores by kind (EntityLevel).
using TranslatedFn = bool (CGeoModel::*)(IdList, double, double, double, IdList&);
using RotatedFn = bool (CGeoModel::*)(IdList, IdList&, const double*, const double*, double);
using MirroredFn = bool (CGeoModel::*)(IdList, IdList&, const double*, const double*, const double*);
// The three tables are indexed by level and need the order of the level numbers, like kPlural. The
// out list comes last in the translation signature but second in the other two.
const TranslatedFn kTranslated[kLevelCount] = {
    &CGeoModel::GenTranslatedPoints,       &CGeoModel::GenTranslatedLines,
    &CGeoModel::GenTranslatedLineLoops,    &CGeoModel::GenTranslatedSurfaces,
    &CGeoModel::GenTranslatedSurfaceLoops, &CGeoModel::GenTranslatedVolumes};
const RotatedFn kRotated[kLevelCount] = {&CGeoModel::GenRotatedPoints,       &CGeoModel::GenRotatedLines,
                                         &CGeoModel::GenRotatedLineLoops,    &CGeoModel::GenRotatedSurfaces,
                                         &CGeoModel::GenRotatedSurfaceLoops, &CGeoModel::GenRotatedVolumes};
const MirroredFn kMirrored[kLevelCount] = {
    &CGeoModel::GenMirroredPoints,   &CGeoModel::GenMirroredLines,        &CGeoModel::GenMirroredLineLoops,
    &CGeoModel::GenMirroredSurfaces, &CGeoModel::GenMirroredSurfaceLoops, &CGeoModel::GenMirroredVolumes};

}  // namespace

int CGeoModel::CopyEntities(int level, IdList ids, double dx, double dy, double dz, int nsize) {
    // Copy j lies j steps away, made from the listed entities themselves.
    auto copy = [&](const IdList& list, int j, IdList& out) {
        // Multiplying the step instead of adding it up keeps rounding from accumulating: dx = 2.5
        // and nsize = 3 give offsets of 2.5, 5 and 7.5.
        return (this->*kTranslated[level])(list, j * dx, j * dy, j * dz, out);
    };
    if (!FiniteTest({dx, dy, dz})) return -1;
    return CopyKernel(*this, level, std::move(ids), copy, nsize, nullptr, true);
}

int CGeoModel::MoveEntities(int level, IdList ids, double dx, double dy, double dz) {
    ErrorBoxBatch batch;
    if (!FiniteTest({dx, dy, dz})) return -1;
    if (level == LV_POINT) {
        // For points, attachment is reported ahead of missing or repeated IDs, which
        // TranslatePointCoords tests afterwards. The upper levels test in the opposite order in
        // MoveChecks.
        if (PointAttached(*this, ids)) {
            ShowErrorMessage(AttachedText(LV_POINT));
            return -1;
        }
        return TranslatePointCoords(ids, dx, dy, dz) ? 1 : -1;
    }
    IdList points;
    if (!MoveChecks(*this, level, ids, points)) return -1;
    // The entities keep their IDs and child lists, as only coordinates change. Nothing is looked
    // up for reuse, so a point moved onto another stays a separate point.
    return TranslatePointCoords(points, dx, dy, dz) ? 1 : -1;
}

int CGeoModel::RotateCopyEntities(int level, IdList ids, double x1, double y1, double z1, double x2,
                                  double y2, double z2, double angle, int nsize) {
    const double A[3] = {x1, y1, z1}, B[3] = {x2, y2, z2};
    auto checks = [&]() {
        if (!FiniteTest({x1, y1, z1, x2, y2, z2, angle})) return false;
        if (!AxisTest(*this, AxisLength(x1, y1, z1, x2, y2, z2)) || !AngleTest(angle)) return false;
        // The total is the angle of the last copy. With 60 degrees, five copies reach 300 and
        // pass, while a sixth would land on the source at 360 and is refused.
        const double total = static_cast<double>(nsize) * angle;
        if (!(total < 360)) {
            ShowErrorMessage(
                FormatC("Error! The total rotating angle (fAngle * nsize) should be less than 360, now "
                        "the value is %lf !",
                        total));
            return false;
        }
        return true;
    };
    auto copy = [&](const IdList& list, int j, IdList& out) {
        return (this->*kRotated[level])(list, out, A, B, static_cast<double>(j) * angle);
    };
    return CopyKernel(*this, level, std::move(ids), copy, nsize, checks, false);
}

int CGeoModel::RotateMoveEntities(int level, IdList ids, double x1, double y1, double z1, double x2,
                                  double y2, double z2, double angle) {
    ErrorBoxBatch batch;
    if (!FiniteTest({x1, y1, z1, x2, y2, z2, angle})) return -1;
    if (level == LV_POINT) {
        if (PointAttached(*this, ids)) {
            ShowErrorMessage(AttachedText(LV_POINT));
            return -1;
        }
        return RotatePointCoords(ids, x1, y1, z1, x2, y2, z2, angle) ? 1 : -1;
    }
    IdList points;
    if (!MoveChecks(*this, level, ids, points)) return -1;
    // Tested here so that a bad axis or angle ends the move before the point function, which
    // repeats the tests for its direct callers.
    if (!AxisTest(*this, AxisLength(x1, y1, z1, x2, y2, z2)) || !AngleTest(angle)) return -1;
    return RotatePointCoords(points, x1, y1, z1, x2, y2, z2, angle) ? 1 : -1;
}

int CGeoModel::MirrorCopyEntities(int level, IdList ids, double x1, double y1, double z1, double x2,
                                  double y2, double z2, double x3, double y3, double z3) {
    const double A[3] = {x1, y1, z1}, B[3] = {x2, y2, z2}, C[3] = {x3, y3, z3};
    auto checks = [&]() { return PlaneTest(*this, A, B, C); };
    auto copy = [&](const IdList& list, int, IdList& out) {
        return (this->*kMirrored[level])(list, out, A, B, C);
    };
    // The count is fixed at 1, since reflecting in the same plane a second time would lead back to
    // the source.
    return CopyKernel(*this, level, std::move(ids), copy, 1, checks, false);
}

int CGeoModel::MirrorMoveEntities(int level, IdList ids, double x1, double y1, double z1, double x2,
                                  double y2, double z2, double x3, double y3, double z3) {
    ErrorBoxBatch batch;
    if (level == LV_POINT) {
        if (PointAttached(*this, ids)) {
            ShowErrorMessage(AttachedText(LV_POINT));
            return -1;
        }
        // The plane is tested inside MirrorPointCoords on this path; the path for upper levels
        // tests it below, after the entity checks.
        return MirrorPointCoords(ids, x1, y1, z1, x2, y2, z2, x3, y3, z3) ? 1 : -1;
    }
    IdList points;
    if (!MoveChecks(*this, level, ids, points)) return -1;
    const double A[3] = {x1, y1, z1}, B[3] = {x2, y2, z2}, C[3] = {x3, y3, z3};
    if (!PlaneTest(*this, A, B, C)) return -1;
    return MirrorPointCoords(points, x1, y1, z1, x2, y2, z2, x3, y3, z3) ? 1 : -1;
}
