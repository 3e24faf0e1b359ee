// Element force pass on hexahedral and tetrahedral box meshes of 10^4 to 10^6 elements, Mohr-
// Coulomb model in sub-cell mode, on one thread and on all threads. Reports the time per
// element-cycle (counter "s_per_elem_cycle", SI-prefixed: 85n = 85 ns) and the thread count.
#include "kernel/blocks/element_forces.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cstdio>

#include "box_mesh.h"

namespace {

void BM_ElementForcePass(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    const long elements = state.range(1);
    const int threads = state.range(2) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(2));
    ResetSettingsToLoad();
    Solid_Cal_Mode = 1;
    benchmesh::Ensure_Box(type, elements, Model_MC);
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
    benchmesh::Mesh().reset();
    return 0;
}
