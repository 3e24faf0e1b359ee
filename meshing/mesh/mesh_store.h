// The meshing plug-in's mesh store: one working mesh of nodes and elements with group and tag
// names, the settings that steer the generators, the node search grid that merges coincident
// nodes, and the host values through which the mesh reaches the runtime model. One store exists
// per process (MeshStore()); every member runs on the script engine thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "meshing/geometry/geo_support.h"

struct IKernelCommon;
struct IKernelIndividual;
class CKorvanDoc;
class CModelView;
namespace DemV {
class ZOzi;
}

namespace GeoMesh {

class CSurfMeshGentor;

struct MeshSelection;

enum ElemType : int {
    ELEM_NONE = 0,
    ELEM_MASS_POINT = 1,
    ELEM_PARTICLE_2D = 2,
    ELEM_PARTICLE_3D = 3,
    ELEM_BAR = 4,
    ELEM_TRIANGLE = 5,
    ELEM_QUAD = 6,
    ELEM_TET = 7,
    ELEM_WEDGE = 8,
    ELEM_PYRAMID = 9,
    ELEM_HEX = 10,
};

// Node count of a store type; 0 for a code outside 1..10.
int ElemNodeCount(int type);

// Group index of an element that belongs to no group (a runtime element of group -1).
inline constexpr std::uint64_t kNoGroup = ~std::uint64_t{0};

struct MeshNode {
    double x = 0, y = 0, z = 0;
    std::vector<int> m_vElemUsers;
};

struct MeshElem {
    int type = ELEM_NONE;
    std::uint64_t tag = 0;
    std::uint64_t group = 0;
    std::vector<int> nodes;
    double radius = -1.0;
    std::vector<int> m_vFaceIds;
    std::vector<int> m_vNeighbourElems;
    std::vector<int> m_vNeighbourFaces;
};

struct MeshFace {
    std::vector<int> owners;
    std::vector<int> localFaces;
    std::vector<int> nodes;
};

class CMeshing {
public:
    double Tol = 1e-6;
    double Size = 1.0;
    bool IfMerge = true;
    std::uint64_t m_iCurTag = 0;
    bool IfMeshShowAuto = true;
    int MeshType2D = 2;
    int MeshType3D = 1;
    double MassPointSize = 0.001;
    bool IfContainPart = true;
    bool m_bStop = false;
    std::vector<MeshNode> m_vNodes;
    std::vector<MeshElem> m_vElems;
    std::vector<std::string> m_vGroupNames;
    std::vector<std::string> m_vTagNames;
    std::vector<MeshFace> m_vFaces;
    double m_dCellSize = -1e20;
    double m_dUpper[3] = {-1e20, -1e20, -1e20};
    double m_dLower[3] = {1e20, 1e20, 1e20};
    std::vector<std::vector<int>> m_vBuckets;
    int m_iCells[3] = {0, 0, 0};
    DemV::ZOzi* m_pModel = nullptr;
    IKernelCommon* m_pCommon = nullptr;
    IKernelIndividual* m_pIndividual = nullptr;
    CKorvanDoc* m_pDoc = nullptr;
    CModelView* m_pView = nullptr;

    // Settings by key ("Tol", "Size", "IfMerge", "MeshType2D", "MeshType3D", "IfMeshShowAuto",
    // "MassPointSize", "IfContainPart"); the flag is ignored. 0, or -1 after a message box.
    int GetValue(const char* key, double& value, int flag);
    int SetValue(const char* key, double value, int flag);
    // The elements of the document's current selection join the named group.
    int SetGroup(const char* name);
    // The named tag becomes current for new elements (and the runtime model's default tag).
    int SetTag(const char* name);
    // Empties nodes, elements, names and the search grid, then writes the empty mesh to the host.
    int Clear();
    // The settings and the store back to their load values, host values kept.
    void ResetToLoadState();

    // Face tables of the types with faces (5 to 10); -1 for other types.
    static int GetElemFaceNum(int type);
    static int GetElemFaceNodeNum(int type, int face);
    static int GetElemFaceNodeLocalID(int type, int face, int k);
    int Refine3DMeshKernel(std::vector<std::uint64_t>& elems);
    int GenRandomParticleByCoordConsiderCollision() { return 0; }

    // Node search grid and stop poll.
    int FormNodeArrayForSearch();
    int CheckCommonNode(double x, double y, double z) const;
    int JUDGE_IF_STOP_GENMESH();

