// The material-point step (mode 2, linear elastic) on a 3-D body of 2 x 2 x 2 points per cell,
// about 10^4 to 10^6 points, in a grid that fits the body and in one with ten times as many
// cells (the body in one tenth of it), on one and eight threads. Reports the time per
// point-step ("s_per_point_step", SI-prefixed) and the thread count.
//
// TOVRIX_BENCH_ITERATIONS=N runs every case exactly N steps (for instruction counting under
// callgrind); the usual --benchmark_filter selects cases.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <cstdlib>

#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mpm/mpm_solver.h"
#include "kernel/particles/ball.h"

namespace {

long g_cells = 0, g_empty = -1;

long Fixed_Iterations() {
    const char* text = std::getenv("TOVRIX_BENCH_ITERATIONS");
    return text ? std::strtol(text, nullptr, 10) : 0;
}

void Ensure_Model(long cells, long empty) {
    if (g_cells == cells && g_empty == empty) return;
    Kelmor_ResetToLoadState();
    HostOutputMode = 2;
    If_Virtural_Mass = 0;
    Time_Step = 1e-5;
    const double h = 0.1, r = std::cbrt(3.0 / (4.0 * 3.141592653589793)) * h / 2;
    const int n = static_cast<int>(cells);
    Balls.clear();
    Balls.reserve(static_cast<std::size_t>(8 * n * n * n));
    for (int k = 0; k < 2 * n; ++k)
        for (int j = 0; j < 2 * n; ++j)
            for (int i = 0; i < 2 * n; ++i) {
                const double c[3] = {(i + 0.5) * h / 2, (j + 0.5) * h / 2, (k + 0.5) * h / 2};
                Ball b = Ball_Make(c, r, 2, 1);
                b.Cold().Density = 2500;
                b.Mass = b.VMass = 2500 * h * h * h / 8;
                b.Young = 1e9;
                b.Poisson = 0.25;
                b.Cold().BulkModulus = 1e9 / 1.5;
                b.Cold().ShearModulus = 4e8;
                b.LocalDamp = 0.0;
                b.Velocity[0] = 1e-3 * std::sin(0.7 * i + j);
                b.Gravity[1] = -9.81 * b.Mass;
                Balls.push_back(b);
            }
    const double corner[3] = {-h, -h, -h};
    const int32_t fit[3] = {n + 2, n + 2, n + 2};
    const int32_t wide[3] = {10 * (n + 2), n + 2, n + 2};
    MPM_Set_Background_Grid(3, h, corner, empty ? wide : fit);
    MPM.Settings.CalMode = 2;
    g_cells = cells;
    g_empty = empty;
}

void MPM_Step(benchmark::State& state) {
    Ensure_Model(state.range(0), state.range(2));
    const int threads = static_cast<int>(state.range(1));
    omp_set_num_threads(threads);
    long steps = 0;
    for (auto _ : state) {
        API_MPMSolver();
        ++steps;
    }
    state.counters["s_per_point_step"] = benchmark::Counter(
        static_cast<double>(Balls.size()) * steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["threads"] = threads;
    state.counters["points"] = static_cast<double>(Balls.size());
}

void Register() {
    const long fixed = Fixed_Iterations();
    for (const long cells : {11L, 25L, 50L})
        for (const long empty : {0L, 1L})
            for (const long threads : {1L, 8L}) {
                auto* b = benchmark::RegisterBenchmark("MPM_Step", MPM_Step)
                              ->Args({cells, threads, empty})
                              ->UseRealTime()
                              ->Unit(benchmark::kMillisecond);
                if (fixed > 0) b->Iterations(fixed);
            }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
