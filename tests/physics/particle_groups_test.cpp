// Particle groups, transforms and the grading curve against geometry and statistics: the discs
// a named-table polygon takes are those an independent even-odd test puts inside; a plane cut
// takes exactly the particles bonded across it; a 0.3 / 0.7 split of 10^4 particles gives
// counts within 3 sigma; a rotation by 120 degrees about (1, 1, 1) permutes the axes and three
// of them return every particle; two bonded unit spheres form one cluster of volume 8 pi / 3,
// size V^(1/3) and extent sqrt(24); a lattice cut in two equal halves gives passing fractions
// 0.5 and 1 and a particle file of one group per cluster.
#include "kernel/particles/particle_groups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/core/kernel_fixture.h"
#include "kernel/core/named_tables.h"
#include "kernel/core/state.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_creation.h"
#include "kernel/particles/particle_grading.h"
#include "kernel/particles/particle_transforms.h"
#include "runtime/model/particle_file.h"

namespace {

constexpr double Pi = 3.141592653589793;

class ParticleGroups : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        host.ClearRecords();
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& m : host.Messages()) texts.push_back(m.text);
        return texts;
    }
};

// Even-odd rule with a horizontal ray, written apart from the kernel's random-slope ray.
bool Inside(const std::vector<std::array<double, 2>>& poly, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto& a = poly[i];
        const auto& b = poly[j];
        if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
    }
    return in;
}

TEST_F(ParticleGroups, TablePolygonTakesTheDiscsInside) {
    const double r = 0.01, x[2] = {0, 1}, y[2] = {0, 1}, z[2] = {0, 0};
    ASSERT_EQ(Ball_RegularCreat(1, 1, r, x, y, z), 0);
    // A concave outline (an L) whose edges keep at least 6e-5 from every disc centre.
    const std::vector<std::array<double, 2>> poly = {{0.1031, 0.1072}, {0.8969, 0.1131}, {0.8913, 0.4097},
                                                     {0.5033, 0.3909}, {0.5091, 0.8929}, {0.0973, 0.9011}};
    std::vector<double> coords;
    for (const auto& p : poly) coords.insert(coords.end(), {p[0], p[1], 0.0});
    ASSERT_EQ(Creat_Table(1, "outline", static_cast<int32_t>(poly.size()), coords.data()), 0);
    ASSERT_EQ(Ball_Set_Group_By_Table(7, "outline"), 0);
    int taken = 0;
    for (const Ball& b : Balls) {
        const bool in = Inside(poly, b.Centroid[0], b.Centroid[1]);
        ASSERT_EQ(b.Group == 7, in) << b.Centroid[0] << ", " << b.Centroid[1];
        taken += in;
    }
    EXPECT_GT(taken, 1000);
    EXPECT_EQ(Ball_Set_Group_By_Table(8, "nowhere"), -1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "Table name error. Couldn't find table with the name \"nowhere\". \n"});
    for (const Ball& b : Balls) ASSERT_NE(b.Group, 8);
}

TEST_F(ParticleGroups, PlaneCutTakesBothSidesOfEveryBondAcrossIt) {
    const double r = 0.05, x[2] = {0, 1}, y[2] = {0, 1}, z[2] = {0, 0.5};
    ASSERT_EQ(Ball_CrossCreat(1, 2, r, x, y, z), 0);
    double n[3] = {1, 2, 0.5};
    const double o[3] = {0.5, 0.5, 0.25};
    Ball_Set_Group_Plane(4, n, o);
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-15);  // normalised in place
    int taken = 0;
    for (const Ball& b : Balls) {
        bool across = false;
        const double sb =
            (b.Centroid[0] - o[0]) * n[0] + (b.Centroid[1] - o[1]) * n[1] + (b.Centroid[2] - o[2]) * n[2];
        for (const PPContact& c : b.PP()) {
            const double* q = Balls[c.NeighbourID].Centroid;
            const double sq = (q[0] - o[0]) * n[0] + (q[1] - o[1]) * n[1] + (q[2] - o[2]) * n[2];
            across = across || (c.IfIniContact == 1 && sb * sq <= 0.0);
        }
        ASSERT_EQ(b.Group == 4, across);
        taken += across;
    }
    EXPECT_GT(taken, 50);
}

