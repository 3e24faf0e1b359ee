// Text exports of the block model: interface report and tables, element tables, gradation
// curves, a quantity along a line, and elements and springs beyond a displacement over saved
// states. File names are used as given (relative to the current folder).
#include <string>

#include "bindings/solver/kelmor_methods.h"
#include "kernel/output/block_gradation.h"
#include "kernel/output/data_exports.h"
#include "kernel/solver/saved_state_exports.h"

using namespace bkit;

namespace kelmor {

namespace {

// Shared by the exports that take a file name, so they refuse a bad one with the same words.
const std::string kFileText = "Invalid filename argument.\r\n";

// The three pairs sit in consecutive arguments from first onwards: with first = 0 they are
// arguments 0, 1 and 2. The parameters are really pointers, so each caller has to supply room for
// two doubles. The pairs are not put in ascending order here.
bool ReadRanges(const Call& call, int first, double x[2], double y[2], double z[2]) {
    return call.Read({List(first, "invalid x[2] argument.\n", x, 2),
                      List(first + 1, "invalid y[2] argument.\n", y, 2),
                      List(first + 2, "invalid z[2] argument.\n", z, 2)});
}

}  // namespace

// The handlers in this group hold no export logic: they read the arguments and hand them to one
// kernel function. Apart from the export over saved states, they do not look at a result, so a
// failure while writing is not reported from here.
BKIT_HANDLER(ExportIntInfo) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: kelmor.ExportIntInfo(filename);\n")) return nullptr;
    std::string file;
    if (!call.Read(Str(0, kFileText, file))) return nullptr;
    print_spring_information(file.c_str());
    return nullptr;
}

BKIT_HANDLER(ExportElemDataByGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3}, "Usage: kelmor.ExportElemDataByGroup(grouplow,GroupUp,filename);\n"))
        return nullptr;
    int32_t low, up;
    std::string file;
    if (!call.Read({Int(0, "grouplow", low), Int(1, "GroupUp", up), Str(2, kFileText, file)})) return nullptr;
    print_block_data_group(low, up, file.c_str());
    return nullptr;
}

BKIT_HANDLER(ExportElemDataByCoord) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, "Usage: kelmor.ExportElemDataByCoord(x[2],y[2],z[2],filename);\n"))
        return nullptr;
    double x[2], y[2], z[2];
    std::string file;
    // The file name is read separately because it follows the three pairs, at position 3. If the
    // ranges are refused, the || skips this second read.
    if (!ReadRanges(call, 0, x, y, z) || !call.Read(Str(3, kFileText, file))) return nullptr;
    print_block_data_coord_range(x, y, z, file.c_str());
    return nullptr;
}

// No file name is taken here or in the coordinate form; the choice of output is left to the kernel
// function.
BKIT_HANDLER(ExportGradationCurveByGroup) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: kelmor.ExportGradationCurveByGroup(grouplow,GroupUp);\n"))
        return nullptr;
    int32_t low, up;
    if (!call.Read({Int(0, "grouplow", low), Int(1, "GroupUp", up)})) return nullptr;
    Export_Particle_Distribution_Curve(low, up);
    return nullptr;
}

BKIT_HANDLER(ExportGradationCurveByCoord) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: kelmor.ExportGradationCurveByCoord(x[2],y[2],z[2]);\n"))
        return nullptr;
    double x[2], y[2], z[2];
    if (!ReadRanges(call, 0, x, y, z)) return nullptr;
    // The same function name serves both gradation commands. Three double arrays select the
    // coordinate overload, two integers the group one.
    Export_Particle_Distribution_Curve(x, y, z);
    return nullptr;
}

BKIT_HANDLER(ExportIntDataByGroupInS) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: kelmor.ExportIntDataByGroupInS(igroup,jgroup,filename);\n"))
        return nullptr;
    int32_t i, j;
    std::string file;
    if (!call.Read({Int(0, "grouplow", i), Int(1, "GroupUp", j), Str(2, kFileText, file)})) return nullptr;
    // This name has three overloads in use: two groups and a file, a plane with tolerance and a
    // file, and a table and a file. The argument types alone decide which one runs.
    print_spring_data_group(i, j, file.c_str());
    return nullptr;
}

BKIT_HANDLER(ExportIntDataByPlane) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: kelmor.ExportIntDataByPlane(origin[3],n[3],tol,filename);\n"))
        return nullptr;
    double origin[3], normal[3], tol;
    std::string file;
    if (!call.Read({List(0, "invalid origin[3] argument.\n", origin, 3),
                    List(1, "invalid normal[3] argument.\n", normal, 3), Num(2, "tol", tol),
                    Str(3, "Invalid TableName argument.\r\n", file)}))
        return nullptr;
    // Normal goes before origin, although the script gives the origin first. Both have the same
    // type, so the order has to be kept by hand.
    print_spring_data_group(normal, origin, tol, file.c_str());
    return nullptr;
}

BKIT_HANDLER(ExportIntDataByTable) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: kelmor.ExportIntDataByTable(TableName,filename);\n"))
        return nullptr;
    std::string table, file;
    if (!call.Read({Str(0, "Invalid TableName argument.\r\n", table), Str(1, kFileText, file)}))
        return nullptr;
    // Table first, file second. Both are C strings, so a swap would compile and use the table name
    // as the file name.
    print_spring_data_group(table.c_str(), file.c_str());
    return nullptr;
}

BKIT_HANDLER(ExportResultDataByLine) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: kelmor.ExportResultDataByLine(parme_name,xyz1[3],xyz2[3],total_no);\n"))
        return nullptr;
    std::string name;
    double p1[3], p2[3];
    int32_t count;
    if (!call.Read({Str(0, "Invalid parme_name argument.\r\n", name),
                    List(1, "invalid xyz1[3] argument.\n", p1, 3),
                    List(2, "invalid xyz2[3] argument.\n", p2, 3), Int(3, "total_no", count)}))
        return nullptr;
    // The two end points and the count are passed on as read; coinciding points or a small count
    // are not filtered here.
    Export_Line_Data_To_File(name.c_str(), p1, p2, count);
    return nullptr;
}

// This is the one export here that looks at the kernel's result. The kernel call stands first in
// the condition, so it runs for any interval and number, and the two range tests only decide
// whether a nonzero result raises.
BKIT_HANDLER(ExportVolumeInfoExceedMagDisp) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4},
                    "Usage: kelmor.ExportVolumeInfoExceedMagDisp(initial_step,interval,number,magvalue);\n"))
        return nullptr;
    int32_t initial, interval, number;
    double limit;
    if (!call.Read({Int(0, "initial_step", initial), Int(1, "interval", interval), Int(2, "number", number),
                    Num(3, "magvalue", limit)}))
        return nullptr;
    // A refused series is the kernel's message; a state that cannot be read or a file that cannot
    // be written raises, the earlier file kept.
    if (Creat_Export_Volume_Exceed_MagDisp(initial, interval, number, limit) != 0 && interval >= 1 &&
        number >= 1)
        return FailWithReason("Failed to run kelmor.ExportVolumeInfoExceedMagDisp(<>).\r\n");
    // Also reached with a nonzero result when interval or number is below 1. An interval of 0 ends
    // here without an exception, while interval 5 and number 3 with the same result raise.
    return nullptr;
}

}  // namespace kelmor
