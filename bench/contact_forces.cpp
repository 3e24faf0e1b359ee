// Contact force step on fully jointed hexahedral bricks with about 10^4 to 10^6 springs (every
// face of every element a joint face, brittle Mohr-Coulomb interfaces, a smooth displacement-
// increment field), on one thread, eight threads and all threads. Reports the time per
// spring-cycle of the springs in contact (counter "s_per_spring_cycle", SI-prefixed: 25n = 25 ns)
// and the thread count. The alternating cases time one thread and a team of eight in turns of
// 20 cycles, so that both see the same machine (its speed drifts within seconds), and report
// the parallel efficiency of the two, over all turns and of the least turn of each
// (alternating.h).
//
// TOVRIX_BENCH_ITERATIONS=N runs every case exactly N cycles (for instruction counting under
// callgrind); the usual --benchmark_filter selects cases.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "alternating.h"
#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/contact_force_step.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/interface_models.h"
#include "kernel/contacts/interfaces.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/setup/mesh_generators.h"

namespace {

long g_springs = 0;

long Fixed_Iterations() {
    const char* text = std::getenv("TOVRIX_BENCH_ITERATIONS");
    return text ? std::strtol(text, nullptr, 10) : 0;
}

// A brick of n^3 unit hexahedra, fully jointed and rebuilt; 24 springs per element.
void Ensure_Model(long springs) {
    if (g_springs == springs) return;
    delete_all_dynamic_memory();
    HostOutputMode = 2;  // discard the progress texts
    const int n = static_cast<int>(std::lround(std::cbrt(static_cast<double>(springs) / 24.0)));
    GenBrick3DKernel(n, n, n, n, n, n, 1);
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        e->Bulk = 1e10;
        e->Shear = 6e9;
    }
    If_Find_Contact_OBT = 1;  // bind by face neighbours; no cell search needed here
    joint_face_groupLU(1, 1);
    Update_Mesh_After_Joint_Cutting();
    jmodel(2);
    jprop(JointMaterial{1e11, 1e11, 30.0, 1e6, 5e5});
    for (BlockNode* n : Node_Vector) {
        const double* x = n->Coord0;
        n->DeltDisp()[0] = 1e-9 * std::sin(0.3 * x[1] + 0.1 * x[2]);
        n->DeltDisp()[1] = -1e-9 * std::cos(0.2 * x[0]);
        n->DeltDisp()[2] = 1e-9 * std::sin(0.1 * x[0] + 0.2 * x[1]);
    }
    g_springs = springs;
}

long In_Contact() {
    long n = 0;
    for (const ContactSpring* s : Spring_Vector) n += s->InContact == 1;
    return n;
}

// Node motion clears the node sums in the cycle, in its own static loop over the nodes; that is
// not part of the pass.
void Clear_Node_Sums() {
    const long nodes = static_cast<long>(Node_Vector.size());
#pragma omp parallel for schedule(static)
    for (long i = 0; i < nodes; ++i) {
        BlockNode* n = Node_Vector[static_cast<std::size_t>(i)];
        n->InternalForce()[0] = n->InternalForce()[1] = n->InternalForce()[2] = 0.0;
    }
}

void BM_ContactForceStep(benchmark::State& state) {
    const long springs = state.range(0);
    const int threads = state.range(1) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(1));
    Ensure_Model(springs);
    omp_set_num_threads(threads);
    CalContactForceKernel();  // warm the caches and the thread pool
    for (auto _ : state) {
        CalContactForceKernel();
        state.PauseTiming();
        Clear_Node_Sums();
        benchmark::ClobberMemory();
        state.ResumeTiming();
    }
    const double count = static_cast<double>(In_Contact());
    state.counters["springs"] = static_cast<double>(Spring_Vector.size());
    state.counters["in_contact"] = count;
    state.counters["threads"] = threads;
    state.counters["s_per_spring_cycle"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Seconds of `cycles` passes on a team of `threads`, after one untimed pass.
double Timed_Turn(int threads, int cycles) {
    omp_set_num_threads(threads);
    CalContactForceKernel();
    Clear_Node_Sums();
    double sum = 0.0;
    for (int c = 0; c < cycles; ++c) {
        const double t0 = omp_get_wtime();
        CalContactForceKernel();
        sum += omp_get_wtime() - t0;
        Clear_Node_Sums();
    }
    return sum;
}

void BM_ContactForceStep_Alternating(benchmark::State& state) {
    const long springs = state.range(0);
    const int threads = 8;
    constexpr int Turn = 20;
    Ensure_Model(springs);
    Turn_Sums one, team;
    for (auto _ : state) {
        one.Add(Timed_Turn(1, Turn));
        team.Add(Timed_Turn(threads, Turn));
    }
    Report_Turns(state, one, team, threads, 1.0 / (Turn * static_cast<double>(In_Contact())), "spring");
}

// Threads 0 = all processors; 8 only when there are more.
void Arguments(benchmark::internal::Benchmark* b) {
    const int all = omp_get_num_procs();
    for (long n : {10000L, 100000L, 1000000L})
        for (int threads : {1, 8, 0}) {
            if (threads == 8 && all <= 8) continue;
            b->Args({n, threads});
        }
    With_Least(b->Unit(benchmark::kMillisecond)->UseRealTime());
    if (const long fixed = Fixed_Iterations(); fixed > 0)
        b->Iterations(fixed);
    else
        b->MinTime(1.0);
}

}  // namespace

BENCHMARK(BM_ContactForceStep)->Apply(Arguments);

void Alternating_Arguments(benchmark::internal::Benchmark* b) {
    if (omp_get_num_procs() > 8)
        for (long n : {10000L, 100000L}) b->Args({n});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    if (const long fixed = Fixed_Iterations(); fixed > 0)
        b->Iterations(fixed);
    else
        b->MinTime(3.0);
}

BENCHMARK(BM_ContactForceStep_Alternating)->Apply(Alternating_Arguments);

int main(int argc, char** argv) {
    std::printf("contact force step: %d processors\n", omp_get_num_procs());
    Kelmor_ResetToLoadState();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete_all_dynamic_memory();
    return 0;
}
