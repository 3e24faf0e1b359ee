/*
 * Checks a registry of function pointers in which modules fill numbered slots and typed hooks that
 * the kernel later runs or calls. The Registry tests fill their own ModuleRegistry with tiny
 * functions that append characters to one shared string, so a whole run, its order and its early
 * stops are compared as one text. The KernelModules tests instead read the registry returned by
 * Kernel_Modules() and pin which slots and hooks are filled there and by which owner. Those lists
 * have to change together with the modules' registrations.
 */
#include "kernel/core/modules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <string>
#include <vector>

using kelmor::ClearSlot;
using kelmor::CycleSlot;
using kelmor::Hook;
using kelmor::ModuleRegistry;

namespace {

// Global because the registered steps are plain function pointers that carry no state of their
// own. It only grows, so a test that runs the registry twice has to clear it in between.
std::string g_trace;

// Each character gives a separate function with its own address. The tests use this both ways: the
// character shows that a step ran, and comparing addresses shows which function a slot or hook
// holds.
template <char C>
void Mark() {
    g_trace += C;
}
// A condition for a cycle step. It leaves no character behind, so traces hold steps only.
template <bool B>
bool Is() {
    return B;
}
// Records its own result before returning it, shifted by one so that a refusal stays a single
// digit: -1 writes '0' and 0 writes '1'. A check that is never reached writes nothing.
template <int R>
int Check() {
    g_trace += char('0' + R + 1);
    return R;
}

// GoogleTest builds a new fixture object for each test, so the registry starts empty every time.
// The trace lives outside the object and has to be cleared by hand.
class Registry : public ::testing::Test {
protected:
    void SetUp() override { g_trace.clear(); }
    ModuleRegistry modules;
};

}  // namespace

TEST_F(Registry, ClearAllRunsFilledSlotsInSlotOrderWhateverTheRegistrationOrder) {
    // Registered as z, a, s, h, m but expected as a, m, s, h, z: the enumerator's position decides
    // the order, and the order of these calls does not.
    modules.SetClearStep(ClearSlot::GasSolver, &Mark<'z'>);
    modules.SetClearStep(ClearSlot::Nodes, &Mark<'a'>);
    modules.SetClearStep(ClearSlot::GlobalSettings, &Mark<'s'>);
    modules.SetClearStep(ClearSlot::HostLink, &Mark<'h'>);
    modules.SetClearStep(ClearSlot::ModelCounts, &Mark<'m'>);
    modules.RunClearAll();
    EXPECT_EQ(g_trace, "amshz");
    // Empty slots are skipped by the run and read back as null, not as some do-nothing function.
    EXPECT_EQ(modules.ClearStep(ClearSlot::Bars), nullptr);
}

TEST_F(Registry, CycleOrderMechanicsGroupAndConditions) {
    modules.SetCycleStep(CycleSlot::Gas, &Mark<'g'>);
    modules.SetCycleStep(CycleSlot::NodeMotion, &Mark<'n'>);
    modules.SetCycleStep(CycleSlot::UserKernel, &Mark<'u'>);
    modules.SetCycleStep(CycleSlot::QuietBounds, &Mark<'q'>);
    modules.SetCycleStep(CycleSlot::FreeFieldBounds, &Mark<'f'>);
    modules.SetCycleStep(CycleSlot::RayleighDamping, &Mark<'r'>);
    modules.SetCycleStep(CycleSlot::ElementForces, &Mark<'e'>);
    modules.SetCycleStep(CycleSlot::Bars, &Mark<'b'>);
    // The condition is false, so 'p' is missing from all three traces below, while the true
    // condition on Heat lets 't' through. Steps registered without a condition depend only on the
    // two flags.
    modules.SetCycleStep(CycleSlot::PoreSeepage, &Mark<'p'>, &Is<false>);
    modules.SetCycleStep(CycleSlot::Heat, &Mark<'t'>, &Is<true>);
    // Without mechanics the steps e, q, f, r and n drop out together, and u, b, t and g still run.
    // With mechanics on, superCal removes only q and f, the quiet and free-field bounds:
    // "ueqfrnbtg" becomes "uernbtg".
    const struct {
        bool mechanics, superCal;
        const char* trace;
    } cases[] = {{true, false, "ueqfrnbtg"}, {true, true, "uernbtg"}, {false, false, "ubtg"}};
    for (const auto& c : cases) {
        // Without this, the second case would be compared with the first case's characters in
        // front of its own.
        g_trace.clear();
        modules.RunCycle(c.mechanics, c.superCal);
        EXPECT_EQ(g_trace, c.trace) << c.mechanics << c.superCal;
    }
    // A single phase runs without its condition; an empty slot reports false.
    g_trace.clear();
    EXPECT_TRUE(modules.RunCycleStep(CycleSlot::PoreSeepage));
    EXPECT_FALSE(modules.RunCycleStep(CycleSlot::Links));
    EXPECT_EQ(g_trace, "p");
}

