// The geometry store: one per process (GeoModel()), touched only on the script engine thread.
// Three settings and six entity vectors with dense 1-based IDs and two-way adjacency. Creators
// return the new or reused ID, or -1 after an error box with the store unchanged by a refused
// check. The document close calls ResetToLoadState, so the next document starts empty with the
// default settings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "meshing/geometry/geo_entities.h"
#include "meshing/geometry/geo_support.h"

struct CDrawLine;
struct CDrawPoint;

class CGeoModel {
public:
    CGeoModel() = default;

    double Tol = 1e-6;
    unsigned char IfMerge = 1;
    unsigned char IfGeoShowAuto = 1;

    std::vector<GeoMesh::CPoint> m_vPoints;
    std::vector<GeoMesh::CLine> m_vLines;
    std::vector<GeoMesh::CLineLoop> m_vLineLoops;
    std::vector<GeoMesh::CSurface> m_vSurfaces;
    std::vector<GeoMesh::CSurfaceLoop> m_vSurfaceLoops;
    std::vector<GeoMesh::CVolume> m_vVolumes;

    // Settings and dumps.
    int GetValue(const char* key, double* value);
    int SetValue(const char* key, double value);
    int PrintInfoBrief();
    int PrintInfoDetail();
    // Empties the six vectors, keeps the settings.
    int Clear();
    // Empty store with the default settings.
    void ResetToLoadState();

    // Points and curves.
    int GenPoint(double x, double y, double z, double size);
    int GenLine(int i, int j);
    int GenCurvedLine(GeoMesh::IdList ids, int kind);
    int GenLineByCoord(double x1, double y1, double z1, double x2, double y2, double z2, double size1,
                       double size2);
    int GenArc(int s, int c, int e);
    int GenArcByCoord(const double S[3], const double C[3], const double E[3], double size);
    int GenElliArc(int s, int c, int m, int e);

    // Line loops, surfaces, surface loops and volumes.
    int GenLineLoop(GeoMesh::IdList lines);
    int AddLineLoop(const GeoMesh::IdList& lines);
    // A new line loop of the lines with its point list as given (no checks, no merge search).
    int AddLineLoop(const GeoMesh::IdList& lines, const GeoMesh::IdList& points);
    int GenPlaneSurface(GeoMesh::IdList loops, int group);
    int AddSurface(const GeoMesh::IdList& loops);
    int GenSurface(GeoMesh::IdList loops, int group, int surfType);
    int GenSurfaceLoop(GeoMesh::IdList surfaces);
    int GenSurfaceLoopByBox(double x1, double x2, double y1, double y2, double z1, double z2);
    int GenVolume(GeoMesh::IdList surfaceLoops, int group);

    // Circles, ellipses, rectangles and polygons.
    int GenCircleByPoints(const double c[3], const double p1[3], const double p2[3], const double p3[3],
                          const double p4[3], double radius, double size);
    int GenCircle(double cx, double cy, double cz, double r, double size);
    int GenCircleByNormal(double cx, double cy, double cz, double r, double size, double nx, double ny,
                          double nz);
    int GenCircleByDip(double cx, double cy, double cz, double r, double size, double dipDir,
                       double dipAngle);
    int GenCircleS(double cx, double cy, double cz, double r, double size, int group);
    int GenCircleSByNormal(double cx, double cy, double cz, double r, double size, int group, double nx,
                           double ny, double nz);
    int GenCircleSByDip(double cx, double cy, double cz, double r, double size, int group, double dipDir,
                        double dipAngle);
    int GenEllipse(int centreId, double a, double b, double ax, double ay, double az, double size);
    int GenEllipseS(int centreId, double a, double b, double ax, double ay, double az, double size,
                    int group);
    int GenRandomCircleS(int count, const double xr[2], const double yr[2], const double zr[2],
                         const std::string& radType, const double rad[2], const std::string& dipDirType,
                         const double dipDir[2], const std::string& dipAngleType, const double dipAngle[2],
                         double size, int group);
    int GenRect(double x1, double y1, double z1, double x2, double y2, double z2, double size);
    int GenRectS(double x1, double y1, double z1, double x2, double y2, double z2, double size, int group);
    int GenPloygen(std::vector<GeoMesh::double4> corners);
    int GenPloygenS(std::vector<GeoMesh::double4> corners, int group);