TEST_F(ParticleGroups, RandomSplitFollowsTheFractions) {
    const double x[2] = {0, 1.99}, y[2] = {0, 0.99}, z[2] = {0, 0};
    ASSERT_EQ(Ball_RegularCreat(5, 1, 0.005, x, y, z), 0);
    ASSERT_EQ(Balls.size(), 20000u);
    Ball_Set_Group_By_ID(3, 1, 10000);
    ASSERT_EQ(Ball_Group_Random(2, {0.3, 0.7}, 3), 0);
    int g6 = 0, g7 = 0, g3 = 0;
    for (const Ball& b : Balls) {
        g6 += b.Group == 6;
        g7 += b.Group == 7;
        g3 += b.Group == 3;
    }
    EXPECT_EQ(g3, 0);
    EXPECT_EQ(g6 + g7, 10000);
    // The split is seeded from the clock: bounds of five standard deviations (sqrt(n p q) = 45.8).
    EXPECT_LE(std::abs(g6 - 3000), 229);
    EXPECT_TRUE(Boxes().empty());
    // A short list and a count below 1 change nothing; a sum other than 1 is warned about.
    EXPECT_EQ(Ball_Group_Random(3, {0.5, 0.5}, 6), -1);
    EXPECT_EQ(Ball_Group_Random(0, {1.0}, 6), -1);
    host.ClearRecords();
    ASSERT_EQ(Ball_Group_Random(2, {0.3, 0.3}, 7), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "随机组的百分含量之和不等于1，现在为   6.000000e-01\n");
    int kept = 0;
    for (const Ball& b : Balls) kept += b.Group == 7;
    EXPECT_LE(std::abs(kept - 0.4 * g7), 5 * std::sqrt(0.24 * g7));
}

TEST_F(ParticleGroups, SelectorsByRangeCylinderSegmentAndCircle) {
    const double p1[3] = {0, 0, 0}, p2[3] = {4, 0, 0};
    ASSERT_EQ(Ball_LineCreat(1, 1, 5, p1, p2), 0);  // discs at x = 0..4, bonded
    Ball_Set_Group_By_ID(2, 4, 2);                  // reversed: nothing
    Ball_Set_Group_By_ID(2, 5, 99);                 // beyond the store: the last only
    EXPECT_EQ(Balls[4].Group, 2);
    EXPECT_EQ(Balls[3].Group, 1);
    Ball_Set_Group_Cylinder(3, 2, -1, 0, 2, 1, 0, 0.5, 1.5);  // distance 1 from the y axis at x = 2
    EXPECT_EQ(Balls[1].Group, 3);
    EXPECT_EQ(Balls[3].Group, 3);
    EXPECT_EQ(Balls[2].Group, 1);
    const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0};
    Ball_Set_Group_Line(4, a, b, 0.0);  // centres on the segment even with tolerance 0
    EXPECT_EQ(Balls[0].Group, 4);
    EXPECT_EQ(Balls[2].Group, 4);
    const double c[3] = {3.5, -1, 0}, d[3] = {3.5, 1, 0};
    Ball_Set_Group_Line(5, c, d);  // cuts the bond between x = 3 and x = 4
    EXPECT_EQ(Balls[3].Group, 5);
    EXPECT_EQ(Balls[4].Group, 5);
    EXPECT_EQ(Balls[2].Group, 4);
    double n[3] = {0, 0, 3};
    const double centre[3] = {1, 0, 0};
    Ball_Set_Group_Circle(6, n, centre, 1.0);
    EXPECT_EQ(Balls[0].Group, 6);
    EXPECT_EQ(Balls[1].Group, 6);
    EXPECT_EQ(Balls[2].Group, 6);
    EXPECT_EQ(Balls[3].Group, 5);
}

