// The runtime model: the one object, held by the model document, through which the kernel
// library, the meshing plug-in, the script bindings, the display and the model files see the same
// mesh and model data. It owns its elements and contacts (through the pointer arrays), its tag
// table and its topology work area. It takes no lock itself: a writer that rewrites the mesh or
// the records holds CModelWriteLock (m_cs1, m_cs2, m_cs3 in this order); the GUI holds
// CModelDrawLock (m_cs1, m_cs2) while it rebuilds or redraws. A result-server lock, where one is
// taken, comes before these; nobody waits for the GUI while holding one of them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/model/elements.h"
#include "runtime/model/model_array.h"
#include "runtime/model/real3.h"
#include "runtime/model/records.h"
#include "runtime/model/selections.h"
#include "runtime/model/stages.h"
#include "runtime/model/topology.h"

namespace DemV {

class CNodeArray : public CModelArray<real3<double>> {
public:
    using CModelArray::CModelArray;
};
// Pointer arrays copy pointers; the model owns and releases the pointees.
class CElemPArray : public CModelArray<CVirtualElem*> {
public:
    using CModelArray::CModelArray;
};
class CGroupArray : public CModelArray<CGroupSet> {
public:
    using CModelArray::CModelArray;
};
class CContactArray : public CModelArray<CSimpleContact*> {
public:
    using CModelArray::CModelArray;
};
class CMatInfoArray : public CModelArray<CMaterialInfo> {
public:
    using CModelArray::CModelArray;
};
class CMatArray : public CModelArray<CBulkMaterial> {
public:
    using CModelArray::CModelArray;
};
class CIntMatArray : public CModelArray<CInterMaterial> {
public:
    using CModelArray::CModelArray;
};
class CContMatArray : public CModelArray<CContactMaterial> {
public:
    using CModelArray::CModelArray;
};
class CNodeGrpArray : public CModelArray<CNodeGroup> {
public:
    using CModelArray::CModelArray;
};
class CSprFGrpArray : public CModelArray<CSpringForceGroup> {
public:
    using CModelArray::CModelArray;
};
class CStageArray : public CModelArray<CCalcStage> {
public:
    using CModelArray::CModelArray;
};
class CTagArray : public CModelArray<CTagInfo> {
public:
    using CModelArray::CModelArray;
};
class CSelArray : public CModelArray<CSelections> {
public:
    using CModelArray::CModelArray;
};

// Three fixed flags of a node copy (x, y, z).
struct bool3 {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t z = 0;
};

// One contact set of the document as the model applies it: kind 0 every face pair is a contact,
// 1 every pair between different groups, 2 pairs between m_iGroupA and m_iGroupB, 3 the listed
// face records of the topology work area.
struct CContactChoice {
    std::uint8_t m_cKind = 255;
    std::int32_t m_iGroupA = -1;
    std::int32_t m_iGroupB = -1;
    std::vector<std::uint32_t> m_aFaces;
};

// Colour range of one result-stream variable.
struct CColorRange {
    double m_dDataMin = 0;
    double m_dDataMax = 0;
    double m_dShowMin = 0;
    double m_dShowMax = 1;
    double m_dScale = 1;  // reciprocal of the shown range
};

// Turns a pick rectangle (normalized device corners) and the view's projection into a selection.
using PickSelFn = void (*)(CSelections& out, double left, double right, double bottom, double top,
                           const double* projection);

// A process-wide number never drawn before (1, 2, ...): the mesh generation of a change.
std::uint64_t NextMeshGeneration();

class ZOzi {
public:
    std::recursive_mutex m_cs1;
    std::recursive_mutex m_cs2;
    std::recursive_mutex m_cs3;
    std::uint8_t m_bSharedGroupsOnly = 1;
    std::uint8_t m_bStoredFlag = 0;
    std::uint8_t m_cFileFlag1 = 0;
    std::uint8_t m_cFileFlag2 = 1;
    std::uint8_t m_cMatConstMode = 0;  // model file: 0 bulk and shear modulus, 1 E and Poisson's ratio
    std::unique_ptr<ZOziAux> m_pAux;   // topology work area; null until first built
    std::int32_t m_nElemNodes = 0;     // element-node occurrences of the last import
    std::int32_t m_nMaxCloneGroup = 0;
    std::int32_t m_nMinElemNodes = 0;
    std::int32_t m_nMaxElemNodes = 0;
    double m_dModelParam = 50.0;
    CNodeArray m_aNodes;
    CElemPArray m_aElems;
    CGroupArray m_aGroups;
    CContactArray m_aContacts;
    CMatInfoArray m_aMatInfo;
    CMatArray m_aMats;
    CIntMatArray m_aIntMats;
    // Number of the mesh last written here by the mesh store (0 at start). Releasing the elements
    // draws a new one, so a model rebuilt by anything else is out of step with the store.
    std::uint64_t m_uMeshGeneration = 0;
    CContMatArray m_aContMats;
    CNodeGrpArray m_aNodeGroups;
    CSprFGrpArray m_aSprFGroups;
    CStageArray m_aStages;
    std::unique_ptr<CTagArray> m_pTags;
    std::unique_ptr<std::map<std::string, int>> m_pTagMap;
    CConditionSet m_oConds;
    double m_dGravity[3] = {};  // set by the model text import
    std::vector<CConstrainSet> m_aConstrainSets;
    std::vector<CLoadSet> m_aForceSets;
    std::vector<CLoadSet> m_aPressureSets;
    std::uint64_t m_nKeptWord = 0;
    double m_dKeptValue = 0;

