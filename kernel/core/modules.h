// Module lifecycle registry. Every kernel module (blocks, contacts, conditions, output, seepage,
// bars, particles, mpm, rigid faces, gas, host link, settings) plugs its lifecycle steps into
// fixed slots: its reset to load values, its steps of clear-all, its blocks of the state dump,
// its pre-checks, its time-step terms and its cycle steps. The order of each sequence is the
// order of its slot enum below, so every fixed order is read in this one file. A module that is
// not built has no entry: its slots stay empty and the sequences skip them.
//
// A module registers once, while the library loads, from its own source file:
//
//     KELMOR_MODULE(bars) {
//         modules.AddLoadReset("bars", &Bar_Reset_To_Load);
//         modules.SetClearStep(kelmor::ClearSlot::Bars, &Bar_Clear_Vector);
//         modules.SetCycleStep(kelmor::CycleSlot::Bars, &Bar_Cal_Step);
//     }
//
// A module that offers an operation to another module (a value, a writer, a phase inside
// another module's step) fills a named hook in the same body; the caller reads it from the
// registry and does nothing when it is empty:
//
//         modules.SetHook<kelmor::Hook::Bar_CellMapping>(&Bar_CellMapping);
//     ...
//     kelmor::Call_Hook<kelmor::Hook::Bar_CellMapping>();  // empty: nothing, result value 0
//
// A slot has one owner; filling it twice is a programming error and aborts at load. So a new
// module needs its folder, one KELMOR_MODULE and its slots: no pointer outside the registry.
// Tests put their own function in a hook through ReplaceHookForTest, or copy the registry and
// assign the copy back to undo every change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class NodeStepSums;
struct BlockElement;
struct ContactSpring;
struct HistRegion;
struct ParticleSortSelection;
struct RigidFaceSet;
struct SelectionCopy;

