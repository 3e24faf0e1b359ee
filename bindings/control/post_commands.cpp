// Post-processing over the saved states of a run: system energies, monitor values and sorted
// or averaged results, each written as a table in the current folder, and the result stream
// rebuilt from them.
#include <string>

#include "bindings/control/dyna_methods.h"
#include "kernel/output/result_stream.h"
#include "kernel/solver/saved_state_exports.h"

using namespace bkit;

namespace dyna {

namespace {

// initial_step, interval (under either name in the usage line), number from `first` on.
bool ReadSeries(const Call& call, int first, int32_t& initial, int32_t& interval, int32_t& number) {
    return call.Read({Int(first, "initial_step", initial), Int(first + 1, "interval", interval),
                      Int(first + 2, "number", number)});
}

// ExportType and IfAverage, then the series.
bool ReadSortHead(const Call& call, std::string& type, bool& average, int32_t& initial, int32_t& interval,
                  int32_t& number) {
    return call.Read({Str(0, "Invalid strModelName argument.\r\n", type),
                      Bool(1, "invalid IfAverage argument.\r\n", average)}) &&
           ReadSeries(call, 2, initial, interval, number);
}

}  // namespace

BKIT_HANDLER(ExportSystemEnergy) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: dyna.ExportSystemEnergy(initial_step,interval,number);\n"))
        return nullptr;
    int32_t initial, interval, number;
    if (!ReadSeries(call, 0, initial, interval, number)) return nullptr;
    Creat_Export_System_Energy_File(initial, interval, number);
    return nullptr;
}

BKIT_HANDLER(ExportMoitorFilePost) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(3, "Usage: dyna.ExportMoitorFilePost(initial_step,interval,number);\r\n"))
        return nullptr;
    int32_t initial, interval, number;
    if (!ReadSeries(call, 0, initial, interval, number)) return nullptr;
    // A refused series is the kernel's message; a state that cannot be read or a file that cannot
    // be written raises, the earlier file kept.
    if (Creat_Monitor_File_Post(initial, interval, number) != 0 && interval >= 1 && number >= 1)
        return FailWithReason("Failed to run dyna.ExportMoitorFilePost(<>).\r\n");
    return nullptr;
}

BKIT_HANDLER(ExportSortedDataByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(
            8,
            "Usage: dyna.ExportSortedDataByCoord(ExportType,IfAverage,initial_step,interval_step,number,"
            "x[2],y[2],z[2]);\r\n"))
        return nullptr;
    std::string type;
    bool average = false;
    int32_t initial, interval, number;
    double x[2], y[2], z[2];
    if (!ReadSortHead(call, type, average, initial, interval, number) ||
        !call.Read({List(5, "invalid x[2] argument.\n", x, 2), List(6, "invalid y[2] argument.\n", y, 2),
                    List(7, "invalid z[2] argument.\n", z, 2)}))
        return nullptr;
    PrintSortResultRangeXYZ(type.c_str(), average, initial, interval, number, x, y, z);
    return nullptr;
}

BKIT_HANDLER(ExportSortedDataByGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(
            7,
            "Usage: dyna.ExportSortedDataByGroup(ExportType,IfAverage,initial_step,interval_step,number,"
            "GroupLow,GroupUP);\r\n"))
        return nullptr;
    std::string type;
    bool average = false;
    int32_t initial, interval, number, low, up;
    if (!ReadSortHead(call, type, average, initial, interval, number) ||
        !call.Read({Int(5, "GroupLow", low), Int(6, "GroupUP", up)}))
        return nullptr;
    PrintSortResultRangeGroup(type.c_str(), average, initial, interval, number, low, up);
    return nullptr;
}

BKIT_HANDLER(BuildMsrFromSavedStates) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3}, "Usage: dyna.BuildMsrFromSavedStates(initial_step,interval,number);\n"))
        return nullptr;
    int32_t initial, interval, number;
    if (!ReadSeries(call, 0, initial, interval, number)) return nullptr;
    // The kernel's 0, or its -1 raised with the reason it showed.
    if (MsrFile_BuildFromSavedStates(initial, interval, number) != 0)
        return FailWithReason("Fail to run dyna.BuildMsrFromSavedStates(initial_step,interval,number);\r\n");
    return Number(0);
}

}  // namespace dyna
