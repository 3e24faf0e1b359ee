// The gas grid's set-up by shapes, cell values by name, monitors and output files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/core/kernel_fixture.h"
#include "kernel/core/listed_values.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/value_lists.h"
#include "kernel/gas/gas_exports.h"
#include "kernel/gas/gas_values.h"
#include "kernel/gas/shock_wave_solver.h"
#include "kernel/output/monitors.h"
#include "kernel/output/region_monitors.h"

namespace {

namespace fs = std::filesystem;

// Before any reset (each test runs in a process of its own under ctest): the keyword settings
// are the solver's own block, and the load values the settings table stored survive the
// solver's construction whatever the order of the two.
TEST(GasSettings, KeywordSettingsAreTheSolversWithTheirLoadValues) {
    EXPECT_EQ(&ShockWave_Settings, &ShockWave.Settings);
    const ShockWaveSettings& sk = ShockWave.Settings;
    EXPECT_EQ(sk.SK_Gama, 4.0 / 3.0);
    EXPECT_EQ(sk.SK_GamaMode, 1);
    EXPECT_EQ(sk.SK_IfCal, 1);
    EXPECT_EQ(sk.SK_IfSolidCouple, 1);
    EXPECT_EQ(sk.SK_IfRenewSolid, 0);
    EXPECT_EQ(sk.SK_SolidRenewInterval, 100);
    EXPECT_EQ(sk.SK_BkGrdDens, 1.03);
    EXPECT_EQ(sk.SK_BkGrdPres, 101000.0);
    EXPECT_EQ(sk.SK_GasModel, 1);
    EXPECT_EQ(sk.SK_ActT, 502.0);
    EXPECT_EQ(sk.SK_HeatQ, 519600.0);
    EXPECT_EQ(sk.SK_ActGama, 1.4);
    EXPECT_EQ(sk.SK_MolMass, 36.0);
    EXPECT_DOUBLE_EQ(sk.SK_GasConst, 230.95833333333337);
}

class GasGrid : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        testing::internal::CaptureStdout();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        testing::internal::GetCapturedStdout();
        ResetSettingsToLoad();
        ShockWave_Reset();
        // 10 x 10 cells of 0.5 over (0..5) x (0..5), centres at 0.25 + 0.5 i.
        const double lengths[3] = {5, 5, 0}, origin[3] = {0.25, 0.25, 0};
        const int32_t counts[3] = {10, 10, 0};
        ASSERT_EQ(GenerateGrid(2, lengths, counts, origin), 0);
    }
    void TearDown() override {
        ShockWave_Reset();
        Empty_Monitor_Point_List();
        ResetSettingsToLoad();
        FreshKernel::TearDown();
    }
    std::string Output() const { return host.Output(); }
};

