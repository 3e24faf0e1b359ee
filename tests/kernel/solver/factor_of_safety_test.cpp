/*
 * Tests the factor of safety search at three levels: the bracketing and bisection with made-up
 * verdicts, the strength reduction of one trial, and the exported searches with their dumps,
 * reports and messages. The pure bisection tests pass a judging callback and log the factors
 * tried. The model tests save a dump first, because each trial begins by restoring it, and then
 * read the outcome from the return value, the report text and the stage files. Stop_Cal, the hooks
 * and the settings are globals, so tests set or restore them around each search.
 */
#include "kernel/solver/factor_of_safety.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/blocks/constitutive_models.h"
#include "kernel/core/kernel_fixture.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/state_dump.h"
#include "kernel/mesh_builder.h"
#include "kernel/solver/solve_drivers.h"
#include "kernel/solver/state_files.h"

namespace fs = std::filesystem;
using kelmor::FosSearchEnd;
using kelmor::FosTrialEnd;

namespace {

// ---- the bisection alone, with trials judged by a threshold factor ----

struct TrialLog {
    // Factors in the order they were tried, logged before the verdict, so a stopped trial or one
    // with a failed restore is in here too.
    std::vector<double> factors;
    // Calls of the after-trial callback; it can fall short of the number of trials, as after a
    // failed restore.
    int afterCalls = 0;
};

// Runs the search with the verdict left to the caller's function. Stop_Cal is cleared first
// because a flag left set would interrupt the search, whatever the verdicts say.
kelmor::FosSearchResult Bisect(TrialLog& run, const std::function<FosTrialEnd(int, double)>& judge) {
    Stop_Cal = 0;
    return kelmor::Fos_Bisection(
        [&](int trial, double factor) {
            run.factors.push_back(factor);
            return judge(trial, factor);
        },
        [&](int, const kelmor::FosBracket&) { ++run.afterCalls; });
}

// A factor equal to the critical one counts as failed. The lower bound of a bracket is therefore
// strictly below the critical factor, while the upper bound may equal it.
FosTrialEnd Threshold(double critical, double factor) {
    return factor < critical ? FosTrialEnd::Stable : FosTrialEnd::Failed;
}

// The search starts at 1 and multiplies or divides by 1.5 until it has both a stable and a failed
// factor, then halves. For 3.0: 1, 1.5 and 2.25 are stable, 3.375 fails, and the next trial is
// (2.25 + 3.375) / 2 = 2.8125. For 0.5 it goes down: 1 and 0.667 fail, 0.444 is stable, and the
// midpoint is 0.556.
TEST(FosBisection, ExpandsThenBisectsToTheCriticalFactor) {
    struct Case {
        double critical;
        std::vector<double> first;  // the first trial factors
    };
    for (const Case& c : {Case{3.0, {1.0, 1.5, 2.25, 3.375, 2.8125}},
                          Case{0.5, {1.0, 1.0 / 1.5, 1.0 / 2.25, (1.0 / 2.25 + 1.0 / 1.5) / 2}},
                          Case{1.2, {1.0, 1.5, 1.25}}}) {
        SCOPED_TRACE(c.critical);
        TrialLog run;
        const auto r = Bisect(run, [&](int, double f) { return Threshold(c.critical, f); });
        ASSERT_EQ(r.end, FosSearchEnd::Converged);
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_DOUBLE_EQ(run.factors.at(i), c.first[i]);
        // Convergence is relative to the midpoint: the bracket has to be narrower than 1 % of it.
        EXPECT_LT(std::fabs(r.bracket.lower - r.bracket.upper) / r.bracket.Mid(), 0.01);
        EXPECT_LT(r.bracket.lower, c.critical);
        EXPECT_GE(r.bracket.upper, c.critical);
        EXPECT_EQ(r.trials, static_cast<int>(run.factors.size()));
        EXPECT_EQ(run.afterCalls, r.trials);
        // Guards against slow convergence. For 3.0 the bracket is 1.125 wide after four trials,
        // and six halvings bring it to 0.018, below 1 % of 3.
        EXPECT_LT(r.trials, 20);
    }
}

// With one unchanging verdict only one bound ever moves, so no midpoint is tried and the trial
// bound alone ends the loop.
TEST(FosBisection, EndsAtTheTrialBoundWhenTheBracketNeverCloses) {
    for (FosTrialEnd always : {FosTrialEnd::Stable, FosTrialEnd::Failed}) {
        TrialLog run;
        const auto r = Bisect(run, [&](int, double) { return always; });
        EXPECT_EQ(r.end, FosSearchEnd::TrialLimit);
        EXPECT_EQ(r.trials, kelmor::Fos_Max_Trials);
        EXPECT_EQ(run.afterCalls, kelmor::Fos_Max_Trials);
    }
}

TEST(FosBisection, StoppedTrialOrStopFlagInterruptsWithTheBoundsKept) {
    // A stopped third trial: bounds of the first two only.
    TrialLog run;
    // Trials 1 and 2 give 1.0 stable and 1.5 failed. Trial 3, at 1.25, has no verdict and must
    // move neither bound, yet it is counted and its after-trial callback runs.
    auto r = Bisect(run, [](int t, double f) { return t == 3 ? FosTrialEnd::Stopped : Threshold(1.2, f); });
    EXPECT_EQ(r.end, FosSearchEnd::Interrupted);
    EXPECT_EQ(r.trials, 3);
    EXPECT_EQ(run.afterCalls, 3);
    EXPECT_DOUBLE_EQ(r.bracket.lower, 1.0);
    EXPECT_DOUBLE_EQ(r.bracket.upper, 1.5);
    // A judged trial during which something set Stop_Cal (a divergence) also ends the search.
    TrialLog run2;
    r = Bisect(run2, [](int t, double f) {
        if (t == 2) Stop_Cal = 1;
        return Threshold(3.0, f);
    });
    EXPECT_EQ(r.end, FosSearchEnd::Interrupted);
    EXPECT_EQ(r.trials, 2);
    // Trial 2 at 1.5 was judged stable, so its bound is taken over before the stop flag ends the
    // search.
    EXPECT_DOUBLE_EQ(r.bracket.lower, 1.5);
    Stop_Cal = 0;
}

// Unlike a stopped trial, a failed restore skips the after-trial callback: two trials are counted
// but only one call is made.
TEST(FosBisection, FailedRestoreEndsTheSearchAtOnce) {
    TrialLog run;
    const auto r =
        Bisect(run, [](int t, double f) { return t == 2 ? FosTrialEnd::RestoreFailed : Threshold(3, f); });
    EXPECT_EQ(r.end, FosSearchEnd::RestoreFailed);
    EXPECT_EQ(r.trials, 2);
    EXPECT_EQ(run.afterCalls, 1);
    EXPECT_DOUBLE_EQ(r.bracket.lower, 1.0);
    // Trial 1 was stable and trial 2 never got a verdict, so the bracket must not claim a failed
    // factor.
    EXPECT_FALSE(r.bracket.failed);
}

// ---- the trial cycle leaves out the user kernel ----

int userKernelCalls = 0, elementCalls = 0, quietCalls = 0;

TEST(FosTrialCycle, RegistryCycleWithoutUserKernel) {
    kelmor::ModuleRegistry r;
    r.SetCycleStep(kelmor::CycleSlot::UserKernel, [] { ++userKernelCalls; });
    r.SetCycleStep(kelmor::CycleSlot::ElementForces, [] { ++elementCalls; });
    r.SetCycleStep(kelmor::CycleSlot::QuietBounds, [] { ++quietCalls; });
    // This call must run the element step but neither the user kernel nor the quiet bounds. The
    // counters add up over both calls, so the later checks are totals.
    r.RunCycle(true, true, false);
    EXPECT_EQ(userKernelCalls, 0);
    EXPECT_EQ(elementCalls, 1);
    EXPECT_EQ(quietCalls, 0);
    r.RunCycle(true, false);
    EXPECT_EQ(userKernelCalls, 1);
    EXPECT_EQ(quietCalls, 1);
}

// ---- strength reduction ----

class FosModel : public FreshKernel {
protected:
    // Builds a single tetrahedron with known strengths in a private work folder. The order
    // matters: the hooks are saved after Bind, so that TearDown puts back the bound ones, and the
    // message records are cleared last, so that tests see only their own messages.
    void SetUp() override {
        FreshKernel::SetUp();
        // Keeps what Bind prints out of the test log.
        testing::internal::CaptureStdout();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        testing::internal::GetCapturedStdout();
        omp_set_num_threads(2);  // a tiny model: spare a loaded machine many spinning workers
        ResetSettingsToLoad();
        savedModules = kelmor::Kernel_Modules();
        // Process id and test name keep tests that run at the same time out of each other's
        // reports and dumps.
        folder = fs::temp_directory_path() /
                 ("fos_test_" + std::to_string(::getpid()) + "_" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        // Reports and stage dumps go to Result below Work_Path.
        fs::create_directories(folder / "Result");
        Work_Path = folder.string();
        mesh.Node(0, 0, 0);
        mesh.Node(1, 0, 0);
        mesh.Node(0, 1, 0);
        mesh.Node(0, 0, 1);
        mesh.Node(5, 5, 5);  // no element
        elem = mesh.Element(ElemType_Tet, {1, 2, 3, 4});
        mesh.Finish();
        // The current strengths and their reference values start out equal; the reduction writes
        // both.
        elem->Cohesion = elem->MatCold().Cohesion0 = 2e5;
        elem->Tension = elem->MatCold().Tension0 = 1e5;
        elem->FrictionAngle = elem->MatCold().FrictionAngle0 = 30.0;
        elem->DilationAngle = elem->MatCold().DilationAngle0 = 10.0;
        Mechanic_Cal = 0;  // trials run empty cycles
        dump = (folder / "ref.sav").string();
        host.ClearRecords();
    }
    // Replaced hooks and the joint table are global and would leak into the next test, so they are
    // put back before the base fixture shuts down.
    void TearDown() override {
        kelmor::Kernel_Modules() = savedModules;  // the modules' own hooks
        UbiJointMat_Table.clear();
        FreshKernel::TearDown();
        ResetSettingsToLoad();
        fs::remove_all(folder);
    }

    // A file that cannot be opened reads as an empty string. A check that some text is absent then
    // passes too, so pair it with one for text that must be there.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
        return n;
    }
    // Report of the n-th search in this folder, counted from 1, under its Chinese name.
    fs::path ReportPath(int n) const {
        return folder / "Result" / ("安全系数基本信息_" + std::to_string(n) + ".dat");
    }
    // All recorded messages in one string, so a test can look for a phrase without knowing which
    // box showed it.
    std::string Messages() const {
        std::string all;
        for (const auto& m : host.Messages()) all += m.text + "|";
        return all;
    }

