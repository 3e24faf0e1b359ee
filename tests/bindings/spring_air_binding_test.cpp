// The spring-boundary methods and ApplyShockWaveByCoord: every refusal with its exact text in
// the order the arguments are checked, then what reaches the kernel (sorted pairs, the plane's
// normal, the id range, the current selection).
#include <string>
#include <vector>

#include "binding_engine.h"
#include "kernel/conditions/air_blast.h"
#include "kernel/conditions/spring_bounds.h"

namespace {

// Tests script methods that put springs or a shock wave on the free faces of a small model of two
// cubes. One long table of Case rows holds the refusals, each with its exact text, and ends by
// checking that neither the kernel tables nor the host's messages were touched. The other tests
// make accepted calls and read SpringBoundTable and ShockWaveBoundTable directly, mostly by
// counting the faces in a record. Those counts follow from the geometry: two cubes have twelve
// faces, the two glued together at x = 1 are not free, and ten remain.
struct Case {
    const char* expression;
    const char* expected;
};

// Each test starts from the same two cubes, spanning 0 to 2 in x and 0 to 1 in y and z. The face
// counts in the tests depend on these sizes, so a change to the model changes them all.
class SpringAirMethods : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        // Two unit cubes along x with a linear model.
        ASSERT_TRUE(engine.Run("kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1); kelmor.SetModel('linear');"));
    }
    // Uses EXPECT_EQ so that all rows are tried even when one fails, and prints the expression to
    // tell which row it was.
    void Expect(const std::vector<Case>& cases) {
        for (const Case& c : cases) EXPECT_EQ(engine.ErrorOf(c.expression), c.expected) << c.expression;
    }
    // ElemIndex has one entry per face, so an element with several faces in the record is counted
    // several times. at() throws for a record that does not exist instead of reading past the end.
    std::size_t Faces(std::size_t record) const { return SpringBoundTable.at(record).ElemIndex.size(); }
};

const char* const kCoordUsage =
    "Usage: kelmor.SetSpringBoundByCoord(<iType, fk1, fk2, fk3, fx1, fx2, fy1, fy2, fz1, fz2>);\n";
const char* const kPlaneUsage =
    "Usage: kelmor.SetSpringBoundByPlane(<iType, fk1, fk2, fk3, fox, foy, foz, fnx, fny, fnz, ftol>);\n";
const char* const kTypeText = "Stiffness type should only be 1 (global mode) or 2 (local mode). \r\n";
// The text holds a character outside ASCII and is compared byte for byte, so the encoding of this
// source file matters.
const char* const kStiffText = "Unit stiffness for spring boundary should be ≥ 0.0. \r\n";
const char* const kShockUsage =
    "Usage: kelmor.ApplyShockWaveByCoord(<fTNTMass, afPos[3], fDetoTime, fSoundVel, fExpIndex, fx1, fx2, "
    "fy1, "
    "fy2, fz1, fz2>);\r\n";

