/*
 * Drives the kernel's link to its host: text output, the banner of the first binding, the thread
 * count, the stop poll and the message boxes. The fixture tests bind the kernel to a console host,
 * act through kernel globals or the host's run flags, then read what the host recorded. The kernel
 * keeps its state in globals and holds on to its first binding, so a test that needs another one
 * calls Kelmor_ResetToLoadState before it binds again. The gtest captures serve to check echoed
 * text or to keep it out of the test log.
 */
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel_fixture.h"
#include "tovrix/run_flags.h"

using tovrix::RUNFLAG_BREAK;
using tovrix::RUNFLAG_PAUSED;
using tovrix::RUNFLAG_SKIP;

// OMP_NUM_THREADS as a test sets it (nullptr: unset), restored when it goes.
class ThreadsVariable {
public:
    explicit ThreadsVariable(const char* value) {
        // The old value is copied before Set runs, because setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("OMP_NUM_THREADS")) saved_ = old;
        Set(value);
    }
    // Scopes nest: a variable local to a HostOutput test goes first and restores "unset", then the
    // fixture's member restores what the process started with.
    ~ThreadsVariable() { Set(saved_ ? saved_->c_str() : nullptr); }
    // A copy would restore the environment a second time, at a moment of its own.
    ThreadsVariable(const ThreadsVariable&) = delete;
    ThreadsVariable& operator=(const ThreadsVariable&) = delete;

    static void Set(const char* value) {
        if (value)
            setenv("OMP_NUM_THREADS", value, 1);
        else
            unsetenv("OMP_NUM_THREADS");
    }

private:
    // Empty means the variable was unset, which is not the same as set to an empty string.
    std::optional<std::string> saved_;
};

// The banner of a process started without OMP_NUM_THREADS, whatever the test run was given.
class HostOutput : public FreshKernel {
protected:
    // As a member it is built before SetUp and destroyed after TearDown, so a Bind in a test body
    // finds the variable unset unless the test sets it again.
    ThreadsVariable threadsUnset{nullptr};
};

