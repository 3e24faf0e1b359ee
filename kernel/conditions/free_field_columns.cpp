// Corner columns between two free-field strips of different directions in a 3-D model: one
// hexahedron per corner pair of strip elements, beyond both strips, whose levels of four nodes
// move as one and which drives the free side faces of both strip elements.
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/conditions/free_field.h"
#include "kernel/core/host_output.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/setup/mesh_import.h"

namespace {

// The driven faces of two records meet at one corner: the same driven element, or faces that
// share exactly two nodes.
bool Driven_Faces_Meet(const FreeFieldColumn& r, const FreeFieldColumn& q) {
    if (r.DrivenElem == q.DrivenElem) return true;
    const ElemFace& a = r.DrivenElem->Faces[r.DrivenFace];
    const ElemFace& b = q.DrivenElem->Faces[q.DrivenFace];
    int shared = 0;
    for (int32_t i = 0; i < a.NodeCount; ++i)
        for (int32_t j = 0; j < b.NodeCount; ++j)
            if (r.DrivenElem->NodeIds[a.Nodes[i]] == q.DrivenElem->NodeIds[b.Nodes[j]]) ++shared;
    return shared == 2;
}

const double* Driven_Normal(const FreeFieldColumn& r) {
    return r.DrivenElem->Faces[r.DrivenFace].Normal();
}

// The free four-node face of a strip element that faces the corner: perpendicular to its own
// driven face and pointing the way the other strip's driven face points. False when there is
// none, or (after the message) when its normal lies along no axis.
bool Find_Side_Face(const BlockElement* e, const double* own, const double* other, int32_t& face, int& axis) {
    for (int32_t f = 0; f < e->TotalFace; ++f) {
        const ElemFace& side = e->Faces[f];
        if (side.NeighborElem || side.NeighborFace != -1 || side.NodeCount != 4) continue;
        const double* n = side.Normal();
        if (!(std::fabs(Dot3(n, own)) < 0.01 && Dot3(n, other) > 0.99)) continue;
        face = f;
        for (axis = 0; axis < 3; ++axis)
            if (std::fabs(n[axis]) > 0.9) return true;
        Kernel_MessageBox(
            Kernel_Tr("The direction of the column free field is parallel to no coordinate axis!",
                      "column自由场的方向与任何一个坐标系不平行!"));
        return false;
    }
    return false;
}

struct CornerPair {
    BlockElement* a;
    BlockElement* b;
    int32_t faceA, faceB;
    int axisA, axisB;
};

}  // namespace

