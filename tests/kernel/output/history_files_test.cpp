#include "kernel/output/history_files.h"

#include <gtest/gtest.h>

#include "kernel/output/monitors.h"
#include "kernel/output/output_fixture.h"
#include "kernel/output/region_monitors.h"
#include "kernel/solver/solve_drivers.h"

namespace {

class HistoryFiles : public OutputKernel {
protected:
    void SetUp() override {
        OutputKernel::SetUp();
        One_Hex();
        Mechanic_Cal = 0;  // the cycles run without moving the model
        Monitor_Iter = 10;
        Output_Interval = 100000;
    }
    std::vector<std::string> File(const char* name) const { return Lines(Read(folder / "Result" / name)); }
    // The history's header and value rows, without the column lines ("# column ...") above a header.
    std::vector<std::string> Table(const char* name) const {
        std::vector<std::string> out;
        for (const std::string& l : File(name))
            if (l.rfind("# column ", 0) != 0) out.push_back(l);
        return out;
    }
    static std::vector<std::string> Rows(const std::vector<std::string>& lines, const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    static int Iter_Of(const std::string& row) { return std::stoi(row.substr(0, 10)); }
    static size_t Columns(const std::string& row) {
        size_t n = 0;
        for (char c : row) n += c == '\t';
        return n;
    }
};

TEST_F(HistoryFiles, RowsFollowTheMonitorInterval) {
    ASSERT_EQ(monitor("block", "xdis", 1, 1, 1), 0);
    ASSERT_EQ(monitor("gvalue", "gv_solid_unbal", 0, 0, 0), 0);
    const double box[6] = {2, -1, -1, 2, -1, 2};
    ASSERT_EQ(SetHistReginInfo("block", "zdis", 1, 1, 1, box), 0);
    ASSERT_EQ(step(35), 0);

    // Each column is named above the header row: its type, quantity and item.
    const auto lines = File("MonitorInfo.dat");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "# column 1: iter, the cycle number");
    EXPECT_EQ(lines[1], "# column 2: time_now, the calculation time (s)");
    EXPECT_EQ(lines[2].rfind("# column 3: block xdis, node ", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find(" at (1, 1, 1)"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], "# column 4: gvalue gv_solid_unbal, the whole model");

    const auto info = Table("MonitorInfo.dat");
    ASSERT_EQ(info.size(), 4u);
    EXPECT_EQ(info[0], "iter\ttime_now\txdis\tgv_solid_unbal\t");
    std::vector<int> iters;
    for (size_t i = 1; i < info.size(); ++i) {
        iters.push_back(Iter_Of(info[i]));
        EXPECT_EQ(Columns(info[i]), 4u);
    }
    EXPECT_EQ(iters, (std::vector<int>{10, 20, 30}));
    for (const MonitorPoint& m : MonitorTable) EXPECT_EQ(m.History.size(), 3u);

    const auto region = File("MonitorRegionInfo.dat");
    ASSERT_EQ(region.size(), 4u);
    EXPECT_EQ(region[0], "iter\ttime_now\tzdis\t");
    EXPECT_EQ(Iter_Of(region[3]), 30);

    const auto unbal = File("UnbalRatio.dat");
    ASSERT_EQ(unbal.size(), 6u);
    EXPECT_EQ(unbal[0], std::string(91, '*'));
    EXPECT_EQ(unbal[1],
              "***************************  The solution of this stage begins  ***************************");
    const auto rows = Rows(unbal, "Iter = ");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].rfind("Iter = 10\tTime = ", 0), 0u) << rows[0];

    // A second stage continues the files: no new header, rows at 40.
    ASSERT_EQ(step(10), 0);
    const auto info2 = Table("MonitorInfo.dat");
    ASSERT_EQ(info2.size(), 5u);
    EXPECT_EQ(Iter_Of(info2[4]), 40);
    const auto unbal2 = File("UnbalRatio.dat");
    EXPECT_EQ(Rows(unbal2, "Iter = ").size(), 4u);
    EXPECT_EQ(Rows(unbal2, "***************************  The solution of this stage begins").size(), 2u);
}

TEST_F(HistoryFiles, MonitorsAddedBetweenSolvesGetANewHeaderRow) {
    ASSERT_EQ(monitor("block", "xdis", 0, 0, 0), 0);
    ASSERT_EQ(step(20), 0);
    ASSERT_EQ(monitor("block", "ydis", 1, 1, 1), 0);
    const double box[6] = {-1, 2, -1, 2, -1, 2};
    ASSERT_EQ(SetHistReginInfo("block", "xdis", 2, 2, 1, box), 0);
    ASSERT_EQ(step(10), 0);
    const auto info = Table("MonitorInfo.dat");
    ASSERT_EQ(info.size(), 5u);
    EXPECT_EQ(info[0], "iter\ttime_now\txdis\t");
    EXPECT_EQ(Columns(info[2]), 3u);
    EXPECT_EQ(info[3], "iter\ttime_now\txdis\tydis\t");
    EXPECT_EQ(Iter_Of(info[4]), 30);
    EXPECT_EQ(Columns(info[4]), 4u);
    // The region file starts with a header, also before any region exists, and names its new
    // region at the first call after it was defined.
    const auto region = File("MonitorRegionInfo.dat");
    ASSERT_EQ(region.size(), 5u);
    EXPECT_EQ(region[0], "iter\ttime_now\t");
    EXPECT_EQ(Iter_Of(region[1]), 10);
    EXPECT_EQ(Columns(region[2]), 2u);
    EXPECT_EQ(region[3], "iter\ttime_now\txdis\t");
    EXPECT_EQ(Iter_Of(region[4]), 30);
    EXPECT_EQ(Columns(region[4]), 3u);
}