TEST_F(SpringAirMethods, RefusalsInArgumentOrder) {
    // A row with two bad arguments shows which is looked at first. SetSpringBoundByCoord(3, 'a',
    // ...) must complain about the type, and (1, -1, 'b', ...) about fk2, because the sign test
    // waits for all three stiffnesses. The value -1e-300 shows that the sign test has no
    // tolerance, and -0 that a negative zero still counts as a zero normal. Moving a check in a
    // method changes the text a script gets, and a row here fails.
    Expect({
        {"kelmor.SetSpringBoundByCoord(1, 0, 0, 0, 0, 1, 0, 1, 0)", kCoordUsage},
        {"kelmor.SetSpringBoundByCoord(1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 2)", kCoordUsage},
        {"kelmor.SetSpringBoundByCoord(1.5, 0, 0, 0, 0, 1, 0, 1, 0, 1)",
         "itype argument must be integer.\r\n"},
        {"kelmor.SetSpringBoundByCoord('1', 0, 0, 0, 0, 1, 0, 1, 0, 1)",
         "itype argument must be integer.\r\n"},
        {"kelmor.SetSpringBoundByCoord(Symbol(), 0, 0, 0, 0, 1, 0, 1, 0, 1)", "invalid itype argument.\r\n"},
        // The type range before any stiffness is read.
        {"kelmor.SetSpringBoundByCoord(3, 'a', 0, 0, 0, 1, 0, 1, 0, 1)", kTypeText},
        {"kelmor.SetSpringBoundByCoord(0, 0, 0, 0, 0, 1, 0, 1, 0, 1)", kTypeText},
        {"kelmor.SetSpringBoundByCoord(1, '1e9', 0, 0, 0, 1, 0, 1, 0, 1)", "invalid fk1 argument\r\n"},
        // All three stiffnesses are read before their sign is tested.
        {"kelmor.SetSpringBoundByCoord(1, -1, 'b', 0, 0, 1, 0, 1, 0, 1)", "invalid fk2 argument\r\n"},
        {"kelmor.SetSpringBoundByCoord(1, 0, 0, 'c', 0, 1, 0, 1, 0, 1)", "invalid fk3 argument\r\n"},
        {"kelmor.SetSpringBoundByCoord(1, 0, 0, -1, 'x', 1, 0, 1, 0, 1)", kStiffText},
        {"kelmor.SetSpringBoundByCoord(1, 0, -1e-300, 0, 0, 1, 0, 1, 0, 1)", kStiffText},
        {"kelmor.SetSpringBoundByCoord(2, 0, 0, 0, 'x', 1, 0, 1, 0, 1)", "invalid fx1 argument\r\n"},
        {"kelmor.SetSpringBoundByCoord(2, 0, 0, 0, 0, 'x', 0, 1, 0, 1)", "invalid fx2 argument\r\n"},
        {"kelmor.SetSpringBoundByCoord(2, 0, 0, 0, 0, 1, null, 1, 0, 1)", "invalid fy1 argument\r\n"},
        {"kelmor.SetSpringBoundByCoord(2, 0, 0, 0, 0, 1, 0, true, 0, 1)", "invalid fy2 argument\r\n"},
        {"kelmor.SetSpringBoundByCoord(2, 0, 0, 0, 0, 1, 0, 1, [0], 1)", "invalid fz1 argument\r\n"},
        {"kelmor.SetSpringBoundByCoord(2, 0, 0, 0, 0, 1, 0, 1, 0, '1')", "invalid fz2 argument\r\n"},

        {"kelmor.SetSpringBoundByPlane(1, 0, 0, 0, 0, 0, 0, 0, 0, 1)", kPlaneUsage},
        {"kelmor.SetSpringBoundByPlane(4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'a')", kTypeText},
        {"kelmor.SetSpringBoundByPlane(1, -2, 0, 0, 0, 0, 0, 0, 0, 1, 'a')", kStiffText},
        {"kelmor.SetSpringBoundByPlane(1, 0, 0, 0, 'o', 0, 0, 0, 0, 1, 0.1)", "invalid fox argument\r\n"},
        {"kelmor.SetSpringBoundByPlane(1, 0, 0, 0, 0, 'o', 0, 0, 0, 1, 0.1)", "invalid foy argument\r\n"},
        {"kelmor.SetSpringBoundByPlane(1, 0, 0, 0, 0, 0, 'o', 0, 0, 1, 0.1)", "invalid foz argument\r\n"},
        {"kelmor.SetSpringBoundByPlane(1, 0, 0, 0, 0, 0, 0, 'n', 0, 1, 0.1)", "invalid fnx argument\r\n"},
        {"kelmor.SetSpringBoundByPlane(1, 0, 0, 0, 0, 0, 0, 0, 'n', 1, 0.1)", "invalid fny argument\r\n"},
        {"kelmor.SetSpringBoundByPlane(1, 0, 0, 0, 0, 0, 0, 0, 0, 'n', 0.1)", "invalid fnz argument\r\n"},
        // The zero normal is refused before the tolerance is read.
        {"kelmor.SetSpringBoundByPlane(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 't')",
         "Error. All components of unit normal vector are qual zero. \r\n"},
        {"kelmor.SetSpringBoundByPlane(1, 0, 0, 0, 0, 0, 0, 0, 0, -0, 0.1)",
         "Error. All components of unit normal vector are qual zero. \r\n"},
        {"kelmor.SetSpringBoundByPlane(1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 't')", "invalid ftol argument\r\n"},

        {"kelmor.SetSpringBoundBySel(1, 0, 0)",
         "Usage: kelmor.SetSpringBoundBySel(<iType, fk1, fk2, fk3>);\n"},
        {"kelmor.SetSpringBoundBySel(2.5, 0, 0, 0)", "itype argument must be integer.\r\n"},
        {"kelmor.SetSpringBoundBySel(-1, 0, 0, 0)", kTypeText},
        {"kelmor.SetSpringBoundBySel(1, 0, 'k', 0)", "invalid fk2 argument\r\n"},
        {"kelmor.SetSpringBoundBySel(1, 0, 0, -5)", kStiffText},

        {"kelmor.SetSpringBoundState(0, 1)", "Usage: kelmor.SetSpringBoundState(<iState, iIDLow, iIDUp>);\n"},
        {"kelmor.SetSpringBoundState(0.5, 1, 2)", "iState argument must be integer.\r\n"},
        {"kelmor.SetSpringBoundState(Symbol(), 1, 2)", "invalid iState argument.\r\n"},
        {"kelmor.SetSpringBoundState(2, 'a', 1)", "\"iState\" should only be 0 or 1. \r\n"},
        {"kelmor.SetSpringBoundState(-1, 1, 1)", "\"iState\" should only be 0 or 1. \r\n"},
        {"kelmor.SetSpringBoundState(1, 1.5, 1)", "iIDLow argument must be integer.\r\n"},
        {"kelmor.SetSpringBoundState(1, Symbol(), 1)", "invalid iIDLow argument.\r\n"},
        {"kelmor.SetSpringBoundState(1, 1, 3e10)", "iIDUp argument must be integer.\r\n"},

        {"kelmor.ApplyShockWaveByCoord(1, [0, 0, 0], 0, 340, 1, 0, 1, 0, 1, 0)", kShockUsage},
        {"kelmor.ApplyShockWaveByCoord('1', [0, 0, 0], 0, 340, 1, 0, 1, 0, 1, 0, 1)",
         "invalid fTNTMass argument\r\n"},
        {"kelmor.ApplyShockWaveByCoord(0, Symbol(), 0, 340, 1, 0, 1, 0, 1, 0, 1)",
         "\"fTNTMass\" should be larger than 0.0. \r\n"},
        {"kelmor.ApplyShockWaveByCoord(-1, [0, 0, 0], 0, 340, 1, 0, 1, 0, 1, 0, 1)",
         "\"fTNTMass\" should be larger than 0.0. \r\n"},
        {"kelmor.ApplyShockWaveByCoord(1, Symbol(), 0, 340, 1, 0, 1, 0, 1, 0, 1)",
         "invalid afPos[3] argument.\n"},
        {"kelmor.ApplyShockWaveByCoord(1, [0, 0, 0], 'now', 340, 1, 0, 1, 0, 1, 0, 1)",
         "invalid fDetoTime argument\r\n"},
        {"kelmor.ApplyShockWaveByCoord(1, [0, 0, 0], 0, '340', 1, 0, 1, 0, 1, 0, 1)",
         "invalid fSoundVel argument\r\n"},
        // The sound velocity is tested before the exponent is read.
        {"kelmor.ApplyShockWaveByCoord(1, [0, 0, 0], 0, 0, 'e', 0, 1, 0, 1, 0, 1)",
         "\"fSoundVel\" should be larger than 0.0. \r\n"},
        {"kelmor.ApplyShockWaveByCoord(1, [0, 0, 0], 0, 340, 'e', 0, 1, 0, 1, 0, 1)",
         "invalid fExpIndex argument\r\n"},
        {"kelmor.ApplyShockWaveByCoord(1, [0, 0, 0], 0, 340, -0.5, 'x', 1, 0, 1, 0, 1)",
         "\"fExpIndex\" should be larger than 0.0. \r\n"},
        {"kelmor.ApplyShockWaveByCoord(1, [0, 0, 0], 0, 340, 1, 'x', 1, 0, 1, 0, 1)",
         "invalid fx0 argument\r\n"},
        {"kelmor.ApplyShockWaveByCoord(1, [0, 0, 0], 0, 340, 1, 0, 'x', 0, 1, 0, 1)",
         "invalid fx1 argument\r\n"},
        {"kelmor.ApplyShockWaveByCoord(1, [0, 0, 0], 0, 340, 1, 0, 1, 'y', 1, 0, 1)",
         "invalid fy0 argument\r\n"},
        {"kelmor.ApplyShockWaveByCoord(1, [0, 0, 0], 0, 340, 1, 0, 1, 0, 'y', 0, 1)",
         "invalid fy1 argument\r\n"},
        {"kelmor.ApplyShockWaveByCoord(1, [0, 0, 0], 0, 340, 1, 0, 1, 0, 1, 'z', 1)",
         "invalid fz0 argument\r\n"},
        {"kelmor.ApplyShockWaveByCoord(1, [0, 0, 0], 0, 340, 1, 0, 1, 0, 1, 0, 'z')",
         "invalid fz1 argument\r\n"},
    });
    EXPECT_TRUE(SpringBoundTable.empty()) << "no refused call reaches the kernel";
    EXPECT_TRUE(ShockWaveBoundTable.empty());
    // These refusals reach the script only as errors. The kernel's own refusals also put a message
    // on the host, as the selection test below shows.
    EXPECT_TRUE(engine.m_host.messages.empty());
}

