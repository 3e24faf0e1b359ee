/*
 * Stores the geometry as six vectors, one for each level from point to volume, linked by lists of
 * IDs instead of pointers. An ID is the vector index plus 1, so code that follows an ID subtracts
 * 1 first. Append creates an entity and numbers it, Closure can gather the lower-level members of
 * its parts, and Register then enters the new ID in the lists of those members, once its own lists
 * are filled. List is the common way to these links, while embedded entities sit in separate hard
 * lists.
 */
#include "meshing/geometry/geo_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/numbers.h"
#include "runtime/model/model_host.h"

using namespace GeoMesh;
using tovrix::FormatC;

// The one shared model, built on the first call and kept until the program ends.
CGeoModel& GeoModel() {
    static CGeoModel model;
    return model;
}

// Flags come back as 1.0 or 0.0. A key that isn't handled here reports an error and leaves *value
// untouched.
int CGeoModel::GetValue(const char* key, double* value) {
    if (std::strcmp(key, "IfMerge") == 0) {
        *value = IfMerge ? 1.0 : 0.0;
        return 0;
    }
    if (std::strcmp(key, "IfGeoShowAuto") == 0) {
        *value = IfGeoShowAuto ? 1.0 : 0.0;
        return 0;
    }
    ShowErrorMessage(FormatC("Error! \"%s\" isn't valid!", key));
    return -1;
}

// A refused value or key returns -1 with the old setting kept. The tolerance check is written as a
// negated >= because NaN fails every ordered comparison and so is refused along with negative
// values. For the two flags any nonzero value counts as on.
int CGeoModel::SetValue(const char* key, double value) {
    if (std::strcmp(key, "Tol") == 0) {
        // 0 is taken (no distance is below it, so no point merges); a negative value or no number is not.
        if (!(value >= 0)) {
            ShowErrorMessage(FormatC(
                "Error! The value of \"%s\" should be larger than 0! Now the value is %f", key, value));
            return -1;
        }
        // An infinite tolerance would merge every new point into the first one: refused.
        if (!std::isfinite(value)) {
            ShowErrorMessage(
                FormatC(DemV::Tr("Error! The value of \"%s\" should be a finite number! Now the value is %f",
                                 "错误! \"%s\"的值应为有限数! 当前值为%f"),
                        key, value));
            return -1;
        }
        Tol = value;
        return 0;
    }
    if (std::strcmp(key, "IfMerge") == 0) {
        IfMerge = value != 0 ? 1 : 0;
        return 0;
    }
    if (std::strcmp(key, "IfGeoShowAuto") == 0) {
        IfGeoShowAuto = value != 0 ? 1 : 0;
        return 0;
    }
    ShowErrorMessage(FormatC("Error! \"%s\" isn't valid!", key));
    return -1;
}

int CGeoModel::PrintInfoBrief() {
    for (const auto& e : m_vPoints) e.PrintBrief();
    for (const auto& e : m_vLines) e.PrintBrief();
    for (const auto& e : m_vLineLoops) e.PrintBrief();
    for (const auto& e : m_vSurfaces) e.PrintBrief();
    for (const auto& e : m_vSurfaceLoops) e.PrintBrief();
    for (const auto& e : m_vVolumes) e.PrintBrief();
    return 0;
}

int CGeoModel::PrintInfoDetail() {
    for (const auto& e : m_vPoints) e.PrintDetail();
    for (const auto& e : m_vLines) e.PrintDetail();
    for (const auto& e : m_vLineLoops) e.PrintDetail();
    for (const auto& e : m_vSurfaces) e.PrintDetail();
    for (const auto& e : m_vSurfaceLoops) e.PrintDetail();
    for (const auto& e : m_vVolumes) e.PrintDetail();
    return 0;
}

// Swapping with empty temporaries also gives the memory back, which clear() need not do.
// PointsChanged comes last, when the point vector is already empty. The tolerance and the flags
// keep their values.
int CGeoModel::Clear() {
    std::vector<CPoint>().swap(m_vPoints);
    std::vector<CLine>().swap(m_vLines);
    std::vector<CLineLoop>().swap(m_vLineLoops);
    std::vector<CSurface>().swap(m_vSurfaces);
    std::vector<CSurfaceLoop>().swap(m_vSurfaceLoops);
    std::vector<CVolume>().swap(m_vVolumes);
    PointsChanged();
    return 0;
}

// Unlike Clear alone, this also puts the tolerance and both flags back to fixed values.
void CGeoModel::ResetToLoadState() {
    Clear();
    Tol = 1e-6;
    IfMerge = 1;
    IfGeoShowAuto = 1;
}

// An unknown level counts as 0 entities.
int CGeoModel::Count(int level) const {
    switch (level) {
        case LV_POINT:
            return static_cast<int>(m_vPoints.size());
        case LV_LINE:
            return static_cast<int>(m_vLines.size());
        case LV_LINELOOP:
            return static_cast<int>(m_vLineLoops.size());
        case LV_SURFACE:
            return static_cast<int>(m_vSurfaces.size());
        case LV_SURFACELOOP:
            return static_cast<int>(m_vSurfaceLoops.size());
        case LV_VOLUME:
            return static_cast<int>(m_vVolumes.size());
        default:
            return 0;
    }
}

// Takes a 0-based index, not an ID, and doesn't check it. A level outside the listed cases falls
// through to the volumes. The reference lasts only until that level's vector reallocates or is
// cleared.
CGeoObj& CGeoModel::Entity(int level, int index) {
    switch (level) {
        case LV_POINT:
            return m_vPoints[index];
        case LV_LINE:
            return m_vLines[index];
        case LV_LINELOOP:
            return m_vLineLoops[index];
        case LV_SURFACE:
            return m_vSurfaces[index];
        case LV_SURFACELOOP:
            return m_vSurfaceLoops[index];
        default:
            return m_vVolumes[index];
    }
}