TEST_F(Registry, PreChecksStopAtTheFirstRefusal) {
    modules.SetPreCheck(kelmor::PreCheckSlot::Bars, &Check<0>);
    modules.SetPreCheck(kelmor::PreCheckSlot::Elements, &Check<0>);
    EXPECT_EQ(modules.RunPreChecks(), 0);
    // Two passing checks write the same digit, so this shows that both ran but not which came
    // first. The refusal below settles the order.
    EXPECT_EQ(g_trace, "11");
    g_trace.clear();
    // The Springs slot lies between Elements and Bars, so although it is registered last its
    // refusal comes early enough to keep the Bars check from running. The refusing value itself
    // becomes the result of the whole sequence.
    modules.SetPreCheck(kelmor::PreCheckSlot::Springs, &Check<-1>);
    EXPECT_EQ(modules.RunPreChecks(), -1);
    EXPECT_EQ(g_trace, "10");  // elements passed, springs refused, bars never ran
}

TEST_F(Registry, TimeStepTermsOnlyLowerTheStep) {
    // With no terms registered the starting step comes back unchanged.
    EXPECT_EQ(modules.RunTimeStepTerms(1e20), 1e20);
    // Starting from 1e20 this term gives fmin(1e20, 2e-3) * 0.9 = 1.8e-3, and the Gas term then
    // lowers that to 1e-3. The slot order matters for such a scaled term: run after Gas on a step
    // of 1e-3 it would give 9e-4.
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::BlockElements,
                            [](double dt) { return std::fmin(dt, 2e-3) * 0.9; });
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::Bars, [](double) { return 1.0; });  // larger: ignored
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::Creep,
                            [](double) { return std::numeric_limits<double>::quiet_NaN(); });
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::Gas, [](double dt) { return std::fmin(dt, 1e-3); });
    EXPECT_DOUBLE_EQ(modules.RunTimeStepTerms(1e20), 1e-3);
    // This term ignores the step it is given. Its 5e-4 is below the Gas limit of 1e-3, so it
    // decides the result.
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::Particles, [](double) { return 5e-4; });
    EXPECT_DOUBLE_EQ(modules.RunTimeStepTerms(1e20), 5e-4);
}

TEST_F(Registry, LoadResetsRunInRegistrationOrder) {
    // Load resets have a name instead of a slot, so nothing but the order of these calls can order
    // them. Sorting by name would give "ab".
    modules.AddLoadReset("b", &Mark<'b'>);
    modules.AddLoadReset("a", &Mark<'a'>);
    modules.RunLoadResets();
    EXPECT_EQ(g_trace, "ba");
    EXPECT_EQ(modules.LoadResetCount(), 2u);
}