TEST_F(SpringAirMethods, CoordinatePairsAreSortedAndZeroStiffnessAccepted) {
    // x given as 10 to 0, y as 1 to -1, z as 0 to -1: the two bottom faces.
    EXPECT_EQ(engine.ErrorOf("kelmor.SetSpringBoundByCoord(1, 1e9, 1e9, 1e9, 10, 0, 1, -1, 0, -1)"),
              "<none>");
    ASSERT_EQ(SpringBoundTable.size(), 1u);
    // After sorting, the box is x 0 to 10, y -1 to 1 and z -1 to 0. The bottom faces at z = 0 lie
    // on its limit and count as inside; the side and top faces reach above it.
    EXPECT_EQ(Faces(0), 2u);
    EXPECT_EQ(SpringBoundTable[0].UnitStiff[1], 1e9);
    EXPECT_EQ(engine.ErrorOf("kelmor.SetSpringBoundByCoord(2, 0, 0, 0, 0, 2, 0, 1, 0, 1)"), "<none>");
    ASSERT_EQ(SpringBoundTable.size(), 2u);
    // The box is exactly the whole model, so all ten free faces are taken, again with faces on the
    // limits included. All stiffnesses are 0 here, which is allowed: only negative ones are
    // refused.
    EXPECT_EQ(Faces(1), 10u);
    EXPECT_EQ(SpringBoundTable[1].Type, 2);
    // A box without a free face makes no record and raises nothing.
    EXPECT_EQ(engine.ErrorOf("kelmor.SetSpringBoundByCoord(1, 1, 1, 1, 0.9, 1.1, 0.2, 0.8, 0.2, 0.8)"),
              "<none>");
    // The box surrounds the centre of the glued face, (1, 0.5, 0.5), and that face belongs to both
    // cubes, so nothing is found. A record without faces would have made the size 3.
    EXPECT_EQ(SpringBoundTable.size(), 2u);
}