    // Transfer to and from the runtime model.
    int SetMeshToHost();
    int GetMesh();

    // Particle generators.
    int GenRandomParticleByCoord(int total, int type, const std::string& group, const std::string& pattern,
                                 double p1, double p2, const double xr[2], const double yr[2],
                                 const double zr[2]);
    int GenRegularParticleByCoord(int type, const std::string& group, double rad, const double xr[2],
                                  const double yr[2], const double zr[2]);
    int GenParticleSingle(int type, const std::string& group, double rad, double x, double y, double z);
    int GenParticleLine(int type, const std::string& group, int total, double rad, const double p1[3],
                        const double p2[3]);
    int GenCircularParticle(int type, const std::string& group, int total, double ballRad, double circleRad,
                            const double centre[3], const double normal[3]);

    // Bar and brick generators.
    int GenBar(const std::string& group, const double p1[3], const double p2[3], int count);
    int GenBrick2D(const std::string& group, double lx, double ly, int nx, int ny, const double origin[2]);
    int GenBrick3D(const std::string& group, double lx, double ly, double lz, int nx, int ny, int nz,
                   const double origin[3]);

    // Mapped generators; corners are three doubles each.
    int GenQuad(const std::string& group, const double3 corners[4], int nx, int ny, double rx, double ry);
    int GenTri(const std::string& group, const double3 corners[3], int nx, int ny, double rx, double ry);
    int GenHex(const std::string& group, const double3 corners[8], int nx, int ny, int nz, double rx,
               double ry, double rz);
    int GenCurvedTri(const std::string&, int, int, int, double, double, std::vector<int>) { return 0; }

    // Annulus and hollow cylinder; the arrays are working storage (see the generators).
    int GenCircle(const std::string& group, double radIn, double radOut, int nRad, int nCir, double centre[3],
                  double normal[3], double degrees[2]);
    int GenCylinder(const std::string& group, double radIn, double radOut, const double p1[3],
                    const double p2[3], int nRad, int nCir, int nH, double degrees[2]);

    // Mapped quadrilaterals on a line loop of the geometry store.
    int GenParaMesh2D(const std::string& group, int loopId, int nx, int ny, double rx, double ry,
                      std::vector<int> segments);
    int GenCurvedQuad(const std::string& group, int loopId, int nx, int ny, double rx, double ry,
                      std::vector<int> segments);

    // Surface of a point cloud; iType 1 quadrilaterals, else triangles; iMethod 1, 2 or 3.
    int GenSurfMesh(const std::string& group, const std::string& cloudFile, int nx, int ny, int type,
                    int method, bool bExport, const std::string& gridFile);

    // The whole geometry store meshed by the outside mesher and the mesh file read back: fSize is
    // the size of points without their own; iDim the dimension digits (1, 2, 3, 12, 13, 23, 123).
    // 0 once the mesher ran, whatever came of it; -1 when it is missing or cannot be run.
    int GenMesh(double fSize);
    int GenMeshByGmsh(int iDim, const std::string& program, const std::string& base);

    // Mesh import by type: 1 Patran, 2 ANSYS list, 3 FLAC3D, 4 GiD, 5 ABAQUS, 6 Gmsh format 2,
    // 7 Midas, 8 STL, 9 particle file, 10 LS-DYNA keywords; a type outside 1..10 reads nothing
    // and returns 0. Each reader appends the file to the store (node numbers through a table,
    // groups by name, the current tag), or on a refusal shows its message, returns -1 and
    // leaves the store unchanged.
    int ImportGrid(int type, const char* file);
    int ImportGridFromPatran(const char* file);
    int ImportGridFromAnsys(const char* file);
    int ImportGridFromFlac3D(const char* file);
    int ImportGridFromGiD(const char* file);
    int ImportGridFromAbaqus(const char* file);
    int ImportGridFromGmsh(const char* file);
    int ImportGridFromMidas(const char* file);
    int ImportGridFromSTL(const char* file);
    int ImportGridFromSabulo(const char* file);
    int ImportGridFromLSDyna(const char* file);
    // Cuts text at every separator and appends the non-empty pieces; returns 0.
    static int SplitString(const std::string& text, const std::string& separator,
                           std::vector<std::string>& pieces);

    // Mesh export: 1 the element list file (bars, shells, solids), 2 the particle file; 0, or
    // -1 for another type. The writers return 0, or -1 after the open-failure message when the
    // file cannot be created; a store with nothing of their kind writes nothing.
    int ExportGrid(int type, const char* file);
    int ExportGridToAnsysKelmor(const char* file);
    int ExportGridToSabulo(const char* file);