TEST_F(Registry, FillingASlotTwiceAborts) {
    modules.SetClearStep(ClearSlot::Bars, &Mark<'a'>);
    // EXPECT_DEATH runs the statement in a child process and matches the text against what that
    // child writes to stderr. The abort therefore ends only the child, and this test goes on with
    // its registry still holding the first step.
    EXPECT_DEATH(modules.SetClearStep(ClearSlot::Bars, &Mark<'b'>), "registered twice");
    // Clear slots and cycle slots are separate sets: the Bars clear step filled above does not
    // occupy the Bars cycle step.
    modules.SetCycleStep(CycleSlot::Bars, &Mark<'a'>);
    EXPECT_DEATH(modules.SetCycleStep(CycleSlot::Bars, &Mark<'b'>), "registered twice");
}

TEST(KernelModules, CoreAndHostLinkHaveTheirClearSteps) {
    // This is the kernel's shared registry rather than the fixture's own, so it is taken by const
    // reference and only read.
    const ModuleRegistry& modules = kelmor::Kernel_Modules();
    for (ClearSlot slot : {ClearSlot::ModelCounts, ClearSlot::ElemIdVector, ClearSlot::PointerVectors,
                           ClearSlot::MessageAndStop, ClearSlot::HostLink})
        EXPECT_NE(modules.ClearStep(slot), nullptr) << static_cast<int>(slot);
}

TEST_F(Registry, HooksReadBackTheirFunctionOrNull) {
    EXPECT_EQ(modules.GetHook<Hook::Monitor_Count>(), nullptr);
    EXPECT_EQ(modules.HookOwner(Hook::Monitor_Count), nullptr);
    // Each hook has its own function signature, selected by the template argument. A lambda
    // without captures converts to that plain function pointer; one with captures would not
    // compile here.
    modules.SetHook<Hook::Monitor_Count>([] { return 7; });
    modules.SetHook<Hook::Spring_Global_Value>([](const std::string& key) { return double(key.size()); });
    ASSERT_NE(modules.GetHook<Hook::Monitor_Count>(), nullptr);
    EXPECT_EQ(modules.GetHook<Hook::Monitor_Count>()(), 7);
    // The lambda returns the length of its key, and this key has ten characters, so the argument
    // is seen to arrive intact.
    EXPECT_EQ(modules.GetHook<Hook::Spring_Global_Value>()("gv_sbr_now"), 10.0);
    // An empty owner string and a null owner mean different things: "" is a filled hook with no
    // module to name, null is a hook nobody filled.
    EXPECT_STREQ(modules.HookOwner(Hook::Monitor_Count), "");  // filled outside a module body
    EXPECT_EQ(modules.GetHook<Hook::Monitor_Last_Value>(), nullptr);
}

TEST_F(Registry, FillingAHookTwiceAbortsNamingTheHook) {
    modules.SetHook<Hook::Bar_CellMapping>(&Mark<'a'>);
    // The second fill happens in the child process of the death test. The expected text includes
    // the hook's name, so the message has to identify which hook collided.
    EXPECT_DEATH(modules.SetHook<Hook::Bar_CellMapping>(&Mark<'b'>), "hook Bar_CellMapping filled by");
}

