// The particle tools outside the step. Closing every gap: each sized particle touches its
// nearest neighbour (centre distance = radius sum) and the returned total is the sum of the new
// areas. The frictional law carries no tension and keeps the shear force within tan(phi) times
// the normal force over a table of loading paths. Appending one particle enters it in the cell
// of its centre and refuses a centre outside the grid box.
#include "kernel/particles/particle_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "kernel/contacts/cell_grid.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/particle_cells.h"
#include "kernel/particles/particle_files.h"
#include "particle_fixture.h"

namespace {

using partfix::Pi;

TEST(ParticleTools, ClosedGapsTouchTheNearestNeighbour) {
    partfix::Reset();
    const double x[2] = {0, 1}, y[2] = {0, 1}, z[2] = {0, 0};
    ASSERT_EQ(Ball_Creat(400, 1, 1, 0.01, 0.02, -0.01, x, y, z), 0);  // gaps of at least 0.01
    ASSERT_GT(Balls.size(), 200u);
    Balls[5].Model = 0;  // switched off: neither sized nor a neighbour
    std::vector<double> before;
    for (const Ball& b : Balls) before.push_back(b.Rad);
    double total = -1.0;
    Ball_Expand_Radius_To_Neighbour(&total);
    double expected = 0.0;
    int sized = 0;
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        if (Balls[i].Rad == before[i]) continue;
        ++sized;
        expected += Pi * Balls[i].Rad * Balls[i].Rad;
        double nearest = 1e20;
        for (std::size_t j = 0; j < Balls.size(); ++j)
            if (j != i && Ball_Is_Live(Balls[j]))
                nearest = std::min(
                    nearest, Distance3(Balls[i].Centroid, Balls[j].Centroid) - Balls[i].Rad - Balls[j].Rad);
        ASSERT_NEAR(nearest, 0.0, 1e-12) << i;
    }
    EXPECT_EQ(Balls[5].Rad, before[5]);
    EXPECT_GT(sized, static_cast<int>(Balls.size()) / 3);
    EXPECT_NEAR(total, expected, 1e-12 * expected);
}

TEST(ParticleTools, EqualPairSizesTheLowerIndexOnly) {
    partfix::Reset();
    partfix::Add(2, 0.1, 0, 0, 0);
    partfix::Add(2, 0.1, 0.5, 0, 0);
    double total = 0.0;
    Ball_Expand_Radius_To_Neighbour(&total);
    EXPECT_DOUBLE_EQ(Balls[0].Rad, 0.4);
    EXPECT_EQ(Balls[1].Rad, 0.1);
    EXPECT_DOUBLE_EQ(total, 4.0 / 3.0 * Pi * 0.064);
}

struct FrictionCase {
    const char* name;
    double du[3];  // relative displacement increment per step, contact axes t1, t2, n
    int steps;
};

class FrictionalLaw : public ::testing::TestWithParam<FrictionCase> {};

TEST_P(FrictionalLaw, NoTensionAndShearWithinTheFrictionLimit) {
    const FrictionCase& fc = GetParam();
    partfix::Reset();
    partfix::Add(2, 0.01, 0, 0, 0);
    partfix::Add(2, 0.01, 0.02, 0, 0);
    partfix::Material(2500, 1e8, 0.25, 0, 0, 30.0, 0, 0.0);
    ASSERT_EQ(Balls[0].PP().size(), 1u);
    PPContact& c = Balls[0].PP()[0];
    const double frame[9] = {0, 1, 0, 0, 0, 1, -1, 0, 0};  // n from the neighbour to the owner
    for (int k = 0; k < 9; ++k) c.LocalCoordSystem[k] = frame[k];
    const double tanphi = std::tan(30.0 * Pi / 180.0);
    bool slid = false, opened = false;
    for (int s = 0; s < fc.steps; ++s) {
        double du[3], dv[3] = {0, 0, 0}, F[3], f[3];
        Mat3T_Mul_Vec(frame, fc.du, du);
        DEM_PP_Law_Frictional(0, 0, du, dv, F);
        Mat3_Mul_Vec(frame, F, f);
        ASSERT_GE(f[2], 0.0) << fc.name << " step " << s;
        ASSERT_LE(std::hypot(f[0], f[1]), tanphi * f[2] * (1 + 1e-12)) << fc.name << " step " << s;
        slid = slid || c.FailType == 2;
        opened = opened || c.FailType == 1;
        if (c.FailType == 1) {
            ASSERT_EQ(Balls[0].FailType, 1);
        }
    }
    const bool shears = fc.du[0] != 0.0 || fc.du[1] != 0.0;
    EXPECT_TRUE(fc.du[2] <= 0.0 || opened) << fc.name;  // separating: tension refused
    EXPECT_TRUE(fc.du[2] >= 0.0 || !shears || slid) << fc.name;
}

