// The rigid-face file reader on arbitrary text: the first byte picks the format, the rest is the
// file. The kernel returns to its load state after each input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/rigidfaces/rigid_face_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const std::string path = tovrix_fuzz::InputPath("faces.txt");
    if (!tovrix_fuzz::WriteInput(path, data + 1, size - 1)) return 0;
    Kelmor_ResetToLoadState();
    RigidFaceImport(2 - (data[0] & 1), path.c_str());
    Kelmor_ResetToLoadState();
    return 0;
}
