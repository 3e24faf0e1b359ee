/*
 * Samples the monitors at an interval of cycles, keeps the samples in memory and writes them, like
 * the unbalance ratios, as rows of text. WriteMonitorRecords takes each value through
 * Monitor_Current_Value, appends it to that monitor's History and then writes the same numbers if
 * file output is on. History_Header_Columns remembers how many monitors the last header named, so
 * a change in that count brings a new header. Dyna_OutputMonitorData runs the same writers outside
 * a solve and, before a first solve, marks the files as begun so that its next call appends.
 */
#include "kernel/output/history_files.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/blocks/block_node.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/output/monitors.h"
#include "kernel/output/output_files.h"
#include "kernel/output/region_monitors.h"
#include "platform/numbers.h"

int History_Header_Columns = -1;

namespace {

// Set once Dyna_OutputMonitorData has started both files before any solve. Its later calls then
// append, and History_Files_Begun reports the mark to callers.
bool Begun_Before_First_Solve = false;

uint64_t Gas_Cells() {
    return kelmor::Call_Hook<kelmor::Hook::Gas_Cell_Count>();
}
double Gas_Ratio() {
    return kelmor::Call_Hook<kelmor::Hook::Gas_Unbal_Ratio>();
}

bool Has_Items() {
    return Total_Block_Num > 0 || Bar_Record_Count() > 0 || Particle_Record_Count() > 0 ||
           FracSeepage_Node_Count() > 0 || Total_Spring_Num > 0 || Gas_Cells() > 0;
}

// Monitor_Iter below 1 samples every cycle.
int32_t Interval() {
    // The result is the divisor of the modulo tests below, so 0 must not get through; a
    // Monitor_Iter of 0 or -5 gives 1.
    return std::max(Monitor_Iter, 1);
}

std::string Text(int entry, double value) {
    return tovrix::FormatC(Kernel_Text(entry), value);
}

void Reset_History_State() {
    History_Header_Columns = -1;
    Begun_Before_First_Solve = false;
}

// What a monitor column follows: the model, a group range of rigid faces, or one item and
// where it stood when the header was written.
std::string Monitor_Column_Item(const MonitorPoint& m) {
    const MonitorFamily family = Monitor_Family(m.Quantity);
    if (family == MonitorFamily::Global) return "the whole model";
    if (family == MonitorFamily::RigidFace) {
        std::string item = tovrix::FormatC("rigid faces of groups %d to %d", m.FirstGroup, m.LastGroup);
        // Target stands for a local system only when the key kind is 1, so other rigid face
        // columns leave it out.
        if (kelmor::Call_Hook<kelmor::Hook::RigidFace_Monitor_Key_Kind>(m.Quantity) == 1)
            item += tovrix::FormatC(", in local system %d", m.Target);
        return item;
    }
    std::string item;
    switch (family) {
        case MonitorFamily::Bar:
            item = "bar node";
            break;
        case MonitorFamily::Particle:
            item = "particle";
            break;
        case MonitorFamily::FracSeepage:
            item = "fracture-seepage node";
            break;
        case MonitorFamily::Gas:
            item = "gas cell";
            break;
        case MonitorFamily::Spring:
            item = tovrix::FormatC("spring %d", m.Target);
            break;
        default:
            item = m.Node ? tovrix::FormatC("node %d", m.Node->Id) : "node";
            break;
    }
    double p[3];
    // With false, nodes and springs report their stored Coord0. An item whose position cannot be
    // had is named without coordinates.
    if (Monitor_Position(m, false, p)) item += tovrix::FormatC(" at (%g, %g, %g)", p[0], p[1], p[2]);
    return item;
}

// One line per column above the header row: its number, the monitor's type and quantity and
// the item it follows.
void Write_Column_Lines(std::FILE* file) {
    Out(file, "# column 1: iter, the cycle number\n");
    Out(file, "# column 2: time_now, the calculation time (s)\n");
    // The first two columns are fixed, so MonitorTable[0] is column 3. The loop must walk the
    // table in the same order as the header row and the value rows.
    int column = 3;
    for (const MonitorPoint& m : MonitorTable)
        Out(file, "# column %d: %s %s, %s\n", column++, m.TypeName.c_str(), m.Quantity.c_str(),
            Monitor_Column_Item(m).c_str());
}

bool Missing_Or_Empty(const std::string& path) {
    // The error_code overload reports a missing file through ec instead of throwing. ec is tested
    // first because the size means nothing after a failure.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec || size == 0;
}

}  // namespace

