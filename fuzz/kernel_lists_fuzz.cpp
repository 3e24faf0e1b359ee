// The kernel's readers of bar, fracture-seepage grid and particle files on arbitrary text: the
// first byte picks the reader and its format, the rest is the file. The kernel returns to its
// load state after each input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "kernel/bars/bars.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/particles/particle_files.h"
#include "kernel/seepage/frac_seepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const std::string path = tovrix_fuzz::InputPath("list.txt");
    if (!tovrix_fuzz::WriteInput(path, data + 1, size - 1)) return 0;
    static const char* const barFormats[] = {"patran", "ansys", "gid", "midas"};
    const int format = data[0] / 3;
    Kelmor_ResetToLoadState();
    switch (data[0] % 3) {
        case 0:
            AnchorImport(barFormats[format % 4], "blot", path.c_str());
            break;
        case 1:
            FracSeepageMeshImport(1 + format % 3, path.c_str());
            break;
        default:
            BallImportFromFile(path.c_str(), 1 + format % 2);
            break;
    }
    Kelmor_ResetToLoadState();
    return 0;
}
