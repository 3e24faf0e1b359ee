// The fasmor plug-in's `poresp` and `heatcd` objects in a running engine: registration order,
// the banner, the run-control test before any argument, the argument texts in each method's
// check order, the values handed to the kernel, and a break during a coupled solve.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "binding_engine.h"
#include "kernel/core/state.h"
#include "kernel/seepage/fluid_dyna_bound.h"
#include "tovrix/run_flags.h"

namespace {

using Case = std::pair<std::string, std::string>;  // expression, the error it raises

// Fixture for both script objects. It builds no model by itself: tests that get past the argument
// checks call Bar first, while the others run without a mesh.
class FasmorObjects : public BindingTest {
protected:
    // A 2 x 1 x 1 m bar of two cubes with pore seepage and heat on.
    void Bar() {
        // A failed assertion in a helper leaves only the helper. The test itself carries on, so a
        // failure reported here usually explains those that follow it.
        ASSERT_TRUE(
            engine.Run("dyna.Set('Config_PoreSeepage 1'); dyna.Set('Config_Heat 1');"
                       "kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1); kelmor.SetModel('linear');"
                       "kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);"));
    }
    // Runs the rows in order in one engine, so anything a row changes is still there for the next.
    // A mismatch does not stop the loop, and the expression is printed to tell the rows apart.
    void Expect(const std::vector<Case>& cases) {
        for (const auto& [expression, text] : cases)
            EXPECT_EQ(engine.ErrorOf(expression), text) << expression;
    }
    // Used as a before and after count, to show that a refusal reports exactly one message.
    std::size_t Messages() const { return engine.m_host.messages.size(); }
    std::string LastMessage() const {
        // An empty list gives an empty string, since back() needs at least one element.
        return engine.m_host.messages.empty() ? "" : engine.m_host.messages.back();
    }
};

TEST_F(FasmorObjects, MethodsArePublishedInRegistrationOrderWithOneBanner) {
    // Object.keys lists names like these in the order they were added, so one joined string checks
    // spelling, completeness and order together. A new method must be added here at the place
    // where it is registered.
    EXPECT_EQ(
        engine.ValueOf("Object.keys(poresp).join()"),
        "SetPropByCoord,SetPropByGroup,SetPropByCoordAndGroup,SetSinglePropByCoord,SetSinglePropByGroup,"
        "SetSinglePropByCoordAndGroup,SetLangmuirPropByCoord,SetLangmuirPropByGroup,ApplyConditionBySphere,"
        "ApplyConditionByCoord,ApplyConditionByCoordAndGroup,ApplyConditionBySel,ApplyBoundCondition,"
        "ApplyDynaConditionByCoord,ApplyDynaBoundCondition,ApplyDynaConditionByCylinder,"
        "ApplyDynaConditionBySphere,ApplyConditionByPlane,ApplyConditionByCylinder,InitConditionBySphere,"
        "InitConditionByCoord,InitConditionByCoordAndGroup,InitConditionByPlane,InitConditionByCylinder,"
        "InitConditionBySel,SetNodeValue,GetNodeValue,Solver,CalNodeSatAndPresLiquid,"
        "CalNodeSatAndPresLiquidBiot,CalNodePressGas,CalElemFlowDarcy,CalContactFlowTransfer,"
        "AddBoundPresToSolid,CalAbsorbanceAndErosion,CalDynaBound");
    EXPECT_EQ(
        engine.ValueOf("Object.keys(heatcd).join()"),
        "ApplyConditionByCoord,ApplyConditionByCylinder,ApplyConditionByPlane,SetNodeValue,GetNodeValue,"
        "SetPropByCoord,SetPropByGroup,InitConditionByCoord,InitConditionByCylinder,InitConditionByPlane,"
        "Solver,CalNodeTemperature,CalElemHeatTransfer,CalContactHeatTransfer");
    const std::string banner = "********  Extension pack loaded successfully.  ********\r\n";
    // The text collected while the engine loaded; the banner belongs to loading and not to the
    // scripts of this test.
    const std::string& out = engine.m_loadOutput;
    const auto first = out.find(banner);
    ASSERT_NE(first, std::string::npos);
    // A second search from one character past the first hit must fail: two objects are published,
    // but the banner is printed once.
    EXPECT_EQ(out.find(banner, first + 1), std::string::npos);
    // After the two other kernel bindings.
    EXPECT_LT(out.find("Common lib loaded successfully."), first);
}

TEST_F(FasmorObjects, RunControlComesBeforeTheArguments) {
    // Each call also has a wrong argument count. If arguments were checked first, the usage line
    // would appear instead of the run-control text.
    for (const char* call : {"poresp.Solver(1, 2)", "heatcd.SetPropByGroup('x')", "poresp.GetNodeValue()"}) {
        // The number has just the top bit of a 32-bit integer set. The flag is set in the same
        // script as the call, so it is already there when the method starts.
        EXPECT_EQ(engine.ErrorOf(std::string("bindingTestSetRunFlags(-2147483648);") + call),
                  "Script broken by user.\r\n")
            << call;
        // The method takes the flag away when it acts on it. Otherwise the next script in this
        // loop would be broken as well.
        EXPECT_EQ(engine.m_host.flags.load(), 0);
        // With the second bit added the call is skipped instead of broken: nothing is raised and
        // the result is undefined. The comma keeps both calls in one expression, whose value is
        // that of the last call.
        EXPECT_EQ(engine.ValueOf(std::string("bindingTestSetRunFlags(-2147483648 | 0x40000000), ") + call),
                  "undefined")
            << call;
        EXPECT_EQ(engine.m_host.flags.load(), 0);
    }
    // Looked for once after the loop, so it shows that the skip text was printed but not how
    // often.
    EXPECT_NE(engine.Output().find("Script skipped by user.\r\n"), std::string::npos);
}

TEST_F(FasmorObjects, PropertyAndConditionArgumentsRaiseTheirTextsInCheckOrder) {
    // The six limits x0 to z1 with a leading comma, ready to be pasted into the middle of an
    // argument list. It is a std::string because two plain literals cannot be joined with +.
    const std::string box = ", 0, 1, 0, 1, 0, 1";
    // A row with one wrong argument fixes its text; a row with several fixes the order of the
    // checks. For example 'v' with Symbol() reports the gradient, while 'v' with [0] reports the
    // value, so the gradient is read first. Group numbers must be whole numbers: both 2.5 and the
    // text '2' are refused. Irregular spacing and line ends are part of the expected texts.
    Expect({
        {"poresp.SetPropByCoord()",
         "Usage: poresp.SetPropByCoord(fDensity, fBulk, fSatruation, fPorosity, fArrayK, fBiotCoeff,x0, x1, "
         "y0, "
         "y1, z0, z1);\n"},
        {"poresp.SetPropByCoord('1'" + std::string(", 2e9, 1, 0.5, [1], 1") + box + ")",
         "invalid fDensity  argument\r\n"},
        {"poresp.SetPropByCoord(1000, 2e9, 1, 0.5, [1], 1, 0, 1, 0, 'y', 0, 1)", "invalid y1 argument\r\n"},
        {"poresp.SetPropByCoord(1000, 2e9, 1, 0.5, Symbol(), 1" + box + ")",
         "invalid fArrayK[3] argument.\n"},
        {"poresp.SetPropByGroup(1000, 2e9, 1, 0.5, [1], 1, 2.5)", "iGroup argument must be integer.\r\n"},
        {"poresp.SetPropByGroup(1000, 2e9, 1, 0.5, [1], 1, '2')", "iGroup argument must be integer.\r\n"},
        {"poresp.SetPropByCoordAndGroup(1000, 2e9, 1, 0.5, [1], 1" + box + ")",
         "Usage: poresp.SetPropByCoordAndGroup(fDensity, fBulk, fSatruation, fPorosity, fArrayK, "
         "fBiotCoeff,x0, x1, y0, y1, z0, z1, iGroupLow, iGroupUp);\n"},
        {"poresp.SetPropByCoordAndGroup(1000, 2e9, 1, 0.5, [1], 1" + box + ", 1, 1.5)",
         "iGroupUp argument must be integer.\r\n"},
        {"poresp.SetSinglePropByCoord(1" + std::string(", 1") + box + ")", "Invalid strVName argument\r\n"},
        {"poresp.SetSinglePropByGroup('Sat', 1)",
         "Usage: poresp.SetSinglePropByGroup(strVName, fValue, iGroup);\n"},
        {"poresp.SetLangmuirPropByGroup(1, 2, 3, 4, 1, 'a')", "iGroupUp argument must be integer.\r\n"},
        {"poresp.SetLangmuirPropByCoord(1, 2, '3', 4" + box + ")", "invalid fLGSolidDens argument\r\n"},
        // strVar and the gradient before the value.
        {"poresp.ApplyConditionByCoord('pp', 'v', Symbol()" + box + ", true)",
         "invalid fArrayGrad[3] argument.\n"},
        {"poresp.ApplyConditionByCoord('pp', 'v', [0]" + box + ", true)", "invalid fValue argument\r\n"},
        {"poresp.ApplyConditionByCoord('pp', 1, [0]" + box + ", 1)", "invalid bBoundary argument.\r\n"},
        {"poresp.ApplyConditionByCylinder('pp', 1, [0], 0, 0, 'z', 1, 1, 1, 1, 2, true)",
         "invalid z0 argument\r\n"},
        {"poresp.ApplyConditionByCylinder('pp', 1, [0], 0, 'y', 0, 1, 1, 1, 1, 2, true)",
         "invalid y0 argument\r\n"},
        {"poresp.ApplyConditionBySphere('pp', 1, [0], 0, 0, 0, 'r', 2, true)", "invalid frad1 argument\r\n"},
        // The plane reads normal, origin, gradient, value, boundary.
        {"poresp.ApplyConditionByPlane('pp', 'v', Symbol(), Symbol(), [0], true)",
         "invalid fArrayNormal[3] argument.\n"},
        {"poresp.ApplyConditionByPlane('pp', 'v', Symbol(), [0], [0], true)",
         "invalid fArrayGrad[3] argument.\n"},
        {"poresp.ApplyConditionByPlane('pp', 1, [0], [0], [0])",
         "Usage: poresp.ApplyConditionByPlane(strVar, fValue,  fArrayGrad[3], fArrayNormal[3], "
         "fArrayOrigin[3], "
         "bBoundary);\n"},
        {"poresp.ApplyBoundCondition('pp', 'v', [0], Symbol(), 0.9)", "invalid fNormal[3] argument.\n"},
        {"poresp.ApplyConditionBySel('pp', 1, 0, 0, 'z')", "invalid fGradZ argument\r\n"},
        {"poresp.InitConditionByCoordAndGroup('pp', 1, [0]" + box + ", 1, 2, 'b')",
         "invalid bBoundary argument.\r\n"},
        {"poresp.InitConditionBySel('pp', 1, 0, 0)",
         "Usage: poresp.InitConditionBySel(<strVar, fValue, fGradX, fGradY, fGradZ>);\n"},
        {"heatcd.ApplyConditionByCoord('temp', 'v', Symbol()" + box + ", true)",
         "invalid fArrayGrad[3] argument.\n"},
        {"heatcd.ApplyConditionByCoord('temp', 1, [0]" + box + ", 1)", "invalid boundary argument.\r\n"},
        {"heatcd.ApplyConditionByCylinder('temp', 1, [0], 0, 'y', 0, 1, 1, 1, 1, 2, true)",
         "invalid y0 argument\r\n"},
        {"heatcd.InitConditionByPlane('temp', 1, [0], Symbol(), [0], true)",
         "invalid fArrayNormal[3] argument.\n"},
        {"heatcd.InitConditionByPlane(1)",
         "Usage: heatcd.InitConditionByPlane(<strVar, fValue, fArrayGrad[3], fArrayNormal[3], "
         "fArrayOrigin[3], "
         "ifBoundary>);\n"},
        {"heatcd.SetPropByCoord(1, '2', 3, 4, 5" + box + ")", "invalid fInitTemp  argument\r\n"},
        {"heatcd.SetPropByGroup(1, 2, 3, 4, 5, 2.5)", "iGroup argument must be integer.\r\n"},
        {"heatcd.SetPropByGroup(1, 2, 3, 4, 'b', 2)", "invalid fBulkExpansionCoeff argument\r\n"},
        {"heatcd.ApplyConditionByCoord()",
         "Usage: heatcd.ApplyConditionByCoord(<strVar, fValue, fArrayGrad[3], x0, x1, y0, y1, z0, z1, "
         "ifBoundary>);\n"},
    });
}

TEST_F(FasmorObjects, ValueAndPassArgumentsRaiseTheirTexts) {
    // SetNodeValue(1.5, 'Sat', 'x') has a bad node and a bad value and reports the value; once the
    // value is right, the node is reported. A node given as the text '1' is refused, not
    // converted. Methods without arguments answer even a single 0 with their usage line.
    Expect({
        {"poresp.SetNodeValue(1.5, 'Sat', 'x')", "invalid fValue argument\r\n"},  // name, value, node
        {"poresp.SetNodeValue(1.5, 'Sat', 1)", "invalid iNode argument.\r\n"},
        {"poresp.SetNodeValue(1, Symbol(), 1)", "invalid strName argument.\n"},
        {"poresp.GetNodeValue(1)", "Usage: poresp.GetNodeValue(<iNode, strValueName>);\n"},
        {"poresp.GetNodeValue('1', 'Sat')", "invalid iNode argument.\r\n"},
        {"heatcd.GetNodeValue(1, Symbol())", "invalid strName argument.\n"},
        {"heatcd.SetNodeValue(1, 'Temp')", "Usage: heatcd.SetNodeValue(iNode, strValueName, fValue);\n"},
        {"poresp.Solver(1)", "Usage: poresp.Solver();\n"},
        {"poresp.CalDynaBound(1)", "Usage: poresp.CalDynaBound();\n"},
        {"poresp.CalNodeSatAndPresLiquidBiot(0)", "Usage: poresp.CalNodeSatAndPresLiquidBiot();\n"},
        {"heatcd.CalContactHeatTransfer(0)", "Usage: heatcd.CalContactHeatTransfer();\n"},
        {"heatcd.Solver(0)", "Usage: heatcd.Solver();\n"},
    });
}

// The time-table methods test their word without regard to case and their table before the
// kernel is called, and turn a refusal into an exception.
TEST_F(FasmorObjects, TimeTableMethodsCheckWordTableAndKernelResult) {
    // The model is needed because some rows below pass the argument checks and reach the kernel.
    Bar();
    // The rest of the call after the table: a gradient, a box that encloses the 2 x 1 x 1 bar with
    // room to spare, the boundary flag and the closing bracket.
    const std::string tail = ", [0], -1, 3, -1, 2, -1, 2, false)";
    // One text for two faults: [[0, 1]] is a single pair, and [0, 1, 2] cannot be split into pairs
    // of time and value.
    const std::string shortText =
        "Error! Dynamic bound values is less than 2, or each value doesn't contain two components (time, "
        "value).";
    Expect({
        {"poresp.ApplyDynaConditionByCoord('head', [[0, 1], [10, 2]]" + tail,
         "When appling dynamic boundary for pore seepage model, only \"pp\", \"flux\", \"source\" is "
         "allowed.\n"},
        {"poresp.ApplyDynaConditionByCoord('pp', [[0, 1]]" + tail, shortText},
        {"poresp.ApplyDynaConditionByCoord('pp', [0, 1, 2]" + tail, shortText},
        {"poresp.ApplyDynaConditionByCoord('pp', Symbol()" + tail, "invalid afvalues[n][2] argument.\n"},
        {"poresp.ApplyDynaBoundCondition('pp', [0, 1, 2, 3], [0], 0, 0, 0, 0.9)",
         "Fail to apply dynamic bound for pore seepage.\n"},  // zero direction, refused by the kernel
        {"poresp.ApplyDynaConditionBySphere('source', [0, 1, 2, 3], [0], 0, 0, 0, 1, 'r', false)",
         "invalid fRad2 argument\r\n"},
    });
    // Still the message of the row with the zero direction. The row after it fails on an argument
    // and reports nothing to the host.
    EXPECT_EQ(LastMessage(), "Error! The direction of the boundary faces must not be zero.");
    // The list belongs to the kernel and not to this fixture, so it is emptied before its records
    // are counted.
    PoreDynaBoundList.clear();
    // Capital letters are accepted here, whereas ApplyConditionByCoord refuses 'FLUX'.
    ASSERT_EQ(engine.ErrorOf("poresp.ApplyDynaConditionByCoord('FLUX', [[0, 1], [10, 2]]" + tail), "<none>");
    ASSERT_EQ(PoreDynaBoundList.size(), 1u);
    EXPECT_EQ(PoreDynaBoundList[0].BoundType, 2);
    // The nested table [[0, 1], [10, 2]] becomes two entries; the second must hold time 10 and
    // value 2, which would show a swap of the two columns.
    ASSERT_EQ(PoreDynaBoundList[0].TimeTable.size(), 2u);
    EXPECT_EQ(PoreDynaBoundList[0].TimeTable[1].Time, 10.0);
    EXPECT_EQ(PoreDynaBoundList[0].TimeTable[1].Value, 2.0);
    // The record must also hold elements, which shows that the box was applied to the mesh and not
    // merely stored.
    EXPECT_FALSE(PoreDynaBoundList[0].ElemList.empty());
    // With seepage off the kernel refuses and the method raises.
    ASSERT_TRUE(engine.Run("dyna.Set('Config_PoreSeepage 0')"));
    // The flat list [0, 1, 2, 3] counts as two pairs and passes the table check, so this refusal
    // comes from the kernel. The script gets a general text and the host gets the cause.
    EXPECT_EQ(engine.ErrorOf("poresp.ApplyDynaConditionByCoord('pp', [0, 1, 2, 3]" + tail),
              "Fail to apply dynamic bound for pore seepage.\n");
    EXPECT_EQ(LastMessage(),
              "Error! Pore seepage model option \"Config_PoreSeepage\" should be opened first.\n");
    // The count is still the one from the FLUX call, so the refused call added nothing.
    EXPECT_EQ(PoreDynaBoundList.size(), 1u);
    // Leaves the kernel's list empty for whichever test runs next in this process.
    PoreDynaBoundList.clear();
}

TEST_F(FasmorObjects, MethodsHandTheirValuesToTheKernel) {
    Bar();
    // A list of two gives the third permeability 0; a text "1e-8" gives (1e-8, 0, 0).
    ASSERT_TRUE(
        engine.Run("poresp.SetPropByCoord(1000, 2e9, 1, 0.5, [1e-8, 2e-8], 1, -1, 3, -1, 2, -1, 2);"));
    // Both values are joined into one text so that one comparison covers them. The script writes
    // small numbers as 2e-8, without padding zeros.
    EXPECT_EQ(engine.ValueOf("poresp.GetNodeValue(1, 'KCoeff2') + ',' + poresp.GetNodeValue(1, 'KCoeff3')"),
              "2e-8,0");
    ASSERT_TRUE(engine.Run("poresp.SetPropByCoord(1000, 2e9, 1, 0.5, '1e-8', 1, -1, 3, -1, 2, -1, 2);"));
    EXPECT_EQ(engine.ValueOf("poresp.GetNodeValue(1, 'KCoeff1') + ',' + poresp.GetNodeValue(1, 'KCoeff2')"),
              "1e-8,0");
    // The kernel refuses a Biot coefficient below 3n / (2 + n), raised, and changes nothing.
    const std::size_t before = Messages();
    // With porosity n = 0.5 the limit is 3 x 0.5 / (2 + 0.5) = 0.6, so 0.59 lies just below it.
    // The saturation of 0.3 in the same call is there to be noticed if the refused call changed
    // anything.
    ASSERT_FALSE(engine.Run("poresp.SetPropByCoord(1000, 2e9, 0.3, 0.5, [1], 0.59, -1, 3, -1, 2, -1, 2);"));
    EXPECT_EQ(Messages(), before + 1);
    EXPECT_EQ(LastMessage(), "Error. Biot coefficient should be between in (3n)/(2+n) and 1.");
    // Still the saturation 1 from the call before, not the 0.3 of the refused one.
    EXPECT_EQ(engine.ValueOf("poresp.GetNodeValue(1, 'Sat')"), "1");
    // A capitalised plain condition word reaches the kernel, which refuses it: raised.
    EXPECT_EQ(engine.ValueOf("poresp.ApplyConditionByCoord('FLUX', 1, [0], -1, 3, -1, 2, -1, 2, false)"),
              Raised("Only \"pp\", \"flux\" \"source\" could be fixed. Now the type is \"FLUX\""));
    EXPECT_EQ(LastMessage(), "Only \"pp\", \"flux\" \"source\" could be fixed. Now the type is \"FLUX\"");
    // A node beyond the count: the kernel's message raised, not read as a value.
    EXPECT_EQ(
        engine.ValueOf("poresp.GetNodeValue(1000, 'Sat')"),
        Raised(
            "Error! The node number is larger than the number of nodes or smaller than 1!  Please check!"));
    EXPECT_EQ(LastMessage(),
              "Error! The node number is larger than the number of nodes or smaller than 1!  Please check!");
    // The lower end of the range; node numbers start at 1, and the call above tried a number
    // beyond the upper end.
    EXPECT_EQ(
        engine.ValueOf("poresp.SetNodeValue(-1, 'Sat', 1)"),
        Raised(
            "Error! The node number is larger than the number of nodes or smaller than 1!  Please check!"));
    EXPECT_EQ(LastMessage(),
              "Error! The node number is larger than the number of nodes or smaller than 1!  Please check!");
    // Heat values through heatcd; the gradient's single part 5 is (5, 0, 0).
    ASSERT_TRUE(
        engine.Run("heatcd.SetPropByCoord(2000, 0, 2, 1000, 3e-5, -1, 3, -1, 2, -1, 2);"
                   "heatcd.InitConditionByCoord('temp', 1, '5', -1, 3, -1, 2, -1, 2, false);"));
    // Value plus gradient times position: 1 + 5 x 2 = 11 at x = 2.
    EXPECT_EQ(engine.ValueOf("heatcd.GetNodeValue(kelmor.GetNodeID(2, 0, 0), 'Temp')"), "11");
    EXPECT_EQ(engine.ValueOf("heatcd.GetNodeValue(1, 'Density')"), "2000");
    // 'Temp' is a valid name for reading a node value but not for a condition, which wants 'temp'.
    // The two sets of words are separate and both depend on case.
    EXPECT_EQ(
        engine.ValueOf("heatcd.ApplyConditionByCoord('Temp', 1, [0], -1, 3, -1, 2, -1, 2, false)"),
        Raised("Only \"temp\", \"temp0\", \"flux\" and \"source\" could be fixed. Now the type is\"Temp\""));
    // The message sent to the host ends with a line break that the text passed to Raised above
    // does not have.
    EXPECT_EQ(LastMessage(),
              "Only \"temp\", \"temp0\", \"flux\" and \"source\" could be fixed. Now the type is\"Temp\"\n");
    EXPECT_NE(engine.ValueOf("heatcd.SetNodeValue(1, 'HMagVel', 1)"), "undefined");
    // Compares the first line only. If there is no line break, find returns npos and substr keeps
    // the whole message.
    EXPECT_EQ(LastMessage().substr(0, LastMessage().find('\n')),
              "There is no heat conduction node value named HMagVel to set! Please check!");
    // The passes return the module's ratio; with the module off they return 0.
    EXPECT_EQ(engine.ValueOf("typeof poresp.CalNodeSatAndPresLiquid()"), "number");
    ASSERT_TRUE(engine.Run("dyna.Set('Config_Heat 0'); dyna.Set('Config_PoreSeepage 0')"));
    // Three zeros add up to "0". A pass that returned undefined would make the sum NaN, and one
    // that returned a text would join instead of add, so the single comparison covers all three.
    EXPECT_EQ(engine.ValueOf("poresp.Solver() + heatcd.Solver() + heatcd.CalNodeTemperature()"), "0");
}

TEST_F(FasmorObjects, ABreakDuringACoupledSolveStopsWithinOneCycle) {
    Bar();
    // The very small balance limit and the very large cycle limit keep the solve from ending by
    // itself before the break arrives. The slab from -0.1 to 0.1 holds just the nodes at x = 0, so
    // pressure, heat and support all act on one end of the bar.
    ASSERT_TRUE(
        engine.Run("dyna.Set('PoreSeepage_Cal 1'); dyna.Set('Heat_Cal 1');"
                   "poresp.SetPropByCoord(1000, 2e9, 1, 0.5, [1e-8, 1e-8, 1e-8], 1, -1, 3, -1, 2, -1, 2);"
                   "heatcd.SetPropByCoord(2000, 0, 2, 1000, 3e-5, -1, 3, -1, 2, -1, 2);"
                   "poresp.ApplyConditionByCoord('pp', 1e5, [0], -0.1, 0.1, -1, 2, -1, 2, false);"
                   "heatcd.ApplyConditionByCoord('temp', 100, [0], -0.1, 0.1, -1, 2, -1, 2, false);"
                   "kelmor.FixV('xyz', 0, 'x', -0.1, 0.1); dyna.Set('UnBalance_Ratio 1e-30'); "
                   "dyna.Set('Exit_Iter 100000000');"));
    // Written by the second thread and read here after join, so it needs no lock of its own.
    int32_t seen = -1;
    // The solve occupies the test's thread until it ends, so the break has to come from another
    // one.
    std::thread requester([&] {
        // Reads the kernel's plain counter with atomic loads from this thread without changing its
        // type.
        std::atomic_ref<int32_t> cycles(Iter_Now);
        // A limit on the wait: if the solve does not reach 200 cycles, the thread still goes on to
        // request the break, so neither side waits forever. The steady clock is not affected by
        // changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (cycles.load() < 200 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        // Read before the flag is set, so it is the last cycle known to come before the request.
        seen = cycles.load();
        // Adds the one bit and leaves any other flags as they are.
        engine.m_host.flags.fetch_or(tovrix::RUNFLAG_BREAK);
    });
    const std::string message = engine.ErrorOf("dyna.Solve()");
    // Must come before seen is read and before the thread object is destroyed; destroying a thread
    // that can still be joined ends the program.
    requester.join();
    // This text ends with \n alone, while a break found at the start of a plug-in method ends with
    // \r\n.
    EXPECT_EQ(message, "Script broken by user.\n");
    const int stopped = std::stoi(engine.ValueOf("dyna.GetValue('Iter_Now')"));
    // Shows that the solve was really running when the break came and that the wait did not simply
    // run out.
    EXPECT_GE(seen, 200);
    // The counter can move on between the reading and the flag, and the cycle in progress may
    // finish. A reading of 200 therefore allows a stop at 202 at the latest.
    EXPECT_LE(stopped, seen + 2);
}

}  // namespace
