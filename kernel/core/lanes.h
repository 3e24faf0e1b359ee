// Four and two doubles of one register: GCC's vector extension, lowered to the instruction set
// that each function is built for (see target_clones.h). Element-wise arithmetic rounds each lane
// as the same scalar operation would.
#pragma once

typedef double Lanes4 __attribute__((vector_size(32)));
typedef double Lanes2 __attribute__((vector_size(16)));