namespace kelmor {

class StateWriter;  // state dump streams (defined with the state dump)
class StateReader;

// Clear-all, in the order in which its steps run.
enum class ClearSlot : int {
    Nodes,                // 1: free every node with its pore, heat and element lists
    Springs,              // 2: free every spring with its joint-damage record and own list
    Elements,             // 3: free every element with its faces, sub-cells and arrays
    ElementReferences,    // 3a: empty what refers to freed elements: contact cell grid, face table
    TimeHistoryLoads,     // 4: free the time-history load tables
    NamedTables,          // 5: free the named tables
    SpringBounds,         // 6: empty the spring boundaries
    ShockWaveBounds,      // 6a: empty the air-blast boundaries, which refer to elements
    TransferFaces,        // 6b: empty the transfer faces, which refer to elements
    ParticleLoads,        // 7: free the particle time-history loads
    Bars,                 // 8: empty the bar vector
    Particles,            // 9: empty the particle contact lists, then the particle vector
    FracSeepage,          // 10: empty the fracture-seepage lists, reset its switches
    ModelCounts,          // 11: element, node and spring counts 0, the three lists empty
    EdgeSprings,          // 12: empty the edge springs; Max_Cell_Length 0
    ElemIdVector,         // 13: Elem_Id_Vector empty
    FreeFieldColumns,     // 14: empty the free-field columns
    BarCounts,            // 15: bar counts 0, If_Cal_Bar off
    GlobalValueMonitors,  // 16: empty the global-value monitors
    TimeHistoryCounts,    // 17: time-history load counts 0
    PointerVectors,       // 18: Elem_Vector, Node_Vector, Spring_Vector empty
    MessageAndStop,       // 19: Message_Buffer empty, Stop_Cal cleared
    MaterialTables,       // 20: release the JWL, Landau, JH2, TCK-KUS, HJC and MR tables
    SimpleHydroFrac,      // 21: release the simple hydraulic-fracturing conditions
    RigidFaces,           // 22: empty the rigid faces, their search cells and rotation list
    InterfaceFlag,        // 23: If_Interface_Created cleared
    Monitors,             // 24: clear and empty the monitors and region monitors
    UserLawLibrary,       // 25: unload the user-law library
    ResultStream,         // 26: close the result stream
    GlobalSettings,       // 27: Reset_Global_Settings
    HostLink,             // 28: Reset_Host_Link_State
    GasSolver,            // 29: ShockWave_Reset
    MaterialPoints,       // 30: the material-point background grid and failure condition
    Count
};

// One calculation cycle, in order. ElementSplitting to RotationConditions form the block
// mechanics, run only while mechanics is on and elements exist.
enum class CycleSlot : int {
    UserKernel,
    ElementSplitting,  // cracked triangles split before the element forces
    ElementForces,
    TimeHistoryLoads,
    ShockWaveBounds,
    SpringBounds,
    TransferFaces,
    ContactForces,
    EdgeContacts,
    JointWaterPressure,
    SimpleHydroFrac,
    QuietBounds,      // not in the SuperCal cycle
    FreeFieldBounds,  // not in the SuperCal cycle
    RayleighDamping,
    NodeMotion,
    RotationConditions,
    Bars,
    PoreSeepage,
    Particles,
    Heat,
    RigidFaces,
    FracSeepage,
    Links,
    Gas,
    Count
};

// Blocks of the state dump after its header (version, step, time), in file order.
enum class DumpSlot : int {
    Nodes,
    Elements,
    BrokenFaces,
    Springs,
    Bars,
    Particles,
    RigidFaces,
    FracSeepage,
    Links,
    TransferFaces,
    Gas,
    Count
};

// Working values of the state dump's trailer (values that the fixed blocks leave out but the
// next cycle reads), in file order.
enum class WorkingSlot : int {
    Nodes,  // pore-seepage and heat increments
    Bars,   // pile rotation increments
    Count
};

// Run pre-check, in order; the first refusal ends it.
enum class PreCheckSlot : int {
    Elements,
    Springs,
    HydroSupportSprings,
    EdgeContacts,
    Particles,
    Bars,
    PoreSeepage,
    Heat,
    Count
};

// Terms of the critical time step, in order; each may lower the step.
enum class TimeStepSlot : int {
    BlockElements,
    Bars,
    PoreSeepage,
    Heat,
    Creep,
    Particles,
    FracSeepage,
    Gas,
    MaterialPoints,
    Count
};

// Hooks: operations one module offers to others, by caller. Each row is the hook's name, the
// result type and the parameters; the listing order is the order of the Hook enum.
#define KELMOR_HOOKS(X)                                                                                     \
    /* Solve drivers: result output, monitors, host exchange and the coupled modules */                     \
    X(WriteUnbalRatioRecord, void, (std::FILE * file))                                                      \
    X(WriteMonitorRecords, void, (std::FILE * file))                                                        \
    X(PrintHistReginInfo, int, (std::FILE * file))                                                          \
    X(OutputResultAtInterval, void, ())                                                                     \
    X(PrintSolveProgress, void, ())                                                                         \
    X(Set_ResultData_To_Host, void, ()) /* publishes the current results */                                 \
    X(ExportGiDPostMesh, void, ())                                                                          \
    X(CreateGiDPostResultFile, void, ())                                                                    \
    X(AppendGiDPostResults, void, ())            /* the current step in the GiD post results */             \
    X(WriteGiDPostMesh, int, (const char* path)) /* 0 written, -1 not */                                    \
    X(WriteMsrMeshFile, void, ())                                                                           \
    X(MsrFile_Open, void, ()) /* "StonevaResult.msr" and its header */                                      \
    X(Monitor_Count, int, ())                                                                               \
    X(Monitor_Last_Value, bool, (int index, double* value)) /* 0-based; false: none */                      \
    X(Bar_CellMapping, void, ())                                                                            \
    X(Particle_Centre, bool, (uint64_t index, double centre[3])) /* false: outside */                       \
    X(Particle_Host_Record, bool, (uint64_t i, double c[3], double* rad, int32_t* group))                   \
    X(Ball_Cal_PP_Stiff_From_Elem, void, ())                                                                \
    X(Ball_PoreSeepage_Couple, void, ())                                                                    \
    X(MPM_Step, void, ())     /* the material points' phase of the particle step */                         \
    X(MPM_Pre_Check, int, ()) /* 0 fit to run, -1 after a message */                                        \
    X(Gas_Cell_Count, uint64_t, ())                                                                         \
    /* elastic energy held by the particles' rigid-face contacts; -1 while a face moves */                  \
    X(RigidFace_Particle_Energy, double, ())                                                                \
    X(ShockWave_Renew_Solid_Coupling, void, ())                                                             \
    /* Record counts of the settings query, the drivers and the output */                                   \
    X(Bar_Record_Count, uint64_t, ())                                                                       \
    /* Mesh export: per bar its node count; per bar node x, y, z, the fixity flags, the fixed */            \
    /* velocities, the force flags and the applied forces (15 values) */                                    \
    X(Bar_Export_Nodes, void, (std::vector<int32_t> * counts, std::vector<double> * rows))                  \
    X(FracSeepage_Elem_Count, uint64_t, ())                                                                 \
    X(FracSeepage_Node_Count, uint64_t, ())                                                                 \
    X(Particle_Record_Count, uint64_t, ())                                                                  \
    X(RigidFace_Record_Count, uint64_t, ())                                                                 \
    X(TransFace_Record_Count, uint64_t, ())                                                                 \
    /* Blocks: element removal and the springs of dropped elements, contact grid entry,                     \
       free-field columns, bounding box, fracture seepage */                                                \
    X(Remove_Burnt_Explosive_Elems, bool, ()) /* true: an element was switched off */                       \
    X(KillFailedElements, void, ())                                                                         \
    X(Spring_Clear_Force_State, void, (ContactSpring * spring)) /* force, relative disp. */                 \
    X(Spring_Reset_Contact_And_Damage, void, (ContactSpring * spring))                                      \
    X(BlockCellGrid_Add_Element, void, (BlockElement * elem, const double point[3]))                        \
    X(FreeField_Equalize_All_Columns, void, ())                                                             \
    X(BoundingBox_Extend_By_Particles, void, (double lower[3], double upper[3]))                            \
    X(CellGrid_Extend_By_Particles, void, (double lower[3], double upper[3]))                               \
    X(BoundingBox_Extend_By_RigidFaces, void, (double lower[3], double upper[3]))                           \
    X(BoundingBox_Extend_By_Bars, void, (double lower[3], double upper[3]))                                 \
    X(FracSeepage_Set_Face_Element_Used, void, (int32_t fracSeepElemNo, bool used))                         \
    X(StaRock_Joint_Record_Set, bool, (int32_t elemId))                                                     \
    X(StaRock_Element_Param, bool, (std::size_t index, int32_t c, double* out))                             \
    /* Contact cell grid: objects of other kinds in the memory guard, available memory */                   \
    X(CellGrid_Particle_Count, int, ())                                                                     \
    X(CellGrid_RigidFace_Count, int, ())                                                                    \
    X(CellGrid_Bar_Count, int, ())                                                                          \
    X(CellGrid_Available_Memory_MiB, uint64_t, ())                                                          \
    /* Contacts: rigid-face phases, host uploads, spring values, strength reduction */                      \
    X(Contact_Step_Rigid_Faces, void, ())                                                                   \
    X(CalRdEdgeContactForce, void, ())                                                                      \
    X(Interface_Rebuild_Rigid_Faces, void, ())                                                              \
    X(Set_Group_To_Host, int, ())                                                                           \
    X(Set_Mesh_To_Host, int, ())                                                                            \
    X(Append_Bars_To_Host, int, ())                                                                         \
    X(Copy_Host_Selection, bool, (SelectionCopy & out)) /* false: no current set */                         \
    X(Fos_Reduce_Spring_Strengths, void, (double factor))                                                   \
    X(Spring_Global_Value, double, (const std::string& keyword))                                            \
    X(Spring_Monitor_Value, double, (const ContactSpring* spring, const std::string& keyword))              \
    X(Spring_Region_Value, double, (const HistRegion& region))                                              \
    /* Time step: the springs' term and the scaling by module */                                            \
    X(TimeStep_Spring_Term, double, (double step))                                                          \
    X(TimeStepScale_Springs, void, (double target, int type))                                               \
    X(TimeStepScale_Particles, void, (double target, int type))                                             \
    X(TimeStepScale_Bars, void, (double target, int type))                                                  \
    /* Time step: the virtual masses and the computed step renewed within a run */                          \
    X(TimeStep_Renew_In_Run, void, ())                                                                      \
    X(TimeStep_Follow_Bulk_Raise, void, ())                                                                 \
    /* Time step: what each module adds at block nodes (stiffness, dashpots), for the nodal bound */        \
    X(TimeStep_Link_Node_Sums, void, (NodeStepSums & sums))                                                 \
    X(TimeStep_Bar_Node_Sums, void, (NodeStepSums & sums))                                                  \
    X(TimeStep_RigidFace_Node_Sums, void, (NodeStepSums & sums))                                            \
    X(TimeStep_Quiet_Node_Sums, void, (NodeStepSums & sums))                                                \
    X(TimeStep_FreeField_Node_Sums, void, (NodeStepSums & sums))                                            \
    X(TimeStep_Particle_Node_Sums, void, (NodeStepSums & sums))                                             \
    /* Time_Step still the value the last Cal_TimeStep set; lowering it to term x that coefficient */       \
    X(Time_Step_Is_Kernel_Made, bool, ())                                                                   \
    X(Lower_Kernel_Time_Step, bool, (double term))                                                          \
    /* State restore: steps of other modules in the apply pass */                                           \
    X(Restore_Clear_Monitor_Values, void, ())                                                               \
    X(Restore_After_Particles, void, ())                                                                    \
    /* State dump: the particles' values beside their block (-1 bytes: the file has none) */                \
    X(Save_Particle_Extras, int, (kelmor::StateWriter & out))                                               \
    X(Restore_Particle_Extras, int, (kelmor::StateReader & in, int64_t bytes))                              \
    /* State dump: the bars' values beside their block (-1 bytes: the file has none) */                     \
    X(Save_Bar_Extras, int, (kelmor::StateWriter & out))                                                    \
    X(Restore_Bar_Extras, int, (kelmor::StateReader & in, int64_t bytes))                                   \
    /* Output: state dump, publication, gas grid, 3-D mesh file, gas unbalance */                           \
    X(Output_Save, int, (const char* path))                                                                 \
    X(Output_Restore, int, (const char* path))                                                              \
    X(Output_Publish, int, ())                                                                              \
    X(Output_Defer_Publish, void, ())                                                                       \
    X(Publish_Result_Step, int, (uint32_t stage, uint64_t step, double time))                               \
    X(ShockWave_Write_Tecplot, void, (const char* path))                                                    \
    X(Grid_To_AnsysZOZI, int, (const char* path))                                                           \
    X(Gas_Unbal_Ratio, double, ())                                                                          \
    /* Rigid faces: the rotation conditions' servo */                                                       \
    X(RigidFace_Servo_Control, int, (RigidFaceSet & set, double dt))                                        \
    /* Post-processing over saved states: the particle energies (elastic, gravity, kinetic) */              \
    /* and the 23 row values of each particle a sorted export selects */                                    \
    X(Particle_Energy_Sums, void, (double sums[3]))                                                         \
    X(Particle_Sorted_Values, void,                                                                         \
      (const ParticleSortSelection& selection, std::vector<std::array<double, 23>>& rows))                  \
    /* Monitors: gas cell centres for the nearest cell, "sw_" values, region values */                      \
    X(Gas_Cell_Centre, bool, (uint64_t index, double centre[3])) /* false: outside */                       \
    X(Gas_Monitor_Value, double, (int32_t cell, const std::string& key))                                    \
    X(Gas_Region_Value, double, (const HistRegion& region))                                                 \
    /* Monitors: bar nodes (all bars, in bar order), "a_" values, bar region values */                      \
    X(Bar_Node_Record_Count, uint64_t, ())                                                                  \
    X(Bar_Node_Coord, bool, (uint64_t index, double coord[3])) /* false: outside */                         \
    X(Bar_Monitor_Value, double, (int32_t node, const std::string& key))                                    \
    X(Bar_Monitor_Words, std::vector<std::string_view>, ()) /* the "a_" quantities */                       \
    X(Bar_Region_Value, double, (const HistRegion& region))                                                 \
    /* Periodic output: the bar information file, written by the bars (0, -1 not written) */                \
    X(Bar_Write_Info_File, int, (const char* path))                                                         \
    /* Mesh upload: bar segments (node numbers within the bar nodes), links */                              \
    X(Bar_Host_Segment, bool, (uint64_t s, uint64_t n[2], uint8_t * live, int32_t * grp))                   \
    X(Link_Record_Count, uint64_t, ())                                                                      \
    X(Link_Host_Record, bool, (uint64_t i, uint64_t n[2], uint8_t * live, int32_t * grp))                   \
    /* Pore seepage: the node records follow the Config_PoreSeepage switch */                               \
    X(PoreSeepage_Config_Changed, void, ())                                                                 \
    X(PoreSeepage_Clear_All, void, ()) /* the time-table conditions, in the settings' step */               \
    /* Heat: the node records follow the Config_Heat switch */                                              \
    X(Heat_Config_Changed, void, ())                                                                        \
    X(RigidFace_Monitor_Key_Kind, int, (const std::string& key))  /* -1 unknown, 1 local */                 \
    X(RigidFace_Monitor_Words, std::vector<std::string_view>, ()) /* the "rg_" quantities */                \
    /* Rigid faces: an "rg_" value of groups low .. high in local system id */                              \
    X(RigidFace_Monitor_Value, double, (int32_t, int32_t, int32_t, const std::string& key))                 \
    X(DEM_Find_PF_Contact, void, ())                      /* particle-face contacts: renewal and search */  \
    X(RigidFace_Find_PF_Contact, void, ())                /* new particle-face contacts of new particles */ \
    X(DEM_Cal_PF_Contact, void, ())                       /* particle-face contacts: the force pass */      \
    X(RigidFace_Stick_Fragment, bool, (int32_t particle)) /* true: stuck to a face */                       \
    /* Monitors: fracture-seepage node positions, "sc_" values and region values */                         \
    X(FracSeepage_Node_Centre, bool, (uint64_t index, double centre[3])) /* false: outside */               \
    X(FracSeepage_Monitor_Value, double, (int32_t node, const std::string& key))                            \
    X(FracSeepage_Region_Value, double, (const HistRegion& region))                                         \
    /* Monitors: "pa_" values of a particle (position from 0) */                                            \
    X(Particle_Monitor_Value, double, (int32_t particle, const std::string& key))                           \
    X(Particle_Monitor_Words, std::vector<std::string_view>, ()) /* the "pa_" quantities */                 \
    /* Monitors: particle history regions, by volume or summed */                                           \
    X(Particle_Region_Value, double, (const HistRegion& region))                                            \
    /* Global monitors: the "gv_ball_" and "gv_fracsp_" values of the two modules */                        \
    X(Particle_Global_Value, double, (const std::string& keyword))                                          \
    X(FracSeepage_Global_Value, double, (const std::string& keyword))

enum class Hook : int {
#define KELMOR_HOOK_ENUM(name, result, params) name,
    KELMOR_HOOKS(KELMOR_HOOK_ENUM)
#undef KELMOR_HOOK_ENUM
        Count
};

// The function type of each hook: HookFn<Hook::Monitor_Count> is int (*)().
template <Hook>
struct HookType;
#define KELMOR_HOOK_TYPE(name, result, params) \
    template <>                                \
    struct HookType<Hook::name> {              \
        using Fn = result(*) params;           \
    };
KELMOR_HOOKS(KELMOR_HOOK_TYPE)
#undef KELMOR_HOOK_TYPE
template <Hook H>
using HookFn = typename HookType<H>::Fn;

// The hook's name as written in the list above.
const char* HookName(Hook hook);

using StepFn = void (*)();
using ConditionFn = bool (*)();
using CheckFn = int (*)();                   // 0 passed, -1 refused (message shown)
using TimeStepFn = double (*)(double step);  // the step lowered by the module's term
using SaveFn = int (*)(StateWriter&);        // 0 or -1
using RestoreFn = int (*)(StateReader&);     // 0 or -1

struct CycleEntry {
    StepFn step = nullptr;
    ConditionFn when = nullptr;  // null: the step runs in every cycle
};

struct DumpEntry {
    SaveFn save = nullptr;
    RestoreFn restore = nullptr;
};

using WorkingBytesFn = uint64_t (*)();  // bytes the current model writes (0: none)

struct WorkingEntry {
    WorkingBytesFn bytes = nullptr;
    SaveFn save = nullptr;
    RestoreFn restore = nullptr;
};

template <class Slot>
constexpr std::size_t Index(Slot slot) {
    return static_cast<std::size_t>(slot);
}

// The slots of one kernel. The library has one (Kernel_Modules); tests may make their own.
// Filled while the library loads, read on the engine thread afterwards; not locked.
class ModuleRegistry {
public:
    void AddLoadReset(const char* module, StepFn reset);
    void SetClearStep(ClearSlot slot, StepFn step);
    void SetCycleStep(CycleSlot slot, StepFn step, ConditionFn when = nullptr);
    void SetDumpBlock(DumpSlot slot, SaveFn save, RestoreFn restore);
    void SetWorkingValues(WorkingSlot slot, WorkingBytesFn bytes, SaveFn save, RestoreFn restore);
    void SetPreCheck(PreCheckSlot slot, CheckFn check);
    void SetTimeStepTerm(TimeStepSlot slot, TimeStepFn term);
    // Fills a hook; the registering module is its owner.
    template <Hook H>
    void SetHook(HookFn<H> fn) {
        FillHook(H, reinterpret_cast<AnyFn>(fn));
    }

