// Groups, interface creation, interface models and interface materials: the argument checks of
// each family, in the order of checking, and what the calls change in the kernel.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "binding_engine.h"
#include "kernel/contacts/interfaces.h"

namespace {

// One script call and the text it must raise. The fields are bare pointers that own nothing, so a
// text built at run time has to outlive the Expect call that reads it.
struct Case {
    const char* expression;
    // Compared whole, line end included: a refused number mostly ends in "\r\n", a refused array
    // in "\n" alone, so a changed line end fails the row.
    const char* expected;
};

// Shared ground of the tests below: it runs script calls through the engine of the base fixture
// and reads the kernel back through script getters. It builds no model of its own, so the tests
// that need elements call Stack first.
class KelmorJoints : public BindingTest {
protected:
    // Runs the rows in order on one engine, so whatever a row changes is still there for the next.
    // EXPECT_EQ does not stop at a failure: the rest of the table still runs, and the expression
    // is printed to tell the rows apart.
    void Expect(const std::vector<Case>& cases) {
        for (const Case& c : cases) EXPECT_EQ(engine.ErrorOf(c.expression), c.expected) << c.expression;
    }
    // Shorthand for reading a script expression as text. The tests compare numbers in this form
    // too, as in "1,2,1,1".
    std::string Value(const std::string& expression) { return engine.ValueOf(expression); }
    // n unit cubes stacked along z, all in group 1.
    void Stack(int n) {
        // Sizes and cell counts are the same numbers, which gives edges of length 1 and centroids
        // at z = 0.5, 1.5 and so on, the heights that ElemValue and Groups look up. A failed
        // ASSERT leaves this helper alone, and the calling test goes on.
        ASSERT_TRUE(engine.Run("kelmor.GenBrick3D(1, 1, " + std::to_string(n) + ", 1, 1, " +
                               std::to_string(n) + ", 1);"));
    }
    // Reads one value of the cube whose centroid is at height z, for example 1.5 for the second
    // cube from below. The name is pasted between single quotes, so it must not hold one itself.
    std::string ElemValue(double z, const std::string& name) {
        return Value("kelmor.GetElemValue(kelmor.GetElemID(0.5, 0.5, " + std::to_string(z) + "), '" + name +
                     "')");
    }
    // Every element of the stack drawn into group 2 or 3.
    void Expect_Random_Groups_2_And_3() {
        // The four centroid heights of Stack(4), which must have been built before. The draw is
        // random, so each cube is checked for belonging to one of the two groups and not for a
        // certain one.
        for (double z : {0.5, 1.5, 2.5, 3.5}) {
            const std::string g = ElemValue(z, "Group");
            EXPECT_TRUE(g == "2" || g == "3") << z << ": " << g;
        }
    }
    // Groups of the four cubes of Stack(4), from the bottom up and joined by commas: "1,2,1,1"
    // means that just the second cube is in group 2.
    std::string Groups() {
        return Value(
            "[0.5, 1.5, 2.5, 3.5].map(function (z) { return kelmor.GetElemValue(kelmor.GetElemID(0.5, "
            "0.5, z), 'Group'); }).join()");
    }
};

// Rows with a wrong count of arguments expect the usage line, rows with an accepted count the text
// of the argument refused first. Where two arguments are bad, the row fixes the order of checking:
// SetGroupByLength('a', 0.5, true) must name fLengthUp and not iGroup.
TEST_F(KelmorJoints, GroupChecks) {
    // Integer arguments refuse a fraction (1.5), digits in quotes ('2'), true, null and a number
    // beyond 32 bits (3e10). Array arguments are tested with Symbol() because JavaScript throws
    // when a symbol is converted implicitly to text or to a number.
    Expect({
        {"kelmor.SetGroupByCoord()", "Usage: kelmor.SetGroupByCoord(<iGroup, x0, x1, y0, y1, z0, z1>);\n"},
        {"kelmor.SetGroupByCoord(1.5, 0, 1, 0, 1, 0, 1)", "invalid iGroup argument.\r\n"},
        {"kelmor.SetGroupByCoord('2', 0, 1, 0, 1, 0, 1)", "invalid iGroup argument.\r\n"},
        {"kelmor.SetGroupByCoord(2, 0, 1, '0', 1, 0, 1)", "invalid y0 argument\r\n"},
        {"kelmor.SetGroupByLength(2, '0.5', 1)", "invalid fLengthLow argument\r\n"},
        {"kelmor.SetGroupByLength('a', 0.5, true)", "invalid fLengthUp argument\r\n"},  // lengths first
        {"kelmor.SetGroupByLength('a', 0.5, 1)", "invalid iGroup argument.\r\n"},
        {"kelmor.SetGroupByID(1, 2.5, 3)", "invalid idLow argument.\r\n"},
        {"kelmor.SetGroupByID(1, 2, 3e10)", "invalid idUp argument.\r\n"},
        {"kelmor.SetGroupByID(1, 2)", "Usage: kelmor.SetGroupByID(<iGroup, iIDLow, iIDUp>);\n"},
        {"kelmor.SetGroupByPlane(2, [0,0,0], [0,0,1], 1)", "invalid ifAbove argument.\r\n"},
        {"kelmor.SetGroupByPlane(2, Symbol(), [0,0,1], true)", "invalid fArrayOrigin[3] argument.\n"},
        {"kelmor.SetGroupByPlane(2, [0,0,0], [0,0,1])",
         "Usage: kelmor.SetGroupByPlane(<iGroup, fArrayOrigin[3], fArrayNormal[3], ifAbove>);\n"},
        {"kelmor.SetGroupByCylinder(1)",
         "Usage: kelmor.SetGroupByCylinder(<iGroup, x0,  y0, z0, x1, y1, z1, fRad1, fRad2>);\n"},
        {"kelmor.SetGroupByCylinder(1, 0, 0, 0, 0, 0, 1, 0, 'r')", "invalid fRad2 argument\r\n"},
        {"kelmor.SetGroupByLine(1, 0, 0, 0, 1, 0, 0, 'a')", "invalid ftol argument\r\n"},
        {"kelmor.SetGroupByLine(1, 0, 0, 0, 1, 0, 0, 1, 2)",
         "Usage: kelmor.SetGroupByLine(<iGroup, x0, y0, z0, x1, y1, z1 [, ftol]>);\n"},
        {"kelmor.SetGroupByCircle(1, 'r', 0, 0, 0, 0, 0, 1)", "invalid frad argument\r\n"},
        {"kelmor.SetGroupByCircle(1)",
         "Usage: kelmor.SetGroupByCircle(<iGroup, frad, fcx, fcy, fcz, fnx, fny, fnz>);\n"},
        {"kelmor.SetGroupByGroup(1, 2)", "Usage: kelmor.SetGroupByGroup(<iGroup, iGroupLow, iGroupUp>);\n"},
        {"kelmor.SetGroupByGroup(1, 2, 'x')", "invalid iGroupUp argument.\r\n"},
        {"kelmor.SetGroupByPlaneAndGroup(1, [0,0,0], [0,0,1], 1, 'x')", "invalid iGroupUp argument.\r\n"},
        {"kelmor.SetGroupByPlaneAndGroup(1, [0,0,0], Symbol(), 1, 2)", "invalid fArrayNormal[3] argument.\n"},
        {"kelmor.SetGroupByPlaneAndGroup(1)",
         "Usage: kelmor.SetGroupByPlaneAndGroup(<iGroup, fArrayOrigin[3], fArrayNormal[3], iGroupLow, "
         "iGroupUp>);\n"},
        {"kelmor.SetGroupBySel(1, 2)", "Usage: kelmor.SetGroupBySel(<iGroup>);\n"},
        {"kelmor.SetGroupBySel(null)", "invalid iGroup argument.\r\n"},
        {"kelmor.RandomizeGroupByElem('2', [0.3, 0.7], 1)", "invalid iTotal argument.\r\n"},
        {"kelmor.RandomizeGroupByElem(2, Symbol(), 1)", "invalid fArrayValue[3] argument.\n"},
        {"kelmor.RandomizeGroupByElem(2, [0.3, 0.7], 1.5)", "invalid iMainGroup argument.\r\n"},
        {"kelmor.RandomizeGroupByElem(2, [0.3, 0.7])",
         "Usage: kelmor.RandomizeGroupByElem(<iTotal, fArrayValue, iMainGroup>);\n"},
        {"kelmor.RandomizeGroupByNode()", "Usage: kelmor.RandomizeGroupByNode(<iMainGroup>);\n"},
        {"kelmor.RandomizeGroupByNode(true)", "invalid iMainGroup argument.\r\n"},
        {"kelmor.SetRigidElemByGroup()", "Usage: kelmor.SetRigidElemByGroup(<iGroup>);\n"},
        {"kelmor.UnsetRigidElemByGroup(0.5)", "invalid iGroup argument.\r\n"},
        {"kelmor.SetRigidElemByCoord(0, 1, 0, 1, 0, 'z')", "invalid z1 argument\r\n"},
        {"kelmor.UnsetRigidElemByCoord(0, 1, 0, 1, 0)",
         "Usage: kelmor.UnsetRigidElemByCoord(<x0, x1, y0, y1, z0, z1>);\n"},
    });
}

// CrtIFace names its arguments by their count: a lone 1.5 is reported as iGroup, but as iGroupLow
// once a second argument follows. A fraction and a symbol get different texts too, "must be
// integer" against "invalid".
TEST_F(KelmorJoints, InterfaceCreationChecks) {
    // In CrtIFaceByLine the tolerance is checked before both points, so a bad first point together
    // with a bad tolerance still reports fTolerance. The row with a good tolerance then reaches
    // the second point.
    Expect({
        {"kelmor.CrtIFace(1, 2, 3)", "Usage: kelmor.CrtIFace(<iGroup, <jGroup>>);\n"},
        {"kelmor.CrtIFace(1.5)", "iGroup argument must be integer.\r\n"},
        {"kelmor.CrtIFace(Symbol())", "invalid iGroup argument.\r\n"},
        {"kelmor.CrtIFace(1.5, 2)", "iGroupLow argument must be integer.\r\n"},
        {"kelmor.CrtIFace(1, '2')", "iGroupUp argument must be integer.\r\n"},
        {"kelmor.CrtIFaceByGroup(1)", "Usage: kelmor.CrtIFaceByGroup(<iGroup1, iGroup2>);\n"},
        {"kelmor.CrtIFaceByGroup(1, 2.5)", "invalid iGroup2 argument.\r\n"},
        {"kelmor.CrtIFaceByGroupRange(1)", "Usage: kelmor.CrtIFaceByGroupRange(<iGroupLow, iGroupUp>);\n"},
        {"kelmor.CrtIFaceByGroupRange('1', 2)", "invalid iGroupLow argument.\r\n"},
        {"kelmor.CrtIFaceByCoord(0, 1, 0, 1, 0, '1')", "invalid z1 argument\r\n"},
        {"kelmor.CrtIFaceByCoord(0, 1, 0, 1, 0)",
         "Usage: kelmor.CrtIFaceByCoord(<x0, x1, y0, y1, z0, z1>);\n"},
        {"kelmor.CrtIFaceByCylinder(0, 0, 0, 0, 0, 1, 1)",
         "Usage: kelmor.CrtIFaceByCylinder(<x0, y0, z0, x1, y1, z1, fRad1, fRad2>);\n"},
        {"kelmor.CrtIFaceByCylinder(0, 0, 0, 0, 0, 1, 'a', 1)", "invalid fRad1 argument\r\n"},
        {"kelmor.CrtIFaceByPlaneAndGroup(1, [0,0,0], Symbol(), 0.1)", "invalid fArrayNormal[3] argument.\n"},
        {"kelmor.CrtIFaceByPlaneAndGroup(1.5, [0,0,0], [0,0,1], 0.1)", "invalid iGroup argument.\r\n"},
        {"kelmor.CrtIFaceByPlaneAndGroup(1, [0,0,0], [0,0,1])",
         "Usage: kelmor.CrtIFaceByPlaneAndGroup(<iGroup, fArrayOrigin[3], fArrayNormal[3], fTolerance>);\n"},
        {"kelmor.CrtIFaceByDirection()", "Usage: kelmor.CrtIFaceByDirection(<fArrayNormal[3]>);\n"},
        {"kelmor.CrtIFaceByDirection(Symbol())", "invalid fArrayNormal[3] argument.\n"},
        {"kelmor.CrtIFaceByLine([0,0,0], [1,0,0], 'a')", "invalid fTolerance argument\r\n"},
        {"kelmor.CrtIFaceByLine(Symbol(), [1,0,0], 'a')",
         "invalid fTolerance argument\r\n"},  // tolerance first
        {"kelmor.CrtIFaceByLine([0,0,0], Symbol(), 1)", "invalid fArrayCoord2[3] argument.\n"},
        {"kelmor.CrtIFaceByLine([0,0,0], [1,0,0])",
         "Usage: kelmor.CrtIFaceByLine(<fArrayCoord1[3], fArrayCoord2[3], fTolerance>);\n"},
        {"kelmor.CrtIFaceBySel(1)", "Usage: kelmor.CrtIFaceBySel();\n"},
        {"kelmor.CrtBoundIFaceBySel(1)", "Usage: kelmor.CrtBoundIFaceBySel();\n"},
        {"kelmor.CrtBoundIFaceByGroup('a')", "invalid iGroup argument.\r\n"},
        {"kelmor.CrtBoundIFaceByGroup()", "Usage: kelmor.CrtBoundIFaceByGroup(<iGroup>);\n"},
        {"kelmor.CrtBoundIFaceByCoord()", "Usage: kelmor.CrtBoundIFaceByCoord(<x0, x1, y0, y1, z0, z1>);\n"},
        {"kelmor.CrtBoundIFaceByCoord('0', 1, 0, 1, 0, 1)", "invalid x0 argument\r\n"},
        {"kelmor.CrtBoundIFaceByPlaneAndGroup(1, [0,0,0], [0,0,1], 't')", "invalid fTolerance argument\r\n"},
        {"kelmor.CrtBoundIFaceByPlaneAndGroup(1)",
         "Usage: kelmor.CrtBoundIFaceByPlaneAndGroup(<iGroup, fArrayOrigin[3], fArrayNormal[3], "
         "fTolerance>);\n"},
    });
}

// Start of the refusal for an unknown model name. Neighbouring literals are joined by the
// compiler, so the places where the text is split have no effect on the comparison.
const char* const kModelList =
    "Invalid strModelName argument. You can choose "
    "\"linear\",\"brittleMC\",\"idealMC\",\"SSMC\",\"SSDM\",\"SRBMC\",\"EPSFM\",\"FracE\",\"ETSFM\","
    "\"IndiFS\","
    "\"RSFM\","
    "\"HydroSupport\",\"Custom\";\r\n";

// The model name is checked ahead of the groups and has two refusals: a number such as 5 gets a
// short text, an unknown name gets the list of choices with that name appended.
TEST_F(KelmorJoints, InterfaceModelChecks) {
    // The list is followed by the name given.
    const std::string bogus = kModelList + std::string("Now it is \"bogus\".\r\n");
    // The string bogus is a local of the test and not a temporary inside this list, because the
    // rows keep just its c_str() pointer and Expect reads it later.
    Expect({
        {"kelmor.SetIModel()", "Usage: kelmor.SetIModel(strModelName); // case insensitive.\n"},
        {"kelmor.SetIModel('x', 1, 2, 3)", "Usage: kelmor.SetIModel(strModelName); // case insensitive.\n"},
        {"kelmor.SetIModel(5)", "Invalid strModelName argument.\r\n"},
        {"kelmor.SetIModel('bogus')", bogus.c_str()},
        {"kelmor.SetIModel('bogus', 'x')", bogus.c_str()},  // the name before the groups
        {"kelmor.SetIModel('linear', 1.5)", "iGroup argument must be integer.\r\n"},
        {"kelmor.SetIModel('linear', Symbol())", "invalid iGroup argument.\r\n"},
        {"kelmor.SetIModel('linear', 1.5, 2)", "iGroupLow argument must be integer.\r\n"},
        {"kelmor.SetIModel('linear', 1, '2')", "iGroupUp argument must be integer.\r\n"},
        {"kelmor.SetIModelByCoord('linear', 0, 1, 0, 1, 0)",
         "Usage: kelmor.SetIModelByCoord(strModelName, x0, x1, y0, y1, z0, z1); // case insensitive.\n"},
        {"kelmor.SetIModelByCoord('linear', 0, '1', 0, 1, 0, 1)", "invalid x1 argument\r\n"},
        {"kelmor.SetIModelByGroup('linear', 1)",
         "Usage: kelmor.SetIModelByGroup(strModelName, iGroupLow, iGroupUp); // case insensitive.\n"},
        {"kelmor.SetIModelByGroup('linear', 1, 2.5)", "iGroupUp argument must be integer.\r\n"},
        {"kelmor.SetIModelByGroupInterface('linear', 1.5, 2)", "iGroup1 argument must be integer.\r\n"},
        {"kelmor.SetIModelByGroupInterface('linear', 1, Symbol())", "invalid iGroup2 argument.\r\n"},
        {"kelmor.SetIModelByGroupInterface()",
         "Usage: kelmor.SetIModelByGroupInterface(strModelName, iGroup1, iGroup2); // case insensitive.\n"},
        {"kelmor.SetIModelByLine('linear', [0,0,0], [1,0,0], 't')", "invalid fTolerance argument\r\n"},
        {"kelmor.SetIModelByLine('linear', [0,0,0], Symbol(), 1)", "invalid fArrayCoord2[3] argument.\n"},
        {"kelmor.SetIModelByLine('linear', [0,0,0], [1,0,0])",
         "Usage: kelmor.SetIModelByLine(strModelName, fArrayCoord1, fArrayCoord2, fTolerance); // case "
         "insensitive.\n"},
    });
}

// Materials take their numbers first and the selection after them, so the count of arguments
// decides how the group is named: with six, 1.5 is refused as iGroup, with seven as iGroupLow.
TEST_F(KelmorJoints, InterfaceMaterialChecks) {
    // The seventh argument of SetIMat goes by two names: '2' is refused as iGroupUp for not being
    // an integer, while Symbol() is refused as jGroup. Both rows are needed to hold the two texts.
    Expect({
        {"kelmor.SetIMat(1, 2, 3, 4)",
         "Usage: kelmor.SetIMat(normallstiff, shearstiff, friction, cohesion, tension); // case "
         "insensitive.\n"},
        {"kelmor.SetIMat('1', 2, 3, 4, 5)", "invalid normallstiff argument\r\n"},
        {"kelmor.SetIMat(1, 2, 3, 4, '5')", "invalid tension argument\r\n"},
        {"kelmor.SetIMat(1, 2, 3, 4, 5, 1.5)", "iGroup argument must be integer.\r\n"},
        {"kelmor.SetIMat(1, 2, 3, 4, 5, Symbol())", "invalid iGroup argument.\r\n"},
        {"kelmor.SetIMat(1, 2, 3, 4, 5, 1.5, 2)", "iGroupLow argument must be integer.\r\n"},
        {"kelmor.SetIMat(1, 2, 3, 4, 5, 1, '2')", "iGroupUp argument must be integer.\r\n"},
        {"kelmor.SetIMat(1, 2, 3, 4, 5, 1, Symbol())", "invalid jGroup argument.\r\n"},
        {"kelmor.SetBoundIMat(1, 2)",
         "Usage: kelmor.SetBoundIMat(normallstiff, shearstiff, friction [, iGroup [, jGroup]]); \n"},
        {"kelmor.SetBoundIMat(1, 2, 'f')", "invalid friction argument\r\n"},
        {"kelmor.SetBoundIMat(1, 2, 3, 1, 2.5)", "iGroupUp argument must be integer.\r\n"},
        {"kelmor.SetIMatBySel(1, 2, 3, 4, 5, 6)",
         "Usage: kelmor.SetIMatBySel(<normallstiff, shearstiff, friction, cohesion, tension, fTenF, "
         "fSheF>); // case insensitive.\n"},
        {"kelmor.SetIMatBySel(1, 2, 3, 4, 5, 6, '7')", "invalid fSheF argument\r\n"},
        {"kelmor.SetIMatByCoord(1, 2, 3, 4, 5, 0, 1, 0, 1, 0)",
         "Usage: kelmor.SetIMatByCoord(normallstiff, shearstiff, friction, cohesion, tension, x0, x1, y0, "
         "y1, "
         "z0, z1); // case insensitive.\n"},
        {"kelmor.SetIMatByCoord(1, 2, 3, 4, 5, 0, 1, 0, 1, 0, 'z')", "invalid z1 argument\r\n"},
        {"kelmor.SetIMatByCoordAndDirection(1, 2, 3, 4, 5, 0, 1, 0, 1, 0, 1, Symbol())",
         "invalid fArrayNormal[3] argument.\n"},
        {"kelmor.SetIMatByCoordAndPlane(1, 2, 3, 4, 5, 0, 1, 0, 1, 0, 1, Symbol(), [0,0,1], 0.1)",
         "invalid fArrayOrigin[3] argument.\n"},
        {"kelmor.SetIMatByCoordAndPlane(1, 2, 3, 4, 5, 0, 1, 0, 1, 0, 1, [0,0,0], [0,0,1], 't')",
         "invalid fTolerance argument\r\n"},
        {"kelmor.SetIMatByCylinder(1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 1, 0, 'r')", "invalid fRad2 argument\r\n"},
        {"kelmor.SetIMatByDirection(1, 2, 3, 4, 5, [0,0,1], 't')", "invalid fTolerance argument\r\n"},
        {"kelmor.SetIMatByGroupAndPlane(1, 2, 3, 4, 5, [0,0,0], [0,0,1], 0.1, 2.5)",
         "iGroup argument must be integer.\r\n"},
        {"kelmor.SetIMatByGroupInterface(1, 2, 3, 4, 5, 1, Symbol())", "invalid iGroup2 argument.\r\n"},
        {"kelmor.SetIMatByGroupInterface(1, 2, 3, 4, 5, 1.5, 2)", "iGroup1 argument must be integer.\r\n"},
        {"kelmor.SetIMatByLine(1, 2, 3, 4, 5, [0,0,0], [1,0,0])",
         "Usage: kelmor.SetIMatByLine(normallstiff, shearstiff, friction, cohesion, tension, "
         "fArrayCoord1[3], "
         "fArrayCoord2[3], fTolerance); // case insensitive.\n"},
        {"kelmor.SetIMatByLineFit1(1, 2, 3, 4, 5, Symbol(), [1,0,0])", "invalid fArrayCoord1[3] argument.\n"},
        {"kelmor.SetIMatByLineFit2(1, 2, 3, 4, 5, [0,0,0])",
         "Usage: kelmor.SetIMatByLineFit2(normallstiff, shearstiff, friction, cohesion, tension, "
         "fArrayCoord1[3], fArrayCoord2[3]); // case insensitive.\n"},
        {"kelmor.SetIMatByPlane(1, 2, 3, '4', 5, [0,0,0], [0,0,1], 0.1)", "invalid cohesion argument\r\n"},
    });
}

// The steps build on one another: each expected string holds the groups left by the earlier calls
// as well, so moving a step changes the results after it.
TEST_F(KelmorJoints, GroupSettersTakeTheirElements) {
    Stack(4);
    // The first box spans z = 1 to 2 and takes the centroid at 1.5. The second runs from x = 1
    // down to 0; had its bounds been swapped into order, it would have put all four cubes into
    // group 3.
    ASSERT_TRUE(engine.Run(
        "kelmor.SetGroupByCoord(2, 0, 1, 0, 1, 1, 2); kelmor.SetGroupByCoord(3, 1, 0, 0, 1, 0, 4);"));
    EXPECT_EQ(Groups(), "1,2,1,1");  // bounds included; a reversed box takes nothing
    ASSERT_TRUE(
        engine.Run("kelmor.SetGroupByPlane(3, [0,0,2], [0,0,1], true);"
                   "kelmor.SetGroupByPlane(4, [0,0,2], [0,0,1], false);"));
    // The plane lies at z = 2 with its normal upwards: true takes the centroids at 2.5 and 3.5
    // into group 3, false those at 0.5 and 1.5 into group 4.
    EXPECT_EQ(Groups(), "4,4,3,3");
    // The first call turns group 3 into 6. The second asks for groups 6 to 3, which takes nothing;
    // read as 3 to 6 it would have caught groups 4 and 6 and given "7,7,7,7".
    ASSERT_TRUE(engine.Run("kelmor.SetGroupByGroup(6, 3, 3); kelmor.SetGroupByGroup(7, 6, 3);"));
    EXPECT_EQ(Groups(), "4,4,6,6");
    // Equal bounds select exactly one element. The id is asked from the kernel, so the test does
    // not depend on how the elements are numbered.
    ASSERT_TRUE(engine.Run("var id = kelmor.GetElemID(0.5, 0.5, 0.5); kelmor.SetGroupByID(8, id, id);"));
    EXPECT_EQ(Groups(), "8,4,6,6");
}

// A 3 x 3 layer of unit cubes in group 1 and an L-shaped table "L" around the bottom row and the
// left column of centroids.
class TableGroups : public KelmorJoints {
protected:
    // The base SetUp comes first because the script needs its engine. A failed ASSERT in SetUp
    // makes the test framework skip the test body, so no test runs on a missing layer or table.
    void SetUp() override {
        KelmorJoints::SetUp();
        ASSERT_TRUE(engine.Run(
            "kelmor.GenBrick3D(3, 3, 1, 3, 3, 1, 1);"
            "dyna.CreateTable(1, 'L', 6, [[0,0,0], [3,0,0], [3,1,0], [1,1,0], [1,3,0], [0,3,0]]);"));
    }
    // The groups of the layer, row by row from y = 0.5.
    std::string Layer() {
        // The outer map runs over y and the inner one over x: values within a row are parted by
        // commas and rows by spaces. "3,3,3 3,1,1 3,1,1" is therefore the bottom row and the left
        // column in group 3.
        return Value(
            "[0.5, 1.5, 2.5].map(function (y) { return [0.5, 1.5, 2.5].map(function (x) { return "
            "kelmor.GetElemValue(kelmor.GetElemID(x, y, 0.5), 'Group'); }).join(); }).join(' ')");
    }
};

TEST_F(TableGroups, CentroidsInsideThePolygonTakeTheGroup) {
    // The polygon covers y below 1 over the whole width and x below 1 over the whole height. Five
    // of the nine centroids lie inside, (0.5, 0.5) to (2.5, 0.5) and (0.5, 1.5) and (0.5, 2.5);
    // the other four keep group 1.
    ASSERT_TRUE(engine.Run("kelmor.SetGroupByTable(3, 'L');"));
    EXPECT_EQ(Layer(), "3,3,3 3,1,1 3,1,1");
    EXPECT_TRUE(engine.m_host.messages.empty());
    // A number as the name is taken as its text.
    ASSERT_TRUE(
        engine.Run("dyna.CreateTable(2, '7', 4, [[1,1,0], [3,1,0], [3,3,0], [1,3,0]]);"
                   "kelmor.SetGroupByTable(4, 7);"));
    // The square from (1, 1) to (3, 3) holds the four centroids that the first table left out.
    // They turn to group 4, and the five of the L stay in group 3.
    EXPECT_EQ(Layer(), "3,3,3 3,4,4 3,4,4");
}

// A refused call must leave the layer as SetUp made it. All rows share that one layer, so a single
// row that changed it would make the later rows fail as well.
TEST_F(TableGroups, BadCallsRaiseTheirTextAndChangeNothing) {
    // Case has room for one text, but an unknown table is reported twice, as a script error ending
    // in "\r\n" and as a message box ending in "\n".
    struct BadCall {
        const char* expression;
        const char* error;    // the script exception, "<none>" for none
        const char* message;  // the kernel's message box, "" for none
    };
    // The rows with two bad arguments show that the table name is checked before the group. The
    // row that sets the run flags must not affect those after it: they expect their own table
    // error and not the text of the break.
    const BadCall cases[] = {
        {"kelmor.SetGroupByTable(3)", "Usage: kelmor.SetGroupByTable(<iGroup, strTableName>);\n", ""},
        {"kelmor.SetGroupByTable(3, 'L', 1)", "Usage: kelmor.SetGroupByTable(<iGroup, strTableName>);\n", ""},
        {"kelmor.SetGroupByTable(3, Symbol())", "invalid strTableName argument.\n", ""},
        {"kelmor.SetGroupByTable('a', Symbol())", "invalid strTableName argument.\n", ""},  // name first
        {"kelmor.SetGroupByTable('a', 'L')", "invalid iGroup argument.\r\n", ""},
        {"kelmor.SetGroupByTable(2.5, 'L')", "invalid iGroup argument.\r\n", ""},
        {"kelmor.SetGroupByTable(true, 'L')", "invalid iGroup argument.\r\n", ""},
        {"kelmor.SetGroupByTable(3e10, 'L')", "invalid iGroup argument.\r\n", ""},
        {"bindingTestSetRunFlags(-2147483648); kelmor.SetGroupByTable(3, 'L')", "Script broken by user.\r\n",
         ""},
        // Names are matched exactly.
        {"kelmor.SetGroupByTable(3, 'l')", "Table name error. Couldn't find table with the name \"l\". \r\n",
         "Table name error. Couldn't find table with the name \"l\". \n"},
        {"kelmor.SetGroupByTable(3, 'M')", "Table name error. Couldn't find table with the name \"M\". \r\n",
         "Table name error. Couldn't find table with the name \"M\". \n"},
    };
    for (const BadCall& c : cases) {
        // Messages pile up in the host, so they are emptied before each call; otherwise a row
        // would also see the boxes of earlier rows.
        engine.m_host.messages.clear();
        EXPECT_EQ(engine.ErrorOf(c.expression), c.error) << c.expression;
        // Comparing the whole vector asks for exactly one box with this text, so a message shown
        // twice fails too.
        if (*c.message)
            EXPECT_EQ(engine.m_host.messages, std::vector<std::string>{c.message}) << c.expression;
        else
            EXPECT_TRUE(engine.m_host.messages.empty()) << c.expression;
        // Checked after every row and not once at the end, so that a failure names the call that
        // changed the groups.
        EXPECT_EQ(Layer(), "1,1,1 1,1,1 1,1,1") << c.expression;
    }
    // The row that raised the break flag must have used it up: a flag left standing would still be
    // seen here.
    EXPECT_EQ(engine.m_host.flags.load(), 0);
}

// The two ways of selecting are kept apart: group 2 is the lowest cube, and the box from z = 3 to
// 4 holds the top one.
TEST_F(KelmorJoints, RigidFlagsFollowGroupAndBox) {
    Stack(4);
    ASSERT_TRUE(
        engine.Run("kelmor.SetGroupByCoord(2, 0, 1, 0, 1, 0, 1); kelmor.SetRigidElemByGroup(2);"
                   "kelmor.SetRigidElemByCoord(0, 1, 0, 1, 3, 4);"));
    EXPECT_EQ(ElemValue(0.5, "IfRigid"), "1");
    // The cube at 1.5 is in neither selection and shows that the flag does not spread to
    // neighbours.
    EXPECT_EQ(ElemValue(1.5, "IfRigid"), "0");
    EXPECT_EQ(ElemValue(3.5, "IfRigid"), "1");
    // Each flag is taken back by the same kind of selection that set it, so both forms of the
    // unset call are covered.
    ASSERT_TRUE(
        engine.Run("kelmor.UnsetRigidElemByGroup(2); kelmor.UnsetRigidElemByCoord(0, 1, 0, 1, 3, 4);"));
    EXPECT_EQ(ElemValue(0.5, "IfRigid"), "0");
    EXPECT_EQ(ElemValue(3.5, "IfRigid"), "0");
}

// The fractions may come as text or as an array. The sum tells how many were read: 0.3 + 0.7 is 1,
// while reading the third piece as well would give 1.5.
TEST_F(KelmorJoints, RandomGroupsReadAtMostTheirCountOfFractions) {
    Stack(4);
    // Three pieces, two read: the fractions sum to 1 and the kernel gives no warning.
    ASSERT_TRUE(engine.Run("kelmor.RandomizeGroupByElem(2, '0.3,0.7,0.5', 1);"));
    EXPECT_TRUE(engine.m_host.messages.empty());
    Expect_Random_Groups_2_And_3();
    // Fewer pieces than the count: the missing fractions are 0, still summing to 1.
    ASSERT_TRUE(
        engine.Run("kelmor.SetGroupByGroup(1, 0, 10); kelmor.RandomizeGroupByElem(3, [0.5, 0.5], 1);"));
    // The script before this puts every cube back into group 1, since the second draw again takes
    // its elements from there. With [0.5, 0.5] and a count of 3 the third fraction is 0, so no
    // cube may land in group 4.
    EXPECT_TRUE(engine.m_host.messages.empty());
    Expect_Random_Groups_2_And_3();
}

// Three counts at the edges are passed on one model: the largest 32-bit number, a negative one and
// 0.
TEST_F(KelmorJoints, RandomGroupsPassTheirCountAndStayWithinTheList) {
    Stack(4);
    {
        // A count far beyond the list: the missing fractions are 0 without being stored one by one.
        AddressSpaceCap cap;
        // Storing that many fractions as 8-byte numbers would take about 16 GiB, which the cap is
        // there to refuse. It is lifted at the end of the block, so the checks below run without
        // it.
        EXPECT_EQ(engine.ErrorOf("kelmor.RandomizeGroupByElem(2147483647, [0.5, 0.5], 1)"), "<none>");
    }
    EXPECT_TRUE(engine.m_host.messages.empty());
    // Although the count allows over two billion groups, just the first two fractions are above 0,
    // so the cubes still fall into groups 2 and 3.
    Expect_Random_Groups_2_And_3();
    // A negative count reaches the kernel unchanged, which then does nothing (no sum to warn of);
    // a count of 0 sums no fraction and warns, which is no refusal.
    ASSERT_TRUE(engine.Run("kelmor.SetGroupByGroup(1, 0, 10); kelmor.RandomizeGroupByElem(-1, [1], 1);"));
    EXPECT_TRUE(engine.m_host.messages.empty());
    // The cubes were put back into group 1 before the call, so a draw made despite the negative
    // count would show here.
    EXPECT_EQ(Groups(), "1,1,1,1");
    ASSERT_TRUE(engine.Run("kelmor.RandomizeGroupByElem(0, [1], 1);"));
    // The list was still empty after the negative count, so the one message comes from the call
    // with 0. The groups stay as they were even though that call raises no error.
    EXPECT_EQ(engine.m_host.messages.size(), 1u);
    EXPECT_EQ(Groups(), "1,1,1,1");
}

// Two cubes stacked along z in groups 1 and 2, the face between them marked and rebuilt.
class JointedStack : public KelmorJoints {
protected:
    // Makes the model in a fixed order: cubes, groups, element model, marking, rebuild, material.
    // The marking is script text run after the grouping, so it can name groups 1 and 2.
    void Build(const std::string& marking) {
        // With two cubes the box from z = 1 to 2 takes the upper centroid at 1.5, which leaves
        // group 1 below the joint and group 2 above it.
        Stack(2);
        ASSERT_TRUE(
            engine.Run("kelmor.SetGroupByCoord(2, 0, 1, 0, 1, 1, 2); kelmor.SetModel('linear');" + marking));
        Update_Mesh_After_Joint_Cutting();  // the rebuild command belongs to another theme
        // The rebuild renews the nodes without their mass shares; the material comes after it.
        ASSERT_TRUE(engine.Run("kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 0, 0);"));
    }
    // The spring values of the four corners of the joint face (z = 1).
    std::string Springs(const std::string& name) {
        // Asks for one spring at each corner of the unit face, in the order (0,0), (1,0), (0,1),
        // (1,1). Both cubes have springs at these corners, so the four values are a sample of the
        // eight springs of the joint.
        return Value(
            "[[0,0],[1,0],[0,1],[1,1]].map(function (p) { return kelmor.GetSpringValue("
            "kelmor.GetSpringID(p[0], p[1], 1), '" +
            name + "'); }).join()");
    }
};

// Counts springs to tell which faces a marking took. Two cubes have 12 face sides: 2 at the joint
// and 10 free.
TEST_F(JointedStack, MarkingsChooseTheirFaces) {
    struct Marking {
        const char* script;
        int springs;  // four per marked face side
    };
    // The joint alone gives 2 sides * 4 = 8 springs, the six faces of one cube 24, and all 12
    // sides 48. Along z each cube has two faces, so 4 * 4 = 16. Free faces give 5 * 4 = 20 for one
    // cube and 40 for both.
    for (const Marking& m : {
             Marking{"kelmor.CrtIFaceByCoord(1, 0, 1, 0, 1.1, 0.9);", 8},  // bounds in either order
             Marking{"kelmor.CrtIFace(1, 2);", 8},
             Marking{"kelmor.CrtIFace(2);", 24},                     // every face of group 2
             Marking{"kelmor.CrtIFace(); kelmor.CrtIFace();", 48},   // marked once
             Marking{"kelmor.CrtIFaceByDirection([0, 0, 2]);", 16},  // along z, either sense
             Marking{"kelmor.CrtBoundIFaceByGroup(1);", 20},         // free faces only
             Marking{"kelmor.CrtBoundIFaceByCoord(0, 1, 0, 1, 0, 2);", 40},
             Marking{"kelmor.CrtIFace(5); kelmor.CrtBoundIFaceByCoord(1, 0, 1, 0, 2, 0);",
                     0},  // boxes not reordered
         }) {
        // The markings share one engine, so the model of the row before has to go first, or its
        // elements and springs would be counted again.
        ASSERT_TRUE(engine.Run("dyna.Clear();"));
        Build(m.script);
        // Reads springs by number from 1 upwards until the getter raises, and returns how many
        // reads succeeded. This relies on numbering without gaps; with no springs the first read
        // raises and the result is 0.
        EXPECT_EQ(Value("(function () { var n = 0; while (true) { try { kelmor.GetSpringValue(n + 1, "
                        "'SpringElemID'); ++n; } catch (e) { return n; } } })()"),
                  std::to_string(m.springs))
            << m.script;
    }
}

// Every change of model is read back as a number, 1 for linear and 2 for brittleMC. Each selection
// that should match sets a model other than the current one, since repeating it would prove
// nothing.
TEST_F(JointedStack, ModelNamesAndSelectionsReachTheSprings) {
    // The groups are given as 2, 1, against their order in the stack, and the face between them
    // must still be found.
    Build("kelmor.CrtIFaceByGroup(2, 1);");
    ASSERT_TRUE(engine.Run("kelmor.SetIModel('LINEAR');"));
    EXPECT_EQ(Springs("IModel"), "1,1,1,1");
    // The call is accepted even though group 5 does not exist; the springs must then keep model 1.
    ASSERT_TRUE(engine.Run("kelmor.SetIModel('idealMC', 5);"));  // no such group
    EXPECT_EQ(Springs("IModel"), "1,1,1,1");
    ASSERT_TRUE(engine.Run("kelmor.SetIModelByGroup('etsfm', 1, 2);"));  // accepted though the list omits it
    EXPECT_EQ(Springs("IModel"), "9,9,9,9");
    ASSERT_TRUE(engine.Run("kelmor.SetIModelByGroupInterface('Custom', 1, 2);"));
    EXPECT_EQ(Springs("IModel"), "1024,1024,1024,1024");
    // A thin box around the joint at z = 1 is enough to take its springs. The next box, from z = 5
    // to 6, lies above the stack, which ends at z = 2.
    ASSERT_TRUE(engine.Run("kelmor.SetIModelByCoord('brittleMC', 0, 1, 0, 1, 0.9, 1.1);"));
    EXPECT_EQ(Springs("IModel"), "2,2,2,2");
    ASSERT_TRUE(engine.Run("kelmor.SetIModelByCoord('idealMC', 0, 1, 0, 1, 5, 6);"));
    EXPECT_EQ(Springs("IModel"), "2,2,2,2");  // an empty box changes nothing
    // The line runs through the middle of the joint face, 0.5 away from the corner springs. With a
    // tolerance of 0.01 all four still change, so the match does not go by the distance of each
    // corner. The second point is given as text to cover that form too.
    ASSERT_TRUE(engine.Run("kelmor.SetIModelByLine('SSMC', [-1, 0.5, 1], '2,0.5,1', 0.01);"));
    EXPECT_EQ(Springs("IModel"), "4,4,4,4");
}

// Stiffness and strength are read back as they were given. A corner stands for a quarter of the
// unit face, yet Kn reads 2e10 and not 5e9, because the values are not multiplied by the area.
TEST_F(JointedStack, MaterialsReachTheSpringsPerUnitArea) {
    Build("kelmor.CrtIFace(1, 2);");
    ASSERT_TRUE(engine.Run("kelmor.SetIMat(2e10, 1e10, 30, 1e6, 5e5);"));
    EXPECT_EQ(Springs("Kn"), "20000000000,20000000000,20000000000,20000000000");
    EXPECT_EQ(Springs("Kt"), "10000000000,10000000000,10000000000,10000000000");
    EXPECT_EQ(Springs("Cohesion"), "1000000,1000000,1000000,1000000");
    EXPECT_EQ(Springs("Tension0"), "500000,500000,500000,500000");
    // The angle is compared as a number with a small tolerance, unlike the values above, which
    // must match as exact text.
    const double angle =
        std::stod(Value("kelmor.GetSpringValue(kelmor.GetSpringID(0, 0, 1), 'FrictionAngle')"));
    EXPECT_NEAR(angle, 30.0, 1e-9);
    // The pair form of the groups, and a plane near the joint.
    ASSERT_TRUE(engine.Run("kelmor.SetIMatByGroupInterface(1e10, 1e10, 20, 2e6, 1e6, 2, 1);"));
    // The groups were given as 2, 1, so the pair is matched in either order.
    EXPECT_EQ(Springs("Cohesion"), "2000000,2000000,2000000,2000000");
    ASSERT_TRUE(engine.Run("kelmor.SetIMatByPlane(1e10, 1e10, 20, 3e6, 1e6, [0, 0, 1], [0, 0, 1], 0.01);"));
    EXPECT_EQ(Springs("Cohesion"), "3000000,3000000,3000000,3000000");
    // This plane lies at z = 3, two units above the joint and far beyond the tolerance of 0.01.
    // The cohesion must stay at the 3e6 of the call before and not become 4e6.
    ASSERT_TRUE(engine.Run("kelmor.SetIMatByPlane(1e10, 1e10, 20, 4e6, 1e6, [0, 0, 3], [0, 0, 1], 0.01);"));
    EXPECT_EQ(Springs("Cohesion"), "3000000,3000000,3000000,3000000");
}

// With every face marked there are 48 springs: 4 joined and 20 free in each group. The free ones
// must take the bound material while the joined ones keep theirs.
TEST_F(JointedStack, BoundMaterialTakesFreeSpringsOfTheGroupRange) {
    Build("kelmor.CrtIFace();");
    // Per spring: joined or free, group of its element, Kn, Cohesion.
    const std::string tally =
        "(function () { var t = {}; for (var i = 1; i <= 48; ++i) { var k = kelmor.GetSpringValue(i, "
        "'IfContact') + '/' + kelmor.GetElemValue(kelmor.GetSpringValue(i, 'SpringElemID'), 'Group') + '/' + "
        "kelmor.GetSpringValue(i, 'Kn') + '/' + kelmor.GetSpringValue(i, 'Cohesion'); t[k] = (t[k] || 0) + "
        "1; } "
        "return Object.keys(t).sort().map(function (k) { return k + ':' + t[k]; }).join(); })()";
    // SetIMat goes first because it also sets Kn on free springs and would overwrite the bound
    // value. The groups 7 and 2 are given in falling order and still take group 2, so this range
    // is put in order, unlike that of SetGroupByGroup.
    ASSERT_TRUE(
        engine.Run("kelmor.SetIMat(1e10, 1e10, 30, 1e6, 5e5); kelmor.SetBoundIMat(3e10, 1e10, 10, 7, 2);"));
    // Free springs show cohesion 0 even in group 1, which the bound call left out, although
    // SetIMat was given 1e6. The keys are sorted, so the text does not depend on the order of the
    // springs.
    EXPECT_EQ(Value(tally),
              "0/1/10000000000/0:20,0/2/30000000000/0:20,1/1/10000000000/1000000:4,"
              "1/2/10000000000/1000000:4");
    // Without groups the call reaches the free springs of both: their Kn becomes 5e10, and the
    // joined springs stay at 1e10.
    ASSERT_TRUE(engine.Run("kelmor.SetBoundIMat(5e10, 1e10, 10);"));
    EXPECT_EQ(Value(tally),
              "0/1/50000000000/0:20,0/2/50000000000/0:20,1/1/10000000000/1000000:4,"
              "1/2/10000000000/1000000:4");
}

// Runs the joint under load: the model settles under gravity, and the forces in the springs are
// compared with the weight worked out by hand.
TEST_F(JointedStack, JointedBlockCarriesTheUpperWeight) {
    Build("kelmor.CrtIFaceByGroup(1, 2);");
    // Strong joint; the bottom face fixed; gravity on both blocks.
    ASSERT_TRUE(
        engine.Run("kelmor.SetIModel('linear'); kelmor.SetIMat(1e9, 1e9, 30, 1e7, 1e7);"
                   "kelmor.FixV('z', 0, 'z', -0.001, 0.001); dyna.Set('Gravity 0 0 -10');"
                   "kelmor.ApplyGravity(); dyna.TimeStepCorrect(); dyna.Solve(3000);"));
    // Shows that the run went through all 3000 cycles; forces from a run that stopped early would
    // not be the settled ones.
    EXPECT_EQ(Value("dyna.GetValue('Iter_Now')"), "3000");
    // The joint must come through unbroken, with its cohesion still at the 1e7 given, for the sums
    // below to be those of an intact joint.
    EXPECT_EQ(Springs("FailureType"), "0,0,0,0");
    EXPECT_EQ(Springs("Cohesion"), "10000000,10000000,10000000,10000000");
    // Each element of the joint carries its own springs; the two sets act as pairs, each set holding
    // half of the upper block's weight, 2000 kg/m3 * 1 m3 * 10 m/s2 = 20000 N (1 % tolerance).
    const std::string sums = Value(
        "(function () { var up = 0, down = 0; for (var i = 1; i <= 8; ++i) { var f = "
        "kelmor.GetSpringValue(i, "
        "'SpringGlobalForce', 3); if (kelmor.GetSpringValue(i, 'SpringElemID') == kelmor.GetElemID(0.5, 0.5, "
        "1.5)) up += f; else down += f; } return up + ',' + down; })()");
    // The script returns both sums as one text, "up,down", which is split at the comma. Springs
    // belonging to the upper cube add to up, the rest of the eight to down.
    const double up = std::stod(sums.substr(0, sums.find(','))),
                 down = std::stod(sums.substr(sums.find(',') + 1));
    // Half of 20000 N is 10000 N, and 1 % of that is the tolerance of 100. The two sets have
    // opposite signs because they push against each other, so their sum is close to 0.
    EXPECT_NEAR(up, 10000.0, 100.0);
    EXPECT_NEAR(down, -10000.0, 100.0);
}

}  // namespace
