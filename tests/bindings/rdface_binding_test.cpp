// The fasmor plug-in's `rdface` object in a running engine: its methods in registration order,
// the count and argument texts of each method family in its check order, the values handed to
// the kernel, and the faces made, moved and read from scripts.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "binding_engine.h"
#include "bindings/kit/binding_kit.h"
#include "kernel/core/named_tables.h"
#include "kernel/rigidfaces/rigid_face.h"

namespace {

using Case = std::pair<std::string, std::string>;  // expression, the error it raises

// Script calls and direct reads of the kernel's global Rigid_Face_Set meet in this fixture: a test
// runs an expression in the engine, then looks at the faces it left. Scripts number faces,
// conditions and vector components from 1, while the C++ containers start at 0, so element 1 in a
// script is Face(0) here.
class RdfaceObject : public BindingTest {
protected:
    void Expect(const std::vector<Case>& cases) {
        for (const auto& [expression, text] : cases)
            EXPECT_EQ(engine.ErrorOf(expression), text) << expression;
    }
    // An empty host list gives an empty string instead of calling back() on it. A test that
    // searches for a phrase then fails with npos when the kernel has sent no message.
    std::string LastMessage() const {
        return engine.m_host.messages.empty() ? "" : engine.m_host.messages.back();
    }
    // The reference points into the kernel's own set, so it shows what a script has just written.
    // at() throws on an index past the end, which is why the tests check the number of faces first
    // where it is in question.
    static RigidFace& Face(std::size_t i) { return Rigid_Face_Set.Faces.at(i); }
    // Makes a unit square of type 2 in group 1 in the plane z = 0, with its centroid at (0.5, 0.5,
    // 0). The ASSERT leaves this helper only, not the calling test, so a failed creation must be
    // caught by the caller's own checks.
    void Square() { ASSERT_TRUE(engine.Run("rdface.Create(2, 1, 4, [[0,0,0],[1,0,0],[1,1,0],[0,1,0]]);")); }
};

// Object.keys gives string keys in the order they were added, so the joined text pins both the
// names and their order. A new method has to be entered here at the place where it is registered.
TEST_F(RdfaceObject, MethodsArePublishedInRegistrationOrder) {
    EXPECT_EQ(
        engine.ValueOf("Object.keys(rdface).join()"),
        "Create,Import,SetModelByCoord,SetModelByGroup,SetPropByGroup,SetPropByCoord,ApplyVelocityByGroup,"
        "ApplyVelocityByCoord,ApplyRadialVelocity,ApplyRotateCondition,ApplyServoCondition,"
        "ApplyBeltVelocity,GetElemValue,SetElemValue,GetNodeValue,SetNodeValue,Solver");
}

// The arguments that are given would be accepted, so the number of them is the sole fault. Methods
// with an optional last argument have a range: Import takes one or two, and both none and three
// are refused. The texts are compared character by character, including double spaces, the \r\n
// ending and names that differ from one method to the next.
TEST_F(RdfaceObject, CountsRaiseTheUsageTexts) {
    Expect({
        {"rdface.Create(1, 1, 2)", "Usage: rdface.Create(itype,igroup,TotalPoint,fCoord[][3]);\r\n"},
        {"rdface.Import()", "Usage: rdface.Import(importType [,FileName]);\r\n"},
        {"rdface.Import(1, 'a', 'b')", "Usage: rdface.Import(importType [,FileName]);\r\n"},
        {"rdface.SetModelByCoord(1, [0,1], [0,1], [0,1], 5)",
         "Usage: rdface.SetModelByCoord(imodel,x[2],y[2],z[2]);\r\n"},
        {"rdface.SetModelByGroup(1, 1)", "Usage: rdface.SetModelByGroup(imodel,grouplow,groupup);\r\n"},
        {"rdface.SetPropByGroup(1, 1, 1, 1, 1, 1)",
         "Usage: rdface.SetPropByGroup(Kn, Ks, cohesion, tension, friction,grouplow, groupup);\r\n"},
        {"rdface.SetPropByCoord(1, 1, 1, 1, 1, [0,1], [0,1])",
         "Usage: rdface.SetPropByCoord(Kn, Ks, cohesion, tension, friction, x[2], y[2], z[2]);\r\n"},
        {"rdface.ApplyVelocityByGroup([1,0,0], 1)",
         "Usage: rdface.ApplyVelocityByGroup(FixV[3],grouplow,groupup);\r\n"},
        {"rdface.ApplyVelocityByCoord([1,0,0], [0,1], [0,1])",
         "Usage: rdface.ApplyVelocityByCoord(FixV[3], x[2],y[2],z[2]);\r\n"},
        {"rdface.ApplyRadialVelocity(1, 1, [0,0,0], [0,0,1], 1, 1, 1, 1)",
         "Usage: rdface.ApplyRadialVelocity(IDNo, nType, fOrigin[3], fNormal[3], fVel, GroupLow, "
         "GroupUp);\r\n"},
        {"rdface.ApplyRotateCondition(1, [0,0,0], [0,0,1], 1, 0, [0,0,0], 1)",
         "Usage: rdface.ApplyRotateCondition(IDNo, fOrigin[3], fNormal[3], RotaVel, AxialVel, GlobVel[3], "
         "GroupLow, GroupUp);\r\n"},
        {"rdface.ApplyServoCondition(true, 'AxialForce', 1, 1, [0,1], 1)",
         "Usage: rdface.ApplyServoCondition(IfServoControl, ControlType, ControlValue,  fEquiMass,  "
         "AdjustRange[2],  LocalCoordSystemID, RotateApplyID);\r\n"},
        {"rdface.ApplyBeltVelocity(1, 0, 0, 5, 2, 1)",
         "Usage: rdface.ApplyBeltVelocity(<fXVel, fYVel, fZVel, groupLow, groupUp>);\r\n"},
        {"rdface.GetElemValue(1)", "Usage: rdface.GetElemValue(ispring,msValueName[,iflag]);\r\n"},
        {"rdface.SetElemValue(1, 'Kn')", "Usage: rdface.SetElemValue(ielem,msValueName,fValue[,iflag]);\r\n"},
        {"rdface.GetNodeValue(1)", "Usage: rdface.GetNodeValue(inode,msValueName[,iflag]);\r\n"},
        {"rdface.SetNodeValue(1, 'x')", "Usage: rdface.SetNodeValue(ielem,msValueName,fValue[,flag]);\r\n"},
        {"rdface.Solver(1)", "Usage: rdface.Solver();\r\n"},
    });
}

// Each Create case has one bad argument behind good ones, so its text also shows how far the
// checks got. Numbers in quotes and fractions are refused as integers. Symbol() stands for a bad
// list because JavaScript has no implicit conversion of it to a string or number. Import has
// separate texts for a number out of range, an unknown word and a value of another type.
TEST_F(RdfaceObject, CreationAndImportArgumentsRaiseTheirTexts) {
    Expect({
        {"rdface.Create(1.5, 1, 2, [0,0,0,1,0,0])", "invalid itype argument."},
        {"rdface.Create(1, '1', 2, [0,0,0,1,0,0])", "invalid igroup argument."},
        {"rdface.Create(1, 1, 2.5, [0,0,0,1,0,0])", "invalid TotalPoint argument."},
        {"rdface.Create(1, 1, 2, Symbol())", "invalid fCoord[][3] argument.\n"},
        // The kernel reads three numbers a node: a shorter list is refused here.
        {"rdface.Create(2, 1, 4, [0,0,0, 1,0,0, 1,1,0])", "invalid fCoord[][3] argument.\n"},
        {"rdface.Import(0, 'a.dat')",
         "Invalid FileType argument, should be 1-2, or one of \"ansys\",  \"Ansys\", \"gid\", \"GiD\" \r\n"},
        {"rdface.Import('stl', 'a.dat')",
         "Invalid FileType argument, should be 1~2, or one of \"ansys\",  \"Ansys\", \"gid\", \"GiD\"  \r\n"},
        {"rdface.Import([1], 'a.dat')", "Invalid FileType argument\r\n"},
        {"rdface.Import(1, 5)", "invalid filename argument\r\n"},
    });
    // The refusals above must have made no face, and the counts further down start from this empty
    // set.
    EXPECT_TRUE(Rigid_Face_Set.Faces.empty());
    // Reaching the kernel: its refusal is a message box, raised as the call's error.
    EXPECT_EQ(engine.ValueOf("rdface.Create(1, 1, 3, [0,0,0, 1,0,0, 2,0,0])"),
              Raised("Creating a rigid face: type 1 (segment) needs exactly 2 nodes, please check!"));
    // A kernel refusal is visible twice: as the error raised in the script and as a message at the
    // host. Refusals by the binding's own argument checks have only the first.
    EXPECT_NE(LastMessage().find("type 1 (segment) needs exactly 2 nodes"), std::string::npos);
    EXPECT_TRUE(Rigid_Face_Set.Faces.empty());
    // Success returns undefined, not the number of the new face. Type 1, group 3 and two nodes are
    // three different values, so reading back group 3 shows that igroup was not swapped with a
    // neighbour.
    EXPECT_EQ(engine.ValueOf("rdface.Create(1, 3, 2, [0,0,0, 1,0,0])"), "undefined");
    ASSERT_EQ(Rigid_Face_Set.Faces.size(), 1u);
    EXPECT_EQ(Face(0).Group, 3);
    Square();
    // This must stop the test when Square has failed, because Face(1) would throw with a single
    // face in the set.
    ASSERT_EQ(Rigid_Face_Set.Faces.size(), 2u);
    EXPECT_NEAR(Face(1).Extent, 1.0, 1e-15);
}

TEST_F(RdfaceObject, ImportReturnsTrueRaisesARefusalAndCancelsWithTheDialog) {
    const std::string path = ::testing::TempDir() + "rdface_import.msh";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        // A GiD mesh of three nodes and one triangle.
        std::fputs(
            "0 2 0 3 1\n1 0 0 0 0 0 0 0\n0 0 0\n2 0 0 0 0 0 0 0\n1 0 0\n3 0 0 0 0 0 0 0\n0 1 0\n0\n"
            "1 0 0 0 0 0 4 0\n1 2 3\n",
            f);
        // Closing flushes the buffered text to disk. The import opens the file by name, so it must
        // come after this.
        std::fclose(f);
    }
    // The format word is accepted as 'GID' although the refusal text lists only "gid" and "GiD". A
    // finished import returns true, which a script can tell from the undefined of a cancelled
    // dialog.
    EXPECT_EQ(engine.ValueOf("rdface.Import('GID', '" + path + "')"), "true");
    EXPECT_EQ(Rigid_Face_Set.Faces.size(), 1u);
    // A refused file raises the kernel's reason.
    EXPECT_EQ(engine.ValueOf("rdface.Import(2.7, '" + path + ".missing')"),
              "Couldn't open file \"" + path + ".missing\", please check!\r\n");
    // The type 2.7 got past the range check and the call went on to open the file, so import types
    // need not be whole numbers. The failed import leaves the face from the first one in place.
    EXPECT_EQ(Rigid_Face_Set.Faces.size(), 1u);
    // No name, or an empty one: the dialog, which this host cancels.
    EXPECT_EQ(engine.ValueOf("rdface.Import(1)"), "undefined");
    EXPECT_EQ(engine.ValueOf("rdface.Import('ansys', '')"), "undefined");
    EXPECT_EQ(Rigid_Face_Set.Faces.size(), 1u);
    std::remove(path.c_str());
}