    testmesh::MeshBuilder mesh;
    BlockElement* elem = nullptr;
    kelmor::ModuleRegistry savedModules;
    fs::path folder;
    std::string dump;
    // Key point handed to the searches; it coincides with node 1 of the tetrahedron.
    const double origin[3] = {0.0, 0.0, 0.0};
};

double lastSpringFactor = 0.0;

TEST_F(FosModel, ReductionDividesStrengthsOfLiveElementsAndJoints) {
    // Shares the nodes of the live element but is switched off by IfUsed, so its cohesion of 7 has
    // to survive the reduction.
    BlockElement* dead = mesh.Element(ElemType_Tet, {1, 2, 3, 4});
    dead->IfUsed = 0;
    dead->Cohesion = 7.0;
    UbiJointMat j;
    j.Cohesion = 1.0;  // already divided by an earlier trial
    j.Cohesion0 = 3e4;
    j.Tension0 = 2e4;
    j.Friction = 5.0;
    j.Friction0 = 40.0;
    UbiJointMat_Table = {j};
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::Fos_Reduce_Spring_Strengths>(
        [](double f) { lastSpringFactor = f; });

    // Cohesion and tension are divided directly, angles through their tangent: 30 degrees has
    // tangent 0.577, half of that is 0.289, which gives about 16.1 degrees and not 15.
    kelmor::Fos_Reduce_Strengths(2.0);
    const double deg = M_PI / 180;
    EXPECT_DOUBLE_EQ(elem->Cohesion, 1e5);
    EXPECT_DOUBLE_EQ(elem->Tension, 5e4);
    EXPECT_NEAR(std::tan(elem->FrictionAngle * deg), std::tan(30 * deg) / 2, 1e-12);
    EXPECT_NEAR(std::tan(elem->DilationAngle * deg), std::tan(10 * deg) / 2, 1e-12);
    // For elements the reference values follow the reduced ones.
    EXPECT_EQ(elem->MatCold().Cohesion0, elem->Cohesion);
    EXPECT_EQ(elem->MatCold().Tension0, elem->Tension);
    EXPECT_EQ(elem->MatCold().FrictionAngle0, elem->FrictionAngle);
    EXPECT_EQ(elem->MatCold().DilationAngle0, elem->DilationAngle);
    EXPECT_EQ(dead->Cohesion, 7.0);
    // Divided from Cohesion0, 3e4 / 2, and not from the current 1.0. The joint's reference value
    // stays as it was, so repeated trials do not compound.
    EXPECT_DOUBLE_EQ(UbiJointMat_Table[0].Cohesion, 1.5e4);
    EXPECT_DOUBLE_EQ(UbiJointMat_Table[0].Tension, 1e4);
    EXPECT_NEAR(std::tan(UbiJointMat_Table[0].Friction * deg), std::tan(40 * deg) / 2, 1e-12);
    EXPECT_EQ(UbiJointMat_Table[0].Cohesion0, 3e4);
    EXPECT_EQ(lastSpringFactor, 2.0);
}

// ---- the exported searches on a model whose trials run empty cycles ----

TEST_F(FosModel, AlwaysStableSearchStopsAtTheTrialBoundWithReportAndDumps) {
    Iter_Now = 7;
    ASSERT_EQ(save(dump.c_str()), 0);
    // Changed after saving, so the value checked at the end can only come from the restored dump.
    Iter_Now = 0;
    // With a cycle count of 0 no trial can run into a failure, so each one is stable, no upper
    // bound is found and the result is -1.
    const double f = Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(0, 1e-3, origin, dump.c_str());
    EXPECT_EQ(f, -1.0);
    const std::string report = Read(ReportPath(1));
    const std::string a90(90, '*'), a40(40, '*');
    // rfind with position 0 returns 0 only if the report begins with this text.
    ASSERT_EQ(report.rfind(a90 + "\n***********************************进行安全系数求解"
                                 "***************************************\n*****************************",
                           0),
              0u);
    EXPECT_NE(report.find("秒************************************\n" + a90 + "\n安全系数计算第 1 阶段!!!!\n"),
              std::string::npos);
    EXPECT_NE(
        report.find(
            "安全系数下限值为: 1.000e+00\n\n安全系数上限值为: 1.000e+20\n\n安全系数计算第 2 阶段!!!!\n"),
        std::string::npos);
    EXPECT_EQ(Count(report, "阶段!!!!\n"), kelmor::Fos_Max_Trials);
    EXPECT_EQ(report.find("最终的安全系数为"), std::string::npos);
    EXPECT_NE(report.find("未收敛"), std::string::npos);
    // The last 41 characters are the closing line: 40 asterisks and a line feed.
    EXPECT_EQ(report.substr(report.size() - 41), a40 + "\n");
    EXPECT_TRUE(fs::exists(folder / "Result" / "Stage-1.sav"));
    EXPECT_TRUE(fs::exists(folder / "Result" / ("Stage-" + std::to_string(kelmor::Fos_Max_Trials) + ".sav")));
    // The dump's step plus one.
    EXPECT_EQ(Iter_Now, 8);
    // A second search writes report 2.
    Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(0, 1e-3, origin, dump.c_str());
    EXPECT_TRUE(fs::exists(ReportPath(2)));
}

TEST_F(FosModel, AnEnglishRunWritesAnEnglishReportUnderAnEnglishName) {
    // Switched after Bind, so the search has to go by the language set when it runs.
    common.m_iLanguage = tovrix::LANG_ENGLISH;
    ASSERT_EQ(save(dump.c_str()), 0);
    Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(0, 1e-3, origin, dump.c_str());
    EXPECT_FALSE(fs::exists(ReportPath(1)));
    const std::string report = Read(folder / "Result" / "SafetyFactorInfo_1.dat");
    EXPECT_NE(report.find("*Factor of safety search*"), std::string::npos);
    EXPECT_NE(report.find("\nFactor of safety trial 1!!!!\n"), std::string::npos);
    EXPECT_NE(
        report.find("Lower bound of the factor of safety: 1.000e+00\n\nUpper bound of the factor of safety: "
                    "1.000e+20\n\nFactor of safety trial 2!!!!\n"),
        std::string::npos);
    EXPECT_NE(report.find("did not converge within"), std::string::npos);
    // The progress lines are English too; no byte of a Chinese character anywhere.
    EXPECT_NE(host.Output().find("Factor of safety trial 1!!!!"), std::string::npos);
    for (const std::string& text : {report, host.Output()})
        EXPECT_EQ(std::count_if(text.begin(), text.end(),
                                [](char c) {
                                    // In UTF-8 the common Chinese characters, U+4E00 to U+9FFF,
                                    // start with a byte from 0xE4 to 0xE9. Continuation bytes end
                                    // at 0xBF, so they are not counted.
                                    return static_cast<unsigned char>(c) >= 0xE4 &&
                                           static_cast<unsigned char>(c) <= 0xE9;
                                }),
                  0);
}

TEST_F(FosModel, MissingDumpStopsTheSearchWithAMessage) {
    const std::string missing = (folder / "none.sav").string();
    const double f = Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(10, 1e-3, origin, missing.c_str());
    EXPECT_EQ(f, -1.0);
    const std::string report = Read(ReportPath(1));
    // The stage heading is written before the restore is tried, so it appears once even though
    // trial 1 never ran.
    EXPECT_EQ(Count(report, "阶段!!!!\n"), 1);
    EXPECT_NE(report.find("调入文件 " + missing + " 失败，安全系数求解终止!"), std::string::npos);
    EXPECT_EQ(report.find("安全系数下限值为"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "Result" / "Stage-1.sav"));
    EXPECT_NE(Messages().find("不存在"), std::string::npos);
}

int progressCalls = 0;
TEST_F(FosModel, StopRequestDuringATrialIsReportedAsInterrupted) {
    ASSERT_EQ(save(dump.c_str()), 0);
    progressCalls = 0;
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::PrintSolveProgress>([] {
        if (++progressCalls == 1) Stop_Cal = 1;  // as the stop poll does on a break request
    });
    const double f = Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(50, 1e-3, origin, dump.c_str());
    EXPECT_EQ(f, -1.0);
    const std::string report = Read(ReportPath(1));
    EXPECT_NE(report.find("安全系数求解在第 1 阶段被中断"), std::string::npos);
    // 5e19 is the midpoint of a bracket whose upper bound is still the starting 1e20; it must not
    // be passed off as a result.
    EXPECT_EQ(report.find("5.000e+19"), std::string::npos);
    EXPECT_EQ(report.find("最终的安全系数为"), std::string::npos);
    // An interrupted trial leaves no stage dump, although the bisection calls its after-trial step
    // for it.
    EXPECT_FALSE(fs::exists(folder / "Result" / "Stage-1.sav"));
}

TEST_F(FosModel, KeyNodeDisplacementFailsEveryTrial) {
    // Ten times the limit of 1e-3 used below. Being part of the dump, the displacement returns
    // with each restore.
    Node_List.first->Displace()[0] = 0.01;  // the key node at the origin, saved displaced
    ASSERT_EQ(save(dump.c_str()), 0);
    progressCalls = 0;
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::PrintSolveProgress>([] { ++progressCalls; });
    EXPECT_EQ(Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(100, 1e-3, origin, dump.c_str()), -1.0);
    EXPECT_EQ(progressCalls, 0);  // each trial failed in its first cycle
    const std::string report = Read(ReportPath(1));
    // Trial 1 fails at 1.0 and trial 2 at 1 / 1.5 = 0.667, so the upper bound moves down.
    EXPECT_NE(report.find("安全系数上限值为: 1.000e+00"), std::string::npos);
    EXPECT_NE(report.find("安全系数上限值为: 6.667e-01"), std::string::npos);
}

TEST_F(FosModel, TrialsDivideTheStartingStrengthsWhenTheRestoreKeepsMaterials) {
    Node_List.first->Displace()[0] = 0.01;  // every trial fails: factors 1, 1/1.5, 1/2.25, ...
    ASSERT_EQ(save(dump.c_str()), 0);
    for (uint8_t keep : {0, 1}) {
        SCOPED_TRACE(int(keep));
        // With 0 the restore leaves the materials as the previous trial reduced them. The search
        // must then still divide the starting strengths, or the factors would multiply up from
        // trial to trial.
        If_Rep_Mat_When_Rest = keep ? 0 : 1;
        // The previous pass leaves the strengths of its last trial behind, so both passes need the
        // same start.
        elem->Cohesion = 2e5;
        elem->FrictionAngle = 30.0;
        Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(1, 1e-3, origin, dump.c_str());
        // Trial n uses 1.5 to the power -(n - 1), so the first uses 1 and the last is raised to
        // -(Fos_Max_Trials - 1). Factors below 1 make the material stronger.
        const double last = std::pow(1.5, -(kelmor::Fos_Max_Trials - 1));
        EXPECT_NEAR(elem->Cohesion, 2e5 / last, 1e-9 * 2e5 / last);
        // The wider tolerance allows for the angle nearing 90 degrees, where a tiny rounding of it
        // changes the tangent a lot.
        EXPECT_NEAR(std::tan(elem->FrictionAngle * M_PI / 180), std::tan(M_PI / 6) / last, 1e-6 / last);
    }
}

// Window comparisons: Solid_Unbal_Ratio is set per 100 cycles by the progress hook; the restore
// starts each trial. Trial 1 runs a constant ratio (equal windows: failed at cycle 2000); trial 2
// a ratio falling 2 % per window, far below trial 1's, which fails only at the cycle limit 3000
// when every trial's window sums start from zero; trial 3 is stopped.
int trialNo = 0, trialProgress = 0;
std::vector<int> progressPerTrial;
void SetRatioForNextCycles() {
    // Integer division gives the window: cycles 1001 to 1500 are window 0, 1501 to 2000 window 1.
    // After 15 progress calls the next cycle is 1501, so the ratio drops to 0.098 just as window 1
    // begins.
    const int next = 100 * trialProgress + 1;  // the next cycle of this trial
    const int window = next > 1000 ? (next - 1001) / 500 : 0;
    Solid_Unbal_Ratio = trialNo == 1 ? 10.0 : 0.1 * std::pow(0.98, window);
}

TEST_F(FosModel, WindowSumsStartAtZeroInEveryTrial) {
    ASSERT_EQ(save(dump.c_str()), 0);
    trialNo = 0;
    progressPerTrial.clear();
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::Restore_Clear_Monitor_Values>([] {
        // A trial's count is stored when the next one starts, so the first restore stores nothing
        // and the stopped third trial never adds an entry.
        if (trialNo > 0) progressPerTrial.push_back(trialProgress);
        ++trialNo;
        trialProgress = 0;
        if (trialNo == 3) Stop_Cal = 1;
        SetRatioForNextCycles();
    });
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::PrintSolveProgress>([] {
        ++trialProgress;
        SetRatioForNextCycles();
    });
    EXPECT_EQ(Solve_Fos_Dichotomy(1000, 4, 1e-3, origin, dump.c_str()), -1.0);
    ASSERT_EQ(progressPerTrial.size(), 2u);
    // The progress call for cycle 2000 would be the 20th, but the trial ends before reaching it.
    // The same holds for the 30th at cycle 3000.
    EXPECT_EQ(progressPerTrial[0], 19);  // ended at cycle 2000, the first comparison
    EXPECT_EQ(progressPerTrial[1], 29);  // ended at cycle 3000
    const std::string report = Read(ReportPath(1));
    EXPECT_NE(report.find("安全系数上限值为: 6.667e-01"), std::string::npos);
    EXPECT_NE(report.find("被中断"), std::string::npos);
}

TEST_F(FosModel, RatioBelowTheLimitEndsATrialStable) {
    ASSERT_EQ(save(dump.c_str()), 0);
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::PrintSolveProgress>(nullptr);
    // The cycles are empty, so nothing overwrites this ratio during the search.
    Solid_Unbal_Ratio = 0.0;  // below UnBalance_Ratio in every cycle: every trial stable
    EXPECT_EQ(Solve_Fos_Dichotomy(1000, 4, 1e-3, origin, dump.c_str()), -1.0);
    const std::string report = Read(ReportPath(1));
    // Stable trials at 1, 1.5 and 2.25 raise the lower bound to 2.25 after the third.
    EXPECT_NE(report.find("安全系数下限值为: 2.250e+00"), std::string::npos);
    EXPECT_NE(report.find("未收敛"), std::string::npos);
}

TEST_F(FosModel, BadArgumentsAreRefusedWithoutAReport) {
    ASSERT_EQ(save(dump.c_str()), 0);
    // Comparisons with NaN are false, so a test such as limit <= 0 alone would let it through.
    const double nan = std::nan("");
    struct Case {
        const char* name;
        std::function<double()> call;
    };
    // Each call spoils one argument and keeps the others valid, so the refusal can only be due to
    // that one. A first argument of 1 gives a window of 0 because half of it is rounded down.
    const std::vector<Case> cases = {
        {"window 0", [&] { return Solve_Fos_Dichotomy(1, 4, 1e-3, origin, dump.c_str()); }},
        {"negative stages", [&] { return Solve_Fos_Dichotomy(1000, -1, 1e-3, origin, dump.c_str()); }},
        {"negative cycles",
         [&] { return Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(-1, 1e-3, origin, dump.c_str()); }},
        {"NaN limit",
         [&] { return Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(10, nan, origin, dump.c_str()); }},
        {"no file name",
         [&] { return Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(10, 1e-3, origin, nullptr); }},
        {"no point", [&] { return Solve_Fos_Dichotomy(1000, 4, 1e-3, nullptr, dump.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.ClearRecords();
        // Set beforehand as a marker: a refusal has to come before any state is reset.
        Stop_Cal = 1;
        EXPECT_EQ(c.call(), -1.0);
        EXPECT_EQ(host.Messages().size(), 1u);
        EXPECT_EQ(Stop_Cal, 1);  // nothing changed
        EXPECT_FALSE(fs::exists(ReportPath(1)));
    }
    // A file where the result folder belongs: the report cannot be created.
    fs::remove_all(folder / "Result");
    std::FILE* blocker = std::fopen((folder / "Result").c_str(), "w");
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);
    host.ClearRecords();
    EXPECT_EQ(Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(10, 1e-3, origin, dump.c_str()), -1.0);
    EXPECT_NE(Messages().find("无法创建"), std::string::npos);
    // The folder is put back so that the next refusal can only come from the missing key point.
    fs::remove(folder / "Result");
    fs::create_directories(folder / "Result");
    // No node with an element: no key point.
    for (BlockNode* n = Node_List.first; n; n = n->Next) n->NeighborElems.clear();
    host.ClearRecords();
    EXPECT_EQ(Solve_Fos_Dichotomy_By_KeyPoint_MagDisplacement(10, 1e-3, origin, dump.c_str()), -1.0);
    EXPECT_NE(Messages().find("关键点"), std::string::npos);
    EXPECT_FALSE(fs::exists(ReportPath(1)));
}

}  // namespace
