// The fasmor plug-in's `fracsp` object in a running engine: its methods in registration order,
// the run-control test before any argument, argument texts of each family in check order, the
// values handed to the kernel, and an "sc_pp" monitor whose history rows follow a solve.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "binding_engine.h"
#include "kernel/core/state.h"
#include "kernel/hostlink/mesh_upload.h"
#include "kernel/output/monitors.h"
#include "kernel/seepage/frac_seepage.h"

namespace {

namespace fs = std::filesystem;
using Case = std::pair<std::string, std::string>;  // expression, the error it raises

// Runs scripts in an engine and checks them from two sides: the error or value the script sees,
// and the kernel data reached through Frac_Model(), MonitorTable and the host document. The
// fixture points the global Work_Path at a scratch folder for the length of a test and puts the
// old value back afterwards. Tests that need a network build it through Strip() or their own
// script, since the argument test depends on the seepage option being off and no element existing.
// Script calls come first and the C++ checks then read the state they left.
class FracspObject : public BindingTest {
protected:
    // The process number in the folder name keeps test processes running side by side from sharing
    // files. Result is created here because the monitor test reads its history file from that
    // subfolder.
    void SetUp() override {
        BindingTest::SetUp();
        // Work_Path is global and outlives the fixture, so the old value must be saved before it
        // is overwritten below.
        savedWorkPath = Work_Path;
        folder = fs::temp_directory_path() / ("tovrix_fracsp_" + std::to_string(::getpid()));
        fs::create_directories(folder / "Result");
        Work_Path = folder.string();
    }
    void TearDown() override {
        // The path goes back before the folder is deleted, so Work_Path does not name a removed
        // directory.
        Work_Path = savedWorkPath;
        fs::remove_all(folder);
    }
    // The edges of a strip of four blocks as a saturated network, held at 1e5 and 0 at its ends.
    void Strip() {
        // Coordinate ranges pick the end nodes with a margin of 0.01: -0.01 to 0.01 catches x = 0
        // and 0.99 to 1.01 catches x = 1, while the nearest inner nodes lie at 0.25 and 0.75. The
        // grid must exist before properties, initial state and pressures can be assigned to it. A
        // failed assertion here leaves this helper but not the calling test.
        ASSERT_TRUE(engine.Run(
            "dyna.Set('Config_FracSeepage 1'); dyna.Set('FracSeepage_Cal 1'); dyna.Set('Mechanic_Cal 0');"
            "dyna.Set('Gravity 0 0 0'); kelmor.GenBrick2D(1, 0.1, 4, 1, 1); kelmor.SetModel('linear');"
            "kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0); fracsp.CreateGridFromBlock(1);"
            "fracsp.SetPropByGroup(1000, 1e8, 1e-8 / 12e-3, 1e-4, 1, 1);"
            "fracsp.InitConditionByGroup('sat', 1, [0, 0, 0], 1, 1);"
            "fracsp.ApplyConditionByCoord('pp', 1e5, [0, 0, 0], -0.01, 0.01, -1, 1, -1, 1);"
            "fracsp.ApplyConditionByCoord('pp', 0, [0, 0, 0], 0.99, 1.01, -1, 1, -1, 1);"
            "dyna.Set('Time_Step 1e-4');"));
    }
    // Each failure is reported with its expression and the loop goes on, so one wrong text does
    // not hide the others. The comparison is exact, including whether a text ends in \n or \r\n.
    void Expect(const std::vector<Case>& cases) {
        for (const auto& [expression, text] : cases)
            EXPECT_EQ(engine.ErrorOf(expression), text) << expression;
    }
    std::string savedWorkPath;
    fs::path folder;
};

TEST_F(FracspObject, MethodsArePublishedInRegistrationOrder) {
    // JavaScript lists such string keys in the order they were added, so a missing, extra or moved
    // method changes the joined text.
    EXPECT_EQ(engine.ValueOf("Object.keys(fracsp).join()"),
              "InitConditionByCoord,InitConditionByCylinder,InitConditionByGroup,ElemConnection,"
              "InitConditionByPlane,ApplyConditionByCoord,ApplyConditionByCylinder,"
              "ApplyConditionByGroup,ApplyDynaConditionByCoord,ApplyDynaConditionByLine,"
              "ApplyDynaConditionByCylinder,ApplyDynaConditionBySphere,ApplyDynaConditionByGroup,"
              "ApplyConditionByPlane,GetElemID,GetNodeID,SetJetProp,BindJetProp,SetJetBoreHoleProp,"
              "BindJetBoreHolePropByCylinder,SetNodeValue,GetNodeValue,SetElemValue,GetElemValue,"
              "ImportGrid,ExportGrid,CreateGridFromBlock,SetDynViscByCoord,SetPropByCoord,"
              "SetPropByCylinder,SetPropByGroup,SetPropByPlane,SetPropByInterCoh,SetPropByInterFri,"
              "SetSinglePropByCoord,SetSinglePropByGroup,SetSinglePropBySat,SetSinglePropByInterFri,"
              "RandomizeWidthByGroup,Solver,CalDynaBound,CalNodePressure,CalElemDischarge,"
              "CalIntSolid,CalIntPoreSp,CalPipeDischarge,CalJetConvection,SetLvRongProp,AdjustWidth");
    // The number is the lowest 32-bit integer, that is, the sign bit alone. The flag is set in the
    // same script as the call, so the call meets it on entry.
    EXPECT_EQ(engine.ErrorOf("bindingTestSetRunFlags(-2147483648); fracsp.Solver(1, 2)"),
              "Script broken by user.\r\n");
}

TEST_F(FracspObject, ArgumentTextsInCheckOrder) {
    // The cases share one engine without Strip(), and some rely on that: ElemConnection() is
    // refused because the option is off, and GetElemID finds no element. Where several values are
    // checked, the earlier ones are valid so that the intended check is reached. SetLvRongProp,
    // for instance, is refused first for a radius of 0, then for equal heights 5 and 5, then for a
    // ratio of 0.999.
    Expect({
        {"fracsp.ImportGrid()", "Usage: fracsp.ImportGrid(<FileType[, FilePath]>);\r\n"},
        {"fracsp.ImportGrid(0.5, 'a')",
         "Invalid FileType argument, should be 1, 2 or 3, or one of \"ansys\", \"gid\", \"gmsh\"\r\n"},
        {"fracsp.ImportGrid('stl', 'a')",
         "Invalid FileType argument, should be 1, 2 or 3, or one of \"ansys\", \"gid\", \"gmsh\"\r\n"},
        {"fracsp.ImportGrid(1, 2)", "invalid filename argument\r\n"},
        {"fracsp.ExportGrid(1)", "Usage: fracsp.ExportGrid(<FileType, FilePath>);\r\n"},
        {"fracsp.ElemConnection(1)", "Usage: fracsp.ElemConnection();\n"},
        {"fracsp.ElemConnection()",
         "Fail to execute element connection for fracture seepage model.\nError! Fracture seepage model "
         "option \"Config_FracSeepage\" should be opened first.\n"},
        {"fracsp.SetPropByPlane(1, 1, 1, 1, Symbol(), [0], 1)", "invalid fArrayNormal[3] argument.\n"},
        {"fracsp.SetPropByCylinder(1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 'r', 2)", "invalid fRad1 argument\r\n"},
        {"fracsp.SetPropByInterCoh(1, 1, 1, 1, 0, 'u')", "invalid fCohesionU argument\r\n"},
        {"fracsp.SetDynViscByCoord('m', 0, 1, 0, 1, 0, 1)", "invalid fVisc argument\r\n"},
        // The group texts name iGroupLow and iGroupUp, whatever the usage line calls them.
        {"fracsp.SetSinglePropByGroup('FBulk', 1, 1.5, 2)", "iGroupLow argument must be integer.\r\n"},
        {"fracsp.SetSinglePropByGroup('FBulk', 1, 1, 'u')", "iGroupUp argument must be integer.\r\n"},
        {"fracsp.SetSinglePropBySat('FBulk', 1, 0)",
         "Usage: fracsp.SetSinglePropBySat(strVName, fValue, fLowSat, fUpSat);\n"},
        {"fracsp.RandomizeWidthByGroup('uniform', 1, 1, 1, 1, 0)",
         "When randomizing width for fracture seepage, the value of \"ShapeFlag\" should only be 1 or "
         "2.\r\n"},
        {"fracsp.SetLvRongProp(0, 0, 5, 1, 1, 3)",
         "Error. When setting LvRong property, \"frad\" should be larger than 0.\r\n"},
        {"fracsp.SetLvRongProp(1, 5, 5, 1, 1, 3)",
         "Error. When setting LvRong property, \"fz1\" and \"fz2\" with same value.\r\n"},
        {"fracsp.SetLvRongProp(1, 0, 5, 0.999, 1, 3)",
         "Error. The ratio of engineering aperture and hydraulic aperture \"fWidthRatio\" should be larger "
         "than "
         "1.0.\r\n"},
        {"fracsp.SetLvRongProp('a', 0, 5, 1, 1, 3)", "invalid frad  argument\r\n"},
        {"fracsp.AdjustWidth(0, 0, 0, 0, 0, 0, 1)",
         "Error. When adjusting width, \"fAverWidth\" should be larger than 0.\r\n"},
        {"fracsp.AdjustWidth(1, 0, 0, 0, 0, 0, 1e-11)",
         "Error. When adjusting width, two input coords with same value.\r\n"},
        {"fracsp.SetElemValue(1, 'Group')",
         "Usage: fracsp.SetElemValue(<iElem, strValueName, fValue [, iflag]>);\n"},
        {"fracsp.GetElemValue(1, 'Group', 1.5)", "invalid iflag argument.\r\n"},
        {"fracsp.GetElemID(0, 0, 0)", "No available fractrue seepage element ID\r\n"},
        {"fracsp.ApplyDynaConditionByCylinder('pp', [0, 1, 1, 2], 0, 0, 0, 0, 0, 0, 'a', 1, 1)",
         "invalid fZ1 argument\r\n"},
        {"fracsp.ApplyDynaConditionBySphere('pp', [0, 1, 1, 2], 0, 'c', 0, 0, 1, 2)",
         "invalid fCx argument\r\n"},
        {"fracsp.ApplyDynaConditionByCoord('pp', [0, 1, 1, 2], 0, 0, 1, 0, 1, 0, 1)",
         "Fail to apply dynamic bound for fracture seepage.\n"},
        {"fracsp.CalPipeDischarge(0)", "Usage: fracsp.CalPipeDischarge();\n"},
    });
    // Without an import a dialog-less host imports nothing.
    EXPECT_EQ(engine.ValueOf("fracsp.ImportGrid('ansys')"), "undefined");
    // The undefined result alone would not show that the model stayed untouched.
    EXPECT_TRUE(Frac_Model().Nodes.empty());
}

TEST_F(FracspObject, KernelReceivesTheValuesOfEachFamily) {
    Strip();
    // m refers to the live model, so the checks below see what the preceding script call changed
    // without fetching it again.
    const FracSeepageModel& m = Frac_Model();
    ASSERT_EQ(m.Elems.size(), 13u);  // 4 x 1 quadrilaterals: 5 verticals, 8 horizontals
    EXPECT_EQ(engine.ValueOf("fracsp.ApplyDynaConditionBySphere('source', [0, 1, 10, 2], 5, 0, 0, 0, 2, 1)"),
              "1");
    // The size is asserted before element 0 is read, as an empty list would make the next lines
    // read out of bounds.
    ASSERT_EQ(m.DynaBoundList.size(), 1u);
    // The single number 5 after the table arrives as the first gradient component.
    EXPECT_EQ(m.DynaBoundList[0].Grad[0], 5.0);
    EXPECT_EQ(m.DynaBoundList[0].BoundType, 3);
    // The flat array [0, 1, 10, 2] is read in pairs, so four numbers give two table rows.
    EXPECT_EQ(m.DynaBoundList[0].TimeTable.size(), 2u);
    ASSERT_TRUE(engine.Run("fracsp.SetSinglePropByGroup('CWidth', 2e-4, 1, 1);"));
    EXPECT_EQ(m.Elems[0].CWidth, 2e-4);
    // A new width must also renew the coefficient: (2e-4)^2 / 12e-3 = 4e-8 / 12e-3, four times the
    // 1e-8 / 12e-3 that Strip() set for a width of 1e-4.
    EXPECT_NEAR(m.Elems[0].KCoeff, 4e-8 / 12e-3, 1e-18);
    // Script numbering starts at 1 for both the node and the value slot, so node 2, slot 6 is
    // Nodes[1], index 5 in the kernel.
    ASSERT_TRUE(engine.Run("fracsp.SetNodeValue(2, 'UserDefNodeValue', 3.5, 6);"));
    EXPECT_EQ(m.Nodes[1].UserDefNodeValue[5], 3.5);
    EXPECT_EQ(engine.ValueOf("fracsp.GetNodeValue(2, 'UserDefNodeValue', 6)"), "3.5");
    ASSERT_TRUE(engine.Run("fracsp.ElemConnection();"));
    EXPECT_TRUE(m.Pipes.empty());  // one crack: no pipe
}

TEST_F(FracspObject, PressureMonitorWritesItsHistoryRows) {
    Strip();
    // The monitor has to be registered before the solve, whose steps produce the rows.
    ASSERT_TRUE(
        engine.Run("dyna.Set('HistFile_Out 1'); dyna.Set('Monitor_Iter 5');"
                   "dyna.Monitor('fracsp', 'sc_pp', 0.5, 0, 0); dyna.Solve(20);"));
    ASSERT_EQ(MonitorTable.size(), 1u);
    const auto rows = ReadRows((folder / "Result" / "MonitorInfo.dat").string());
    // One header row and a row at each fifth of 20 iterations make 1 + 20 / 5 = 5.
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"iter", "time_now", "sc_pp"}));
    // x = 0.5 is a grid node, as four blocks over a length of 1 put nodes 0.25 apart, so the
    // monitor and this query can refer to the same point.
    const std::string now = engine.ValueOf("fracsp.GetNodeValue(fracsp.GetNodeID(0.5, 0, 0), 'FracP')");
    EXPECT_EQ(rows.back()[0], "20");
    // The history holds numbers as text, hence a relative tolerance, with a small absolute part
    // for values near 0.
    EXPECT_NEAR(std::stod(rows.back()[2]), std::stod(now), 1e-9 * std::abs(std::stod(now)) + 1e-12);
    // Without this, a solve that moved no fluid would pass by comparing 0 with 0.
    EXPECT_GT(std::stod(now), 0.0);
}

