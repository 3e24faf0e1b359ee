// The gas module's step against its largest stable step, by bisection, on a 2-D grid of N2 x N2
// cells (default 64) and a 3-D grid of N3^3 cells (default 20) (1 m sides, closed walls), air at rest (1.03
// kg/m^3, 101,000 Pa) given cell speeds of up to 1 m/s (a fixed pseudo-random pattern). The step is the
// module's own term, ShockWave_Cal_TimeStep on its default TimeFactor (the one the kernel's step
// takes); a multiple f of it is stable when over CYCLES cycles (default 3000) no cell passes ten
// times the start's largest speed and every value stays finite. The search tries f = 1.5, 2.25,
// ... until one fails, then bisects to 0.004.
//
//   build/bench/bench_gas_step_limit [cycles, default 3000] [N2, default 64] [N3, default 20]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "kernel/gas/gas_exports.h"
#include "kernel/gas/shock_wave_solver.h"

namespace {

int Cycles = 3000;

void Grid(bool threeD, int n) {
    ShockWave_Reset();
    const double lengths[3] = {1.0, 1.0, 1.0}, origin[3] = {0.5 / n, 0.5 / n, 0.5 / n};
    const int32_t counts[3] = {n, n, threeD ? n : 1};
    GenerateGrid(threeD ? 3 : 2, lengths, counts, origin);
    SetBoundCondition(1, 1, 1, 1, 1, 1);
    const double rest[3] = {0, 0, 0}, all[2] = {-1, 2};
    InitCondByCoord(101000.0, 1.03, rest, all, all, all);
    const double gama = ShockWave_Get_Gama(101000.0);
    uint32_t seed = 7;
    for (GasCell& c : ShockWave.Cells) {
        double v[3] = {0, 0, 0};
        for (int a = 0; a < (threeD ? 3 : 2); ++a) {
            seed = seed * 1103515245u + 12345u;
            v[a] = 2.0 * (static_cast<double>(seed >> 8) / 16777216.0 - 0.5);
        }
        const double rho = c.Density, p = c.Pressure;
        for (int a = 0; a < 3; ++a) {
            c.Velocity[a] = v[a];
            c.Mom[a] = ShockWave.Cons_Of(c, 1 + a) = rho * v[a];
        }
        c.Energy = ShockWave.Cons_Of(c, 4) =
            p / (gama - 1.0) + 0.5 * rho * (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    }
}

double Fastest() {
    double most = 0.0;
    for (const GasCell& c : ShockWave.Cells) {
        const double v = std::sqrt(c.Velocity[0] * c.Velocity[0] + c.Velocity[1] * c.Velocity[1] +
                                   c.Velocity[2] * c.Velocity[2]);
        if (!std::isfinite(v) || !std::isfinite(c.Pressure)) return HUGE_VAL;
        if (v > most) most = v;
    }
    return most;
}

double Step(bool threeD, int n) {
    Grid(threeD, n);
    ShockWave_Cal_TimeStep(ShockWave);
    return ShockWave.TimeStep;
}

bool Stable(bool threeD, int n, double f) {
    const double dt = f * Step(threeD, n);
    const double start = Fastest();
    ShockWave.TimeStep = dt;
    for (int k = 0; k < Cycles; ++k) {
        if (ShockWave_Step(ShockWave) != 0) return false;
        if (k % 100 == 99 && !(Fastest() < 10.0 * start)) return false;
    }
    return Fastest() < 10.0 * start;
}

void Search(bool threeD, int n) {
    const double step = Step(threeD, n);
    double lo = 1.0, hi = 1.5;
    if (!Stable(threeD, n, lo)) {
        std::printf("gas_step_limit: %s grid of %d cells a side unstable on the step itself\n",
                    threeD ? "3-D" : "2-D", n);
        return;
    }
    while (Stable(threeD, n, hi)) {
        lo = hi;
        hi *= 1.5;
    }
    while (hi - lo > 0.004) {
        const double mid = 0.5 * (lo + hi);
        (Stable(threeD, n, mid) ? lo : hi) = mid;
    }
    std::printf(
        "gas_step_limit: %s grid of %d cells a side, step %.6e s, largest stable multiple %.4f to %.4f\n",
        threeD ? "3-D" : "2-D", n, step, lo, hi);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) Cycles = std::atoi(argv[1]);
    const int n2 = argc > 2 ? std::atoi(argv[2]) : 64;
    const int n3 = argc > 3 ? std::atoi(argv[3]) : 20;
    if (Cycles < 1 || n2 < 2 || n3 < 2) {
        std::fprintf(stderr, "usage: bench_gas_step_limit [cycles] [N2] [N3]\n");
        return 2;
    }
    std::printf("gas_step_limit: %d cycles a trial, TimeFactor %.3f\n", Cycles, ShockWave.TimeFactor);
    Search(false, n2);
    Search(true, n3);
    ShockWave_Reset();
    return 0;
}