    StepFn ClearStep(ClearSlot slot) const { return clear_[Index(slot)]; }
    const CycleEntry& CycleStep(CycleSlot slot) const { return cycle_[Index(slot)]; }
    const DumpEntry& DumpBlock(DumpSlot slot) const { return dump_[Index(slot)]; }
    const WorkingEntry& WorkingValues(WorkingSlot slot) const { return working_[Index(slot)]; }
    CheckFn PreCheck(PreCheckSlot slot) const { return check_[Index(slot)]; }
    TimeStepFn TimeStepTerm(TimeStepSlot slot) const { return timeStep_[Index(slot)]; }
    std::size_t LoadResetCount() const { return loadResets_.size(); }
    // The hook's function, or null while no module filled it.
    template <Hook H>
    HookFn<H> GetHook() const {
        return reinterpret_cast<HookFn<H>>(hook_[Index(H)]);
    }
    // The module that filled the hook ("" for a registry filled outside a module body), or
    // null while it is empty.
    const char* HookOwner(Hook hook) const { return hookOwner_[Index(hook)]; }

    // Tests only: puts fn in the hook without the once-only check (null empties it) and
    // returns what was there, for the test to put back.
    template <Hook H>
    HookFn<H> ReplaceHookForTest(HookFn<H> fn) {
        return reinterpret_cast<HookFn<H>>(SwapHook(H, reinterpret_cast<AnyFn>(fn)));
    }