TEST_F(HostOutput, GoesToStdoutBeforeBindingAndToTheHostAfter) {
    testing::internal::CaptureStdout();
    Message_Buffer = "before\r\n";
    EXPECT_EQ(Flush_Message_To_Host(), 0);
    // Set_String_To_Host ends the line itself, while Flush_Message_To_Host sends the buffer as it
    // stands; hence "line\n" below, but no newline added after "before\r\n".
    EXPECT_EQ(Set_String_To_Host("line"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "before\r\nline\n");
    EXPECT_TRUE(Message_Buffer.empty());

    Bind();
    // Drops the banner that Bind has just written, so that Output() holds only the two texts sent
    // below.
    host.ClearRecords();
    testing::internal::CaptureStdout();
    Message_Buffer = "after\r\n";
    Flush_Message_To_Host();
    Message_Buffer = "kept";
    Set_String_To_Host("line");
    const std::string onStdout = testing::internal::GetCapturedStdout();
    EXPECT_EQ(host.Output(), "after\r\nline\n");
    EXPECT_EQ(onStdout, host.Output());  // the console host itself echoes to stdout
    EXPECT_EQ(Message_Buffer, "kept");   // a line output leaves the buffer alone
}

TEST_F(HostOutput, OtherModesDiscardButStillEmptyTheBuffer) {
    Bind();
    host.ClearRecords();
    // Set after Bind, since a binding leaves the mode at 1.
    HostOutputMode = 2;
    testing::internal::CaptureStdout();
    Message_Buffer = "dropped";
    Flush_Message_To_Host();
    Set_String_To_Host("dropped too");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(host.Output(), "");
    EXPECT_TRUE(Message_Buffer.empty());
}

// The later bindings pass commons that die at the end of each loop pass. That works only because
// the kernel keeps the pointers of the first binding, which the checks on Host_Individual and
// Host_Common confirm.
TEST_F(HostOutput, BannerOnceForFourBindingsAndOnlyTheFirstIndividualKept) {
    IKernelIndividual others[3];
    testing::internal::CaptureStdout();
    Bind();
    for (IKernelIndividual& other : others) {
        IKernelCommon otherCommon;
        InitKelmor(nullptr, nullptr, nullptr, &otherCommon, &other);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Host_Individual, &individual);
    EXPECT_EQ(Host_Common, &common);
    EXPECT_EQ(HostOutputMode, 1);

    const std::string out = host.Output();
    std::smatch m;
    // Groups: 1 total memory, 2 available memory, 3 cores, 4 the upper limit of the loops'
    // threads. regex_match must cover the whole output, so a second banner would fail it. The
    // literal is split after \x8C because a hex escape runs on through hex digits and would
    // swallow the "a" of "available".
    const std::regex banner(
        "^System memory: (\\d+) MB\xEF\xBC\x8C"
        "available memory: (\\d+) MB\r\n\n"
        "CPU core number: (\\d+) \r\nThe number of parallel computing threads has been set to the CPU core "
        "number\\.\r\n\r\n\r\n\n?"
        "The kernel's loops take no more threads than the cores that other programs leave free "
        "\\(at most (\\d+)\\); TOVRIX_FIXED_THREADS=1 keeps them on all \\d+\\.\r\n\r\n\n?$");
    ASSERT_TRUE(std::regex_match(out, m, banner)) << out;
    const long total = std::stol(m[1]), available = std::stol(m[2]);
    EXPECT_GT(total, 0);
    EXPECT_GT(available, 0);
    EXPECT_LE(available, total);
    // With OMP_NUM_THREADS unset, the core line, the loops' limit and OpenMP's own setting all
    // equal the processor count.
    EXPECT_EQ(std::stoi(m[3]), omp_get_num_procs());
    EXPECT_EQ(std::stoi(m[4]), omp_get_num_procs());
    EXPECT_EQ(omp_get_max_threads(), omp_get_num_procs());
}

TEST_F(HostOutput, ChineseBannerWithLanguageOne) {
    testing::internal::CaptureStdout();
    Bind(tovrix::LANG_CHINESE);
    testing::internal::GetCapturedStdout();
    const std::string out = host.Output();
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(out.rfind("本计算机的系统内存为：", 0), 0u) << out;
    EXPECT_NE(out.find("本计算机的CPU核心数为：" + std::to_string(omp_get_num_procs()) + " 个\r\n"),
              std::string::npos);
}

// A valid OMP_NUM_THREADS (its first entry, 1 to 4096) sets the thread count and the banner
// names it; anything else leaves the processor count. The setting still changes it afterwards.
TEST_F(HostOutput, ThreadCountFromOmpNumThreads) {
    const int cores = omp_get_num_procs();
    const struct {
        const char* value;
        int threads;  // 0: the processor count, with the banner of the processors
    } cases[] = {{"3", 3},  {" 5 ", 5},  {"6,2", 6}, {"4096", 4096}, {"", 0},   {"0", 0},
                 {"-2", 0}, {"4097", 0}, {"2x", 0},  {"abc", 0},     {",3", 0}, {"99999999999", 0}};
    // Both patterns are searched for, not matched, so they start at the newline after the memory
    // line and skip it. This one has three groups: cores, threads set, loop limit. The next has
    // only two, cores and loop limit, so m[2] means something different in each branch below.
    const std::regex fromVariable(
        "\nCPU core number: (\\d+) \r\nThe number of parallel computing threads has been set to (\\d+) "
        "\\(from OMP_NUM_THREADS\\)\\.\r\n\r\n\r\n\n?"
        "The kernel's loops take no more threads than the cores that other programs leave free "
        "\\(at most (\\d+)\\); TOVRIX_FIXED_THREADS=1 keeps them on all \\d+\\.\r\n\r\n\n?$");
    const std::regex fromCores(
        "\nCPU core number: (\\d+) \r\nThe number of parallel computing threads has been set to the CPU core "
        "number\\.\r\n\r\n\r\n\n?"
        "The kernel's loops take no more threads than the cores that other programs leave free "
        "\\(at most (\\d+)\\); TOVRIX_FIXED_THREADS=1 keeps them on all \\d+\\.\r\n\r\n\n?$");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Without the reset the binding of the previous pass would stay and no new banner would be
        // written.
        Kelmor_ResetToLoadState();
        host.ClearRecords();
        // Starts from a count of 1, so that the value found after Bind must have been set by the
        // binding and is not left over from the previous case.
        omp_set_num_threads(1);
        ThreadsVariable variable(c.value);
        testing::internal::CaptureStdout();
        Bind();
        testing::internal::GetCapturedStdout();
        const std::string out = host.Output();
        std::smatch m;
        // For "6,2" the table gives 6, so fromVariable must match with m[2] = m[3] = 6; for "4097"
        // it gives 0, so fromCores must match and the count is the number of processors.
        const int expected = c.threads > 0 ? c.threads : cores;
        ASSERT_TRUE(std::regex_search(out, m, c.threads > 0 ? fromVariable : fromCores)) << out;
        EXPECT_EQ(std::stoi(m[1]), cores);
        if (c.threads > 0) {
            EXPECT_EQ(std::stoi(m[2]), c.threads);
            EXPECT_EQ(std::stoi(m[3]), c.threads);
        } else {
            EXPECT_EQ(std::stoi(m[2]), cores);
        }
        EXPECT_EQ(omp_get_max_threads(), expected);
        EXPECT_EQ(Para_Threads_Num, expected);
    }

    ThreadsVariable variable("3");
    Kelmor_ResetToLoadState();
    testing::internal::CaptureStdout();
    Bind();
    testing::internal::GetCapturedStdout();
    // The setting has to reach both OpenMP and the kernel's own Para_Threads_Num, replacing the 3
    // that the binding took from the variable.
    ASSERT_EQ(SetGlobalValue("Para_Threads_Num 2"), 0);
    EXPECT_EQ(omp_get_max_threads(), 2);
    EXPECT_EQ(Para_Threads_Num, 2);
}