// Grid generation: cell count, centres (origin = centre of cell 0, z = 0 in 2-D) and face
// counts per dimension; a dimension other than 2 builds a 3-D grid.
TEST_F(GasGrid, GeneratedGridsHaveTheirCentresAndFaces) {
    struct Case {
        int32_t dim;
        double lengths[3];
        int32_t counts[3];
        std::size_t cells;
        int64_t probe;
        double centre[3];
        std::size_t faces[3];
    };
    const Case cases[] = {
        {2, {10, 4, 0}, {5, 2, 0}, 10, 5, {1, 3, 0}, {12, 15, 0}},
        {3, {10, 4, 6}, {5, 2, 3}, 30, 10, {1, 1, 9}, {36, 45, 40}},
        {7, {10, 4, 6}, {5, 2, 3}, 30, 29, {9, 3, 11}, {36, 45, 40}},
    };
    const double origin[3] = {1, 1, 7};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.dim);
        ShockWave_Reset();
        ASSERT_EQ(GenerateGrid(t.dim, t.lengths, t.counts, origin), 0);
        ASSERT_EQ(ShockWave.Cells.size(), t.cells);
        EXPECT_EQ(ShockWave.Dim, t.dim == 2 ? 2 : 3);
        EXPECT_EQ(ShockWave.DeltL[0], 2.0);
        EXPECT_EQ(ShockWave.DeltL[1], 2.0);
        const double* c0 = ShockWave.Cells[0].Coord;
        EXPECT_EQ(c0[0], 1.0);
        EXPECT_EQ(c0[1], 1.0);
        EXPECT_EQ(c0[2], t.dim == 2 ? 0.0 : 7.0);
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(ShockWave.Cells[t.probe].Coord[a], t.centre[a]) << a;
            EXPECT_EQ(ShockWave.Faces[a].FaceFlux[5].size(), t.faces[a]) << a;
        }
    }
    // A 2-D grid after the 3-D one keeps the third length, count and size.
    const double flat[3] = {10, 4, 99};
    const int32_t flatCounts[3] = {5, 2, 99};
    ASSERT_EQ(GenerateGrid(2, flat, flatCounts, origin), 0);
    EXPECT_EQ(ShockWave.Cells.size(), 10u);
    EXPECT_EQ(ShockWave.DivNo[2], 3);
    EXPECT_EQ(ShockWave.Length[2], 6.0);
    EXPECT_EQ(ShockWave.DeltL[2], 2.0);
    EXPECT_EQ(ShockWave.Cells[9].Coord[2], 0.0);
    // The same grid again at another origin keeps every cell's state and moves the centres.
    ASSERT_EQ(SetVal("Pressure", 4, 0, 3e5), 0);
    ShockWave.Cells[6].Solid = 1;
    const double moved[3] = {-1, 0, 0};
    ASSERT_EQ(GenerateGrid(2, flat, flatCounts, moved), 0);
    EXPECT_EQ(ShockWave.Cells[3].Pressure, 3e5);
    EXPECT_EQ(ShockWave.Cells[6].Solid, 1);
    EXPECT_EQ(ShockWave.Cells[3].Coord[0], 5.0);
    // Inflow records: id 3 on an empty list makes 1 and 2 with the defaults; id 0 is refused.
    EXPECT_EQ(SetBoundInfowCondition(3, 1, 4, 1.2, 50, 2e5, 1, nullptr, 0), 3);
    ASSERT_EQ(ShockWave.InflowBounds.size(), 3u);
    EXPECT_EQ(ShockWave.InflowBounds[1].On, 0);
    EXPECT_EQ(ShockWave.InflowBounds[1].Side, 1);
    EXPECT_EQ(ShockWave.InflowBounds[1].RegionType, 1);
    EXPECT_EQ(ShockWave.InflowBounds[2].Side, 4);
    EXPECT_EQ(ShockWave.InflowBounds[2].Speed, 50.0);
    EXPECT_EQ(SetBoundInfowCondition(0, 1, 1, 1, 1, 1, 1, nullptr, 0), -1);
    EXPECT_NE(Output().find("Error. Id number should be ≥ 1."), std::string::npos);
}

