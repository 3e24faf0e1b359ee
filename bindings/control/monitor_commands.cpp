// The monitor commands of `dyna`: history monitors at points, on the selection and over
// regions, and the immediate output of monitor records and result files.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bindings/control/dyna_methods.h"
#include "bindings/kit/binding_kit.h"
#include "kernel/output/history_files.h"
#include "kernel/output/monitors.h"
#include "kernel/output/periodic_output.h"
#include "kernel/output/region_monitors.h"

using namespace bkit;

namespace dyna {

// Registers history monitors at points, on the current selection or over regions, and writes
// monitor records and result files on request. What can be judged from the arguments alone, such
// as whole-number ids and the length of a region, is checked here before the kernel is called.
// RegionMonitor raises the kernel's -1 as an error, the two output commands return the kernel's
// number, and Monitor and MonitorBySel return undefined.
BKIT_HANDLER(Monitor) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5, 2},
                    "Usage: dyna.Monitor(strType, strName, x, y, z);\r\n or\r\ndyna.Monitor(strType, "
                    "\"gvalue\");\r\n"))
        return nullptr;
    std::string type, name;
    double x = 0.0, y = 0.0, z = 0.0;
    if (!call.Read({Str(0, "Invalid type argument\r\n", type), Str(1, "Invalid name argument\r\n", name)}))
        return nullptr;
    // In the two-argument form the coordinates stay 0.0 and are still passed to the kernel.
    if (call.Size() == 5 && !call.Read({Num(2, "x", x), Num(3, "y", y), Num(4, "z", z)})) return nullptr;
    // In these kinds the numbers are ids (element and local node; element, face and spring; the group
    // range and the local system): a fraction is refused as by the integer readers.
    const int ids = type == "block1" ? 2 : type == "spring1" || type == "rdface" ? 3 : 0;
    const char* const names[3] = {"x", "y", "z"};
    for (int k = 0; k < ids && call.Size() == 5; ++k) {
        int32_t id = 0;
        // Reads the same argument a second time purely as a check. The integer is dropped, and the
        // kernel still receives the doubles read above.
        if (!call.Read(Int(2 + k, names[k], id))) return nullptr;
    }
    monitor(type.c_str(), name.c_str(), x, y, z);  // a refusal is the kernel's message box
    return nullptr;
}

BKIT_HANDLER(MonitorBySel) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: dyna.MonitorBySel(<strType, strName>);\n")) return nullptr;
    std::string type, name;
    if (!call.Read({Str(0, "Invalid type argument\r\n", type), Str(1, "Invalid name argument\r\n", name)}))
        return nullptr;
    // No return is examined, so the script sees undefined whatever the kernel decides.
    Monitor_By_Selection(type.c_str(), name.c_str());
    return nullptr;
}

BKIT_HANDLER(RegionMonitor) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6},
                    "Usage: dyna.RegionMonitor(strType, strName, nCoordType, nValueType, nRegionType, "
                    "afRegionValue[]);\r\n"))
        return nullptr;
    std::string type, name;
    int32_t coordType = 0, valueType = 0, regionType = 0;
    std::vector<double> region;
    if (!call.Read({Str(0, "Invalid type argument\r\n", type), Str(1, "Invalid name argument\r\n", name),
                    Int(2, "nCoordType", coordType), Int(3, "nValueType", valueType),
                    Int(4, "nRegionType", regionType), Open(5, "invalid afRegionValue argument.\n", region)}))
        return nullptr;
    // Besides naming the region's kind, this limit keeps the copy below within its ten values.
    if (region.size() != 2 && region.size() != 4 && region.size() != 6)
        return Fail(
            "Error! The number of region component should only be 2(group region), 4 (sphere region), or 6 "
            "(box region).");
    // Zeroed so that the unused tail is defined: a sphere fills values[0] to values[3] and leaves
    // the other six at 0.
    double values[10] = {};
    std::copy(region.begin(), region.end(), values);
    if (SetHistReginInfo(type.c_str(), name.c_str(), coordType, valueType, regionType, values) == -1)
        return FailWithReason("Failed to run \"dyna.RegionMonitor(<>)\".\r\n");
    return nullptr;
}

BKIT_HANDLER(OutputMonitorData) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: dyna.OutputMonitorData(<>);\r\n")) return nullptr;
    return Number(Dyna_OutputMonitorData());
}

BKIT_HANDLER(OutputModelResult) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: dyna.OutputModelResult(<>);\r\n")) return nullptr;
    return Number(Dyna_OutputModelResult());
}

}  // namespace dyna
