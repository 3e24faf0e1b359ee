// The particle-block contact force pass on 10^4 to 10^6 spheres resting on a floor of unit
// hexahedra (a 10 x 10 grid of spheres on each top face, one face contact each), on one and
// eight threads; and the renewal and search of those contacts. Reports the time per
// contact-cycle ("s_per_contact_cycle", SI-prefixed) and the thread count.
//
// TOVRIX_BENCH_ITERATIONS=N runs every case exactly N cycles (for instruction counting under
// callgrind); the usual --benchmark_filter selects cases.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "kernel/contacts/cell_grid.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_props.h"
#include "kernel/particles/pb_contacts.h"
#include "kernel/setup/mesh_import.h"
#include "physics/block_mesh.h"

namespace {

long g_particles = 0;
std::unique_ptr<testmesh::MeshBuilder> g_mesh;

long Fixed_Iterations() {
    const char* text = std::getenv("TOVRIX_BENCH_ITERATIONS");
    return text ? std::strtol(text, nullptr, 10) : 0;
}

void Ensure_Model(long particles) {
    if (g_particles == particles) return;
    g_mesh.reset();
    Kelmor_ResetToLoadState();
    HostOutputMode = 2;  // discard the texts
    If_ContTol_Auto_C = 0;
    const int m = static_cast<int>(std::lround(std::sqrt(static_cast<double>(particles) / 100.0)));
    g_mesh = physmesh::Box(m, m, 1, 1.0);
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
    FindFaceNeighbours();
    Max_Cell_Length = 1.0;  // cells of the element size
    MapElemToCellByCentroid();
    const double r = 0.04;
    Balls.reserve(static_cast<std::size_t>(100) * m * m);
    for (int i = 0; i < 10 * m; ++i)
        for (int j = 0; j < 10 * m; ++j) {
            const double c[3] = {0.05 + 0.1 * i, 0.05 + 0.1 * j, 1.0 + r - 1e-4};
            Balls.push_back(Ball_Make(c, r, 2, 1));
        }
    Ball_Set_Prop(2500, 1e8, 0.25, 1e6, 1e6, 30, 0.7, 0.05, 1, 1);
    Ball_Set_Model(PModel_BrittleMC, 1, 1);
    DEM_Find_PB_Contact_Initial();
    Time_Step = 1e-6;
    for (std::size_t i = 0; i < Balls.size(); ++i)
        for (int c = 0; c < 3; ++c) Balls[i].DeltDisp[c] = 1e-9 * std::sin(0.7 * i + c);
    g_particles = particles;
}

long Contacts() {
    long n = 0;
    for (const Ball& b : Balls)
        n += static_cast<long>(b.PBContacts.size() + b.PBNContacts.size() + b.PBEContacts.size());
    return n;
}

void Report(benchmark::State& state, long cycles, int threads) {
    state.counters["s_per_contact_cycle"] = benchmark::Counter(
        static_cast<double>(Contacts()) * cycles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["threads"] = threads;
}

void PB_Forces(benchmark::State& state) {
    Ensure_Model(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    omp_set_num_threads(threads);
    long cycles = 0;
    for (auto _ : state) {
        DEM_Cal_PB_Contact();
        ++cycles;
    }
    Report(state, cycles, threads);
}

void PB_Renewal(benchmark::State& state) {
    Ensure_Model(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    omp_set_num_threads(threads);
    long cycles = 0;
    for (auto _ : state) {
        DEM_Find_PB_Contact();
        ++cycles;
    }
    Report(state, cycles, threads);
}

void Register() {
    const long fixed = Fixed_Iterations();
    for (const long particles : {10000L, 100000L, 1000000L})
        for (const long threads : {1L, 8L}) {
            auto* f = benchmark::RegisterBenchmark("PB_Contact_Forces", PB_Forces)
                          ->Args({particles, threads})
                          ->UseRealTime()
                          ->Unit(benchmark::kMillisecond);
            auto* s = benchmark::RegisterBenchmark("PB_Contact_Renewal_Search", PB_Renewal)
                          ->Args({particles, threads})
                          ->UseRealTime()
                          ->Unit(benchmark::kMillisecond);
            if (fixed > 0) {
                f->Iterations(fixed);
                s->Iterations(fixed);
            }
        }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_mesh.reset();
    return 0;
}