TEST_F(GasGrid, InitialStatesCloudsSolidsAndFireByShape) {
    const double v[3] = {1, 2, 3}, x[2] = {-1, 10}, y[2] = {-1, 10}, z[2] = {-1, 1};
    ASSERT_EQ(InitCondByCoord(1e5, 1.2, v, x, y, z), 0);
    EXPECT_NE(Output().find("100 elements are selected. The selected volume is 2.5000000000e+01 m^3\n"),
              std::string::npos);
    EXPECT_EQ(v[2], 3.0);  // the caller's array is left as it was
    const GasCell& c = ShockWave.Cells[0];
    EXPECT_EQ(c.Velocity[2], 0.0);  // 2-D
    const double gama = 4.0 / 3.0;
    EXPECT_NEAR(c.Energy, 1e5 / (gama - 1) + 0.6 * 5.0, 1e-9);
    EXPECT_EQ(ShockWave.Cons_Of(c, 1), 1.2);

    // A box whose z range leaves out 0 selects nothing on a 2-D grid.
    const double zAbove[2] = {0.5, 1};
    const int before = static_cast<int>(Output().size());
    InitCondByCoord(2e5, 1, v, x, y, zAbove);
    EXPECT_EQ(static_cast<int>(Output().size()), before);

    // A solid disc, then a cloud over everything: solids stay out of the cloud.
    const double centre[3] = {2.5, 2.5, 0};
    ASSERT_EQ(SetSolidBySphere(1, centre, 1.0), 0);
    int solids = 0;
    for (const GasCell& cell : ShockWave.Cells) {
        if (std::hypot(cell.Coord[0] - 2.5, cell.Coord[1] - 2.5) <= 1.0) {
            EXPECT_EQ(cell.Solid, 1);
            EXPECT_EQ(cell.GasType, -1.0);
            EXPECT_EQ(ShockWave.Cons_Of(cell, 0), 0.0);
            ++solids;
        } else {
            EXPECT_EQ(cell.Solid, 0);
        }
    }
    EXPECT_EQ(solids, 12);
    ASSERT_EQ(SetGasCloudByByCoord(1, x, y, z), 0);
    for (const GasCell& cell : ShockWave.Cells) EXPECT_EQ(cell.GasType, cell.Solid ? -1.0 : 1.0);
    EXPECT_EQ(SetSolidByByCoord(2, x, y, z), -1);  // flags other than 0 and 1 are refused
    EXPECT_EQ(ShockWave.Cells[0].Solid, 0);
    // A solid cell made gas again takes the background state.
    ASSERT_EQ(SetSolidBySphere(0, centre, 1.0), 0);
    const GasCell& freed = ShockWave.Cells[4 + 10 * 4];
    EXPECT_EQ(freed.Solid, 0);
    EXPECT_EQ(freed.Density, ShockWave_Settings.SK_BkGrdDens);
    EXPECT_EQ(freed.Pressure, ShockWave_Settings.SK_BkGrdPres);

    // An L-shaped polygon: the same cells on every call, by the crossing count.
    ASSERT_EQ(SetGasCloudByByCoord(1, x, y, z), 0);
    const double l[18] = {0, 0, 0, 5, 0, 0, 5, 1, 0, 1, 1, 0, 1, 5, 0, 0, 5, 0};
    ASSERT_EQ(SetGasCloudByPolygon(0, l, 6), 0);
    int outside = 0;
    for (const GasCell& cell : ShockWave.Cells) {
        const bool inL = cell.Coord[0] < 1 || cell.Coord[1] < 1;
        EXPECT_EQ(cell.GasType, inL ? 0.0 : 1.0) << cell.Coord[0] << ", " << cell.Coord[1];
        outside += !inL;
    }
    EXPECT_EQ(outside, 64);
    // A square whose edges run through cell centres takes the centres on its edges, every time.
    const double square[12] = {0.25, 0.25, 0, 1.25, 0.25, 0, 1.25, 1.25, 0, 0.25, 1.25, 0};
    for (int call = 0; call < 3; ++call) {
        ASSERT_EQ(SetGasCloudByByCoord(0, x, y, z), 0);
        ASSERT_EQ(SetGasCloudByPolygon(1, square, 4), 0);
        int taken = 0;
        for (const GasCell& cell : ShockWave.Cells) taken += cell.GasType == 1.0;
        EXPECT_EQ(taken, 9);
    }
    ASSERT_EQ(SetGasCloudByByCoord(1, x, y, z), 0);
    ASSERT_EQ(SetGasCloudByPolygon(0, l, 6), 0);

    // The fire zone: radial velocity, 0 at the centre, the rim speed at the rim; the temperature.
    const double fire[3] = {1.25, 1.25, 7.0}, values[3] = {2.0, 10.0, 3e5};
    ASSERT_EQ(SetFirePos(fire, 1.0, values), 0);
    EXPECT_EQ(fire[2], 7.0);
    const GasCell& middle = ShockWave.Cells[2 + 10 * 2];  // (1.25, 1.25)
    EXPECT_EQ(middle.Velocity[0], 0.0);
    const GasCell& rim = ShockWave.Cells[4 + 10 * 2];  // (2.25, 1.25), distance 1
    EXPECT_NEAR(rim.Velocity[0], 10.0, 1e-12);
    EXPECT_NEAR(rim.Temp, 3e5 / (2.0 * ShockWave_Settings.SK_GasConst), 1e-9);
    const double none[3] = {1, 1, 1};
    EXPECT_EQ(SetFirePos(fire, 0.0, none), -1);
    const double p1[3] = {1, 1, 0};
    EXPECT_EQ(SetSolidByCylinder(1, p1, p1, 0, 1), -1);  // coincident axis points
}

