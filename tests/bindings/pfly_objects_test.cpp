// The fasmor plug-in's `pfly` object in a running engine: what its methods hand to the kernel
// (ordered heights and groups, default shape, flags, the drag-table path without a dialog) and
// the refusals that leave the kernel untouched.
#include <filesystem>
#include <fstream>
#include <string>

#include "binding_engine.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/flight_setup.h"

namespace {

// Calls the plug-in's methods from scripts and compares the kernel's target lists, balls and
// flight settings with the arguments. One test follows accepted calls through to the stored
// values; the other provokes errors and then confirms that the target count and air density are
// what they were before.
class PflyObjects : public BindingTest {};

TEST_F(PflyObjects, ArgumentsReachTheKernelOrdered) {
    // Sizes are taken first and compared as differences, so plates already in the lists do not
    // matter.
    const std::size_t targets = PeneTargetPlates.size(), glue = GlueTargetPlates.size();
    ASSERT_TRUE(engine.Run("pfly.CrtPeneTarget(1, 2, 3, 4, 5, 2); pfly.CrtGlueTarget(0, 0, 0, 1, 9, 8);"));
    ASSERT_EQ(PeneTargetPlates.size(), targets + 1);
    const PeneTargetPlate& t = PeneTargetPlates.back();
    EXPECT_EQ(t.Center[2], 3.0);
    EXPECT_EQ(t.Rad, 4.0);
    // The heights were passed as 5, 2 and are stored low end first.
    EXPECT_EQ(t.HLow, 2.0);
    EXPECT_EQ(t.HUp, 5.0);
    ASSERT_EQ(GlueTargetPlates.size(), glue + 1);
    EXPECT_EQ(GlueTargetPlates.back().HLow, 8.0);

    // The groups 7, 3 must be ordered to 3..7 to reach the ball of group 3; the ball of group 9
    // stays outside and keeps shape -1 until FragShapeCorrect gives it 4.
    ASSERT_TRUE(
        engine.Run("sabulo.SingleCreate(3, 2, 0.1, 0, 1, 0); sabulo.SingleCreate(9, 2, 0.1, 1, 1, 0);"
                   "pfly.SetShapePara(2, 0.01, 0.001, 0.0003, 7, 3);"));
    ASSERT_EQ(Balls.size(), 2u);
    EXPECT_EQ(Balls[0].Cold().ShapeType, 2);
    EXPECT_EQ(Balls[0].Cold().WindwardArea, 0.0003);
    EXPECT_EQ(Balls[1].Cold().ShapeType, -1);
    ASSERT_TRUE(engine.Run("pfly.FragShapeCorrect(1, 1, 1);"));
    EXPECT_EQ(Balls[1].Cold().ShapeType, 4);

    ASSERT_TRUE(engine.Run("pfly.SetFlyPara(1.29, 0.25, 2, 340);"));
    EXPECT_EQ(Fly_Air_Density, 1.29);
    EXPECT_EQ(Fly_Ground_Height, 0.25);
    EXPECT_EQ(Fly_Drag_Type, 2);
    EXPECT_EQ(Fly_Drag_Para, 340.0);
    const std::filesystem::path table = std::filesystem::temp_directory_path() / "pfly_drag_table.txt";
    // The temporary stream closes at the end of this statement, so the table is on disk before the
    // script reads it. Its first line is the number of rows that follow.
    std::ofstream(table) << "2\n100 0.5\n200 0.7\n";
    // With drag type 4 the last argument is a file name, where type 2 above took a number.
    ASSERT_TRUE(engine.Run("pfly.SetFlyPara(1.2, 0, 4, '" + table.string() + "');"));
    EXPECT_EQ(Fly_Drag_Type, 4);
    ASSERT_EQ(Fly_Drag_Table.size(), 2u);
    EXPECT_EQ(Fly_Drag_Table[1].Coeff, 0.7);
    std::filesystem::remove(table);
}

TEST_F(PflyObjects, RefusalsChangeNothingAndCountsRaiseUsage) {
    const std::size_t targets = PeneTargetPlates.size();
    const double density = Fly_Air_Density;
    EXPECT_EQ(engine.ErrorOf("pfly.CrtPeneTarget(0, 0, 0, -1, 1, 2)"),
              "\"frad\" should be larger than 0.0.\r\n");
    EXPECT_EQ(engine.ErrorOf("pfly.SetFlyPara(0, 0, 9, 1)"), "\"fDensity\" should be larger than 0.0.\r\n");
    // The density of 3 is acceptable here and in the next call, so the density check below would
    // expose a value stored before the last argument was refused.
    EXPECT_EQ(engine.ErrorOf("pfly.SetFlyPara(3, 0, 4, 0.5)"), "invalid filename argument\r\n");
    EXPECT_EQ(engine.ErrorOf("pfly.SetFlyPara(3, 0, 2, 'x')"), "invalid fGenPara argument\r\n");
    EXPECT_EQ(PeneTargetPlates.size(), targets);
    EXPECT_EQ(Fly_Air_Density, density);
    // The two end points go together: three or five arguments fit the usage, four do not.
    EXPECT_EQ(
        engine.ErrorOf("pfly.CalShellMass(7800, 1, 1, [0,0,0])"),
        "Usage: pfly.CalShellMass( <fShellDens, iShellGrpL, iShellGrpU [, afEnd1[3], afEnd2[3]]  > );\r\n");
    EXPECT_EQ(engine.ErrorOf("pfly.CalChargeRatio(0.2, 5)"), "\"pfly.CalChargeRatio();\" run error.\r\n");
    EXPECT_EQ(
        engine.ErrorOf("pfly.ExportGroundTargetInfo(78, [10, -10], [-10, 10], [20, 20], [0.5, 0.5], 1, 2)"),
        "Error. Two components of \"fTargetB[2]\" are the same.\r\n");
    EXPECT_EQ(engine.ErrorOf("pfly.ExportGroundTargetInfo(78, [10, -10], [-10, 10], [20], [0, 1], 1, 2)"),
              "Error. The component of \"divno\" should be larger than 0.\r\n");
}

}  // namespace
