// The one path by which a module stops a diverging run: the divergence text (message table entry
// 31), the stop flag and the convergence state, and the cycle it happened in for the script.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/core/state.h"

// The modules' name for the convergence state: 1 after the run preparation, -1 once a module
// has reported divergence.
inline int32_t& CalculationStatus = Cal_Converge_State;

// Sets Stop_Cal 1 and Cal_Converge_State -1. The first call after a run preparation (or a reset)
// shows the divergence text (with detail after it) and keeps the cycle in progress (Iter_Now + 1);
// later calls of the same stop show nothing. OpenMP workers may call it.
void Kernel_Report_Divergence(const std::string& detail = std::string());

// Forgets the kept cycle, so that the next divergence is a new stop; the run preparation calls it
// where it sets Cal_Converge_State 1, and the reset to load values.
void Kernel_Forget_Divergence();

// Counts the calls above: a module that keeps a reference per run (the scale a diverging value is
// measured against) takes a new one when the count has changed.
uint64_t Kernel_Run_Serial();

extern "C" {
// The cycle the last run diverged in while Cal_Converge_State is -1 (Iter_Now when a module set
// the state without the call above), 0 while it is not. A program that drives the kernel through
// its exports (step, solve, Dyna_Solver) reads the state of its run here.
int32_t Kernel_Divergence_Cycle();
}
