/*
 * Runs the drivers solve, step, dyna_cycle and SuperCal on tiny models and checks them by the
 * cycles counted in Iter_Now, the text and messages the host received, and the run files under
 * Work_Path. Most tests build one triangle with mechanics off, which makes the particle ratio set
 * by the test the governing one, so the cycle on which a run ends is known beforehand. Replaced
 * module hooks stand in for particle counts, monitors, interval output and record writing. Hooks
 * and settings are shared by the whole process, so they are put back after a test.
 */
#include "kernel/solver/solve_drivers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/core/clear_all.h"
#include "kernel/core/kernel_fixture.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"
#include "kernel/particles/ball.h"
#include "kernel/setup/mesh_import.h"

namespace fs = std::filesystem;

namespace {

// A bound kernel with the settings at their load values, run files in a fresh folder, and
// the driver hooks restored after the test.
class Drivers : public FreshKernel {
protected:
    // Order matters: the settings go back to their load values after Bind, the registry is copied
    // before a test replaces a hook, and the host records are cleared near the end so that output
    // checked at position 0 starts with the run.
    void SetUp() override {
        FreshKernel::SetUp();
        testing::internal::CaptureStdout();
        Bind();
        testing::internal::GetCapturedStdout();
        ResetSettingsToLoad();
        savedModules = kelmor::Kernel_Modules();
        folder =
            fs::temp_directory_path() /
            ("drivers_test_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        Work_Path = folder.string();
        host.ClearRecords();
        outputIters.clear();
    }
    void TearDown() override {
        // The hooks go back before the base class cleans up, so that its clean-up does not run
        // with a test's replacements.
        kelmor::Kernel_Modules() = savedModules;
        FreshKernel::TearDown();
        ResetSettingsToLoad();
        fs::remove_all(folder);
    }

    // One live element with mechanics off, so that no block step runs and the no-element test
    // passes; the governing ratio is then the particle ratio (If_Cal_Particle is on at load) of
    // a particle that the count hook makes up.
    void OneElementWithoutMechanics(double particleRatio) { OneElementWithoutMechanics(particleRatio, mesh); }
    // Takes the builder as an argument because a model made after a clear-all uses a new one. The
    // element names nodes 1, 2 and 3, so m must not have made nodes before.
    void OneElementWithoutMechanics(double particleRatio, testmesh::MeshBuilder& m) {
        m.Node(0, 0, 0);
        m.Node(1, 0, 0);
        m.Node(0, 1, 0);
        m.Element(ElemType_Triangle, {1, 2, 3});
        m.Finish();
        Mechanic_Cal = 0;
        // One particle counted (none made): its ratio, which no particle step changes, governs.
        kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::Particle_Record_Count>(
            [] { return uint64_t{1}; });
        Particle_Unbal_Ratio = particleRatio;
    }

    // Each message is followed by a bar, so comparing with one text plus a bar also proves that
    // there was exactly one message.
    std::string Messages() const {
        std::string all;
        for (const auto& m : host.Messages()) all += m.text + "|";
        return all;
    }

    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Static because the hook is a plain function with no fixture to reach. The list therefore
    // outlives a test, and SetUp empties it.
    static inline std::vector<int32_t> outputIters;
    static void RecordOutput() { outputIters.push_back(Iter_Now); }

    testmesh::MeshBuilder mesh;
    kelmor::ModuleRegistry savedModules;
    fs::path folder;
};

const std::string Header = std::string(91, '*') +
                           "\n***************************  The solution of this stage begins  "
                           "***************************\n" +
                           std::string(91, '*') + "\n";

}  // namespace

TEST_F(Drivers, SolveBelowTheRatioRunsOneCycleAndPrintsStartAndEndTexts) {
    // Ratio 0 is below the limit of 1e-5 from the start, yet one cycle runs: the ratio is tested
    // after a cycle, not before the first. The time of 1e-4 is one time step at its load value.
    OneElementWithoutMechanics(0.0);
    EXPECT_EQ(solve(), 0);
    EXPECT_EQ(Iter_Now, 1);
    EXPECT_DOUBLE_EQ(Time_Now, 1e-4);
    const std::string out = host.Output();
    EXPECT_EQ(out.find("begin to solve, solve ratio is 1.000000e-05\r\n" + std::string(47, '*') + "\r\n"), 0u)
        << out;
    // The number begins 25 characters after this position, the length of the searched text with
    // its trailing blank; if the text changes, the 25 below must follow.
    const std::size_t cost = out.find("Solution done, time cost ");
    ASSERT_NE(cost, std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 8), " sec\r\n\r\n");
    // A one-cycle solve takes a fraction of a second, which the line shows (not a whole 0).
    const double seconds = std::strtod(out.c_str() + cost + 25, nullptr);
    EXPECT_GT(seconds, 0.0) << out;
    EXPECT_LT(seconds, 60.0) << out;
    EXPECT_TRUE(host.Messages().empty()) << Messages();
}

