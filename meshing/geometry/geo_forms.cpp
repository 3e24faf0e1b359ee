// Line loops, surfaces, surface loops and volumes: the creators from IDs of the kind below.
#include <algorithm>
#include <unordered_map>

#include "meshing/geometry/geo_model.h"
#include "platform/numbers.h"

using namespace GeoMesh;
using tovrix::FormatC;

namespace {

bool SameSet(const IdList& stored, const IdList& given) {
    // With equal sizes, checking one direction is enough as long as the stored list has no
    // repeats: {1, 2, 3} and {3, 1, 2} match. A stored {1, 1, 2} would also match {1, 2, 3}, so
    // the result depends on creators refusing repeated IDs.
    if (stored.size() != given.size()) return false;
    for (int id : stored)
        if (std::find(given.begin(), given.end(), id) == given.end()) return false;
    return true;
}

// The first repeated ID of the list (pairs i < j in order), or 0.
int FirstRepeat(const IdList& ids) {
    // For {5, 7, 7, 5} the answer is 5, because the first entry is compared with all later ones
    // before the second gets its turn. Callers check that IDs are at least 1 beforehand, so 0 can
    // mean "no repeat".
    for (std::size_t i = 0; i < ids.size(); ++i)
        for (std::size_t j = i + 1; j < ids.size(); ++j)
            if (ids[i] == ids[j]) return ids[i];
    return 0;
}

// The lowest ID among `users` whose list `of` holds the same IDs as `given`; 0 when none. Every
// match holds the first given ID, so its users are the only candidates.
template <class Vec>
int LowestSameSet(const IdList& users, const Vec& entities,
                  const IdList& (*of)(const typename Vec::value_type&), const IdList& given) {
    // The user list need not be sorted: a candidate is compared only if it is lower than the best
    // match so far, which also saves set comparisons. IDs outside the entity vector are skipped
    // before they are used as an index.
    int best = 0;
    for (int u : users)
        if (u >= 1 && u <= static_cast<int>(entities.size()) && (!best || u < best) &&
            SameSet(of(entities[u - 1]), given))
            best = u;
    return best;
}

bool ShareEnd(const CLine& a, const CLine& b) {
    // Compares point IDs, not coordinates, so two lines meeting at distinct points in the same
    // place do not connect. Both lines must have points, as front and back are undefined on an
    // empty list; GenLineLoop ensures this through IdsExist.
    const int a0 = a.m_vPointID.front(), a1 = a.m_vPointID.back();
    const int b0 = b.m_vPointID.front(), b1 = b.m_vPointID.back();
    return a0 == b0 || a0 == b1 || a1 == b0 || a1 == b1;
}

}  // namespace

bool CGeoModel::IdsExist(int level, const char* word, const IdList& ids) {
    const int n = Count(level);
    // Stops at the first bad ID, so one call shows at most one message. An empty list passes,
    // which is why the creators test for emptiness themselves. The range test must stay ahead of
    // the m_vLines access, which it protects.
    for (int id : ids) {
        if (id < 1) {
            ShowErrorMessage(
                FormatC("Error! %s ID should be greater than 0, now the value is %d!", word, id));
            return false;
        }
        // A line without points was deleted in place.
        if (id > n || (level == LV_LINE && m_vLines[id - 1].m_vPointID.empty())) {
            ShowErrorMessage(FormatC("Error! %s with ID %d hasn't been created yet!", word, id));
            return false;
        }
    }
    return true;
}

