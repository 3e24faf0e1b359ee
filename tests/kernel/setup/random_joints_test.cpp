// Random joint and line generators: trace lines across a rectangle, joints along them and
// random lines in a box, written as coordinate lists and line meshes in the current folder.
#include "kernel/setup/random_joints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/setup/setup_fixture.h"

namespace {

// The generators write to fixed file names in the current folder, so each test moves into the
// fixture's directory and reads its results from there by bare name.
class RandomJoints : public SetupKernel {
protected:
    void SetUp() override {
        SetupKernel::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    // The old folder is restored before the base class cleans up, in the reverse order of SetUp.
    // It also runs after a failed ASSERT, so later tests do not inherit the changed folder.
    void TearDown() override {
        std::filesystem::current_path(previous_);
        SetupKernel::TearDown();
    }
    // Gives an empty string when the file cannot be opened, so a missing file fails the text
    // comparisons instead of stopping the run.
    static std::string Read(const char* name) {
        std::ifstream in(name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The coordinate rows: x1 y1 z1 x2 y2 z2 each.
    static std::vector<std::vector<double>> Rows(const char* name, bool numbered) {
        std::vector<std::vector<double>> rows;
        std::ifstream in(name);
        std::string line;
        while (std::getline(in, line)) {
            // The %*d reads the line number without storing or counting it, so a full row gives 6
            // in both formats. Headings and other lines that yield fewer values are skipped.
            std::vector<double> r(6);
            const char* format = numbered ? "No\t%*d\tcoord1\t%lf\t%lf\t%lf\tcoord2\t%lf\t%lf\t%lf"
                                          : "coord1\t%lf\t%lf\t%lf\tcoord2\t%lf\t%lf\t%lf";
            if (std::sscanf(line.c_str(), format, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5]) == 6)
                rows.push_back(r);
        }
        return rows;
    }
    std::filesystem::path previous_;
};

const double kX[2] = {0, 10}, kY[2] = {0, 10}, kOrigin[2] = {0, 0};

// Trace length 1, gap 0, angle 0 and spacing 1 with equal limits leave nothing to chance: ten
// traces at y = 1 to 10, each cut into ten joints across the width of 10.
TEST_F(RandomJoints, UnitSpacingAtAngleZeroGivesHorizontalTracesAtOneToTen) {
    const double one[2] = {1, 1}, zero[2] = {0, 0};
    ASSERT_EQ(
        GenerateJoints2D(kX, kY, "uniform", one, "uniform", zero, "uniform", zero, "uniform", one, kOrigin),
        0);
    const auto rows = Rows("RandomJoints2D.dat", false);
    std::set<double> heights;
    // Equal y at both ends means a horizontal joint. The length is taken as an absolute value, so
    // the direction of travel along x does not matter.
    for (const auto& r : rows) {
        EXPECT_EQ(r[1], r[4]);
        EXPECT_NEAR(std::fabs(r[3] - r[0]), 1.0, 1e-12);
        heights.insert(r[1]);
    }
    EXPECT_EQ(heights, (std::set<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(rows.size(), 100u);  // ten joints of length 1 on each trace, no bridges
    const std::string mesh = Read("Joints2DDynaType.dat");
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // first line: two nodes for each of the 100 joints.
    EXPECT_EQ(mesh.rfind("200\t100\n", 0), 0u);
    EXPECT_NE(mesh.find("\n0\t0\t1\t0\t0\t0\t0\t0\t0\t1\n"), std::string::npos);
}

// Each case would step for ever without reaching an end, so it must be refused with -1 and one
// message before a file is created.
TEST_F(RandomJoints, WalksThatWouldNotEndAreRefusedAndWriteNothing) {
    const double one[2] = {1, 1}, zero[2] = {0, 0}, vertical[2] = {90, 90}, left[2] = {-5, 0};
    struct Case {
        const double* trace;
        const double* gap;
        const double* angle;
        const double* space;
        const double* origin;
    } cases[] = {
        {one, zero, zero, zero, kOrigin},  // spacing 0
        {zero, zero, zero, one, kOrigin},  // trace = gap = 0
        {one, zero, vertical, one, left},  // vertical traces stepping away to the left never meet it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GenerateJoints2D(kX, kY, "uniform", c.trace, "uniform", c.gap, "uniform", c.angle,
                                   "uniform", c.space, c.origin),
                  -1);
    }
    EXPECT_FALSE(std::filesystem::exists("RandomJoints2D.dat"));
    EXPECT_FALSE(std::filesystem::exists("Joints2DDynaType.dat"));
    EXPECT_EQ(host.Messages().size(), 3u);
}

// A count of zero is valid input: the call succeeds and still writes both files, unlike a negative
// count.
TEST_F(RandomJoints, NoLinesGiveTheHeadersOnly) {
    const double x[2] = {0, 1}, z[2] = {0, 0};
    ASSERT_EQ(GenerateRandomLines(0, x, x, z, "uniform", 1, 1, "uniform", 0, 0), 0);
    EXPECT_EQ(Read("RandomLines.dat"), "TotalLines: 0\n");
    EXPECT_EQ(Read("LinesDynaType.dat"), "0\t0\n");
}

// Length 3 does not fit the width of 1, so the start is pinned to x = 0 and the end is cut from 3
// back to 1. At angle 0 the height stays the same along the line.
TEST_F(RandomJoints, PlanarLineLongerThanTheBoxStartsOnTheLowBoundAndIsCut) {
    const double x[2] = {0, 1}, y[2] = {0, 1}, z[2] = {0, 0};
    ASSERT_EQ(GenerateRandomLines(5, x, y, z, "uniform", 3, 3, "uniform", 0, 0), 0);
    const auto rows = Rows("RandomLines.dat", true);
    ASSERT_EQ(rows.size(), 5u);
    for (const auto& r : rows) {
        EXPECT_EQ(r[0], 0.0);
        EXPECT_EQ(r[3], 1.0);
        EXPECT_EQ(r[1], r[4]);
    }
}

// An end is never below its start on an axis, so checking the start against 0 and the end against
// 10 is enough to place the whole line in the box.
TEST_F(RandomJoints, LinesInASolidBoxRunTowardNonNegativeAxes) {
    const double x[2] = {0, 10}, y[2] = {0, 10}, z[2] = {0, 10};
    ASSERT_EQ(GenerateRandomLines(50, x, y, z, "uniform", 1, 2, "uniform", 0, 0), 0);
    const auto rows = Rows("RandomLines.dat", true);
    ASSERT_EQ(rows.size(), 50u);
    for (const auto& r : rows)
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(r[3 + k], r[k]);
            EXPECT_GE(r[k], 0.0);
            EXPECT_LE(r[3 + k], 10.0);
        }
}

// A NaN compares false with everything and could slip through plain range checks, so the box
// limits need a test of their own before anything is written.
TEST_F(RandomJoints, BadCountOrNonFiniteBoxIsRefused) {
    const double x[2] = {0, 1}, bad[2] = {0, std::nan("")};
    EXPECT_EQ(GenerateRandomLines(-1, x, x, x, "uniform", 1, 1, "uniform", 0, 0), -1);
    EXPECT_EQ(GenerateRandomLines(3, x, bad, x, "uniform", 1, 1, "uniform", 0, 0), -1);
    EXPECT_FALSE(std::filesystem::exists("RandomLines.dat"));
}

}  // namespace
