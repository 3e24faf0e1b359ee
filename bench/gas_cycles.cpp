// A fixed number of gas steps on a small grid, for instruction counts under callgrind: the
// difference of two runs with different step counts divided by the extra cell-cycles is the
// cost of one cell-cycle without the set-up.
//
//   bench_gas_cycles <dimension 2|3> <cells per axis> <steps> [dump file]
//
// The dump file gets every cell's output fields (density, momentum, energy, velocity, pressure,
// temperature, old pressure, gas type) as raw doubles, for comparisons between builds.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kernel/gas/gas_exports.h"
#include "kernel/gas/shock_wave_solver.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr,
                     "usage: bench_gas_cycles <dimension 2|3> <cells per axis> <steps> [dump file]\n");
        return 2;
    }
    const int dim = std::atoi(argv[1]) == 3 ? 3 : 2;
    const int n = std::atoi(argv[2]);
    const int steps = std::atoi(argv[3]);
    if (n < 4 || steps < 0) return 2;
    ShockWave_Reset();
    const double lengths[3] = {1.0, 1.0, 1.0}, origin[3] = {0.5 / n, 0.5 / n, 0.5 / n};
    const int32_t counts[3] = {n, n, dim == 3 ? n : 1};
    if (GenerateGrid(dim, lengths, counts, origin) != 0) return 1;
    const double rest[3] = {0, 0, 0}, all[2] = {-1, 2};
    InitCondByCoord(101000.0, 1.03, rest, all, all, all);
    const double centre[3] = {0.5, 0.5, dim == 3 ? 0.5 : 0.0};
    InitCondBySphere(1e7, 10.0, rest, centre, 0.1);
    // A fifth of the initial CFL step: the blast's flow speeds stay inside the stable range.
    ShockWave.TimeFactor = 0.1;
    ShockWave_Cal_TimeStep(ShockWave);
    for (int i = 0; i < steps; ++i) ShockWave_Step(ShockWave);
    double mass = 0.0;
    for (const GasCell& c : ShockWave.Cells) mass += c.Density;
    if (argc == 5) {
        std::FILE* out = std::fopen(argv[4], "wb");
        if (!out) return 1;
        for (const GasCell& c : ShockWave.Cells) {
            const double v[14] = {c.Density,     c.Mom[0],      c.Mom[1],      c.Mom[2],       c.Energy,
                                  c.Velocity[0], c.Velocity[1], c.Velocity[2], c.Pressure,     c.Temp,
                                  c.PresOld,     c.GasType,     c.GasDens,     double(c.Solid)};
            std::fwrite(v, sizeof v, 1, out);
        }
        std::fclose(out);
    }
    std::printf("%d-D %zu cells, %d steps, mass sum %.17g\n", dim, ShockWave.Cells.size(), steps, mass);
    return 0;
}