int CGeoModel::GenLineLoop(IdList lines) {
    if (lines.empty()) return -1;
    if (!IdsExist(LV_LINE, "Line", lines)) return -1;
    if (const int r = FirstRepeat(lines)) {
        ShowErrorMessage(FormatC("Error! When creating line loop, two lines with same ID %d!", r));
        return -1;
    }
    // Reorders the lines so that neighbours share an end. The list is a by-value copy, so the
    // caller's order is untouched. One or two lines keep the order given.
    if (lines.size() >= 3) {
        IdList chain = {lines[0]};
        std::vector<char> used(lines.size(), 0);
        used[0] = 1;
        for (std::size_t k = 0; k < chain.size(); ++k) {
            const CLine& current = m_vLines[chain[k] - 1];
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (used[i] || !ShareEnd(current, m_vLines[lines[i] - 1])) continue;
                used[i] = 1;
                chain.push_back(lines[i]);
                break;
            }
        }
        if (chain.size() < lines.size()) {
            ShowErrorMessage("Error1! The input lines could not form a loop!");
            return -1;
        }
        lines = chain;
    }
    // Chaining joins neighbours only; this tests that the last line comes back to the first.
    if (!ShareEnd(m_vLines[lines.front() - 1], m_vLines[lines.back() - 1])) {
        ShowErrorMessage("Error2! The input lines could not form a loop!");
        return -1;
    }
    // A match returns the stored loop, which keeps its own line order, and nothing is appended.
    // The comparison ignores order, so the same lines given in another sequence find the same
    // loop.
    if (IfMerge) {
        const int found = LowestSameSet(
            m_vLines[lines[0] - 1].m_vLineLoopID, m_vLineLoops,
            +[](const CLineLoop& e) -> const IdList& { return e.m_vLineID; }, lines);
        if (found) return found;
    }
    return AddLineLoop(lines);
}

int CGeoModel::AddLineLoop(const IdList& lines) {
    return AddLineLoop(lines, Closure(LV_LINE, lines, LV_POINT));
}

int CGeoModel::AddLineLoop(const IdList& lines, const IdList& points) {
    // No checks are made here: the lines must exist and already be in chained order. The reference
    // is taken after Append, since growing the vector may move its elements. Register runs last,
    // when both lists are filled.
    const int id = Append(LV_LINELOOP);
    CLineLoop& loop = m_vLineLoops[id - 1];
    loop.m_vLineID = lines;
    loop.m_vPointID = points;
    Register(LV_LINELOOP, id - 1);
    return id;
}

int CGeoModel::GenPlaneSurface(IdList loops, int group) {
    return GenSurface(loops, group, 1);
}

int CGeoModel::AddSurface(const IdList& loops) {
    const int id = Append(LV_SURFACE);
    CSurface& s = m_vSurfaces[id - 1];
    // Group 1 is a default for direct callers; GenSurface overwrites it along with the surface
    // type once this returns.
    s.m_iGroup = 1;
    s.m_vLineLoopID = loops;
    s.m_vPointID = Closure(LV_LINELOOP, loops, LV_POINT);
    s.m_vLineID = Closure(LV_LINELOOP, loops, LV_LINE);
    Register(LV_SURFACE, id - 1);
    return id;
}

int CGeoModel::GenSurface(IdList loops, int group, int surfType) {
    if (loops.empty()) return -1;
    const int n = Count(LV_LINELOOP);
    // These checks must come before the merge lookup, which uses loops[0] - 1 as an index.
    for (int id : loops) {
        if (id < 1) {
            ShowErrorMessage(FormatC(
                "Error! Line loop ID to create surface should be larger than 0. Now the ID is %d!", id));
            return -1;
        }
        if (id > n) {
            ShowErrorMessage(
                FormatC("Error! When creating surface, could not find the line loop with ID %d!", id));
            return -1;
        }
    }
    if (const int r = FirstRepeat(loops)) {
        ShowErrorMessage(FormatC("Error! When creating surface, two line loops with same ID %d!", r));
        return -1;
    }
    if (IfMerge) {
        const int found = LowestSameSet(
            m_vLineLoops[loops[0] - 1].m_vSurfaceID, m_vSurfaces,
            +[](const CSurface& e) -> const IdList& { return e.m_vLineLoopID; }, loops);
        // A reused surface keeps the group and type it already has; the arguments of this call are
        // not applied to it.
        if (found) return found;
    }
    const int id = AddSurface(loops);
    m_vSurfaces[id - 1].m_iGroup = group;
    m_vSurfaces[id - 1].m_iSurfType = surfType;
    return id;
}

