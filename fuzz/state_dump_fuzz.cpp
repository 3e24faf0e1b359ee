// The state-dump restore on arbitrary bytes, into a one-element brick made on a kernel in its
// load state (the model the seeds were saved from).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/state_dump.h"
#include "kernel/setup/mesh_generators.h"
#include "kernel/solver/state_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = tovrix_fuzz::InputPath("dump.sav");
    if (!tovrix_fuzz::WriteInput(path, data, size)) return 0;
    Kelmor_ResetToLoadState();
    GenBrick3DKernel(1, 1, 1, 1, 1, 1, 1);
    restore(path.c_str());
    Kelmor_ResetToLoadState();
    return 0;
}
