// The monitor commands: argument checks in their order, the monitors and regions handed to the
// kernel and the history rows that a short solve writes.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "binding_engine.h"
#include "kernel/core/state.h"
#include "kernel/output/monitors.h"
#include "kernel/output/region_monitors.h"

namespace {

namespace fs = std::filesystem;

class DynaMonitors : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        savedWorkPath = Work_Path;
        folder = fs::temp_directory_path() / ("tovrix_monitors_" + std::to_string(::getpid()));
        fs::create_directories(folder / "Result");
        Work_Path = folder.string();
    }
    void TearDown() override {
        Work_Path = savedWorkPath;
        fs::remove_all(folder);
    }
    // A column of four unit cubes on a fixed base, loaded by gravity.
    void Column() {
        ASSERT_TRUE(engine.Run(
            "kelmor.GenBrick3D(1, 1, 4, 1, 1, 4, 1); kelmor.SetModel('linear');"
            "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); kelmor.FixV('xyz', 0, 'z', -0.001, 0.001);"
            "dyna.Set('Gravity 0 0 -10'); kelmor.ApplyGravity(); dyna.Set('HistFile_Out 1');"
            "dyna.Set('Monitor_Iter 5');"));
    }
    static std::vector<std::vector<std::string>> Rows(const fs::path& file) {
        return ReadRows(file.string());
    }
    std::string savedWorkPath;
    fs::path folder;
};

TEST_F(DynaMonitors, ArgumentChecks) {
    const char* const monitorUsage =
        "Usage: dyna.Monitor(strType, strName, x, y, z);\r\n or\r\ndyna.Monitor(strType, \"gvalue\");\r\n";
    const char* const regionCount =
        "Error! The number of region component should only be 2(group region), 4 (sphere region), or 6 (box "
        "region).";
    struct Case {
        const char* expression;
        const char* expected;
    };
    for (const Case& c : {
             Case{"dyna.Monitor('block', 'xdis', 1, 2)", monitorUsage},
             Case{"dyna.Monitor('gvalue')", monitorUsage},
             Case{"dyna.Monitor(5, 'xdis')", "Invalid type argument\r\n"},
             Case{"dyna.Monitor('block', 5, 0, 0, 0)", "Invalid name argument\r\n"},
             Case{"dyna.Monitor('block', 'xdis', '0', 0, 0)", "invalid x argument\r\n"},
             Case{"dyna.Monitor('block', 'xdis', 0, 0, true)", "invalid z argument\r\n"},
             Case{"dyna.MonitorBySel('block')", "Usage: dyna.MonitorBySel(<strType, strName>);\n"},
             Case{"dyna.MonitorBySel('block', 1)", "Invalid name argument\r\n"},
             Case{"dyna.RegionMonitor('block', 'xdis', 1, 1, 1)",
                  "Usage: dyna.RegionMonitor(strType, strName, nCoordType, nValueType, nRegionType, "
                  "afRegionValue[]);\r\n"},
             Case{"dyna.RegionMonitor(1, 'xdis', 1, 1, 1, [0,1,0,1,0,1])", "Invalid type argument\r\n"},
             Case{"dyna.RegionMonitor('block', 'xdis', 1.5, 1, 1, [0,1,0,1,0,1])",
                  "nCoordType argument must be integer.\r\n"},
             Case{"dyna.RegionMonitor('block', 'xdis', 1, '1', 1, [0,1,0,1,0,1])",
                  "nValueType argument must be integer.\r\n"},
             Case{"dyna.RegionMonitor('block', 'xdis', 1, 1, Symbol(), [0,1,0,1,0,1])",
                  "invalid nRegionType argument.\r\n"},
             Case{"dyna.RegionMonitor('block', 'xdis', 1, 1, 1, [0, 1, 0, 1, 0])", regionCount},
             Case{"dyna.RegionMonitor('block', 'xdis', 1, 1, 1, [])", regionCount},
             // The kernel refuses an unknown keyword.
             Case{"dyna.RegionMonitor('block', 'nosuch', 1, 1, 1, [0,1,0,1,0,1])",
                  "Failed to run \"dyna.RegionMonitor(<>)\".\r\nWrong quantity of a block monitor point: it "
                  "is written nosuch!!!\n\nNearest accepted names: magacc, soxx, soxy, soyy, soyz, sozx, "
                  "sozz, sxx (55 names in all; docs/scripting.md lists them)\n"},
             Case{"dyna.OutputMonitorData(1)", "Usage: dyna.OutputMonitorData(<>);\r\n"},
             Case{"dyna.OutputModelResult(1)", "Usage: dyna.OutputModelResult(<>);\r\n"},
         })
        EXPECT_EQ(engine.ErrorOf(c.expression), c.expected) << c.expression;
    EXPECT_TRUE(MonitorTable.empty());
    EXPECT_TRUE(HistRegionTable.empty());
}

TEST_F(DynaMonitors, MonitorsAndRegionsReachTheKernel) {
    Column();
    ASSERT_TRUE(
        engine.Run("dyna.Monitor('gvalue', 'gv_solid_unbal'); dyna.Monitor('block', 'zdis', 0, 0, 4);"
                   "dyna.RegionMonitor('block', 'zdis', 1, 2, 2, [0.5, 0.5, 0.5, 2]);"));
    ASSERT_EQ(MonitorTable.size(), 2u);
    EXPECT_EQ(MonitorTable[1].Quantity, "zdis");
    ASSERT_NE(MonitorTable[1].Node, nullptr);
    ASSERT_EQ(HistRegionTable.size(), 1u);
    EXPECT_EQ(HistRegionTable[0].RegionType, 2);
    EXPECT_EQ(HistRegionTable[0].ValueType, 2);
    EXPECT_EQ(HistRegionTable[0].Values[3], 2.0);
    // Kernel refusals are its message boxes, raised as the call's error; nothing is added.
    engine.m_host.messages.clear();
    EXPECT_NE(engine.ErrorOf("dyna.Monitor('block', 'nosuch', 0, 0, 4)"), "<none>");
    EXPECT_EQ(engine.ErrorOf("dyna.MonitorBySel('block', 'zdis')"),
              Raised("There is no current selection set, please check!"));
    EXPECT_EQ(engine.m_host.messages.size(), 2u);
    EXPECT_EQ(MonitorTable.size(), 2u);
}

TEST_F(DynaMonitors, HistoryRowsFollowTheSolveAndTheRequest) {
    Column();
    ASSERT_TRUE(engine.Run("dyna.Monitor('block', 'zdis', 0, 0, 4); dyna.Solve(20);"));
    const fs::path history = folder / "Result" / "MonitorInfo.dat";
    auto rows = Rows(history);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], (std::vector<std::string>{"iter", "time_now", "zdis"}));
    // Rows at cycles 5, 10, 15 and 20 after the header; the last holds the top's settlement now.
    ASSERT_GE(rows.size(), 5u);
    const std::vector<std::string>& last = rows.back();
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(last[0], "20");
    const double top =
        std::stod(engine.ValueOf("kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 4), 'Displace', 3)"));
    EXPECT_LT(top, 0.0);
    EXPECT_NEAR(std::stod(last[2]), top, 1e-6 * std::abs(top));
    // The request appends one more row of the same monitors.
    EXPECT_EQ(engine.ValueOf("dyna.OutputMonitorData()"), "0");
    EXPECT_EQ(Rows(history).size(), rows.size() + 1);
    EXPECT_EQ(engine.ValueOf("dyna.OutputModelResult()"), "0");
}

}  // namespace
