// The explosion-gas step on 2-D and 3-D grids of 10^4 to 10^6 cells, a gas at rest with a
// pressurised disc or ball in it, on 1 and 8 threads. Reports the time per cell-cycle (counter
// "s_per_cell") and the thread count.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>

#include "kernel/core/module_settings.h"
#include "kernel/gas/gas_exports.h"
#include "kernel/gas/shock_wave_solver.h"

namespace {

void Grid(long cells, bool threeD) {
    ShockWave_Reset();
    const int n = static_cast<int>(std::lround(threeD ? std::cbrt(double(cells)) : std::sqrt(double(cells))));
    const double lengths[3] = {1.0, 1.0, 1.0}, origin[3] = {0.5 / n, 0.5 / n, 0.5 / n};
    const int32_t counts[3] = {n, n, threeD ? n : 1};
    GenerateGrid(threeD ? 3 : 2, lengths, counts, origin);
    const double rest[3] = {0, 0, 0}, all[2] = {-1, 2};
    InitCondByCoord(101000.0, 1.03, rest, all, all, all);
    const double centre[3] = {0.5, 0.5, threeD ? 0.5 : 0.0};
    InitCondBySphere(1e7, 10.0, rest, centre, 0.1);
    // A fifth of the default CFL factor on the initial state: the step stays stable while the
    // blast speeds the gas up (the default one blows up within some twenty steps).
    ShockWave.TimeFactor = 0.1;
    ShockWave_Cal_TimeStep(ShockWave);
}

void GasStep(benchmark::State& state, bool threeD) {
    const long cells = state.range(0);
    const int threads = static_cast<int>(state.range(1));
    omp_set_num_threads(threads);
    Grid(cells, threeD);
    for (auto _ : state) ShockWave_Step(ShockWave);
    const double count = static_cast<double>(ShockWave.Cells.size());
    state.counters["cells"] = count;
    state.counters["threads"] = threads;
    state.counters["s_per_cell"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    ShockWave_Reset();
}

void Step2D(benchmark::State& state) {
    GasStep(state, false);
}
void Step3D(benchmark::State& state) {
    GasStep(state, true);
}

}  // namespace

BENCHMARK(Step2D)
    ->ArgsProduct({{10000, 100000, 1000000}, {1, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Step3D)
    ->ArgsProduct({{10000, 100000, 1000000}, {1, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
