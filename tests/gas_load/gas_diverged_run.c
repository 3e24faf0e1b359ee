/* A program that drives the explosion gas through the kernel's exports learns that its run
 * diverged from the drivers' result, and the cycle from Kernel_Divergence_Cycle: a 1 m x 1 m grid
 * of 20 x 20 cells at 1e5 Pa, 1.2 kg/m3, with a 1e7 Pa, 10 kg/m3 sphere of 0.15 m in the middle.
 * Its CFL step is about 0.05 m / 1200 m/s = 4e-5 s:
 *   - 20 cycles of 1e-6 s run normally: step returns 0, the cycle reads 0;
 *   - on 1e-3 s (25 times the CFL step) the gas values stop being numbers within a few cycles:
 *     step(1000) returns 1 before its 1000 cycles, Kernel_Divergence_Cycle names a cycle of
 *     that run, and single cycles on the diverged state (Dyna_Solver) return 1;
 *   - a new run on a stable step after the grid is given its state again returns 0.
 * Exit status 0 when all hold, 1 otherwise. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>

/* Exported by libkelmor (C linkage). */
int GenerateGrid(int32_t dimension, const double* lengths, const int32_t* counts, const double* origin);
int InitCondByCoord(double p, double rho, const double* velocity, const double* x, const double* y,
                    const double* z);
int InitCondBySphere(double p, double rho, const double* velocity, const double* centre, double radius);
int step(int cycles);
int Dyna_Solver(void);
int32_t Kernel_Divergence_Cycle(void);
extern uint8_t Auto_Cal_TimeStep;
extern double Time_Step;
extern int32_t Iter_Now;

static int failures = 0;
static void expect(int condition, const char* what) {
    printf("  %s: %s\n", condition ? "ok" : "FAILED", what);
    if (!condition) ++failures;
}

static void state(void) {
    const double rest[3] = {0, 0, 0}, all[2] = {-10.0, 10.0}, centre[3] = {0.5, 0.5, 0.0};
    InitCondByCoord(1e5, 1.2, rest, all, all, all);
    InitCondBySphere(1e7, 10.0, rest, centre, 0.15);
}

int main(void) {
    const double lengths[3] = {1.0, 1.0, 0.0}, origin[3] = {0.025, 0.025, 0.0};
    const int32_t counts[3] = {20, 20, 0};
    Auto_Cal_TimeStep = 0;
    if (GenerateGrid(2, lengths, counts, origin) != 0) return 1;
    state();
    printf("Gas runs driven through the exports\n");

    Time_Step = 1e-6;
    expect(step(20) == 0, "a run on a stable step returns 0");
    expect(Kernel_Divergence_Cycle() == 0, "and no divergence cycle");

    const int32_t first = Iter_Now;
    Time_Step = 1e-3;
    const int result = step(1000);
    const int32_t cycle = Kernel_Divergence_Cycle();
    printf("  step(1000) on 1e-3 s returned %d after %d cycles; diverged at cycle %d\n", result,
           (int)(Iter_Now - first), (int)cycle);
    expect(result == 1, "a diverged run returns 1");
    expect(Iter_Now - first < 1000, "it stopped before its cycles ran out");
    expect(cycle > first && cycle <= Iter_Now, "the divergence cycle lies in that run");
    int single = 1;
    for (int k = 0; k < 5; ++k) single = single && Dyna_Solver() == 1;
    expect(single, "single cycles on the diverged state return 1");
    expect(Kernel_Divergence_Cycle() == cycle, "and keep the cycle of the stop");

    state();
    Time_Step = 1e-6;
    expect(step(10) == 0, "a new run on a stable step returns 0 again");
    expect(Kernel_Divergence_Cycle() == 0, "and clears the divergence cycle");
    return failures == 0 ? 0 : 1;
}