TEST_F(RdfaceObject, ModelPropertyAndVelocityArgumentsRaiseTheirTexts) {
    // Five accepted values for Kn, Ks, cohesion, tension and friction, so that the cases using
    // them get as far as the group or coordinate arguments.
    const std::string props = "1e9, 1e9, 0, 0, 30";
    // The same kind of fault has different wording from method to method: a fractional grouplow is
    // "invalid" in SetModelByGroup but "must be integer" in SetPropByGroup. The texts cannot be
    // merged into one without changing what scripts see.
    Expect({
        // The lists come before the model.
        {"rdface.SetModelByCoord(1.5, [0,1], Symbol(), [0,1])", "invalid y[2] argument.\n"},
        {"rdface.SetModelByCoord(1.5, [0,1], [0,1], [0,1])", "imodel argument must be integer.\r\n"},
        {"rdface.SetModelByGroup('a', 1, 1)", "imodel argument must be integer.\r\n"},
        {"rdface.SetModelByGroup(1, 1.5, 1)", "invalid grouplow argument.\r\n"},
        {"rdface.SetModelByGroup(1, 1, '2')", "invalid groupup argument.\r\n"},
        {"rdface.SetPropByGroup('1', 1, 1, 1, 1, 1, 1)", "invalid Kn argument\r\n"},
        {"rdface.SetPropByGroup(1, 1, 1, '1', 1, 1, 1)", "invalid tension  argument\r\n"},
        {"rdface.SetPropByGroup(" + props + ", 1.5, 1)", "grouplow argument must be integer.\r\n"},
        {"rdface.SetPropByGroup(" + props + ", 1, 1.5)", "invalid groupup argument.\r\n"},
        {"rdface.SetPropByCoord(1, 1, 1, 1, 'f', [0,1], [0,1], [0,1])", "invalid friction argument\r\n"},
        {"rdface.SetPropByCoord(" + props + ", [0,1], [0,1], Symbol())", "invalid z[2] argument.\n"},
        {"rdface.ApplyVelocityByGroup(Symbol(), 1, 1)", "invalid FixV[3] argument.\n"},
        {"rdface.ApplyVelocityByGroup([1,0,0], 1, 2.5)", "invalid groupup argument.\r\n"},
        {"rdface.ApplyVelocityByCoord([1,0,0], Symbol(), [0,1], [0,1])", "invalid x[2] argument.\n"},
        {"rdface.ApplyBeltVelocity(1, '0', 0, 1, 1)", "invalid fYVel argument.\r\n"},
        {"rdface.ApplyBeltVelocity(1, 0, 0, 1, 1.5)", "invalid groupUp argument.\r\n"},
    });
    Square();
    ASSERT_TRUE(engine.Run("rdface.SetPropByGroup(" + props +
                           ", 1, 1); rdface.SetModelByGroup(0, 1, 1);"
                           "rdface.ApplyBeltVelocity(1, 0, 0, 5, 0);"));
    EXPECT_EQ(Face(0).Kn, 1e9);
    EXPECT_EQ(Face(0).FrictionAngle, 30.0);
    EXPECT_EQ(Face(0).Model, 0);
    EXPECT_EQ(Face(0).BeltVel[0], 1.0);  // the range 5 .. 0 handed over as 0 .. 5
    // The square lies in z = 0, so the z range from -1 to 1 takes it in with room on both sides.
    // The properties 1 to 5 are all different, which lets the cohesion of 3 prove that the third
    // argument reached the third place.
    ASSERT_TRUE(
        engine.Run("rdface.SetModelByCoord(1, [0,1], [0,1], [-1,1]);"
                   "rdface.SetPropByCoord(1, 2, 3, 4, 5, [0,1], [0,1], [-1,1]);"
                   "rdface.ApplyVelocityByCoord([0,0,2], [0,0.5], [0,0.5], [-1,1]);"));
    EXPECT_EQ(Face(0).Model, 1);
    EXPECT_EQ(Face(0).Cohesion, 3.0);
    // Velocity by coordinates is chosen vertex by vertex, not for the whole face. The box up to
    // 0.5 holds only the corner (0, 0), which gets the z velocity 2.
    EXPECT_EQ(Face(0).VertexVelocity[0][2], 2.0);
    EXPECT_EQ(Face(0).VertexVelocity[2][2], 0.0);  // (1, 1) is outside the box
    ASSERT_TRUE(engine.Run("rdface.ApplyVelocityByGroup([0,3,0], 1, 1);"));
    // By group the velocity reaches the corner (1, 1) too, which the box had left out. The first
    // index is the vertex and the second the axis, so [2][1] is y of the third corner.
    EXPECT_EQ(Face(0).VertexVelocity[2][1], 3.0);
}

