// The particle-face contact pass and the rigid-face step with a servo.
//
// Particle_Face_Contacts: a square layer of about 10^4 to 10^6 spheres (radius 5 mm, spacing 2r)
// resting with a small overlap on a floor of 100 x 100 square faces; one cycle is the force pass
// over every particle's face contacts ("s_per_contact_cycle").
// Servo_Face_Step: the same floor made a servo platen (a rotation condition of speed 0 along z
// whose axial speed follows the force of the particle contacts on it) over 10^4 to 10^6 spheres;
// one cycle is the rigid-face step: servo control from the contact sums, face motion, geometry
// ("s_per_face_cycle", with "s_per_contact_cycle" for the contacts it sums).
//
// TOVRIX_BENCH_ITERATIONS=N runs every case exactly N cycles (for instruction counting under
// callgrind); the usual --benchmark_filter selects cases.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "kernel/core/kernel_reset.h"
#include "kernel/core/named_tables.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_creation.h"
#include "kernel/particles/particle_props.h"
#include "kernel/rigidfaces/pf_contacts.h"
#include "kernel/rigidfaces/rigid_face.h"

namespace {

constexpr double Rad = 0.005;
constexpr int FaceSide = 100;

long g_particles = 0;
bool g_servo = false;

long Fixed_Iterations() {
    const char* text = std::getenv("TOVRIX_BENCH_ITERATIONS");
    return text ? std::strtol(text, nullptr, 10) : 0;
}

long Face_Contacts() {
    long n = 0;
    for (const Ball& b : Balls) n += static_cast<long>(b.PFContacts.size());
    return n;
}

// The floor at z = 0 under a layer of n x n spheres at height r - 1e-5.
void Ensure_Model(long particles, bool servo) {
    if (g_particles == particles && g_servo == servo) return;
    Kelmor_ResetToLoadState();
    HostOutputMode = 2;  // discard the texts
    If_ContTol_Auto_C = 0;
    If_Virtural_Mass = 0;
    Gravity[0] = Gravity[1] = Gravity[2] = 0.0;
    const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(particles))));
    const double side = 2 * Rad * n, face = side / FaceSide;
    for (int j = 0; j < FaceSide; ++j)
        for (int i = 0; i < FaceSide; ++i) {
            const double x0 = i * face - Rad, y0 = j * face - Rad;
            const double c[12] = {x0, y0, 0, x0 + face, y0, 0, x0 + face, y0 + face, 0, x0, y0 + face, 0};
            RigidFaceCreate(2, 1, 4, c);
        }
    const double x[2] = {0, 2 * Rad * (n - 1)}, z[2] = {Rad - 1e-5, Rad - 1e-5};
    Ball_RegularCreat(1, 2, Rad, x, x, z);
    Ball_Set_Prop(2500, 1e8, 0.25, 0, 0, 30, 0.7, 0.05, 1, 1);
    Ball_Set_Single_Prop("Kn", 1e6, 1, 1);
    Ball_Set_Single_Prop("Kt", 1e6, 1, 1);
    Ball_Set_Model(PModel_BrittleMC, 1, 1);
    Time_Step = 1e-6;
    for (std::size_t i = 0; i < Balls.size(); ++i)
        for (int c = 0; c < 3; ++c) Balls[i].Velocity[c] = 1e-3 * std::sin(0.7 * i + c);
    DEM_Find_PF_Contact();
    if (servo) {
        double origin[3] = {side / 2, side / 2, 0}, up[3] = {0, 0, 1}, still[3] = {0, 0, 0},
               t1[3] = {1, 0, 0};
        Creat_LocalCoordSystem(1, origin, up, t1);
        RigidFaceApplyRotateCondition(1, origin, up, 0.0, 0.0, still, 1, 1);
        const double range[2] = {-1e-3, 1e-3};
        RigidFaceApplyServoCondition(1, "AxialForce", 1.0, 1000.0, range, 1, 1);
    }
    DEM_Cal_PF_Contact();
    g_particles = particles;
    g_servo = servo;
}

void Particle_Face_Contacts(benchmark::State& state) {
    Ensure_Model(state.range(0), false);
    const int threads = static_cast<int>(state.range(1));
    omp_set_num_threads(threads);
    long cycles = 0;
    for (auto _ : state) {
        DEM_Cal_PF_Contact();
        ++cycles;
    }
    state.counters["s_per_contact_cycle"] =
        benchmark::Counter(static_cast<double>(Face_Contacts()) * cycles,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["contacts"] = static_cast<double>(Face_Contacts());
    state.counters["threads"] = threads;
}

void Servo_Face_Step(benchmark::State& state) {
    Ensure_Model(state.range(0), true);
    const int threads = static_cast<int>(state.range(1));
    omp_set_num_threads(threads);
    long cycles = 0;
    for (auto _ : state) {
        API_RigidFace_Solver();
        ++cycles;
    }
    const double faces = static_cast<double>(Rigid_Face_Set.Faces.size());
    state.counters["s_per_face_cycle"] =
        benchmark::Counter(faces * cycles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["s_per_contact_cycle"] =
        benchmark::Counter(static_cast<double>(Face_Contacts()) * cycles,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["threads"] = threads;
}

void Register() {
    const long fixed = Fixed_Iterations();
    for (const long particles : {10000L, 100000L, 1000000L})
        for (const long threads : {1L, 8L}) {
            auto* a = benchmark::RegisterBenchmark("Particle_Face_Contacts", Particle_Face_Contacts)
                          ->Args({particles, threads})
                          ->UseRealTime()
                          ->Unit(benchmark::kMillisecond);
            auto* b = benchmark::RegisterBenchmark("Servo_Face_Step", Servo_Face_Step)
                          ->Args({particles, threads})
                          ->UseRealTime()
                          ->Unit(benchmark::kMillisecond);
            if (fixed > 0) {
                a->Iterations(fixed);
                b->Iterations(fixed);
            }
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
