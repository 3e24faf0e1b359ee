// Exports and post-processing from scripts: argument checks in their order, block gradation of a
// broken mesh, a quantity along a line, interface tables inside a concave polygon, and the tables
// replayed from the saved states of a run (energy conservation, monitors, sorted results).
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "binding_engine.h"
#include "kernel/core/state.h"
#include "tests/common/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

class PostProcessing : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        savedWorkPath = Work_Path;
        folder = fs::temp_directory_path() / ("tovrix_post_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Result");
        Work_Path = folder.string();
    }
    void TearDown() override {
        Work_Path = savedWorkPath;
        fs::remove_all(folder);
    }
    std::vector<std::vector<std::string>> Rows(const std::string& name) const {
        return ReadRows((folder / name).string());
    }
    std::string File(const std::string& name) const {
        std::ifstream in(folder / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    double Value(const std::string& expression) { return std::stod(engine.ValueOf(expression)); }
    // A message box holding the text was shown.
    bool Shown(const std::string& text) const {
        for (const std::string& m : engine.m_host.messages)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }

    std::string savedWorkPath;
    fs::path folder;
};

TEST_F(PostProcessing, ArgumentsAreCheckedInOrder) {
    struct Case {
        const char* expression;
        const char* expected;
    };
    for (const Case& c : {
             Case{"kelmor.ExportIntInfo()", "Usage: kelmor.ExportIntInfo(filename);\n"},
             Case{"kelmor.ExportIntInfo(5)", "Invalid filename argument.\r\n"},
             Case{"kelmor.ExportElemDataByGroup(1, 2)",
                  "Usage: kelmor.ExportElemDataByGroup(grouplow,GroupUp,filename);\n"},
             Case{"kelmor.ExportElemDataByGroup(1.5, 2, 'f')", "grouplow argument must be integer.\r\n"},
             Case{"kelmor.ExportElemDataByGroup(1, 2, 3)", "Invalid filename argument.\r\n"},
             Case{"kelmor.ExportElemDataByCoord([0,1], [0,1], 'f')",
                  "Usage: kelmor.ExportElemDataByCoord(x[2],y[2],z[2],filename);\n"},
             Case{"kelmor.ExportGradationCurveByGroup(1)",
                  "Usage: kelmor.ExportGradationCurveByGroup(grouplow,GroupUp);\n"},
             Case{"kelmor.ExportGradationCurveByGroup(1, 'b')", "GroupUp argument must be integer.\r\n"},
             Case{"kelmor.ExportGradationCurveByCoord([0,1], [0,1])",
                  "Usage: kelmor.ExportGradationCurveByCoord(x[2],y[2],z[2]);\n"},
             Case{"kelmor.ExportIntDataByGroupInS(1, 2.5, 'f')", "GroupUp argument must be integer.\r\n"},
             Case{"kelmor.ExportIntDataByPlane([0,0,0], [0,0,1], 't', 'f')", "invalid tol argument\r\n"},
             Case{"kelmor.ExportIntDataByPlane([0,0,0], [0,0,1], 0.1, 7)", "Invalid TableName argument.\r\n"},
             Case{"kelmor.ExportIntDataByTable('t')",
                  "Usage: kelmor.ExportIntDataByTable(TableName,filename);\n"},
             Case{"kelmor.ExportIntDataByTable(1, 'f')", "Invalid TableName argument.\r\n"},
             Case{"kelmor.ExportResultDataByLine(1, [0,0,0], [1,0,0], 3)",
                  "Invalid parme_name argument.\r\n"},
             Case{"kelmor.ExportResultDataByLine('xdis', [0,0,0], [1,0,0], 2.5)",
                  "total_no argument must be integer.\r\n"},
             Case{"kelmor.ExportVolumeInfoExceedMagDisp(1, 1, 1)",
                  "Usage: kelmor.ExportVolumeInfoExceedMagDisp(initial_step,interval,number,magvalue);\n"},
             Case{"kelmor.ExportVolumeInfoExceedMagDisp(1, 1, 1, 'm')", "invalid magvalue argument\r\n"},
             // Exactly three for the energy, three or more for the monitors.
             Case{"dyna.ExportSystemEnergy(1000, 1000, 5, 0)",
                  "Usage: dyna.ExportSystemEnergy(initial_step,interval,number);\n"},
             Case{"dyna.ExportMoitorFilePost(1000, 1000)",
                  "Usage: dyna.ExportMoitorFilePost(initial_step,interval,number);\r\n"},
             Case{"dyna.ExportSystemEnergy(1, 'i', 5)", "interval argument must be integer.\r\n"},
             Case{"dyna.ExportSystemEnergy(1, 1, 0.5)", "number argument must be integer.\r\n"},
             Case{"dyna.ExportSortedDataByCoord('element', 1, 0, 100, 3, [0,1], [0,1], [0,1])",
                  "invalid IfAverage argument.\r\n"},
             Case{"dyna.ExportSortedDataByCoord(5, true, 0, 100, 3, [0,1], [0,1], [0,1])",
                  "Invalid strModelName argument.\r\n"},
             Case{"dyna.ExportSortedDataByCoord('element', true, 0, 100, 3, [0,1], [0,1])",
                  "Usage: "
                  "dyna.ExportSortedDataByCoord(ExportType,IfAverage,initial_step,interval_step,number,x[2],"
                  "y[2],"
                  "z[2]);\r\n"},
             Case{"dyna.ExportSortedDataByGroup('element', true, 0, 100, 3, 1, 'u')",
                  "GroupUP argument must be integer.\r\n"},
         })
        EXPECT_EQ(engine.ErrorOf(c.expression), c.expected) << c.expression;
}

// 4 x 4 unit squares; with interfaces on every face and every spring without strength, each
// square is a block of its own: 16 rows of volume 1, size 1, largest size sqrt(2), passing k/16,
// and the block mesh numbers the blocks 1..16. Without interfaces the mesh is one block.
TEST_F(PostProcessing, GradationOfAMeshBrokenIntoSquares) {
    ASSERT_TRUE(
        engine.Run("kelmor.GenBrick2D(4, 4, 4, 4, 1); kelmor.CrtIFace(); kelmor.UpdateIFaceMesh(); "
                   "kelmor.SetModel('linear');"
                   "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); kelmor.SetIModel('brittleMC'); "
                   "kelmor.SetIMat(1e9, 1e9, 30, 0, 0);"
                   "dyna.Solve(1); kelmor.ExportGradationCurveByGroup(1, 1);"));
    const auto rows = Rows("BlockGradation.dat");
    ASSERT_EQ(rows.size(), 17u);
    for (int k = 1; k <= 16; ++k) {
        const auto& r = rows[k];
        ASSERT_EQ(r.size(), 8u);
        EXPECT_EQ(r[0], std::to_string(k));
        EXPECT_NEAR(std::stod(r[1]), 1.0, 1e-6);
        EXPECT_NEAR(std::stod(r[2]), 1.0, 1e-6);
        EXPECT_NEAR(std::stod(r[3]), std::sqrt(2.0), 1e-6);
        EXPECT_NEAR(std::stod(r[4]), k / 16.0, 1e-6);
    }
    const auto mesh = Rows("Distribution_Block_Ansys_To_Kelmor.dat");
    ASSERT_FALSE(mesh.empty());
    const int nodes = std::stoi(mesh[0][0]);
    ASSERT_EQ(std::stoi(mesh[0][1]), 16);
    ASSERT_EQ(mesh.size(), 1u + nodes + 16u);
    std::set<int> groups;
    for (std::size_t i = 1 + nodes; i < mesh.size(); ++i) groups.insert(std::stoi(mesh[i].back()));
    EXPECT_EQ(groups.size(), 16u);
    EXPECT_EQ(*groups.begin(), 1);
    EXPECT_EQ(*groups.rbegin(), 16);
    EXPECT_NE(
        engine.Output().find("Distribution_Block_Ansys_To_Kelmor.dat\" are written in the current folder!"),
        std::string::npos);

    // A continuous mesh is one block; an empty group range writes the headers alone.
    ASSERT_TRUE(
        engine.Run("dyna.Clear(); kelmor.GenBrick2D(4, 4, 4, 4, 1); kelmor.SetModel('linear');"
                   "kelmor.ExportGradationCurveByCoord([-1, 5], [-1, 5], [-1, 1]);"));
    const auto one = Rows("BlockGradation.dat");
    ASSERT_EQ(one.size(), 2u);
    EXPECT_NEAR(std::stod(one[1][1]), 16.0, 1e-6);
    EXPECT_NEAR(std::stod(one[1][3]), std::sqrt(32.0), 1e-6);
    EXPECT_NEAR(std::stod(one[1][4]), 1.0, 1e-12);
    ASSERT_TRUE(engine.Run("kelmor.ExportGradationCurveByGroup(2, 1);"));
    EXPECT_EQ(Rows("BlockGradation.dat").size(), 1u);
    EXPECT_EQ(std::stoi(Rows("Distribution_Block_Ansys_To_Kelmor.dat")[0][1]), 0);
}

// A block mesh file that cannot be written whole is removed and reported, never announced as
// written: 16 blocks fit the gradation file in the limit, their mesh does not.
TEST_F(PostProcessing, GradationMeshThatDoesNotFitIsNotAnnounced) {
    ASSERT_TRUE(engine.Run("kelmor.GenBrick2D(4, 4, 4, 4, 1); kelmor.SetModel('linear');"));
    {
        FileSizeLimit limit(1200);
        ASSERT_TRUE(engine.Run("kelmor.ExportGradationCurveByGroup(1, 1);"));
    }
    EXPECT_EQ(Rows("BlockGradation.dat").size(), 2u);
    EXPECT_FALSE(fs::exists(folder / "Distribution_Block_Ansys_To_Kelmor.dat"));
    EXPECT_NE(
        engine.Output().find("Distribution_Block_Ansys_To_Kelmor.dat\" could not be written completely"),
        std::string::npos);
    EXPECT_EQ(engine.Output().find("are written in the current folder!"), std::string::npos);
}

// A linear displacement field is reproduced along a line; points off the model are counted; two
// calls leave two blocks in LineData.txt.
TEST_F(PostProcessing, LineExportReproducesALinearField) {
    ASSERT_TRUE(
        engine.Run("kelmor.GenBrick3D(4, 1, 1, 4, 1, 1, 1); kelmor.SetModel('linear'); kelmor.SetMat(2000, "
                   "1e8, 0.25, 0, 0, 0, 0);"
                   "for (var i = 1; i <= dyna.GetValue('Total_Node_Num'); ++i) {"
                   "  var x = kelmor.GetNodeValue(i, 'Coord', 1), z = kelmor.GetNodeValue(i, 'Coord', 3);"
                   "  kelmor.SetNodeValue(i, 'Displace', 1e-3 * x + 2e-4 * z, 1); }"
                   "dyna.Solve(1);"));
    // The step renews the cell grid; the displacements were set before it, so reset them after.
    ASSERT_TRUE(
        engine.Run("for (var i = 1; i <= dyna.GetValue('Total_Node_Num'); ++i) {"
                   "  var x = kelmor.GetNodeValue(i, 'Coord', 1), z = kelmor.GetNodeValue(i, 'Coord', 3);"
                   "  kelmor.SetNodeValue(i, 'Displace', 1e-3 * x + 2e-4 * z, 1); }"
                   "kelmor.ExportResultDataByLine('xdis', [0.1, 0.3, 0.7], [3.9, 0.3, 0.7], 5);"
                   "kelmor.ExportResultDataByLine('xdis', [2, 0.5, 0.5], [6, 0.5, 0.5], 5);"));
    const auto rows = Rows("LineData.txt");
    // Banner, header and 5 points; banner, header and the 3 points inside of 5.
    int values = 0;
    for (const auto& r : rows) {
        if (r.size() != 4 || r[0] == "Xcoord") continue;
        const double x = std::stod(r[0]), z = std::stod(r[2]), v = std::stod(r[3]);
        EXPECT_NEAR(v, 1e-3 * x + 2e-4 * z, 1e-9) << "at x = " << x;
        ++values;
    }
    EXPECT_EQ(values, 8);
    const std::string out = engine.Output();
    EXPECT_NE(
        out.find("Information of physical parameter \"xdis\" was processed successfully with 0 invalid"),
        std::string::npos);
    EXPECT_NE(out.find("with 2 invalid interpolation point."), std::string::npos);
    // An unknown quantity is refused before anything is written.
    const auto before = fs::file_size(folder / "LineData.txt");
    ASSERT_FALSE(engine.Run("kelmor.ExportResultDataByLine('nosuch', [0, 0, 0], [1, 0, 0], 3);"));
    EXPECT_EQ(fs::file_size(folder / "LineData.txt"), before);
}

// Springs inside a concave (L-shaped) polygon, the same on every run; by group pair in either
// order; on a plane; and the report of every spring.
TEST_F(PostProcessing, InterfaceTablesSelectBySpringPosition) {
    ASSERT_TRUE(
        engine.Run("kelmor.GenBrick2D(4, 4, 4, 4, 1); kelmor.SetGroupByCoord(2, 2, 5, -1, 5, -1, 1);"
                   "kelmor.CrtIFace(); kelmor.UpdateIFaceMesh(); kelmor.SetModel('linear');"
                   "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); kelmor.SetIModel('brittleMC');"
                   "kelmor.SetIMat(1e9, 1e9, 30, 1e6, 1e6); dyna.Solve(1);"
                   "dyna.CreateTable(1, 'L', 6, "
                   "[[0.5,0.5,0],[3.5,0.5,0],[3.5,1.5,0],[1.5,1.5,0],[1.5,3.5,0],[0.5,3.5,0]]);"
                   "kelmor.ExportIntDataByTable('L', '" +
                   Path("a.txt") + "'); kelmor.ExportIntDataByTable('L', '" + Path("b.txt") + "');"));
    EXPECT_EQ(File("a.txt"), File("b.txt"));
    const auto rows = Rows("a.txt");
    ASSERT_GT(rows.size(), 1u);
    // Spring nodes lie on the unit grid: inside the L are (1,1), (2,1), (3,1), (1,2), (1,3), each
    // carrying the springs of every face meeting there.
    std::set<std::pair<int, int>> nodes;
    for (std::size_t i = 1; i < rows.size(); ++i)
        nodes.insert({int(std::lround(std::stod(rows[i][5]))), int(std::lround(std::stod(rows[i][6])))});
    EXPECT_EQ(nodes, (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}}));
    EXPECT_NE(engine.Output().find("File  " + Path("a.txt") + "  is created successfully."),
              std::string::npos);

    ASSERT_TRUE(engine.Run("kelmor.ExportIntDataByGroupInS(1, 2, '" + Path("g12.txt") +
                           "'); kelmor.ExportIntDataByGroupInS(2, 1, '" + Path("g21.txt") +
                           "'); kelmor.ExportIntDataByPlane([2, 0, 0], [2, 0, 0], 0.1, '" + Path("p.txt") +
                           "'); kelmor.ExportIntInfo('" + Path("info.txt") + "');"));
    EXPECT_EQ(File("g12.txt"), File("g21.txt"));
    const auto pair = Rows("g12.txt");
    ASSERT_GT(pair.size(), 1u);
    for (std::size_t i = 1; i < pair.size(); ++i) {
        EXPECT_NEAR(std::stod(pair[i][5]), 2.0, 1e-9);  // the springs of the faces on x = 2
        EXPECT_NE(pair[i][1], pair[i][2]);
    }
    // On the plane x = 2 (normal not unit: |(X - o) . n| < 0.1 means within 0.05): the group
    // pair's springs and those between the two columns of group 2 ... all at x = 2.
    const auto plane = Rows("p.txt");
    ASSERT_GE(plane.size(), pair.size());
    for (std::size_t i = 1; i < plane.size(); ++i) EXPECT_NEAR(std::stod(plane[i][5]), 2.0, 1e-9);
    EXPECT_NE(File("info.txt")
                  .find("弹簧的总个数为 " + std::to_string(int(Value("dyna.GetValue('Total_Spring_Num')")))),
              std::string::npos);
    // An unknown table: the kernel's message, raised, no file.
    ASSERT_FALSE(engine.Run("kelmor.ExportIntDataByTable('M', '" + Path("m.txt") + "');"));
    EXPECT_FALSE(fs::exists(folder / "m.txt"));
    EXPECT_TRUE(Shown("Table name error. Couldn't find table with the name \"M\". \n"));
}

