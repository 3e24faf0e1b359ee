// Box meshes for the benchmarks: nx x ny x nz unit cells, as hexahedra or as five tetrahedra per
// cell, from the physics tests' box builder (tests/physics/block_mesh.h).
#pragma once

#include <cmath>
#include <memory>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"
#include "physics/block_mesh.h"

namespace benchmesh {

struct BoxKey {
    int type = 0;
    long elements = 0;
    int model = 0;
    bool operator==(const BoxKey&) const = default;
};

inline std::unique_ptr<testmesh::MeshBuilder>& Mesh() {
    static std::unique_ptr<testmesh::MeshBuilder> mesh;
    return mesh;
}

inline void Build_Box(int type, int nx, int ny, int nz, int model) {
    auto& mesh = Mesh();
    mesh.reset();
    mesh = physmesh::Box(nx, ny, nz, 1.0, type != ElemType_Hex);
    testmesh::MeshBuilder::Elastic(1e10, 0.25, 2500, model);
    for (BlockElement* e : Elem_Vector) {
        e->Cohesion = e->MatCold().Cohesion0 = 1e7;
        e->FrictionAngle = e->MatCold().FrictionAngle0 = 35;
        e->DilationAngle = e->MatCold().DilationAngle0 = 5;
        e->Tension = e->MatCold().Tension0 = 1e6;
    }
    // A small smooth displacement-increment field, so every element strains differently.
    for (BlockNode* n : Node_Vector) {
        const double* x = n->Coord();
        n->DeltDisp()[0] = 1e-9 * std::sin(0.3 * x[1] + 0.1 * x[2]);
        n->DeltDisp()[1] = -1e-9 * std::cos(0.2 * x[0]);
        n->DeltDisp()[2] = 1e-9 * std::sin(0.1 * x[0] + 0.2 * x[1]);
    }
    Total_Block_Num = static_cast<int32_t>(Elem_Vector.size());
}

// A box of about the given number of elements (hexahedra: cells; tetrahedra: five per cell),
// rebuilt only when the key changes.
inline void Ensure_Box(int type, long elements, int model) {
    static BoxKey current;
    const BoxKey key{type, elements, model};
    if (Mesh() && current == key) return;
    const long cells = type == ElemType_Hex ? elements : elements / 5;
    const int n = static_cast<int>(std::lround(std::cbrt(static_cast<double>(cells))));
    const int nz = static_cast<int>(std::lround(static_cast<double>(cells) / (static_cast<double>(n) * n)));
    Build_Box(type, n, n, nz, model);
    current = key;
}

}  // namespace benchmesh
