// GenPoint with merging into stores of 10^3 to 10^5 points: a call on an existing position returns
// that point (the first coincident one in store order); a call on a fresh position appends one.
// Prints ns per call.
#include <benchmark/benchmark.h>

#include "meshing/geometry/geo_model.h"

namespace {

// A store of n points on a lattice of spacing 1, 47 by 53 by n / 2491.
void Fill(CGeoModel& m, int n) {
    m.ResetToLoadState();
    for (int k = 0; k < n; ++k) m.GenPoint(k % 47, (k / 47) % 53, k / (47 * 53), -1);
}

void GenPointOnExisting(benchmark::State& state) {
    CGeoModel& m = GeoModel();
    const int n = static_cast<int>(state.range(0));
    Fill(m, n);
    unsigned k = 0;
    for (auto _ : state) {
        const int j = static_cast<int>((k++ * 2654435761u) % static_cast<unsigned>(n));
        benchmark::DoNotOptimize(m.GenPoint(j % 47, (j / 47) % 53, j / (47 * 53) + 1e-7, -1));
    }
    state.counters["points"] = static_cast<double>(m.m_vPoints.size());
    m.ResetToLoadState();
}

// Each call appends: the store grows by the iteration count (20000) past n.
void GenPointFresh(benchmark::State& state) {
    CGeoModel& m = GeoModel();
    const int n = static_cast<int>(state.range(0));
    Fill(m, n);
    int k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(m.GenPoint(0.5 + k++, 0.5, 0.5, -1));
    state.counters["points"] = static_cast<double>(m.m_vPoints.size());
    m.ResetToLoadState();
}

BENCHMARK(GenPointOnExisting)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kNanosecond);
BENCHMARK(GenPointFresh)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(20000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
