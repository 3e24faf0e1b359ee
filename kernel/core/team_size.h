// How many threads a loop's work pays for. Starting a team and joining it costs a few
// microseconds while the team's threads still spin, and a few hundred when they have gone to
// sleep or wait for a core; a loop whose items are few runs on the calling thread instead, and a
// longer one takes the whole team.
//
// Items per thread by the cost of an item, each about 50 us of work: well above a team's start
// and join while its threads spin (5-15 us), so that a team pays; a small model stays on one
// thread, whose cycle a team waiting for a core on a busy machine would hold up far longer.
// From the one-thread figures of the benchmarks: a contact spring 40 ns, an element's force
// pass 320 ns, a node update some 10 ns.
// - Team_Light_Items: a few operations per item (a node's motion, a sum over nodes or cells);
// - Team_Medium_Items: a contact spring, a pipe, a face, a particle pair;
// - Team_Heavy_Items: an element's stress update or a search over a cell's neighbours.
//
// A loop whose result does not depend on how its items are shared out (each item writes its own
// slots; ordered logs over a static schedule; integer or min/max reductions) takes
// num_threads(Team_Size(...)). A loop whose result depends on the static partition (the partials
// of kelmor::Ordered_Static_Sums) keeps the partition of the whole team and, below the
// threshold, runs it on the calling thread part by part. On a busy machine a team takes no more
// threads than the cores left free (Team_Free_Threads, kernel/core/free_cores.h); the partitions
// stay those of the whole thread count.
#pragma once

#include <omp.h>
#include <pthread.h>

#include <atomic>
#include <type_traits>

namespace kelmor {

inline constexpr long Team_Light_Items = 4096;
inline constexpr long Team_Medium_Items = 1024;
inline constexpr long Team_Heavy_Items = 128;

// Every threshold is divided by this: 1 in a run; a test raises it to put a small model on a team.
inline long Team_Threshold_Divisor = 1;

inline constexpr int Team_Unlimited = 1 << 30;

// Threads the machine leaves free for a team: set by kelmor::Follow_Free_Cores at a kernel
// command and during a run, unlimited after a run and at load.
inline std::atomic<int> Team_Free_Threads{Team_Unlimited};

// The thread whose loops start the kernel's teams: the one that runs the kernel's commands (the
// engine's), set at each command by Start_Parallel_Team; 0 until the first, when any thread may.
// A loop on any other thread (the GUI's, resetting the kernel as a document closes) stays on
// that thread: libgomp keeps a pool of threads for every thread that starts a team, and the
// GUI's thread would keep a second team's worth of idle threads for the life of the program.
static_assert(std::is_integral_v<pthread_t>, "pthread_t compared as an integer");
inline std::atomic<pthread_t> Team_Owner{0};

// Before the first command, loops that stay on the calling thread while above 0 (Team_Alone).
inline thread_local int Team_Alone_Depth = 0;

// For its span, the calling thread's loops stay on it before the first command has set the
// owner (the kernel's reset to its load state, called by the host from its own thread; once
// there is an owner, the owner rule keeps the host's thread alone).
struct Team_Alone {
    Team_Alone() { ++Team_Alone_Depth; }
    ~Team_Alone() { --Team_Alone_Depth; }
    Team_Alone(const Team_Alone&) = delete;
    Team_Alone& operator=(const Team_Alone&) = delete;
};

// Whether the calling thread's loops may start a team. The engine's loops, every cycle, read
// the owner only.
inline bool On_Team_Thread() {
    const pthread_t owner = Team_Owner.load(std::memory_order_relaxed);
    if (owner != 0) return pthread_equal(owner, pthread_self());
    return Team_Alone_Depth == 0;
}

// The most threads a team takes now: the thread count, at most the free cores; 1 on a thread
// that does not own the teams.
inline int Team_Most() {
    if (!On_Team_Thread()) return 1;
    const int most = omp_get_max_threads(), free = Team_Free_Threads.load(std::memory_order_relaxed);
    return most < free ? most : free;
}

// Set when a loop takes a team (Team_Size above 1); the free-cores read takes it back
// (kernel/core/free_cores.cpp), and reads the run queue with the team counted only after one.
inline std::atomic<bool> Team_Taken{false};

// Threads for a loop of `count` items at `perThread` items per thread at least: 1 below two
// threads' worth, else Team_Most(). Outside team regions.
//
// Never a team between the two: libgomp retires the threads of its pool that a smaller team
// leaves out and starts new ones for the next larger team, so loops of different sizes taking
// teams of different sizes would start and end threads by the dozen every cycle.
inline int Team_Size(long count, long perThread) {
    const int most = Team_Most();
    if (Team_Threshold_Divisor > 1) perThread = perThread / Team_Threshold_Divisor + 1;
    if (most <= 1 || count < 2 * perThread) return 1;
    if (!Team_Taken.load(std::memory_order_relaxed)) Team_Taken.store(true, std::memory_order_relaxed);
    return most;
}

// Whether a loop of `count` items at `perThread` items per thread goes to a team at all.
inline bool Team_Pays(long count, long perThread) {
    return Team_Size(count, perThread) > 1;
}

}  // namespace kelmor
