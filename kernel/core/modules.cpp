/*
 * Stores the functions that modules register and runs them in fixed sequences. Registrars fill the
 * slots through the one shared registry while the library loads; the Run methods later walk the
 * slot arrays by index, so enum order decides execution order and registration order matters only
 * for load resets. Empty slots are skipped. A second registration in a filled slot stops the
 * process, so a conflict between modules cannot pass silently.
 */
#include "kernel/core/modules.h"

#include <cstdio>
#include <cstdlib>

#include "kernel/core/free_cores.h"

namespace kelmor {
namespace {

// The caller decides what counts as filled, because entries differ: a cycle entry goes by its
// step, a dump block by either of its functions. Registering a null step therefore leaves the slot
// free.
template <class Entry>
void FillOnce(Entry& slot, const Entry& value, bool filled, const char* kind, int index) {
    if (filled) {
        std::fprintf(stderr, "kelmor: %s slot %d registered twice\n", kind, index);
        std::abort();
    }
    slot = value;
}

}  // namespace

// Null resets are dropped here, which lets RunLoadResets call each stored function without a test.
void ModuleRegistry::AddLoadReset(const char* module, StepFn reset) {
    if (reset) loadResets_.push_back({module ? module : "", reset});
}

void ModuleRegistry::SetClearStep(ClearSlot slot, StepFn step) {
    StepFn& entry = clear_[Index(slot)];
    FillOnce(entry, step, entry != nullptr, "clear-all", static_cast<int>(slot));
}

void ModuleRegistry::SetCycleStep(CycleSlot slot, StepFn step, ConditionFn when) {
    CycleEntry& entry = cycle_[Index(slot)];
    FillOnce(entry, CycleEntry{step, when}, entry.step != nullptr, "cycle", static_cast<int>(slot));
}

void ModuleRegistry::SetDumpBlock(DumpSlot slot, SaveFn save, RestoreFn restore) {
    DumpEntry& entry = dump_[Index(slot)];
    FillOnce(entry, DumpEntry{save, restore}, entry.save != nullptr || entry.restore != nullptr, "state dump",
             static_cast<int>(slot));
}

void ModuleRegistry::SetWorkingValues(WorkingSlot slot, WorkingBytesFn bytes, SaveFn save,
                                      RestoreFn restore) {
    WorkingEntry& entry = working_[Index(slot)];
    FillOnce(entry, WorkingEntry{bytes, save, restore}, entry.bytes != nullptr, "working values",
             static_cast<int>(slot));
}

void ModuleRegistry::SetPreCheck(PreCheckSlot slot, CheckFn check) {
    CheckFn& entry = check_[Index(slot)];
    FillOnce(entry, check, entry != nullptr, "pre-check", static_cast<int>(slot));
}

void ModuleRegistry::SetTimeStepTerm(TimeStepSlot slot, TimeStepFn term) {
    TimeStepFn& entry = timeStep_[Index(slot)];
    FillOnce(entry, term, entry != nullptr, "time-step", static_cast<int>(slot));
}

// The names come from the same list as the enum, so positions agree; Hook::Count or anything
// beyond gives "".
const char* HookName(Hook hook) {
    static const char* const names[] = {
#define KELMOR_HOOK_NAME(name, result, params) #name,
        KELMOR_HOOKS(KELMOR_HOOK_NAME)
#undef KELMOR_HOOK_NAME
    };
    const auto i = Index(hook);
    return i < Index(Hook::Count) ? names[i] : "";
}

void ModuleRegistry::FillHook(Hook hook, AnyFn fn) {
    const auto i = Index(hook);
    if (hook_[i]) {
        std::fprintf(stderr, "kelmor: hook %s filled by %s and again by %s\n", HookName(hook), hookOwner_[i],
                     registering_);
        std::abort();
    }
    hook_[i] = fn;
    // Keeps the name pointer without copying the text, so the name must outlive the registry;
    // KELMOR_MODULE passes a literal.
    hookOwner_[i] = fn ? registering_ : nullptr;
}

// Replacing a filled hook keeps its owner's name; filling an empty one records "test".
ModuleRegistry::AnyFn ModuleRegistry::SwapHook(Hook hook, AnyFn fn) {
    const auto i = Index(hook);
    const AnyFn previous = hook_[i];
    hook_[i] = fn;
    if (!fn)
        hookOwner_[i] = nullptr;
    else if (!previous)
        hookOwner_[i] = "test";
    return previous;
}

void ModuleRegistry::RunLoadResets() const {
    for (const LoadReset& r : loadResets_) r.reset();
}

// Kelmor_ResetToLoadState runs this before the load resets, so records are freed first and
// settings restored afterwards.
void ModuleRegistry::RunClearAll() const {
    for (StepFn step : clear_)
        if (step) step();
}

void ModuleRegistry::RunCycle(bool blockMechanics, bool superCal, bool userKernel) const {
    const Free_Cores_Span freeCores;
    auto run = [this](CycleSlot slot) {
        const CycleEntry& e = cycle_[Index(slot)];
        // The condition is asked just before its own step, so it sees what earlier steps of the
        // same cycle changed.
        if (e.step && (!e.when || e.when())) e.step();
    };
    if (userKernel) run(CycleSlot::UserKernel);
    if (blockMechanics) {
        // Relies on the block mechanics being contiguous in CycleSlot, here 1 to 15. A slot added
        // between these two names joins the block part; one added after Bars runs even without
        // block mechanics.
        for (std::size_t i = Index(CycleSlot::ElementSplitting); i <= Index(CycleSlot::RotationConditions);
             ++i) {
            const auto slot = static_cast<CycleSlot>(i);
            if (superCal && (slot == CycleSlot::QuietBounds || slot == CycleSlot::FreeFieldBounds)) continue;
            run(slot);
        }
    }
    for (std::size_t i = Index(CycleSlot::Bars); i < Index(CycleSlot::Count); ++i)
        run(static_cast<CycleSlot>(i));
}

bool ModuleRegistry::RunCycleStep(CycleSlot slot) const {
    const CycleEntry& e = cycle_[Index(slot)];
    if (!e.step) return false;
    e.step();
    return true;
}

// Any nonzero result counts as a refusal, and later checks are then not run.
int ModuleRegistry::RunPreChecks() const {
    for (CheckFn check : check_)
        if (check && check() != 0) return -1;
    return 0;
}

// Each term receives the step as lowered so far. From 1e-3, terms returning 5e-4, NaN and 2e-3
// leave 5e-4.
double ModuleRegistry::RunTimeStepTerms(double start) const {
    double step = start;
    for (TimeStepFn term : timeStep_) {
        if (!term) continue;
        const double lowered = term(step);
        if (lowered < step) step = lowered;  // a term never raises the step; NaN never lowers it
    }
    return step;
}

// Saving and restoring walk the same array, which keeps the file order identical both ways. A
// failure ends the loop without undoing the blocks before it.
int ModuleRegistry::SaveDumpBlocks(StateWriter& out) const {
    for (const DumpEntry& e : dump_)
        if (e.save && e.save(out) != 0) return -1;
    return 0;
}

int ModuleRegistry::RestoreDumpBlocks(StateReader& in) const {
    for (const DumpEntry& e : dump_)
        if (e.restore && e.restore(in) != 0) return -1;
    return 0;
}

// Created at the first call, so registrars in different source files can use it whatever order
// their static objects are initialised in.
ModuleRegistry& Kernel_Modules() {
    // Never destroyed: registrations and resets may run from other static objects.
    static ModuleRegistry* registry = new ModuleRegistry;
    return *registry;
}

ModuleRegistrar::ModuleRegistrar(const char* module, void (*registerModule)(ModuleRegistry& modules)) {
    ModuleRegistry& modules = Kernel_Modules();
    // Must precede the registration body, since FillHook takes the owner from this name; it is
    // cleared afterwards so later fills are not credited to this module.
    modules.SetRegisteringModule(module);
    registerModule(modules);
    modules.SetRegisteringModule("");
}

}  // namespace kelmor
