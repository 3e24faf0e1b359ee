// Nearest-entity query, mesh sizes and groups by ID range, and embedded entities.
#include <cmath>
#include <cstring>

#include "meshing/geometry/geo_model.h"
#include "platform/numbers.h"

using namespace GeoMesh;
using tovrix::FormatC;

namespace {

// The level of a kind word ("point" ... "volume", exact), or -1.
int LevelOf(const char* kind) {
    // The index of the matching word is returned as the level, so the words must stand in the
    // order of the LV_ values that the callers compare it with.
    static const char* const kWords[] = {"point", "line", "lineloop", "surface", "surfaceloop", "volume"};
    for (int k = 0; k < kLevelCount; ++k)
        if (std::strcmp(kind, kWords[k]) == 0) return k;
    return -1;
}

std::string KindText(const char* what, const char* kind) {
    return FormatC(
        "When %s, only \"point\", \"line\", \"lineloop\", \"surface\", \"surfaceloop\", \"volume\" are "
        "allowed!  "
        "Now the setting type is \"%s\".",
        what, kind);
}

// Group `group` on entity i of `level`: on a line loop's lines, a surface loop's surfaces, else on
// the entity itself.
void GroupOne(CGeoModel& m, int level, int i, int group) {
    // The loop's own m_iGroup is left alone, and a line shared by two loops keeps the group
    // written last.
    if (level == LV_LINELOOP)
        for (int l : m.m_vLineLoops[i].m_vLineID) m.m_vLines[l - 1].m_iGroup = group;
    else if (level == LV_SURFACELOOP)
        for (int s : m.m_vSurfaceLoops[i].m_vSurfaceID) m.m_vSurfaces[s - 1].m_iGroup = group;
    else
        m.Entity(level, i).m_iGroup = group;
}

}  // namespace

// Takes the plain mean of the listed points, so an ID listed twice weighs double. An empty list
// gives the origin, because the division is skipped.
void CGeoModel::Centroid(const IdList& points, double c[3]) const {
    c[0] = c[1] = c[2] = 0;
    for (int p : points)
        for (int k = 0; k < 3; ++k) c[k] += m_vPoints[p - 1].m_dCoord[k];
    if (!points.empty())
        for (int k = 0; k < 3; ++k) c[k] /= static_cast<double>(points.size());
}

// Compares one reference position per entity with the given point, not the true distance to its
// shape, and returns the nearest entity's ID. An empty level gives -1 without a message, an
// unknown kind -1 with one.
int CGeoModel::GetID(const char* kind, const double point[3]) {
    const int level = LevelOf(kind);
    if (level < 0) {
        ShowErrorMessage(KindText("getting id", kind));
        return -1;
    }
    double best = 1e20;
    int result = -1;
    for (int i = 0; i < Count(level); ++i) {
        double ref[3];
        if (level == LV_POINT) {
            for (int k = 0; k < 3; ++k) ref[k] = m_vPoints[i].m_dCoord[k];
        } else if (level == LV_LINE) {
            // Only the first and last listed points count: (0,0,0) and (2,0,0) give (1,0,0),
            // whatever points lie between them in the list.
            const IdList& p = m_vLines[i].m_vPointID;
            for (int k = 0; k < 3; ++k)
                ref[k] = (m_vPoints[p.front() - 1].m_dCoord[k] + m_vPoints[p.back() - 1].m_dCoord[k]) / 2;
        } else {
            Centroid(*List(level, i, LV_POINT), ref);
        }
        const double d =
            std::sqrt((ref[0] - point[0]) * (ref[0] - point[0]) + (ref[1] - point[1]) * (ref[1] - point[1]) +
                      (ref[2] - point[2]) * (ref[2] - point[2]));
        // The strict comparison lets the lowest ID win a tie, and an entity 1e20 or farther away
        // is never chosen.
        if (best > d) {
            best = d;
            result = i + 1;
        }
    }
    return result;
}

