// The one path by which a module stops a diverging run: the divergence text (message table entry
// 31), the stop flag and the convergence state, and the cycle it happened in for the script.
#pragma once

#include <cstdint>
#include <string>

// Shows the divergence text (with detail after it), sets Stop_Cal 1 and Cal_Converge_State -1.
// The first call after a run preparation keeps the cycle in progress (Iter_Now + 1). OpenMP
// workers may call it.
void Kernel_Report_Divergence(const std::string& detail = std::string());

// Forgets the kept cycle; the run preparation calls it where it sets Cal_Converge_State 1.
void Kernel_Forget_Divergence();

extern "C" {
// The cycle the last run diverged in while Cal_Converge_State is -1 (Iter_Now when a module set
// the state without the call above), 0 while it is not.
int32_t Kernel_Divergence_Cycle();
}