TEST_F(Registry, TestReplacementSkipsTheCheckAndACopyPutsEverythingBack) {
    modules.SetHook<Hook::PrintSolveProgress>(&Mark<'a'>);
    modules.SetClearStep(ClearSlot::Bars, &Mark<'c'>);
    // Copying the registry by value takes the hooks, their owners and the steps along. It has to
    // be taken before the replacements below, since it is what undoes them.
    const ModuleRegistry saved = modules;
    // The replacement hands back the function it displaced, or null where the hook was empty, as
    // the next line shows.
    EXPECT_EQ(modules.ReplaceHookForTest<Hook::PrintSolveProgress>(&Mark<'b'>), &Mark<'a'>);
    // The explicit return type is needed: a bare 3 would make the lambda return int, and its
    // pointer type would then no longer be that of a function returning uint64_t.
    EXPECT_EQ(modules.ReplaceHookForTest<Hook::Gas_Cell_Count>([]() -> uint64_t { return 3; }), nullptr);
    EXPECT_STREQ(modules.HookOwner(Hook::Gas_Cell_Count), "test");
    // The first pair of parentheses fetches the pointer and the second calls it.
    modules.GetHook<Hook::PrintSolveProgress>()();
    EXPECT_EQ(g_trace, "b");
    // Assigning the copy restores both kinds of change: the replaced hook gets its earlier
    // function back, and the hook that was empty loses its function and its "test" owner.
    modules = saved;
    EXPECT_EQ(modules.GetHook<Hook::PrintSolveProgress>(), &Mark<'a'>);
    EXPECT_EQ(modules.GetHook<Hook::Gas_Cell_Count>(), nullptr);
    EXPECT_EQ(modules.HookOwner(Hook::Gas_Cell_Count), nullptr);
    EXPECT_EQ(modules.ClearStep(ClearSlot::Bars), &Mark<'c'>);
    // Emptying a hook lets it be filled again.
    modules.ReplaceHookForTest<Hook::PrintSolveProgress>(nullptr);
    modules.SetHook<Hook::PrintSolveProgress>(&Mark<'d'>);
    EXPECT_EQ(modules.GetHook<Hook::PrintSolveProgress>(), &Mark<'d'>);
}