// A solve after the whole folder was removed makes it again and starts its files anew, with a
// header above the first row.
TEST_F(HistoryFiles, LaterSolveMakesTheRemovedFolderAgain) {
    ASSERT_EQ(monitor("block", "xdis", 0, 0, 0), 0);
    const double box[6] = {-1, 2, -1, 2, -1, 2};
    ASSERT_EQ(SetHistReginInfo("block", "zdis", 1, 1, 1, box), 0);
    ASSERT_EQ(step(20), 0);
    std::filesystem::remove_all(folder / "Result");
    ASSERT_EQ(step(20), 0);
    EXPECT_EQ(Messages().find("cannot be opened"), std::string::npos) << Messages();
    const auto info = Table("MonitorInfo.dat");
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(info[0], "iter\ttime_now\txdis\t");
    EXPECT_EQ(Iter_Of(info[1]), 30);
    EXPECT_EQ(Iter_Of(info[2]), 40);
    const auto region = File("MonitorRegionInfo.dat");
    ASSERT_EQ(region.size(), 3u);
    EXPECT_EQ(region[0], "iter\ttime_now\tzdis\t");
    EXPECT_EQ(Iter_Of(region[2]), 40);
    EXPECT_EQ(Rows(File("UnbalRatio.dat"), "Iter = ").size(), 2u);
}

// A row asked for before the first solve replaces the file of an earlier run and is kept by that
// solve, which goes on after it; the next model's first solve starts the file again.
TEST_F(HistoryFiles, OnRequestRowBeforeTheFirstSolveIsKept) {
    std::filesystem::create_directories(folder / "Result");
    {
        std::FILE* earlier = std::fopen((folder / "Result" / "MonitorInfo.dat").c_str(), "w");
        ASSERT_NE(earlier, nullptr);
        std::fputs("iter\ttime_now\tearlier\t\n         5\t1\t2\t\n", earlier);
        std::fclose(earlier);
    }
    ASSERT_EQ(monitor("block", "xdis", 0, 0, 0), 0);
    EXPECT_EQ(Dyna_OutputMonitorData(), 0);
    ASSERT_EQ(step(20), 0);
    std::vector<int> iters;
    for (const std::string& row : Table("MonitorInfo.dat"))
        if (row.rfind("iter", 0) != 0) iters.push_back(Iter_Of(row));
    EXPECT_EQ(iters, (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(Read(folder / "Result" / "MonitorInfo.dat").find("earlier"), std::string::npos);

    // The next model (the monitors emptied, the first solve to come) starts the file again.
    Empty_Monitor_Point_List();
    If_First_Cal = 1;
    Iter_Now = 0;
    Time_Now = 0.0;
    ASSERT_EQ(monitor("block", "ydis", 0, 0, 0), 0);
    ASSERT_EQ(step(10), 0);
    const auto info = Table("MonitorInfo.dat");
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0], "iter\ttime_now\tydis\t");
    EXPECT_EQ(Iter_Of(info[1]), 10);
}

TEST_F(HistoryFiles, HistoriesAreSampledWithTheFileSwitchOff) {
    ASSERT_EQ(monitor("block", "xvel", 0, 0, 0), 0);
    HistFile_Out = 0;
    UnBalRFile_Out = 0;
    ASSERT_EQ(step(30), 0);
    EXPECT_EQ(MonitorTable[0].History.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(folder / "Result" / "MonitorInfo.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Result" / "UnbalRatio.dat"));
}

TEST_F(HistoryFiles, ProgressLineEveryHundredCycles) {
    host.ClearRecords();
    ASSERT_EQ(step(250), 0);
    const std::string out = host.Output();
    EXPECT_NE(out.find("Iter = 100\tTime = "), std::string::npos) << out;
    EXPECT_NE(out.find("Iter = 200\tTime = "), std::string::npos);
    EXPECT_EQ(out.find("Iter = 250\t"), std::string::npos);
    EXPECT_EQ(out.find("Iter = 10\t"), std::string::npos);
}

TEST_F(HistoryFiles, OnRequestRowNeedsItsFolder) {
    ASSERT_EQ(monitor("block", "xdis", 0, 0, 0), 0);
    Iter_Now = 20;
    Time_Now = 1.0;
    EXPECT_EQ(Dyna_OutputMonitorData(), 0);
    const auto info = Table("MonitorInfo.dat");
    ASSERT_EQ(info.size(), 2u);  // no earlier header in this file: the row gets one
    EXPECT_EQ(Iter_Of(info[1]), 20);
    // A removed folder is made again; a file in its place is reported.
    std::filesystem::remove_all(folder / "Result");
    EXPECT_EQ(Dyna_OutputMonitorData(), 0);
    EXPECT_EQ(Table("MonitorInfo.dat").size(), 2u);
    std::filesystem::remove_all(folder / "Result");
    std::FILE* blocker = std::fopen((folder / "Result").c_str(), "w");
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);
    EXPECT_EQ(Dyna_OutputMonitorData(), -1);
    EXPECT_NE(Messages().find("MonitorInfo.dat\" cannot be opened"), std::string::npos) << Messages();
    std::filesystem::remove(folder / "Result");
}

}  // namespace
