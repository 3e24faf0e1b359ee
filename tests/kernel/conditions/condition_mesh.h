// Small block models for the boundary-condition tests: a grid of unit-spaced hexahedra (or
// quadrilaterals) with elastic material, lumped masses and the face neighbours linked; the
// bound document's current selection comes from document_selection.h.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/state.h"
#include "kernel/document_selection.h"
#include "kernel/mesh_builder.h"

namespace testmesh {

// nx x ny x nz hexahedra of edge lengths hx, hy, hz from the origin; node (i, j, k) has id
// 1 + i + (nx + 1) (j + (ny + 1) k).
inline void Hex_Grid(MeshBuilder& mesh, int nx, int ny, int nz, double hx = 1.0, double hy = 1.0,
                     double hz = 1.0) {
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) mesh.Node(i * hx, j * hy, k * hz);
    auto id = [&](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                mesh.Element(ElemType_Hex, {id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k),
                                            id(i, j + 1, k), id(i, j, k + 1), id(i + 1, j, k + 1),
                                            id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)});
}

// nx x ny quadrilaterals in the plane z = 0.
inline void Quad_Grid(MeshBuilder& mesh, int nx, int ny, double h = 1.0) {
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) mesh.Node(i * h, j * h);
    auto id = [&](int i, int j) { return 1 + i + (nx + 1) * j; };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            mesh.Element(ElemType_Quad, {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
}

// Links faces of different elements that share their node set.
inline void Link_Face_Neighbours() {
    std::map<std::vector<const BlockNode*>, std::pair<BlockElement*, int>> seen;
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        for (int f = 0; f < e->TotalFace; ++f) {
            ElemFace& face = e->Faces[f];
            std::vector<const BlockNode*> key;
            for (int k = 0; k < face.NodeCount; ++k) key.push_back(e->Nodes[face.Nodes[k]]);
            std::sort(key.begin(), key.end());
            auto it = seen.find(key);
            if (it == seen.end()) {
                seen[key] = {e, f};
                continue;
            }
            auto [other, of] = it->second;
            face.NeighborElem = other;
            face.NeighborFace = of;
            other->Faces[of].NeighborElem = e;
            other->Faces[of].NeighborFace = f;
        }
}

// The mesh set-up, face neighbours, then an elastic material (model 1) with lumped masses.
inline void Finish_Elastic(MeshBuilder& mesh, double density = 2000.0) {
    mesh.Finish();
    Link_Face_Neighbours();
    MeshBuilder::Elastic(1e9, 0.25, density);
}

}  // namespace testmesh