TEST_F(RdfaceObject, ConditionArgumentsRaiseTheirTextsInCheckOrder) {
    // Closes an ApplyRadialVelocity call with a valid origin, normal, velocity and group range,
    // leaving only IDNo and nType to be at fault.
    const std::string tail = ", [0,0,0], [0,0,1], 1, 1, 1)";
    // Several cases hold two faults to fix the order: an nType of 3 is refused before the Symbol()
    // given as origin is looked at, and the servo's bad quantity 5 before the switch given as 1.
    Expect({
        {"rdface.ApplyRadialVelocity(1.5, 1" + tail, "invalid IDNo argument.\r\n"},
        // The identifier's range before the mode is looked at.
        {"rdface.ApplyRadialVelocity(0, 'x'" + tail, "\"IDNo\" should only be equal or larger than 1.\r\n"},
        {"rdface.ApplyRadialVelocity(1, 1.5" + tail, "invalid nType argument.\r\n"},
        {"rdface.ApplyRadialVelocity(1, 3, Symbol(), [0,0,1], 1, 1, 1)",
         "\"nType\" should only be 1 (cylinder mode) or 2 (sphere mode).\r\n"},
        {"rdface.ApplyRadialVelocity(1, 1, [0,0,0], Symbol(), 1, 1, 1)", "invalid fNormal[3] argument.\n"},
        {"rdface.ApplyRadialVelocity(1, 1, [0,0,0], [0,0,1], '1', 1, 1)", "invalid fVel argument.\r\n"},
        {"rdface.ApplyRadialVelocity(1, 1, [0,0,0], [0,0,1], 1, 1, 'a')", "invalid groupup argument.\r\n"},
        {"rdface.ApplyRotateCondition('1', [0,0,0], [0,0,1], 1, 0, [0,0,0], 1, 1)",
         "invalid IDNo argument.\r\n"},
        {"rdface.ApplyRotateCondition(1, Symbol(), [0,0,1], 1, 0, [0,0,0], 1, 1)",
         "invalid fOrigin[3] argument.\n"},
        {"rdface.ApplyRotateCondition(1, [0,0,0], [0,0,1], 'r', 0, [0,0,0], 1, 1)",
         "invalid RotaVel argument.\r\n"},
        {"rdface.ApplyRotateCondition(1, [0,0,0], [0,0,1], 1, '0', [0,0,0], 1, 1)",
         "invalid AxialVel argument.\r\n"},
        {"rdface.ApplyRotateCondition(1, [0,0,0], [0,0,1], 1, 0, Symbol(), 1, 1)",
         "invalid GlobVel[3] argument.\n"},
        {"rdface.ApplyRotateCondition(1, [0,0,0], [0,0,1], 1, 0, [0,0,0], 1.5, 1)",
         "invalid grouplow argument.\r\n"},
        // The servo's quantity first, then the switch.
        {"rdface.ApplyServoCondition(1, 5, 1, 1, [0,1], 1, 1)", "Invalid cmd argument\r\n"},
        {"rdface.ApplyServoCondition(1, 'AxialForce', 1, 1, [0,1], 1, 1)",
         "IfServoControl argument must be bool.\r\n"},
        {"rdface.ApplyServoCondition(true, 'AxialForce', '1', 1, [0,1], 1, 1)",
         "invalid ControlValue argument.\r\n"},
        {"rdface.ApplyServoCondition(true, 'AxialForce', 1, '1', [0,1], 1, 1)",
         "invalid fEquiMass argument.\r\n"},
        {"rdface.ApplyServoCondition(true, 'AxialForce', 1, 1, [0,1], 1.5, 1)",
         "LocalCoordSystemID argument must be inter.\r\n"},
        {"rdface.ApplyServoCondition(true, 'AxialForce', 1, 1, [0,1], 1, 'a')",
         "RotateApplyID argument must be inter.\r\n"},
    });
    EXPECT_TRUE(Rigid_Face_Set.RotateConditions.empty());
    EXPECT_TRUE(Rigid_Face_Set.RadialConditions.empty());
    ASSERT_TRUE(
        engine.Run("rdface.ApplyRadialVelocity(2, 2, [0,0,1], [0,0,0], 0.5, 7, 3);"
                   "rdface.ApplyRotateCondition(1, [0,0,0], [0,0,2], 0.25, 1, [0,0,0], 6, 2);"));
    // Identifier 2 was the first one used, yet there are two entries: the list grows up to the
    // identifier, and condition n is kept at index n - 1.
    ASSERT_EQ(Rigid_Face_Set.RadialConditions.size(), 2u);
    EXPECT_EQ(Rigid_Face_Set.RadialConditions[1].GroupLow, 3);  // ordered
    EXPECT_EQ(Rigid_Face_Set.RadialConditions[1].GroupHigh, 7);
    ASSERT_EQ(Rigid_Face_Set.RotateConditions.size(), 1u);
    EXPECT_EQ(Rigid_Face_Set.RotateConditions[0].GroupLow, 6);  // unchanged
    EXPECT_EQ(Rigid_Face_Set.RotateConditions[0].GroupUp, 2);
    double origin[3] = {0, 0, 0}, n[3] = {0, 0, 1}, t[3] = {1, 0, 0};
    // The servo call below names local coordinate system 1, so it is made first, straight through
    // the kernel, with its normal along z and tangent along x. A return of 0 means it was made.
    ASSERT_EQ(Creat_LocalCoordSystem(1, origin, n, t), 0);
    // The last argument, 1, picks the rotate condition applied above. The servo settings are
    // stored in that existing entry, so the condition has to come before its servo.
    ASSERT_TRUE(engine.Run("rdface.ApplyServoCondition(true, 'AxialForce', 100, 10, [-5, 5], 1, 1);"));
    const RotateCondition& rc = Rigid_Face_Set.RotateConditions[0];
    EXPECT_EQ(rc.IfServo, 1);
    EXPECT_EQ(rc.ServoValue, 100.0);
    EXPECT_EQ(rc.ServoAdjustRange1, 5.0);
    // The kernel refuses a servo of an unknown quantity in its message box, raised.
    EXPECT_NE(engine.ValueOf("rdface.ApplyServoCondition(false, 'axialforce', 1, 1, [0,1], 1, 1)"),
              "undefined");
    // The binding lets any string through as the quantity and leaves the choice to the kernel,
    // which compares it with case: 'axialforce' is not 'AxialForce'.
    EXPECT_NE(LastMessage().find("the only servo type is AxialForce"), std::string::npos);
    // The refused call passed false, so a switch still at 1 shows that the kernel turned it down
    // before storing anything.
    EXPECT_EQ(rc.IfServo, 1);
}

