// Small particle models for the physics tests: a kernel at its load state without gravity,
// discs or spheres placed one by one with their material, and cycles of the kernel's module
// sequence with the driver's clock.
#pragma once

#include <omp.h>

#include <cmath>
#include <filesystem>

#include "kernel/core/kernel_reset.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_creation.h"
#include "kernel/particles/particle_props.h"

namespace partfix {

constexpr double Pi = 3.141592653589793;

// Load state, no gravity, no virtual mass, no automatic tolerance; output to a temporary folder.
inline void Reset(int threads = 2) {
    Kelmor_ResetToLoadState();
    omp_set_num_threads(threads);
    Work_Path = std::filesystem::temp_directory_path().string();
    If_Virtural_Mass = 0;
    If_ContTol_Auto_C = 0;
    Gravity[0] = Gravity[1] = Gravity[2] = 0.0;
}

// One particle of group `group` (type 1 disc, 2 sphere) with its material (friction in degrees).
inline int Add(int type, double rad, double x, double y, double z, int group = 1) {
    const double c[3] = {x, y, z};
    Ball_SingleCreat(group, type, rad, c);
    return static_cast<int>(Balls.size()) - 1;
}

inline void Material(double density, double young, double poisson, double tension, double cohesion,
                     double friction, double localDamp, double viscDamp) {
    Ball_Set_Prop(density, young, poisson, tension, cohesion, friction, localDamp, viscDamp, -1000000,
                  1000000);
}

// n cycles of the module sequence, the clock advanced as the drivers do.
inline void Cycle(int n = 1) {
    for (int k = 0; k < n; ++k) {
        kelmor::Kernel_Modules().RunCycle(false, false, false);
        ++Iter_Now;
        Time_Now += Time_Step;
    }
}

inline double Gap(int i, int j) {
    const double* a = Balls[i].Centroid;
    const double* b = Balls[j].Centroid;
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2])) -
           Balls[i].Rad - Balls[j].Rad;
}

}  // namespace partfix
