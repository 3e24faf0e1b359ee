// Element classes of the runtime model. The model (DemV::ZOzi) owns its elements through the
// pointers of its element array; the kernel library and the meshing plug-in construct them
// directly when they upload a mesh, and the model deletes them in ReleaseElements. Elements own
// nothing; selections, contacts and the topology work area refer to them by index only.
// Each class answers its fixed local topology (edges, faces, edges of faces) from static tables.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace DemV {

class CVirtualElem;
// Makes an element of a class that a plug-in defines (the pyramid), for the model stream reader.
using ElemFactoryFn = CVirtualElem* (*)();

class CVirtualElem {
public:
    // Tag index given to every newly constructed element; process-wide, 0 at start.
    static int m_iDefaultTag;

    int m_iTag;  // index into the model's tag table

    CVirtualElem() : m_iTag(m_iDefaultTag) {}
    CVirtualElem(const CVirtualElem&) = default;
    CVirtualElem& operator=(const CVirtualElem&) = default;

    virtual int GetDim() const = 0;  // 3, 2, 1; 0 for particle elements
    virtual unsigned GetNodeCount() const = 0;
    virtual unsigned GetFaceCount() const = 0;
    virtual unsigned GetFaceVertexCount(int face) const = 0;
    virtual signed char GetType() const = 0;
    virtual unsigned& GetNode(int i) = 0;
    virtual unsigned* GetNode() = 0;
    virtual int GetGroupNo() const = 0;
    virtual unsigned GetVertexCount() const = 0;
    virtual unsigned GetEdgeCount() const = 0;
    virtual int GetEdgeNode(int edge, int k) const = 0;
    virtual int GetFaceEdge(int face, int k) const = 0;
    virtual int GetFaceNodes(int face, int k) const = 0;
    virtual const int* GetFaceNodes(int face) const = 0;  // null for particles and line elements
    virtual unsigned GetFaceNodeCount(int face) const = 0;
    virtual int GetPatranType() const = 0;
    // Elements are deleted through base pointers by the model.
    virtual ~CVirtualElem() = default;

    // Tag operations on the current document's model (ModelHost().m_pModel). Without a current
    // model they change nothing and return the value they would have replaced.
    static int SetDefaultTag(const char* name);  // returns the previous default tag

    // Element record of the model stream (without the type byte); Read returns 0 or 101.
    int Write(std::ostream& out) const;
    int Read(std::istream& in);
    // A new element of the runtime type code, or null for a code no class answers. Codes of
    // plug-in classes are registered once by the plug-in (a second registration is ignored).
    static CVirtualElem* Create(signed char type);
    static void RegisterClass(signed char type, ElemFactoryFn make);
    int SetTag(const char* name);  // returns this element's previous tag
    void SetTag(unsigned index);   // refuses an index beyond the tag table
};

// Base of the solid, shell and line elements.
class CElem : public CVirtualElem {
public:
    int m_iGroup = -1;         // index into the model's group array
    std::uint8_t m_bLive = 1;  // 0: skipped by the exporters

    int GetGroupNo() const override { return m_iGroup; }

    // Boundary entities one dimension down: faces of solids, edges of 2-D elements.
    virtual unsigned GetBoundCount() const = 0;
    virtual unsigned GetBoundNodeCount(int bound) const = 0;
    virtual unsigned GetBoundNodes(int bound, int k) const = 0;
    virtual const int* GetBoundNodes(int bound) const = 0;
};

// Fixed local topology of one element shape.
struct CShapeTopology {
    signed char m_cType;
    int m_iDim;
    unsigned m_nNodes;
    unsigned m_nFaces;
    unsigned m_nEdges;
    int m_iPatran;
    const int (*m_aEdgeNodes)[2];
    const int (*m_aFaceNodes)[4];  // -1 fills the rows of triangles
    const int (*m_aFaceEdges)[4];
    const unsigned* m_aFaceVerts;  // vertices per face
    bool m_bFaceBounds;            // bounds are the faces (solids) or the edges (2-D)
    unsigned m_nBounds;
};

extern const CShapeTopology g_oHex8Topology;
extern const CShapeTopology g_oTet4Topology;
extern const CShapeTopology g_oWedge6Topology;
extern const CShapeTopology g_oQuad4Topology;
extern const CShapeTopology g_oTri3Topology;
extern const CShapeTopology g_oBar2Topology;

// Solid, shell and line element with N nodes and the topology T.
template <unsigned N, const CShapeTopology& T>
class CElemShape : public CElem {
public:
    unsigned m_nNode[N];  // indices into the model's node array