TEST_F(HostOutput, ChineseBannerNamesOmpNumThreads) {
    ThreadsVariable variable("3");
    testing::internal::CaptureStdout();
    Bind(tovrix::LANG_CHINESE);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(host.Output().find(
                  "本计算机的CPU核心数为：" + std::to_string(omp_get_num_procs()) +
                  " 个\r\n已将计算核心的并行计算线程数设置为3（由 OMP_NUM_THREADS 指定）\r\n\r\n\r\n"),
              std::string::npos)
        << host.Output();
    EXPECT_EQ(omp_get_max_threads(), 3);
}

class StopPoll : public FreshKernel {
protected:
    void SetUp() override {
        // The base goes first: it resets the kernel and puts the host into common, which Bind then
        // hands over.
        FreshKernel::SetUp();
        testing::internal::CaptureStdout();
        Bind();
        testing::internal::GetCapturedStdout();
        host.ClearRecords();
    }
    // A reference to the host's own word, not a copy, so tests see the bits that the poll clears.
    std::atomic<int>& flags() { return *host.RunFlags(); }
};

// The poll acts on the break bit alone. It then returns 1, sets Stop_Cal and clears break and skip
// but no other bit: BREAK | 0x100 leaves 0x100. The skip bit only chooses the report, a line of
// output instead of a script error, and by itself it stays set.
TEST_F(StopPoll, BreakSkipAndOtherBits) {
    constexpr int Other = 0x00000100;
    const struct {
        const char* name;
        int word;
        int result;
        bool raises;
        bool skips;
        int after;
    } cases[] = {
        {"nothing", 0, 0, false, false, 0},
        {"skip bit alone", RUNFLAG_SKIP, 0, false, false, RUNFLAG_SKIP},
        {"break", RUNFLAG_BREAK, 1, true, false, 0},
        {"break and skip", RUNFLAG_BREAK | RUNFLAG_SKIP, 1, false, true, 0},
        {"break keeps other bits", RUNFLAG_BREAK | Other, 1, true, false, Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This has to drop the pending script error too: "break" leaves one, and "break and skip"
        // after it expects none.
        host.ClearRecords();
        // The loop keeps one binding, so a 1 left by an earlier case could pass for the result of
        // this one.
        Stop_Cal = 0;
        flags() = c.word;
        testing::internal::CaptureStdout();
        EXPECT_EQ(JUDGE_IF_STOP_KERNEL(), c.result);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Stop_Cal, c.result);
        EXPECT_EQ(flags().load(), c.after);
        EXPECT_EQ(host.PendingScriptError().value_or(""), c.raises ? "Script broken by user.\n" : "");
        EXPECT_EQ(host.Output(), c.skips ? "Script skipped by user.\n" : "");
    }
}