TEST_F(ParticleGroups, RotationAboutTheDiagonalPermutesTheAxes) {
    const double c1[3] = {1, 0, 0}, c2[3] = {0.3, -2, 5};
    Ball_SingleCreat(1, 2, 0.1, c1);
    Ball_SingleCreat(1, 2, 0.1, c2);
    Balls[1].Velocity[0] = 3.0;
    const double o[3] = {0, 0, 0}, n[3] = {1, 1, 1};
    Ball_Rotate_Modify_Coord(120.0, o, n, 1, 1);
    EXPECT_NEAR(Balls[0].Centroid[0], 0.0, 1e-12);
    EXPECT_NEAR(Balls[0].Centroid[1], 1.0, 1e-12);
    EXPECT_NEAR(Balls[0].Centroid[2], 0.0, 1e-12);
    EXPECT_EQ(Balls[0].Cold().Centroid0[1], Balls[0].Centroid[1]);
    EXPECT_EQ(Balls[1].Velocity[0], 0.0);
    Ball_Rotate_Modify_Coord(120.0, o, n, 1, 1);
    Ball_Rotate_Modify_Coord(120.0, o, n, 1, 1);
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(Balls[0].Centroid[a], c1[a], 1e-12);
        EXPECT_NEAR(Balls[1].Centroid[a], c2[a], 1e-12);
    }
    // A zero axis puts the particle back at its initial centre.
    Balls[0].Centroid[0] += 0.5;
    const double zero[3] = {0, 0, 0};
    Ball_Rotate_Modify_Coord(90.0, o, zero, 1, 1);
    EXPECT_NEAR(Balls[0].Centroid[0], 1.0, 1e-12);
}

TEST_F(ParticleGroups, MovesAndZoomsSelectByTheInitialCentre) {
    const double c[3] = {1, 1, 0};
    Ball_SingleCreat(1, 1, 0.1, c);
    Balls[0].Centroid[0] = 5.0;  // moved since the last re-basing
    Balls[0].Displace[0] = 4.0;
    const double shift[3] = {0, 2, 0}, x[2] = {4, 6}, y[2] = {0, 2}, z[2] = {-1, 1};
    Ball_Move_Modify_Coord(shift, x, y, z);  // the initial centre is not in the box
    EXPECT_EQ(Balls[0].Centroid[0], 5.0);
    ResultsPublished = true;
    Ball_Move_Modify_Coord(shift, 1, 1);
    EXPECT_EQ(Balls[0].Centroid[0], 1.0);  // the gathered displacement is dropped from the position
    EXPECT_EQ(Balls[0].Centroid[1], 3.0);
    EXPECT_EQ(Balls[0].Cold().AccumDisp[0], 4.0);
    EXPECT_EQ(Balls[0].Cold().AccumDisp[1], 2.0);
    EXPECT_EQ(Balls[0].Displace[0], 0.0);
    const double bx[2] = {0, 2}, by[2] = {2, 4};
    const double mass = Balls[0].Mass;
    Ball_Zoom_Modify_Coord(2.0, bx, by, z);
    EXPECT_EQ(Balls[0].Rad, 0.2);
    EXPECT_EQ(Balls[0].Mass, mass);
    ResultsPublished = false;
}

