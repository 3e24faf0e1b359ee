/*
 * Holds the fixed local topology of six element shapes and the tag operations on elements. The
 * index tables in the unnamed namespace feed one CShapeTopology record per shape; the CElemShape
 * template takes such a record as its argument and answers its topology calls from it, so a
 * changed table row changes each class built on it. The tag functions share the default tag and
 * look up the current model through ModelHost() at each call. CElemParN's constructor is the one
 * place here that throws.
 */
#include "runtime/model/elements.h"

#include <stdexcept>

#include "runtime/model/model.h"
#include "runtime/model/model_host.h"

namespace DemV {

int CVirtualElem::m_iDefaultTag = 0;

namespace {

// Hexahedron: bottom 0-1-2-3, top 4-5-6-7 with node 4 above node 0.
const int kHex8Edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                               {6, 7}, {7, 4}, {5, 1}, {2, 6}, {7, 3}, {0, 4}};
// Seen from outside the element, each face runs anticlockwise, provided 0-1-2-3 runs anticlockwise
// seen from the top.
const int kHex8Faces[6][4] = {{3, 2, 1, 0}, {4, 5, 6, 7}, {1, 2, 6, 5},
                              {0, 4, 7, 3}, {0, 1, 5, 4}, {2, 3, 7, 6}};
// Entry k is the edge joining the face's nodes k and k+1, the last wrapping to the first. Face 2
// is 1-2-6-5, so its edges are 1 (1-2), 9 (2-6), 5 (5-6) and 8 (5-1). Reordering a face means
// reordering its row here.
const int kHex8FaceEdges[6][4] = {{2, 1, 0, 3},   {4, 5, 6, 7},  {1, 9, 5, 8},
                                  {11, 7, 10, 3}, {0, 8, 4, 11}, {2, 10, 6, 9}};
const unsigned kHex8FaceVerts[6] = {4, 4, 4, 4, 4, 4};

const int kTet4Edges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
const int kTet4Faces[4][4] = {{1, 0, 2, -1}, {0, 1, 3, -1}, {1, 2, 3, -1}, {2, 0, 3, -1}};
// The same pairing as for the hexahedron, with -1 in the fourth slot.
const int kTet4FaceEdges[4][4] = {{0, 2, 1, -1}, {0, 4, 3, -1}, {1, 5, 4, -1}, {2, 3, 5, -1}};
const unsigned kTet4FaceVerts[4] = {3, 3, 3, 3};

const int kWedge6Edges[9][2] = {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}};
const int kWedge6Faces[5][4] = {{1, 0, 2, -1}, {3, 4, 5, -1}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
const int kWedge6FaceEdges[5][4] = {{0, 2, 1, -1}, {3, 4, 5, -1}, {0, 7, 3, 6}, {1, 8, 4, 7}, {2, 6, 5, 8}};
const unsigned kWedge6FaceVerts[5] = {3, 3, 4, 4, 4};

const int kQuad4Edges[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
const int kQuad4Faces[1][4] = {{0, 1, 2, 3}};
const int kQuad4FaceEdges[1][4] = {{0, 1, 2, 3}};
const unsigned kQuad4FaceVerts[1] = {4};

const int kTri3Edges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
const int kTri3Faces[1][4] = {{0, 1, 2, -1}};
const int kTri3FaceEdges[1][4] = {{0, 1, 2, -1}};
const unsigned kTri3FaceVerts[1] = {3};

const int kBar2Edges[1][2] = {{0, 1}};

}  // namespace

//                                       type dim nodes faces edges patran
const CShapeTopology g_oHex8Topology = {
    0, 3, 8, 6, 12, 8, kHex8Edges, kHex8Faces, kHex8FaceEdges, kHex8FaceVerts, true, 6};
const CShapeTopology g_oTet4Topology = {
    1, 3, 4, 4, 6, 5, kTet4Edges, kTet4Faces, kTet4FaceEdges, kTet4FaceVerts, true, 4};
const CShapeTopology g_oWedge6Topology = {
    2, 3, 6, 5, 9, 7, kWedge6Edges, kWedge6Faces, kWedge6FaceEdges, kWedge6FaceVerts, true, 5};
// With the face flag false, the four bounds are rows of the edge table with two nodes each.
const CShapeTopology g_oQuad4Topology = {
    4, 2, 4, 1, 4, 4, kQuad4Edges, kQuad4Faces, kQuad4FaceEdges, kQuad4FaceVerts, false, 4};
const CShapeTopology g_oTri3Topology = {
    3, 2, 3, 1, 3, 3, kTri3Edges, kTri3Faces, kTri3FaceEdges, kTri3FaceVerts, false, 3};
// Patran's bar shape is 2.
const CShapeTopology g_oBar2Topology = {5, 1, 2, 0, 1, 2, kBar2Edges, nullptr, nullptr, nullptr, false, 0};

CElemParN::CElemParN(int n) {
    // Tested before the narrowing to one byte, where 257 would become 1.
    if (n < 1 || n > 8) throw std::invalid_argument("CElemParN: particle count must lie between 1 and 8.");
    m_nCount = static_cast<std::uint8_t>(n);
}

int CVirtualElem::SetDefaultTag(const char* name) {
    ZOzi* model = ModelHost().m_pModel;
    if (!model) return m_iDefaultTag;
    return model->SetTag(name);
}

int CVirtualElem::SetTag(const char* name) {
    const int previous = m_iTag;
    // Without a model the tag keeps its value, so the result equals the current tag.
    if (ZOzi* model = ModelHost().m_pModel) m_iTag = model->AddTag(name);
    return previous;
}

void CVirtualElem::SetTag(unsigned index) {
    ZOzi* model = ModelHost().m_pModel;
    if (!model) return;
    // With three tags, 0 to 2 are accepted; 3 leaves the tag as it was.
    if (index < model->GetTagCount())
        m_iTag = static_cast<int>(index);
    else
        ModelOutputText("Tag index exceeds upper bound.\r\n");
}

}  // namespace DemV
