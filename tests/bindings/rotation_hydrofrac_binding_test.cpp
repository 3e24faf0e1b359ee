// Rotation conditions and simple hydraulic fracturing from scripts: argument counts and usage
// lines, each argument's refusal text in the order of checking, what reaches the kernel tables
// and the kernel's own refusals, which the script does not see.
#include <numbers>
#include <string>
#include <vector>

#include "binding_engine.h"
#include "kernel/conditions/rotation_conditions.h"
#include "kernel/conditions/simple_hydro_frac.h"

namespace {

// Checks how two script methods hand their arguments to the kernel tables. For each method a table
// of bad calls comes first: a Case pairs a script expression with the exact text that
// engine.ErrorOf must give back, and afterwards the kernel table must still be empty. Then
// accepted calls are run and the kernel records read directly, which shows how IDs, short lists
// and strings are turned into stored values. Last come calls whose arguments read well but whose
// values the kernel refuses; these raise an error, add a message to the host and leave the table
// at its size.
struct Case {
    const char* expression;
    const char* expected;
};

const char* const kRotateUsage =
    "Usage: kelmor.ApplyRotateCondition(IDNo, fOrigin[3], fNormal[3], RotaVel, AxialVel, GlobVel[3], "
    "GroupLow, "
    "GroupUp);\n";
const char* const kFracUsage =
    "Usage: kelmor.SetSimpleHyFracPram(IDNo,BoundType,fBoundV1,fBoundV2,fCent[3],IfCal);\n";

class RotationHydroFrac : public BindingTest {
protected:
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong text, each
    // with its expression.
    void Expect(const std::vector<Case>& cases) {
        for (const Case& c : cases) EXPECT_EQ(engine.ErrorOf(c.expression), c.expected) << c.expression;
    }
    void Run(const std::string& script) { ASSERT_TRUE(engine.Run(script)) << script; }
};

TEST_F(RotationHydroFrac, ApplyRotateConditionChecksItsArgumentsInOrder) {
    // Rows with two bad arguments fix the order of checking: 1.5 as IDNo beside Symbol() as origin
    // must report IDNo. A number that is no 32-bit integer (1.5, 3e10) or a string gets "must be
    // integer", while a Symbol, which cannot be converted to a number, gets "invalid".
    Expect({
        {"kelmor.ApplyRotateCondition(1, [0,0,0], [0,0,1], 1, 0, [0,0,0], 1)", kRotateUsage},
        {"kelmor.ApplyRotateCondition()", kRotateUsage},
        {"kelmor.ApplyRotateCondition(1.5, Symbol(), [0,0,1], 1, 0, [0,0,0], 1, 2)",
         "IDNo argument must be integer.\r\n"},
        {"kelmor.ApplyRotateCondition('1', [0,0,0], [0,0,1], 1, 0, [0,0,0], 1, 2)",
         "IDNo argument must be integer.\r\n"},
        {"kelmor.ApplyRotateCondition(Symbol(), [0,0,0], [0,0,1], 1, 0, [0,0,0], 1, 2)",
         "invalid IDNo argument.\r\n"},
        {"kelmor.ApplyRotateCondition(1, Symbol(), Symbol(), 1, 0, [0,0,0], 1, 2)",
         "invalid origin[3] argument.\n"},
        {"kelmor.ApplyRotateCondition(1, [0,0,0], Symbol(), 1, 0, [0,0,0], 1, 2)",
         "invalid normal[3] argument.\n"},
        {"kelmor.ApplyRotateCondition(1, [0,0,0], [0,0,1], '1', 0, [0,0,0], 1, 2)",
         "invalid RotaVel argument\r\n"},
        {"kelmor.ApplyRotateCondition(1, [0,0,0], [0,0,1], 1, true, [0,0,0], 1, 2)",
         "invalid AxialVel argument\r\n"},
        {"kelmor.ApplyRotateCondition(1, [0,0,0], [0,0,1], 1, 0, Symbol(), 1, 2)",
         "invalid afFire_Pos[3] argument.\n"},
        {"kelmor.ApplyRotateCondition(1, [0,0,0], [0,0,1], 1, 0, [0,0,0], 1.5, 2)",
         "grouplow argument must be integer.\r\n"},
        {"kelmor.ApplyRotateCondition(1, [0,0,0], [0,0,1], 1, 0, [0,0,0], Symbol(), 2)",
         "invalid grouplow argument.\r\n"},
        {"kelmor.ApplyRotateCondition(1, [0,0,0], [0,0,1], 1, 0, [0,0,0], 1, 3e10)",
         "GroupUp argument must be integer.\r\n"},
        {"kelmor.ApplyRotateCondition(1, [0,0,0], [0,0,1], 1, 0, [0,0,0], 1, Symbol())",
         "invalid GroupUp argument.\r\n"},
    });
    // A refusal has to come before the kernel call, so none of the rows above may have left a
    // record.
    EXPECT_TRUE(Block_Rotate_Conditions.empty());
}

TEST_F(RotationHydroFrac, ApplyRotateConditionReachesTheTableAndIgnoresFurtherArguments) {
    // Nine arguments are given where the usage line names eight, and the ninth is ignored. The
    // lists are deliberately short or written as a string, to test how they are filled up.
    EXPECT_EQ(engine.ErrorOf("kelmor.ApplyRotateCondition(2, [1,2], '0,0,2', 0.5, 0.25, [3], 4, 6, 'extra')"),
              "<none>");
    // IDs count from 1 and the table grows up to the ID given: ID 2 makes two records, and the one
    // just set is at index 1.
    ASSERT_EQ(Block_Rotate_Conditions.size(), 2u);
    const RotateCondition& r = Block_Rotate_Conditions[1];
    EXPECT_EQ(r.Origin[0], 1.0);
    EXPECT_EQ(r.Origin[1], 2.0);
    // The origin was given as [1,2]; the missing third value reads as 0.
    EXPECT_EQ(r.Origin[2], 0.0);
    // The normal '0,0,2' has length 2 and is stored as a unit vector, so its z component becomes
    // 1.
    EXPECT_EQ(r.Normal[2], 1.0);
    // The script's 0.5 is stored multiplied by 2 pi: 0.5 * 2 * pi = pi.
    EXPECT_DOUBLE_EQ(r.RotaVel, std::numbers::pi);
    EXPECT_EQ(r.AxialVel, 0.25);
    EXPECT_EQ(r.GlobVel[0], 3.0);
    EXPECT_EQ(r.GroupLow, 4);
    EXPECT_EQ(r.GroupUp, 6);
    // Record 0 exists only because ID 2 needed the room; its group limit of -1 marks it as not set
    // by a call.
    EXPECT_EQ(Block_Rotate_Conditions[0].GroupLow, -1);

    // The kernel's refusal is shown and raised; the table stays as it was.
    EXPECT_EQ(engine.ErrorOf("kelmor.ApplyRotateCondition(0, [0,0,0], [0,0,1], 1, 0, [0,0,0], 1, 2)"),
              Raised("The number of a block rotation condition should be at least 1, now it is 0, please "
                     "check!"));
    // back() on an empty vector is undefined, so the test must stop here if no message came.
    ASSERT_FALSE(engine.m_host.messages.empty());
    EXPECT_EQ(engine.m_host.messages.back(),
              "The number of a block rotation condition should be at least 1, now it is 0, please check!");
    EXPECT_EQ(Block_Rotate_Conditions.size(), 2u);
}

TEST_F(RotationHydroFrac, SetSimpleHyFracPramChecksItsArgumentsInOrder) {
    // This method takes exactly six arguments: a seventh brings the usage line, unlike
    // ApplyRotateCondition. IfCal must be a real boolean, so both 1 and 'true' are refused.
    Expect({
        {"kelmor.SetSimpleHyFracPram(1, 1, 1, 1, [0,0,0])", kFracUsage},
        {"kelmor.SetSimpleHyFracPram(1, 1, 1, 1, [0,0,0], true, 1)", kFracUsage},
        {"kelmor.SetSimpleHyFracPram(2.5, 'a', 1, 1, [0,0,0], true)", "IDNo argument must be integer.\r\n"},
        {"kelmor.SetSimpleHyFracPram(1, 'a', 1, 1, [0,0,0], true)",
         "BoundType argument must be integer.\r\n"},
        {"kelmor.SetSimpleHyFracPram(1, 1, '1', 1, [0,0,0], true)", "invalid fBoundV1 argument\r\n"},
        {"kelmor.SetSimpleHyFracPram(1, 1, 1, null, [0,0,0], true)", "invalid fBoundV2 argument\r\n"},
        {"kelmor.SetSimpleHyFracPram(1, 1, 1, 1, Symbol(), 1)", "invalid afFire_Pos[3] argument.\n"},
        {"kelmor.SetSimpleHyFracPram(1, 1, 1, 1, [0,0,0], 1)", "invalid IfCal argument.\r\n"},
        {"kelmor.SetSimpleHyFracPram(1, 1, 1, 1, [0,0,0], 'true')", "invalid IfCal argument.\r\n"},
    });
    EXPECT_TRUE(SimpleHydrFrac_List.empty());
}

TEST_F(RotationHydroFrac, SetSimpleHyFracPramReachesTheListAndKernelRefusalsAreRaised) {
    // The higher ID goes first, so the second call has to fill a slot that already exists and must
    // not shorten the list.
    Run("kelmor.SetSimpleHyFracPram(3, 2, 1.5, 2.5, [1, 2, 3], true);"
        "kelmor.SetSimpleHyFracPram(1, 1, 4, 5, '6', false);");
    ASSERT_EQ(SimpleHydrFrac_List.size(), 3u);
    const SimpleHydrFrac& c = SimpleHydrFrac_List[2];
    EXPECT_EQ(c.iBoundType, 2);
    EXPECT_EQ(c.fBoundV1, 1.5);
    EXPECT_EQ(c.fBoundV2, 2.5);
    EXPECT_EQ(c.fCentX, 1.0);
    EXPECT_EQ(c.fCentZ, 3.0);
    EXPECT_EQ(c.bIfCal, 1);
    // The centre '6' reads as a list of one value, which becomes the x coordinate.
    EXPECT_EQ(SimpleHydrFrac_List[0].fCentX, 6.0);
    EXPECT_EQ(SimpleHydrFrac_List[0].bIfCal, 0);
    // No call named ID 2; its slot came from growing the list to three and starts with the
    // calculation off.
    EXPECT_EQ(SimpleHydrFrac_List[1].bIfCal, 0);

    struct Refusal {
        const char* call;
        const char* message;
    };
    // Each call breaks one rule only, so each message belongs to one check: the ID, then the load
    // type, then the values.
    for (const Refusal& r : {Refusal{"kelmor.SetSimpleHyFracPram(0, 1, 1, 1, [0,0,0], true)",
                                     "In the simple hydraulic fracturing parameters the ID should be greater "
                                     "than or equal to 1, please check!"},
                             Refusal{"kelmor.SetSimpleHyFracPram(5, 3, 1, 1, [0,0,0], true)",
                                     "The boundary load type of simple hydraulic fracturing can only be 1 "
                                     "(pressure) or 2 (flow rate), "
                                     "please check!"},
                             Refusal{"kelmor.SetSimpleHyFracPram(5, 1, 0, 1, [0,0,0], true)",
                                     "The values fBoundV1 and fBoundV2 of simple hydraulic fracturing should "
                                     "be greater than 0, please check!"}}) {
        // Without this the count of one below would include messages from earlier passes.
        engine.m_host.messages.clear();
        EXPECT_EQ(engine.ErrorOf(r.call), Raised(r.message)) << r.call;
        ASSERT_EQ(engine.m_host.messages.size(), 1u) << r.call;
        EXPECT_EQ(engine.m_host.messages[0], r.message);
        // Two of the refused calls use ID 5. The size of 3 shows that the kernel checks the values
        // before it grows the list.
        EXPECT_EQ(SimpleHydrFrac_List.size(), 3u);
    }
}

}  // namespace
