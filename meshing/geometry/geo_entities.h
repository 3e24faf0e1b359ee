// The entities of the geometry store: points, curves (one class for every curve kind), line
// loops, surfaces, surface loops and volumes. They are held by value in the store's vectors and
// copied member-wise; an entity's ID is its position in its vector plus one, and every list holds
// IDs, never indices. Lists toward lower kinds name the parts (and closures) the entity is made
// of; lists toward higher kinds name the entities that use it.
#pragma once

#include <string>
#include <vector>

#include "tovrix/qarn_object.h"

namespace GeoMesh {

enum GeoKind : int {
    GEO_POINT = 0,
    GEO_LINE = 1,
    GEO_CIRCLE_ARC = 2,
    GEO_ELLIPSE_ARC = 3,
    GEO_SPLINE = 4,
    GEO_BSPLINE = 5,
    GEO_LINE_LOOP = 8,
    GEO_SURFACE = 9,
    GEO_SURFACE_LOOP = 10,
    GEO_VOLUME = 11,
};

// The six entity vectors of the store, lowest first; the index of a kind in its adjacency lists.
enum EntityLevel : int { LV_POINT = 0, LV_LINE, LV_LINELOOP, LV_SURFACE, LV_SURFACELOOP, LV_VOLUME };
inline constexpr int kLevelCount = 6;

using IdList = std::vector<int>;

class CGeoObj : public CQarnObject {
public:
    // Reserved slots of the entity interface; they do nothing and return 0.
    virtual int ReservedA() = 0;
    virtual int ReservedB() { return 0; }

    std::string m_strName = "default";
    int m_iID = -1;
    int m_iGroup = -1;
    int m_iKind = GEO_POINT;
};

class CPoint : public CGeoObj {
public:
    CPoint() { m_iKind = GEO_POINT; }
    CGuid GetGuid() const override;
    const char* GetTypeStr() const override { return "CPoint"; }
    int ReservedA() override { return 0; }
    virtual int ReservedC(int) { return 0; }
    int GetDetail(std::string& text) const override;
    int GetBref(std::string& text) const override;
    int PrintBrief() const;
    int PrintDetail() const;

    double m_dCoord[3] = {0, 0, 0};
    int m_iType = 1;
    double m_dSize = -1.0;
    IdList m_vLineID, m_vLineLoopID, m_vSurfaceID, m_vSurfaceLoopID, m_vVolumeID;
};

class CLine : public CGeoObj {
public:
    CLine() { m_iKind = GEO_LINE; }
    CGuid GetGuid() const override;
    const char* GetTypeStr() const override { return "CLine"; }
    int ReservedA() override { return 0; }
    virtual int ReservedC(int) { return 0; }
    int GetDetail(std::string& text) const override;
    int GetBref(std::string& text) const override;
    int PrintBrief() const;
    int PrintDetail() const;

    int m_iType = 1;
    IdList m_vPointID, m_vLineLoopID, m_vSurfaceID, m_vSurfaceLoopID, m_vVolumeID;
};

class CGeoShape : public CGeoObj {
public:
    IdList m_vPointID;  // point closure, first-appearance order
};

class CGeoForm : public CGeoShape {
public:
    IdList m_vLineID;  // line closure; for a line loop its curves in chained order
};

class CLineLoop : public CGeoForm {
public:
    CLineLoop() { m_iKind = GEO_LINE_LOOP; }
    CGuid GetGuid() const override;
    const char* GetTypeStr() const override { return "CLineLoop"; }
    int ReservedA() override { return 0; }
    virtual int ReservedC(int) { return 0; }
    int GetDetail(std::string& text) const override;
    int GetBref(std::string& text) const override;
    int PrintBrief() const;
    int PrintDetail() const;

    IdList m_vSurfaceID, m_vSurfaceLoopID, m_vVolumeID;
};

class CSurface : public CGeoForm {
public:
    CSurface() { m_iKind = GEO_SURFACE; }
    CGuid GetGuid() const override;
    const char* GetTypeStr() const override { return "CSurface"; }
    int ReservedA() override { return 0; }
    virtual int ReservedC(int) { return 0; }
    int GetDetail(std::string& text) const override;
    int GetBref(std::string& text) const override;
    int PrintBrief() const;
    int PrintDetail() const;

    int m_iSurfType = 1;  // 1 plane, 2 ruled
    int m_iType = 1;      // 1 ordinary, 2 embedded into a volume
    double m_dNormal[3] = {1, 0, 0};
    IdList m_vLineLoopID, m_vSurfaceLoopID, m_vVolumeID;
    IdList m_vHardPointID, m_vHardLineID;
};

class CSurfaceLoop : public CGeoForm {
public:
    CSurfaceLoop() { m_iKind = GEO_SURFACE_LOOP; }
    CGuid GetGuid() const override;
    const char* GetTypeStr() const override { return "CSurfaceLoop"; }
    int ReservedA() override { return 0; }
    virtual int ReservedC(int) { return 0; }
    int GetDetail(std::string& text) const override;
    int GetBref(std::string& text) const override;
    int PrintBrief() const;
    int PrintDetail() const;

    IdList m_vLineLoopID, m_vSurfaceID, m_vVolumeID;
};

class CVolume : public CGeoForm {
public:
    CVolume() { m_iKind = GEO_VOLUME; }
    CGuid GetGuid() const override;
    const char* GetTypeStr() const override { return "CVolume"; }
    int ReservedA() override { return 0; }
    virtual int ReservedC(int) { return 0; }
    int GetDetail(std::string& text) const override;
    int GetBref(std::string& text) const override;
    int PrintBrief() const;
    int PrintDetail() const;

    IdList m_vLineLoopID, m_vSurfaceID, m_vSurfaceLoopID;
    IdList m_vHardPointID, m_vHardLineID, m_vHardSurfaceID;
};

}  // namespace GeoMesh
