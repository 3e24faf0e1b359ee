/*
 * Registers a load reset that reseeds the random generator with 1.
 */
#include "kernel/core/random.h"

#include "kernel/core/modules.h"

namespace {

void Random_Reset_To_Load() {
    Kernel_Srand(1);
}

}  // namespace

KELMOR_MODULE(random) {
    modules.AddLoadReset("random", &Random_Reset_To_Load);
}
