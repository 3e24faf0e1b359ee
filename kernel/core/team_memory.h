// The threads an address-space limit (RLIMIT_AS, as batch schedulers set) leaves room for. The
// OpenMP runtime ends the process when it cannot start a thread of a team, so a team is never
// asked for more threads than the limit has room for: each takes its stack (OMP_STACKSIZE,
// GOMP_STACKSIZE or the default thread stack) and a little more, and a reserve stays for the
// command itself.
#pragma once

namespace kelmor {

// The largest team, at most wanted and at least 1, that the room left under RLIMIT_AS holds;
// wanted when there is no limit.
int Memory_Team_Cap(int wanted);

// omp_set_num_threads(threads) on the calling thread, capped by Memory_Team_Cap.
void Set_Team_Threads(int threads);

}  // namespace kelmor