    // Dynamic-result stream state, filled and read by the model document.
    std::FILE* m_pMsrFile = nullptr;  // closed with the elements (ReleaseElements)
    std::string m_strMsrPath;
    char m_szMsrVersion[8] = {};
    std::uint64_t m_nMsrHeaderLen = 0;
    std::uint64_t m_nMsrElems = 0;
    std::uint64_t m_nMsrFrameSize = 0;  // 0 when the stream does not give it
    std::uint64_t m_nMsrFrames = 0;
    std::uint32_t m_nMsrValueSize = 0;
    std::uint32_t m_nMsrValuesPerElem = 0;
    std::uint32_t m_nMsrVars = 0;
    std::uint32_t m_nMsrElemBytes = 0;
    std::vector<std::string> m_aMsrVarNames;
    std::vector<char> m_aMsrVarTypes;
    std::vector<std::uint8_t> m_aMsrVarCounts;
    std::vector<std::uint16_t> m_aMsrVarOffsets;
    std::vector<CColorRange> m_aMsrVarRanges;

    PickSelFn m_pfnPickSel = nullptr;

    ZOzi();
    virtual ~ZOzi();
    ZOzi(const ZOzi&) = delete;
    ZOzi& operator=(const ZOzi&) = delete;

    // Topology work area (see topology.h); each returns 0 and changes only the work area.
    virtual int FindIdenticalNodes(ZOziAux& aux);
    virtual int FindIdenticalFacesByGrp(ZOziAux& aux);
    virtual int RefreshIdenticalFacesByGrp_del(ZOziAux& aux);
    virtual int RefreshIdenticalFacesByVisibility(ZOziAux& aux);
    int GenFacesByVisibility(ZOziAux& aux);
    int GenFacesByDifGrp(ZOziAux& aux);
    // Returns the number of elements wholly on one side of the section, or 0 without a section.
    int FindElemCut(ZOziAux& aux);