// The kernel's hooks: the module that fills each one, or none for the modules not built. An
// empty hook called through Call_Hook does nothing and reads 0.
TEST(KernelModules, EveryHookHasItsOwnerOrStaysEmpty) {
    // Rows are matched by the hook's name as text. A hook without a row is expected to be empty,
    // so a module that starts filling another hook needs a row here, and one that moves to another
    // module needs its owner changed.
    const std::map<std::string, std::string> owners = {
        {"WriteUnbalRatioRecord", "history_files"},
        {"WriteMonitorRecords", "history_files"},
        {"PrintHistReginInfo", "region_monitors"},
        {"OutputResultAtInterval", "periodic_output"},
        {"PrintSolveProgress", "history_files"},
        {"Set_ResultData_To_Host", "result_publication"},
        {"ExportGiDPostMesh", "gid_post"},
        {"CreateGiDPostResultFile", "gid_post"},
        {"AppendGiDPostResults", "gid_post"},
        {"WriteGiDPostMesh", "gid_post"},
        {"WriteMsrMeshFile", "result_stream"},
        {"MsrFile_Open", "result_stream"},
        {"Monitor_Count", "monitors"},
        {"Monitor_Last_Value", "monitors"},
        {"RigidFace_Record_Count", "rigidfaces"},
        {"Spring_Clear_Force_State", "contacts"},
        {"Spring_Reset_Contact_And_Damage", "contacts"},
        {"BlockCellGrid_Add_Element", "cellgrid"},
        {"FreeField_Equalize_All_Columns", "free_field"},
        {"BoundingBox_Extend_By_RigidFaces", "rigidfaces"},
        {"CellGrid_RigidFace_Count", "rigidfaces"},
        {"CellGrid_Available_Memory_MiB", "cellgrid"},
        {"Contact_Step_Rigid_Faces", "rigidfaces"},
        {"CalRdEdgeContactForce", "rigidfaces"},
        {"Interface_Rebuild_Rigid_Faces", "rigidfaces"},
        {"TimeStep_RigidFace_Node_Sums", "rigidfaces"},
        {"RigidFace_Servo_Control", "rigidfaces"},
        {"RigidFace_Monitor_Key_Kind", "rigidfaces"},
        {"RigidFace_Monitor_Words", "rigidfaces"},
        {"RigidFace_Monitor_Value", "rigidfaces"},
        {"DEM_Find_PF_Contact", "rigidfaces"},
        {"DEM_Cal_PF_Contact", "rigidfaces"},
        {"RigidFace_Find_PF_Contact", "rigidfaces"},
        {"RigidFace_Particle_Energy", "rigidfaces"},
        {"RigidFace_Stick_Fragment", "fragment_sticking"},
        {"Set_Group_To_Host", "mesh_upload"},
        {"Set_Mesh_To_Host", "mesh_upload"},
        {"Append_Bars_To_Host", "bar_upload"},
        {"Copy_Host_Selection", "host_selection"},
        {"Fos_Reduce_Spring_Strengths", "fos_springs"},
        {"Spring_Global_Value", "spring_global_values"},
        {"Spring_Monitor_Value", "spring_monitor_values"},
        {"Spring_Region_Value", "spring_monitor_values"},
        {"TimeStep_Spring_Term", "spring_time_step"},
        {"TimeStep_Renew_In_Run", "block_time_step"},
        {"TimeStep_Follow_Bulk_Raise", "block_time_step"},
        {"TimeStep_Quiet_Node_Sums", "quiet_bounds"},
        {"TimeStep_FreeField_Node_Sums", "free_field"},
        {"TimeStepScale_Springs", "spring_time_step"},
        {"Time_Step_Is_Kernel_Made", "block_time_step"},
        {"Lower_Kernel_Time_Step", "block_time_step"},
        {"TimeStep_Link_Node_Sums", "links"},
        {"TimeStep_Bar_Node_Sums", "bars"},
        {"Restore_Clear_Monitor_Values", "monitors"},
        {"Restore_After_Particles", "block_dump"},
        {"Output_Save", "state_files"},
        {"Output_Restore", "state_files"},
        {"Output_Publish", "result_publication"},
        {"Output_Defer_Publish", "result_publication"},
        {"Publish_Result_Step", "result_publication"},
        {"Grid_To_AnsysZOZI", "ansys_list_mesh"},
        {"Gas_Cell_Count", "gas"},
        {"Gas_Unbal_Ratio", "gas"},
        {"Gas_Cell_Centre", "gas"},
        {"Gas_Monitor_Value", "gas"},
        {"Gas_Region_Value", "gas"},
        {"ShockWave_Write_Tecplot", "gas"},
        {"ShockWave_Renew_Solid_Coupling", "gas"},
        {"Remove_Burnt_Explosive_Elems", "explosives"},
        {"StaRock_Joint_Record_Set", "statistical_rock_mass"},
        {"StaRock_Element_Param", "statistical_rock_mass"},
        {"TransFace_Record_Count", "transfer_faces"},
        {"PoreSeepage_Config_Changed", "pore_seepage"},
        {"PoreSeepage_Clear_All", "pore_seepage"},
        {"Heat_Config_Changed", "heat"},
        {"Particle_Record_Count", "particles"},
        {"Particle_Centre", "particles"},
        {"Particle_Host_Record", "particles"},
        {"CellGrid_Particle_Count", "particles"},
        {"BoundingBox_Extend_By_Particles", "particles"},
        {"CellGrid_Extend_By_Particles", "particles"},
        {"TimeStepScale_Particles", "particles"},
        {"TimeStep_Particle_Node_Sums", "particle_step"},
        {"Particle_Energy_Sums", "particle_post"},
        {"Particle_Sorted_Values", "particle_post"},
        {"Bar_CellMapping", "bars"},
        {"Bar_Record_Count", "bars"},
        {"Bar_Export_Nodes", "bars"},
        {"BoundingBox_Extend_By_Bars", "bars"},
        {"CellGrid_Bar_Count", "bars"},
        {"TimeStepScale_Bars", "bars"},
        {"Bar_Node_Record_Count", "bar_monitors"},
        {"Bar_Node_Coord", "bar_monitors"},
        {"Bar_Monitor_Value", "bar_monitors"},
        {"Bar_Monitor_Words", "bar_monitors"},
        {"Bar_Region_Value", "bar_monitors"},
        {"Bar_Host_Segment", "bar_monitors"},
        {"Bar_Write_Info_File", "bar_info_file"},
        {"Link_Record_Count", "links"},
        {"Link_Host_Record", "links"},
        {"FracSeepage_Elem_Count", "frac_seepage"},
        {"FracSeepage_Node_Count", "frac_seepage"},
        {"FracSeepage_Set_Face_Element_Used", "frac_seepage"},
        {"FracSeepage_Node_Centre", "frac_monitors"},
        {"FracSeepage_Monitor_Value", "frac_monitors"},
        {"FracSeepage_Region_Value", "frac_monitors"},
        {"FracSeepage_Global_Value", "frac_monitors"},
        {"Ball_Cal_PP_Stiff_From_Elem", "femdem_evolve"},
        {"Ball_PoreSeepage_Couple", "particle_pore_coupling"},
        {"MPM_Step", "mpm"},
        {"MPM_Pre_Check", "mpm"},
        {"Particle_Monitor_Value", "particle_monitors"},
        {"Particle_Monitor_Words", "particle_monitors"},
        {"Particle_Region_Value", "particle_monitors"},
        {"Particle_Global_Value", "particle_monitors"},
        {"KillFailedElements", "block_to_particles"},
        {"Save_Particle_Extras", "particle_dump"},
        {"Restore_Particle_Extras", "particle_dump"},
        {"Save_Bar_Extras", "bars"},
        {"Restore_Bar_Extras", "bars"},
    };
    const ModuleRegistry& modules = kelmor::Kernel_Modules();
    std::size_t filled = 0;
    // Count closes the enumeration and is not a hook itself. The loop relies on the hooks being
    // numbered from 0 without gaps.
    for (int i = 0; i < static_cast<int>(Hook::Count); ++i) {
        const auto hook = static_cast<Hook>(i);
        const std::string name = kelmor::HookName(hook);
        const char* owner = modules.HookOwner(hook);
        const auto expected = owners.find(name);
        if (expected == owners.end()) {
            // The message is built only when the check fails, which means owner is not null, so a
            // null pointer is never streamed.
            EXPECT_EQ(owner, nullptr) << name << " filled by " << owner;
        } else {
            // Counts the hooks that have a row, whether or not their owner matches. A misspelled
            // row matches no hook, so the total stays below the size of the map and the check
            // after the loop fails.
            ++filled;
            // Building a std::string from a null pointer is undefined, so an unfilled hook is
            // turned into the text "(empty)", which also reads well in the failure message.
            EXPECT_EQ(owner ? std::string(owner) : std::string("(empty)"), expected->second) << name;
        }
    }
    EXPECT_EQ(filled, owners.size()) << "a listed hook is not in the registry";
    // The four hooks called from here on all have a row above, so these calls go to the modules
    // that own them. The test creates no gas cells, bars or particles first, and the results are
    // expected to be 0 or false.
    EXPECT_EQ(kelmor::Call_Hook<Hook::Gas_Cell_Count>(), 0u);
    EXPECT_EQ(kelmor::Call_Hook<Hook::Bar_Record_Count>(), 0u);
    EXPECT_FALSE(kelmor::Call_Hook<Hook::Particle_Centre>(uint64_t{0}, nullptr));
    // Nothing is returned to compare, so this checks only that the call comes back.
    kelmor::Call_Hook<Hook::Bar_CellMapping>();
}

