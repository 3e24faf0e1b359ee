// Hot loops built twice, for the baseline x86-64 instruction set and for processors with AVX2
// and FMA; the loader picks one when the library is loaded, so the build stays portable.
#pragma once

#define KELMOR_AVX2_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