    // Geometric selection queries (selection_queries.cpp): a new selection of nodes, faces or
    // elements, or interface indices appended to out, of every candidate whose tested point or
    // points lie in the shape; degenerate shapes give an empty selection. A trailing group of
    // the M members and of the sphere members matches exactly; the group of SelectBoxElems and
    // SelectCylinderElems, and of the node members without M, lets -1 match every element. The
    // members with two groups walk the topology face list (none without a work area).
    CSelections SelectNearNodes(double x, double y, double z) const;
    CSelections SelectNearNodesM(double x, double y, double z, int group) const;
    CSelections SelectNearNodes(double x, double y, double z, int group) const;
    CSelections SelectBoxNodes(double x0, double x1, double y0, double y1, double z0, double z1) const;
    CSelections SelectBoxNodesM(double x0, double x1, double y0, double y1, double z0, double z1,
                                int group) const;
    CSelections SelectBoxNodes(double x0, double x1, double y0, double y1, double z0, double z1,
                               int group) const;
    // Rectangles are in projected coordinates of the column-major matrix (projection x model view).
    CSelections SelectBoxNodes(double left, double right, double bottom, double top,
                               const double* matrix) const;
    CSelections SelectBoxNodesM(double left, double right, double bottom, double top, const double* matrix,
                                int group) const;
    CSelections SelectBoxNodes(double left, double right, double bottom, double top, const double* matrix,
                               int group) const;
    CSelections SelectBoxFaces(double left, double right, double bottom, double top,
                               const double* matrix) const;
    CSelections SelectBoxFaces(double left, double right, double bottom, double top, const double* matrix,
                               int g1, int g2) const;
    int SelectBoxInterfaces(double left, double right, double bottom, double top, const double* matrix,
                            int g1, int g2, std::vector<std::uint32_t>& out) const;
    CSelections SelectBoxFaces(double x0, double x1, double y0, double y1, double z0, double z1) const;
    CSelections SelectBoxFaces(double x0, double x1, double y0, double y1, double z0, double z1, int g1,
                               int g2) const;
    int SelectBoxInterfaces(double x0, double x1, double y0, double y1, double z0, double z1, int g1, int g2,
                            std::vector<std::uint32_t>& out) const;
    CSelections SelectBoxElems(double left, double right, double bottom, double top, const double* matrix,
                               int group) const;
    CSelections SelectBoxElems(double x0, double x1, double y0, double y1, double z0, double z1,
                               int group) const;
    CSelections SelectSphereNodes(double x, double y, double z, double r1, double r2) const;
    CSelections SelectSphereNodes(double x, double y, double z, double r1, double r2, int group) const;
    CSelections SelectSphereFaces(double x, double y, double z, double r1, double r2) const;
    CSelections SelectSphereFaces(double x, double y, double z, double r1, double r2, int g1, int g2) const;
    CSelections SelectSphereElems(double x, double y, double z, double r1, double r2) const;
    CSelections SelectSphereElems(double x, double y, double z, double r1, double r2, int group) const;
    CSelections SelectCylinderNodes(double x1, double y1, double z1, double x2, double y2, double z2,
                                    double r1, double r2) const;
    CSelections SelectCylinderNodesM(double x1, double y1, double z1, double x2, double y2, double z2,
                                     double r1, double r2, int group) const;
    CSelections SelectCylinderNodes(double x1, double y1, double z1, double x2, double y2, double z2,
                                    double r1, double r2, int group) const;
    CSelections SelectCylinderFaces(double x1, double y1, double z1, double x2, double y2, double z2,
                                    double r1, double r2) const;
    CSelections SelectCylinderFaces(double x1, double y1, double z1, double x2, double y2, double z2,
                                    double r1, double r2, int g1, int g2) const;
    int SelectCylinderInterfaces(double x1, double y1, double z1, double x2, double y2, double z2, double r1,
                                 double r2, int g1, int g2, std::vector<std::uint32_t>& out) const;
    CSelections SelectCylinderElems(double x1, double y1, double z1, double x2, double y2, double z2,
                                    double r1, double r2) const;
    CSelections SelectCylinderElems(double x1, double y1, double z1, double x2, double y2, double z2,
                                    double r1, double r2, int group) const;
    // Side: true the points with n . (P - P0) > 0, false those below; the tolerance members the
    // points within that distance of the plane.
    CSelections SelectPlaneNodes(double x, double y, double z, double nx, double ny, double nz,
                                 bool side) const;
    CSelections SelectPlaneFaces(double x, double y, double z, double nx, double ny, double nz,
                                 bool side) const;
    CSelections SelectPlaneElems(double x, double y, double z, double nx, double ny, double nz,
                                 bool side) const;
    CSelections SelectPlaneNodes(double x, double y, double z, double nx, double ny, double nz,
                                 double tolerance) const;
    CSelections SelectPlaneFaces(double x, double y, double z, double nx, double ny, double nz,
                                 double tolerance) const;
    CSelections SelectPlaneElems(double x, double y, double z, double nx, double ny, double nz,
                                 double tolerance) const;

    // Gmsh ASCII mesh format 2 (mesh_imports.cpp): the mesh replaces the model's nodes, elements
    // and groups, groups from the physical tags. Mix keeps triangles, quadrilaterals, tetrahedra,
    // hexahedra and prisms, 2D the first two, 3D the last three. 0 when read; 1 after "网格格式不对。"
    // for a file out of format, the model unchanged. ImportGmsh gives the model a fresh topology
    // work area first and reads as Mix.
    int ImportGmsh(const char* path);
    virtual int ImportGmshMix(const char* path);
    virtual int ImportGmsh2D(const char* path);
    virtual int ImportGmsh3D(const char* path);