    // Primitive solids: the surface form returns the surface loop, the V form the volume.
    int GenBall(double cx, double cy, double cz, double r, double size, int group);
    int GenBallV(double cx, double cy, double cz, double r, double size, int group);
    int GenBrick(double x1, double y1, double z1, double x2, double y2, double z2, double size, int group);
    int GenBrickV(double x1, double y1, double z1, double x2, double y2, double z2, double size, int group);
    int GenCylinder(double x1, double y1, double z1, double x2, double y2, double z2, double r1, double r2,
                    double size1, double size2, int group);
    int GenCylinderV(double x1, double y1, double z1, double x2, double y2, double z2, double r1, double r2,
                     double size1, double size2, int group);
    int GenEllipSoid(double cx, double cy, double cz, double a, double b, double c, double size, int group,
                     double ax, double ay, double az);
    int GenEllipSoidV(double cx, double cy, double cz, double a, double b, double c, double size, int group,
                      double ax, double ay, double az);

    // Embedded entities.
    int SetHardPointToFace(int point, int surface);
    int SetHardLineToFace(int line, int surface);
    int SetHardPointToVol(int point, int volume);
    int SetHardLineToVol(int line, int volume);
    int SetHardSurfToVol(int surface, int volume);

    // Queries and setters.
    int GetID(const char* kind, const double point[3]);
    int SetSize(const char* kind, double size, int id1, int id2);
    int SetGroup(const char* kind, int group, int id1, int id2);
    int SetGroupAuto(const char* kind, int first);

    // Deletion: code 1 point ... 6 volume, 7 nothing.
    int Delete(int code, GeoMesh::IdList ids, int subFlag);
    int DeletePoints(GeoMesh::IdList ids);
    int DeleteLines(GeoMesh::IdList ids, int subFlag);
    int DeleteLineLoops(GeoMesh::IdList ids, int subFlag);
    int DeleteSurfaces(GeoMesh::IdList ids, int subFlag);
    int DeleteSurfaceLoops(GeoMesh::IdList ids, int subFlag);
    int DeleteVolumes(GeoMesh::IdList ids, int subFlag);
    int DeleteByBound(int code, std::vector<GeoMesh::double3> bound, double zoom, int outside);
    int FindLinesByBound(const std::vector<double>& xs, const std::vector<double>& ys, int outside,
                         GeoMesh::IdList& out);

    // Whole-network operations in the XY plane.
    int LineInt(double tol);
    int GenSurfAuto(int topSeg);

    // Display into the document's drawing sets.
    int Draw();
    int DrawClear();
    int Pick(const char* kind, int id1, int id2);

    // Generic access by level: the entity count, and the list of entity `index` (0-based) of
    // level `owner` that holds IDs of level `of` (null for owner == of).
    int Count(int level) const;
    GeoMesh::IdList* List(int owner, int index, int of);
    const GeoMesh::IdList* List(int owner, int index, int of) const;
    GeoMesh::CGeoObj& Entity(int level, int index);
    // The embedded lists of every host that name entities of `level` (points, lines, surfaces).
    std::vector<GeoMesh::IdList*> HardLists(int level);
    bool IsEmbedded(int level, int id);
    // Whoever changes point coordinates in place, or removes points, calls this: the merge
    // search's grid is then rebuilt on its next use.
    void PointsChanged() { m_oPointGrid.Reset(); }
    // Brings the grid up to date with the store, then passes `visit` the index of every point that
    // may lie within Tol of p: those in the cells around p and those outside the grid (every
    // point when p itself is beyond the grid's range).
    void VisitNearPoints(const double p[3], const std::function<void(int)>& visit);

private:
    // Grid of cells of edge Tol over the points, for the merge search of GenPoint: a point closer
    // than Tol lies in one of the 27 cells around the position. Points beyond the grid's integer
    // range (or not finite) are kept apart and always compared. Filled lazily as points appear.
    struct PointGrid {
        double cell = 0;
        std::size_t count = 0;
        std::unordered_map<std::uint64_t, std::vector<int>> cells;
        std::vector<int> outside;
        void Reset() {
            cell = 0;
            count = 0;
            cells.clear();
            outside.clear();
        }
    };
    PointGrid m_oPointGrid;
    // The first point in store order closer than Tol to p, or 0.
    int FindCoincidentPoint(const double p[3]);

