// The cores the machine leaves free for the kernel's teams. At each kernel command and during a
// run, at most every Free_Cores_Interval_Ms, the calling thread reads the run queue (the running
// count of /proc/loadavg), takes away itself and its team (held in a region for the read when a
// loop has taken it since the last one), and sets Team_Free_Threads to the cores that the other
// runnable threads leave, by the median of the last few reads, at least 1: Team_Size and the
// team loops go no higher. The thread count
// itself (Para_Threads_Num, OMP_NUM_THREADS) stays the ceiling and the partition of every sum
// whose bits depend on it.
//
// TOVRIX_FIXED_THREADS set to anything but "" or "0" turns this off: the teams take the whole
// thread count whatever the load.
#pragma once

#include <cstddef>

namespace kelmor {

inline constexpr int Free_Cores_Interval_Ms = 50;
inline constexpr int Free_Cores_First_Interval_Ms = 10;  // between the first reads of a run
inline constexpr int Free_Cores_Samples = 4;             // the reads whose median counts

// Whether the teams follow the free cores (TOVRIX_FIXED_THREADS unset, "" or "0"), read once.
bool Free_Cores_Followed();

// At each kernel command and once a cycle, outside team regions: a fresh read when the last is
// older than the interval (the first after a pause starts the average again); sets
// Team_Free_Threads to the ceiling of the last reads. A call while another thread reads does
// nothing.
void Follow_Free_Cores();

// The ceiling for the span of a run or a cycle: follows the free cores at its start and lifts the
// cap when the outermost span ends (the next command takes it again). Engine thread only.
struct Free_Cores_Span {
    Free_Cores_Span();
    ~Free_Cores_Span();
    Free_Cores_Span(const Free_Cores_Span&) = delete;
    Free_Cores_Span& operator=(const Free_Cores_Span&) = delete;
};

// Back to the state at load: no read yet, the teams unlimited.
void Reset_Free_Cores();

// The running threads of other processes from the text of /proc/loadavg and the process's own
// running count; -1 when the text has no running count.
int Other_Running(const char* loadavg, int ownRunning);

// Reads the text of /proc/loadavg into buf (NUL-terminated); false when it cannot.
using Run_Queue_Reader = bool (*)(char* buf, std::size_t size);
bool Read_Run_Queue(char* buf, std::size_t size);

// The running threads of other processes now: the running count that `read` gives less the
// calling thread and its team; -1 when it gives none. A team that a loop has taken since the last
// call (Team_Taken) is counted from inside a region of it, its threads held there until the read
// is done: all of them are running or waiting for a core then. (A count of the process's threads
// by their state would race with the team's going to sleep, and count a thread that went to
// sleep a moment after the run queue was read as another program's.) With no team since, the team
// sleeps, and only the calling thread is the process's own: its other threads (a renderer's, a
// toolkit's) compete for the cores as other programs do.
int Other_Running_Now(Run_Queue_Reader read = Read_Run_Queue);

// The others running that the last `count` reads stand for: their median, so that a burst that
// one read catches (a window drawn, a program started) leaves the team as it is, and a load that
// lasts takes it down within a few reads.
double Typical_Others(const double* reads, int count);

// The team ceiling for `cores` cores beside `others` running threads of other processes: the
// cores left (half a thread rounded down), at least 1.
int Free_Team(int cores, double others);

}  // namespace kelmor