TEST_F(RdfaceObject, ValuesOfFacesAndTheirTexts) {
    Square();
    // Component 2 is y, counted from 1: the corners have y of 0, 0, 1 and 1, which gives 0.5. The
    // z component would be 0, so the 0.5 expected on the next line cannot come from component 3.
    EXPECT_EQ(engine.ValueOf("rdface.GetElemValue(1, 'Centroid', 2)"), "0.5");
    EXPECT_EQ(engine.ValueOf("rdface.GetElemValue(1, 'Centroid', 3, 0)"), "0.5");  // iflag not read: x
    EXPECT_EQ(engine.ValueOf("rdface.GetElemValue(1, 'TotalVertex')"), "4");
    ASSERT_TRUE(engine.Run("rdface.SetElemValue(1, 'Kn', 7e8); rdface.SetElemValue(1, 'BeltVel', 2.5, 3);"));
    EXPECT_EQ(Face(0).Kn, 7e8);
    EXPECT_EQ(Face(0).BeltVel[2], 2.5);
    // Two layers guard the face number. The binding refuses -1 and 1.5 with its own texts, while 0
    // passes it and is refused by the kernel, whose reason follows "Failed to get parameter.".
    Expect({
        {"rdface.GetElemValue(0, 'Kn')",
         "Failed to get parameter.\r\nError! The rigid face element number is larger than the number of "
         "elements or smaller than 1! Please check!\n"},
        {"rdface.GetElemValue(-1, 'Kn')", "ispring argument must be positive.\r\n"},
        {"rdface.GetElemValue(1.5, 'Kn')", "ispring argument must be integer.\r\n"},
        {"rdface.GetElemValue(1, 5)", "Invalid msValueName argument\r\n"},
        {"rdface.GetElemValue(1, 'Centroid', 'y')", "iflag argument must be integer.\r\n"},
        {"rdface.SetElemValue(1.5, 'Kn', 1)", "ielem argument must be integer.\r\n"},
        {"rdface.SetElemValue(-2, 'Kn', 1)", "ielem argument must be positive.\r\n"},
        {"rdface.SetElemValue(1, 'Kn', '1')", "invalid fValue argument\r\n"},
        {"rdface.SetElemValue(1, 'Kn', 1, 2.5)", "iflag argument must be integer.\r\n"},
        // Faces have no node values: the kernel refuses, the getter raises.
        {"rdface.GetNodeValue(1, 'x')",
         "Failed to get parameter.\r\nRigid faces have no node values: read the face values (GetElemValue) "
         "instead.\n"},
        {"rdface.GetNodeValue(-1, 'x')", "inode argument must be positive.\r\n"},
        {"rdface.SetNodeValue(1, 2, 3)", "Invalid msValueName argument\r\n"},
    });
    EXPECT_EQ(engine.ValueOf("rdface.SetNodeValue(1, 'x', 3)"),
              Raised("Rigid faces have no node values: set the face values (SetElemValue) instead."));
    EXPECT_NE(LastMessage().find("Rigid faces have no node values"), std::string::npos);
}

