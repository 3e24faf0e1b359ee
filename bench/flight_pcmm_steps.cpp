// The PCMM step (linear and Mohr-Coulomb models) on hexagonal patches of about 10^4 to 10^6
// discs, and the fragment-flight step on 10^5 fragments with ten penetration targets, on one and
// eight threads. Reports the time per particle-cycle ("s_per_particle_cycle", SI-prefixed) and
// the thread count.
//
// TOVRIX_BENCH_ITERATIONS=N runs every case exactly N cycles (for instruction counting under
// callgrind); the usual --benchmark_filter selects cases.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <cstdlib>

#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/flight_setup.h"
#include "kernel/particles/fragment_flight.h"
#include "kernel/particles/pcmm_elements.h"

namespace {

// Key of the patch now in Balls; -1 means no patch, a value that no registered case uses.
long g_side = -1, g_model = -1;

// Returns 0 when the variable is unset or does not start with a number; Register then leaves the
// iteration count to the library.
long Fixed_Iterations() {
    const char* text = std::getenv("TOVRIX_BENCH_ITERATIONS");
    return text ? std::strtol(text, nullptr, 10) : 0;
}

// side x side touching discs on a hexagonal lattice, with a small shear motion.
void Ensure_Patch(long side, long model) {
    if (g_side == side && g_model == model) return;
    Kelmor_ResetToLoadState();
    HostOutputMode = 2;
    Particle_Cal_Type = 2;
    Time_Step = 1e-6;
    const double r = 0.01;
    Balls.clear();
    // Room for the whole patch at once, 10^6 discs at side 1000, so push_back never has to move
    // the discs already made.
    Balls.reserve(static_cast<std::size_t>(side * side));
    for (long j = 0; j < side; ++j)
        for (long i = 0; i < side; ++i) {
            // Odd rows shift by r and rows lie r sqrt(3) apart, so a disc touches its neighbours
            // in the next row too: with r = 0.01 the offsets 0.01 and 0.01732 give a distance of
            // 0.02 = 2r.
            const double c[3] = {2 * r * (i + 0.5 * (j % 2)), 2 * r * j * std::sqrt(3.0) / 2.0, 0.0};
            Ball b = Ball_Make(c, r, 1, 1);
            b.Cold().Density = 2500;
            b.Cold().BulkModulus = 1e9;
            b.Cold().ShearModulus = 6e8;
            b.Young = 1.44e9;
            b.Poisson = 0.2;
            b.Cohesion = 1e6;
            b.Tension = 1e5;
            b.FrictionAngle = 0.7;
            b.LocalDamp = 0.0;
            b.Cold().PcmmModel = static_cast<int32_t>(model);
            // The x increment grows linearly with y, a uniform shear of 1e-7; the top row of a 100
            // x 100 patch, at y = 1.715, gets about 1.7e-7.
            b.DeltDisp[0] = 1e-7 * c[1];
            Balls.push_back(b);
        }
    // Runs after the loop, when Balls holds the complete patch.
    Ball_PCMM_Build();
    g_side = side;
    g_model = model;
    g_side = side;
}

// Arguments are side, threads and model, in that order. The patch is made before the loop, so its
// cost stays out of the time.
void PCMM_Step(benchmark::State& state) {
    Ensure_Patch(state.range(0), state.range(2));
    const int threads = static_cast<int>(state.range(1));
    omp_set_num_threads(threads);
    long steps = 0;
    for (auto _ : state) {
        DEM_PCMM_Cal_Force();
        ++steps;
    }
    // A plain rate does not multiply by the iterations, so the steps are counted by hand: 10^4
    // discs over 50 steps in 0.1 s give 200 ns.
    state.counters["s_per_particle_cycle"] = benchmark::Counter(
        static_cast<double>(Balls.size()) * steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["threads"] = threads;
    state.counters["particles"] = static_cast<double>(Balls.size());
}

// Set once the fragments and targets exist; a flag is enough, as the flight set-up has no
// parameters.
bool g_flight = false;

// 10^5 fragments in a fan, flying with constant drag; ten target walls about the origin.
void Ensure_Flight() {
    if (g_flight) return;
    Kelmor_ResetToLoadState();
    // The fragments replace the patch in Balls, so its key is dropped; otherwise a later patch
    // case with the same key would time the fragments.
    g_side = g_model = -1;
    HostOutputMode = 2;
    Particle_Cal_Type = 3;
    Time_Step = 1e-4;
    Gravity[1] = -9.8;
    Balls.clear();
    const long n = 100000;
    Balls.reserve(n);
    for (long i = 0; i < n; ++i) {
        const double c[3] = {0.0, 1.5, 0.0};
        Ball b = Ball_Make(c, 0.005, 2, 1);
        b.Mass = 0.01;
        // The ball's own entry is a weight, mass times acceleration (-0.098), while the global
        // Gravity above is the acceleration.
        b.Gravity[1] = -9.8 * b.Mass;
        // Evaluated from the left, so the product is already a double when divided by n; i / n on
        // its own would be an integer division and give 0 for every fragment.
        const double a = 6.283185307179586 * i / n;
        b.Velocity[0] = 800.0 * std::cos(a);
        b.Velocity[2] = 800.0 * std::sin(a);
        // Three full waves round the fan, between -5 and 5, so that the fragments do not all stay
        // at one height.
        b.Velocity[1] = 5.0 * std::sin(3.0 * a);
        Balls.push_back(b);
    }
    Ball_Set_AirResistPra(1.1691, 0.5, 1, 0.47);
    const double centre[3] = {0, 0, 0};
    // k starts at 1, so the second argument runs from 0.2 to 2.0.
    for (int k = 1; k <= 10; ++k) Ball_Set_PeneCircleTargetPlate(centre, 0.2 * k, 0.0, 3.0);
    g_flight = true;
}

void Flight_Step(benchmark::State& state) {
    Ensure_Flight();
    const int threads = static_cast<int>(state.range(0));
    omp_set_num_threads(threads);
    long steps = 0;
    for (auto _ : state) {
        // One timed step is this pair of calls, in this order.
        DEM_PFLY_Collect_Active();
        DEM_PFLY_Record_Target_Hits();
        ++steps;
    }
    state.counters["s_per_particle_cycle"] = benchmark::Counter(
        static_cast<double>(Balls.size()) * steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["threads"] = threads;
    std::size_t hits = 0;
    // Summed over the plates after the loop, outside the timing.
    for (const PeneTargetPlate& t : PeneTargetPlates) hits += t.Hits.size();
    state.counters["hits"] = static_cast<double>(hits);
}

// Registers at run time, because the iteration count comes from the environment. The twelve patch
// cases come before the two flight cases, so in the default order Balls changes from discs to
// fragments just once. Side 316 gives 99,856 discs, the nearest square to 10^5.
void Register() {
    const long fixed = Fixed_Iterations();
    for (const long model : {1L, 3L})
        for (const long side : {100L, 316L, 1000L})
            for (const long threads : {1L, 8L}) {
                auto* b = benchmark::RegisterBenchmark("PCMM_Step", PCMM_Step)
                              ->Args({side, threads, model})
                              ->UseRealTime()
                              ->Unit(benchmark::kMillisecond);
                if (fixed > 0) b->Iterations(fixed);
            }
    for (const long threads : {1L, 8L}) {
        auto* b = benchmark::RegisterBenchmark("Flight_Step", Flight_Step)
                      ->Args({threads})
                      ->UseRealTime()
                      ->Unit(benchmark::kMillisecond);
        if (fixed > 0) b->Iterations(fixed);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Has to precede RunSpecifiedBenchmarks, which runs only what is registered by then.
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