    // False after the message at the first ID below 1 or naming no entity of `level` (a line
    // without points counts as none); `word` names the kind ("Point", "Line", ...).
    bool IdsExist(int level, const char* word, const GeoMesh::IdList& ids);
    int Append(int level);
    void Register(int level, int index);
    // Distinct entries of the `of` lists of the parts (of level `level` - 1), first appearance.
    GeoMesh::IdList Closure(int partLevel, const GeoMesh::IdList& parts, int of) const;
    int DeleteLevel(int level, GeoMesh::IdList ids, int subFlag);
    void DrawCurve(std::vector<CDrawLine>& out, int index, const unsigned char rgb[3], const double centre[3],
                   double factor) const;
    void DrawLoopLines(std::vector<CDrawLine>& out, int index, const unsigned char rgb[3],
                       const double centre[3], double factor) const;
    // Every point; every curve unscaled; the loops of every surface and the curves of every volume,
    // each scaled by `factor` about its own centroid.
    void DrawPoints(std::vector<CDrawPoint>& out, const unsigned char rgb[3]) const;
    void DrawLines(std::vector<CDrawLine>& out, const unsigned char rgb[3]) const;
    void DrawSurfaces(std::vector<CDrawLine>& out, const unsigned char rgb[3], double factor) const;
    void DrawVolumes(std::vector<CDrawLine>& out, const unsigned char rgb[3], double factor) const;
    void Centroid(const GeoMesh::IdList& points, double c[3]) const;
    // The first loop of `count` points, each closer than Tol to one of `pts`, made of `lineCount`
    // curves all of `lineKind`; 0 when none.
    int MatchLoopByPoints(const double (*pts)[3], int count, int lineKind, int lineCount) const;
    int CircleArcsLoop(int c, const int p[4]);

