// Importing a binary STL as geometry with merging on: a closed height-field surface of 10^4 and
// 10^5 facets (each point shared by six facets, each line by two), the store emptied before each
// import. Prints the time per import and per facet; one thread (the import is serial).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "meshing/geometry/geo_model.h"

namespace {

void PutLe32(std::string& s, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) s += static_cast<char>((v >> (8 * k)) & 0xff);
}

void PutFloat(std::string& s, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutLe32(s, bits);
}

// An n by m grid of squares on a wavy surface, two facets per square: 2 n m facets.
std::string WriteGrid(int n, int m) {
    const std::string path =
        "/tmp/bench_geo_import_" + std::to_string(::getpid()) + "_" + std::to_string(n * m) + ".stl";
    std::string s(80, ' ');
    PutLe32(s, static_cast<std::uint32_t>(2 * n * m));
    auto z = [](int i, int j) { return static_cast<float>(0.1 * std::sin(0.3 * i) * std::cos(0.2 * j)); };
    auto facet = [&](int i0, int j0, int i1, int j1, int i2, int j2) {
        for (int k = 0; k < 3; ++k) PutFloat(s, k == 2 ? 1.0f : 0.0f);
        for (auto [i, j] : {std::pair{i0, j0}, std::pair{i1, j1}, std::pair{i2, j2}}) {
            PutFloat(s, static_cast<float>(i));
            PutFloat(s, static_cast<float>(j));
            PutFloat(s, z(i, j));
        }
        s += std::string(2, '\0');
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            facet(i, j, i + 1, j, i + 1, j + 1);
            facet(i, j, i + 1, j + 1, i, j + 1);
        }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(s.data(), 1, s.size(), f);
    std::fclose(f);
    return path;
}

void ImportStlGeometry(benchmark::State& state) {
    const int facets = static_cast<int>(state.range(0));
    const int n = 50, m = facets / (2 * n);
    const std::string path = WriteGrid(n, m);
    CGeoModel& g = GeoModel();
    for (auto _ : state) {
        state.PauseTiming();
        g.ResetToLoadState();
        state.ResumeTiming();
        benchmark::DoNotOptimize(g.ImportStl(path.c_str()));
    }
    state.counters["facets"] = static_cast<double>(g.m_vSurfaces.size());
    state.counters["points"] = static_cast<double>(g.m_vPoints.size());
    state.counters["per_facet"] =
        benchmark::Counter(static_cast<double>(facets),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    g.ResetToLoadState();
    std::remove(path.c_str());
}

BENCHMARK(ImportStlGeometry)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
