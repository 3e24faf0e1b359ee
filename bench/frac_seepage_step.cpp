// The fracture-seepage step (liquid mode: discharge and pressure passes) on a planar network of
// triangles, 10^4 to 10^6 elements, saturated water in an aperture of 1e-4 m between two held
// edges, on one thread and on eight. Reports the time per element-cycle ("s_per_elem_cycle",
// SI-prefixed) and the thread count.
//
// TOVRIX_BENCH_ITERATIONS=N runs every case exactly N cycles (for instruction counting under
// callgrind); the usual --benchmark_filter selects cases.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/seepage/frac_seepage.h"

namespace {

long g_elements = 0;

long Fixed_Iterations() {
    const char* text = std::getenv("TOVRIX_BENCH_ITERATIONS");
    return text ? std::strtol(text, nullptr, 10) : 0;
}

// n x n squares of 1 cm, two triangles each, in the plane z = 0; the edges x = 0 and x = n cm
// held at 1e5 and 0 Pa.
void Ensure_Network(long elements) {
    if (g_elements == elements) return;
    Kelmor_ResetToLoadState();
    HostOutputMode = 2;  // discard the texts
    SetGlobalValue("Config_FracSeepage 1");
    SetGlobalValue("FracSeepage_Cal 1");
    Gravity[0] = Gravity[1] = Gravity[2] = 0.0;
    const int n = static_cast<int>(std::lround(std::sqrt(elements / 2.0)));
    const double h = 0.01;
    std::vector<FracSeepageNode> nodes(static_cast<std::size_t>((n + 1) * (n + 1)));
    auto id = [n](int i, int j) { return i + (n + 1) * j; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            nodes[id(i, j)].Coord[0] = i * h;
            nodes[id(i, j)].Coord[1] = j * h;
        }
    std::vector<FracSeepageElem> elems;
    elems.reserve(static_cast<std::size_t>(2 * n * n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            FracSeepageElem a, b;
            a.NodeID = {id(i, j), id(i + 1, j), id(i + 1, j + 1)};
            b.NodeID = {id(i, j), id(i + 1, j + 1), id(i, j + 1)};
            elems.push_back(std::move(a));
            elems.push_back(std::move(b));
        }
    Frac_Replace_Grid(std::move(nodes), std::move(elems));
    const double w = 1e-4, mu = 1e-3, none[3] = {0, 0, 0};
    FracSeepageSetPropByGroup(1000.0, 1e8, w * w / (12.0 * mu), w, 1, 1);
    FracSeepageInitalConditionByGroup("sat", 1.0, none, 1, 1);
    for (int j = 0; j <= n; ++j) {
        for (const int i : {0, n}) {
            const int node = id(i, j) + 1;
            SetFracSeepageNodeValue(node, "IfFixPP", 0, 1.0);
            SetFracSeepageNodeValue(node, "FixedPP", 0, i == 0 ? 1e5 : 0.0);
        }
    }
    // A quarter of the explicit limit h^2 / (2 c), c = FBulk w^2 / (12 mu).
    Time_Step = 0.25 * h * h / (2.0 * 1e8 * w * w / (12.0 * mu));
    Frac_Model().CalStep();
    g_elements = elements;
}

void Frac_Seepage_Step(benchmark::State& state) {
    Ensure_Network(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    omp_set_num_threads(threads);
    long cycles = 0;
    for (auto _ : state) {
        Frac_Model().CalStep();
        ++cycles;
    }
    const double elements = static_cast<double>(Frac_Model().Elems.size());
    state.counters["s_per_elem_cycle"] =
        benchmark::Counter(elements * cycles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["elements"] = elements;
    state.counters["threads"] = threads;
}

void Register() {
    const long fixed = Fixed_Iterations();
    for (const long elements : {10000L, 100000L, 1000000L})
        for (const long threads : {1L, 8L}) {
            auto* b = benchmark::RegisterBenchmark("Frac_Seepage_Step", Frac_Seepage_Step)
                          ->Args({elements, threads})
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
