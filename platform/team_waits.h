// How the kernel's idle team threads wait: a bounded spin, then a sleep, so that a thread left
// without work does not keep a core from the one that has work (or from other programs).
//
// The OpenMP runtime reads its wait settings once, as it loads, from the environment. A program
// sets them first thing in main (Set_Team_Waits_In_Main): the console loads the runtime later,
// with the kernel's plug-ins; the GUI has it already (the toolkit brings it in before main), so it
// runs itself again, once, with the settings in its environment. A preinit entry would not do:
// the C library's start-up puts back the environment that the program was started with.
#pragma once

#include <dlfcn.h>
#include <limits.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace tovrix {

// Spins of an idle team thread before it sleeps, about a millisecond: a thread waiting between
// the parallel loops of one cycle keeps its core, which a sleeping one loses to programs of a
// lower priority (niced jobs) until they are preempted (beside 15 niced loops a 30,000-spin team
// of eight ran at one thread's speed); a team idle between commands still sleeps.
inline constexpr const char* Team_Spin_Count = "300000";

// Whether the user chose the waits (GOMP_SPINCOUNT or OMP_WAIT_POLICY set).
inline bool Team_Waits_Chosen() {
    return std::getenv("OMP_WAIT_POLICY") || std::getenv("GOMP_SPINCOUNT");
}

// Whether /proc/self/exe is the program's own file: the file the program was started as
// (AT_EXECFN, which the dynamic loader sets to the program's name when it is run as a command)
// is the file that runs. Not so when a loader (ld.so PROGRAM) or a tool (valgrind) runs the
// program: /proc/self/exe is that loader or tool, which would take the arguments for its own.
inline bool Runs_As_Its_Own_File() {
    const char* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    struct stat named {
    }, running{};
    return started && stat(started, &named) == 0 && stat("/proc/self/exe", &running) == 0 &&
           named.st_dev == running.st_dev && named.st_ino == running.st_ino;
}

// First thing in main, before any thread starts. Sets GOMP_SPINCOUNT to Team_Spin_Count unless
// the user chose the waits; when the runtime has already read its settings, runs the program
// anew with them (same process, same arguments), but only when it runs as its own file
// (Runs_As_Its_Own_File). Otherwise, or should the new run fail, the program goes on with the
// runtime's own waits.
inline void Set_Team_Waits_In_Main(char** argv) {
    if (Team_Waits_Chosen()) return;
    setenv("GOMP_SPINCOUNT", Team_Spin_Count, 0);
    if (void* runtime = dlopen("libgomp.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
        dlclose(runtime);
        if (!Runs_As_Its_Own_File()) {
            return;
        }
        // By its own path, so that the process keeps its name (the name of /proc/self/exe is
        // "exe"); by the link when the file has gone since it started.
        char self[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n > 0) {
            self[n] = '\0';
            execv(self, argv);
        }
        execv("/proc/self/exe", argv);
    }
}

}  // namespace tovrix