void History_Files_Opened_Anew() {
    History_Header_Columns = -1;
    HistRegion_File_Opened_Anew();
}

bool History_Files_Begun() {
    return Begun_Before_First_Solve;
}

void History_Files_Forget_Begun() {
    Begun_Before_First_Solve = false;
}

void History_Files_Anew_If_Empty(const std::string& monitorPath, const std::string& regionPath) {
    if (Missing_Or_Empty(monitorPath)) History_Header_Columns = -1;
    if (Missing_Or_Empty(regionPath)) HistRegion_File_Opened_Anew();
}

void Empty_Monitor_Point_List() {
    Monitor_Clear_Histories();
    MonitorTable.clear();
    // The header must be forgotten with the table: a new table with the same number of monitors
    // would otherwise be written under the old column names.
    History_Header_Columns = -1;
    History_Files_Forget_Begun();
}

namespace {

// The monitors, the region monitors and the history files' header state (load and clear-all).
void Clear_Monitors() {
    Empty_Monitor_Point_List();
    Empty_Hist_Region_List();
}

}  // namespace

KELMOR_MODULE(history_files) {
    modules.AddLoadReset("history_files", &Reset_History_State);
    modules.AddLoadReset("monitors", &Clear_Monitors);
    modules.SetClearStep(kelmor::ClearSlot::Monitors, &Clear_Monitors);
    modules.SetHook<kelmor::Hook::WriteMonitorRecords>(&WriteMonitorRecords);
    modules.SetHook<kelmor::Hook::WriteUnbalRatioRecord>(&WriteUnbalRatioRecord);
    modules.SetHook<kelmor::Hook::PrintSolveProgress>([] { PrintSolveProgress(); });
}