TEST_F(StopPoll, UnboundNeverStops) {
    Kelmor_ResetToLoadState();
    // The host outlives the binding, so its flags can still be set; the unbound kernel neither
    // reads nor clears them.
    flags() = RUNFLAG_BREAK;
    EXPECT_EQ(JUDGE_IF_STOP_KERNEL(), 0);
    EXPECT_EQ(Stop_Cal, 0);
    EXPECT_EQ(flags().load(), RUNFLAG_BREAK);
}

// A host whose pause ends the way the test says, as the GUI's Continue or Cancel Task would.
class PausingHost : public tovrix::ConsoleHost {
public:
    void WaitWhilePaused() override {
        ++waits;
        // Runs the resume step in the polling thread itself, so no second thread or delay is
        // needed. onResume must be set before the poll, as it starts out null.
        onResume(*RunFlags());
    }
    int waits = 0;
    void (*onResume)(std::atomic<int>&) = nullptr;
};

// The flags can change during the wait, so the poll has to read them again afterwards. "continue"
// clears just the paused bit and the run goes on; the other two replace the word with a break,
// which must take effect in the same poll, after exactly one wait.
TEST_F(StopPoll, PauseWaitsThenContinuesOrBreaks) {
    const struct {
        const char* name;
        void (*onResume)(std::atomic<int>&);
        int result;
        const char* error;
    } cases[] = {
        {"continue", [](std::atomic<int>& w) { w.fetch_and(~RUNFLAG_PAUSED); }, 0, ""},
        {"cancel task", [](std::atomic<int>& w) { w = RUNFLAG_BREAK; }, 1, "Script broken by user.\n"},
        {"jump next", [](std::atomic<int>& w) { w = RUNFLAG_BREAK | RUNFLAG_SKIP; }, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already bound the fixture's own host, and the first binding would otherwise
        // stay in place of the pausing one.
        Kelmor_ResetToLoadState();
        PausingHost pausing;
        pausing.onResume = c.onResume;
        common.m_pHost = &pausing;
        testing::internal::CaptureStdout();
        Bind();
        *pausing.RunFlags() = RUNFLAG_PAUSED;
        EXPECT_EQ(JUDGE_IF_STOP_KERNEL(), c.result);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(pausing.waits, 1);
        EXPECT_EQ(pausing.RunFlags()->load(), 0);
        EXPECT_EQ(pausing.PendingScriptError().value_or(""), c.error);
        // Unbinds before pausing goes out of scope, so the kernel is not left with a pointer to a
        // dead host.
        Kelmor_ResetToLoadState();
    }
}

TEST(HostServices, DefaultPauseWaitReturnsOnceResumed) {
    tovrix::ConsoleHost host;
    *host.RunFlags() = RUNFLAG_PAUSED | RUNFLAG_SKIP;
    // The wait below blocks this thread, so another one must clear the bit. It clears only that
    // bit, and the skip bit has to survive. It uses host by reference, hence the join before the
    // test ends.
    std::thread gui([&host] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        host.RunFlags()->fetch_and(~RUNFLAG_PAUSED);
    });
    host.WaitWhilePaused();
    gui.join();
    EXPECT_EQ(host.RunFlags()->load(), RUNFLAG_SKIP);
}

using WorkerMessages = StopPoll;  // bound to the console host

