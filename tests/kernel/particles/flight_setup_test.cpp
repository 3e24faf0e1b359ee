// Fragment-flight set-up and statistics: the drag curves and the user table, the table file's
// refusals, shape parameters, and the statistics files with their headers and row counts.
#include "kernel/particles/flight_setup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/drag_curves.h"
#include "kernel/particles/flight_stats.h"
#include "kernel/particles/fragment_flight.h"

namespace {

namespace fs = std::filesystem;

// Runs the flight setters, hit recorder and statistics exporters, then compares the kernel globals
// and the files they leave with hand-worked values. SetUp restores the load state, makes an empty
// folder named after the process id and points Work_Path at it, so exports that go by Work_Path
// land where Lines can read them back. The tests share the globals Balls, PeneTargetPlates,
// Gravity and the Fly_ settings, so the reset has to come before a test fills them. TearDown
// deletes the folder and resets again, so nothing leaks into later tests of the same process.
class FlightSetup : public ::testing::Test {
protected:
    void SetUp() override {
        Kelmor_ResetToLoadState();
        folder = fs::temp_directory_path() / ("flight_setup_" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id could hold old statistics files and
        // upset the checks that a file does not exist.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Work_Path = folder.string();
    }
    void TearDown() override {
        fs::remove_all(folder);
        Kelmor_ResetToLoadState();
    }
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = folder / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Binary mode keeps \r\n and control bytes as given.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // Splits at \n only, so a \r would stay at the end of its line, and a final newline adds no
    // empty line. A missing file gives an empty vector, which the size assertions catch before an
    // element is read.
    std::vector<std::string> Lines(const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // Counts only non-empty fields, so a trailing or doubled tab adds nothing: "1\t\t2\t" gives 2.
    static int Fields(const std::string& line) {
        std::istringstream s(line);
        int n = 0;
        for (std::string w; std::getline(s, w, '\t');) n += w.empty() ? 0 : 1;
        return n;
    }
    fs::path folder;
};

TEST_F(FlightSetup, LoadValuesOfTheFlightParameters) {
    EXPECT_EQ(Fly_Air_Density, 1.1691);
    EXPECT_EQ(Fly_Ground_Height, 0.5);
    EXPECT_EQ(Fly_Drag_Type, 1);
    EXPECT_EQ(Fly_Drag_Para, 1.8e-5);
    EXPECT_TRUE(Fly_Drag_Table.empty());
    EXPECT_EQ(FlyPar_Target_Tol, 1.0);
}

TEST_F(FlightSetup, DragCurvesAreLinearBetweenPointsAndConstantBeyond) {
    struct Case {
        int law;  // 2 Mach, 3 Reynolds
        int shape;
        double arg, want;
    };
    // Arguments outside a curve take its end value: 0.03 lies below the first Mach point 0.03534
    // and gives 0.50859. The row with 0.5 * (0.03534 + 0.21612) is a midpoint, 0.12573, and must
    // give the mean coefficient 0.51107. Shape 7 has no curve value, yet returns 0 with status Ok.
    const Case cases[] = {
        {2, 1, 0.03, 0.50859},
        {2, 1, 5.0, 0.90285},
        {2, -1, 0.03534, 0.50859},
        {2, 0, 4.18932, 0.90285},
        {2, 2, 0.1, 1.01655},
        {2, 3, 9.0, 1.35991},
        {2, 4, 0.21888, 1.06891},
        {2, 7, 1.0, 0.0},
        {2, 1, 0.5 * (0.03534 + 0.21612), 0.5 * (0.50859 + 0.51355)},
        {3, 0, 0.05, 240.0},
        {3, 0, 3.0, 11.0},
        {3, 0, 2e6, 0.16},
        {3, 0, 150.0, 0.9},
    };
    for (const Case& c : cases) {
        // Starts as Failed so that the Ok checked below must have been written by the call; the
        // NaN case further down starts from Ok for the same reason.
        DragStatus s = DragStatus::Failed;
        const double cd =
            c.law == 2 ? Ball_Drag_Coeff_By_Mach(c.arg, c.shape, s) : Ball_Drag_Coeff_By_Reynolds(c.arg, s);
        EXPECT_NEAR(cd, c.want, 1e-12) << c.law << " " << c.shape << " " << c.arg;
        EXPECT_EQ(s, DragStatus::Ok);
    }
    DragStatus s = DragStatus::Ok;
    Ball_Drag_Coeff_By_Mach(std::nan(""), 1, s);
    EXPECT_EQ(s, DragStatus::Failed);
}

TEST_F(FlightSetup, UserTableFileAndItsLookups) {
    DragStatus s;
    EXPECT_EQ(Ball_Drag_Coeff_By_User_Table(100.0, s), 0.0);  // empty table
    // The file holds a point count, then pairs of speed and coefficient. The text mixes \n, \r\n,
    // a space and a tab, and all of them must count as separators.
    ASSERT_EQ(
        Ball_Set_AirResistPraByUdfFILE(1.29, 0.0, 4, Write("t.txt", "2\n100 0.5\r\n200\t0.7\n").c_str()), 0);
    EXPECT_EQ(Fly_Drag_Type, 4);
    // The table call overwrites the load value 1.8e-5 with 0, and its second argument replaces the
    // load ground height of 0.5.
    EXPECT_EQ(Fly_Drag_Para, 0.0);
    EXPECT_EQ(Fly_Ground_Height, 0.0);
    // Speed 150 is halfway between the points at 100 and 200, so 0.5 + 0.5 * 0.2 = 0.6. Speeds 10
    // and 500 lie outside and take the end coefficients.
    const double table[][2] = {{150, 0.6}, {10, 0.5}, {500, 0.7}, {100, 0.5}, {200, 0.7}};
    for (const auto& t : table) EXPECT_NEAR(Ball_Drag_Coeff_By_User_Table(t[0], s), t[1], 1e-12) << t[0];
    // A table file with a coefficient below 0 is refused; a table that holds one anyway (set in
    // the kernel directly) returns the negative interpolated coefficient and flags it.
    EXPECT_EQ(Ball_Set_AirResistPraByUdfFILE(1.29, 0.0, 4, Write("n.txt", "2 0 1 10 -1").c_str()), -1);
    ASSERT_EQ(Fly_Drag_Table.size(), 2u);
    EXPECT_EQ(Fly_Drag_Table[1].Coeff, 0.7);  // the table loaded before is kept
    Fly_Drag_Table = {{0.0, 1.0}, {10.0, -1.0}};
    // Three quarters of the way from 1 to -1: 1 + 0.75 * (-2) = -0.5.
    EXPECT_NEAR(Ball_Drag_Coeff_By_User_Table(7.5, s), -0.5, 1e-12);
    EXPECT_EQ(s, DragStatus::Negative);
    EXPECT_EQ(Ball_Drag_Coeff_By_User_Table(20.0, s), -1.0);  // beyond the end: no flag
    // The status was Negative from the lookup before, so this also shows that a lookup rewrites it
    // instead of leaving an old flag standing.
    EXPECT_EQ(s, DragStatus::Ok);
    // Equal speeds: the lower point's coefficient, no division by zero.
    ASSERT_EQ(Ball_Set_AirResistPraByUdfFILE(1.29, 0.0, 4, Write("e.txt", "3 0 1 5 2 5 3").c_str()), 0);
    EXPECT_NEAR(Ball_Drag_Coeff_By_User_Table(5.0, s), 2.0, 1e-12);
    // 5 points, then 2: exactly 2.
    ASSERT_EQ(Ball_Set_AirResistPraByUdfFILE(1.29, 0.0, 4, Write("5.txt", "5 1 1 2 2 3 3 4 4 5 5").c_str()),
              0);
    ASSERT_EQ(Ball_Set_AirResistPraByUdfFILE(1.29, 0.0, 4, Write("2.txt", "2 1 9 2 8").c_str()), 0);
    // A load replaces the table as a whole: overwriting only the front would leave 5 points here,
    // appending would give 7.
    ASSERT_EQ(Fly_Drag_Table.size(), 2u);
    // One point: its coefficient everywhere.
    ASSERT_EQ(Ball_Set_AirResistPraByUdfFILE(1.29, 0.0, 4, Write("1.txt", "1 50 0.3").c_str()), 0);
    EXPECT_EQ(Ball_Drag_Coeff_By_User_Table(1e6, s), 0.3);
}

TEST_F(FlightSetup, BadTableFilesAreRefusedAndTheTableStays) {
    ASSERT_EQ(Ball_Set_AirResistPraByUdfFILE(1.29, 0.0, 4, Write("good.txt", "2 100 0.5 200 0.7").c_str()),
              0);
    // In order: no count, a zero count, a negative count, a count of 3 with only two pairs, a word
    // in place of a speed, the largest 32-bit count with a single pair, a count too large for any
    // built-in integer of 64 bits, and bytes that are not text.
    const char* bad[] = {"",
                         "0 1 2",
                         "-4",
                         "3 1 1 2 2",
                         "2 100 0.5 abc 0.7",
                         "2147483647 1 1",
                         "99999999999999999999 1 1",
                         "\x01\x02\xff"};
    for (const char* text : bad) {
        EXPECT_EQ(Ball_Set_AirResistPraByUdfFILE(1.0, 2.0, 4, Write("bad.txt", text).c_str()), -1) << text;
        // Fatal on purpose, because the next check indexes the second point.
        ASSERT_EQ(Fly_Drag_Table.size(), 2u) << text;
        EXPECT_EQ(Fly_Drag_Table[1].Coeff, 0.7);
        // The parameters were set before the file was read.
        EXPECT_EQ(Fly_Drag_Type, 4);
        EXPECT_EQ(Fly_Drag_Para, 0.0);
    }
    EXPECT_EQ(Ball_Set_AirResistPraByUdfFILE(1.0, 2.0, 4, (folder / "missing.txt").string().c_str()), -1);
    EXPECT_EQ(Fly_Drag_Table.size(), 2u);
    // The constant-law setter keeps the table.
    Ball_Set_AirResistPra(1.2, 0.3, 1, 0.47);
    EXPECT_EQ(Fly_Drag_Table.size(), 2u);
    EXPECT_EQ(Fly_Drag_Para, 0.47);
}

TEST_F(FlightSetup, ShapeParametersByGroupRange) {
    // Must be set before Ball_Set_ShapePara, which multiplies it by the new mass: -9.8 * 0.001 =
    // -0.0098. Balls outside the group range keep the zero force they were made with.
    Gravity[0] = 0.0, Gravity[1] = -9.8, Gravity[2] = 0.0;
    // Group 3 sits on the lower end of the range 3 to 7 and must be included; 1 and 8 lie just
    // outside or beyond it.
    for (int g : {1, 3, 5, 8}) {
        const double c[3] = {1.0 * g, 0, 0};
        Balls.push_back(Ball_Make(c, 0.1, 2, g));
    }
    EXPECT_EQ(Ball_Set_ShapePara(2, 0.01, 0.001, 0.0003, 3, 7), 0);
    for (const Ball& b : Balls) {
        const bool in = b.Group >= 3 && b.Group <= 7;
        EXPECT_EQ(b.Cold().ShapeType, in ? 2 : -1);
        EXPECT_EQ(b.Rad, in ? 0.01 : 0.1);
        EXPECT_EQ(b.Cold().WindwardArea, in ? 0.0003 : 0.0);
        EXPECT_DOUBLE_EQ(b.Gravity[1], in ? -9.8 * 0.001 : 0.0);
        // A windward area above 0 is used as it stands; without one the area is that of the
        // sphere's circle, pi * 0.1^2.
        EXPECT_DOUBLE_EQ(Flight_Drag_Area(b), in ? 0.0003 : 3.141592653589793 * 0.01);
    }
    // A range that holds no ball is accepted and returns 0; it is not an error.
    EXPECT_EQ(Ball_Set_ShapePara(1, 1, 1, 1, 100, 200), 0);
}

TEST_F(FlightSetup, PenetrationStatisticsFilesPerTarget) {
    Particle_Cal_Type = 3;
    const double centre[3] = {0, 0, 0};
    Ball_Set_PeneCircleTargetPlate(centre, 0.5, 0.0, 2.0);  // under 1 m: its own file all the same
    Ball_Set_PeneCircleTargetPlate(centre, 0.8, 0.0, 2.0);
    Ball_Set_PeneCircleTargetPlate(centre, 3.0, 0.0, 2.0);  // no hits: no file
    for (int k = 0; k < 3; ++k) {
        // The balls stand at x = 0.5, 0.8 and 0.5. With a tolerance of 1 they are near both the
        // 0.5 and the 0.8 target, giving 3 * 2 = 6 hits, while the 3.0 target is at least 2.2
        // away.
        const double c[3] = {0.5 + 0.3 * (k % 2), 1.0, 0.01 * k};
        Ball b = Ball_Make(c, 0.01, 2, 1);
        b.Mass = 0.01;
        b.Velocity[0] = 200.0;
        b.Velocity[1] = -20.0;
        Balls.push_back(b);
    }
    DEM_PFLY_Record_Target_Hits();
    ASSERT_EQ(PeneTargetPlates[0].Hits.size() + PeneTargetPlates[1].Hits.size(), 6u);  // the tolerance is 1
    EXPECT_EQ(Ball_Export_PeneCircleTargetPlateInfo(30.0, 78.0, 1.0, 1), 0);
    for (int k = 1; k <= 2; ++k) {
        // File numbers start at 1 and the plate vector at 0, hence the k - 1 below and the later
        // check that no file 0 appears.
        const std::vector<std::string> lines = Lines("TargetPlateInfo_" + std::to_string(k) + ".txt");
        ASSERT_EQ(lines.size(), 1 + PeneTargetPlates[k - 1].Hits.size()) << k;
        EXPECT_EQ(
            lines[0],
            "miID\tmiGroup\tmfMass\tmfCoord0_X\tmfCoord0_Y\tmfCoord0_Z\tmfAngle\tmfCoordNew_X\tmfCoordNew_Y\t"
            "mfCoordNew_Z\tmfMagVel\tmfInAngle");
        for (std::size_t r = 1; r < lines.size(); ++r) EXPECT_EQ(Fields(lines[r]), 12);
    }
    EXPECT_FALSE(fs::exists(folder / "TargetPlateInfo_3.txt"));
    EXPECT_FALSE(fs::exists(folder / "TargetPlateInfo_0.txt"));
    // A target with no band height is refused before anything is written.
    fs::remove(folder / "TargetPlateInfo_1.txt");
    Ball_Set_PeneCircleTargetPlate(centre, 4.0, 1.0, 1.0);
    EXPECT_EQ(Ball_Export_PeneCircleTargetPlateInfo(30.0, 78.0, 1.0, 1), -1);
    // Target 1 still has its hits, so an export that checked each target just before writing it
    // would have made this file again.
    EXPECT_FALSE(fs::exists(folder / "TargetPlateInfo_1.txt"));
}

TEST_F(FlightSetup, GroundGridAndRingFiles) {
    Particle_Cal_Type = 3;
    // Fragments landed on a 4 x 3 ground grid of [-10, 10] x [-6, 6], with energy 0.5 m v^2.
    const double spots[][2] = {{-9, -5}, {-9, -5}, {1, 1}, {9.9, 5.9}, {10, 6}, {30, 0}};
    for (const auto& s : spots) {
        // The second number of a spot is z. The height 0.5 equals the load value of
        // Fly_Ground_Height.
        const double c[3] = {s[0], 0.5, s[1]};
        Ball b = Ball_Make(c, 0.01, 2, 1);
        b.Cold().Centroid0[0] = 0, b.Cold().Centroid0[1] = 5, b.Cold().Centroid0[2] = 0;
        // With mass 1 and velocity (10, -10) the energy is 0.5 * 200 = 100 and the angle of fall
        // 45 degrees. All fragments are alike, so each occupied cell must show these same means.
        b.Mass = 1.0;
        b.Velocity[0] = 10.0, b.Velocity[1] = -10.0;
        Balls.push_back(b);
    }
    const double x[2] = {-10, 10}, y[2] = {-1e20, 1e20}, z[2] = {-6, 6}, band[2] = {0, 1};
    // Cells are 20 / 4 = 5 wide in x and 12 / 3 = 4 in z, with a single layer in y. The fragment
    // at (10, 6) lies on the upper edge of both ranges and still counts in the last cell.
    const int32_t div[3] = {4, 1, 3}, groups[2] = {1, 1};
    EXPECT_EQ(Ball_FlyInfoExport(1.0, x, y, z, div, band, 1, 1, 1), 0);
    const std::vector<std::string> dat = Lines("GroundTargetInfo.dat");
    // One header and 4 * 3 cells; cells without fragments get a row too.
    ASSERT_EQ(dat.size(), 13u);
    EXPECT_EQ(dat[0], "序号\tX坐标\tY坐标\tZ坐标\t面密度\t面平均动能\t面平均落角\t体密度");
    int fragments = 0;
    for (std::size_t r = 1; r < dat.size(); ++r) {
        EXPECT_EQ(Fields(dat[r]), 8);
        std::istringstream s(dat[r]);
        double v[8];
        for (double& f : v) s >> f;
        fragments += static_cast<int>(v[4]);
        // An empty cell has no fragments to average, so the means are checked only where the fifth
        // column is above 0.
        if (v[4] > 0) {
            EXPECT_DOUBLE_EQ(v[5], 100.0);
            EXPECT_DOUBLE_EQ(v[6], 45.0);
        }
    }
    EXPECT_EQ(fragments, 5);  // the one at x = 30 is outside
    EXPECT_EQ(dat[1].substr(0, 2), "1\t");
    const std::vector<std::string> tec = Lines("GroundTarget_Tec.dat");
    // The 12 cell centres serve as nodes, which leaves (4 - 1) * (3 - 1) = 6 quadrilaterals
    // between them, after 6 header lines.
    ASSERT_EQ(tec.size(), 6u + 12u + 3u * 2u);
    EXPECT_EQ(tec[3], "N=12, E=6, ZONETYPE=FEQUADRILATERAL");
    // Rings of 5 m about the origin: 1.41 in ring 0, 10.3 and 11.7 in ring 2, 30 outside 4 rings.
    const double centre[3] = {0, 0.5, 0};
    EXPECT_EQ(Ball_InfoCircleOutput(centre, 0.0, 5.0, 4, groups), 0);
    const std::vector<std::string> rings = Lines("GroundStatiInfo.dat");
    // The header and rings 0 and 2 only: a ring without fragments gets no row.
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_EQ(
        rings[0],
        "半径\t数量\t累计数量\t平均合速度\t平均入射角\t平均动能\t>78J破片数量\t>39J破片数量\t>0J破片数量");
    double row[9];
    std::istringstream last(rings[2]);
    for (double& f : row) last >> f;
    // Ring 2 is labelled by its inner radius, 2 * 5 = 10. It holds 4 fragments, the cumulative
    // count adds the one of ring 0, and all 4 exceed 78 J with their 100 J.
    EXPECT_EQ(row[0], 10.0);
    EXPECT_EQ(row[1], 4.0);
    EXPECT_EQ(row[2], 5.0);
    EXPECT_DOUBLE_EQ(row[5], 100.0);
    EXPECT_EQ(row[6], 4.0);
    EXPECT_EQ(Ball_InfoCircleOutput(centre, 0.0, 0.0, 4, groups), -1);
    // A grid with zero divisions along one axis is refused, as is the zero ring width above.
    const int32_t none[3] = {0, 1, 3};
    EXPECT_EQ(Ball_FlyInfoExport(1.0, x, y, z, none, band, 1, 1, 1), -1);
}

TEST_F(FlightSetup, HitsAreDroppedWhenTheStoreIsReplaced) {
    const double centre[3] = {0, 0, 0};
    Ball_Set_PeneCircleTargetPlate(centre, 1.0, 0.0, 2.0);
    const double c[3] = {1.0, 1.0, 0.0};
    Balls.push_back(Ball_Make(c, 0.01, 2, 1));
    Balls[0].Mass = 1.0;
    DEM_PFLY_Record_Target_Hits();
    DEM_PFLY_Record_Target_Hits();
    // The ball is still on the target at the second call, but a ball is recorded only once per
    // target.
    ASSERT_EQ(PeneTargetPlates[0].Hits.size(), 1u);
    ++Particle_Store_Epoch;  // as a clear or an import does
    // Sees that the epoch has moved on and drops the hits, which belong to balls of the old store.
    // The same ball can then be recorded afresh, as the last check shows.
    Flight_Sync_Store();
    EXPECT_TRUE(PeneTargetPlates[0].Hits.empty());
    DEM_PFLY_Record_Target_Hits();
    EXPECT_EQ(PeneTargetPlates[0].Hits.size(), 1u);
}

}  // namespace
