#include "kernel/solver/solve_drivers.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/blocks/pre_check.h"
#include "kernel/contacts/interfaces.h"
#include "kernel/core/divergence.h"
#include "kernel/core/free_cores.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/result_folder.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/hostlink/result_publication.h"
#include "kernel/output/history_files.h"
#include "kernel/output/output_files.h"
#include "kernel/output/periodic_output.h"
#include "kernel/output/result_stream.h"
#include "kernel/setup/mesh_import.h"
#include "kernel/solver/gid_post.h"
#include "kernel/solver/time_step.h"
#include "platform/numbers.h"
#include "platform/output_file.h"

// The interface module keeps these flags; the run preparation reads them under these names.
uint8_t& If_Interface_Created = JointFacesMarked;
uint8_t& If_Interface_Mesh_Updated = JointMeshUpdated;

using kelmor::CycleSlot;

namespace {

const std::string Asterisks91(91, '*');
const char* const Stage_Line =
    "***************************  The solution of this stage begins  ***************************";
const char* const Asterisks47 = "***********************************************";

// Paths of the three run files, formed by every preparation.
std::string UnbalRatio_Path, MonitorInfo_Path, MonitorRegionInfo_Path;

// A run file: the kernel's handle, set while a solve uses the file, and the same file held
// between solves, flushed, so that the next solve appends to it without opening it again.
struct RunFile {
    explicit RunFile(std::FILE*& handle) : open(handle) {}
    std::FILE*& open;
    std::FILE* held = nullptr;
    std::string path;  // where the open or held file was opened
};
RunFile Unbal_Run_File{UnbalRatio_File};
RunFile Monitor_Run_File{MonitorInfo_File};
RunFile Region_Run_File{MonitorRegionInfo_File};

// Closes a run file; a write that failed on it is reported (Close_Output_File).
void CloseRunFile(RunFile& f) {
    for (std::FILE** file : {&f.open, &f.held}) {
        Close_Output_File(*file, f.path);
        *file = nullptr;
    }
}

// Opens a run file; a file still open or held from an earlier preparation is closed first. A
// file that cannot be opened is reported and stays null, and the run goes on without it.
void OpenRunFile(RunFile& f, const std::string& path, const char* mode) {
    CloseRunFile(f);
    f.path = path;
    f.open = tovrix::OpenOutputStream(path, mode);
    if (!f.open)
        Report_Lost_Output(path, "Error! The run file \"%s\" cannot be opened: %s",
                           Open_Failure_Reason(path, errno));
}

// The file at path is still the one held open: not removed or replaced since.
bool SameFile(std::FILE* file, const std::string& path) {
    struct stat held {};
    struct stat named {};
    return fstat(fileno(file), &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_nlink > 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Opens a run file for appending: the file held since the last solve (or left open by a
// preparation alone) is used again when it is still the file at path, from its end.
void AppendRunFile(RunFile& f, const std::string& path) {
    std::FILE* file = f.open ? f.open : f.held;
    if (file && f.path == path && SameFile(file, path) && std::fseek(file, 0, SEEK_END) == 0) {
        f.open = file;
        f.held = nullptr;
        return;
    }
    OpenRunFile(f, path, "a");
}

// The end of a solve's use of a run file: its records are flushed and the file is held for the
// next solve; a write that failed on it is reported and the file closed.
void ReleaseRunFile(RunFile& f) {
    if (!f.open) return;
    if (std::fflush(f.open) != 0 || std::ferror(f.open)) {
        CloseRunFile(f);
        return;
    }
    f.held = f.open;
    f.open = nullptr;
}

// A file held while its switch is off is closed.
void CloseHeldRunFile(RunFile& f) {
    Close_Output_File(f.held, f.path);
    f.held = nullptr;
}

void WriteStageHeader(std::FILE* file, bool separator) {
    if (!file) return;
    if (separator) std::fputs("\n\n", file);
    std::fprintf(file, "%s\n%s\n%s\n", Asterisks91.c_str(), Stage_Line, Asterisks91.c_str());
}

bool BlockMechanicsOn() {
    return Mechanic_Cal && Total_Block_Num > 0;
}

uint64_t GasCellCount() {
    return kelmor::Call_Hook<kelmor::Hook::Gas_Cell_Count>();
}

bool IsMultiple(int32_t iter, int32_t interval) {
    return interval > 0 && iter % interval == 0;
}

// Particles and nodes coincide one by one (the block-particle evolution and pore coupling).
bool ParticlesOnNodes() {
    const uint64_t count = Particle_Record_Count();
    if (count != Node_Vector.size()) return false;
    for (uint64_t i = 0; i < count; ++i) {
        double centre[3];
        if (!kelmor::Call_Hook<kelmor::Hook::Particle_Centre>(i, centre)) return false;
        const double* node = Node_Vector[i]->Coord();
        if (!(Distance3(centre, node) <= 2e-6)) {
            Set_String_To_Host(tovrix::FormatC("coord1 %f %f %f coord2 %f %f %f", centre[0], centre[1],
                                               centre[2], node[0], node[1], node[2]));
            return false;
        }
    }
    return true;
}

int FirstRunPreparation() {
    GiDPost_Begin_Run();
    if (Msr_Out) {
        kelmor::Call_Hook<kelmor::Hook::WriteMsrMeshFile>();
        kelmor::Call_Hook<kelmor::Hook::MsrFile_Open>();
    }
    if (UnBalRFile_Out) {
        OpenRunFile(Unbal_Run_File, UnbalRatio_Path, "w");
        WriteStageHeader(UnbalRatio_File, false);
    }
    if (HistFile_Out) {
        if (History_Files_Begun()) {
            // Rows written on request since the model was made are kept: the solve goes on after them.
            History_Files_Anew_If_Empty(MonitorInfo_Path, MonitorRegionInfo_Path);
            OpenRunFile(Monitor_Run_File, MonitorInfo_Path, "a");
            OpenRunFile(Region_Run_File, MonitorRegionInfo_Path, "a");
        } else {
            OpenRunFile(Monitor_Run_File, MonitorInfo_Path, "w");
            OpenRunFile(Region_Run_File, MonitorRegionInfo_Path, "w");
            History_Files_Opened_Anew();
        }
    }
    if (Bar_Couple_Type == 2 && Bar_Record_Count() > 0) kelmor::Call_Hook<kelmor::Hook::Bar_CellMapping>();
    if (If_Interface_Created && !If_Interface_Mesh_Updated) {
        Kernel_MessageBox("Error! The interface mesh should be updated before calculation!");
        return -1;
    }
    if (If_Cal_FEM_DEM_Evolvement) {
        if (!ParticlesOnNodes()) {
            Kernel_MessageBox(
                "Error! When block particle evolution approach is adopted, particles and nodes of elements "
                "should be "
                "with same coordinates!");
            return -1;
        }
        Mechanic_Cal = 0;
        kelmor::Call_Hook<kelmor::Hook::Ball_Cal_PP_Stiff_From_Elem>();
    }
    if (Par_PoreSp_Couple_Option > 0 && Config_PoreSeepage && Particle_Record_Count() > 0) {
        Mechanic_Cal = 0;
        if (Par_PoreSp_Couple_Option == 2 && !ParticlesOnNodes()) {
            Kernel_MessageBox(
                "Error! When mode 2 of particle pore seepage coupling approach is adopted, particles and "
                "nodes of "
                "seepage elements should be with same coordinates!");
            return -1;
        }
        kelmor::Call_Hook<kelmor::Hook::Ball_PoreSeepage_Couple>();
        if (Stop_Cal == 1) return -1;  // the coupling refused the model (its message shown)
    }
    if (ShockWave_Settings.SK_IfCal && GasCellCount() > 0)
        kelmor::Call_Hook<kelmor::Hook::ShockWave_Renew_Solid_Coupling>();
    If_First_Cal = 0;
    return 0;
}

void LaterRunPreparation() {
    // A stream switched on after the first solve starts with the first solve that has it on.
    if (Msr_Out && !Msr_Stream_Started()) {
        kelmor::Call_Hook<kelmor::Hook::WriteMsrMeshFile>();
        kelmor::Call_Hook<kelmor::Hook::MsrFile_Open>();
    }
    if (UnBalRFile_Out) {
        AppendRunFile(Unbal_Run_File, UnbalRatio_Path);
        WriteStageHeader(UnbalRatio_File, true);
    } else {
        CloseHeldRunFile(Unbal_Run_File);
    }
    if (HistFile_Out) {
        History_Files_Anew_If_Empty(MonitorInfo_Path, MonitorRegionInfo_Path);
        AppendRunFile(Monitor_Run_File, MonitorInfo_Path);
        AppendRunFile(Region_Run_File, MonitorRegionInfo_Path);
    } else {
        CloseHeldRunFile(Monitor_Run_File);
        CloseHeldRunFile(Region_Run_File);
    }
}

void OneCycle(bool superCal) {
    // The 32-bit cycle number has no successor at its end: the run stops there.
    if (Iter_Now == std::numeric_limits<int32_t>::max()) {
        Kernel_MessageBox("Error! The cycle number has reached 2147483647, the calculation stops.");
        Stop_Cal = 1;
        return;
    }
    kelmor::Kernel_Modules().RunCycle(BlockMechanicsOn(), superCal);
    Iter_Now += 1;
    Time_Now += Time_Step;
}

void PeriodicOutput() {
    kelmor::Call_Hook<kelmor::Hook::OutputResultAtInterval>();
}

// The running solve stopped because the model holds nothing to calculate: it says only that.
bool Stopped_For_No_Element = false;

bool NothingToCalculate() {
    return Total_Block_Num == 0 && Bar_Record_Count() == 0 && Particle_Record_Count() == 0 &&
           FracSeepage_Elem_Count() == 0 && GasCellCount() == 0;
}

// The seconds the running solve waited for the host's view of its model.
double Settled_Seconds = 0.0;

// Bookkeeping after one cycle; governs: solve and SuperCal update the governing ratio.
void AfterCycle(bool governs, double& ratio) {
    if (UnbalRatio_File) kelmor::Call_Hook<kelmor::Hook::WriteUnbalRatioRecord>(UnbalRatio_File);
    // Monitors are sampled every cycle even without the history file (SuperCal reads them).
    kelmor::Call_Hook<kelmor::Hook::WriteMonitorRecords>(MonitorInfo_File);
    if (MonitorRegionInfo_File) kelmor::Call_Hook<kelmor::Hook::PrintHistReginInfo>(MonitorRegionInfo_File);
    Settled_Seconds += Settle_Host_View_In_Run();
    if (Iter_Now != 0 && IsMultiple(Iter_Now, Output_Interval)) PeriodicOutput();
    if (Iter_Now % 100 == 0) kelmor::Call_Hook<kelmor::Hook::PrintSolveProgress>();
    if (governs) ratio = Governing_Unbal_Ratio(ratio);
    JUDGE_IF_STOP_KERNEL();
    if (NothingToCalculate()) {
        Kernel_InfoBox(
            Kernel_Tr("This solution is stopped due to no element!", "本次求解因模型中没有单元而停止!"));
        Stopped_For_No_Element = true;
        Stop_Cal = 1;
    }
}

bool Stopped() {
    return Stop_Cal || Out_Range_Stop;
}

// A model with nothing to calculate runs no cycle: the clock, the run files and the first-run
// state stay as they are for the model built next. True after saying so.
bool Nothing_To_Run(const std::string& startLine) {
    if (!NothingToCalculate()) return false;
    Message_Buffer += startLine;
    Message_Buffer += "\r\n";
    Message_Buffer += Asterisks47;
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
    Kernel_InfoBox(
        Kernel_Tr("This solution is stopped due to no element!", "本次求解因模型中没有单元而停止!"));
    Message_Buffer += tovrix::FormatC(Kernel_Text(Msg_Solution_Done), 0.0);
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
    return true;
}

// What a driver returns once its cycles ran: 1 when the kernel stopped the run as diverged,
// else 0.
int Run_End_Code() {
    return Kernel_Divergence_Cycle() != 0 ? 1 : 0;
}

// Wall time of a solve, to the microsecond: a short solve reports its fraction of a second.
using SolveClock = std::chrono::steady_clock;

SolveClock::time_point Prologue(const std::string& startLine) {
    Settled_Seconds = 0.0;
    Stopped_For_No_Element = false;
    Message_Buffer += startLine;
    Message_Buffer += "\r\n";
    Message_Buffer += Asterisks47;
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
    Publish_Pending_Result_Step();  // the last solve's step, before this one moves the model
    Begin_Host_View_Run();
    return SolveClock::now();
}

// The target of a ratio-driven solve and the ratio it stopped at; a cycle-count or time-driven
// solve has no target.
struct RatioTarget {
    bool driven = false;
    double ratio = 0.0;
    double target = 0.0;
};

int Epilogue(SolveClock::time_point start, const RatioTarget& goal = {}) {
    // The time of the cycles: a wait for the host's view is not the solve's.
    const double elapsed = std::chrono::duration<double>(SolveClock::now() - start).count() - Settled_Seconds;
    Message_Buffer += tovrix::FormatC(Kernel_Text(Msg_Solution_Done), elapsed);
    Message_Buffer += "\r\n";
    Flush_Message_To_Host();
    if (!IsMultiple(Iter_Now, Output_Interval)) {
        Output_After_Solve = true;
        PeriodicOutput();
        Output_After_Solve = false;
    }
    if (UnBalRFile_Out) ReleaseRunFile(Unbal_Run_File);
    if (HistFile_Out) {
        ReleaseRunFile(Monitor_Run_File);
        ReleaseRunFile(Region_Run_File);
    }
    // Last, after what the periodic output prints: a ratio-driven solve that stopped short of
    // its target says so.
    if (goal.driven && goal.ratio >= goal.target && !Stopped_For_No_Element) {
        Message_Buffer +=
            tovrix::FormatC("not converged: unbalanced ratio %10.6e above %10.6e at step %d\r\n", goal.ratio,
                            goal.target, Iter_Now);
        Flush_Message_To_Host();
    }
    End_Host_View_Run();
    return Run_End_Code();
}

void ClearInterfaceFlag() {
    If_Interface_Created = 0;
}

void ResetDriverStateToLoad() {
    If_Interface_Created = 0;
    If_Interface_Mesh_Updated = 0;
    UnbalRatio_Path.clear();
    MonitorInfo_Path.clear();
    MonitorRegionInfo_Path.clear();
    for (RunFile* f : {&Unbal_Run_File, &Monitor_Run_File, &Region_Run_File}) {
        if (f->held) std::fclose(f->held);
        f->held = nullptr;
    }
}

}  // namespace

KELMOR_MODULE(drivers) {
    modules.AddLoadReset("drivers", &ResetDriverStateToLoad);
    modules.SetClearStep(kelmor::ClearSlot::InterfaceFlag, &ClearInterfaceFlag);
}

double Governing_Unbal_Ratio(double previous) {
    double ratio = previous;
    const bool blocks = Total_Block_Num > 0;
    if (Mechanic_Cal && blocks) ratio = Solid_Unbal_Ratio;
    if (If_Cal_Bar && !blocks) ratio = Bar_Unbal_Ratio;
    if ((!blocks && !If_Cal_Bar) || !Mechanic_Cal) {
        // The node passes of pore seepage (modes 1 and 2) and heat move the nodes by the flows
        // gathered in the cycle before: in a model's first cycle nothing was gathered yet, and
        // their ratio of 0 says nothing of the model.
        const bool firstCycle = Iter_Now <= 1;
        if (Config_PoreSeepage && PoreSeepage_Cal)
            ratio = firstCycle && (Seepage_Mode == 1 || Seepage_Mode == 2) ? 1.0 : Pore_Unbal_Ratio;
        if (If_Cal_Particle && Particle_Record_Count() > 0) ratio = Particle_Unbal_Ratio;
        if (Config_Heat && Heat_Cal) ratio = firstCycle ? 1.0 : Heat_Unbal_Ratio;
        if (FracSeepage_Settings.Config_FracSeepage && FracSeepage_Settings.FracSeepage_Cal)
            ratio = FracSeepage_Unbal_Ratio;
    }
    return ratio;
}

extern "C" {

int Dyna_BeforeCal_Kernel() {
    if (!Result_Dir_Created) {
        Make_Result_Dir();
        Result_Dir_Created = 1;
    }
    if (If_ContTol_Auto_C) Limit_Contact_Tol_By_Spring_Gap();
    if (!Elem_Node_Spring_Vectors_Current()) RenewElemNodeSpringVectors();
    Renew_Virtual_Mass_Extra();
    if (Auto_Cal_TimeStep) Cal_TimeStep(TimeStep_AutoCorrectRatio);
    Stop_Cal = 0;
    Out_Range_Stop = 0;
    Cal_Converge_State = 1;
    Kernel_Forget_Divergence();
    // The folder is made again when it was removed since the last solve, as every writer does.
    const std::string dir = Result_Dir_For_Writing();
    UnbalRatio_Path = dir + "/UnbalRatio.dat";
    MonitorInfo_Path = dir + "/MonitorInfo.dat";
    MonitorRegionInfo_Path = dir + "/MonitorRegionInfo.dat";
    if (Check_Model_Parameters_Before_Cal() == -1) return -1;
    if (If_First_Cal) {
        if (FirstRunPreparation() != 0) return -1;
    } else {
        LaterRunPreparation();
    }
    PoreSeepage_Init_Biot_Coupling();
    Set_Node_Bounding_Box();
    return 0;
}

int Dyna_BeforeCal() {
    return Dyna_BeforeCal_Kernel();
}

int solve() {
    const kelmor::Free_Cores_Span freeCores;  // the setup and the output of the run too
    const std::string startLine = tovrix::FormatC("begin to solve, solve ratio is %10.6e", UnBalance_Ratio);
    if (Nothing_To_Run(startLine)) return 0;
    if (Dyna_BeforeCal_Kernel() == -1) return -1;
    const SolveClock::time_point start = Prologue(startLine);
    double ratio = 0.0;
    do {
        OneCycle(false);
        AfterCycle(true, ratio);
    } while (ratio >= UnBalance_Ratio && Iter_Now <= Exit_Iter && !Stopped());
    return Epilogue(start, {true, ratio, UnBalance_Ratio});
}

int step(int cycles) {
    const kelmor::Free_Cores_Span freeCores;  // the setup and the output of the run too
    const std::string startLine = tovrix::FormatC("begin to step, total step is %d", cycles);
    if (Nothing_To_Run(startLine)) return 0;
    if (Dyna_BeforeCal_Kernel() == -1) return -1;
    const SolveClock::time_point start = Prologue(startLine);
    const int64_t first = Iter_Now;
    double unused = 0.0;
    do {
        OneCycle(false);
        AfterCycle(false, unused);
    } while (int64_t(Iter_Now) - first < cycles && !Stopped());
    return Epilogue(start);
}

int dyna_cycle(double endTime) {
    const kelmor::Free_Cores_Span freeCores;  // the setup and the output of the run too
    if (Nothing_To_Run(tovrix::FormatC("begin dynamic calculation!! last_time is %10.6e", endTime))) return 0;
    if (Dyna_BeforeCal_Kernel() == -1) return -1;
    if (!(Time_Step > 0.0) && !(endTime < Time_Now)) {
        Kernel_MessageBox(
            tovrix::FormatC("Error! The time step is %e; a dynamic calculation to the time %e needs a time "
                            "step larger than 0.0!",
                            Time_Step, endTime));
        return -1;
    }
    const SolveClock::time_point start =
        Prologue(tovrix::FormatC("begin dynamic calculation!! last_time is %10.6e", endTime));
    double unused = 0.0;
    do {
        OneCycle(false);
        AfterCycle(false, unused);
    } while (Time_Now <= endTime && !Stopped());
    return Epilogue(start);
}

int SuperCal(int minCycles, int maxCycles, double ratioLimit, int monitor, uint8_t crossLarger,
             double keyValue) {
    const int monitors = kelmor::Call_Hook<kelmor::Hook::Monitor_Count>();
    if (monitor < 1 || monitor > monitors) {
        Kernel_MessageBox(Kernel_Tr(
            "The monitor number in SuperCal is below 1 or above the largest monitor number, please check!",
            "SuperCal中的监测点序号小于1或大于最大监测点序号，请检查!"));
        return -1;
    }
    const kelmor::Free_Cores_Span freeCores;
    if (Nothing_To_Run("Begin to SuperCal")) return 0;
    if (Dyna_BeforeCal_Kernel() == -1) return -1;
    const SolveClock::time_point start = Prologue("Begin to SuperCal");
    double ratio = 0.0;
    int64_t count = 0;
    bool notCrossed = true;
    for (;;) {
        double value = 0.0;
        if (kelmor::Call_Hook<kelmor::Hook::Monitor_Last_Value>(monitor - 1, &value)) {
            if (crossLarger == 1 ? value > keyValue : (crossLarger == 0 && value < keyValue))
                notCrossed = false;
        }
        OneCycle(true);
        AfterCycle(true, ratio);
        ++count;
        if (Stopped()) break;
        if (count <= minCycles) continue;
        if (!(ratio >= ratioLimit && count <= maxCycles && notCrossed)) break;
    }
    // Stopped by the monitor's key value, SuperCal has reached its goal whatever the ratio.
    return Epilogue(start, {notCrossed, ratio, ratioLimit});
}

int Dyna_Solver() {
    OneCycle(false);
    return Run_End_Code();
}

int StopKernalCal() {
    Stop_Cal = 1;
    return 0;
}

int Stoneva_Solver(double* solidUnbalRatio) {
    const kelmor::ModuleRegistry& m = kelmor::Kernel_Modules();
    for (CycleSlot slot : {CycleSlot::ElementSplitting, CycleSlot::ElementForces, CycleSlot::TimeHistoryLoads,
                           CycleSlot::ShockWaveBounds, CycleSlot::SpringBounds, CycleSlot::TransferFaces,
                           CycleSlot::ContactForces, CycleSlot::EdgeContacts, CycleSlot::RayleighDamping,
                           CycleSlot::QuietBounds, CycleSlot::FreeFieldBounds, CycleSlot::NodeMotion})
        m.RunCycleStep(slot);
    if (solidUnbalRatio) *solidUnbalRatio = Solid_Unbal_Ratio;
    return 0;
}

int Stoneva_CalBlockForce() {
    kelmor::Kernel_Modules().RunCycleStep(CycleSlot::ElementForces);
    return 0;
}

int Stoneva_CalContactForce() {
    kelmor::Kernel_Modules().RunCycleStep(CycleSlot::ContactForces);
    kelmor::Kernel_Modules().RunCycleStep(CycleSlot::EdgeContacts);
    return 0;
}

int Stoneva_CalNodeMovement(double* solidUnbalRatio) {
    kelmor::Kernel_Modules().RunCycleStep(CycleSlot::NodeMotion);
    if (solidUnbalRatio) *solidUnbalRatio = Solid_Unbal_Ratio;
    return 0;
}

int Stoneva_CalDynaBound() {
    kelmor::Kernel_Modules().RunCycleStep(CycleSlot::TimeHistoryLoads);
    return 0;
}

int Stoneva_CalShockWaveBound() {
    kelmor::Kernel_Modules().RunCycleStep(CycleSlot::ShockWaveBounds);
    return 0;
}

int Stoneva_CalSpringBound() {
    kelmor::Kernel_Modules().RunCycleStep(CycleSlot::SpringBounds);
    return 0;
}

int Stoneva_CalRayleighDamp() {
    kelmor::Kernel_Modules().RunCycleStep(CycleSlot::RayleighDamping);
    return 0;
}

int Stoneva_CalQuietBound() {
    kelmor::Kernel_Modules().RunCycleStep(CycleSlot::QuietBounds);
    return 0;
}

int Stoneva_CalFreeFieldBound() {
    kelmor::Kernel_Modules().RunCycleStep(CycleSlot::FreeFieldBounds);
    return 0;
}

int Stoneva_RenewNodalStrainAndStress() {
    Renew_Nodal_Strain_Stress();
    return 0;
}

}  // extern "C"