// A quarter turn set up and run from a script: (1, 0, 0) reaches (0, 1, 0).
TEST_F(RdfaceObject, RotationRunFromAScript) {
    // The speed counts turns per unit of time: 0.25 times 100 steps of 0.01 is a quarter turn
    // about z. The segment from (1, 0, 0) to (2, 0, 0) should end between (0, 1, 0) and (0, 2, 0).
    ASSERT_TRUE(engine.Run(
        "rdface.Create(1, 1, 2, [1,0,0, 2,0,0]); dyna.Set('If_Virtural_Mass 0'); dyna.Set('Time_Step 0.01');"
        "rdface.ApplyRotateCondition(1, [0,0,0], [0,0,1], 0.25, 0, [0,0,0], 1, 1);"
        "for (var i = 0; i < 100; ++i) rdface.Solver();"));
    // The centroid starts at (1.5, 0) and ends at (0, 1.5). A hundred small steps add rounding,
    // hence the tolerance instead of an exact text.
    EXPECT_NEAR(std::stod(engine.ValueOf("rdface.GetElemValue(1, 'Centroid', 1)")), 0.0, 1e-9);
    EXPECT_NEAR(std::stod(engine.ValueOf("rdface.GetElemValue(1, 'Centroid', 2)")), 1.5, 1e-9);
    EXPECT_NEAR(Face(0).Vertices[0][1], 1.0, 1e-9);
    // Displacement is the net change from the start, here x from 1 to 0, and not the length of the
    // arc travelled.
    EXPECT_NEAR(Face(0).VertexDisplacement[0][0], -1.0, 1e-9);
}

}  // namespace