    int GetDim() const override { return T.m_iDim; }
    unsigned GetNodeCount() const override { return N; }
    unsigned GetFaceCount() const override { return T.m_nFaces; }
    unsigned GetFaceVertexCount(int face) const override { return T.m_nFaces ? T.m_aFaceVerts[face] : 0; }
    signed char GetType() const override { return T.m_cType; }
    unsigned& GetNode(int i) override { return m_nNode[i]; }
    unsigned* GetNode() override { return m_nNode; }
    unsigned GetVertexCount() const override { return N; }
    unsigned GetEdgeCount() const override { return T.m_nEdges; }
    int GetEdgeNode(int edge, int k) const override { return T.m_aEdgeNodes[edge][k]; }
    int GetFaceEdge(int face, int k) const override { return T.m_nFaces ? T.m_aFaceEdges[face][k] : 0; }
    int GetFaceNodes(int face, int k) const override { return T.m_nFaces ? T.m_aFaceNodes[face][k] : 0; }
    const int* GetFaceNodes(int face) const override { return T.m_nFaces ? T.m_aFaceNodes[face] : nullptr; }
    unsigned GetFaceNodeCount(int face) const override { return GetFaceVertexCount(face); }
    int GetPatranType() const override { return T.m_iPatran; }

    unsigned GetBoundCount() const override { return T.m_nBounds; }
    unsigned GetBoundNodeCount(int bound) const override {
        if (!T.m_nBounds) return 0;
        return T.m_bFaceBounds ? T.m_aFaceVerts[bound] : 2u;
    }
    unsigned GetBoundNodes(int bound, int k) const override {
        return static_cast<unsigned>(GetBoundNodes(bound)[k]);
    }
    const int* GetBoundNodes(int bound) const override {
        return T.m_bFaceBounds ? T.m_aFaceNodes[bound] : T.m_aEdgeNodes[bound];
    }
};

class CElemHex8 : public CElemShape<8, g_oHex8Topology> {};
class CElemTet4 : public CElemShape<4, g_oTet4Topology> {};
class CElemWedge6 : public CElemShape<6, g_oWedge6Topology> {};
class CElemQuad4 : public CElemShape<4, g_oQuad4Topology> {};
class CElemTri3 : public CElemShape<3, g_oTri3Topology> {};
class CElemBar2 : public CElemShape<2, g_oBar2Topology> {};

// A crack segment: a bar under its own type code.
class CElemSeg2 : public CElemBar2 {
public:
    signed char GetType() const override { return -1; }
};

// Particle elements: up to eight particles, each a node (its centre) with a radius and a group.
class CElemPar : public CVirtualElem {
public:
    int GetDim() const override { return 0; }
    unsigned GetFaceCount() const override { return 0; }
    unsigned GetFaceVertexCount(int) const override { return GetNodeCount(); }
    int GetGroupNo() const override { return -1; }
    unsigned GetVertexCount() const override { return GetNodeCount(); }
    unsigned GetEdgeCount() const override { return 0; }
    int GetEdgeNode(int, int) const override { return 0; }
    int GetFaceEdge(int, int) const override { return 0; }
    int GetFaceNodes(int, int) const override { return 0; }
    const int* GetFaceNodes(int) const override { return nullptr; }
    unsigned GetFaceNodeCount(int) const override { return GetNodeCount(); }
    int GetPatranType() const override { return 0; }

    virtual double* GetRadius() = 0;
    virtual int GetNodeGrpNo(int i) { return GetNodeGrpNo()[i]; }
    virtual int* GetNodeGrpNo() = 0;
    double GetRadius(int i) { return GetRadius()[i]; }
};

// A particle element of a fixed count N with type code C.
template <unsigned N, signed char C>
class CElemParFixed : public CElemPar {
public:
    unsigned m_nNode[N];
    double m_dRadius[N];
    int m_iNodeGrp[N];

    unsigned GetNodeCount() const override { return N; }
    signed char GetType() const override { return C; }
    unsigned& GetNode(int i) override { return m_nNode[i]; }
    unsigned* GetNode() override { return m_nNode; }
    double* GetRadius() override { return m_dRadius; }
    int* GetNodeGrpNo() override { return m_iNodeGrp; }
};

class CElemPar1 : public CElemParFixed<1, 6> {};
class CElemPar2 : public CElemParFixed<2, 7> {};
class CElemPar3 : public CElemParFixed<3, 8> {};
class CElemPar4 : public CElemParFixed<4, 9> {};
class CElemPar5 : public CElemParFixed<5, 10> {};
class CElemPar6 : public CElemParFixed<6, 11> {};
class CElemPar8 : public CElemParFixed<8, 12> {};

// A particle element of 1 to 8 particles; the arrays always hold eight slots.
class CElemParN : public CElemPar {
public:
    std::uint8_t m_nCount;
    unsigned m_nNode[8];
    double m_dRadius[8];
    int m_iNodeGrp[8];

    // Throws std::invalid_argument for a count outside 1..8.
    explicit CElemParN(int n);

    unsigned GetNodeCount() const override { return m_nCount; }
    signed char GetType() const override { return 13; }
    unsigned& GetNode(int i) override { return m_nNode[i]; }
    unsigned* GetNode() override { return m_nNode; }
    double* GetRadius() override { return m_dRadius; }
    int* GetNodeGrpNo() override { return m_iNodeGrp; }
};

}  // namespace DemV
