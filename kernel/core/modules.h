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
// A slot has one owner; filling it twice is a programming error and aborts at load.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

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
    Count
};

// One calculation cycle, in order. ElementForces to RotationConditions form the block
// mechanics, run only while mechanics is on and elements exist.
enum class CycleSlot : int {
    UserKernel,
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

// Run pre-check, in order; the first refusal ends it.
enum class PreCheckSlot : int {
    Elements,
    Springs,
    HydroSupportSprings,
    EdgeContacts,
    Particles,
    Bars,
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
    Count
};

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
    void SetPreCheck(PreCheckSlot slot, CheckFn check);
    void SetTimeStepTerm(TimeStepSlot slot, TimeStepFn term);

    StepFn ClearStep(ClearSlot slot) const { return clear_[Index(slot)]; }
    const CycleEntry& CycleStep(CycleSlot slot) const { return cycle_[Index(slot)]; }
    const DumpEntry& DumpBlock(DumpSlot slot) const { return dump_[Index(slot)]; }
    CheckFn PreCheck(PreCheckSlot slot) const { return check_[Index(slot)]; }
    TimeStepFn TimeStepTerm(TimeStepSlot slot) const { return timeStep_[Index(slot)]; }
    std::size_t LoadResetCount() const { return loadResets_.size(); }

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

private:
    struct LoadReset {
        std::string module;
        StepFn reset;
    };

    std::vector<LoadReset> loadResets_;
    StepFn clear_[Index(ClearSlot::Count)] = {};
    CycleEntry cycle_[Index(CycleSlot::Count)] = {};
    DumpEntry dump_[Index(DumpSlot::Count)] = {};
    CheckFn check_[Index(PreCheckSlot::Count)] = {};
    TimeStepFn timeStep_[Index(TimeStepSlot::Count)] = {};
};

// The registry of this load of the kernel library.
ModuleRegistry& Kernel_Modules();

// Runs a module's registration function on Kernel_Modules() while the library loads.
struct ModuleRegistrar {
    explicit ModuleRegistrar(void (*registerModule)(ModuleRegistry& modules));
};

}  // namespace kelmor

// Defines the registration body of one module; inside it, `modules` is the registry.
#define KELMOR_MODULE(name)                                                                  \
    static void kelmor_register_##name(::kelmor::ModuleRegistry& modules);                   \
    static const ::kelmor::ModuleRegistrar kelmor_registrar_##name{&kelmor_register_##name}; \
    static void kelmor_register_##name([[maybe_unused]] ::kelmor::ModuleRegistry& modules)
