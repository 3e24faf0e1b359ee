// The geometry readers on arbitrary bytes: the first byte picks the reader (DXF, STL, block
// geometry) and whether merging is on; the store starts empty each time and its messages are
// dropped.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "meshing/geometry/geo_model.h"
#include "tovrix/host_services.h"
#include "tovrix/kernel_common.h"

namespace {

class QuietHost : public tovrix::IHostServices {
public:
    int ShowMessage(const std::string&, const std::string&, int) override { return 0; }
    void OutputText(const std::string&) override {}
    std::atomic<int>* RunFlags() override { return &flags; }
    void RaiseScriptError(const std::string&) override {}
    std::atomic<int> flags{0};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static QuietHost host;
    static IKernelCommon common;
    common.m_pHost = &host;
    SetGeoHost(&common);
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
