// The project's one random number generator: seedable, with the 15-bit range 0..32767 that the
// random set-ups assume (a draw divided by Kernel_Rand_Max is a uniform number in 0..1). It lives
// in the runtime library so that the kernel and the meshing plug-in draw from one state; nothing
// uses the C library generator. The state is process-wide and guarded, so draws from several
// threads do not corrupt it (their order is then unspecified). Seed 1 at load; the kernel reseeds
// it with 1 at its reset.
#pragma once

#include <cstdint>

inline constexpr int Kernel_Rand_Max = 32767;

// Restarts the sequence; the same seed gives the same sequence.
void Kernel_Srand(uint32_t seed);
// Seeds with the current time in seconds, as the random set-ups do before their loops.
void Kernel_Srand_From_Clock();
// The next draw, 0..Kernel_Rand_Max.
int Kernel_Rand();
// The next draw divided by Kernel_Rand_Max: 0..1, both ends included.
double Kernel_Rand_Unit();