    // File imports (file_imports.cpp). Each replaces the model's nodes, elements and groups
    // (contacts, node groups and spring-force groups go with the former mesh) and rebuilds the
    // given topology work area, or a fresh one of the model's own for the forms without it. A
    // refused file changes nothing. Results: 0 read; 402 a format error, a node number the file
    // does not define, or no element; and as each names below.
    // ANSYS qdat text: 1 after "Unsupported shape ..." for a shell of neither 3 nor 4 corners;
    // solids of other corner counts are reported and skipped.
    int ImportAnsysQdat(const char* path);
    virtual int ImportAnsysQdat(const char* path, ZOziAux& aux);
    // ANSYS element list: 1 after "Unsupported shape ..." for a corner count without a class.
    int ImportAnsysMesh(const char* path);
    virtual int ImportAnsysMesh(const char* path, ZOziAux& aux);
    // Patran neutral file, every element in one group numbered group: 1 for a shape other than
    // tetrahedron, prism and hexahedron; 2 for a node count that does not fit the shape.
    int ImportPatranMesh(const char* path, int group);
    virtual int ImportPatranMesh(const char* path, ZOziAux& aux, int group);
    // GiD text mesh of MESH blocks: groups by material number ("Default Mat" for 0, "Mat m").
    int ImportGidMesh(const char* path);
    virtual int ImportGidMesh(const char* path, ZOziAux& aux);
    // Particle file: eight particles to an element, the rest in one; groups in order of first
    // appearance appended after the model's groups. 0 read, 1 refused after "Unknown format.".
    int ImportParFile(const char* path);
    // Model text of the GiD problem type ("GiD Interface for QARN", "2.00"): gravity, materials
    // (groups, material names and bulk materials 0..N replaced), nodes, solid elements and the
    // stages (replaced), whose constraint, force and pressure lines append named sets to the
    // model's. flag receives the header flag. 0 read; 1 for other first two lines (no message);
    // 402 after "Error importing mesh.\n" for a cut or malformed text, an undefined node, a group
    // beyond the materials or a shape code other than 0, 1, 2, and 402 without elements.
    int ImportModelText(const char* path, bool& flag);
    virtual int ImportModelText(const char* path, ZOziAux& aux, bool& flag);

    // Exports (mesh_exports.cpp); 0 written, 1 when the file cannot be written completely or,
    // for the result writers, the open result stream lacks the step, the elements or the 15
    // variables they read. The Patran files and the GiD post mesh give every element with a
    // dimension (the Patran files: every live one) its own node copies, numbered from 1 in element
    // order; element numbers are array positions + 1. The force overload indexes its three
    // arrays by copy number - 1 (null arrays write no packet).
    virtual int ExportPatranMesh(const char* path);
    virtual int ExportPatranMesh(const char* path, real3<double>* forces, bool3* fixed,
                                 real3<double>* values);
    virtual int ExportPatranResults(const char* dispPath, const char* stressPath, long long step);
    virtual int ExportGidPostMesh(const char* path);
    virtual int ExportGidMesh(const char* path);
    // GiD post results of every frame of the open stream on the post mesh's node copies.
    virtual int OutputGidPost(const char* path, ZOziAux& aux, bool disp, bool strain, bool stress);

    // Clone nodes and contacts (clone_contacts.cpp), rebuilt from a work area that describes the
    // current mesh; each replaces the contacts, node groups and spring-force groups as a whole
    // and returns 0. SetAllCloneNodes glues every node (with m_bSharedGroupsOnly, only nodes of
    // more than one element); SetAllContacts makes every face pair a contact; SetContacts glues
    // the pairs whose flag is set and makes the others contacts; SetContactsByTwoGrp makes
    // contacts between two groups (inside one when equal) and glues the rest. The forms without
    // a work area, and ApplyCloneNodesAndContacts, use the model's own (built when missing).
    int SetAllCloneNodes(ZOziAux& aux);
    int SetAllContacts(ZOziAux& aux);
    int SetContacts(std::vector<bool>& glue, ZOziAux& aux);
    int SetContactsByTwoGrp(ZOziAux& aux, int groupA, int groupB);
    int SetAllCloneNodes();
    int SetAllContacts();
    // No sets: clone nodes only; a set of kind 0: every pair a contact; otherwise every pair is
    // glued but those the sets name (a kind-1 set after a kind-1 or kind-2 set is passed over).
    int ApplyCloneNodesAndContacts(const std::vector<CContactChoice>& sets);
    ZOziAux& OwnWorkArea();