TEST_F(GasGrid, ValuesByNameNearestCellAndMonitors) {
    double v = -1;
    EXPECT_EQ(GetVal("Pressure", 1, 0, &v), 0);
    EXPECT_EQ(GetVal("pressure", 100, 0, &v), 0);
    EXPECT_EQ(GetVal("Pressure", 0, 0, &v), -1);
    EXPECT_EQ(GetVal("Pressure", 101, 0, &v), -1);
    EXPECT_NE(Output().find("错误! 当前冲击波节点序号超出了节点总数或当前的节点序号小于1! 请检查!"),
              std::string::npos);
    EXPECT_EQ(GetVal("Coord", 1, 0, &v), -1);
    EXPECT_NE(Output().find("错误! Coord对应的ID号只能为1至3，现在为0!"), std::string::npos);
    v = -1;
    EXPECT_EQ(GetVal("coord", 2, 0, &v), 0);  // another spelling skips the component check: x
    EXPECT_EQ(v, 0.75);
    EXPECT_EQ(SetVal("Velocity", 1, 4, 1.0), -1);
    EXPECT_EQ(SetVal("velocity", 1, 4, 1.0), 0);  // component 4 writes w
    EXPECT_EQ(ShockWave.Cells[0].Velocity[2], 1.0);
    EXPECT_EQ(SetVal("Energy", 1, 0, 1.0), -1);
    EXPECT_NE(Output().find("不包含Energy这样的冲击波信息供设置!请检查!"), std::string::npos);
    EXPECT_EQ(GetVal("nothing", 1, 0, &v), -1);
    EXPECT_NE(Output().find("不包含nothing这样的冲击波信息供获取!请检查!"), std::string::npos);
    // Density recomputes momentum and energy from the stored velocity and pressure.
    ASSERT_EQ(SetVal("Pressure", 3, 0, 1e5), 0);
    ASSERT_EQ(SetVal("Velocity", 3, 1, 2.0), 0);
    ASSERT_EQ(SetVal("Density", 3, 0, 1.5), 0);
    const GasCell& c = ShockWave.Cells[2];
    EXPECT_EQ(c.Mom[0], 3.0);
    EXPECT_NEAR(c.Energy, 3e5 + 0.75 * 4.0, 1e-9);
    ASSERT_EQ(SetVal("GasType", 3, 0, 1.7), 0);
    EXPECT_EQ(c.GasType, 1.0);
    ASSERT_EQ(SetVal("Solid", 3, 0, 1.9), 0);
    EXPECT_EQ(c.Solid, 1);
    EXPECT_EQ(ShockWave.Cons_Of(c, 0), 0.0);
    ASSERT_EQ(SetVal("GasType", 3, 0, 1.0), 0);  // a solid cell keeps its type
    EXPECT_EQ(c.GasType, -1.0);

    const double at[3] = {0.25, 0.25, 0}, between[3] = {0.5, 0.25, 0};
    EXPECT_EQ(GetNodeId(at), 1);
    EXPECT_EQ(GetNodeId(between), 1);  // a tie goes to the lower number

    // A gas monitor binds the nearest cell and reads its "sw_" key; a region sums or averages.
    ASSERT_EQ(SetVal("Pressure", 12, 0, 4e5), 0);
    ASSERT_EQ(monitor("skwave", "sw_pp", 0.8, 0.8, 0), 0);
    EXPECT_EQ(Monitor_Current_Value(MonitorTable.back()), 4e5);
    EXPECT_EQ(monitor("skwave", "sw_nothing", 0, 0, 0), -1);
    EXPECT_EQ(ShockWave_Get_Monitor_Value(0, "sw_nothing"), -2.0);
    HistRegion box;
    box.Quantity = "sw_pp";
    box.RegionType = 1;
    const double b[6] = {0, 1, 0, 1, -1, 1};
    std::copy(b, b + 6, box.Values);
    box.ValueType = 2;
    EXPECT_EQ(ShockWave_Get_Region_Hist_Value(box), 4e5);  // cells 1, 2, 11 and 12: three at 0
    box.ValueType = 1;
    EXPECT_EQ(ShockWave_Get_Region_Hist_Value(box), 1e5);
    box.RegionType = 3;
    box.Values[0] = 1;
    box.Values[1] = 5;
    EXPECT_EQ(ShockWave_Get_Region_Hist_Value(box), 0.0);
}