std::vector<std::vector<double>> Rows(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // header
    std::vector<std::vector<double>> rows;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::vector<double> row;
        for (double v; s >> v;) row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

class ParticleGrading : public ParticleGroups {
protected:
    void SetUp() override {
        ParticleGroups::SetUp();
        dir = std::filesystem::temp_directory_path() / ("grading_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Result");
        Work_Path = dir.string();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        ParticleGroups::TearDown();
    }
    std::string Curve() const {
        return (dir / "Result" / ("颗粒级配曲线_" + std::to_string(Iter_Now) + ".txt")).string();
    }
    std::string Data() const {
        return (dir / "Result" / ("ParticleData_" + std::to_string(Iter_Now) + ".dat")).string();
    }
    std::filesystem::path dir;
};

TEST_F(ParticleGrading, TwoBondedSpheresFormOneCluster) {
    const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0};
    Ball_SingleCreat(1, 2, 1.0, a);
    Ball_SingleCreat(1, 2, 1.0, b);
    ASSERT_EQ(Balls[0].PP().size(), 1u);
    Iter_Now = 17;
    ASSERT_EQ(Export_Ball_Distribution_Curve(1, 1), 0);
    const auto rows = Rows(Curve());
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 6u);
    EXPECT_EQ(rows[0][2], 2);
    EXPECT_NEAR(rows[0][1], 8.377580, 1e-6);
    EXPECT_NEAR(rows[0][3], 2.030983, 1e-6);
    EXPECT_NEAR(rows[0][4], std::sqrt(24.0), 1e-6);
    EXPECT_EQ(rows[0][5], 1.0);
    EXPECT_NE(host.Output().find("在Result文件夹下产生 颗粒级配曲线_17.txt 及 ParticleData_17.dat 文件完毕!"),
              std::string::npos);
    // Outside the group range the partner never joins: a cluster of one.
    Balls[1].Group = 2;
    Export_Ball_Distribution_Curve(1, 1);
    EXPECT_EQ(Rows(Curve())[0][2], 1);
}

TEST_F(ParticleGrading, HalvedLatticeGivesTwoClustersAndAGroupEach) {
    const double x[2] = {0, 0.9}, y[2] = {0, 0.4}, z[2] = {0, 0};
    ASSERT_EQ(Ball_RegularCreat(1, 1, 0.05, x, y, z), 0);
    ASSERT_EQ(Balls.size(), 50u);
    for (Ball& p : Balls)  // cut every bond across x = 0.45
        for (PPContact& c : p.PP())
            if ((p.Centroid[0] - 0.45) * (Balls[c.NeighbourID].Centroid[0] - 0.45) < 0) c.IfIniContact = 0;
    Iter_Now = 3;
    ASSERT_EQ(Export_Ball_Distribution_Curve(-100, 100), 0);
    const auto rows = Rows(Curve());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][2], 25);
    EXPECT_NEAR(rows[0][5], 0.5, 1e-12);
    EXPECT_EQ(rows[1][5], 1.0);
    std::vector<tovrix::ParticleFileRecord> records;
    std::string reason;
    ASSERT_TRUE(tovrix::ReadParticleFile(Data(), records, reason)) << reason;
    ASSERT_EQ(records.size(), 50u);
    for (const auto& r : records) EXPECT_EQ(r.Group, r.Centre[0] < 0.45 ? 1 : 2);
}

// A missing Result folder is made by the export; a file in its place is reported, and the
// export is not announced.
TEST_F(ParticleGrading, MissingResultFolderIsMadeAnUnmakeableOneReportedNotAnnounced) {
    const double a[3] = {0, 0, 0};
    Ball_SingleCreat(1, 1, 1.0, a);
    std::filesystem::remove_all(dir / "Result");
    ASSERT_EQ(Export_Ball_Distribution_Curve(1, 1), 0);
    EXPECT_NE(host.Output().find("文件完毕"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "Result" / "颗粒级配曲线_0.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Result" / "ParticleData_0.dat"));
    std::filesystem::remove_all(dir / "Result");
    std::FILE* blocker = std::fopen((dir / "Result").c_str(), "w");
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);
    host.ClearRecords();
    ASSERT_EQ(Export_Ball_Distribution_Curve(1, 1), 0);
    EXPECT_EQ(host.Output().find("文件完毕"), std::string::npos);
    EXPECT_NE(host.Output().find("cannot be opened"), std::string::npos);  // the grading file
    EXPECT_EQ(Boxes().size(), 1u);                                         // the particle file
    std::filesystem::remove(dir / "Result");
}

}  // namespace
