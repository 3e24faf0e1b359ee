// Deletion with dense renumbering, optionally cascading down to the points nothing uses, deletion
// of lines by a polygon bound, and the clear. Every list is checked before anything is rewritten,
// so a refused deletion leaves the store unchanged.
#include <algorithm>

#include "meshing/geometry/geo_model.h"

using namespace GeoMesh;

namespace {

// The message of the pass that finds a higher entity of level `higher` naming a deleted one.
const char* PassMessage(int level, int higher) {
    // Indexed by the deleted level, then the higher one. Only cells right of the diagonal carry
    // text, and volumes need no row because nothing ranks above them.
    static const char* const kTexts[5][6] = {
        {"", "Point delete error 1.", "Point delete error 2.", "Point delete error 3.",
         "Point delete error 4.", "Point delete error 5."},
        {"", "", "Line delete error 1.", "Line delete error 1.", "Line delete error 3.",
         "Line delete error 4."},
        {"", "", "", "LineLoop delete error 1.", "LineLoop delete error 2.", "LineLoop delete error 3."},
        {"", "", "", "", "Surface delete error 1.", "Surface delete error 1."},
        {"", "", "", "", "", "SurfaceLoop delete error 1."},
    };
    return kTexts[level][higher];
}

// newIndex holds the new zero-based position of each entity, or -1 for a deleted one. Deleting ID
// 2 of four gives {0, -1, 1, 2}, so old ID 4 becomes 3. Survivors keep their order, and each ID
// stays equal to its position plus one.
template <class T>
void Compact(std::vector<T>& entities, const std::vector<int>& newIndex) {
    std::vector<T> survivors;
    survivors.reserve(entities.size());
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (newIndex[i] < 0) continue;
        survivors.push_back(entities[i]);
        survivors.back().m_iID = newIndex[i] + 1;
    }
    entities.swap(survivors);
}

// Rewrites a list of IDs through the table: deleted (and unknown) entries dropped, others renumbered.
void Rewrite(IdList& list, const std::vector<int>& newIndex) {
    // Order and repeats survive: with the table {0, -1, 1, 2}, the list {4, 2, 1} becomes {3, 1}.
    IdList out;
    out.reserve(list.size());
    for (int id : list)
        if (id >= 1 && id <= static_cast<int>(newIndex.size()) && newIndex[id - 1] >= 0)
            out.push_back(newIndex[id - 1] + 1);
    list.swap(out);
}

}  // namespace

// Codes 1 to 6 stand for levels 0 to 5, points to volumes; 7 is accepted but deletes nothing. For
// points subFlag has no effect, as there is no level below.
int CGeoModel::Delete(int code, IdList ids, int subFlag) {
    if (code < 1 || code > 7) return -1;
    if (ids.empty() || code == 7) return 0;
    if (code == 1) return DeletePoints(ids);
    return DeleteLevel(code - 1, ids, subFlag ? 1 : 0);
}

int CGeoModel::DeletePoints(IdList ids) {
    return DeleteLevel(LV_POINT, ids, 0);
}
int CGeoModel::DeleteLines(IdList ids, int subFlag) {
    return DeleteLevel(LV_LINE, ids, subFlag);
}
int CGeoModel::DeleteLineLoops(IdList ids, int subFlag) {
    return DeleteLevel(LV_LINELOOP, ids, subFlag);
}
int CGeoModel::DeleteSurfaces(IdList ids, int subFlag) {
    return DeleteLevel(LV_SURFACE, ids, subFlag);
}
int CGeoModel::DeleteSurfaceLoops(IdList ids, int subFlag) {
    return DeleteLevel(LV_SURFACELOOP, ids, subFlag);
}
int CGeoModel::DeleteVolumes(IdList ids, int subFlag) {
    return DeleteLevel(LV_VOLUME, ids, subFlag);
}