    // Transforms, sweeps and gluing (geo_copy.cpp, geo_extrude.cpp, geo_revolve.cpp, geo_glue.cpp).
public:
    // Copy and move scheme for the six kinds; `level` is an EntityLevel. Copies force IfMerge on
    // for their run and restore it on every return; results 1 done, -1 refused.
    int CopyEntities(int level, GeoMesh::IdList ids, double dx, double dy, double dz, int nsize);
    int MoveEntities(int level, GeoMesh::IdList ids, double dx, double dy, double dz);
    int RotateCopyEntities(int level, GeoMesh::IdList ids, double x1, double y1, double z1, double x2,
                           double y2, double z2, double angle, int nsize);
    int RotateMoveEntities(int level, GeoMesh::IdList ids, double x1, double y1, double z1, double x2,
                           double y2, double z2, double angle);
    int MirrorCopyEntities(int level, GeoMesh::IdList ids, double x1, double y1, double z1, double x2,
                           double y2, double z2, double x3, double y3, double z3);
    int MirrorMoveEntities(int level, GeoMesh::IdList ids, double x1, double y1, double z1, double x2,
                           double y2, double z2, double x3, double y3, double z3);
    // The kernels by kind.
    int CopyPoints(GeoMesh::IdList ids, double dx, double dy, double dz, int nsize) {
        return CopyEntities(GeoMesh::LV_POINT, std::move(ids), dx, dy, dz, nsize);
    }
    int CopyLines(GeoMesh::IdList ids, double dx, double dy, double dz, int nsize) {
        return CopyEntities(GeoMesh::LV_LINE, std::move(ids), dx, dy, dz, nsize);
    }
    int CopyLineLoops(GeoMesh::IdList ids, double dx, double dy, double dz, int nsize) {
        return CopyEntities(GeoMesh::LV_LINELOOP, std::move(ids), dx, dy, dz, nsize);
    }
    int CopySurfaces(GeoMesh::IdList ids, double dx, double dy, double dz, int nsize) {
        return CopyEntities(GeoMesh::LV_SURFACE, std::move(ids), dx, dy, dz, nsize);
    }
    int CopySurfaceLoops(GeoMesh::IdList ids, double dx, double dy, double dz, int nsize) {
        return CopyEntities(GeoMesh::LV_SURFACELOOP, std::move(ids), dx, dy, dz, nsize);
    }
    int CopyVolumes(GeoMesh::IdList ids, double dx, double dy, double dz, int nsize) {
        return CopyEntities(GeoMesh::LV_VOLUME, std::move(ids), dx, dy, dz, nsize);
    }
    int MovePoints(GeoMesh::IdList ids, double dx, double dy, double dz) {
        return MoveEntities(GeoMesh::LV_POINT, std::move(ids), dx, dy, dz);
    }
    int MoveLines(GeoMesh::IdList ids, double dx, double dy, double dz) {
        return MoveEntities(GeoMesh::LV_LINE, std::move(ids), dx, dy, dz);
    }
    int MoveLineLoops(GeoMesh::IdList ids, double dx, double dy, double dz) {
        return MoveEntities(GeoMesh::LV_LINELOOP, std::move(ids), dx, dy, dz);
    }
    int MoveSurfaces(GeoMesh::IdList ids, double dx, double dy, double dz) {
        return MoveEntities(GeoMesh::LV_SURFACE, std::move(ids), dx, dy, dz);
    }
    int MoveSurfaceLoops(GeoMesh::IdList ids, double dx, double dy, double dz) {
        return MoveEntities(GeoMesh::LV_SURFACELOOP, std::move(ids), dx, dy, dz);
    }
    int MoveVolumes(GeoMesh::IdList ids, double dx, double dy, double dz) {
        return MoveEntities(GeoMesh::LV_VOLUME, std::move(ids), dx, dy, dz);
    }
    int RotateCopyPoints(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                         double z2, double angle, int nsize) {
        return RotateCopyEntities(GeoMesh::LV_POINT, std::move(ids), x1, y1, z1, x2, y2, z2, angle, nsize);
    }
    int RotateCopyLines(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2, double z2,
                        double angle, int nsize) {
        return RotateCopyEntities(GeoMesh::LV_LINE, std::move(ids), x1, y1, z1, x2, y2, z2, angle, nsize);
    }
    int RotateCopyLineLoops(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                            double z2, double angle, int nsize) {
        return RotateCopyEntities(GeoMesh::LV_LINELOOP, std::move(ids), x1, y1, z1, x2, y2, z2, angle, nsize);
    }
    int RotateCopySurfaces(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                           double z2, double angle, int nsize) {
        return RotateCopyEntities(GeoMesh::LV_SURFACE, std::move(ids), x1, y1, z1, x2, y2, z2, angle, nsize);
    }
    int RotateCopySurfaceLoops(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                               double z2, double angle, int nsize) {
        return RotateCopyEntities(GeoMesh::LV_SURFACELOOP, std::move(ids), x1, y1, z1, x2, y2, z2, angle,
                                  nsize);
    }
    int RotateCopyVolumes(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                          double z2, double angle, int nsize) {
        return RotateCopyEntities(GeoMesh::LV_VOLUME, std::move(ids), x1, y1, z1, x2, y2, z2, angle, nsize);
    }
    int RotateMovePoints(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                         double z2, double angle) {
        return RotateMoveEntities(GeoMesh::LV_POINT, std::move(ids), x1, y1, z1, x2, y2, z2, angle);
    }
    int RotateMoveLines(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2, double z2,
                        double angle) {
        return RotateMoveEntities(GeoMesh::LV_LINE, std::move(ids), x1, y1, z1, x2, y2, z2, angle);
    }
    int RotateMoveLineLoops(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                            double z2, double angle) {
        return RotateMoveEntities(GeoMesh::LV_LINELOOP, std::move(ids), x1, y1, z1, x2, y2, z2, angle);
    }
    int RotateMoveSurfaces(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                           double z2, double angle) {
        return RotateMoveEntities(GeoMesh::LV_SURFACE, std::move(ids), x1, y1, z1, x2, y2, z2, angle);
    }
    int RotateMoveSurfaceLoops(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                               double z2, double angle) {
        return RotateMoveEntities(GeoMesh::LV_SURFACELOOP, std::move(ids), x1, y1, z1, x2, y2, z2, angle);
    }
    int RotateMoveVolumes(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                          double z2, double angle) {
        return RotateMoveEntities(GeoMesh::LV_VOLUME, std::move(ids), x1, y1, z1, x2, y2, z2, angle);
    }
    int MirrorCopyPoints(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                         double z2, double x3, double y3, double z3) {
        return MirrorCopyEntities(GeoMesh::LV_POINT, std::move(ids), x1, y1, z1, x2, y2, z2, x3, y3, z3);
    }
    int MirrorCopyLines(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2, double z2,
                        double x3, double y3, double z3) {
        return MirrorCopyEntities(GeoMesh::LV_LINE, std::move(ids), x1, y1, z1, x2, y2, z2, x3, y3, z3);
    }
    int MirrorCopyLineLoops(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                            double z2, double x3, double y3, double z3) {
        return MirrorCopyEntities(GeoMesh::LV_LINELOOP, std::move(ids), x1, y1, z1, x2, y2, z2, x3, y3, z3);
    }
    int MirrorCopySurfaces(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                           double z2, double x3, double y3, double z3) {
        return MirrorCopyEntities(GeoMesh::LV_SURFACE, std::move(ids), x1, y1, z1, x2, y2, z2, x3, y3, z3);
    }
    int MirrorCopySurfaceLoops(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                               double z2, double x3, double y3, double z3) {
        return MirrorCopyEntities(GeoMesh::LV_SURFACELOOP, std::move(ids), x1, y1, z1, x2, y2, z2, x3, y3,
                                  z3);
    }
    int MirrorCopyVolumes(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                          double z2, double x3, double y3, double z3) {
        return MirrorCopyEntities(GeoMesh::LV_VOLUME, std::move(ids), x1, y1, z1, x2, y2, z2, x3, y3, z3);
    }
    int MirrorMovePoints(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                         double z2, double x3, double y3, double z3) {
        return MirrorMoveEntities(GeoMesh::LV_POINT, std::move(ids), x1, y1, z1, x2, y2, z2, x3, y3, z3);
    }
    int MirrorMoveLines(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2, double z2,
                        double x3, double y3, double z3) {
        return MirrorMoveEntities(GeoMesh::LV_LINE, std::move(ids), x1, y1, z1, x2, y2, z2, x3, y3, z3);
    }
    int MirrorMoveLineLoops(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                            double z2, double x3, double y3, double z3) {
        return MirrorMoveEntities(GeoMesh::LV_LINELOOP, std::move(ids), x1, y1, z1, x2, y2, z2, x3, y3, z3);
    }
    int MirrorMoveSurfaces(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                           double z2, double x3, double y3, double z3) {
        return MirrorMoveEntities(GeoMesh::LV_SURFACE, std::move(ids), x1, y1, z1, x2, y2, z2, x3, y3, z3);
    }
    int MirrorMoveSurfaceLoops(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                               double z2, double x3, double y3, double z3) {
        return MirrorMoveEntities(GeoMesh::LV_SURFACELOOP, std::move(ids), x1, y1, z1, x2, y2, z2, x3, y3,
                                  z3);
    }
    int MirrorMoveVolumes(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                          double z2, double x3, double y3, double z3) {
        return MirrorMoveEntities(GeoMesh::LV_VOLUME, std::move(ids), x1, y1, z1, x2, y2, z2, x3, y3, z3);
    }
    // The cores of the copies, one per kind: the copies of `ids` moved by (dx, dy, dz), turned by
    // `angle` degrees about the axis from A to B, or mirrored in the plane through P1, P2 and P3;
    // the new ids in `out`, in list order. Each copies the distinct children of its entities by
    // the core of the next lower kind first. False for an empty list or a failed child copy.
    bool TranslatedCore(int level, GeoMesh::IdList ids, double dx, double dy, double dz,
                        GeoMesh::IdList& out);
    bool RotatedCore(int level, GeoMesh::IdList ids, GeoMesh::IdList& out, const double A[3],
                     const double B[3], double angle);
    bool MirroredCore(int level, GeoMesh::IdList ids, GeoMesh::IdList& out, const double P1[3],
                      const double P2[3], const double P3[3]);
    bool GenTranslatedPoints(GeoMesh::IdList ids, double dx, double dy, double dz, GeoMesh::IdList& out) {
        return TranslatedCore(GeoMesh::LV_POINT, std::move(ids), dx, dy, dz, out);
    }
    bool GenTranslatedLines(GeoMesh::IdList ids, double dx, double dy, double dz, GeoMesh::IdList& out) {
        return TranslatedCore(GeoMesh::LV_LINE, std::move(ids), dx, dy, dz, out);
    }
    bool GenTranslatedLineLoops(GeoMesh::IdList ids, double dx, double dy, double dz, GeoMesh::IdList& out) {
        return TranslatedCore(GeoMesh::LV_LINELOOP, std::move(ids), dx, dy, dz, out);
    }
    bool GenTranslatedSurfaces(GeoMesh::IdList ids, double dx, double dy, double dz, GeoMesh::IdList& out) {
        return TranslatedCore(GeoMesh::LV_SURFACE, std::move(ids), dx, dy, dz, out);
    }
    bool GenTranslatedSurfaceLoops(GeoMesh::IdList ids, double dx, double dy, double dz,
                                   GeoMesh::IdList& out) {
        return TranslatedCore(GeoMesh::LV_SURFACELOOP, std::move(ids), dx, dy, dz, out);
    }
    bool GenTranslatedVolumes(GeoMesh::IdList ids, double dx, double dy, double dz, GeoMesh::IdList& out) {
        return TranslatedCore(GeoMesh::LV_VOLUME, std::move(ids), dx, dy, dz, out);
    }
    bool GenRotatedPoints(GeoMesh::IdList ids, GeoMesh::IdList& out, const double A[3], const double B[3],
                          double angle) {
        return RotatedCore(GeoMesh::LV_POINT, std::move(ids), out, A, B, angle);
    }
    bool GenRotatedLines(GeoMesh::IdList ids, GeoMesh::IdList& out, const double A[3], const double B[3],
                         double angle) {
        return RotatedCore(GeoMesh::LV_LINE, std::move(ids), out, A, B, angle);
    }
    bool GenRotatedLineLoops(GeoMesh::IdList ids, GeoMesh::IdList& out, const double A[3], const double B[3],
                             double angle) {
        return RotatedCore(GeoMesh::LV_LINELOOP, std::move(ids), out, A, B, angle);
    }
    bool GenRotatedSurfaces(GeoMesh::IdList ids, GeoMesh::IdList& out, const double A[3], const double B[3],
                            double angle) {
        return RotatedCore(GeoMesh::LV_SURFACE, std::move(ids), out, A, B, angle);
    }
    bool GenRotatedSurfaceLoops(GeoMesh::IdList ids, GeoMesh::IdList& out, const double A[3],
                                const double B[3], double angle) {
        return RotatedCore(GeoMesh::LV_SURFACELOOP, std::move(ids), out, A, B, angle);
    }
    bool GenRotatedVolumes(GeoMesh::IdList ids, GeoMesh::IdList& out, const double A[3], const double B[3],
                           double angle) {
        return RotatedCore(GeoMesh::LV_VOLUME, std::move(ids), out, A, B, angle);
    }
    bool GenMirroredPoints(GeoMesh::IdList ids, GeoMesh::IdList& out, const double P1[3], const double P2[3],
                           const double P3[3]) {
        return MirroredCore(GeoMesh::LV_POINT, std::move(ids), out, P1, P2, P3);
    }
    bool GenMirroredLines(GeoMesh::IdList ids, GeoMesh::IdList& out, const double P1[3], const double P2[3],
                          const double P3[3]) {
        return MirroredCore(GeoMesh::LV_LINE, std::move(ids), out, P1, P2, P3);
    }
    bool GenMirroredLineLoops(GeoMesh::IdList ids, GeoMesh::IdList& out, const double P1[3],
                              const double P2[3], const double P3[3]) {
        return MirroredCore(GeoMesh::LV_LINELOOP, std::move(ids), out, P1, P2, P3);
    }
    bool GenMirroredSurfaces(GeoMesh::IdList ids, GeoMesh::IdList& out, const double P1[3],
                             const double P2[3], const double P3[3]) {
        return MirroredCore(GeoMesh::LV_SURFACE, std::move(ids), out, P1, P2, P3);
    }
    bool GenMirroredSurfaceLoops(GeoMesh::IdList ids, GeoMesh::IdList& out, const double P1[3],
                                 const double P2[3], const double P3[3]) {
        return MirroredCore(GeoMesh::LV_SURFACELOOP, std::move(ids), out, P1, P2, P3);
    }
    bool GenMirroredVolumes(GeoMesh::IdList ids, GeoMesh::IdList& out, const double P1[3], const double P2[3],
                            const double P3[3]) {
        return MirroredCore(GeoMesh::LV_VOLUME, std::move(ids), out, P1, P2, P3);
    }
    bool TranslatePointCoords(GeoMesh::IdList ids, double dx, double dy, double dz);
    bool RotatePointCoords(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                           double z2, double angle);
    bool MirrorPointCoords(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                           double z2, double x3, double y3, double z3);

