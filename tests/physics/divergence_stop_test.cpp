// A time step far above the critical one makes the explicit solution grow without bound: the
// node motion shows the divergence message, the loop stops after that cycle, the converge state
// reads -1, and the model stays readable and can be cleared and replaced by one that runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "block_mesh.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/divergence.h"
#include "kernel/core/kernel_fixture.h"
#include "kernel/solver/model_values.h"
#include "kernel/solver/solve_drivers.h"
#include "kernel/solver/time_step.h"

namespace fs = std::filesystem;

namespace {

const std::string Divergence_Text =
    "Out of convergence. Please check time step, material property, et al.\r\n";

class DivergenceStop : public FreshKernel, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        testing::internal::CaptureStdout();  // the kernel's texts stay off the test output
        Bind();
        testing::internal::GetCapturedStdout();
        ResetSettingsToLoad();
        physmesh::Use_Test_Threads();
        folder = fs::temp_directory_path() /
                 ("tovrix_divergence_" + std::to_string(::getpid()) + (GetParam() ? "_solve" : "_step"));
        fs::remove_all(folder);
        fs::create_directories(folder);
        Work_Path = folder.string();
        host.ClearRecords();
    }
    void TearDown() override {
        mesh.reset();
        FreshKernel::TearDown();
        ResetSettingsToLoad();
        fs::remove_all(folder);
    }

    // A column of four elastic cubes on a fixed base under its own weight, run with the real
    // masses and the time step (the builder sets no virtual masses).
    void Column() {
        If_Virtural_Mass = 0;
        mesh = physmesh::Box(1, 1, 4, 1.0);
        testmesh::MeshBuilder::Elastic(1e8, 0.25, 2000.0);
        for (BlockElement* e : Elem_Vector) {
            e->Cohesion = e->Tension = 1e6;
            e->FrictionAngle = 30.0;
            e->DilationAngle = 0.0;
        }
        for (BlockNode* n : Node_Vector) {
            if (n->Coord0[2] < 1e-9) n->IfFixVel()[0] = n->IfFixVel()[1] = n->IfFixVel()[2] = 1;
            n->GravityForce()[2] = -9.81 * n->Mass();
        }
    }

    // Runs the loop of the parameter: solve (true) or step(1000) (false).
    int Run() {
        Exit_Iter = 1000;
        UnBalance_Ratio = 1e-12;
        return Quietly([] { return GetParam() ? solve() : step(1000); });
    }
    template <class F>
    static int Quietly(F run) {
        testing::internal::CaptureStdout();
        const int r = run();
        testing::internal::GetCapturedStdout();
        return r;
    }

    std::unique_ptr<testmesh::MeshBuilder> mesh;
    fs::path folder;
};

TEST_P(DivergenceStop, StopsWithTheMessageAndLeavesTheModelReadable) {
    Column();
    ASSERT_EQ(Cal_TimeStep(1.0), 0);
    const double critical = Time_Step / 0.9;
    Time_Step = 100.0 * critical;
    ASSERT_EQ(Run(), 1);  // ran, and stopped as diverged

    // A growth of about (100)^2 per cycle passes 1e30 within a few tens of cycles.
    EXPECT_GT(Iter_Now, 0);
    EXPECT_LT(Iter_Now, 100);
    EXPECT_EQ(Cal_Converge_State, -1);
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_TRUE(Solid_Unbal_Ratio > 1e30 || std::isnan(Solid_Unbal_Ratio)) << Solid_Unbal_Ratio;
    const auto messages = host.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, Divergence_Text);

    // Single cycles on the diverged state say so by their result and show the text no more.
    const int32_t cycle = Kernel_Divergence_Cycle();
    EXPECT_GT(cycle, 0);
    for (int k = 0; k < 20; ++k) ASSERT_EQ(Quietly([] { return Dyna_Solver(); }), 1);
    EXPECT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(Kernel_Divergence_Cycle(), cycle);

    // The diverged model is still there to be read.
    double value = 0.0;
    EXPECT_EQ(GetNodeValue(static_cast<int64_t>(Node_Vector.size()), "Displace", 3, &value), 0);
    EXPECT_EQ(GetNodeValue(1, "Velocity", 1, &value), 0);
    EXPECT_EQ(host.Messages().size(), 1u);

    // Clear-all, then a new model at a stable step runs its cycles without a message.
    host.ClearRecords();
    EXPECT_EQ(delete_all_dynamic_memory(), 0);
    mesh.reset();
    EXPECT_TRUE(Node_Vector.empty());
    Work_Path = folder.string();
    Column();
    ASSERT_EQ(Cal_TimeStep(0.5), 0);
    const int64_t before = Iter_Now;
    ASSERT_EQ(Quietly([] { return step(50); }), 0);
    EXPECT_EQ(Iter_Now - before, 50);
    EXPECT_EQ(Cal_Converge_State, 1);
    EXPECT_TRUE(std::isfinite(Solid_Unbal_Ratio));
    EXPECT_TRUE(host.Messages().empty());
    // The settling column moves down, by less than its free fall over the elapsed time.
    ASSERT_EQ(GetNodeValue(static_cast<int64_t>(Node_Vector.size()), "Displace", 3, &value), 0);
    EXPECT_LT(value, 0.0);
    EXPECT_GT(value, -0.5 * 9.81 * Time_Now * Time_Now);
}

INSTANTIATE_TEST_SUITE_P(SolveAndStep, DivergenceStop, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Solve" : "Step"; });

}  // namespace
