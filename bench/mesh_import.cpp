// The mesh store's Gmsh reader on a format-2 file of 250,000 tetrahedra (50 x 40 x 25 unit cubes
// of five tetrahedra each, 52,326 nodes), search grid rebuilt as IfMerge asks; the counter gives
// ns per element read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "meshing/mesh/mesh_store.h"

namespace {

using GeoMesh::CMeshing;
using GeoMesh::MeshStore;

constexpr int kNx = 50, kNy = 40, kNz = 25;

std::string WriteFile() {
    const std::string path = "/tmp/bench_mesh_import_" + std::to_string(getpid()) + ".msh";
    std::FILE* f = std::fopen(path.c_str(), "w");
    auto id = [](int i, int j, int k) { return 1 + i + (kNx + 1) * (j + (kNy + 1) * k); };
    std::fprintf(f, "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n%d\n", (kNx + 1) * (kNy + 1) * (kNz + 1));
    for (int k = 0; k <= kNz; ++k)
        for (int j = 0; j <= kNy; ++j)
            for (int i = 0; i <= kNx; ++i)
                std::fprintf(f, "%d %.17g %.17g %.17g\n", id(i, j, k), i * 0.1, j * 0.1, k * 0.1);
    std::fprintf(f, "$EndNodes\n$Elements\n%d\n", 5 * kNx * kNy * kNz);
    int n = 0;
    static const int kTets[5][4] = {{0, 1, 2, 5}, {0, 2, 3, 7}, {0, 5, 7, 4}, {2, 7, 5, 6}, {0, 2, 7, 5}};
    for (int k = 0; k < kNz; ++k)
        for (int j = 0; j < kNy; ++j)
            for (int i = 0; i < kNx; ++i) {
                const int c[8] = {
                    id(i, j, k),     id(i + 1, j, k),     id(i + 1, j + 1, k),     id(i, j + 1, k),
                    id(i, j, k + 1), id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)};
                for (const auto& t : kTets)
                    std::fprintf(f, "%d 4 2 5 1 %d %d %d %d\n", ++n, c[t[0]], c[t[1]], c[t[2]], c[t[3]]);
            }
    std::fprintf(f, "$EndElements\n");
    std::fclose(f);
    return path;
}

void GmshRead(benchmark::State& state) {
    const std::string path = WriteFile();
    CMeshing& m = MeshStore();
    std::size_t elems = 0;
    double readNs = 0;  // the reads alone, without the store resets between them
    for (auto _ : state) {
        state.PauseTiming();
        m = CMeshing();
        m.IfMeshShowAuto = false;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (m.ImportGridFromGmsh(path.c_str()) != 0) state.SkipWithError("the file was refused");
        readNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        elems = m.m_vElems.size();
    }
    // A plain number: a rate counter would be printed in seconds.
    if (elems > 0 && state.iterations() > 0)
        state.counters["ns_per_element"] =
            readNs / (static_cast<double>(elems) * static_cast<double>(state.iterations()));
    state.counters["elements"] = static_cast<double>(elems);
    m = CMeshing();
    std::remove(path.c_str());
}

BENCHMARK(GmshRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