TEST_F(Drivers, SolveNotBelowTheRatioEndsOnExitIterOrOnAStop) {
    OneElementWithoutMechanics(1.0);
    Exit_Iter = 4;
    EXPECT_EQ(solve(), 0);
    EXPECT_EQ(Iter_Now, 5);  // runs while Iter_Now does not exceed Exit_Iter

    Particle_Unbal_Ratio = NAN;  // a ratio that is not a number ends the loop
    // Raised far above the counter, so that the NaN alone can end the run. NaN is not below the
    // limit either, so a loop that waited for a ratio below it would go on until Iter_Now is 1001.
    Exit_Iter = 1000;
    EXPECT_EQ(solve(), 0);
    EXPECT_EQ(Iter_Now, 6);
}

TEST_F(Drivers, SolveOnABlockModelIsGovernedByTheSolidRatioAlone) {
    const double x[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const auto& p : x) mesh.Node(p[0], p[1], p[2]);
    mesh.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
    mesh.Finish();
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        e->Cohesion = e->Tension = 1e6;
        e->FrictionAngle = 30.0;
        e->DilationAngle = 0.0;
    }
    Particle_Unbal_Ratio = 1.0;  // would never let the run end on the ratio
    Config_PoreSeepage = PoreSeepage_Cal = 0;
    // If the particle ratio governed, the run would last until Iter_Now is 51; the bound lets such
    // a failure end quickly.
    Exit_Iter = 50;
    UnBalance_Ratio = 0.5;  // a model at rest has a solid ratio of 0 (or no number)
    EXPECT_EQ(solve(), 0);
    EXPECT_EQ(Iter_Now, 1);
    EXPECT_TRUE(host.Messages().empty()) << Messages();
}

