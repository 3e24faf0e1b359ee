// The runtime model's five-node pyramid, defined by the meshing plug-in: nodes 0 to 3 the base,
// node 4 the apex, type code 20. The plug-in registers the class with the runtime model's class
// factory when it loads, so the model stream reader and the kernel's mesh upload make pyramids
// through CVirtualElem::Create(20).
#pragma once

#include "runtime/model/elements.h"

namespace DemV {

class __attribute__((visibility("default"))) CUdePyra5 : public CElem {
public:
    static const int m_aiEdgeNodes[8][2];
    static const int m_aiFaceEdges[5][4];
    static const int m_aiFaceNodes[5][4];
    static const char* const m_strTypeString;  // "Pyr5    "

    unsigned m_nNode[5] = {0, 0, 0, 0, 0};

    CUdePyra5() = default;
    CUdePyra5(const CUdePyra5&) = default;
    CUdePyra5& operator=(const CUdePyra5&) = default;
    ~CUdePyra5() override = default;

    int GetDim() const override { return 3; }
    unsigned GetNodeCount() const override { return 5; }
    unsigned GetFaceCount() const override { return 5; }
    unsigned GetFaceVertexCount(int face) const override { return face == 0 ? 4 : 3; }
    signed char GetType() const override { return 20; }
    unsigned& GetNode(int i) override { return m_nNode[i]; }
    unsigned* GetNode() override { return m_nNode; }
    int GetGroupNo() const override { return m_iGroup; }
    unsigned GetVertexCount() const override { return 5; }
    unsigned GetEdgeCount() const override { return 8; }
    int GetEdgeNode(int edge, int k) const override { return m_aiEdgeNodes[edge][k]; }
    int GetFaceEdge(int face, int k) const override { return m_aiFaceEdges[face][k]; }
    int GetFaceNodes(int face, int k) const override { return m_aiFaceNodes[face][k]; }
    const int* GetFaceNodes(int face) const override { return m_aiFaceNodes[face]; }
    unsigned GetFaceNodeCount(int face) const override { return face == 0 ? 4 : 3; }
    int GetPatranType() const override { return 6; }
    unsigned GetBoundCount() const override { return 5; }
    unsigned GetBoundNodeCount(int face) const override { return face == 0 ? 4 : 3; }
    unsigned GetBoundNodes(int face, int k) const override {
        return static_cast<unsigned>(m_aiFaceNodes[face][k]);
    }
    const int* GetBoundNodes(int face) const override { return m_aiFaceNodes[face]; }
};

}  // namespace DemV
