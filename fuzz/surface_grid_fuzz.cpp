// The surface-grid reader on arbitrary text; the first byte picks whether the counts may follow
// the keyword on its line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "kernel/setup/surface_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const std::string path = tovrix_fuzz::InputPath("surface.grd");
    if (!tovrix_fuzz::WriteInput(path, data + 1, size - 1)) return 0;
    SurfaceGrid grid;
    Read_Surface_Grid_File(path, (data[0] & 1) != 0, grid);
    return 0;
}