INSTANTIATE_TEST_SUITE_P(LoadingPaths, FrictionalLaw,
                         ::testing::Values(FrictionCase{"Compression", {0, 0, -1e-7}, 50},
                                           FrictionCase{"CompressionAndShear", {2e-7, 0, -1e-7}, 50},
                                           FrictionCase{"ShearInBothTangents", {1e-7, -3e-7, -2e-7}, 80},
                                           FrictionCase{"Separation", {0, 0, 1e-7}, 10},
                                           FrictionCase{"ShearWhileSeparating", {1e-7, 1e-7, 1e-8}, 10}),
                         [](const ::testing::TestParamInfo<FrictionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ParticleTools, FrictionalDriversSkipOpenPairsAndLoadTheOwner) {
    partfix::Reset();
    partfix::Add(2, 0.01, 0, 0, 0);
    partfix::Add(2, 0.01, 0.02, 0, 0);
    partfix::Material(2500, 1e8, 0.25, 0, 0, 30.0, 0, 0.0);
    PPContact& c = Balls[0].PP()[0];
    const double frame[9] = {0, 1, 0, 0, 0, 1, -1, 0, 0};
    for (int k = 0; k < 9; ++k) c.LocalCoordSystem[k] = frame[k];
    DEM_Cal_PP_Contact_Frictional_One(0, 0);  // just touching: nothing
    EXPECT_EQ(Balls[0].InternalForce[0], 0.0);
    Balls[0].DeltDisp[0] = 1e-6;  // towards the neighbour
    EXPECT_EQ(DEM_Cal_PP_Contact_Frictional(0), 1);
    const double kn = 0.1 / (2.0 / Balls[0].Kn);
    EXPECT_NEAR(Balls[0].InternalForce[0], kn * 1e-6, 1e-12 * kn);  // the owner is pushed back
    EXPECT_EQ(Balls[1].InternalForce[0], 0.0);
}

TEST(ParticleTools, AppendEntersTheCellAndRefusesACentreOutside) {
    partfix::Reset();
    const double x[2] = {0, 1}, y[2] = {0, 1}, z[2] = {0, 0};
    ASSERT_EQ(Ball_RegularCreat(1, 1, 0.1, x, y, z), 0);
    const CellGrid& g = ParticleCellGrid;
    const std::size_t n = Balls.size();
    double c[3] = {0.55, 0.45, 3.0};
    ASSERT_EQ(Ball_Add_One(c, 4, 1, 0.05, g.MaxCoord, g.MinCoord, g.CellNum), 0);
    EXPECT_EQ(c[2], 0.0);  // a disc lies in z = 0, in the caller's array too
    ASSERT_EQ(Balls.size(), n + 1);
    EXPECT_EQ(Balls.back().Group, 4);
    int32_t cell[3];
    for (int a = 0; a < 3; ++a) cell[a] = Particle_Cell_Index(g, a, c[a]);
    const auto& ids = g.Cells[cell[0]][cell[1]][cell[2]].ParticleIds;
    EXPECT_EQ(ids.back(), static_cast<int32_t>(n));
    double out[3] = {2.0, 0.5, 0.0};
    EXPECT_EQ(Ball_Add_One(out, 4, 1, 0.05, g.MaxCoord, g.MinCoord, g.CellNum), -1);
    EXPECT_EQ(Balls.size(), n + 1);
    // The grid is flat in z: a sphere off its plane goes to the one z cell.
    double off[3] = {0.55, 0.45, 0.3};
    ASSERT_EQ(Ball_Add_One(off, 4, 2, 0.05, g.MaxCoord, g.MinCoord, g.CellNum), 0);
    EXPECT_EQ(g.Cells[cell[0]][cell[1]][0].ParticleIds.back(), static_cast<int32_t>(n + 1));
}

TEST(ParticleTools, TriangleFanCountsBelowOneKeepTheCentreAloneAndBoundsComeInEitherOrder) {
    partfix::Reset();
    partfix::Add(1, 0.1, 0, 0, 0);
    const std::string file = Work_Path + "/fan_counts.dat";
    const auto counts = [&] {
        std::ifstream in(file);
        int nodes = -1, elements = -1;
        in >> nodes >> elements;
        return std::pair{nodes, elements};
    };
    ASSERT_EQ(Ball_Generete_Element_From_Ball_2D(0, 0, 0.0, file.c_str()), 0);
    EXPECT_EQ(counts(), std::pair(1, 0));  // the centre node alone
    ASSERT_EQ(Ball_Generete_Element_From_Ball_2D(6, 5, 0.0, file.c_str()), 0);
    const auto [nodes, elements] = counts();
    EXPECT_TRUE(elements == 5 || elements == 6) << elements;
    EXPECT_EQ(nodes, elements + 1);
    ASSERT_EQ(Ball_Generete_Element_From_Ball_2D(1, 1, 0.0, file.c_str()), 0);
    EXPECT_EQ(counts(), std::pair(2, 1));  // the centre and one ring node: a degenerate triangle
    std::filesystem::remove(file);
}

}  // namespace
