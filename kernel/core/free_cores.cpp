#include "kernel/core/free_cores.h"

#include <fcntl.h>
#include <omp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "kernel/core/team_size.h"

namespace kelmor {

namespace {

// Milliseconds of the coarse monotonic clock: a read costs a few nanoseconds.
long long Now_Ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// A small file's text into buf (NUL-terminated); false when it cannot be read at once. Opened
// without blocking and read only when it is a regular file (as /proc files are): a pipe or a
// device put in its place never holds the command up.
bool Read_Small(const char* path, char* buf, std::size_t size) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    const ssize_t n = read(fd, buf, size - 1);
    close(fd);
    if (n <= 0) return false;
    buf[n] = '\0';
    return true;
}

struct Follower {
    Cpu_Times Times;  // at the last read
    bool Have_Times = false;
    std::atomic<int> Spans{0};  // runs and cycles open
    int Ceiling = Team_Unlimited;
    long long Next_Ms = 0;
    long long Last_Ms = 0;
    double Others[Free_Cores_Samples] = {};
    int Count = 0;
    int Slot = 0;
};

Follower State;
std::mutex State_Lock;  // a command from another thread skips the read

}  // namespace

bool Free_Cores_Followed() {
    static const bool followed = [] {
        const char* v = std::getenv("TOVRIX_FIXED_THREADS");
        return !v || v[0] == '\0' || std::strcmp(v, "0") == 0;
    }();
    return followed;
}

int Other_Running(const char* loadavg, int ownRunning) {
    double a, b, c;
    int running = 0, total = 0;
    if (std::sscanf(loadavg, "%lf %lf %lf %d/%d", &a, &b, &c, &running, &total) != 5) return -1;
    return running > ownRunning ? running - ownRunning : 0;
}

bool Parse_Machine_Times(const char* text, Cpu_Times& out) {
    const char* line = text;
    while (line && std::strncmp(line, "cpu ", 4) != 0) {
        line = std::strchr(line, '\n');
        if (line) ++line;
    }
    if (!line) return false;
    unsigned long long idle = 0;
    if (std::sscanf(line + 4, "%llu %llu %llu %llu %*u %llu %llu", &out.User, &out.Nice, &out.System, &idle,
                    &out.Irq, &out.Softirq) != 6)
        return false;
    return true;
}

