// The gas run on its own clock and the module's small numeric routines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/core/kernel_fixture.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/gas/gas_exports.h"
#include "kernel/gas/gas_numerics.h"
#include "kernel/gas/gas_values.h"
#include "kernel/gas/shock_wave_solver.h"

namespace {

namespace fs = std::filesystem;

class GasStandalone : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        testing::internal::CaptureStdout();
        Bind();
        testing::internal::GetCapturedStdout();
        ResetSettingsToLoad();
        ShockWave_Reset();
        folder = fs::temp_directory_path() / ("gas_standalone_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        Work_Path = folder.string();
        // 10 x 10 cells of 0.5 at rest: p 1e5, rho 1.2, gamma 4/3.
        const double lengths[3] = {5, 5, 0}, origin[3] = {0.25, 0.25, 0};
        const int32_t counts[3] = {10, 10, 0};
        ASSERT_EQ(GenerateGrid(2, lengths, counts, origin), 0);
        const double v[3] = {0, 0, 0}, x[2] = {-1, 10}, y[2] = {-1, 10}, z[2] = {-1, 1};
        ASSERT_EQ(InitCondByCoord(1e5, 1.2, v, x, y, z), 0);
    }
    void TearDown() override {
        ShockWave.HistItems.clear();
        ShockWave_Reset();
        Work_Path = ".";
        fs::remove_all(folder);
        ResetSettingsToLoad();
        FreshKernel::TearDown();
    }
    std::string History() {
        std::ifstream in(folder / "wave_HistData.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path folder;
};

// The CFL step 0.5 dx / c with c = sqrt(gamma p / rho) drives the gas clock; the kernel's stays.
TEST_F(GasStandalone, IterationsAdvanceTheGasClockAndWriteHistoryRows) {
    const double dt = 0.5 * 0.5 / std::sqrt(4.0 / 3.0 * 1e5 / 1.2);
    const double p[3] = {2.25, 2.25, 0};
    ASSERT_EQ(ShockWave_Add_Hist_Item("Pressure", 0, p), 0);
    ShockWave.HistStep = 3;
    ShockWave.IsAutoData = 0;
    ASSERT_EQ(ShockWave_Run_Steps(ShockWave, 7), 0);
    EXPECT_EQ(ShockWave.IterNow, 7);
    EXPECT_NEAR(ShockWave.TimeNow, 7 * dt, 1e-12 * dt);
    EXPECT_NEAR(ShockWave.TimeStep, dt, 1e-12 * dt);
    EXPECT_EQ(Iter_Now, 0);
    EXPECT_EQ(Time_Now, 0.0);
    EXPECT_EQ(host.Output().find("wave---->"), std::string::npos);  // IsAutoData 0 prints nothing
    // Rows at iterations 3 and 6; the gas at rest keeps its pressure.
    const std::string text = History();
    EXPECT_EQ(text.find("IterNow\tTimeNow\tPressure\t\n3\t"), 0u) << text;
    EXPECT_NE(text.find("\n6\t"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_NE(text.find("1.0000000000e+05"), std::string::npos);

    // An end time already passed runs exactly one iteration; n <= 0 runs none.
    ASSERT_EQ(ShockWave_Run_To_Time(ShockWave, 0.0), 0);
    EXPECT_EQ(ShockWave.IterNow, 8);
    ASSERT_EQ(ShockWave_Run_Steps(ShockWave, 0), 0);
    EXPECT_EQ(ShockWave.IterNow, 8);
    ASSERT_EQ(ShockWave_Run_To_Time(ShockWave, ShockWave.TimeNow + 2.5 * dt), 0);
    EXPECT_EQ(ShockWave.IterNow, 11);
}

TEST_F(GasStandalone, ProgressLinesAndAFailedHistoryRow) {
    ShockWave.HistStep = 0;  // no history rows
    ASSERT_EQ(ShockWave_Run_Steps(ShockWave, 100), 0);
    EXPECT_NE(host.Output().find("wave---->  IterNow:  100\tTimeNow: "), std::string::npos) << host.Output();

    const double p[3] = {2.25, 2.25, 0};
    ASSERT_EQ(ShockWave_Add_Hist_Item("Pressure", 0, p), 0);
    ShockWave.HistStep = 1;
    Work_Path = (folder / "missing" / "deeper").string();
    EXPECT_EQ(ShockWave_Iterate(ShockWave), -1);
    EXPECT_NE(host.Output().find("Failed to obatin hist data."), std::string::npos);
    EXPECT_EQ(ShockWave.IterNow, 101);
}

TEST(GasNumerics, GeometryFillsAndDraws) {
    const double o[3] = {0, 0, 0}, a[3] = {3, 0, 0}, b[3] = {0, 4, 0};
    EXPECT_EQ(Gas_Triangle_Area(o, a, b), 6.0);
    EXPECT_EQ(Gas_Distance3(a, b), 5.0);
    EXPECT_EQ(Gas_Dot3(a, b), 0.0);
    const double c2[2] = {1, 2}, d2[2] = {3, 4};
    EXPECT_EQ(Gas_Dot2(c2, d2), 11.0);
    double n[3];
    Gas_Cross3(a, b, n);
    EXPECT_EQ(n[2], 12.0);
    double v[3] = {0, 3, 4};
    EXPECT_EQ(Gas_Normalize3(v), 5.0);
    EXPECT_DOUBLE_EQ(v[1], 0.6);
    double six[6];
    Gas_Fill6(six, 2.5);
    EXPECT_EQ(six[5], 2.5);
    int32_t i4[4] = {1, 2, 3, 4}, i2[2] = {1, 2}, i3[3];
    Gas_Reset4i(i4);
    Gas_Reset2i(i2);
    Gas_Fill3i(i3, 7);
    EXPECT_EQ(i4[3] + i2[1], -2);
    EXPECT_EQ(i3[2], 7);
    int64_t stored = 0;
    EXPECT_EQ(Gas_Time_Now(&stored), stored);
    EXPECT_GT(stored, 1600000000);

    // Uniform draws stay in their range whatever the order of the bounds; the normal draw has
    // the mean and deviation asked (12 uniforms: the deviation is exactly 1 in the limit);
    // Weibull draws are finite and positive; any other type gives -1.
    double sum = 0, sq = 0;
    const int count = 20000;
    for (int k = 0; k < count; ++k) {
        const double u = Gas_Random_Value(1, 5, 2);
        EXPECT_TRUE(u >= 2 && u <= 5);
        const double g = Gas_Random_Value(2, 10, 2);
        sum += g;
        sq += g * g;
        const double w = Gas_Random_Value(3, 2, 1);
        EXPECT_TRUE(std::isfinite(w) && w >= 0);
    }
    const double mean = sum / count, sd = std::sqrt(sq / count - mean * mean);
    EXPECT_NEAR(mean, 10, 0.05);
    EXPECT_NEAR(sd, 2, 0.05);
    EXPECT_EQ(Gas_Random_Value(4, 1, 2), -1.0);
}

}  // namespace