// An undamped elastic column set moving with vz = -0.01 z (mostly its first mode): the energies replayed from
// the states saved every 500 cycles keep elastic + kinetic constant; the replayed monitor equals the live
// history; the sorted export reads the same node; the model of the call is back at the end.
TEST_F(PostProcessing, ReplayedEnergyIsConservedAndTheModelIsKept) {
    ASSERT_TRUE(engine.Run(
        "kelmor.GenBrick3D(1, 1, 10, 1, 1, 10, 1); kelmor.SetModel('linear'); dyna.Set('Solid_Cal_Mode 2');"
        "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); kelmor.SetLocalDamp(0);"
        "kelmor.FixV('xy', 0, 'z', -0.001, 10.001); kelmor.FixV('z', 0, 'z', -0.001, 0.001);"
        "dyna.Set('If_Virtural_Mass 0'); dyna.TimeStepCorrect(0.2);"
        "kelmor.InitConditionByCoord('velocity', [0, 0, 0], [0,0,0,0,0,0,0,0,-0.01], -1, 2, -1, 2, -1, 11);"
        "dyna.Monitor('block', 'zdis', 0, 0, 10); dyna.Set('Monitor_Iter 500');"
        "dyna.Set('SaveFile_Out 1'); dyna.Set('Output_Interval 500'); dyna.Solve(2500);"));
    for (int step : {500, 1000, 1500, 2000, 2500})
        ASSERT_TRUE(fs::exists(folder / "Result" / (std::to_string(step) + ".sav")));
    const double topBefore = Value("kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 10), 'Displace', 3)");
    ASSERT_TRUE(
        engine.Run("kelmor.SetNodeValue(kelmor.GetNodeID(0, 0, 10), 'Displace', 7, 3);"
                   "dyna.ExportSystemEnergy(500, 500, 5);"));
    // The model of the call (with the displacement just set) is back.
    EXPECT_EQ(Value("kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 10), 'Displace', 3)"), 7.0);
    EXPECT_EQ(Value("dyna.GetValue('Iter_Now')"), 2500);
    (void)topBefore;

    const auto energy = Rows("SystemEnergy.dat");
    ASSERT_EQ(energy.size(), 6u);
    // The initial kinetic energy is about the integral of rho (0.01 z)^2 / 2 over the column, 33.3 J.
    double first = -1;
    for (std::size_t i = 1; i < energy.size(); ++i) {
        ASSERT_EQ(energy[i].size(), 9u);
        EXPECT_EQ(std::stoi(energy[i][0]), 500 * int(i));
        const double total = std::stod(energy[i][2]) + std::stod(energy[i][4]);
        if (first < 0) first = total;
        EXPECT_NEAR(total, first, 0.02 * first) << "row " << i;
        for (int c : {5, 6, 7, 8}) EXPECT_EQ(std::stod(energy[i][c]), 0.0);  // no joints, no particles
    }
    EXPECT_NEAR(first, 2000 * 1e-4 * 1000 / 6, 0.1 * first);

    // The replayed monitor equals the live history at the same cycles.
    ASSERT_TRUE(
        engine.Run("dyna.ExportMoitorFilePost(500, 500, 5, 'ignored');"
                   "dyna.ExportSortedDataByCoord('element', false, 500, 500, 5, [-0.1, 0.1], [-0.1, 0.1], "
                   "[9.9, 10.1]);"));
    const auto post = Rows("PostMonitor.dat");
    ASSERT_EQ(post.size(), 6u);
    EXPECT_EQ(post[0], (std::vector<std::string>{"iter", "time_now", "zdis"}));
    const auto live = Rows("Result/MonitorInfo.dat");
    const auto sorted = Rows("SortResult.txt");
    ASSERT_EQ(sorted.size(), 6u);
    for (std::size_t i = 1; i < post.size(); ++i) {
        bool found = false;
        for (const auto& r : live)
            if (r.size() == 3 && r[0] == post[i][0]) {
                EXPECT_NEAR(std::stod(r[2]), std::stod(post[i][2]),
                            1e-12 + 1e-6 * std::fabs(std::stod(r[2])));
                found = true;
            }
        EXPECT_TRUE(found) << "cycle " << post[i][0];
        EXPECT_EQ(sorted[i][0], post[i][0]);
        EXPECT_NEAR(std::stod(sorted[i][9]), std::stod(post[i][2]),
                    1e-6 * std::fabs(std::stod(post[i][2])) + 1e-12);
    }
    // Averaged over the four top nodes: one row per state.
    ASSERT_TRUE(
        engine.Run("dyna.ExportSortedDataByGroup('element', true, 500, 500, 5, 1, 1);"
                   "kelmor.ExportVolumeInfoExceedMagDisp(500, 500, 5, 0);"));
    EXPECT_EQ(Rows("SortResult.txt").size(), 6u);
    const auto exceed = Rows("ElementsAndSpringsAboveDisplacement.dat");
    ASSERT_EQ(exceed.size(), 6u);
    EXPECT_EQ(exceed[1][2], "10");  // a limit of 0 counts every element
    EXPECT_NEAR(std::stod(exceed[1][3]), 10.0, 1e-9);

    // An average over an empty selection is 0, noted once.
    ASSERT_TRUE(
        engine.Run("dyna.ExportSortedDataByCoord('spring', true, 500, 500, 2, [5, 6], [5, 6], [5, 6]);"));
    const auto empty = Rows("SortResult.txt");
    ASSERT_EQ(empty.size(), 3u);
    ASSERT_EQ(empty[1].size(), 20u);
    for (std::size_t c = 1; c < empty[1].size(); ++c) EXPECT_EQ(std::stod(empty[1][c]), 0.0);
    const std::string note = "No item lies in the selection of this state: its averages are written as 0.";
    const std::string out = engine.Output();
    EXPECT_EQ(out.find(note), out.rfind(note));
    EXPECT_NE(out.find(note), std::string::npos);

    // A missing state stops the replay with its message, raised; the model is kept.
    ASSERT_FALSE(engine.Run("dyna.ExportSystemEnergy(500, 700, 2);"));
    EXPECT_TRUE(Shown("1200.sav failed!"));
    EXPECT_EQ(Value("dyna.GetValue('Iter_Now')"), 2500);
    // An unknown export type: raised, no file.
    fs::remove(folder / "SortResult.txt");
    ASSERT_FALSE(engine.Run("dyna.ExportSortedDataByGroup('elements', false, 500, 500, 1, 1, 1);"));
    EXPECT_FALSE(fs::exists(folder / "SortResult.txt"));
}

}  // namespace