// The filled slots of each sequence of the kernel's own registry, in the order they run.
template <class Slot, class Filled>
std::vector<int> Filled_Slots(Filled filled) {
    // Walking the numbers upward makes the result ascend by enumerator, whatever order the modules
    // registered in.
    std::vector<int> list;
    for (int i = 0; i < static_cast<int>(Slot::Count); ++i)
        if (filled(static_cast<Slot>(i))) list.push_back(i);
    return list;
}
// Keeps the slots in the order written and does not sort them. Comparing with the ascending list
// above therefore pins the order of the enumerators as well as which slots are filled: swapping
// two enumerators fails the test even if both stay filled.
template <class Slot>
std::vector<int> Slots(std::initializer_list<Slot> slots) {
    std::vector<int> list;
    for (Slot s : slots) list.push_back(static_cast<int>(s));
    return list;
}

TEST(KernelModules, FilledSlotsOfEachSequenceInOrder) {
    using namespace kelmor;
    // Both sides are turned into numbers from the same enumerators, so adding an unused slot in
    // the middle shifts them equally and breaks nothing. A failure prints slot numbers, to be
    // looked up in the enumeration.
    const ModuleRegistry& m = Kernel_Modules();
    using C = ClearSlot;
    EXPECT_EQ(Filled_Slots<C>([&](C s) { return m.ClearStep(s) != nullptr; }),
              Slots<C>({C::Nodes,
                        C::Springs,
                        C::Elements,
                        C::ElementReferences,
                        C::TimeHistoryLoads,
                        C::NamedTables,
                        C::SpringBounds,
                        C::ShockWaveBounds,
                        C::TransferFaces,
                        C::ParticleLoads,
                        C::Bars,
                        C::Particles,
                        C::FracSeepage,
                        C::ModelCounts,
                        C::EdgeSprings,
                        C::ElemIdVector,
                        C::FreeFieldColumns,
                        C::BarCounts,
                        C::GlobalValueMonitors,
                        C::TimeHistoryCounts,
                        C::PointerVectors,
                        C::MessageAndStop,
                        C::MaterialTables,
                        C::SimpleHydroFrac,
                        C::RigidFaces,
                        C::InterfaceFlag,
                        C::Monitors,
                        C::UserLawLibrary,
                        C::ResultStream,
                        C::GlobalSettings,
                        C::HostLink,
                        C::GasSolver,
                        C::MaterialPoints}));
    using Y = CycleSlot;
    // A cycle slot holds a step together with its condition. Only the step decides here, so a step
    // is listed even if its condition would currently keep it from running.
    EXPECT_EQ(Filled_Slots<Y>([&](Y s) { return m.CycleStep(s).step != nullptr; }),
              Slots<Y>({Y::UserKernel,
                        Y::ElementSplitting,
                        Y::ElementForces,
                        Y::TimeHistoryLoads,
                        Y::ShockWaveBounds,
                        Y::SpringBounds,
                        Y::TransferFaces,
                        Y::ContactForces,
                        Y::EdgeContacts,
                        Y::JointWaterPressure,
                        Y::SimpleHydroFrac,
                        Y::QuietBounds,
                        Y::FreeFieldBounds,
                        Y::RayleighDamping,
                        Y::NodeMotion,
                        Y::RotationConditions,
                        Y::Bars,
                        Y::PoreSeepage,
                        Y::Particles,
                        Y::Heat,
                        Y::RigidFaces,
                        Y::FracSeepage,
                        Y::Links,
                        Y::Gas}));
    using D = DumpSlot;
    // A dump block counts as filled by its save function alone.
    EXPECT_EQ(Filled_Slots<D>([&](D s) { return m.DumpBlock(s).save != nullptr; }),
              Slots<D>({D::Nodes, D::Elements, D::BrokenFaces, D::Springs, D::Bars, D::Particles,
                        D::RigidFaces, D::FracSeepage, D::Links, D::TransferFaces, D::Gas}));
    using P = PreCheckSlot;
    // Elements, Springs and Bars stand in the same relative order that the early stop in
    // PreChecksStopAtTheFirstRefusal depends on.
    EXPECT_EQ(Filled_Slots<P>([&](P s) { return m.PreCheck(s) != nullptr; }),
              Slots<P>({P::Elements, P::Springs, P::HydroSupportSprings, P::EdgeContacts, P::Particles,
                        P::Bars, P::PoreSeepage, P::Heat}));
    using T = TimeStepSlot;
    // BlockElements comes before Gas, the order that TimeStepTermsOnlyLowerTheStep needs for its
    // 1e-3.
    EXPECT_EQ(Filled_Slots<T>([&](T s) { return m.TimeStepTerm(s) != nullptr; }),
              Slots<T>({T::BlockElements, T::Bars, T::PoreSeepage, T::Heat, T::Creep, T::Particles,
                        T::FracSeepage, T::Gas, T::MaterialPoints}));
}