// Works in a fixed order: select, build the renumbering table, check the higher levels, rewrite
// the lists, then compact the store. IDs that are out of range, repeated or in use are skipped
// silently, so 0 may mean that nothing was deleted; -1 means a refusal.
int CGeoModel::DeleteLevel(int level, IdList ids, int subFlag) {
    const int n = Count(level);
    // Select: in range, not used by the next higher kind nor embedded in a host, each once.
    std::vector<char> deleted(n, 0);
    bool any = false;
    for (int id : ids) {
        // The range test must stay first, since it guards the indexing with id - 1.
        if (id < 1 || id > n || deleted[id - 1]) continue;
        if (level < LV_VOLUME && !List(level, id - 1, level + 1)->empty()) continue;
        if (IsEmbedded(level, id)) continue;
        deleted[id - 1] = 1;
        any = true;
    }
    if (!any) return 0;
    std::vector<int> newIndex(n, -1);
    for (int i = 0, k = 0; i < n; ++i)
        if (!deleted[i]) newIndex[i] = k++;
    // No higher entity may name a deleted one.
    for (int higher = level + 1; higher < kLevelCount; ++higher)
        for (int j = 0; j < Count(higher); ++j)
            for (int id : *List(higher, j, level))
                if (id < 1 || id > n || newIndex[id - 1] < 0) {
                    // Selection looked only at users one level up. This pass also covers the
                    // levels beyond, such as a volume that names a deleted point directly.
                    ShowErrorMessage(PassMessage(level, higher));
                    return -1;
                }
    IdList orphans;
    for (int lower = 0; lower < level; ++lower)
        for (int j = 0; j < Count(lower); ++j) {
            IdList& users = *List(lower, j, level);
            Rewrite(users, newIndex);
            // Each entity one level down with an empty list is taken, including one that had no
            // users before this call.
            if (lower == level - 1 && users.empty()) orphans.push_back(j + 1);
        }
    // The check above has ruled out deleted IDs here, so this only renumbers.
    for (int higher = level + 1; higher < kLevelCount; ++higher)
        for (int j = 0; j < Count(higher); ++j) Rewrite(*List(higher, j, level), newIndex);
    for (IdList* hard : HardLists(level)) Rewrite(*hard, newIndex);
    switch (level) {
        case LV_POINT:
            Compact(m_vPoints, newIndex);
            // Removal shifts the indexes of later points, and the grid behind VisitNearPoints
            // stores such indexes. A count test alone would miss a deletion followed by as many
            // additions.
            PointsChanged();
            break;
        case LV_LINE:
            Compact(m_vLines, newIndex);
            break;
        case LV_LINELOOP:
            Compact(m_vLineLoops, newIndex);
            break;
        case LV_SURFACE:
            Compact(m_vSurfaces, newIndex);
            break;
        case LV_SURFACELOOP:
            Compact(m_vSurfaceLoops, newIndex);
            break;
        default:
            Compact(m_vVolumes, newIndex);
            break;
    }
    // The orphan IDs are still valid, because only this level was renumbered. Each round goes one
    // level down and stops at points; the call selects afresh, so embedded orphans stay. Its
    // result does not change the 0 returned here.
    if (subFlag && level > LV_POINT && !orphans.empty()) DeleteLevel(level - 1, orphans, 1);
    return 0;
}

// A curve is judged by one spot, the middle between its first and last points in x and y. A
// bulging arc or a line crossing the bound is therefore taken or left as a whole.
int CGeoModel::FindLinesByBound(const std::vector<double>& xs, const std::vector<double>& ys, int outside,
                                IdList& out) {
    for (std::size_t j = 0; j < m_vLines.size(); ++j) {
        const IdList& p = m_vLines[j].m_vPointID;
        const double* a = m_vPoints[p.front() - 1].m_dCoord;
        const double* b = m_vPoints[p.back() - 1].m_dCoord;
        const bool inside = IsPointInPolygon2D((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, xs, ys);
        // With outside 0 the curves inside are taken, with any other value those not inside. The
        // inner comparison reduces a value such as 2 to true.
        if (inside != (outside != 0)) out.push_back(static_cast<int>(j) + 1);
    }
    return 0;
}

// Only code 2, lines, has an effect; other valid codes return 0 untouched. The bound is a copy, so
// scaling it does not reach the caller.
int CGeoModel::DeleteByBound(int code, std::vector<double3> bound, double zoom, int outside) {
    if (code < 1 || code > 7) return -1;
    if (code != 2 || bound.empty()) return 0;
    double3 c;
    for (const double3& p : bound) c.x += p.x, c.y += p.y, c.z += p.z;
    const double count = static_cast<double>(bound.size());
    c.x /= count, c.y /= count, c.z /= count;
    std::vector<double> xs, ys;
    for (double3& p : bound) {
        // Scales about the mean of the vertices: a square from 0 to 10 with zoom 1.2 has its
        // centre at 5 and grows to -1 to 11.
        p.x = (p.x - c.x) * zoom + c.x;
        p.y = (p.y - c.y) * zoom + c.y;
        p.z = (p.z - c.z) * zoom + c.z;
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    IdList found;
    FindLinesByBound(xs, ys, outside, found);
    // The flag 1 also removes points left without users. Lines still used by a loop are skipped by
    // the selection in DeleteLevel.
    if (!found.empty()) Delete(2, found, 1);
    return 0;
}