TEST_F(GasGrid, TecplotAndHistoryFiles) {
    const fs::path folder = fs::temp_directory_path() / ("gas_files_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    Work_Path = folder.string();
    ShockWave_Reset();
    const double lengths[3] = {3, 2, 0}, origin[3] = {0.5, 0.5, 0};
    const int32_t counts[3] = {3, 2, 0};
    ASSERT_EQ(GenerateGrid(2, lengths, counts, origin), 0);
    ShockWave.Cells[5].Solid = 1;
    const std::string plt = (folder / "g.plt").string();
    ASSERT_EQ(ShockWave_Write_Tecplot(plt.c_str()), 0);
    std::ifstream in(plt);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "title=\"results\"");
    EXPECT_EQ(lines[1], "variables=\"X\"\t\"Y\"\t\"Dens\"\t\"U\"\t\"V\"\t\"P\"\t\"Solid\"\t");
    EXPECT_EQ(lines[2], "zone\tI = 3\t J = 2 \t F = point");
    EXPECT_EQ(lines[3].substr(0, 34), "5.0000000000e-01\t5.0000000000e-01\t");
    EXPECT_EQ(lines[8].substr(lines[8].size() - 16), "1.0000000000e+00");

    const double p[3] = {1.5, 0.5, 0};
    ASSERT_EQ(ShockWave_Add_Hist_Item("Pressure", 0, p), 0);
    ASSERT_EQ(ShockWave_Add_Hist_Item("Coord", 2, p), 0);
    EXPECT_EQ(ShockWave_Add_Hist_Item("nothing", 0, p), -1);
    ASSERT_EQ(ShockWave_Write_Hist_Row(), 0);
    ASSERT_EQ(ShockWave_Add_Hist_Item("Density", 0, p), 0);
    ASSERT_EQ(ShockWave_Write_Hist_Row(), 0);
    std::ifstream hist(folder / "wave_HistData.txt");
    std::stringstream text;
    text << hist.rdbuf();
    EXPECT_EQ(
        text.str(),
        "IterNow\tTimeNow\tPressure\tCoord\t\n0\t0.0000000000e+00\t0.0000000000e+00\t5.0000000000e-01\t\n"
        "IterNow\tTimeNow\tPressure\tCoord\tDensity\t\n"
        "0\t0.0000000000e+00\t0.0000000000e+00\t5.0000000000e-01\t0.0000000000e+00\t\n");
    ShockWave.HistItems.clear();
    Work_Path = ".";
    fs::remove_all(folder);
}

// The gas-cell vocabulary of the script reference is the one the cell values take.
TEST_F(GasGrid, TheListedNamesAreTheOnesTheCellValuesTake) {
    Expect_Names_Match_Access(
        Gas_Value_Names(), [](const char* n, double* v) { return ShockWave_Get_Cell_Value(n, 12, 1, v); },
        [](const char* n, double v) { return ShockWave_Set_Cell_Value(n, 12, 1, v); });
}

}  // namespace
