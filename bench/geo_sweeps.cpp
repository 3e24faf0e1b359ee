// Extrusion of n separate straight lines in 10 steps and rotate-copy of n separate square surfaces
// (three copies of 90 degrees), n = 10^2 to 10^4: ns per created entity (counter "per_entity"),
// with the store's merge searches on. Linear growth shows as a flat per_entity over n.
#include <benchmark/benchmark.h>

#include <chrono>

#include "meshing/geometry/geo_model.h"

namespace {

// Sums the counts over every entity level, so the difference of two calls gives the entities an
// operation added net, with whatever merging reused left out.
int Total(CGeoModel& m) {
    int t = 0;
    for (int level = 0; level < GeoMesh::kLevelCount; ++level) t += m.Count(level);
    return t;
}

void ExtrudeLines(benchmark::State& state) {
    CGeoModel& m = GeoModel();
    const int n = static_cast<int>(state.range(0));
    double seconds = 0, made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.ResetToLoadState();
        GeoMesh::IdList ids;
        // Line k spans x = 3k to 3k + 1 (0 to 1, then 3 to 4), so no two inputs share an end
        // point.
        for (int k = 0; k < n; ++k) ids.push_back(m.GenLineByCoord(3.0 * k, 0, 0, 3.0 * k + 1, 0, 0, -1, -1));
        // Taken after the inputs exist, so they don't count as made.
        const int before = Total(m);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(m.ExtrudeLines(ids, 0, 0, 1, 10, 0.5, 1));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        made += Total(m) - before;
    }
    // Both sums run over all iterations, so this is a weighted mean, not the last run's figure.
    state.counters["per_entity_ns"] = 1e9 * seconds / made;
    state.counters["entities"] = made / static_cast<double>(state.iterations());
    m.ResetToLoadState();
}

void RotateCopySurfaces(benchmark::State& state) {
    CGeoModel& m = GeoModel();
    const int n = static_cast<int>(state.range(0));
    double seconds = 0, made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.ResetToLoadState();
        GeoMesh::IdList ids;
        // Squares start at x = 2, clear of the z axis: the first, x 2 to 3 and y 0 to 1, turns to
        // x -1 to 0 and y 2 to 3. A fourth copy would land on the originals.
        for (int k = 0; k < n; ++k) ids.push_back(m.GenRectS(3.0 * k + 2, 0, 0, 3.0 * k + 3, 1, 0, -1, 1));
        const int before = Total(m);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(m.RotateCopyEntities(GeoMesh::LV_SURFACE, ids, 0, 0, 0, 0, 0, 1, 90, 3));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        made += Total(m) - before;
    }
    state.counters["per_entity_ns"] = 1e9 * seconds / made;
    state.counters["entities"] = made / static_cast<double>(state.iterations());
    // The store is shared by both benchmarks, so it is left empty.
    m.ResetToLoadState();
}

BENCHMARK(ExtrudeLines)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(RotateCopySurfaces)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
