// The solve drivers: the run preparation, the four driver loops that repeat the calculation
// cycle until their end condition, the single cycle, the stop request and the single phases of
// the block mechanics. The order of one cycle's module steps is the registry's (modules.h);
// this file owns the clock advance, the bookkeeping after each cycle, the governing unbalance
// ratio and the run files. Everything here runs on the engine thread.
#pragma once

#include <cstdint>
#include <cstdio>

extern "C" {

// Run preparation of every driver: result folder, contact tolerance, pointer vectors, time
// step, stop flags, run files, parameter check and the one-time preparations of a model's
// first run. 0, or -1 when the run is refused (message shown, no cycle to run).
int Dyna_BeforeCal_Kernel();
int Dyna_BeforeCal();

// Driver loops: 0 when the loop ran, 1 when it ran and the kernel stopped it as diverged
// (Kernel_Divergence_Cycle gives the cycle), -1 when the preparation (or SuperCal's monitor
// test) refused. At least one cycle runs once the preparation passed.
int solve();
int step(int cycles);
int dyna_cycle(double endTime);
int SuperCal(int minCycles, int maxCycles, double ratioLimit, int monitor, uint8_t crossLarger,
             double keyValue);

// Exactly one cycle and the clock advance: no preparation, files, output or tests. Returns 1
// while the run is stopped as diverged (from the cycle that diverged until the next run
// preparation; the divergence text is shown once), else 0.
int Dyna_Solver();

// Asks a running loop to end after its current cycle. Returns 0.
int StopKernalCal();

// Single phases of the block mechanics: one module step each, no clock advance, no tests.
int Stoneva_Solver(double* solidUnbalRatio);
int Stoneva_CalBlockForce();
int Stoneva_CalContactForce();
int Stoneva_CalNodeMovement(double* solidUnbalRatio);
int Stoneva_CalDynaBound();
int Stoneva_CalShockWaveBound();
int Stoneva_CalSpringBound();
int Stoneva_CalRayleighDamp();
int Stoneva_CalQuietBound();
int Stoneva_CalFreeFieldBound();
int Stoneva_RenewNodalStrainAndStress();

}  // extern "C"

// Model set-up flags read by the preparation: interfaces were created, and the mesh was
// rebuilt after their creation. Clear-all clears the first; both are 0 at load.
extern uint8_t& If_Interface_Created;
extern uint8_t& If_Interface_Mesh_Updated;

// Operations of modules outside the core that the drivers call are hooks of the registry
// (kelmor::Hook in modules.h); an empty one does nothing (a count reads 0, a monitor has no value).

// The governing unbalance ratio of solve and SuperCal after one cycle, from the previous one.
double Governing_Unbal_Ratio(double previous);
