// A host for the geometry and mesh-store readers under the fuzzer: messages are dropped, no run
// is ever broken.
#pragma once

#include <atomic>
#include <string>

#include "meshing/geometry/geo_support.h"
#include "tovrix/host_services.h"
#include "tovrix/kernel_common.h"

namespace tovrix_fuzz {

class QuietHost : public tovrix::IHostServices {
public:
    int ShowMessage(const std::string&, const std::string&, int) override { return 0; }
    void OutputText(const std::string&) override {}
    std::atomic<int>* RunFlags() override { return &flags; }
    void RaiseScriptError(const std::string&) override {}
    std::atomic<int> flags{0};
};

// Makes the quiet host the readers' host (once per process).
inline void UseQuietGeoHost() {
    static QuietHost host;
    static IKernelCommon common;
    common.m_pHost = &host;
    SetGeoHost(&common);
}

}  // namespace tovrix_fuzz
