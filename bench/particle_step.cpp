// The plain particle step (contact forces, motion) on a simple cubic lattice of bonded spheres
// (six contacts each, Kn = Kt = 1e6 N/m, no damping, friction 30 degrees) of about 10^4 to 10^6
// particles, on one and eight threads, for the cycles of a real run (Iter_Now counting on, every
// tenth a renewal that searches when the particles have moved far enough) and for renewal cycles
// that always search (cell mapping and contact search); the same step with rolling
// and the rotation (bending and twisting) springs of the bonded contacts (Particle_Step_Rolling);
// and the random packing of 10^5 discs. Reports the time per particle-cycle
// ("s_per_particle_cycle") and per contact-cycle ("s_per_contact_cycle", SI-prefixed) and the
// thread count.
//
// TOVRIX_BENCH_ITERATIONS=N runs every case exactly N cycles (for instruction counting under
// callgrind); the usual --benchmark_filter selects cases.
#include "kernel/particles/particle_step.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <cstdlib>

#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_creation.h"
#include "kernel/particles/particle_props.h"

namespace {

long g_particles = 0;

long Fixed_Iterations() {
    const char* text = std::getenv("TOVRIX_BENCH_ITERATIONS");
    return text ? std::strtol(text, nullptr, 10) : 0;
}

void Ensure_Model(long particles) {
    if (g_particles == particles) return;
    Kelmor_ResetToLoadState();
    HostOutputMode = 2;  // discard the texts
    If_ContTol_Auto_C = 0;
    const int n = static_cast<int>(std::lround(std::cbrt(static_cast<double>(particles))));
    const double r = 0.005, x[2] = {0, 2 * r * (n - 1)};
    Ball_RegularCreat(1, 2, r, x, x, x);
    // No local or viscous damping; each particle 2e6 N/m normal and shear, so that the contacts
    // (the two in series) are 1e6 N/m both ways.
    If_PPContact_Stiff_From_Continuum = 0;
    Ball_Set_Prop(2500, 1e8, 0.25, 1e6, 1e6, 30, 0.0, 0.0, 1, 1);
    Ball_Set_Model(PModel_BrittleMC, 1, 1);
    for (Ball& b : Balls) b.Kn = b.Kt = 2e6;
    Ball_Refresh_Bonds();
    // The real step: the virtual-mass mode (on by default) would take Virtural_Step (0.5 s), move
    // each particle by 0.5 mm a cycle and break the bonds.
    If_Virtural_Mass = 0;
    Time_Step = 1e-6;
    for (std::size_t i = 0; i < Balls.size(); ++i)
        for (int c = 0; c < 3; ++c) Balls[i].Velocity[c] = 1e-3 * std::sin(0.7 * i + c);
    g_particles = particles;
}

long Contacts() {
    long n = 0;
    for (const Ball& b : Balls) n += static_cast<long>(b.PP().size());
    return n;
}

void Particle_Step(benchmark::State& state, bool rolling) {
    Ensure_Model(state.range(0));
    If_Particle_Cal_Rolling = rolling ? 1 : 0;
    If_Particle_Cal_Torsion_Spring = rolling ? 1 : 0;
    const int threads = static_cast<int>(state.range(1));
    const bool renewal = state.range(2) != 0;
    omp_set_num_threads(threads);
    Particle_Renew_Interval = 10;
    const double particles = static_cast<double>(Balls.size());
    const double contactsBefore = static_cast<double>(Contacts());
    long cycles = 0;
    Iter_Now = 1;
    for (auto _ : state) {
        if (renewal) {
            // A renewal cycle: Iter_Now a multiple of the interval and enough travel to search.
            Iter_Now = 10;
            MaxMoveSinceSearch = 1.0;
        } else {
            ++Iter_Now;  // as the drivers count: every tenth cycle renews
        }
        DEM_Solver();
        ++cycles;
    }
    state.counters["s_per_particle_cycle"] =
        benchmark::Counter(particles * cycles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["s_per_contact_cycle"] = benchmark::Counter(
        static_cast<double>(Contacts()) * cycles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["threads"] = threads;
    // Contact records per particle before the first cycle and after the last.
    state.counters["contacts_first"] = contactsBefore / particles;
    state.counters["contacts_last"] = static_cast<double>(Contacts()) / particles;
    // The contact stiffness the model runs with (the mean over the contact records): a bond's own,
    // else the particles' in series.
    double kn = 0.0, kt = 0.0;
    for (const Ball& b : Balls)
        for (const PPContact& c : b.PP()) {
            const Ball& o = Balls[c.NeighbourID];
            const bool own = c.IfIniContact == 1;
            kn += own && c.Kn != -1.0 ? c.Kn : 1.0 / (1.0 / b.Kn + 1.0 / o.Kn);
            kt += own && c.Kt != -1.0 ? c.Kt : 1.0 / (1.0 / b.Kt + 1.0 / o.Kt);
        }
    const double records = static_cast<double>(Contacts());
    state.counters["contact_kn"] = records > 0.0 ? kn / records : 0.0;
    state.counters["contact_kt"] = records > 0.0 ? kt / records : 0.0;
}

void Random_Packing(benchmark::State& state) {
    omp_set_num_threads(1);
    for (auto _ : state) {
        Kelmor_ResetToLoadState();
        HostOutputMode = 2;
        g_particles = 0;
        // 10^5 discs of radius 1 mm cover about 0.4 of a 0.89 m square.
        const double x[2] = {0, 0.89}, z[2] = {0, 0};
        Ball_Creat(100000, 1, 1, 0.001, 0.001, 0.0, x, x, z);
        state.counters["particles"] = static_cast<double>(Balls.size());
    }
}

void Register() {
    const long fixed = Fixed_Iterations();
    for (const bool rolling : {false, true})
        for (const long particles : {10000L, 125000L, 1000000L})
            for (const long threads : {1L, 8L})
                for (const long renewal : {0L, 1L}) {
                    auto* b = benchmark::RegisterBenchmark(
                                  rolling ? "Particle_Step_Rolling" : "Particle_Step", Particle_Step, rolling)
                                  ->Args({particles, threads, renewal})
                                  ->UseRealTime()
                                  ->Unit(benchmark::kMillisecond);
                    if (fixed > 0) b->Iterations(fixed);
                }
    auto* p = benchmark::RegisterBenchmark("Random_Packing_1e5_Discs", Random_Packing)
                  ->Unit(benchmark::kMillisecond)
                  ->Iterations(1);
    (void)p;
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
