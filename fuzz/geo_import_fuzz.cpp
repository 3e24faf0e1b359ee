// The geometry readers on arbitrary bytes: the first byte picks the reader (DXF, STL, block
// geometry) and whether merging is on; the store starts empty each time and its messages are
// dropped.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/quiet_geo_host.h"
#include "meshing/geometry/geo_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    tovrix_fuzz::UseQuietGeoHost();
    static const std::string path = tovrix_fuzz::InputPath("geometry.in");
    if (!tovrix_fuzz::WriteInput(path, data + 1, size - 1)) return 0;
    CGeoModel& g = GeoModel();
    g.ResetToLoadState();
    g.IfMerge = (data[0] & 4) ? 0 : 1;
    switch (data[0] % 3) {
        case 0:
            g.ImportDxf(path.c_str());
            break;
        case 1:
            g.ImportStl(path.c_str());
            break;
        default:
            g.ImportBlock3D(path.c_str());
            break;
    }
    g.ResetToLoadState();
    return 0;
}
