// How the kernel's idle team threads wait: a bounded spin, then a sleep, so that a thread left
// without work does not keep a core from the one that has work (or from other programs). The
// OpenMP runtime reads its wait settings once, when it loads; a program sets them before any
// library starts, from its preinit array (TOVRIX_TEAM_WAITS_AT_START).
#pragma once

#include <cstdlib>

namespace tovrix {

// Spins of an idle team thread before it sleeps: some tens of microseconds, against the
// runtime's default of milliseconds.
inline constexpr const char* Team_Spin_Count = "30000";

// GOMP_SPINCOUNT set to Team_Spin_Count unless the user has set it or OMP_WAIT_POLICY.
inline void Set_Team_Waits() {
    // A set GOMP_SPINCOUNT stays: setenv does not overwrite it.
    if (!std::getenv("OMP_WAIT_POLICY")) setenv("GOMP_SPINCOUNT", Team_Spin_Count, 0);
}

}  // namespace tovrix

// In a program's main file: Set_Team_Waits before every library's start-up.
#define TOVRIX_TEAM_WAITS_AT_START                                                                    \
    namespace {                                                                                       \
    void Team_Waits_At_Start(int, char**, char**) {                                                   \
        tovrix::Set_Team_Waits();                                                                     \
    }                                                                                                 \
    __attribute__((section(".preinit_array"),                                                         \
                   used)) void (*const Team_Waits_Entry)(int, char**, char**) = &Team_Waits_At_Start; \
    }
