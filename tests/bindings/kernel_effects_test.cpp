// What the methods hand to the kernel: names to model codes, list reading of script values,
// group and bound orders, and the results handed back.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "binding_engine.h"

namespace {

class KernelEffects : public BindingTest {
protected:
    // Four unit cubes stacked along z, groups 1 to 4 from the bottom.
    void Stack() {
        ASSERT_TRUE(engine.Run("kelmor.GenBrick3D(1, 1, 4, 1, 1, 4, 1);"));
        for (int k = 1; k <= 4; ++k)
            ASSERT_TRUE(engine.Run("kelmor.SetElemValue(kelmor.GetElemID(0.5, 0.5, " +
                                   std::to_string(k - 0.5) + "), 'Group', " + std::to_string(k) + ");"));
    }
    std::string Value(const std::string& expression) { return engine.ValueOf(expression); }
    std::string ElemModel(double z) {
        return Value("kelmor.GetElemValue(kelmor.GetElemID(0.5, 0.5, " + std::to_string(z) + "), 'Model')");
    }
};

TEST_F(KernelEffects, ModelNamesGiveTheirCodesWhateverTheCase) {
    Stack();
    struct Case {
        const char* name;
        const char* code;
    };
    for (const Case& c : {Case{"mc", "3"}, Case{"Air", "12"}, Case{"SRSOFTENMC", "11"},
                          Case{"custom", "1024"}, Case{"linear", "1"}})
        EXPECT_EQ(Value("kelmor.SetModel('" + std::string(c.name) + "'), kelmor.GetElemValue(1, 'Model')"),
                  c.code)
            << c.name;
}

TEST_F(KernelEffects, GroupArgumentsSelectTheirRanges) {
    Stack();
    ASSERT_TRUE(
        engine.Run("kelmor.SetModel('linear'); kelmor.SetModel('MC', 2, 3); kelmor.SetModel('DP', 4, 2);"));
    EXPECT_EQ(ElemModel(0.5), "1");
    EXPECT_EQ(ElemModel(1.5), "3");
    EXPECT_EQ(ElemModel(2.5), "3");
    EXPECT_EQ(ElemModel(3.5), "1");  // SetModel does not reorder its bounds
    // SetModelByGroupAndCoord sorts groups and coordinate pairs.
    ASSERT_TRUE(engine.Run("kelmor.SetModelByGroupAndCoord('DP', 4, 3, 1, 0, 1, 0, 4, 0);"));
    EXPECT_EQ(ElemModel(2.5), "2");
    EXPECT_EQ(ElemModel(3.5), "2");
    EXPECT_EQ(ElemModel(1.5), "3");
}

TEST_F(KernelEffects, MaterialsReachTheModelledElements) {
    Stack();
    ASSERT_TRUE(
        engine.Run("kelmor.SetModel('linear'); kelmor.SetMat(2500, 3e10, 0.25, 3e6, 1e6, 40, 10);"
                   "kelmor.SetKGMat(5e9, 3e9, 1); kelmor.SetMat(1000, 1e9, 0.2, 0, 0, 30, 0, 4);"));
    EXPECT_EQ(Value("kelmor.GetElemValue(kelmor.GetElemID(0.5,0.5,2.5), 'Young')"), "30000000000");
    EXPECT_EQ(Value("kelmor.GetElemValue(kelmor.GetElemID(0.5,0.5,0.5), 'Young')"), "7500000000");
    EXPECT_EQ(Value("kelmor.GetElemValue(kelmor.GetElemID(0.5,0.5,0.5), 'Poisson')"), "0.25");
    EXPECT_EQ(Value("kelmor.GetElemValue(kelmor.GetElemID(0.5,0.5,3.5), 'Density')"), "1000");
}

TEST_F(KernelEffects, ListArgumentsAreReadFromTheirStringForm) {
    Stack();
    ASSERT_TRUE(engine.Run("kelmor.SetModel('linear'); kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);"));
    struct Case {
        const char* list;
        const char* velocity;  // components 1, 2, 3
    };
    for (const Case& c :
         {Case{"[1, 2]", "1,2,0"}, Case{"[1, 2, 3, 4]", "1,2,3"}, Case{"[[1, 2], [3]]", "1,2,3"},
          Case{"'1,2,3'", "1,2,3"}, Case{"'a,2'", "0,2,0"}, Case{"5", "5,0,0"}}) {
        const std::string script = "kelmor.InitConditionByGroup('velocity', " + std::string(c.list) +
                                   ", [0], 1, 4), [1, 2, 3].map(function (k) { return "
                                   "kelmor.GetNodeValue(1, 'Velocity', k); }).join()";
        EXPECT_EQ(Value(script), c.velocity) << c.list;
    }
    // The gradient reads nine values row by row; missing ones are 0.
    EXPECT_EQ(Value("kelmor.InitConditionByGroup('velocity', [0, 0, 0], [0, 0, 2], 1, 4),"
                    "kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 4), 'Velocity', 1)"),
              "8");
}

TEST_F(KernelEffects, FixVExchangesItsBoundsAndTheDirectionNamesComponents) {
    Stack();
    ASSERT_TRUE(engine.Run("kelmor.SetModel('linear'); kelmor.FixV('zx', 0, 'z', 0.5, -0.5);"));
    const std::string base = "kelmor.GetNodeID(0, 0, 0)";
    EXPECT_EQ(Value("[1, 2, 3].map(function (k) { return kelmor.GetNodeValue(" + base +
                    ", 'IfFixVel', k); }).join()"),
              "1,0,1");
    // FreeV does not exchange its bounds: nothing is freed.
    ASSERT_TRUE(engine.Run("kelmor.FreeV('zx', 'z', 0.5, -0.5);"));
    EXPECT_EQ(Value("kelmor.GetNodeValue(" + base + ", 'IfFixVel', 3)"), "1");
    ASSERT_TRUE(engine.Run("kelmor.FreeV('xyz', 'z', -0.5, 0.5);"));
    EXPECT_EQ(Value("kelmor.GetNodeValue(" + base + ", 'IfFixVel', 3)"), "0");
}

TEST_F(KernelEffects, ValueGettersReadTheComponentOnlyAtTheFullCount) {
    Stack();
    ASSERT_TRUE(engine.Run("kelmor.SetModel('linear');"));
    EXPECT_EQ(
        Value("kelmor.GetElemValue(1, 'Centroid', 3, 'extra') === kelmor.GetElemValue(1, 'Centroid', 1)"),
        "true");
    EXPECT_EQ(Value("kelmor.GetElemID(0.5, 0.5, 3.5, 'ignored') === kelmor.GetElemID(0.5, 0.5, 3.5)"),
              "true");
    EXPECT_EQ(Value("kelmor.GetNodeValue(kelmor.GetNodeID(1, 1, 4), 'Coord', 3)"), "4");
}

TEST_F(KernelEffects, ImportGridReturnsFalseWhenTheMeshWasImported) {
    namespace fs = std::filesystem;
    const fs::path file =
        fs::temp_directory_path() / ("tovrix_bindings_" + std::to_string(::getpid()) + ".msh");
    {
        std::ofstream out(file);
        out << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n8\n"
               "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n$EndNodes\n"
               "$Elements\n1\n1 5 2 1 1 1 2 3 4 5 6 7 8\n$EndElements\n";
    }
    const std::string path = file.string();
    EXPECT_EQ(Value("kelmor.ImportGrid('GMSH', '" + path + "')"), "false");
    EXPECT_EQ(Value("dyna.GetValue('Total_Block_Num')"), "1");
    // A second import into a model with elements is refused by the kernel.
    EXPECT_EQ(
        engine.ErrorOf("dyna.ImportGrid(6, '" + path + "')"),
        "Fail to import grid.\r\nBlock elements have been created already. Please create a new project or "
        "clear the block information first.\n");
    // Without a path the file dialog would choose; the console host answers cancel.
    EXPECT_EQ(Value("kelmor.ImportGrid(6.9)"), "undefined");
    EXPECT_EQ(Value("kelmor.ImportGrid(4, '" + path + "', 1)"), "undefined");
    fs::remove(file);
}

TEST_F(KernelEffects, SaveAndRestoreGoBackToTheSavedState) {
    namespace fs = std::filesystem;
    Stack();
    const std::string file =
        (fs::temp_directory_path() / ("tovrix_bindings_" + std::to_string(::getpid()) + ".sav")).string();
    ASSERT_TRUE(engine.Run(
        "kelmor.SetModel('linear'); kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);"
        "kelmor.FixV('z', 0, 'z', -0.001, 0.001); dyna.Set('Gravity 0 0 -10'); kelmor.ApplyGravity();"
        "dyna.Solve(20); dyna.Save('" +
        file + "');"));
    const std::string saved = Value("kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 4), 'Displace', 3)");
    ASSERT_TRUE(engine.Run("dyna.Solve(30);"));
    EXPECT_NE(Value("kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 4), 'Displace', 3)"), saved);
    ASSERT_TRUE(engine.Run("dyna.Restore('" + file + "');"));
    EXPECT_EQ(Value("kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 4), 'Displace', 3)"), saved);
    EXPECT_EQ(Value("dyna.GetValue('Iter_Now')"), "20");
    // A missing file raises its reason beside the kernel's message box.
    EXPECT_EQ(
        engine.ErrorOf("dyna.Restore('" + file + ".missing')"),
        "dyna.Restore: The state file " + file + ".missing cannot be opened: No such file or directory.");
    fs::remove(file);
}

TEST_F(KernelEffects, SingleStepsReturnTheKernelResults) {
    Stack();
    ASSERT_TRUE(engine.Run("kelmor.SetModel('linear'); kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);"));
    EXPECT_EQ(Value("dyna.BeforeCal()"), "0");
    EXPECT_EQ(Value("dyna.Solver(), dyna.Solver(), dyna.GetValue('Iter_Now')"), "2");
    // A count below one runs one cycle, as the kernel's step does.
    EXPECT_EQ(engine.ErrorOf("dyna.Solve(0)"), "<none>");
    EXPECT_EQ(Value("dyna.GetValue('Iter_Now')"), "3");
    EXPECT_EQ(engine.ErrorOf("dyna.Solve(-3)"), "<none>");
    EXPECT_EQ(Value("dyna.GetValue('Iter_Now')"), "4");
}

}  // namespace