TEST_F(FracspObject, TheHostModelShowsTheNetworkAfterTheBlocks) {
    ASSERT_TRUE(
        engine.Run("dyna.Set('Config_FracSeepage 1'); kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);"
                   "fracsp.CreateGridFromBlock(1);"));
    const DemV::ZOzi& model = engine.m_document.m_dem;
    // Two cubes have 2 x 6 = 12 faces, and the one they share counts once, which leaves 11.
    ASSERT_EQ(Frac_Model().Elems.size(), 11u);
    ASSERT_EQ(model.m_aElems.size(), 2u + 11u);
    // Block elements take indices 0 and 1, so the network run starts at index 2.
    EXPECT_EQ(kelmor::Host_Run_First(kelmor::RunFracSeepage), 2u);
    // The two blocks have 3 x 2 x 2 = 12 nodes, and the network nodes are added to them instead of
    // being merged.
    ASSERT_EQ(model.m_aNodes.size(), 12u + Frac_Model().Nodes.size());
    // The first network element's nodes are the network's nodes after the block nodes.
    auto* elem = dynamic_cast<DemV::CElem*>(model.m_aElems[2]);
    // The cast gives null for another element type, so this must stop the test before the pointer
    // is used.
    ASSERT_NE(elem, nullptr);
    ASSERT_EQ(elem->GetNodeCount(), 4u);
    for (unsigned k = 0; k < 4; ++k) {
        // Host and network number their nodes separately, so the corners are compared by
        // coordinates, in the same corner order. NodeID indexes the network's list directly, from
        // 0, unlike the numbers used in scripts.
        const real3<double>& p = model.m_aNodes[elem->GetNode(static_cast<int>(k))];
        const double* c = Frac_Model().Nodes[static_cast<std::size_t>(Frac_Model().Elems[0].NodeID[k])].Coord;
        EXPECT_EQ(p.x, c[0]);
        EXPECT_EQ(p.y, c[1]);
        EXPECT_EQ(p.z, c[2]);
    }
}

}  // namespace