extern "C" {

void WriteMonitorRecords(std::FILE* file) {
    if (!Has_Items()) return;
    // s is 0 on a sampling cycle: with an interval of 100, cycle 200 gives 0 and cycle 250 gives
    // 50.
    const int32_t s = Iter_Now % Interval();
    const bool first = Iter_Now == 1 || Time_Now == Time_Step;
    // A file opened anew after cycle 1 (a restored run) gets its header at its first cycle too,
    // so a run that ends before its first sample leaves the header as a fresh run does.
    const bool headerless = HistFile_Out && file && History_Header_Columns == -1;
    if (s != 0 && !first && !headerless) return;
    std::vector<double> values;
    // Sampling comes before the file test, so the histories in memory grow even with HistFile_Out
    // off or a null handle.
    if (s == 0) {
        values.reserve(MonitorTable.size());
        for (MonitorPoint& m : MonitorTable) {
            values.push_back(Monitor_Current_Value(m));
            m.History.push_back(values.back());
        }
    }
    if (!HistFile_Out || !file) return;
    // A header row at the first cycle, and again whenever monitors were added since the last
    // one, so every value row has the columns of the header above it.
    const int columns = static_cast<int>(MonitorTable.size());
    // With an interval of 100, a fresh run writes its header at cycle 1 without values; at cycle
    // 100 the header is repeated only if the number of monitors has changed.
    if (first || headerless || (s == 0 && History_Header_Columns != columns)) {
        Write_Column_Lines(file);
        Out(file, "%s\t%s\t", "iter", "time_now");
        for (const MonitorPoint& m : MonitorTable) Out(file, "%s\t", m.Quantity.c_str());
        Out(file, "\n");
        History_Header_Columns = columns;
    }
    // A header may have been due on a cycle that is no sample. values is empty then, so a row
    // would lack its monitor columns.
    if (s != 0) return;
    Out(file, "%10d\t%15.15e\t", Iter_Now, Time_Now);
    for (double v : values) Out(file, "%15.15e\t", v);
    Out(file, "\n");
}

void WriteUnbalRatioRecord(std::FILE* file) {
    if (!file || !UnBalRFile_Out || Iter_Now % Interval() != 0) return;
    // A term is added only while its calculation is active, so the number of fields can differ
    // between rows when a switch changes.
    std::string row = tovrix::FormatC(Kernel_Text(Msg_Iter_Time), Iter_Now, Time_Now);
    if (Mechanic_Cal && Total_Block_Num > 0) row += Text(Msg_Unbal_Solid, Solid_Unbal_Ratio);
    if (If_Cal_Bar && Bar_Record_Count() > 0) row += Text(Msg_Unbal_Bar, Bar_Unbal_Ratio);
    if (Config_PoreSeepage && PoreSeepage_Cal) row += Text(Msg_Unbal_PoreSeepage, Pore_Unbal_Ratio);
    if (If_Cal_Particle && Particle_Record_Count() > 0) row += Text(Msg_Unbal_Particle, Particle_Unbal_Ratio);
    if (Config_Heat && Heat_Cal) row += Text(Msg_Unbal_Heat, Heat_Unbal_Ratio);
    if (FracSeepage_Settings.Config_FracSeepage && FracSeepage_Settings.FracSeepage_Cal)
        row += Text(Msg_Unbal_FracSeepage, FracSeepage_Unbal_Ratio);
    if (Gas_Cells() > 0) row += Text(Msg_Unbal_ShockWave, Gas_Ratio());
    row += "\n";
    std::fputs(row.c_str(), file);
}

void PrintSolveProgress() {
    // Unlike the file row, the pore and heat terms here also need blocks, and the fracture seepage
    // term needs elements.
    const bool blocks = Total_Block_Num > 0;
    std::string line = tovrix::FormatC(Kernel_Text(Msg_Iter_Time), Iter_Now, Time_Now);
    if (Mechanic_Cal && blocks) line += Text(Msg_Unbal_Solid, Solid_Unbal_Ratio);
    if (If_Cal_Bar && Bar_Record_Count() > 0) line += Text(Msg_Unbal_Bar, Bar_Unbal_Ratio);
    if (Config_PoreSeepage && PoreSeepage_Cal && blocks)
        line += Text(Msg_Unbal_PoreSeepage, Pore_Unbal_Ratio);
    if (FracSeepage_Settings.Config_FracSeepage && FracSeepage_Settings.FracSeepage_Cal &&
        FracSeepage_Elem_Count() > 0)
        line += Text(Msg_Unbal_FracSeepage, FracSeepage_Unbal_Ratio);
    if (If_Cal_Particle && Particle_Record_Count() > 0)
        line += Text(Msg_Unbal_Particle, Particle_Unbal_Ratio);
    if (Config_Heat && Heat_Cal && blocks) line += Text(Msg_Unbal_Heat, Heat_Unbal_Ratio);
    if (Gas_Cells() > 0) line += Text(Msg_Unbal_ShockWave, Gas_Ratio());
    Message_Buffer += line;
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
}

int Dyna_OutputMonitorData() {
    int result = 0;
    const std::string monitor = Result_File_Path("MonitorInfo.dat");
    const std::string region = Result_File_Path("MonitorRegionInfo.dat");
    // Before the first solve of a model its rows replace the files of an earlier run, as that
    // solve would, which then goes on after them.
    const bool anew = If_First_Cal == 1 && !Begun_Before_First_Solve;
    // Both branches settle the header state before anything is written: a file started from empty
    // must name its columns again, while one with content keeps its header.
    if (anew)
        History_Files_Opened_Anew();
    else
        History_Files_Anew_If_Empty(monitor, region);
    const char* mode = anew ? "w" : "a";
    {
        OutputFile out(monitor, mode);
        if (out) WriteMonitorRecords(out.get());
        // Close is checked as well as the opening, since buffered text may fail to reach the disk
        // only at that point. The region file is still tried after a failure here.
        if (!out || out.Close() != 0) result = -1;
    }
    {
        OutputFile out(region, mode);
        if (out) PrintHistReginInfo(out.get());
        if (!out || out.Close() != 0) result = -1;
    }
    // The mark needs both files to have succeeded; after a failure the next request starts them
    // again with "w".
    if (anew && result == 0) Begun_Before_First_Solve = true;
    return result;
}

}  // extern "C"