    // Every module's reset to load values, in registration order; they must not depend on
    // one another.
    void RunLoadResets() const;
    // The filled steps of clear-all, in slot order.
    void RunClearAll() const;
    // The module steps of one cycle (the clock is the driver's): the user kernel (unless
    // userKernel is false), the block mechanics when blockMechanics is set (without quiet and
    // free-field boundaries when superCal is set), then each further module whose condition
    // holds.
    void RunCycle(bool blockMechanics, bool superCal, bool userKernel = true) const;
    // One cycle step alone, without its condition (the single phases that scripts call).
    // Returns false when the slot is empty.
    bool RunCycleStep(CycleSlot slot) const;
    // The pre-checks in order; -1 at the first refusal, else 0.
    int RunPreChecks() const;
    // Lowers start by every filled time-step term, in order.
    double RunTimeStepTerms(double start) const;
    // The dump blocks in file order; -1 at the first failing block, else 0.
    int SaveDumpBlocks(StateWriter& out) const;
    int RestoreDumpBlocks(StateReader& in) const;

    // The module whose registration body is running (set by ModuleRegistrar).
    void SetRegisteringModule(const char* module) { registering_ = module; }

private:
    using AnyFn = void (*)();  // hooks are stored untyped and read back as their own type
    void FillHook(Hook hook, AnyFn fn);
    AnyFn SwapHook(Hook hook, AnyFn fn);