extern "C" void FreeFieldGrid_3D_ColumnGenerate() {
    Settle_Nodal_Averages();  // elements, nodes and their adjacency change below
    if (!Elem_List.first) return;

    // 1. Corner pairs among the plane records, each record tried with the later records that
    // drive the same element or a face with a node in common.
    std::vector<CornerPair> pairs;
    const std::size_t count = FreeFieldColumns.size();
    std::unordered_map<const BlockElement*, std::vector<std::size_t>> byElem;
    std::unordered_map<int32_t, std::vector<std::size_t>> byNode;
    for (std::size_t i = 0; i < count; ++i) {
        const FreeFieldColumn& r = FreeFieldColumns[i];
        if (r.Column != 0) continue;
        byElem[r.DrivenElem].push_back(i);
        const ElemFace& face = r.DrivenElem->Faces[r.DrivenFace];
        for (int32_t k = 0; k < face.NodeCount; ++k)
            byNode[r.DrivenElem->NodeIds[face.Nodes[k]]].push_back(i);
    }
    std::vector<std::size_t> later;
    for (std::size_t i = 0; i < count; ++i) {
        const FreeFieldColumn& r = FreeFieldColumns[i];
        if (r.Column != 0) continue;
        later.clear();
        auto gather = [&](const std::vector<std::size_t>& list) {
            for (std::size_t j : list)
                if (j > i) later.push_back(j);
        };
        gather(byElem[r.DrivenElem]);
        const ElemFace& face = r.DrivenElem->Faces[r.DrivenFace];
        for (int32_t k = 0; k < face.NodeCount; ++k) gather(byNode[r.DrivenElem->NodeIds[face.Nodes[k]]]);
        std::sort(later.begin(), later.end());
        later.erase(std::unique(later.begin(), later.end()), later.end());
        for (std::size_t j : later) {
            const FreeFieldColumn& q = FreeFieldColumns[j];
            if (q.Direction == r.Direction || !Driven_Faces_Meet(r, q)) continue;
            CornerPair p{r.FreeElem, q.FreeElem, -1, -1, -1, -1};
            const bool sideA = Find_Side_Face(p.a, Driven_Normal(r), Driven_Normal(q), p.faceA, p.axisA);
            const bool sideB = Find_Side_Face(p.b, Driven_Normal(q), Driven_Normal(r), p.faceB, p.axisB);
            if (sideA && sideB) pairs.push_back(p);
        }
    }

    // 2. One hexahedron per pair on A's side face, beyond B's strip by B's layer offset.
    std::vector<BlockElement*> columns;
    std::vector<BlockNode*> newNodes;
    std::vector<CornerPair> built;
    for (const CornerPair& p : pairs) {
        const ElemFace& fa = p.a->Faces[p.faceA];
        const double nca = fa.Normal()[p.axisA];
        if (!(std::fabs(nca) > 0.9)) {
            Kernel_MessageBox(Kernel_Tr(
                "The normal of the main grid face of the free field is parallel to no Cartesian axis!\n",
                "自由场主网格面的法向于笛卡尔坐标任意一个方向不平行！\n"));
            break;
        }
        const double sign = nca > 0.0 ? 1.0 : -1.0;
        const double d0 = freefield::Elem_Extent(p.b, p.axisA);
        const double* nb = p.b->Faces[p.faceB].Normal();
        BlockNode* face[4];
        for (int k = 0; k < 4; ++k) face[k] = p.a->Nodes[fa.Nodes[k]];
        double edge[3];
        for (int c = 0; c < 3; ++c) edge[c] = face[1]->Coord()[c] - face[0]->Coord()[c];
        Normalize3(edge);
        // The first two nodes span the edge parallel to B's side-face normal.
        if (std::fabs(Dot3(edge, nb)) < 0.001) std::rotate(face, face + 1, face + 4);
        std::vector<BlockNode*> layers[2];
        for (int k = 1; k <= 2; ++k)
            for (BlockNode* n : face) {
                BlockNode* copy = freefield::New_Node_From(n, p.axisA, k * sign * d0);
                layers[k - 1].push_back(copy);
                newNodes.push_back(copy);
            }
        columns.push_back(freefield::New_Element(p.a, ElemType_Hex, layers[0], layers[1]));
        built.push_back(p);
    }

    // 3-6. Shared level nodes, set-up, the mean state of both strip elements, equilibrium.
    freefield::Merge_Coincident_Nodes(columns, newNodes);
    std::vector<std::array<double, 6>> meanStress(columns.size());
    for (std::size_t m = 0; m < columns.size(); ++m) {
        BlockElement* col = columns[m];
        freefield::Setup_Element(col);
        double strain[6];
        for (int k = 0; k < 6; ++k) {
            strain[k] = 0.5 * (built[m].a->Strain[k] + built[m].b->Strain[k]);
            meanStress[m][k] = 0.5 * (built[m].a->Stress[k] + built[m].b->Stress[k]);
        }
        freefield::Initial_Forces(col, strain, meanStress[m].data());
    }
    freefield::Balance_New_Nodes(newNodes);

    // 7. Two records per column: its layer-1 face drives A's side face, its face opposite B's
    // side face drives that one (left out when the column has no such face).
    for (std::size_t m = 0; m < columns.size(); ++m) {
        BlockElement* col = columns[m];
        const CornerPair& p = built[m];
        FreeFieldColumn r;
        r.FreeElem = col;
        r.Column = 1;
        std::copy(meanStress[m].begin(), meanStress[m].end(), r.InitStress);
        r.FreeFace = 0;
        r.DrivenElem = p.a;
        r.DrivenFace = p.faceA;
        r.Direction = p.axisA;
        FreeFieldColumns.push_back(r);
        const double* nb = p.b->Faces[p.faceB].Normal();
        for (int32_t f = 0; f < col->TotalFace; ++f) {
            if (!(Dot3(col->Faces[f].Normal(), nb) < -0.9)) continue;
            r.FreeFace = f;
            r.DrivenElem = p.b;
            r.DrivenFace = p.faceB;
            r.Direction = p.axisB;
            FreeFieldColumns.push_back(r);
            break;
        }
    }

    // 8.
    freefield::Close_Generation();
    RenewElemNodeSpringVectors();
}
