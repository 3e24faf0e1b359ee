// Whole calculation cycle of a block model (element forces with the nodal averages, the other
// block steps of the cycle and node motion, through Dyna_Solver) on hexahedral and tetrahedral
// box meshes of 10^4 to 10^6 elements, elastic and Mohr-Coulomb, sub-cell mode, on one thread,
// eight threads and all processors; with the split of the element force pass into the element
// loop (stress update and forces) and the nodal averages. Reports the time per element-cycle (counter
// "s_per_elem_cycle", SI-prefixed: 850n = 850 ns) and the thread count. The alternating cases
// time one thread and a team of eight in turns of a few cycles, so that both see the same
// machine (its speed drifts within seconds), and report the parallel efficiency of the two, over
// all turns and of the least turn of each (alternating.h). The BlockCycleLarge cases time the
// whole cycle in large-displacement mode (Large_Displace 1). The TimeStep cases time the critical
// step (Cal_TimeStep, as dyna.TimeStepCorrect computes it) on the same meshes, per node (counter
// "s_per_node"): "fresh" with one element's moduli changed before each (every row sum formed
// anew), "kept" on the unchanged mesh (the row sums taken as kept), to compare with a cycle.
//
// TOVRIX_BENCH_ITERATIONS=N runs every case exactly N cycles (for instruction counting under
// callgrind); the usual --benchmark_filter selects cases.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "alternating.h"
#include "box_mesh.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/team_parts.h"
#include "kernel/solver/solve_drivers.h"
#include "kernel/solver/time_step.h"