int CGeoModel::GenSurfaceLoop(IdList surfaces) {
    if (surfaces.empty()) return -1;
    if (!IdsExist(LV_SURFACE, "Surface", surfaces)) return -1;
    if (const int r = FirstRepeat(surfaces)) {
        ShowErrorMessage(FormatC("Error! When creating surface loop, two surfaces with same ID %d!", r));
        return -1;
    }
    // Uses per line of the listed surfaces only: the test costs their size, not the store's.
    std::unordered_map<int, int> uses;
    // In a closed shell each line borders exactly two surfaces. A cube has 6 surfaces with 4 lines
    // each, so 24 uses over 12 lines, 2 apiece. Taking one face away leaves 4 lines with a single
    // use, and the loop is refused.
    for (int s : surfaces)
        for (int l : m_vSurfaces[s - 1].m_vLineID) ++uses[l];
    // The map's iteration order is unspecified, but the message names no line, so the outcome is
    // the same whichever offending line comes up first.
    for (const auto& [line, u] : uses)
        if (u != 2) {
            ShowErrorMessage("Error! When creating surface loop, each line should belong to two surfaces.");
            return -1;
        }
    if (IfMerge) {
        const int found = LowestSameSet(
            m_vSurfaces[surfaces[0] - 1].m_vSurfaceLoopID, m_vSurfaceLoops,
            +[](const CSurfaceLoop& e) -> const IdList& { return e.m_vSurfaceID; }, surfaces);
        if (found) return found;
    }
    const int id = Append(LV_SURFACELOOP);
    CSurfaceLoop& sl = m_vSurfaceLoops[id - 1];
    sl.m_vSurfaceID = surfaces;
    sl.m_vPointID = Closure(LV_SURFACE, surfaces, LV_POINT);
    sl.m_vLineID = Closure(LV_SURFACE, surfaces, LV_LINE);
    sl.m_vLineLoopID = Closure(LV_SURFACE, surfaces, LV_LINELOOP);
    Register(LV_SURFACELOOP, id - 1);
    return id;
}

int CGeoModel::GenSurfaceLoopByBox(double x1, double x2, double y1, double y2, double z1, double z2) {
    IdList inside;
    for (const CSurface& s : m_vSurfaces) {
        bool in = true;
        for (int p : s.m_vPointID) {
            const double* c = m_vPoints[p - 1].m_dCoord;
            // The bounds are inclusive, so a point exactly on x2 is inside. Written as a negated
            // conjunction, the test also treats a NaN coordinate as outside. Each lower bound must
            // not exceed its upper one, or no point can pass.
            if (!(c[0] >= x1 && c[0] <= x2 && c[1] >= y1 && c[1] <= y2 && c[2] >= z1 && c[2] <= z2)) {
                in = false;
                break;
            }
        }
        if (in) inside.push_back(s.m_iID);
    }
    if (inside.empty()) return -1;
    // Every surface found goes in, so an inner partition within the box makes the call fail: lines
    // where it meets the shell then count three uses.
    return GenSurfaceLoop(inside);
}

int CGeoModel::GenVolume(IdList surfaceLoops, int group) {
    if (surfaceLoops.empty()) return -1;
    const int n = Count(LV_SURFACELOOP);
    for (int id : surfaceLoops) {
        if (id < 1) {
            ShowErrorMessage(FormatC(
                "Error! Surface loop ID to create volume should be larger than 0. Now the ID is %d!", id));
            return -1;
        }
        if (id > n) {
            ShowErrorMessage(
                FormatC("Error! When creating volume, could not find the surface loop with ID %d!", id));
            return -1;
        }
    }
    if (const int r = FirstRepeat(surfaceLoops)) {
        ShowErrorMessage(FormatC("Error! When creating volume, two surface loops with same ID %d!", r));
        return -1;
    }
    // As with surfaces, a volume found here is returned with its stored group, and the group
    // argument has no effect.
    if (IfMerge) {
        const int found = LowestSameSet(
            m_vSurfaceLoops[surfaceLoops[0] - 1].m_vVolumeID, m_vVolumes,
            +[](const CVolume& e) -> const IdList& { return e.m_vSurfaceLoopID; }, surfaceLoops);
        if (found) return found;
    }
    const int id = Append(LV_VOLUME);
    CVolume& v = m_vVolumes[id - 1];
    v.m_iGroup = group;
    v.m_vSurfaceLoopID = surfaceLoops;
    // The lower-kind lists are gathered from the surface loops' own closures, so those must be
    // complete before a volume is built on them. The hard entity lists are not filled here.
    v.m_vPointID = Closure(LV_SURFACELOOP, surfaceLoops, LV_POINT);
    v.m_vLineID = Closure(LV_SURFACELOOP, surfaceLoops, LV_LINE);
    v.m_vLineLoopID = Closure(LV_SURFACELOOP, surfaceLoops, LV_LINELOOP);
    v.m_vSurfaceID = Closure(LV_SURFACELOOP, surfaceLoops, LV_SURFACE);
    Register(LV_VOLUME, id - 1);
    return id;
}
