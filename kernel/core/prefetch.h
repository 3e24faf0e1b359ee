// A cache hint for a line that a loop will read a few iterations on.
#pragma once

// GCC's dead-code pass drops __builtin_prefetch on addresses loaded under a branch, hence the
// instruction itself where it exists.
inline void Prefetch(const void* p) {
#if defined(__x86_64__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p, 0, 3);
#endif
}
