// Argument checks of every method family: wrong kinds, non-integers where integers are due,
// wrong counts (usage lines) and the kernel's refusals, each with its exact text, in the
// order in which the arguments are checked.
#include <string>
#include <vector>

#include "binding_engine.h"

namespace {

// The unnamed namespace keeps this type local, so another test file can define its own Case. The
// pointers only refer to their texts, which must live until the Expect call has returned.
struct Case {
    const char* expression;
    const char* expected;
};

// No test here builds a model, and the last one depends on that, since its expected text quotes a
// count of 0 elements.
class MethodChecks : public BindingTest {
protected:
    // The whole text is compared, line ending included. The endings differ between methods (\r\n,
    // \n or none), so a tidied message fails here even if its words are the same.
    void Expect(const std::vector<Case>& cases) {
        for (const Case& c : cases) EXPECT_EQ(engine.ErrorOf(c.expression), c.expected) << c.expression;
    }
};

// One text serves both a number outside 1-7 and an unknown format name. A value that is neither
// number nor text gets a different, shorter message.
const char* const kImportTypeRange =
    "Invalid FileType argument, should be 1-7, or one of \"patran\", \"ansys\", \"flac3d\", \"gid\", "
    "\"ABAQUS\", "
    "\"Midas\" or \"Gmsh\"\r\n";

// This covers two finite numbers whose product is not: 1e300 times 1e300 would be 1e600, far above
// the largest double of about 1.8e308. A single infinite argument is caught earlier, with a text
// that names it.
const char* const kScaleNotFinite =
    "\"fTimeStep\" and \"fSafetyFactor\" should be finite numbers whose product times 1.5 is finite.\r\n";

// The SuperCal rows show that the order of checking is not the order of the arguments. With 2.5 as
// IfLargerThan and 'b' as SettedKeyValue the text names SettedKeyValue, so the real numbers are
// checked before the integers. With HistNo 1.5 and IfLargerThan 2 it names HistNo, so the choice
// of 0 or 1 is checked last.
TEST_F(MethodChecks, CalculationCommands) {
    // An integer argument must be a whole number within the integer range: 1.5, 3e10 (a 32-bit
    // integer ends at 2147483647) and the text '3' share one message. A Symbol cannot be turned
    // into a number at all and gets another message, without a line ending. Infinity counts as a
    // number, so it passes the check of kind and is stopped by the separate check for finite
    // values.
    Expect({
        {"dyna.Solve(1.5)", "nSteps argument must be integer.\r\n"},
        {"dyna.Solve(3e10)", "nSteps argument must be integer.\r\n"},
        {"dyna.Solve('3')", "nSteps argument must be integer.\r\n"},
        {"dyna.Solve(Symbol())", "invalid nSteps argument."},
        // A list whose string form the engine refuses raises the argument's own text.
        {"kelmor.SetModelByPlaneAndGroup('linear', Symbol(), [0,0,1], 1, 2)",
         "invalid fArrayOrigin[3] argument.\n"},
        {"dyna.Solve(1, 2)", "Usage: dyna.Solve();\nUsage: dyna.Solve(nSteps);\n"},
        {"dyna.DynaCycle('1.0')", "invalid fTime argument\r\n"},
        {"dyna.DynaCycle()", "Usage: dyna.DynaCycle(fTime);\n"},
        {"dyna.Set(5)", "Invalid cmd argument\r\n"},
        {"dyna.Set()", "Usage: dyna.Set(<string>);\r\n"},
        {"dyna.GetValue('Total_Block_Num', 1.5)", "iflag argument must be integer.\r\n"},
        {"dyna.GetValue(1)", "Invalid cmd argument\r\n"},
        {"dyna.GetValue('a', 1, 2)", "Usage: dyna.GetValue(string[,iflag]);\r\n"},
        {"dyna.SuperCal(100, 1000, 1e-5, 1, 2, 0.5)",
         "Invalid IfLargerThan argument, should be one of 0, 1\r\n"},
        {"dyna.SuperCal(100, 1000, 1e-5, 1.5, 2, 0.5)", "HistNo argument must be integer.\r\n"},
        {"dyna.SuperCal(100, 1000, 'a', 1, 2, 'b')", "invalid UnBalRatio argument\r\n"},
        {"dyna.SuperCal(100, 1000, 1e-5, 1, 2.5, 'b')", "invalid SettedKeyValue argument\r\n"},
        {"dyna.SuperCal(1, 2, 3, 4, 5)",
         "Usage: dyna.SuperCal(MinIter,MaxIter,  UnBalRatio, HistNo, IfLargerThan, SettedKeyValue);\n"},
        {"dyna.TimeStepCorrect(0)", "\"fCoeff\" for time step correction should be larger than 0.\r\n"},
        {"dyna.TimeStepCorrect('a')", "invalid fCoeff argument\r\n"},
        {"dyna.TimeStepCorrect(Infinity)",
         "Error! fCoeff should be a finite number; now it is inf. Nothing was changed.\r\n"},
        {"dyna.ScaleTimeStep(1e-5, 0.8, 3)",
         "\"nType\" should only be 1 (scale density) or 2 (scale modulus).\r\n"},
        {"dyna.ScaleTimeStep(1e-5, 0.8, 1.5)", "invalid nType argument.\r\n"},
        {"dyna.ScaleTimeStep(0)", "\"fTimeStep\" should be larger than 0.0.\r\n"},
        {"dyna.ScaleTimeStep(1e-5, 0)", "\"fSafetyFactor\" should be larger than 0.0.\r\n"},
        {"dyna.ScaleTimeStep(Infinity)",
         "Error! fTimeStep should be a finite number; now it is inf. Nothing was changed.\r\n"},
        {"dyna.ScaleTimeStep(1e-5, Infinity, 2)",
         "Error! fSafetyFactor should be a finite number; now it is inf. Nothing was changed.\r\n"},
        {"dyna.ScaleTimeStep(1e300, 1e300)", kScaleNotFinite},
        {"dyna.ScaleTimeStep()", "Usage: dyna.ScaleTimeStep( <fTimeStep [, fSafetyFactor [, nType] ]>);\n"},
        {"dyna.BeforeCal(1)", "Usage: dyna.BeforeCal(<>);\r\n"},
        {"dyna.Solver(1)", "Usage: dyna.Solver(<>);\r\n"},
        {"dyna.Clear(1)", "Usage: dyna.Clear();\r\n"},
        {"dyna.Restore(5)", "Invalid filename argument.\r\n"},
        {"dyna.Restore()", "Usage: dyna.Restore(filename);\n"},
        {"dyna.Save(5)", "Invalid strModelName argument.\r\n"},
        {"dyna.SolveFos(100, 1.5, 0.1, [0,0,0], 'a.sav')", "totalstage argument must be integer.\r\n"},
        {"dyna.SolveFos(100, 10, 0.1, [0,0,0], 5)", "Invalid strModelName argument.\r\n"},
        {"dyna.SolveFosByCriDisp(100, 'd', [0,0,0], 'a.sav')", "invalid displimit argument\r\n"},
        {"dyna.SolveFosByCriDisp(100, 0.1, [0,0,0])",
         "Usage: dyna.SolveFosByCriDisp(TotalStepForLoop, displimit, coord[3],save_filename );\n"},
        // The kernel's refusals become the method's failure text.
        {"dyna.Set('Output_Interval')",
         "Fail to run dyna.Set(<>);\r\nA global setting must hold the two parts \"keyword\" and \"value\", "
         "now it is: Output_Interval\n"},
        {"dyna.GetValue('No_Such_Setting')",
         "Failed to get parameter.\r\nThere is no global value named No_Such_Setting to get! Please "
         "check!\nNearest accepted names: Config_Heat, If_Cal_Link, SK_ActT, SK_HeatQ, Monitor_Iter, "
         "Moniter_Iter, UnBalance_Ratio, Time_Step (161 names in all; docs/scripting.md lists them)\n"},
    });
    // Leaving out iflag must mean the same as 1. The strict comparison runs inside the script, so
    // the two results must agree in type as well as in value, and only the text "true" comes back.
    EXPECT_EQ(engine.ValueOf("dyna.GetValue('Total_Block_Num') === dyna.GetValue('Total_Block_Num', 1)"),
              "true");
}

// The first part holds for two script objects that both offer ImportGrid, the second for the
// generators of kelmor.
TEST_F(MethodChecks, GridCommands) {
    // The two objects must answer alike, and the object's name in the usage line is the only
    // difference allowed.
    for (const char* object : {"dyna", "kelmor"}) {
        // The copy into a string lets the rows join texts with +, which two plain character
        // pointers could not do.
        const std::string o = object;
        // The numbers 0 and 8 lie just outside the range on either side. For 'nastran' the type is
        // refused without a word about the file, and true is not read as type 1. The joined texts
        // are temporaries that last until this call ends, so the rows must stay inside it.
        Expect({
            {(o + ".ImportGrid()").c_str(),
             ("Usage: " + o + ".ImportGrid(FileType[, FilePath]);\r\n").c_str()},
            {(o + ".ImportGrid(0)").c_str(), kImportTypeRange},
            {(o + ".ImportGrid(8)").c_str(), kImportTypeRange},
            {(o + ".ImportGrid('nastran', 'a.dat')").c_str(), kImportTypeRange},
            {(o + ".ImportGrid(true)").c_str(), "Invalid FileType argument\r\n"},
            {(o + ".ImportGrid(1, 5)").c_str(), "invalid filename argument\r\n"},
        });
    }
    // The first rows fail on the kind or the count of arguments and name the argument. The last
    // four pass those checks and are refused for their values, with "Fail to generate" in front.
    // The values sit at or just past the limits: a length of 0, 2 divisions around the circle
    // where 3 are needed, 0 cells along x, and an outer radius of 1 inside an inner radius of 2.
    Expect({
        {"kelmor.GenBrick2D(10, 5, 10.5, 5, 1)", "invalid iNoX argument.\r\n"},
        {"kelmor.GenBrick2D(10, '5', 10, 5, 1)", "invalid fLengthY argument\r\n"},
        {"kelmor.GenBrick2D(10, 5, 10, 5)",
         "Usage: kelmor.GenBrick2D(<fLengthX, fLengthY, iNoX, iNoY, iGroup>);\n"},
        {"kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 'g')", "invalid iGroup argument.\r\n"},
        {"kelmor.GenCylinder(0, 1, 1, 1, 4, 1)",
         "Usage: kelmor.GenCylinder(<fRadIn, fRadOut, fHeight, iNoRad, iNoCir, iNoH, iGroup>);\n"},
        {"kelmor.GenBrick2D(0, 5, 10, 5, 1)",
         "Fail to generate brick 2d.\r\n \"LengthX\" and \"fLengthY\" in Brick2D should be greater than "
         "zero, please check.\n"},
        {"kelmor.GenCircle(1, 2, 4, 2, 1)",
         "Fail to generate circle.\r\n\"iNoCir\" in Circle should be greater than or equal 3, please "
         "check.\n"},
        {"kelmor.GenBrick3D(1, 1, 1, 0, 1, 1, 1)",
         "Fail to generate brick 3d.\r\n\"iNoX\", \"iNoY\", \"iNoZ\" and \"iGroup\"in Brick3D should be "
         "greater than zero, please check.\n"},
        {"kelmor.GenCylinder(2, 1, 1, 1, 4, 1, 1)",
         "Fail to generate cylinder.\r\n\"fRadOut\" in Circle should be greater than zero and \"fRadIn\", "
         "please "
         "check.\n"},
    });
}

// The model name is the argument most rows turn on, and a name that is no text gets a shorter
// message than a text that is not in the list.
TEST_F(MethodChecks, ElementModels) {
    // The list of accepted names is part of the message, in this order and spelling. Adding or
    // renaming a model changes the text, and this constant must follow it.
    const char* const choice =
        "Invalid strModelName argument. You can choose "
        "\"none\",\"linear\",\"DP\",\"MC\",\"SoftenMC\",\"burger\","
        "\"FEP\",\"Joint\",\"TransIso\",\"Landau\",\"JWL\",\"SRSoftenMC\",\"Air\",\"TransJoint\",\"HJC\","
        "\"JH2\",\"TCK\",\"KUS\","
        "\"Young\",\"MR\",\"SJRock\",\"SatRock\",\"Custom\";\r\n";
    // The list is followed by the name given.
    const std::string elastic = choice + std::string("Now it is \"elastic\".\r\n");
    // Names are not trimmed: ' MC' is refused although 'MC' is valid, and the message repeats it
    // with its blank. These strings are named locals because the rows keep only pointers into
    // them.
    const std::string spaced = choice + std::string("Now it is \" MC\".\r\n");
    // Used for SetModelByTable once its table name is a proper text; with 5 as the table name the
    // complaint is about the table instead.
    const std::string xx = choice + std::string("Now it is \"XX\".\r\n");
    // The place of the name check differs by method. SetModel('elastic', 2.5) complains about the
    // name before the group, while SetModelByTable('XX', 5) complains about the table name before
    // the model name. In the cylinder rows the second coordinate is x1 and the fifth is z0, which
    // shows that the coordinates come in pairs, low and high for each axis.
    Expect({
        {"kelmor.SetModel('MC', 1, 2, 3)",
         "Usage: kelmor.SetModel(strModelName); kelmor.SetModel(strModelName, iGroup); "
         "kelmor.SetModel(strModelName, iGroupLow, iGroupUp);// case insensitive.\n"},
        {"kelmor.SetModel('MC', 2.5)", "iGroup argument must be integer.\r\n"},
        {"kelmor.SetModel('MC', 1, 'a')", "iGroupUp argument must be integer.\r\n"},
        {"kelmor.SetModel(3)", "Invalid strModelName argument.\r\n"},
        {"kelmor.SetModel('elastic')", elastic.c_str()},
        {"kelmor.SetModel(' MC')", spaced.c_str()},
        {"kelmor.SetModel('elastic', 2.5)", elastic.c_str()},
        {"kelmor.SetModelByPlaneAndGroup('MC', [0,0,0], [0,0,1], 1, 'a')", "invalid iGroupUp argument.\r\n"},
        {"kelmor.SetModelByCylinder('MC', 0, 'a', 0, 0, 0, 1, 1, 2)", "invalid x1 argument\r\n"},
        {"kelmor.SetModelByCylinder('MC', 0, 0, 0, 0, 'a', 1, 1, 2)", "invalid z0 argument\r\n"},
        {"kelmor.SetModelByCoord('MC', 0, 1, 0, 1, 0)",
         "Usage: kelmor.SetModelByCoord(strModelName, x0, x1, y0, y1, z0, z1);//case insensitive.\n"},
        {"kelmor.SetModelByGroupAndCoord('DP', 1.5, 1, 0, 1, 0, 1, 0, 1)",
         "iGroupLow argument must be integer.\r\n"},
        {"kelmor.SetModelByGroupAndCoord('DP', 1, 2, 0, 1, 0, 1, 0, 'z')", "invalid fz1 argument\r\n"},
        {"kelmor.SetModelByTable('MC', 5)", "Invalid strTableName argument.\r\n"},
        {"kelmor.SetModelByTable('XX', 5)", "Invalid strTableName argument.\r\n"},
        {"kelmor.SetModelByTable('XX', 't')", xx.c_str()},
    });
}

// Covers the direct, region, stratum and random forms of setting materials. The row for a file
// that does not exist is the only one to get as far as opening it.
TEST_F(MethodChecks, BasicMaterials) {
    // Numbers given as text, such as '3e10', are refused even though they could be read. Property
    // names are case sensitive here: 'Cohesion' and 'Young' are turned down with a list in lower
    // case, and with 'Young' and 'gauss' both wrong the property is named first. For
    // SetMatByStratum, an nDiv of 0 is refused before the group bounds 3 and 1 or the file
    // 'layers.txt' are complained about.
    Expect({
        {"kelmor.SetMat(2500, '3e10', 0.25, 3e6, 1e6, 40, 10)", "invalid young argument\r\n"},
        {"kelmor.SetMat(2500, 3e10, 0.25, 3e6, 1e6, 40)",
         "Usage: kelmor.SetMat(density, young, poisson, cohesion, tension, friction, dilation, <iGroup, "
         "<iGroup2>>);\n"},
        {"kelmor.SetMat(2500, 3e10, 0.25, 3e6, 1e6, 40, 10, 1.5)", "invalid iGroup argument.\r\n"},
        {"kelmor.SetMat(2500, 3e10, 0.25, 3e6, 1e6, 40, 10, 1, 'b')", "invalid iGroupUp argument.\r\n"},
        {"kelmor.SetMatByGroup(1, 2, 3, 4, 5, 6, 'd', 1)", "invalid dilation argument\r\n"},
        {"kelmor.SetMatByCylinder(1, 2, 3, 4, 5, 6, 7, 0, 'a', 0, 0, 0, 1, 1, 2)", "invalid x1 argument\r\n"},
        {"kelmor.SetMatByPorePAndGroup(1, 2, 3, 4, 5, 6, 7, 'p', 0, 1, 1)", "invalid PorePLow argument\r\n"},
        {"kelmor.SetKGMat(5e9, 3e9, 1.5)", "invalid iGroupLow argument.\r\n"},
        {"kelmor.SetKGMat(5e9, '3e9', 1)", "invalid G argument\r\n"},
        {"kelmor.SetMatByStratum(5)", "invalid strFileName argument\r\n"},
        {"kelmor.SetMatByStratum('layers.txt', 3, 1, 0)", "\"nDiv\" should be between 1-100.\n"},
        {"kelmor.SetMatByStratum('layers.txt', 1.5)", "invalid iGroup argument.\r\n"},
        {"kelmor.SetMatByStratum('a', 1, 2, 3, 4)",
         "Usage: kelmor.SetMatByStratum(<[strFileName [,iGrpL [, iGrpU [, nDiv]] ]]>);\n"},
        {"kelmor.RandomizeMatByGroup('Cohesion', 0.8, 1.2, 1)",
         "Invalid strProperty argument. choose \"cohesion\",\"tension\",\"friction\",\"dilation\";\r\n"},
        {"kelmor.RandomizeMatByGroup('cohesion', 0.8, 1.2, 1.5)", "invalid iGroupLow argument.\r\n"},
        {"kelmor.AdvRandomizeMatByGroup('young', 5, 3e10, 1e9, 1)", "Invalid strProperty argument.\r\n"},
        {"kelmor.AdvRandomizeMatByGroup('young', 'gauss', 3e10, 1e9, 1)",
         "Invalid strDistribution argument. choose \"uniform\",\"normal\",\"weibull\";\r\n"},
        {"kelmor.AdvRandomizeMatByGroup('Young', 'gauss', 1, 2, 1)",
         "Invalid strProperty argument. choose \"density\",\"young\",\"poisson\",\"cohesion\",\"tension\","
         "\"friction\",\"dilation\";\r\n"},
        {"kelmor.AdvRandomizeMatByCoord('young', 'normal', 1, 2, 0, 1, 0, 1, 0, 'z')",
         "invalid z1 argument\r\n"},
        {"kelmor.SetMatByStratum('no_such_stratum_file.txt')",
         "Fail to run \"kelmor.SetMatByStratum();\".\nCouldn't open file \"no_such_stratum_file.txt\", "
         "please check!\n"},
    });
}

// Covers fixing, freeing and reaction forces, whose direction argument follows the same rules
// throughout.
TEST_F(MethodChecks, VelocityFixing) {
    // The order of the letters counts: 'xz' and 'yx' are refused while 'zx' and 'xy' are in the
    // list. Case counts too, so 'X' fails.
    const char* const direction =
        "Error. The direction could only be \"x\", \"y\", \"z\", \"xy\", \"yz\", \"zx\", \"xyz\". \r\n";
    // The kinds of all arguments are checked before the direction is compared with the list, which
    // is why 'xz' and 'w' can stand in rows that expect another message. Within the kinds, texts
    // come before numbers: with value 'a' and region 2 the region is named, although the value
    // stands before it. FixVBySel does the same, naming the bad value 'v' before the flag 2 that
    // is out of range.
    Expect({
        {"kelmor.FixV('xz', 0, 'y', 0, 1)", direction},
        {"kelmor.FixV('X', 0, 'y', 0, 1)", direction},
        {"kelmor.FixV(1, 0, 'y', 0, 1)",
         "Invalid strDirection argument, you can select from x, y, z, xy, yz, zx, xyz;\r\n"},
        {"kelmor.FixV('xz', 'a', 2, 0, 1)", "Invalid strRegionDir argument, you can select from x,y,z;\r\n"},
        {"kelmor.FixV('xz', 'a', 'y', 0, 1)", "invalid value argument;\r\n"},
        {"kelmor.FixV('x', 0, 'y', 0)",
         "Usage: kelmor.FixV(strDirection, value, strRegionDir, fLow, fUp);\r\n"},
        {"kelmor.FixVBySel(2, 0, 0, 0, 0, 0)", "xFlag should only be -1, 0, or 1.\r\n"},
        {"kelmor.FixVBySel(1.5, 0, 0, 0, 0, 0)", "invalid xFlag argument.\r\n"},
        {"kelmor.FixVBySel(2, 0, 0, 'v', 0, 0)", "invalid xVluae argument;\r\n"},
        {"kelmor.FixVAuto(1, 2)", "Usage: kelmor.FixVAuto([fTol]);\r\n"},
        {"kelmor.FixVAuto('t')", "invalid fTol argument;\r\n"},
        {"kelmor.FixVByCylinder('x', 0, 0, 'a', 0, 0, 0, 0, 1, 2)", "invalid x1 argument\r\n"},
        {"kelmor.FixVByCylinder('x', 0, 0, 0, 0, 'a', 0, 0, 1, 2)", "invalid y1 argument\r\n"},
        {"kelmor.FixVByGroupInterface('x', 0, 1.5, 1)", "iGroup1 argument must be integer.\r\n"},
        {"kelmor.FixVByGroupInterface('w', 0, 1, Symbol())", "invalid iGroup2 argument.\r\n"},
        {"kelmor.FixVByPlane('w', 0, [0,0,0], [0,0,1], 't')", "invalid fTolerance argument\r\n"},
        {"kelmor.FreeVByCoord('yx', 0, 1, 0, 1, 0, 1)", direction},
        {"kelmor.ApplyReactForceByCoord('w', 0, 1, 0, 1, 0, 1)", direction},
        {"kelmor.ApplyReactForceByCoord('w', 0, 1, 0, 1, 0)",
         "Usage: kelmor.ApplyReactForceByCoord(strDirection, x0, x1, y0, y1, z0, z1);\r\n"},
    });
}

// The Apply and Init methods accept different condition names: 'force' passes in the Apply rows
// and is refused by InitConditionByCoord, whose list has "fpp", "displace" and the stresses
// instead.
TEST_F(MethodChecks, StaticAndInitialConditions) {
    // A valid gradient of nine zeros, so that the argument under test is what gets refused and not
    // this list.
    const std::string grad = "[0,0,0,0,0,0,0,0,0]";
    // The last argument must be a real boolean, so 1 is refused where false would pass. The row
    // with both 'z' and 1 names z1, so the coordinates are checked first. A group of 1.5 and a
    // Symbol get different texts, as in the step counts of the calculation commands. The joined
    // expressions are temporaries and live only until this call ends.
    Expect({
        {("kelmor.ApplyConditionByCoord('pressure', [0,0,-1], " + grad + ", 0, 10, 0, 10, 9, 10, false)")
             .c_str(),
         "Invalid strCondition argument. choose \"velocity\",\"force\",\"face_force\";\r\n"},
        {("kelmor.ApplyConditionByCoord(5, [0,0,-1], " + grad + ", 0, 10, 0, 10, 9, 10, false)").c_str(),
         "Invalid strCondition argument.\r\n"},
        {("kelmor.ApplyConditionByCoord('velocity', [0,0,-1], " + grad + ", 0, 10, 0, 10, 9, 10, 1)").c_str(),
         "invalid bIfNormal argument.\r\n"},
        {("kelmor.ApplyConditionByCoord('velocity', [0,0,-1], " + grad + ", 0, 10, 0, 10, 9, 'z', 1)")
             .c_str(),
         "invalid z1 argument\r\n"},
        {("kelmor.InitConditionByCoord('force', [0,0,0], " + grad + ", 0, 1, 0, 1, 0, 1)").c_str(),
         "Invalid strCondition argument. choose "
         "\"velocity\",\"fpp\",\"displace\",\"stress\",\"tstress\";\r\n"},
        {("kelmor.InitConditionByCoord(1, [0,0,0], " + grad + ", 0, 1, 0, 1, 0, 1)").c_str(),
         "Invalid strCondition argument\r\n"},
        {("kelmor.ApplyConditionByGroupAndCoord('force', [0,0,0], " + grad +
          ", 1.5, 2, 0, 1, 0, 1, 0, 1, false)")
             .c_str(),
         "GroupL argument must be integer.\r\n"},
        {("kelmor.ApplyConditionByGroupAndCoord('force', [0,0,0], " + grad +
          ", Symbol(), 2, 0, 1, 0, 1, 0, 1, false)")
             .c_str(),
         "invalid GroupL argument."},
        {("kelmor.ApplyConditionByCylinder('force', [0,0,0], " + grad + ", 0, 'a', 0, 0, 0, 1, 0, 1, false)")
             .c_str(),
         "invalid x1 argument\r\n"},
        {("kelmor.ApplyConditionBySphere('force', [0,0,0], " + grad + ", 0, 0, 0, 'r', 1, false)").c_str(),
         "invalid frad1 argument\r\n"},
        {"kelmor.ApplyGravity(1)", "Usage: kelmor.ApplyGravity();\n"},
        {("kelmor.InitConditionByGroup('stress', [-1e6,-1e6,-2e6], " + grad + ", 1, 3.5)").c_str(),
         "iGroupUp argument must be integer.\r\n"},
        {"kelmor.InitConditionBySel('stress', [0,0,0])",
         "Usage: kelmor.InitConditionBySel(<strCondition, fArrayVar[3], fArrayGrad[9]>);\n"},
    });
}

// The getters and setters take their numbers from the script as they are, so each method must
// refuse a bad number before it is used as an index.
TEST_F(MethodChecks, IdsAndValues) {
    // Zero is treated differently for nodes and elements. Node 0 fails the argument check as not
    // positive, while element 0 passes it, only -1 being caught there, and is then refused with
    // the range of the model. That text quotes the element count, so the last row holds only while
    // no elements exist.
    Expect({
        {"kelmor.GetNodeValue(0, 'Mass')", "inode argument must be positive.\r\n"},
        {"kelmor.GetNodeValue(1, 'Mass', 1, 2)",
         "Usage: kelmor.GetNodeValue(inode,msValueName[,iflag]);\r\n"},
        {"kelmor.GetNodeValue(1, 5)", "Invalid msValueName argument\r\n"},
        {"kelmor.GetElemValue(2.5, 'Volume')", "ispring argument must be integer.\r\n"},
        {"kelmor.GetElemValue(-1, 'Volume')", "ielem argument must be positive.\r\n"},
        {"kelmor.GetElemValue(1, 'Volume', 1.5)", "iflag argument must be integer.\r\n"},
        {"kelmor.GetElemFaceValue(1, 1.5, 'NodeLocalID')", "iface argument must be integer.\r\n"},
        {"kelmor.SetElemValue(-1, 'Young', 1)", "ielem argument must be positive.\r\n"},
        {"kelmor.SetElemValue(1, 'Young', 'x')", "invalid fValue argument\r\n"},
        {"kelmor.SetNodeValue(1, 'Mass', 1, 2.5)", "iflag argument must be integer.\r\n"},
        {"kelmor.GetElemID(1, 2)", "Usage: kelmor.GetElemID(xcoord,ycoord,zcoord);\r\n"},
        {"kelmor.GetNodeID(1, 'y', 2)", "invalid ycoord argument\r\n"},
        {"kelmor.GetFaceID(1.5, 0, 0, 0)", "ElementID argument must be integer.\r\n"},
        // The kernel refuses element 0 and an unknown name.
        {"kelmor.GetElemValue(0, 'Volume')",
         "Failed to get parameter.\r\nError! The element number 0 is larger than the number of elements (0) "
         "or smaller than 1! Please check!\n"},
    });
}

}  // namespace
