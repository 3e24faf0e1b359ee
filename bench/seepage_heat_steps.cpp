// The liquid pore-seepage step (node and Darcy passes) and the heat step (node, element passes)
// on hexahedral box meshes of 10^4 to 10^6 elements, on one thread and on eight. Reports the
// time per element-cycle (counter "s_per_elem_cycle", SI-prefixed) and the thread count; run it
// "--cycles=N [elements]" runs each step N times outside the benchmark loop on one thread, for
// valgrind --tool=callgrind --toggle-collect='*_Step()' (instructions per element-cycle).
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "box_mesh.h"
#include "kernel/seepage/heat_conduction.h"
#include "kernel/seepage/pore_seepage.h"

namespace {

void Prepare(long elements, int threads) {
    ResetSettingsToLoad();
    SetGlobalValue("Config_PoreSeepage 1");
    SetGlobalValue("Config_Heat 1");
    SetGlobalValue("PoreSeepage_Cal 1");
    SetGlobalValue("Heat_Cal 1");
    benchmesh::Ensure_Box(ElemType_Hex, elements, Model_Linear);
    PoreSeepage_Fit_Node_Records();
    for (BlockNode* n : Node_Vector) {
        if (!n->HeatData) n->HeatData = new NodeHeatData();
        const double* x = n->Coord();
        n->PoreP() = 1e5 + 1e3 * std::sin(0.3 * x[0] + 0.2 * x[1] + 0.1 * x[2]);
        n->PoreData->Sat = 1.0;
        NodeHeatData& h = *n->HeatData;
        h.Temp = 20.0 + std::cos(0.2 * x[0] + 0.1 * x[2]);
        h.HeatTransC = 2.0;
        h.SpeciHeat = 1000.0;
        h.Density = 2500.0;
    }
    for (BlockElement* e : Elem_Vector)
        e->MatCold().KCoeff[0] = e->MatCold().KCoeff[1] = e->MatCold().KCoeff[2] = 1e-10;
    Time_Step = 1e-6;
    omp_set_num_threads(threads);
}

template <void (*Step)()>
void BM_Step(benchmark::State& state) {
    const long elements = state.range(0);
    const int threads = static_cast<int>(state.range(1));
    Prepare(elements, threads);
    Step();  // warm the caches, the gather tables and the thread pool
    for (auto _ : state) {
        Step();
        benchmark::ClobberMemory();
    }
    const double count = static_cast<double>(Elem_Vector.size());
    state.counters["elements"] = count;
    state.counters["threads"] = threads;
    state.counters["s_per_elem_cycle"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel("hexahedra");
}

void Pore_Liquid_Step() {
    PoreSP_Node_Liquid();
    PoreSP_Elem_Darcy();
}

void Heat_Step() {
    Thermal_Cal_Step();
}

void Arguments(benchmark::internal::Benchmark* b) {
    for (long n : {10000L, 100000L, 1000000L})
        for (int threads : {1, 8}) b->Args({n, threads});
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Step, Pore_Liquid_Step)
    ->Name("BM_PoreLiquidStep")
    ->Apply(Arguments)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_Step, Heat_Step)
    ->Name("BM_HeatStep")
    ->Apply(Arguments)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

// A fixed number of cycles of each step, for instruction counts.
int Fixed_Cycles(int cycles, long elements) {
    Prepare(elements, 1);
    Pore_Liquid_Step();
    Heat_Step();
    for (int k = 0; k < cycles; ++k) Pore_Liquid_Step();
    for (int k = 0; k < cycles; ++k) Heat_Step();
    std::printf("%d cycles of each step on %zu hexahedra\n", cycles, Elem_Vector.size());
    benchmesh::Mesh().reset();
    return 0;
}

int main(int argc, char** argv) {
    std::printf("pore-seepage and heat steps: %d processors\n", omp_get_num_procs());
    if (argc >= 2 && std::string_view(argv[1]).starts_with("--cycles="))
        return Fixed_Cycles(std::atoi(argv[1] + 9), argc >= 3 ? std::atol(argv[2]) : 10000L);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchmesh::Mesh().reset();
    return 0;
}