    struct LoadReset {
        std::string module;
        StepFn reset;
    };

    std::vector<LoadReset> loadResets_;
    StepFn clear_[Index(ClearSlot::Count)] = {};
    CycleEntry cycle_[Index(CycleSlot::Count)] = {};
    DumpEntry dump_[Index(DumpSlot::Count)] = {};
    WorkingEntry working_[Index(WorkingSlot::Count)] = {};
    CheckFn check_[Index(PreCheckSlot::Count)] = {};
    TimeStepFn timeStep_[Index(TimeStepSlot::Count)] = {};
    AnyFn hook_[Index(Hook::Count)] = {};
    const char* hookOwner_[Index(Hook::Count)] = {};
    const char* registering_ = "";
};

// The registry of this load of the kernel library.
ModuleRegistry& Kernel_Modules();

// Runs a module's registration function on Kernel_Modules() while the library loads.
struct ModuleRegistrar {
    ModuleRegistrar(const char* module, void (*registerModule)(ModuleRegistry& modules));
};

// Calls the kernel's hook with args; an empty hook does nothing and gives the value-initialised
// result (0, 0.0, false).
template <Hook H, class... Args>
auto Call_Hook(Args&&... args) {
    using Result = decltype(HookFn<H>{}(static_cast<Args&&>(args)...));
    if (const HookFn<H> fn = Kernel_Modules().GetHook<H>()) return fn(static_cast<Args&&>(args)...);
    return Result();
}

}  // namespace kelmor

// Defines the registration body of one module; inside it, `modules` is the registry.
#define KELMOR_MODULE(name)                                                                         \
    static void kelmor_register_##name(::kelmor::ModuleRegistry& modules);                          \
    static const ::kelmor::ModuleRegistrar kelmor_registrar_##name{#name, &kelmor_register_##name}; \
    static void kelmor_register_##name([[maybe_unused]] ::kelmor::ModuleRegistry& modules)