    // Extrusion along a step vector in nsize steps.
    int ExtrudePoints(GeoMesh::IdList ids, double dx, double dy, double dz, int nsize, double fsize);
    int ExtrudeLines(GeoMesh::IdList ids, double dx, double dy, double dz, int nsize, double fsize,
                     int group);
    int ExtrudeLineLoops(GeoMesh::IdList ids, double dx, double dy, double dz, int nsize, double fsize,
                         int group);
    int ExtrudeSurfaces(GeoMesh::IdList ids, double dx, double dy, double dz, int nsize, double fsize);
    int ExtrudeSurfacesWithGroup(GeoMesh::IdList ids, double dx, double dy, double dz, int nsize,
                                 double fsize, int group);

    // Revolution about the axis from (x1, y1, z1) to (x2, y2, z2) in nsize steps of `angle` degrees.
    int RotatePoints(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2, double z2,
                     double angle, int nsize, double fsize);
    int RotateLines(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2, double z2,
                    double angle, int nsize, double fsize, int group);
    int RotateLineLoops(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2, double z2,
                        double angle, int nsize, double fsize, int group);
    int RotateSurfaces(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2, double z2,
                       double angle, int nsize, double fsize);
    int RotateSurfacesWithGroup(GeoMesh::IdList ids, double x1, double y1, double z1, double x2, double y2,
                                double z2, double angle, int nsize, double fsize, int group);

    // Gluing of two surfaces, of every gluable pair of surfaces, of two volumes.
    int GlueSurfaces(int id1, int id2);
    int GlueAllSurfaces();
    int GlueVolumes(int id1, int id2);

    // The point nearest in store order within Tol (distance <= Tol): the first one, or the last one
    // when `last`; 0 when none.
    int FindPointWithin(const double p[3], bool last);
    // The child list of entity `index` of `level` (a line's points, a loop's lines, ...).
    GeoMesh::IdList& ChildList(int level, int index);
    // The first stored entity of `level` whose child list holds the same IDs as `work` (as many
    // entries, every entry of `work` among them); 0 when none or when `work` holds an ID below 1.
    int FindSameChildren(int level, const GeoMesh::IdList& work);

    // File import (geo_import.cpp, geo_import_dxf.cpp): type 1 DXF, 2 STL, 3 block geometry.
    // Each reader checks the whole file before it creates anything, so a refused file changes
    // nothing; 0 when read, -1 after its message. Import returns 0 for the three types.
    int Import(int type, const char* path);
    int ImportDxf(const char* path);
    int ImportStl(const char* path);
    int ImportBlock3D(const char* path);
};

// The store of the process.
CGeoModel& GeoModel();
