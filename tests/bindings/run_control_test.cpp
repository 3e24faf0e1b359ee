// The run-control test on entry, and a break request while the kernel cycles.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "binding_engine.h"
#include "kernel/core/state.h"
#include "tovrix/run_flags.h"

namespace {

// Drives the run-control flags, which a script method tests on entry and the kernel polls while it
// cycles. Most tests set the flags from the script itself, right before the call under test, then
// check the error or value, what is left in the flags and that the model is unchanged. The solve
// test sets the break from a second thread instead, because the script is then busy inside the
// kernel.
const std::string kBreak = "bindingTestSetRunFlags(-2147483648);";
// Ends in a comma, not a semicolon, so that the flag call and the method after it form one
// expression whose value is the method's.
const std::string kSkip = "bindingTestSetRunFlags(-2147483648 | 0x40000000), ";

class RunControl : public BindingTest {
protected:
    void Column() {
        ASSERT_TRUE(
            engine.Run("kelmor.GenBrick3D(1, 1, 4, 1, 1, 4, 1); kelmor.SetModel('linear');"
                       "kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0); kelmor.FixV('z', 0, 'z', -0.001, 0.001);"
                       "dyna.Set('Gravity 0 0 -10'); kelmor.ApplyGravity();"));
    }
};

TEST_F(RunControl, ABreakRaisesBeforeTheCountIsLookedAtAndLeavesTheKernelAlone) {
    Column();
    EXPECT_EQ(engine.ErrorOf(kBreak + "dyna.Clear(1)"), "Script broken by user.\r\n");
    // The entry test takes the break bit out when it raises; otherwise the next script call would
    // be broken too.
    EXPECT_EQ(engine.m_host.flags.load(), 0);
    EXPECT_EQ(engine.ValueOf("dyna.GetValue('Total_Block_Num')"), "4");  // nothing was cleared
    EXPECT_EQ(engine.ErrorOf(kBreak + "kelmor.SetModel(3)"), "Script broken by user.\r\n");
}

TEST_F(RunControl, ASkipTurnsOneCallIntoNothingAndTheScriptGoesOn) {
    Column();
    // The number 3 is no valid model name, yet no argument error comes: a skipped call returns
    // before it reads its arguments.
    EXPECT_EQ(engine.ValueOf(kSkip + "kelmor.SetModel(3)"), "undefined");
    EXPECT_EQ(engine.m_host.flags.load(), 0);
    EXPECT_NE(engine.Output().find("Script skipped by user.\r\n"), std::string::npos);
    EXPECT_EQ(engine.ValueOf(kSkip + "dyna.GetValue('Total_Block_Num')"), "undefined");
    EXPECT_EQ(engine.ValueOf("dyna.GetValue('Total_Block_Num')"), "4");
}

TEST_F(RunControl, PauseBitsAndOtherBitsSurviveTheTest) {
    EXPECT_EQ(engine.ErrorOf("bindingTestSetRunFlags(-2147483648 | 1); dyna.Clear()"),
              "Script broken by user.\r\n");
    // The word was 0x80000001; the break takes its own bit and leaves 0x1.
    EXPECT_EQ(engine.m_host.flags.load(), 1);
}

TEST_F(RunControl, GetFaceIdDoesNotTestTheWordAndTheNextMethodDoes) {
    // The break is pending while GetFaceID runs. The script throws its own 'face' error unless it
    // gets a real ID, and !(f >= 1) catches undefined as well.
    Column();
    EXPECT_EQ(
        engine.ErrorOf(
            kBreak + "var f = kelmor.GetFaceID(1, 0.5, 0.5, 0); if (!(f >= 1)) throw new Error('face ' + f);"
                     "kelmor.GetNodeID(0, 0, 0)"),
        "Script broken by user.\r\n");
}

TEST_F(RunControl, ABreakDuringSolveStopsWithinOneCycleAndTheModelStaysUsable) {
    Column();
    // A ratio this small and this many iterations keep the solve running until the break comes.
    ASSERT_TRUE(engine.Run("dyna.Set('UnBalance_Ratio 1e-30'); dyna.Set('Exit_Iter 100000000');"));
    int32_t seen = -1;
    std::thread requester([&] {
        std::atomic_ref<int32_t> cycles(Iter_Now);
        // The deadline lets the thread end, and join return, even if the solve never reaches 200
        // cycles; the check on seen then fails.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (cycles.load() < 200 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        // Or-ing the bit in keeps whatever other flags are set.
        engine.m_host.flags.fetch_or(tovrix::RUNFLAG_BREAK);
        seen = cycles.load();  // at or after the cycle in which the break was asked for
    });
    const std::string message = engine.ErrorOf("dyna.Solve(); print('after solve')");
    // Joining comes before seen is read, since the other thread writes it without a lock.
    requester.join();
    EXPECT_EQ(message, "Script broken by user.\n");  // the kernel's stop poll raised it
    EXPECT_EQ(engine.m_host.flags.load(), 0);
    const int stopped = std::stoi(engine.ValueOf("dyna.GetValue('Iter_Now')"));
    EXPECT_GE(seen, 200);
    // The counter may move on a little between the request and the poll: with seen at 210, a stop
    // at 212 still passes.
    EXPECT_LE(stopped, seen + 2);
    // The next run starts afresh and runs its cycles.
    EXPECT_EQ(engine.ErrorOf("dyna.Solve(10)"), "<none>");
    // The counter is not reset by a new solve: stopped at 205, ten more cycles give 215.
    EXPECT_EQ(std::stoi(engine.ValueOf("dyna.GetValue('Iter_Now')")), stopped + 10);
}

}  // namespace