namespace {

long Fixed_Iterations() {
    const char* text = std::getenv("TOVRIX_BENCH_ITERATIONS");
    return text ? std::strtol(text, nullptr, 10) : 0;
}

void Prepare(int type, long elements, int model, int threads, bool large = false) {
    ResetSettingsToLoad();
    Solid_Cal_Mode = 1;
    Large_Displace = large ? 1 : 0;
    benchmesh::Ensure_Box(type, elements, model);
    If_Virtural_Mass = 0;  // real masses; the set-up of a run would compute the virtual ones
    Time_Step = 1e-5;      // below the critical step of the unit cells (p-wave speed about 2200 m/s)
    Stop_Cal = 0;
    omp_set_num_threads(threads);
}

// Element count, thread count and the time per element-cycle of a case.
void Report_Per_Element(benchmark::State& state, int threads) {
    const double count = static_cast<double>(Elem_Vector.size());
    state.counters["elements"] = count;
    state.counters["threads"] = threads;
    state.counters["s_per_elem_cycle"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Element force pass alone (with its nodal averages), for the split of the cycle.
void BM_ElementForcePass(benchmark::State& state, int type, long elements, int model, int threads) {
    Prepare(type, elements, model, threads);
    Cal_Block_Force();  // warm the caches and the thread pool
    for (auto _ : state) {
        Cal_Block_Force();
        benchmark::ClobberMemory();
    }
    Report_Per_Element(state, threads);
}

// The element loop of the pass without the nodal averages (shared out as the pass shares it,
// without its load-ahead hints), and the nodal averages alone.
void BM_ElementStressUpdate(benchmark::State& state, int type, long elements, int model, int threads) {
    Prepare(type, elements, model, threads);
    const long count = static_cast<long>(Elem_Vector.size());
    BlockElement* const* elems = Elem_Vector.data();
    Cal_Block_Force();
    kelmor::Team_Parts parts;
    for (auto _ : state) {
        const uint64_t walk = parts.Begin_Walk(static_cast<std::size_t>(omp_get_max_threads()));
#pragma omp parallel
        parts.Share(count, walk, 64, [&](long begin, long end) {
            for (long i = begin; i < end; ++i) Elem_Force_Step(elems[i]);
        });
        benchmark::ClobberMemory();
    }
    Report_Per_Element(state, threads);
}

void BM_NodalAverages(benchmark::State& state, int type, long elements, int model, int threads) {
    Prepare(type, elements, model, threads);
    Cal_Block_Force();
    for (auto _ : state) {
        Renew_Nodal_Strain_Stress();
        benchmark::ClobberMemory();
    }
    Report_Per_Element(state, threads);
}

void BM_BlockCycle(benchmark::State& state, int type, long elements, int model, int threads, bool large) {
    Prepare(type, elements, model, threads, large);
    Dyna_Solver();  // warm the caches and the thread pool
    for (auto _ : state) {
        Dyna_Solver();
        benchmark::ClobberMemory();
    }
    if (Stop_Cal) state.SkipWithError("the calculation stopped");
    Report_Per_Element(state, threads);
}

// The critical step of the mesh, formed anew (fresh) or on the kept row sums.
void BM_TimeStep(benchmark::State& state, int type, long elements, int model, int threads, bool fresh) {
    Prepare(type, elements, model, threads);
    Cal_TimeStep(1.0);
    BlockElement* first = Elem_Vector.front();
    const double bulk = first->Bulk;
    long turn = 0;
    for (auto _ : state) {
        if (fresh) first->Bulk = ++turn % 2 ? bulk * (1.0 + 1e-9) : bulk;
        Cal_TimeStep(1.0);
        benchmark::DoNotOptimize(Time_Step);
    }
    first->Bulk = bulk;
    Report_Per_Element(state, threads);
    state.counters["s_per_node"] =
        benchmark::Counter(static_cast<double>(Node_Vector.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Seconds of `cycles` cycles on a team of `threads`, after one untimed cycle.
double Timed_Turn(int threads, int cycles) {
    omp_set_num_threads(threads);
    Dyna_Solver();
    const double t0 = omp_get_wtime();
    for (int c = 0; c < cycles; ++c) Dyna_Solver();
    return omp_get_wtime() - t0;
}

void BM_BlockCycle_Alternating(benchmark::State& state, int type, long elements, int model) {
    constexpr int Team = 8, Turn = 4;
    Prepare(type, elements, model, 1);
    Turn_Sums one, team;
    for (auto _ : state) {
        one.Add(Timed_Turn(1, Turn));
        team.Add(Timed_Turn(Team, Turn));
    }
    if (Stop_Cal) state.SkipWithError("the calculation stopped");
    Report_Turns(state, one, team, Team, 1.0 / (Turn * static_cast<double>(Elem_Vector.size())), "elem");
}

// One thread, eight and all processors, each once.
std::vector<int> Team_Sizes(int all) {
    std::vector<int> sizes{1};
    if (all > 8) sizes.push_back(8);
    if (all > 1) sizes.push_back(all);
    return sizes;
}

void Register_All() {
    const long fixed = Fixed_Iterations();
    const int all = omp_get_num_procs();
    for (int type : {ElemType_Hex, ElemType_Tet})
        for (int model : {Model_Linear, Model_MC})
            for (long n : {10000L, 100000L, 1000000L})
                for (int threads : Team_Sizes(all)) {
                    const std::string name = std::string(type == ElemType_Hex ? "hex" : "tet") + "/" +
                                             (model == Model_Linear ? "elastic" : "MC") + "/" +
                                             std::to_string(n) + "/threads:" + std::to_string(threads);
                    for (auto* b :
                         {benchmark::RegisterBenchmark(("BlockCycle/" + name).c_str(), BM_BlockCycle, type, n,
                                                       model, threads, false),
                          benchmark::RegisterBenchmark(("ElementForcePass/" + name).c_str(),
                                                       BM_ElementForcePass, type, n, model, threads),
                          benchmark::RegisterBenchmark(("ElementStressUpdate/" + name).c_str(),
                                                       BM_ElementStressUpdate, type, n, model, threads),
                          benchmark::RegisterBenchmark(("NodalAverages/" + name).c_str(), BM_NodalAverages,
                                                       type, n, model, threads),
                          benchmark::RegisterBenchmark(("BlockCycleLarge/" + name).c_str(), BM_BlockCycle,
                                                       type, n, model, threads, true),
                          benchmark::RegisterBenchmark(("TimeStep/fresh/" + name).c_str(), BM_TimeStep, type,
                                                       n, model, threads, true),
                          benchmark::RegisterBenchmark(("TimeStep/kept/" + name).c_str(), BM_TimeStep, type,
                                                       n, model, threads, false)}) {
                        With_Least(b->Unit(benchmark::kMillisecond)->UseRealTime());
                        if (fixed > 0)
                            b->Iterations(fixed);
                        else
                            b->MinTime(1.0);
                    }
                }
    if (all > 8)
        for (long n : {10000L, 100000L}) {
            auto* b = benchmark::RegisterBenchmark(
                ("BlockCycle_Alternating/hex/elastic/" + std::to_string(n)).c_str(),
                BM_BlockCycle_Alternating, ElemType_Hex, n, Model_Linear);
            b->Unit(benchmark::kMillisecond)->UseRealTime();
            if (fixed > 0)
                b->Iterations(fixed);
            else
                b->MinTime(3.0);
        }
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("block cycle: %d processors\n", omp_get_num_procs());
    Register_All();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchmesh::Mesh().reset();
    return 0;
}