TEST_F(SpringAirMethods, PlaneNormalOfAnyLengthGivesTheSameFaces) {
    // The top plane z = 1: the two top faces lie on it, the side faces 0.5 away. The normal is
    // made a unit vector, so the tolerance 0.75 takes the sides whatever its length.
    for (const char* normal : {"0, 0, 1", "0, 0, 2", "0, 0, -0.5"}) {
        // Each pass needs an empty table, since the checks below read record 0 and expect it to be
        // the only one.
        SpringBoundTable.clear();
        ASSERT_EQ(engine.ErrorOf(std::string("kelmor.SetSpringBoundByPlane(1, 1, 1, 1, 0, 0, 1, ") + normal +
                                 ", 0.75)"),
                  "<none>");
        ASSERT_EQ(SpringBoundTable.size(), 1u) << normal;
        // Two top faces and six sides make 8; the bottom is 1 away and stays out. Without the unit
        // vector the count would change with the length: for (0, 0, 2) the sides would measure 1.0
        // and drop out, leaving 2, and for (0, 0, -0.5) the bottom would measure 0.5 and come in,
        // giving 10.
        EXPECT_EQ(Faces(0), 8u) << normal;
    }
}

TEST_F(SpringAirMethods, StateRangeIsSortedAndTheSelectionCopied) {
    // Two records to switch, the bottom faces as ID 1 and the top faces as ID 2.
    ASSERT_TRUE(
        engine.Run("kelmor.SetSpringBoundByCoord(1, 1, 1, 1, 0, 2, 0, 1, 0, 0);"
                   "kelmor.SetSpringBoundByCoord(1, 1, 1, 1, 0, 2, 0, 1, 1, 1);"));
    ASSERT_EQ(SpringBoundTable.size(), 2u);
    // The range 3 to 1 is sorted to 1 to 3. It covers both records, and the upper end may lie
    // beyond the last record without an error.
    EXPECT_EQ(engine.ErrorOf("kelmor.SetSpringBoundState(0, 3, 1)"), "<none>");
    EXPECT_EQ(SpringBoundTable[0].Active, 0);
    EXPECT_EQ(SpringBoundTable[1].Active, 0);
    // A range of one ID switches only that record: ID 2 is index 1, and the first record stays
    // off.
    EXPECT_EQ(engine.ErrorOf("kelmor.SetSpringBoundState(1, 2, 2)"), "<none>");
    EXPECT_EQ(SpringBoundTable[0].Active, 0);
    EXPECT_EQ(SpringBoundTable[1].Active, 1);

    // Every face of the first cube as the document's current selection.
    std::vector<CNodePos> faces;
    // Each entry pairs element index 0 with a face number from 0 to 5. The glued face is put in on
    // purpose, to see it left out.
    for (int8_t f = 0; f < 6; ++f) faces.emplace_back(0u, f);
    engine.SetSelection(CSelections::SEL_FACES, faces);
    // The same call is made twice to show that the first one leaves the selection in place and
    // that boundaries on the same faces are added, not merged.
    EXPECT_EQ(
        engine.ErrorOf("kelmor.SetSpringBoundBySel(2, 5, 5, 5); kelmor.SetSpringBoundBySel(2, 5, 5, 5)"),
        "<none>");
    ASSERT_EQ(SpringBoundTable.size(), 4u) << "two calls, two boundaries on the same faces";
    EXPECT_EQ(Faces(2), 5u) << "the face glued to the second cube is left out";
    // Both records must hold the same faces in the same order, as the whole vectors are compared.
    EXPECT_EQ(SpringBoundTable[3].FaceIndex, SpringBoundTable[2].FaceIndex);
    // Replaces the face selection by one of nodes, which the next call must refuse.
    engine.SetSelection(CSelections::SEL_NODES, {{0u, 0}});
    EXPECT_EQ(engine.ErrorOf("kelmor.SetSpringBoundBySel(1, 5, 5, 5)"),
              Raised("Only \"face\" selection type is valid, please check!"));
    // Exactly one message also shows that the accepted calls before it in this test raised none.
    ASSERT_EQ(engine.m_host.messages.size(), 1u);
    EXPECT_EQ(engine.m_host.messages[0], "Only \"face\" selection type is valid, please check!");
    // The refused call added no record to the four already there.
    EXPECT_EQ(SpringBoundTable.size(), 4u);
}