TEST_F(WorkerMessages, QueuedInTheLoopShownOnceEachAfterIt) {
    // The third text begins with the whole of the first, so duplicates must be found by comparing
    // full texts, not prefixes.
    const char* texts[] = {"element 3 failed", "spring law missing", "element 3 failed x"};
    // A team of one is an inactive region, in which omp_in_parallel() returns false, yet messages
    // must still be queued there.
    for (int threads : {4, 1}) {
        SCOPED_TRACE(threads);
        host.ClearRecords();
        std::atomic<int> answers{0};
#pragma omp parallel for num_threads(threads)
        for (int i = 0; i < 300; ++i)
            if (Kernel_MessageBox(texts[i % 3]) == tovrix::ID_OK) ++answers;
        // A worker gets the OK answer at once, without waiting for the message to be shown.
        EXPECT_EQ(answers.load(), 300);
        EXPECT_TRUE(host.Messages().empty());  // nothing shown from inside the loop

        testing::internal::CaptureStderr();
        Kernel_Flush_Queued_Messages();
        testing::internal::GetCapturedStderr();
        // A multiset ignores the order, which depends on thread timing, but still counts repeats:
        // 300 calls with three texts must leave exactly three messages.
        std::multiset<std::string> shown;
        for (const auto& msg : host.Messages()) shown.insert(msg.text);
        EXPECT_EQ(shown, (std::multiset<std::string>{texts[0], texts[1], texts[2]}));
    }
    // The queue is per pass: a flush with nothing queued shows nothing.
    host.ClearRecords();
    Kernel_Flush_Queued_Messages();
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(WorkerMessages, OutsideLoopsTheHostAnswers) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Kernel_MessageBox("Question?", tovrix::MB_YESNO), tovrix::ID_YES);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].text, "Question?");
    EXPECT_EQ(host.Messages()[0].buttons, tovrix::MB_YESNO);
}

// With no host to ask, the answer is the affirmative one, OK or Yes, even where Cancel is offered.
// The text goes out with a newline added.
TEST(KernelMessageBox, UnboundPrintsToStderrAndAnswersTheDefault) {
    Kelmor_ResetToLoadState();
    const struct {
        int buttons, answer;
    } cases[] = {{tovrix::MB_OK, tovrix::ID_OK},
                 {tovrix::MB_OKCANCEL, tovrix::ID_OK},
                 {tovrix::MB_YESNO, tovrix::ID_YES},
                 {tovrix::MB_YESNOCANCEL, tovrix::ID_YES}};
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Kernel_MessageBox("refused", c.buttons), c.answer);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "refused\n");
    }
}

// An empty string passes, so a caller that needs a number must check for emptiness itself. Signs,
// blanks and full-width digits, which are multi-byte in UTF-8, are refused.
TEST(IsDigitString, DigitsOnly) {
    const struct {
        const char* text;
        bool digits;
    } cases[] = {{"", true},     {"0123456789", true}, {"12a", false},  {"-1", false},
                 {"1 2", false}, {"+3", false},        {"１２", false}, {"7\xE5\x8F\xB7", false}};
    for (const auto& c : cases) EXPECT_EQ(Is_Digit_String(c.text), c.digits) << c.text;
}

TEST(HostBinding, WithoutHostServicesTextStillReachesStdout) {
    Kelmor_ResetToLoadState();
    IKernelCommon bare;  // no m_pHost
    testing::internal::CaptureStdout();
    InitKelmor(nullptr, nullptr, nullptr, &bare, nullptr);
    Message_Buffer = "progress\r\n";
    Flush_Message_To_Host();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(HostOutputMode, 1);
    EXPECT_NE(out.find("CPU core number: "), std::string::npos);
    EXPECT_NE(out.find("progress\r\n"), std::string::npos);
    // No host means no run flags, so the poll has nothing to stop on.
    EXPECT_EQ(JUDGE_IF_STOP_KERNEL(), 0);
    // The kernel still refers to the local bare, and without a fixture there is no TearDown to
    // unbind it.
    Kelmor_ResetToLoadState();
}
