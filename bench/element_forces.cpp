// Element force pass on hexahedral and tetrahedral box meshes of 10^4 to 10^6 elements, Mohr-
// Coulomb model in sub-cell mode, on one thread and on all threads. Reports the time per
// element-cycle (counter "s_per_elem_cycle", SI-prefixed: 85n = 85 ns) and the thread count.
#include "kernel/blocks/element_forces.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"

namespace {

struct MeshKey {
    int type = 0;
    long cells = 0;
    bool operator==(const MeshKey&) const = default;
};

std::unique_ptr<testmesh::MeshBuilder> g_mesh;
MeshKey g_key;

// A box of nx x ny x nz cells of unit size; hexahedra, or five tetrahedra per cell.
void Build_Box(int type, int nx, int ny, int nz) {
    g_mesh.reset();
    g_mesh = std::make_unique<testmesh::MeshBuilder>();
    auto id = [&](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) g_mesh->Node(i, j, k);
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const int c[8] = {
                    id(i, j, k),     id(i + 1, j, k),     id(i + 1, j + 1, k),     id(i, j + 1, k),
                    id(i, j, k + 1), id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)};
                if (type == ElemType_Hex) {
                    g_mesh->Element(ElemType_Hex, {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]});
                } else if ((i + j + k) % 2 == 0) {
                    g_mesh->Element(ElemType_Tet, {c[0], c[1], c[3], c[4]});
                    g_mesh->Element(ElemType_Tet, {c[1], c[2], c[3], c[6]});
                    g_mesh->Element(ElemType_Tet, {c[1], c[4], c[5], c[6]});
                    g_mesh->Element(ElemType_Tet, {c[3], c[4], c[6], c[7]});
                    g_mesh->Element(ElemType_Tet, {c[1], c[3], c[4], c[6]});
                } else {
                    g_mesh->Element(ElemType_Tet, {c[0], c[1], c[2], c[5]});
                    g_mesh->Element(ElemType_Tet, {c[0], c[2], c[3], c[7]});
                    g_mesh->Element(ElemType_Tet, {c[0], c[4], c[5], c[7]});
                    g_mesh->Element(ElemType_Tet, {c[2], c[5], c[6], c[7]});
                    g_mesh->Element(ElemType_Tet, {c[0], c[2], c[5], c[7]});
                }
            }
    g_mesh->Finish();
    testmesh::MeshBuilder::Elastic(1e10, 0.25, 2500, Model_MC);
    for (BlockElement* e : Elem_Vector) {
        e->Cohesion = e->Cohesion0 = 1e7;
        e->FrictionAngle = e->FrictionAngle0 = 35;
        e->DilationAngle = e->DilationAngle0 = 5;
        e->Tension = e->Tension0 = 1e6;
    }
    // A small smooth displacement-increment field, so every element strains differently.
    for (BlockNode* n : Node_Vector) {
        const double* x = n->Coord;
        n->DeltDisp[0] = 1e-9 * std::sin(0.3 * x[1] + 0.1 * x[2]);
        n->DeltDisp[1] = -1e-9 * std::cos(0.2 * x[0]);
        n->DeltDisp[2] = 1e-9 * std::sin(0.1 * x[0] + 0.2 * x[1]);
    }
}

// Cell counts giving about 10^4, 10^5 and 10^6 elements.
void Ensure_Mesh(int type, long elements) {
    const MeshKey key{type, elements};
    if (g_mesh && g_key == key) return;
    const long cells = type == ElemType_Hex ? elements : elements / 5;
    const int n = static_cast<int>(std::lround(std::cbrt(static_cast<double>(cells))));
    const int nz = static_cast<int>(std::lround(static_cast<double>(cells) / (static_cast<double>(n) * n)));
    Build_Box(type, n, n, nz);
    g_key = key;
}

void BM_ElementForcePass(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    const long elements = state.range(1);
    const int threads = state.range(2) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(2));
    ResetSettingsToLoad();
    Solid_Cal_Mode = 1;
    Ensure_Mesh(type, elements);
    omp_set_num_threads(threads);
    Cal_Block_Force();  // warm the caches and the thread pool
    for (auto _ : state) {
        Cal_Block_Force();
        benchmark::ClobberMemory();
    }
    const double count = static_cast<double>(Elem_Vector.size());
    state.counters["elements"] = count;
    state.counters["threads"] = threads;
    state.counters["s_per_elem_cycle"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(type == ElemType_Hex ? "hexahedra" : "tetrahedra");
}

void Arguments(benchmark::internal::Benchmark* b) {
    for (int type : {ElemType_Hex, ElemType_Tet})
        for (long n : {10000L, 100000L, 1000000L})
            for (int threads : {1, 0}) b->Args({type, n, threads});
}

}  // namespace

BENCHMARK(BM_ElementForcePass)->Apply(Arguments)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

int main(int argc, char** argv) {
    std::printf("element force pass: %d processors\n", omp_get_num_procs());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_mesh.reset();
    return 0;
}