    // The model file of the separate calculation program (model_file.cpp): count width w (1, 2
    // or 4) and the precision flag d. 0 written; 1 for another width or after "Error in contact
    // material ..." for a contact material that names no contact (the file then ends after the
    // contact materials); 2 when a stage's group or material index does not fit the file's 16
    // bits (the stage section is then not written). The caller tests the stream.
    int OutputModelV(std::ostream& stream, int w, bool d);
    void WriteGlobalNodes(std::ostream& stream, bool d) const;
    void WriteElemsV(std::ostream& stream, unsigned w) const;
    int WriteStagesV(std::ostream& stream);

    // Deletes every element (contact) object and empties the array.
    void ReleaseElements();
    // The elements were changed in place (appended): a new mesh generation, the result stream
    // closed, as after ReleaseElements.
    void NoteElementsChanged();
    void ReleaseContacts();
    // ReleaseContacts, and the node groups and spring-force groups (which name elements) emptied,
    // the clone group count back to 0.
    void ReleaseJoins();

    // Element tags. A null name stands for string 107 ("General").
    int SetDefaultTag(const char* name);      // SetTag(name)
    int SetTag(const char* name);             // makes the tag (new or known) the default; previous default
    int AddTag(const char* name);             // index of the tag, added when new; default unchanged
    int GetTagIndex() const;                  // the default tag
    int GetTagIndex(const char* name) const;  // -1 for an unknown name
    // Throw std::out_of_range for an unknown index or name.
    CTagInfo& GetTagInfo(int index);
    CTagInfo& GetTagInfo(const char* name);
    std::size_t GetTagCount() const { return m_pTags->size(); }

    // Calculation stages. Signed counts are converted to unsigned.
    void AddStage(unsigned first, unsigned steps, double time, double ratio, bool flag);
    void AddStage(int first, int steps, double time, double ratio, bool flag);
    void AddStage(unsigned steps, double ratio, bool flag);
    void AddStage(int steps, double ratio, bool flag);
    void AddStage(double time, double ratio, bool flag);
    // Removes stage i; an index at or beyond the stage count changes nothing.
    void DeleteStage(int i);
    unsigned GetStageCount() const { return static_cast<unsigned>(m_aStages.size()); }

    // The model stream of the model document. Read fills an empty model: 0 read; 1 an element
    // kind this build does not know; 101 a damaged stream (a bad end byte, a count or an index
    // beyond what the stream or the model holds, a truncated record). The version is the
    // document's and is not used. Read sets CVirtualElem::m_iDefaultTag from the stream.
    int Write(std::ostream& out) const;
    int Read(int version, std::istream& in);
    int WriteStaticData(std::ostream& out) const;
    int ReadStaticData(int version, std::istream& in);
    // Exchanges every record that the model stream holds (and the work area) with other's.
    void SwapModel(ZOzi& other);

    std::string GetMsrPath() const { return m_strMsrPath; }
    // The result-stream path with its last four characters replaced by ".snf".
    std::string GetSniffPath() const;

private:
    int FindOrAppendTag(const std::string& name);
    CSelections SelectNearNodesIn(double x, double y, double z, std::optional<int> group) const;
};

// How many model locks the calling thread holds through the lock classes below. A thread
// that holds one never waits for the GUI: message boxes raised under it are queued.
int& ModelLockDepth();

// Writer's lock: all three sections in order, released in reverse.
class CModelWriteLock {
public:
    explicit CModelWriteLock(ZOzi& model) : m_l1(model.m_cs1), m_l2(model.m_cs2), m_l3(model.m_cs3) {
        ++ModelLockDepth();
    }
    ~CModelWriteLock() { --ModelLockDepth(); }

private:
    std::lock_guard<std::recursive_mutex> m_l1, m_l2, m_l3;
};

// Display lock of the GUI: the first two sections in order.
class CModelDrawLock {
public:
    explicit CModelDrawLock(ZOzi& model) : m_l1(model.m_cs1), m_l2(model.m_cs2) { ++ModelLockDepth(); }
    ~CModelDrawLock() { --ModelLockDepth(); }

private:
    std::lock_guard<std::recursive_mutex> m_l1, m_l2;
};

}  // namespace DemV