bool Parse_Own_Times(const char* text, Cpu_Times& out) {
    const char* end = std::strrchr(text, ')');
    if (!end) return false;
    unsigned long long user = 0, system = 0;
    // state ppid pgrp session tty_nr tpgid flags minflt cminflt majflt cmajflt utime stime
    if (std::sscanf(end + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2)
        return false;
    out.Own = user + system;
    return true;
}

double Competing_Share(const Cpu_Times& a, const Cpu_Times& b, int ownNice) {
    if (ownNice > 0) return 1.0;
    const unsigned long long busyA = a.User + a.System + a.Irq + a.Softirq;
    const unsigned long long busyB = b.User + b.System + b.Irq + b.Softirq;
    if (busyB < busyA || b.Nice < a.Nice || b.Own < a.Own) return 1.0;
    const double own = static_cast<double>(b.Own - a.Own);
    // The process's own ticks and the machine's are counted apart: a little more of its own than
    // of all is no time of others.
    const double competing = std::max(0.0, static_cast<double>(busyB - busyA) - own);
    const double all = competing + static_cast<double>(b.Nice - a.Nice);
    return all > 0.0 ? competing / all : 1.0;
}

bool Read_Cpu_Times(Cpu_Times& times) {
    char buf[4096];
    if (!Read_Small("/proc/stat", buf, sizeof buf) || !Parse_Machine_Times(buf, times)) return false;
    return Read_Small("/proc/self/stat", buf, sizeof buf) && Parse_Own_Times(buf, times);
}

bool Read_Run_Queue(char* buf, std::size_t size) {
    return Read_Small("/proc/loadavg", buf, size);
}

int Other_Running_Now(Run_Queue_Reader read) {
    char buf[128];
    const int team = Team_Taken.exchange(false, std::memory_order_relaxed) ? Team_Most() : 1;
    if (team <= 1) return read(buf, sizeof buf) ? Other_Running(buf, 1) : -1;
    int others = -1;
    std::atomic<bool> done{false};
#pragma omp parallel num_threads(team)
    {
        if (omp_get_thread_num() == 0) {
            const int own = omp_get_num_threads();
            others = read(buf, sizeof buf) ? Other_Running(buf, own) : -1;
            done.store(true, std::memory_order_release);
        } else {
            // Held in the region, and so in the run queue, until the read is done.
            while (!done.load(std::memory_order_acquire)) {
#if defined(__x86_64__) || defined(__i386__)
                __builtin_ia32_pause();
#endif
            }
        }
    }
    return others;
}

double Typical_Others(const double* reads, int count) {
    if (count <= 0) return 0.0;
    double sorted[Free_Cores_Samples];
    const int n = count < Free_Cores_Samples ? count : Free_Cores_Samples;
    std::copy(reads, reads + n, sorted);
    std::sort(sorted, sorted + n);
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
}

int Free_Team(int cores, double others) {
    // Half a thread (two reads of four apart by one) is rounded down: not worth a thread retired.
    const int left = cores - static_cast<int>(std::ceil(others - 0.5));
    return left > 1 ? left : 1;
}

void Reset_Free_Cores() {
    const std::lock_guard<std::mutex> lock(State_Lock);
    State.Ceiling = Team_Unlimited;
    State.Next_Ms = State.Last_Ms = 0;
    State.Count = State.Slot = 0;
    State.Have_Times = false;
    Team_Free_Threads = Team_Unlimited;
}

void Follow_Free_Cores() {
    if (!Free_Cores_Followed() || omp_get_max_threads() <= 1) {
        Team_Free_Threads = Team_Unlimited;
        return;
    }
    const std::unique_lock<std::mutex> lock(State_Lock, std::try_to_lock);
    if (!lock.owns_lock()) return;
    const long long now = Now_Ms();
    if (now < State.Next_Ms) {
        Team_Free_Threads = State.Ceiling;
        return;
    }
    // A run after a pause starts the reads again.
    if (now - State.Last_Ms > 4 * Free_Cores_Interval_Ms * Free_Cores_Samples) State.Count = State.Slot = 0;
    State.Last_Ms = now;
    const int running = Other_Running_Now();
    // Of the others running, the share at our priority since the last read: without an earlier
    // read of the times (or without the times), all of them.
    Cpu_Times times;
    const bool haveTimes = Read_Cpu_Times(times);
    double share = 1.0;
    if (haveTimes && State.Have_Times) {
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, 0);
        share = Competing_Share(State.Times, times, errno == 0 ? nice : 0);
    }
    State.Have_Times = haveTimes;
    if (haveTimes) State.Times = times;
    const double others = running * share;
    if (running < 0) {
        State.Next_Ms = now + Free_Cores_Interval_Ms;
        Team_Free_Threads = State.Ceiling = Team_Unlimited;
        return;
    }
    State.Others[State.Slot] = others;
    State.Slot = (State.Slot + 1) % Free_Cores_Samples;
    if (State.Count < Free_Cores_Samples) ++State.Count;
    // Until the reads are all there, the next comes sooner: the first alone (taken as the command
    // that starts the run comes, while the GUI may be drawing its echo) decides only briefly.
    State.Next_Ms =
        now + (State.Count < Free_Cores_Samples ? Free_Cores_First_Interval_Ms : Free_Cores_Interval_Ms);
    Team_Free_Threads = State.Ceiling =
        Free_Team(omp_get_num_procs(), Typical_Others(State.Others, State.Count));
}

Free_Cores_Span::Free_Cores_Span() {
    ++State.Spans;
    Follow_Free_Cores();
}

Free_Cores_Span::~Free_Cores_Span() {
    if (--State.Spans == 0) Team_Free_Threads = Team_Unlimited;
}

}  // namespace kelmor