TEST_F(Drivers, StepRunsExactlyNCyclesAndOneBelowOne) {
    OneElementWithoutMechanics(1.0);
    const struct {
        int n;
        int advance;
    } cases[] = {{10, 10}, {1, 1}, {0, 1}, {-3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // Iter_Now goes on from case to case, so the difference is measured. For n = 0 and n = -3
        // one cycle runs, while the opening text still prints n as given.
        const int32_t before = Iter_Now;
        host.ClearRecords();
        EXPECT_EQ(step(c.n), 0);
        EXPECT_EQ(Iter_Now - before, c.advance);
        EXPECT_EQ(host.Output().find("begin to step, total step is " + std::to_string(c.n) + "\r\n"), 0u);
    }
}

TEST_F(Drivers, AStopRequestBeforeARunIsClearedByThePreparation) {
    OneElementWithoutMechanics(1.0);
    // The preparation inside step sets Stop_Cal back to 0, so the full 3 cycles run; a stop has to
    // be asked for while the run is going.
    StopKernalCal();
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_EQ(step(3), 0);
    EXPECT_EQ(Iter_Now, 3);
}

TEST_F(Drivers, DynaCycleOvershootsTheEndTimeByLessThanOneStep) {
    OneElementWithoutMechanics(1.0);
    // Time goes 0.1, 0.2, 0.3, 0.4: at 0.3 the end time 0.35 is not reached, so a fourth cycle
    // runs and ends 0.05 beyond it. The last step is not shortened to meet the end time.
    Time_Step = 0.1;
    EXPECT_EQ(dyna_cycle(0.35), 0);
    EXPECT_EQ(Iter_Now, 4);
    EXPECT_GT(Time_Now, 0.35);
    EXPECT_LT(Time_Now - Time_Step, 0.35);
    EXPECT_EQ(host.Output().find("begin dynamic calculation!! last_time is 3.500000e-01\r\n"), 0u);

    const double before = Time_Now;  // end time below Time_Now: one cycle
    // The argument is a point in time, not a duration: 0.1 already lies behind the 0.4 reached,
    // and one cycle runs all the same.
    EXPECT_EQ(dyna_cycle(0.1), 0);
    EXPECT_EQ(Iter_Now, 5);
    EXPECT_DOUBLE_EQ(Time_Now, before + 0.1);
}

TEST_F(Drivers, DynaCycleRefusesATimeStepThatCannotReachTheEndTime) {
    OneElementWithoutMechanics(1.0);
    // With a step of 0 or below, the time would never pass the end time. NaN compares false with
    // everything and is refused too, before the first cycle.
    for (double dt : {0.0, -1e-3, double(NAN)}) {
        SCOPED_TRACE(dt);
        host.ClearRecords();
        Time_Step = dt;
        EXPECT_EQ(dyna_cycle(1.0), -1);
        EXPECT_EQ(Iter_Now, 0);
        ASSERT_EQ(host.Messages().size(), 1u);
        EXPECT_NE(host.Messages()[0].text.find("time step larger than 0.0"), std::string::npos);
    }
}

// The arguments of SuperCal are, in order, minimum, maximum, ratio limit, monitor number counted
// from 1, watched direction and key value.
TEST_F(Drivers, SuperCalRunsMinimumPlusOneToMaximumPlusOneCycles) {
    OneElementWithoutMechanics(1.0);
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::Monitor_Count>([] { return 1; });
    static std::vector<double> values;
    values.clear();
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::Monitor_Last_Value>([](int index, double* v) {
        // Monitor number 1 reaches the hook as index 0. False means that nothing is recorded, so
        // the key cannot end the first two runs.
        if (index != 0 || values.empty()) return false;
        *v = values.back();
        return true;
    });

    // Key never crossed, ratio never below the limit: maximum + 1 cycles.
    EXPECT_EQ(SuperCal(0, 100, 1e-5, 1, 1, 10.0), 0);
    EXPECT_EQ(Iter_Now, 101);
    EXPECT_EQ(host.Output().find("Begin to SuperCal\r\n"), 0u);

    // Ratio below the limit: minimum + 1 cycles.
    Particle_Unbal_Ratio = 0.0;
    Iter_Now = 0;
    EXPECT_EQ(SuperCal(7, 100, 1e-5, 1, 1, 10.0), 0);
    EXPECT_EQ(Iter_Now, 8);

    // A recorded value beyond the key in the watched direction ends it after the minimum.
    Particle_Unbal_Ratio = 1.0;
    // Direction 1 ends the run when the value is above the key of 10, direction 0 when it is
    // below. The value is beyond the key from the first cycle but counts after the minimum, 3 + 1
    // = 4 cycles; otherwise the maximum gives 50 + 1 = 51.
    const struct {
        uint8_t direction;
        double value;
        int32_t cycles;
    } cases[] = {{1, 11.0, 4}, {1, 9.0, 51}, {0, 9.0, 4}, {0, 11.0, 51}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.direction) << " " << c.value);
        values.assign(1, c.value);
        Iter_Now = 0;
        EXPECT_EQ(SuperCal(3, 50, 1e-5, 1, c.direction, 10.0), 0);
        EXPECT_EQ(Iter_Now, c.cycles);
    }
}

TEST_F(Drivers, SuperCalRefusesAWrongMonitorNumberWithoutACycle) {
    OneElementWithoutMechanics(1.0);
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::Monitor_Count>([] { return 2; });
    for (int monitor : {0, -1, 3}) {
        SCOPED_TRACE(monitor);
        host.ClearRecords();
        EXPECT_EQ(SuperCal(0, 100, 1e-5, monitor, 1, 0.0), -1);
        EXPECT_EQ(Iter_Now, 0);
        EXPECT_EQ(
            Messages(),
            "The monitor number in SuperCal is below 1 or above the largest monitor number, please check!|");
        EXPECT_EQ(host.Output(), "");
    }
}