// Setting the size of a line or surface writes it to that entity's points, so neighbours sharing
// those points are affected too.
int CGeoModel::SetSize(const char* kind, double size, int id1, int id2) {
    const int level = LevelOf(kind);
    if (level < 0) {
        ShowErrorMessage(KindText("setting mesh size", kind));
        return -1;
    }
    // The two IDs may come in either order: 5 and 2 select 2 to 5. A range that meets no entity
    // changes nothing and still returns 0.
    const int lo = std::min(id1, id2), hi = std::max(id1, id2);
    for (int i = 0; i < Count(level); ++i) {
        if (i + 1 < lo || i + 1 > hi) continue;
        if (level == LV_POINT) {
            m_vPoints[i].m_dSize = size;
        } else {
            for (int p : *List(level, i, LV_POINT)) m_vPoints[p - 1].m_dSize = size;
        }
    }
    return 0;
}

int CGeoModel::SetGroup(const char* kind, int group, int id1, int id2) {
    const int level = LevelOf(kind);
    if (level < 0) {
        ShowErrorMessage(KindText("setting group", kind));
        return -1;
    }
    const int lo = std::min(id1, id2), hi = std::max(id1, id2);
    for (int i = 0; i < Count(level); ++i) {
        if (i + 1 < lo || i + 1 > hi) continue;
        GroupOne(*this, level, i, group);
    }
    return 0;
}

// Numbers entities upwards from first: with first 10, ID 3 gets group 12. For loops the number
// goes to the member lines or surfaces, so a member of two loops ends with the later loop's
// number.
int CGeoModel::SetGroupAuto(const char* kind, int first) {
    const int level = LevelOf(kind);
    if (level < 0) {
        ShowErrorMessage(KindText("setting group", kind));
        return -1;
    }
    for (int i = 0; i < Count(level); ++i) GroupOne(*this, level, i, first + i);
    return 0;
}

namespace {

// While creating a hard `what`: false after the message when `word` `id` of `level` is missing.
bool HardPart(CGeoModel& m, const char* what, const char* word, int level, int id) {
    if (id >= 1 && id <= m.Count(level)) return true;
    ShowErrorMessage(
        FormatC("Error! When creating hard %s, %s with ID %d hasn't been created yet!", what, word, id));
    return false;
}

}  // namespace

// Both IDs are checked before anything is written, so a refusal leaves the model unchanged. The
// surface is checked first, so when both are missing, only it is reported.
int CGeoModel::SetHardPointToFace(int point, int surface) {
    if (!HardPart(*this, "point", "surface", LV_SURFACE, surface) ||
        !HardPart(*this, "point", "point", LV_POINT, point))
        return -1;
    m_vPoints[point - 1].m_iType = 2;
    m_vSurfaces[surface - 1].m_vHardPointID.push_back(point);
    return 0;
}

int CGeoModel::SetHardLineToFace(int line, int surface) {
    if (!HardPart(*this, "line", "surface", LV_SURFACE, surface) ||
        !HardPart(*this, "line", "line", LV_LINE, line))
        return -1;
    m_vLines[line - 1].m_iType = 2;
    m_vSurfaces[surface - 1].m_vHardLineID.push_back(line);
    return 0;
}

int CGeoModel::SetHardPointToVol(int point, int volume) {
    if (!HardPart(*this, "point", "volume", LV_VOLUME, volume) ||
        !HardPart(*this, "point", "point", LV_POINT, point))
        return -1;
    m_vPoints[point - 1].m_iType = 2;
    m_vVolumes[volume - 1].m_vHardPointID.push_back(point);
    return 0;
}

int CGeoModel::SetHardLineToVol(int line, int volume) {
    if (!HardPart(*this, "line", "volume", LV_VOLUME, volume) ||
        !HardPart(*this, "line", "line", LV_LINE, line))
        return -1;
    m_vLines[line - 1].m_iType = 2;
    m_vVolumes[volume - 1].m_vHardLineID.push_back(line);
    return 0;
}

// The type mark goes on the embedded surface itself, while the volume holds just its ID. The
// surface's own points and lines are not marked here.
int CGeoModel::SetHardSurfToVol(int surface, int volume) {
    if (!HardPart(*this, "surface", "volume", LV_VOLUME, volume) ||
        !HardPart(*this, "surface", "surface", LV_SURFACE, surface))
        return -1;
    m_vSurfaces[surface - 1].m_iType = 2;
    m_vVolumes[volume - 1].m_vHardSurfaceID.push_back(surface);
    return 0;
}
