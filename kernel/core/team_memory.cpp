#include "kernel/core/team_memory.h"

#include <fcntl.h>
#include <omp.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace kelmor {

namespace {

constexpr std::uint64_t MiB = 1ull << 20;
constexpr std::uint64_t Command_Reserve = 32 * MiB;  // left for the command's own allocations
constexpr std::uint64_t Thread_Extra = 1 * MiB;      // guard page, thread data, a first heap block

// The size of OMP_STACKSIZE or GOMP_STACKSIZE ("<n>[B|K|M|G]", kilobytes without a unit), 0 when
// neither is set or readable.
std::uint64_t Omp_Stack_Size() {
    for (const char* name : {"OMP_STACKSIZE", "GOMP_STACKSIZE"}) {
        const char* text = std::getenv(name);
        if (!text || !*text) continue;
        char* end = nullptr;
        const unsigned long long n = std::strtoull(text, &end, 10);
        if (end == text) continue;
        while (*end == ' ') ++end;
        std::uint64_t unit = 1024;
        switch (*end) {
            case 'b':
            case 'B':
                unit = 1;
                break;
            case 'm':
            case 'M':
                unit = MiB;
                break;
            case 'g':
            case 'G':
                unit = 1024 * MiB;
                break;
            default:
                break;
        }
        return n * unit;
    }
    return 0;
}

std::uint64_t Thread_Stack_Size() {
    if (const std::uint64_t omp = Omp_Stack_Size()) return omp;
    pthread_attr_t attr;
    std::size_t size = 0;
    if (pthread_getattr_default_np(&attr) == 0) {
        pthread_attr_getstacksize(&attr, &size);
        pthread_attr_destroy(&attr);
    }
    return size > 0 ? size : 8 * MiB;
}

// The process's address space now (the first figure of /proc/self/statm), 0 when unknown.
std::uint64_t Address_Space_Used() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    char text[128] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return 0;
    return std::strtoull(text, nullptr, 10) * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

int Memory_Team_Cap(int wanted) {
    if (wanted <= 1) return wanted < 1 ? 1 : wanted;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
    const std::uint64_t used = Address_Space_Used();
    const std::uint64_t cap = limit.rlim_cur;
    if (used == 0 || used + Command_Reserve >= cap) return 1;
    // The calling thread is one of the team.
    const std::uint64_t room = cap - used - Command_Reserve;
    const std::uint64_t perThread = Thread_Stack_Size() + Thread_Extra;
    const std::uint64_t fits = 1 + room / perThread;
    return fits < static_cast<std::uint64_t>(wanted) ? static_cast<int>(fits) : wanted;
}

void Set_Team_Threads(int threads) {
    omp_set_num_threads(Memory_Team_Cap(threads));
}

}  // namespace kelmor
