// Structured hexahedral and tetrahedral meshes of a box for the block-mechanics physics tests,
// and the explicit loop of element forces and node motion.
#pragma once

#include <omp.h>

#include <memory>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"

namespace physmesh {

// nx x ny x nz cells of size h; tets = true splits each cell into five tetrahedra.
inline std::unique_ptr<testmesh::MeshBuilder> Box(int nx, int ny, int nz, double h, bool tets = false) {
    auto mesh = std::make_unique<testmesh::MeshBuilder>();
    auto id = [&](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) mesh->Node(i * h, j * h, k * h);
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const int c[8] = {
                    id(i, j, k),     id(i + 1, j, k),     id(i + 1, j + 1, k),     id(i, j + 1, k),
                    id(i, j, k + 1), id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)};
                if (!tets) {
                    mesh->Element(ElemType_Hex, {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]});
                } else if ((i + j + k) % 2 == 0) {
                    mesh->Element(ElemType_Tet, {c[0], c[1], c[3], c[4]});
                    mesh->Element(ElemType_Tet, {c[1], c[2], c[3], c[6]});
                    mesh->Element(ElemType_Tet, {c[1], c[4], c[5], c[6]});
                    mesh->Element(ElemType_Tet, {c[3], c[4], c[6], c[7]});
                    mesh->Element(ElemType_Tet, {c[1], c[3], c[4], c[6]});
                } else {
                    mesh->Element(ElemType_Tet, {c[0], c[1], c[2], c[5]});
                    mesh->Element(ElemType_Tet, {c[0], c[2], c[3], c[7]});
                    mesh->Element(ElemType_Tet, {c[0], c[4], c[5], c[7]});
                    mesh->Element(ElemType_Tet, {c[2], c[5], c[6], c[7]});
                    mesh->Element(ElemType_Tet, {c[0], c[2], c[5], c[7]});
                }
            }
    mesh->Finish();
    return mesh;
}

// Two workers: enough to exercise the atomic node-force additions, and kind to a loaded
// machine, where spinning OpenMP barriers of many threads slow tiny meshes by orders.
inline void Use_Test_Threads() {
    omp_set_num_threads(2);
}

// One cycle of the block mechanics without contacts or boundaries.
inline void Cycle() {
    Cal_Block_Force();
    Cal_Node_Movement();
    ++Iter_Now;
    Time_Now += If_Virtural_Mass ? Virtural_Step : Time_Step;
}

}  // namespace physmesh