const IdList* CGeoModel::List(int owner, int index, int of) const {
    // The cast only lets both overloads share one set of tables: the other overload takes
    // addresses and changes nothing.
    return const_cast<CGeoModel*>(this)->List(owner, index, of);
}

// Gives the list in which one entity of level `owner` keeps its linked IDs of level `of`. Each
// table below is indexed by the level number, so its order must match the LV_ values from point
// (0) to volume (5), with null at the owner's own place. `of` must lie in that range. The pointer
// goes into a vector element, so appending to the owner's level can invalidate it.
IdList* CGeoModel::List(int owner, int index, int of) {
    if (owner == of) return nullptr;
    switch (owner) {
        case LV_POINT: {
            CPoint& e = m_vPoints[index];
            IdList* lists[] = {nullptr,         &e.m_vLineID,        &e.m_vLineLoopID,
                               &e.m_vSurfaceID, &e.m_vSurfaceLoopID, &e.m_vVolumeID};
            return lists[of];
        }
        case LV_LINE: {
            CLine& e = m_vLines[index];
            IdList* lists[] = {&e.m_vPointID,       nullptr,       &e.m_vLineLoopID, &e.m_vSurfaceID,
                               &e.m_vSurfaceLoopID, &e.m_vVolumeID};
            return lists[of];
        }
        case LV_LINELOOP: {
            CLineLoop& e = m_vLineLoops[index];
            IdList* lists[] = {&e.m_vPointID,   &e.m_vLineID,        nullptr,
                               &e.m_vSurfaceID, &e.m_vSurfaceLoopID, &e.m_vVolumeID};
            return lists[of];
        }
        case LV_SURFACE: {
            CSurface& e = m_vSurfaces[index];
            IdList* lists[] = {&e.m_vPointID, &e.m_vLineID,        &e.m_vLineLoopID,
                               nullptr,       &e.m_vSurfaceLoopID, &e.m_vVolumeID};
            return lists[of];
        }
        case LV_SURFACELOOP: {
            CSurfaceLoop& e = m_vSurfaceLoops[index];
            IdList* lists[] = {&e.m_vPointID,   &e.m_vLineID, &e.m_vLineLoopID,
                               &e.m_vSurfaceID, nullptr,      &e.m_vVolumeID};
            return lists[of];
        }
        default: {
            CVolume& e = m_vVolumes[index];
            IdList* lists[] = {&e.m_vPointID,   &e.m_vLineID,        &e.m_vLineLoopID,
                               &e.m_vSurfaceID, &e.m_vSurfaceLoopID, nullptr};
            return lists[of];
        }
    }
}

// Collects the embedded-entity lists of every surface and volume for points and lines, and of the
// volumes alone for surfaces. Other levels give no lists. The pointers hold only while the surface
// and volume vectors stay as they are.
std::vector<IdList*> CGeoModel::HardLists(int level) {
    std::vector<IdList*> lists;
    if (level == LV_POINT || level == LV_LINE) {
        for (CSurface& s : m_vSurfaces)
            lists.push_back(level == LV_POINT ? &s.m_vHardPointID : &s.m_vHardLineID);
        for (CVolume& v : m_vVolumes)
            lists.push_back(level == LV_POINT ? &v.m_vHardPointID : &v.m_vHardLineID);
    } else if (level == LV_SURFACE) {
        for (CVolume& v : m_vVolumes) lists.push_back(&v.m_vHardSurfaceID);
    }
    return lists;
}

// Looks in the hard lists only, so an entity that is merely part of a boundary doesn't count. For
// levels without hard lists the answer is false.
bool CGeoModel::IsEmbedded(int level, int id) {
    for (const IdList* list : HardLists(level))
        if (std::find(list->begin(), list->end(), id) != list->end()) return true;
    return false;
}

int CGeoModel::Append(int level) {
    // The ID is taken before the vector grows: with three lines stored, the new line gets ID 4 and
    // sits at index 3. Its link lists are left for the caller to fill.
    const int id = Count(level) + 1;
    switch (level) {
        case LV_POINT:
            m_vPoints.emplace_back();
            break;
        case LV_LINE:
            m_vLines.emplace_back();
            break;
        case LV_LINELOOP:
            m_vLineLoops.emplace_back();
            break;
        case LV_SURFACE:
            m_vSurfaces.emplace_back();
            break;
        case LV_SURFACELOOP:
            m_vSurfaceLoops.emplace_back();
            break;
        default:
            m_vVolumes.emplace_back();
            break;
    }
    Entity(level, id - 1).m_iID = id;
    return id;
}

// The entity's own lists must be complete beforehand, as only members found there are told of it.
// For a line at index 3 with points 1 and 2, ID 4 is added to the line lists of both points.
// Nothing checks for an ID already present, so a second call for the same entity would enter it
// twice.
void CGeoModel::Register(int level, int index) {
    // Each part and closure member lists the new entity among its users, lower levels first.
    const int id = index + 1;
    for (int of = 0; of < level; ++of) {
        const IdList members = *List(level, index, of);
        for (int m : members) List(of, m - 1, level)->push_back(id);
    }
}

// Merges the `of` lists of all parts, keeping each ID once in the order first met: lines with
// points {1, 2} and {2, 3} give {1, 2, 3}. `of` must differ from `partLevel`, because List returns
// null for equal levels and the result is dereferenced. No parts give an empty list.
IdList CGeoModel::Closure(int partLevel, const IdList& parts, int of) const {
    IdList out;
    for (int p : parts)
        for (int id : *List(partLevel, p - 1, of))
            if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    return out;
}
