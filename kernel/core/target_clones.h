// Hot loops built twice, for the baseline x86-64 instruction set and for processors with AVX2
// and FMA; the loader picks one when the library is loaded, so the build stays portable. A build
// with KELMOR_BASELINE_ONLY has the baseline loops alone (the sanitizer tests run them, as the
// processors without AVX2 do). So has a clang build (the fuzz targets'): clang takes a function
// as built twice only from its first declaration on, and refuses the four-lane vectors that the
// loops pass between their helpers in the baseline build.
#pragma once

#if defined(KELMOR_BASELINE_ONLY) || defined(__clang__)
#define KELMOR_AVX2_CLONES
#else
#define KELMOR_AVX2_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