TEST_F(SpringAirMethods, ShockWaveBoxIsSortedAndTheRecordKeepsTheCharge) {
    EXPECT_EQ(
        engine.ErrorOf("kelmor.ApplyShockWaveByCoord(2.5, [1, 0.5, 4], 0.01, 330, 1.2, 10, 0, 1, 0, 2, 0.5)"),
        "<none>");
    ASSERT_EQ(ShockWaveBoundTable.size(), 1u);
    const ShockWaveBound& r = ShockWaveBoundTable[0];
    // Sorted, the box is x 0 to 10, y 0 to 1 and z 0.5 to 2, so the side faces have their centres
    // on its lower limit. They are dropped by direction: the face at x = 2 looks towards +x, while
    // the charge at x = 1 lies 1 behind it. The charge at z = 4 is above both top faces, so they
    // are kept.
    EXPECT_EQ(r.ElemIndex.size(), 2u) << "the two top faces; the sides on z 0.5 face away";
    // The charge's values are stored as given, without arithmetic, so exact comparison of doubles
    // holds here and below.
    EXPECT_EQ(r.Mass, 2.5);
    EXPECT_EQ(r.Centre[2], 4.0);
    EXPECT_EQ(r.BeginTime, 0.01);
    EXPECT_EQ(r.SoundVel, 330.0);
    EXPECT_EQ(r.ExpIndex, 1.2);
    // A list shorter than three values leaves the rest 0; an empty box still makes a record.
    EXPECT_EQ(engine.ErrorOf("kelmor.ApplyShockWaveByCoord(1, [5], 0, 340, 1, 0, 0, 0, 0, 0, 0)"), "<none>");
    // This differs from SetSpringBoundByCoord, which makes no record when its box finds no face.
    ASSERT_EQ(ShockWaveBoundTable.size(), 2u);
    EXPECT_EQ(ShockWaveBoundTable[1].Centre[0], 5.0);
    EXPECT_EQ(ShockWaveBoundTable[1].Centre[1], 0.0);
    // The box has shrunk to the point (0, 0, 0), a corner of the model, and a corner alone does
    // not bring in the faces that meet there.
    EXPECT_TRUE(ShockWaveBoundTable[1].ElemIndex.empty());
}

}  // namespace