    // Helpers of the generators: the group index of a name (appended when new), one node at a
    // point (merged through the grid when IfMerge is on), one element, and the end step.
    std::uint64_t GroupIndex(const std::string& name);
    int PlaceNode(double x, double y, double z);
    // PlaceNode of each point in order: the node of each.
    std::vector<int> PlaceNodes(const std::vector<double3>& points);
    void AddElem(int type, std::uint64_t group, std::initializer_list<int> nodes);
    int FinishGeneration(bool rebuildGrid = true);

    // Mesh edits of the selected elements (mesh_edit*.cpp). Element lists are ascending store
    // indices, each once. An element-use list holds {element, local node} pairs flattened.
    int FindIndiFaceForElems();
    int FindElemsRelateToNodes();
    int PrintElemFaceInfo();
    int DeleteMesh(int kind);
    int DeleteMeshKernel(const std::vector<std::uint64_t>& elems);
    int DeleteNodes();
    int MergeMesh();
    int ElemTypeCheck2(int kind, int elem) const;
    int SplitMesh(int iType);
    int SplitMeshKernel(const std::vector<std::uint64_t>& elems, int count, int iType);
    int RefineMesh(int sType);
    int Refine2DMeshKernel(std::vector<std::uint64_t>& elems);
    int ExtractMesh(bool erase, bool hasGroup, const std::string& group);
    int ResetGroupByStratum(const char* listFile);
    int ResetGroupByStratumKernel(const std::vector<CSurfMeshGentor>& surfaces,
                                  const std::vector<std::uint64_t>& elems);
    int Reset2DElemByImage(int bands, const char* bitmap);
    int Reset2DElemByImage2(const std::vector<double4>& targets, const char* bitmap);
    int Reset2DElemByImageKernel(int bands, const char* bitmap, const std::vector<std::uint64_t>& elems);
    int Reset2DElemByImageKernel2(const std::vector<double4>& targets, const char* bitmap,
                                  const std::vector<std::uint64_t>& elems);

    // Generation of the store's mesh: every change draws a new number (MarkChanged); both
    // transfers make the store's number and the runtime model's equal.
    std::uint64_t m_uGeneration = 0;
    // The generation last exchanged with the runtime model (by either transfer): the store holds
    // changes never written while m_uGeneration differs from it.
    std::uint64_t m_uSyncedGeneration = 0;
    void MarkChanged();
    // The elements of the document's current selection (mesh_selection.h).
    int SelectElements(MeshSelection& out, unsigned flags = 0);

    // Sweeps of the selected bars, triangles and quadrilaterals into quadrilaterals and solids
    // (mesh_sweep.cpp): along a vector, about an axis, onto a plane, along a polyline path. Each
    // returns 0 when done (also with nothing to sweep), -1 after a message box.
    int ExtrudeMesh(double deltX, double deltY, double deltZ, int TotalSeg, bool EraseFlag);
    int RotaExtrudeMesh(const double point1[3], const double point2[3], double fAngle, int TotalSeg,
                        bool EraseFlag);
    int ProjExtrudeMesh(const double point[3], double normal[3], int TotalSeg, bool EraseFlag);
    int AdvExtrudeMesh(std::vector<double3> path, double fSize, bool EraseFlag, bool CSFlag);

    // Transforms and copies of the selected elements (mesh_transform.cpp); angles in degrees.
    int MoveMesh(double dx, double dy, double dz);
    int RotaMoveMesh(const double p1[3], const double p2[3], double angle);
    int CopyMesh(double dx, double dy, double dz, int n);
    int RotaCopyMesh(const double p1[3], const double p2[3], double angle, int n);
    int Zoom(const double centre[3], double ratio);
    int ZoomAndTorsion(const double p1[3], const double p2[3], double zoom1, double zoom2, double deg1,
                       double deg2);
    int MirrorMesh(const double p1[3], const double p2[3], const double p3[3]);
};

// The process-wide store.
CMeshing& MeshStore();

// The cell of coordinate c on one axis of the node search grid (n cells over lo..hi), unclamped;
// 0 on an axis without extent.
long long GridAxisCell(double c, double lo, double hi, int n);

// Graded split of a distance d into n segments of ratio r: the distance after i segments.
double GradedDistance(double d, int n, double r, int i);

}  // namespace GeoMesh
