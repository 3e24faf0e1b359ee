// The cores the machine leaves free for the kernel's teams. At each kernel command and during a
// run, at most every Free_Cores_Interval_Ms, the calling thread reads the run queue (the running
// count of /proc/loadavg), takes away itself and its team (held in a region for the read when a
// loop has taken it since the last one), counts of the others only the share that competes at the
// process's own priority (from the CPU times of /proc/stat since the last read: a task niced above
// ours gets a small part of a core beside one of ours, and its time is counted apart as "nice"),
// and sets Team_Free_Threads to the cores that those leave, by the median of the last few reads,
// at least 1: Team_Size and the team loops go no higher. The thread count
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

// CPU times in clock ticks: the machine's, summed over its CPUs (the "cpu" line of /proc/stat),
// and the process's own (utime + stime of /proc/self/stat).
struct Cpu_Times {
    unsigned long long User = 0, Nice = 0, System = 0, Irq = 0, Softirq = 0;
    unsigned long long Own = 0;
};
// The machine's times from the text of /proc/stat; false when it has no "cpu" line of them.
bool Parse_Machine_Times(const char* procStat, Cpu_Times& out);
// The process's own ticks from the text of /proc/self/stat (past the name in parentheses, which
// may hold spaces and parentheses); false when the text has no such fields.
bool Parse_Own_Times(const char* selfStat, Cpu_Times& out);
// Of the busy time of other processes between two samples, the share spent at the process's
// priority or above: the user, system and interrupt time less the process's own, over that and
// the time of niced tasks. 1 (all compete) when the process itself is niced (ownNice above 0:
// tasks at nice 0 come before it, and the niced ones it shares with), when the samples are not in
// order, or when the others were not busy at all.
double Competing_Share(const Cpu_Times& before, const Cpu_Times& after, int ownNice);
// Reads the two texts into times; false when either cannot be read or parsed.
bool Read_Cpu_Times(Cpu_Times& times);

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
