// The mesh edits over the whole mesh: MergeMesh on a cube of hexahedra built as slabs with their
// own nodes (every slab face a layer of coincident nodes), and FindIndiFaceForElems on the cube,
// from 10^4 to 10^6 elements. Counters give ns per element (and the merge's per node); both are
// serial, so the thread count is 1.
#include <benchmark/benchmark.h>

#include <cmath>

#include "meshing/mesh/mesh_store.h"

namespace {

using GeoMesh::CMeshing;
using GeoMesh::MeshStore;

// About n unit hexahedra in a cube of k x k x k, as k slabs of one layer each, not merged.
void Slabs(CMeshing& m, int n) {
    m = CMeshing();
    m.IfMeshShowAuto = false;
    m.IfMerge = false;
    const int k = static_cast<int>(std::lround(std::cbrt(static_cast<double>(n))));
    for (int z = 0; z < k; ++z) {
        const double origin[3] = {0, 0, static_cast<double>(z)};
        m.GenBrick3D("g", k, k, 1, k, k, 1, origin);
    }
}

void MergeMesh(benchmark::State& state) {
    CMeshing& m = MeshStore();
    std::size_t elems = 0, nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Slabs(m, static_cast<int>(state.range(0)));
        elems = m.m_vElems.size();
        nodes = m.m_vNodes.size();
        state.ResumeTiming();
        benchmark::DoNotOptimize(m.MergeMesh());
    }
    state.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(elems) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["ns_per_node"] =
        benchmark::Counter(static_cast<double>(nodes) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["elements"] = static_cast<double>(elems);
    state.counters["threads"] = 1;
    m = CMeshing();
}

void FindIndiFaceForElems(benchmark::State& state) {
    CMeshing& m = MeshStore();
    Slabs(m, static_cast<int>(state.range(0)));
    m.MergeMesh();
    const std::size_t elems = m.m_vElems.size();
    for (auto _ : state) benchmark::DoNotOptimize(m.FindIndiFaceForElems());
    state.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(elems) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["elements"] = static_cast<double>(elems);
    state.counters["faces"] = static_cast<double>(m.m_vFaces.size());
    state.counters["threads"] = 1;
    m = CMeshing();
}

}  // namespace

BENCHMARK(MergeMesh)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(FindIndiFaceForElems)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