TEST_F(Drivers, AModelWithoutItemsRunsNoCycle) {
    // Nothing of the empty model is left for the model built next: no cycle, no time, the first
    // run still to come.
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::Monitor_Count>([] { return 1; });
    const std::function<int()> runs[] = {[] { return step(5); }, [] { return solve(); },
                                         [] { return dyna_cycle(1.0); },
                                         [] { return SuperCal(0, 10, 1e-5, 1, 1, 0.0); }};
    for (std::size_t run = 0; run < std::size(runs); ++run) {
        SCOPED_TRACE(run);
        host.ClearRecords();
        const int32_t before = Iter_Now;
        const double time = Time_Now;
        // The first-run flag has to survive, because a run that cleared it would make the next one
        // append to the run files instead of starting them new. The result is 0: an empty model is
        // a stop, not a failure.
        const uint8_t first = If_First_Cal;
        EXPECT_EQ(runs[run](), 0);
        EXPECT_EQ(Iter_Now, before);
        EXPECT_EQ(Time_Now, time);
        EXPECT_EQ(If_First_Cal, first);
        EXPECT_EQ(Messages(), "This solution is stopped due to no element!|");
        EXPECT_NE(host.Output().find("Solution done, time cost "), std::string::npos);
    }
}

TEST_F(Drivers, PeriodicOutputOnceAtEachIntervalAndOnceMoreForAnOddEnd) {
    OneElementWithoutMechanics(1.0);
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::OutputResultAtInterval>(&RecordOutput);
    // Intervals are met by the value of Iter_Now, which restarts from 0 in each case. Interval 4
    // gives 4 and 8, then the end at 10 as an extra; interval 5 meets 10 itself and does not
    // output twice; interval 20 gives the end alone.
    const struct {
        int32_t interval;
        std::vector<int32_t> iters;
    } cases[] = {{5, {5, 10}}, {4, {4, 8, 10}}, {10, {10}}, {20, {10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        Iter_Now = 0;
        outputIters.clear();
        Output_Interval = c.interval;
        EXPECT_EQ(step(10), 0);
        EXPECT_EQ(outputIters, c.iters);
    }
}

TEST_F(Drivers, UnbalanceFileNewOnTheFirstRunThenAppendedWithTheSeparator) {
    OneElementWithoutMechanics(1.0);
    const fs::path file = folder / "Result" / "UnbalRatio.dat";
    EXPECT_EQ(step(2), 0);
    EXPECT_EQ(UnbalRatio_File, nullptr);  // closed by the epilogue
    EXPECT_EQ(ReadFile(file), Header);
    EXPECT_TRUE(fs::exists(folder / "Result" / "MonitorInfo.dat"));
    EXPECT_TRUE(fs::exists(folder / "Result" / "MonitorRegionInfo.dat"));

    EXPECT_EQ(step(2), 0);
    EXPECT_EQ(ReadFile(file), Header + "\n\n" + Header);

    delete_all_dynamic_memory();  // clear-all: the next run is a first run again
    Work_Path = folder.string();
    testmesh::MeshBuilder again;
    OneElementWithoutMechanics(1.0, again);
    EXPECT_EQ(step(1), 0);
    EXPECT_EQ(ReadFile(file), Header);
}

TEST_F(Drivers, RecordsGoToTheOpenRunFilesEveryCycle) {
    OneElementWithoutMechanics(1.0);
    // The hook gets the open file after Iter_Now has been raised, so the first record says 1, and
    // the header is already in the file.
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::WriteUnbalRatioRecord>(
        [](std::FILE* f) { std::fprintf(f, "record %d\n", Iter_Now); });
    EXPECT_EQ(step(2), 0);
    EXPECT_EQ(ReadFile(folder / "Result" / "UnbalRatio.dat"), Header + "record 1\nrecord 2\n");
}

TEST_F(Drivers, SwitchedOffRunFilesAreNeitherOpenedNorClosed) {
    OneElementWithoutMechanics(1.0);
    UnBalRFile_Out = 0;
    HistFile_Out = 0;
    EXPECT_EQ(step(1), 0);
    EXPECT_TRUE(fs::is_directory(folder / "Result"));
    EXPECT_FALSE(fs::exists(folder / "Result" / "UnbalRatio.dat"));
    EXPECT_FALSE(fs::exists(folder / "Result" / "MonitorInfo.dat"));
}

TEST_F(Drivers, ARunFileThatCannotBeOpenedIsReportedAndTheRunGoesOn) {
    OneElementWithoutMechanics(1.0);
    // Work_Path names a plain file, so a Result folder cannot exist below it and the opening fails
    // whatever the access rights are.
    std::ofstream(folder / "blocker") << "a file, not a folder";
    Work_Path = (folder / "blocker").string();
    // Fails the test if a record is asked for while no file is open; the run has to leave the
    // writing out and still do its 3 cycles.
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::WriteUnbalRatioRecord>(
        [](std::FILE*) { FAIL() << "a record without a file"; });
    EXPECT_EQ(step(3), 0);
    EXPECT_EQ(Iter_Now, 3);
    const std::string out = host.Output();
    EXPECT_NE(out.find("Error! The run file \"" + Work_Path + "/Result/UnbalRatio.dat\" cannot be opened"),
              std::string::npos)
        << out;
    EXPECT_EQ(UnbalRatio_File, nullptr);
}

TEST_F(Drivers, APreparationCalledAloneLeavesTheFilesOpenAndTheNextReopensThem) {
    OneElementWithoutMechanics(1.0);
    // The preparation opens the file, writes the header and clears the first-run flag. No epilogue
    // closes the file, so step reopens it and, not being a first run, adds the separator and a
    // second header.
    EXPECT_EQ(Dyna_BeforeCal(), 0);
    EXPECT_NE(UnbalRatio_File, nullptr);
    EXPECT_EQ(If_First_Cal, 0);
    EXPECT_EQ(step(1), 0);
    EXPECT_EQ(UnbalRatio_File, nullptr);
    EXPECT_EQ(ReadFile(folder / "Result" / "UnbalRatio.dat"), Header + "\n\n" + Header);
}

// Between solves a run file stays open; the next solve appends at the end of the file at the
// path, whatever wrote there meanwhile, and a file removed, moved or switched off is left alone.
TEST_F(Drivers, RunFilesKeptBetweenSolvesAppendWhereTheFileAtThePathEnds) {
    OneElementWithoutMechanics(1.0);
    const fs::path file = folder / "Result" / "UnbalRatio.dat";
    const std::string again = "\n\n" + Header;
    EXPECT_EQ(step(1), 0);
    std::ofstream(file, std::ios::app) << "another writer\n";
    EXPECT_EQ(step(1), 0);
    EXPECT_EQ(ReadFile(file), Header + "another writer\n" + again);

    // On POSIX systems an open stream follows the renamed file, so the run has to notice that the
    // path no longer leads to it. The new file starts with the separator because this is not a
    // first run.
    fs::rename(file, folder / "moved.dat");
    EXPECT_EQ(step(1), 0);
    EXPECT_EQ(ReadFile(folder / "moved.dat"), Header + "another writer\n" + again);
    EXPECT_EQ(ReadFile(file), again);

    fs::remove(file);
    EXPECT_EQ(step(1), 0);
    EXPECT_EQ(ReadFile(file), again);

    UnBalRFile_Out = 0;
    EXPECT_EQ(step(1), 0);
    EXPECT_EQ(ReadFile(file), again);
    UnBalRFile_Out = 1;
    EXPECT_EQ(step(1), 0);
    EXPECT_EQ(ReadFile(file), again + again);
    EXPECT_EQ(UnbalRatio_File, nullptr);
}

TEST_F(Drivers, TheVectorsAreRenewedWhenTheyNoLongerHoldTheLists) {
    OneElementWithoutMechanics(1.0);
    EXPECT_EQ(step(1), 0);
    EXPECT_TRUE(Elem_Node_Spring_Vectors_Current());
    // The size stays right and the order is wrong, so the check has to compare entries with the
    // lists; pop_back below gives a wrong size instead. In both cases the next run rebuilds the
    // vectors.
    std::swap(Node_Vector[0], Node_Vector[1]);
    EXPECT_FALSE(Elem_Node_Spring_Vectors_Current());
    EXPECT_EQ(step(1), 0);
    EXPECT_TRUE(Elem_Node_Spring_Vectors_Current());
    Node_Vector.pop_back();
    EXPECT_FALSE(Elem_Node_Spring_Vectors_Current());
    EXPECT_EQ(step(1), 0);
    EXPECT_EQ(Node_Vector.size(), 3u);
}

TEST_F(Drivers, InterfacesWithoutTheMeshUpdateRefuseTheRun) {
    OneElementWithoutMechanics(1.0);
    If_Interface_Created = 1;
    EXPECT_EQ(step(1), -1);
    EXPECT_EQ(Iter_Now, 0);
    EXPECT_EQ(Messages(), "Error! The interface mesh should be updated before calculation!|");
    // The refusal leaves the first-run flag on, so the run after the mesh update still counts as
    // the first.
    EXPECT_EQ(If_First_Cal, 1);

    If_Interface_Mesh_Updated = 1;
    host.ClearRecords();
    EXPECT_EQ(step(1), 0);
    EXPECT_EQ(Iter_Now, 1);
}

TEST_F(Drivers, BlockParticleEvolutionNeedsOneParticlePerNode) {
    OneElementWithoutMechanics(1.0);
    If_Cal_FEM_DEM_Evolvement = 1;  // no particle module: the counts differ
    EXPECT_EQ(step(1), -1);
    EXPECT_EQ(
        Messages(),
        "Error! When block particle evolution approach is adopted, particles and nodes of elements should be "
        "with same coordinates!|");
    EXPECT_EQ(Iter_Now, 0);
}

TEST_F(Drivers, PreparationResetsTheRunState) {
    OneElementWithoutMechanics(1.0);
    Out_Range_Stop = 1;
    Cal_Converge_State = -1;
    Elem_Vector.clear();
    EXPECT_EQ(Dyna_BeforeCal_Kernel(), 0);
    EXPECT_EQ(Out_Range_Stop, 0);
    EXPECT_EQ(Stop_Cal, 0);
    EXPECT_EQ(Cal_Converge_State, 1);
    ASSERT_EQ(Elem_Vector.size(), 1u);
    EXPECT_EQ(Elem_Vector[0], Elem_List.first);
    EXPECT_EQ(Node_Vector.size(), 3u);
}

TEST_F(Drivers, DynaSolverRunsOneCycleWithoutTheBookkeeping) {
    // With interval 1 the single cycle would be due for output, so the empty list proves that
    // Dyna_Solver leaves interval output to the drivers.
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::OutputResultAtInterval>(&RecordOutput);
    Output_Interval = 1;
    Time_Step = 0.5;
    EXPECT_EQ(Dyna_Solver(), 0);
    EXPECT_EQ(Iter_Now, 1);
    EXPECT_DOUBLE_EQ(Time_Now, 0.5);
    EXPECT_TRUE(outputIters.empty());
    EXPECT_TRUE(host.Messages().empty());  // no no-element test
    EXPECT_EQ(host.Output(), "");
}

TEST_F(Drivers, SinglePhasesReportTheSolidRatio) {
    Solid_Unbal_Ratio = 0.25;
    double out = 0.0;
    EXPECT_EQ(Stoneva_CalNodeMovement(&out), 0);
    EXPECT_EQ(out, Solid_Unbal_Ratio);
    out = 0.0;
    EXPECT_EQ(Stoneva_Solver(&out), 0);
    EXPECT_EQ(out, Solid_Unbal_Ratio);
    EXPECT_EQ(Iter_Now, 0);
}

TEST(GoverningRatio, LastEnabledModuleWins) {
    // Different values, so the number returned names the ratio that was taken. Iter_Now is 5
    // because after the first cycle pore and heat count as 1, which is checked further down.
    Solid_Unbal_Ratio = 1;
    Bar_Unbal_Ratio = 2;
    Pore_Unbal_Ratio = 3;
    Particle_Unbal_Ratio = 4;
    Heat_Unbal_Ratio = 5;
    FracSeepage_Unbal_Ratio = 6;
    Iter_Now = 5;
    // With mechanics on, elements make the solid ratio final; without elements, bars are final
    // when on. Otherwise pore, particles, heat and fracture seepage follow in this order, and a
    // later enabled one replaces an earlier one, or a bar ratio. The previous value, -7 here,
    // comes back if nothing applies.
    const struct {
        const char* name;
        uint8_t mechanics, bars, pore, particles, heat, frac;
        int32_t blocks;
        double expected;
    } cases[] = {
        {"solid alone governs block mechanics", 1, 1, 1, 1, 1, 1, 10, 1},
        {"bars without elements", 1, 1, 1, 1, 1, 1, 0, 2},
        {"mechanics off: particles switched on but none made leave pore", 0, 0, 1, 1, 0, 0, 10, 3},
        {"mechanics off: pore alone", 0, 0, 1, 0, 0, 0, 10, 3},
        {"mechanics off: fracture seepage last", 0, 0, 1, 1, 1, 1, 10, 6},
        {"mechanics off, bars, no elements: modules overwrite bars", 0, 1, 0, 0, 1, 0, 0, 5},
        {"no elements, no bars: heat", 1, 0, 0, 0, 1, 0, 0, 5},
        {"nothing applies: previous kept", 1, 0, 0, 0, 0, 0, 0, -7},
        {"mechanics off, nothing enabled: previous kept", 0, 0, 0, 0, 0, 0, 10, -7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mechanic_Cal = c.mechanics;
        If_Cal_Bar = c.bars;
        Config_PoreSeepage = PoreSeepage_Cal = c.pore;
        If_Cal_Particle = c.particles;
        Config_Heat = Heat_Cal = c.heat;
        FracSeepage_Settings.Config_FracSeepage = FracSeepage_Settings.FracSeepage_Cal = c.frac;
        Total_Block_Num = c.blocks;
        EXPECT_EQ(Governing_Unbal_Ratio(-7), c.expected);
    }
    // With mechanics off, a particle governs once there is one.
    Mechanic_Cal = 0;
    If_Cal_Bar = 0;
    Config_PoreSeepage = PoreSeepage_Cal = 1;
    If_Cal_Particle = 1;
    Config_Heat = Heat_Cal = 0;
    FracSeepage_Settings.Config_FracSeepage = FracSeepage_Settings.FracSeepage_Cal = 0;
    const double centre[3] = {0.0, 0.0, 0.0};
    Balls.push_back(Ball_Make(centre, 0.1, 1, 1));
    EXPECT_EQ(Governing_Unbal_Ratio(-7), 4);
    // Removed at once, since with a particle left the ratio 4 would govern the pore checks below.
    Balls.clear();
    // After a model's first cycle the pore-seepage (modes 1 and 2) and heat node passes have
    // moved nothing yet: their ratio stands at 1 until the second.
    Iter_Now = 1;
    EXPECT_EQ(Governing_Unbal_Ratio(-7), 1.0);
    Seepage_Mode = 3;  // the viscous flow gathers and moves in one step
    EXPECT_EQ(Governing_Unbal_Ratio(-7), 3);
    // Back to a mode whose first cycle counts as 1. Heat, which comes after pore, is held at 1 in
    // the same way and gives its own 5 from the second cycle.
    Seepage_Mode = 1;
    Config_Heat = Heat_Cal = 1;
    EXPECT_EQ(Governing_Unbal_Ratio(-7), 1.0);
    Iter_Now = 2;
    EXPECT_EQ(Governing_Unbal_Ratio(-7), 5);
    Iter_Now = 0;
    Config_PoreSeepage = 1;  // seepage configured but its step off: not enabled
    PoreSeepage_Cal = 0;
    Mechanic_Cal = 0;
    If_Cal_Particle = 0;
    Config_Heat = Heat_Cal = 0;
    FracSeepage_Settings.Config_FracSeepage = FracSeepage_Settings.FracSeepage_Cal = 0;
    EXPECT_EQ(Governing_Unbal_Ratio(-7), -7);
    // This test has no fixture, so it puts back the block count, settings and kernel state itself;
    // left as they are, they would reach the tests that run after it.
    Total_Block_Num = 0;
    ResetSettingsToLoad();
    Kelmor_ResetToLoadState();
}
