// Four and two doubles of one register: GCC's vector extension, lowered to the instruction set
// that each function is built for (see target_clones.h). Element-wise arithmetic rounds each lane
// as the same scalar operation would.
#pragma once

#include <cstring>

typedef double Lanes4 __attribute__((vector_size(32)));
typedef double Lanes2 __attribute__((vector_size(16)));

// Rows a, b, c, d become columns: a[i], b[i], c[i], d[i] is now the i-th argument.
[[gnu::always_inline]] inline void Transpose4(Lanes4& a, Lanes4& b, Lanes4& c, Lanes4& d) {
    const Lanes4 t0 = __builtin_shufflevector(a, b, 0, 4, 2, 6);
    const Lanes4 t1 = __builtin_shufflevector(a, b, 1, 5, 3, 7);
    const Lanes4 t2 = __builtin_shufflevector(c, d, 0, 4, 2, 6);
    const Lanes4 t3 = __builtin_shufflevector(c, d, 1, 5, 3, 7);
    a = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    b = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    c = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    d = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// Four doubles at p[j] of each of four records, as columns: out[i] holds double i of each.
[[gnu::always_inline]] inline void Load_Columns(const double* const p[4], Lanes4 out[4]) {
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) std::memcpy(&out[j], p[j], sizeof out[j]);
    Transpose4(out[0], out[1], out[2], out[3]);
}
