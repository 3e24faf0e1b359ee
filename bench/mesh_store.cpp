// The mesh store: node merging (FormNodeArrayForSearch, then one CheckCommonNode per new node) on
// meshes of 10^4 to 10^6 nodes, also with one bar a hundred times longer than the elements;
// SetMeshToHost into a runtime model; the point-cloud surface by "invdist1" on 1 and 8 threads.
// Counters give ns per node, per element and per pair of grid node and cloud point.
#include "meshing/mesh/mesh_store.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <fstream>
#include <string>

#include "meshing/mesh/surf_mesh.h"
#include "runtime/document/korvan_doc.h"

namespace {

using GeoMesh::CMeshing;
using GeoMesh::MeshStore;

// A cube of hexahedra with about n nodes, spacing 1; `longBar` adds a bar 100 spacings long.
void Fill(CMeshing& m, int n, bool longBar) {
    m = CMeshing();
    m.IfMeshShowAuto = false;
    m.IfMerge = false;
    const int k = static_cast<int>(std::cbrt(static_cast<double>(n))) - 1;
    const double origin[3] = {0, 0, 0};
    m.GenBrick3D("g", k, k, k, k, k, k, origin);
    if (longBar) {
        const double a[3] = {0, 0, 0}, b[3] = {100, 0, 0};
        m.GenBar("bar", a, b, 1);
    }
    m.IfMerge = true;
}

void NodeMerging(benchmark::State& state) {
    CMeshing& m = MeshStore();
    Fill(m, static_cast<int>(state.range(0)), state.range(1) != 0);
    const std::size_t nodes = m.m_vNodes.size();
    for (auto _ : state) {
        m.FormNodeArrayForSearch();
        int hits = 0;
        for (std::size_t i = 0; i < nodes; ++i) {
            const GeoMesh::MeshNode& p = m.m_vNodes[i];
            hits += m.CheckCommonNode(p.x + 3e-7, p.y, p.z) >= 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["ns_per_node"] =
        benchmark::Counter(static_cast<double>(nodes) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["nodes"] = static_cast<double>(nodes);
    m = CMeshing();
}

void TransferToHost(benchmark::State& state) {
    CKorvanDoc doc;
    CMeshing& m = MeshStore();
    Fill(m, static_cast<int>(state.range(0)), false);
    m.m_pModel = &doc.m_dem;
    const std::size_t elems = m.m_vElems.size();
    for (auto _ : state) benchmark::DoNotOptimize(m.SetMeshToHost());
    state.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(elems) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    m = CMeshing();
}

void SurfaceInvDist1(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const std::string path = "/tmp/bench_mesh_cloud.txt";
    {
        std::ofstream f(path);
        for (int i = 0; i < 1000; ++i)
            f << (i * 37 % 1000) * 0.1 << " " << (i * 91 % 1000) * 0.1 << " " << std::sin(i) << "\n";
    }
    CMeshing& m = MeshStore();
    m = CMeshing();
    m.IfMeshShowAuto = false;
    omp_set_num_threads(threads);
    const int grid = 100;
    for (auto _ : state) {
        state.PauseTiming();
        m.m_vNodes.clear();
        m.m_vElems.clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(m.GenSurfMesh("s", path, grid - 1, grid - 1, 1, 1, false, ""));
    }
    state.counters["ns_per_pair"] =
        benchmark::Counter(1000.0 * grid * grid * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    m = CMeshing();
}

BENCHMARK(NodeMerging)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TransferToHost)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SurfaceInvDist1)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
