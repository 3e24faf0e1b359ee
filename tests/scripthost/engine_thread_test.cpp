// The engine thread driven through the pane, as a shell drives it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/event.h"
#include "scripthost/output_pane.h"
#include "scripthost/run_control.h"
#include "scripthost/script_error.h"
#include "tovrix/run_flags.h"

namespace {

// SetUp points this at the running fixture's flags, because AddFunction registers a callback by
// name and function pointer alone and passes no fixture along.
std::atomic<int>* gFlags = nullptr;

// The entry test comes first, so a script already being broken leaves before the bit is set. The
// pause itself takes hold at the next host call: in "setPaused(); print('b');" it is print that
// waits.
JsValueRef SetPaused(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    if (JsRunControlEntryTest()) return nullptr;
    gFlags->fetch_or(tovrix::RUNFLAG_PAUSED);
    return nullptr;
}

// Asking for the current source context also uses it up, as when a plug-in compiles a text of its
// own: two calls in a row give two different numbers.
JsValueRef NextContext(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    JsValueRef value = nullptr;
    JsIntToNumber(static_cast<int>(CJsOutputWnd::GetCurrentSourceContext()), &value);
    return value;
}

// Ignores its arguments and returns a string, so a script can tell from the result that this
// function ran and not the host's print. The 4 is the length of the text.
JsValueRef MyPrint(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    JsValueRef value = nullptr;
    JsPointerToString(u"mine", 4, &value);
    return value;
}

class EngineThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        gFlags = &m_flags;
        m_pane.m_piRunFlags = &m_flags;
        m_pane.m_pResumeEvent = &m_resume;
    }
    // The record lists are static and outlive the fixture. OnStop has to empty them, or the next
    // test's context would define this test's functions. Several tests have stopped the pane
    // already, so a second stop must do no harm.
    void TearDown() override {
        m_pane.OnStop();
        EXPECT_TRUE(CJsOutputWnd::GetGlobalFuncsRef().empty());
        EXPECT_TRUE(CJsOutputWnd::GetMemberFuncsRef().empty());
    }
    // The engine binds records while it makes its context. Call this before Start, or before the
    // registration event is set, and again after each stop.
    void AddFunction(const char16_t* name, JsNativeFunction fn) {
        CFuncInfo& info = CJsOutputWnd::GetGlobalFuncsRef().emplace_back();
        info.m_strName = name;
        info.m_pfnCallback = fn;
    }
    void Start() {
        ASSERT_TRUE(m_pane.OnRun());
        ASSERT_TRUE(m_pane.WaitIdle(10000));
    }
    // Waits for idle first because OnCmd does nothing while a command runs. The mark is taken
    // before OnCmd, so the text that Since returns begins with the echo.
    void Submit(const std::string& command) {
        ASSERT_TRUE(m_pane.WaitIdle(10000));
        m_mark = m_pane.GetOutputText().size();
        m_pane.SetCommandText(command);
        m_pane.OnCmd();
    }
    // Runs one command and returns the text it printed (the echo included).
    std::string Command(const std::string& command) {
        Submit(command);
        // EXPECT and not ASSERT: a function that returns a value cannot use the ASSERT macros, and
        // the text printed so far helps to explain a timeout.
        EXPECT_TRUE(m_pane.WaitIdle(10000));
        return Since();
    }
    // Waits until the engine has picked up the submitted command.
    void WaitRunning() {
        // Polls for up to 10 seconds (2000 times 5 ms). A command that ends between two polls goes
        // unseen, so use this for scripts that keep running or pause.
        for (int i = 0; i < 2000 && m_pane.IsRunEnabled(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(m_pane.IsRunEnabled());
    }
    std::string Since() const { return m_pane.GetOutputText().substr(m_mark); }
    bool WaitForOutput(const std::string& text, int ms = 10000) {
        // Looks ms / 5 times, so the default 10000 gives 2000 looks; a value below 5 gives none
        // and returns false at once.
        for (int i = 0; i < ms / 5; ++i) {
            if (Since().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // The pane keeps pointers to the flags and the resume event. Both are declared before it, so
    // they are destroyed after it.
    std::atomic<int> m_flags{0};
    tovrix::Event m_resume;
    CJsOutputWnd m_pane;
    std::size_t m_mark = 0;
};

// Object.keys lists the globals in the order they were defined, so the expected text fixes that
// order as well as the names.
TEST_F(EngineThreadTest, ContextHoldsOnlyTheHostGlobalsWithoutPlugins) {
    Start();
    EXPECT_EQ(Command("print(Object.keys(this).join())"),
              "> print(Object.keys(this).join())\r\nhost,print,run,debug,GetSrcDir\r\n");
}

// The shell loads the plug-ins while the engine makes its runtime: what they register before the
// registration event is bound, and a stop before the event ends the thread.
TEST_F(EngineThreadTest, RegistrationsMadeWhileTheRuntimeStartsAreBound) {
    tovrix::Event registered(tovrix::Event::ResetMode::Manual, false);
    m_pane.m_pRegisteredEvent = &registered;
    ASSERT_TRUE(m_pane.OnRun());
    // Gives the engine time to reach its wait, so that the record below is added while the start
    // is under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(m_pane.IsRunEnabled());
    AddFunction(u"nextContext", NextContext);
    registered.Set();
    ASSERT_TRUE(m_pane.WaitIdle(10000));
    // The echo holds "typeof" but not "function", so a match can come only from the printed
    // result.
    EXPECT_NE(Command("print(typeof nextContext);").find("function"), std::string::npos);
}

// The shell loads the plug-ins once the engine's helper threads run: the threads event comes
// while the engine still waits for the registrations, which are then bound as before.
TEST_F(EngineThreadTest, TheThreadsEventComesBeforeTheRegistrationsAreAwaited) {
    tovrix::Event registered(tovrix::Event::ResetMode::Manual, false);
    tovrix::Event threads(tovrix::Event::ResetMode::Manual, false);
    m_pane.m_pRegisteredEvent = &registered;
    m_pane.m_pThreadsEvent = &threads;
    ASSERT_TRUE(m_pane.OnRun());
    // The registration event is still unset here, so this wait would time out if the engine
    // signalled its threads after awaiting the registrations.
    EXPECT_TRUE(threads.Wait(10000));
    EXPECT_FALSE(m_pane.IsRunEnabled());
    AddFunction(u"nextContext", NextContext);
    registered.Set();
    ASSERT_TRUE(m_pane.WaitIdle(10000));
    EXPECT_NE(Command("print(typeof nextContext);").find("function"), std::string::npos);
    m_pane.m_pThreadsEvent = nullptr;
}

TEST_F(EngineThreadTest, AStopBeforeTheRegistrationEventEndsTheEngine) {
    tovrix::Event registered(tovrix::Event::ResetMode::Manual, false);
    m_pane.m_pRegisteredEvent = &registered;
    ASSERT_TRUE(m_pane.OnRun());
    m_pane.OnStop();  // returns: the engine does not wait for registrations that never come
    EXPECT_FALSE(m_pane.IsRunEnabled());
    // The event was never set. With the pointer left in place, the engine started below would wait
    // for it again and Start would fail.
    m_pane.m_pRegisteredEvent = nullptr;
    Start();
    EXPECT_NE(Command("print(1 + 1);").find("\r\n2\r\n"), std::string::npos);
}

TEST_F(EngineThreadTest, CommandsEchoEnterTheHistoryAndPrintTheirErrors) {
    Start();
    // An empty command still echoes, and a command's value is not printed: GetSrcDir() alone shows
    // just its echo, while print() with no arguments gives an empty line.
    const struct {
        const char* command;
        const char* output;
    } cases[] = {
        {"print(1, 'a string', true, null)",
         "> print(1, 'a string', true, null)\r\n1 a string true null\r\n"},
        {"print()", "> print()\r\n\r\n"},
        {"", "> \r\n"},
        {"throw new Error('uncaught')", "> throw new Error('uncaught')\r\nVelmar: exception: uncaught\r\n"},
        {"throw 5", "> throw 5\r\nVelmar: exception: 5\r\n"},
        {"GetSrcDir()", "> GetSrcDir()\r\n"},
        {"print(GetSrcDir() === '')", "> print(GetSrcDir() === '')\r\ntrue\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Command(c.command), c.output) << c.command;
    // rfind with position 0 tests for a prefix, which leaves the engine's own wording of the
    // syntax error open.
    EXPECT_EQ(Command("var = 1").rfind("> var = 1\r\nSyntax error: ", 0), 0u);
    const auto history = m_pane.GetHistory();
    ASSERT_EQ(history.size(), std::size(cases) + 1);
    EXPECT_EQ(history[0], "var = 1");
    // The history runs from newest to oldest. With 8 entries this is index 5; index 7 is the first
    // command and 6 is print(), so 5 is the empty one, which is therefore recorded too.
    EXPECT_EQ(history[history.size() - 3], "");
    EXPECT_TRUE(m_pane.GetCommandText().empty());
}

// The result is the engine's error code for the latest command, so a thrown error and a text that
// does not compile can be told apart; 0 means success.
TEST_F(EngineThreadTest, LastCommandResultTellsAnUncaughtError) {
    Start();
    Command("1");
    EXPECT_EQ(m_pane.LastCommandResult(), 0u);
    Command("throw new Error('x')");
    EXPECT_EQ(m_pane.LastCommandResult(), static_cast<unsigned>(JsErrorScriptException));
    Command("var = ;");
    EXPECT_EQ(m_pane.LastCommandResult(), static_cast<unsigned>(JsErrorScriptCompile));
}

// The shells see a command done only after its end functions ran, whatever ended it.
TEST_F(EngineThreadTest, CommandEndFunctionsRunAfterEveryCommandBeforeTheNextIsTaken) {
    static std::atomic<int> ends{0};
    static std::atomic<int> endsWhileDisabled{0};
    static CJsOutputWnd* pane = nullptr;
    // Static locals keep their values when the test is repeated in one process, so they are set
    // anew here. They are static so that the lambda needs no capture and converts to a plain
    // function pointer.
    ends = 0;
    endsWhileDisabled = 0;
    pane = &m_pane;
    CJsOutputWnd::GetCommandEndFuncsRef().push_back([]() -> void* {
        ++ends;
        // Counts the calls made while the pane still refuses commands. The total must equal the
        // number of commands, which shows that no end function ran after the pane was enabled
        // again.
        if (!pane->IsRunEnabled()) ++endsWhileDisabled;
        return nullptr;
    });
    Start();
    // Four ways to end: normally, by a throw, by a compile error and by a rejected promise that
    // nothing handles.
    const char* commands[] = {"var a = 1;", "throw new Error('x');", "var = ;",
                              "Promise.reject(new Error('y'));"};
    int n = 0;
    for (const char* c : commands) {
        SCOPED_TRACE(c);
        Command(c);
        EXPECT_EQ(ends.load(), ++n);
    }
    EXPECT_EQ(endsWhileDisabled.load(), n);
    m_pane.OnStop();
    // TearDown checks the two record lists but not this one, so the stop is made here to see it
    // emptied.
    EXPECT_TRUE(CJsOutputWnd::GetCommandEndFuncsRef().empty());
}

TEST_F(EngineThreadTest, AScriptHoldsMoreSmallObjectsThanTheEnginesDefaultHeap) {
    Start();
    // The array keeps all 1500000 objects reachable, so garbage collection cannot free them and
    // the heap has to hold them together.
    const char* command =
        "var a = []; for (var i = 0; i < 1500000; ++i) a.push({x: i, s: 't' + i}); print(a.length)";
    EXPECT_EQ(Command(command), std::string("> ") + command + "\r\n1500000\r\n");
    EXPECT_EQ(m_pane.LastCommandResult(), 0u);
}

TEST_F(EngineThreadTest, RegisteredGlobalReplacesAHostFunction) {
    AddFunction(u"print", MyPrint);
    Start();
    // The thrown message shows which print was called: the registered one returns "mine" and
    // writes nothing, so no line with "1" appears.
    EXPECT_EQ(Command("throw new Error(print(1))"),
              "> throw new Error(print(1))\r\nVelmar: exception: mine\r\n");
}

TEST_F(EngineThreadTest, SourceContextsNumberCommandsAndPluginTextsInOneSequence) {
    AddFunction(u"nextContext", NextContext);
    Start();
    Command("var a = nextContext()");  // command 0, plug-in text 1
    Command("var b = nextContext()");  // command 2, plug-in text 3
    EXPECT_EQ(Command("print(a, b)"), "> print(a, b)\r\n1 3\r\n");
}

TEST_F(EngineThreadTest, ARestartDefinesOnlyTheNewRecordsAndCountsFromZero) {
    AddFunction(u"nextContext", NextContext);
    Start();
    // Uses up numbers 0, 1 and 2. After the restart the command text takes 0 again, so
    // secondOpen() gets 1 and not 4.
    Command("nextContext(); nextContext()");
    m_pane.OnStop();
    EXPECT_TRUE(CJsOutputWnd::GetGlobalFuncsRef().empty());
    AddFunction(u"secondOpen", NextContext);
    Start();
    EXPECT_EQ(Command("print(typeof nextContext, secondOpen())"),
              "> print(typeof nextContext, secondOpen())\r\nundefined 1\r\n");
}

TEST_F(EngineThreadTest, IdlePassDiscardsABreakThatNoCallConsumed) {
    Start();
    // Set while no command runs, so no host call is there to consume the bits; the engine's idle
    // pass has to clear them.
    m_flags = tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_SKIP | tovrix::RUNFLAG_PAUSED;
    for (int i = 0; i < 400 && (m_flags & (tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_SKIP)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(m_flags.load(), tovrix::RUNFLAG_PAUSED);  // bit 29 is the shell's
    // A pause bit left standing would hold the next print at its entry test, with nobody to set
    // the resume event.
    m_flags = 0;
    EXPECT_EQ(Command("print('runs')"), "> print('runs')\r\nruns\r\n");
}

TEST_F(EngineThreadTest, BreakStopsALoopThatCallsNoHostFunction) {
    Start();
    Submit("var n = 0; for (;;) n++;");
    // Needed before the break is set: a break that arrives while the engine is idle is discarded,
    // and the loop would then run on.
    WaitRunning();
    m_flags.fetch_or(tovrix::RUNFLAG_BREAK);
    ASSERT_TRUE(m_pane.WaitIdle(10000));
    EXPECT_NE(Since().find("Velmar: exception: Script broken by user.\r\n"), std::string::npos) << Since();
    // The break is used up by the script it stops, so the next command starts with clear flags.
    EXPECT_EQ(m_flags.load(), 0);
}

TEST_F(EngineThreadTest, PauseWaitsAtTheEntryTestUntilContinue) {
    AddFunction(u"setPaused", SetPaused);
    Start();
    Submit("print('a'); setPaused(); print('b');");
    ASSERT_TRUE(WaitForOutput("a\r\n"));
    // Leaves time for a print that wrongly ignores the pause to show its text before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Since().find("b\r\n"), std::string::npos) << "print ran while paused";
    EXPECT_FALSE(m_pane.IsRunEnabled());
    // Enter while a command runs does nothing; the text stays in the command box.
    m_pane.SetCommandText("print('queued')");
    m_pane.OnCmd();
    // Continue, as the shell does it: clear bit 29, then set the resume event.
    m_flags.fetch_and(~tovrix::RUNFLAG_PAUSED);
    m_resume.Set();
    ASSERT_TRUE(m_pane.WaitIdle(10000));
    EXPECT_NE(Since().find("a\r\nb\r\n"), std::string::npos);
    // Time for a wrongly queued command to be taken and echoed.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(Since().find("queued"), std::string::npos);
    EXPECT_EQ(m_pane.GetCommandText(), "print('queued')");
}

TEST_F(EngineThreadTest, CancelDuringAPauseBreaksTheScript) {
    AddFunction(u"setPaused", SetPaused);
    Start();
    Submit("setPaused(); print('never');");
    WaitRunning();
    // The break goes in before the pause is lifted. In the other order the script could go on and
    // print before it sees the break.
    m_flags.fetch_or(tovrix::RUNFLAG_BREAK);
    m_flags.fetch_and(~tovrix::RUNFLAG_PAUSED);
    m_resume.Set();
    ASSERT_TRUE(m_pane.WaitIdle(10000));
    // The echo contains print('never') itself, so the search asks for the word alone on a line.
    EXPECT_EQ(Since().find("\r\nnever\r\n"), std::string::npos) << Since();
    EXPECT_NE(Since().find("Velmar: exception: Script broken by user.\r\n"), std::string::npos);
}

TEST_F(EngineThreadTest, StopDuringARunningOrPausedScriptBreaksItAndEnds) {
    AddFunction(u"setPaused", SetPaused);
    Start();
    Submit("setPaused(); for (;;) print('x');");
    WaitRunning();
    // The test neither clears the pause bit nor sets the resume event, so OnStop alone must free a
    // script that waits in the pause.
    m_pane.OnStop();  // returns: the script was broken
    EXPECT_NE(Since().find("Velmar: exception: Script broken by user.\r\n"), std::string::npos);
}

TEST_F(EngineThreadTest, RunFilesNestAndRestoreTheScriptFolder) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running side by side out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("tovrix_run_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sub");
    // 'sub/inner.js' is relative to the folder of outer.js and not to the working directory. Each
    // temporary stream closes at the end of its statement, so the files are complete before a
    // script runs.
    std::ofstream(dir / "outer.js")
        << "var outer = GetSrcDir();\nrun('sub/inner.js');\nvar after = GetSrcDir();\n";
    std::ofstream(dir / "sub" / "inner.js") << "var inner = GetSrcDir();\n";
    std::ofstream(dir / "sub" / "debugged.js") << "\nthrow new Error('line');\n";
    Start();
    const std::string cwd = fs::current_path().string();
    EXPECT_EQ(
        Command("print(run('" + (dir / "outer.js").string() + "'))").find("true\r\n") != std::string::npos,
        true);
    // "after" equals "outer", so the folder came back when the inner run ended; back at the
    // command line it is empty again. A folder is given with its trailing slash.
    EXPECT_EQ(Command("print(outer, inner, after, GetSrcDir() === '')"),
              "> print(outer, inner, after, GetSrcDir() === '')\r\n" + dir.string() + "/ " + dir.string() +
                  "/sub/ " + dir.string() + "/ true\r\n");
    EXPECT_EQ(fs::current_path().string(), cwd);
    // debug() prefixes one line, so reported lines are one greater.
    const std::string out = Command("debug('" + (dir / "sub" / "debugged.js").string() + "')");
    EXPECT_EQ(out.find("Velmar:"), out.find("Velmar: exception: line")) << out;  // no line of its own
    EXPECT_NE(
        out.find("Velmar: exception: line\r\n    at " + (dir / "sub" / "debugged.js").string() + ":3\r\n"),
        std::string::npos)
        << out;
    fs::remove_all(dir);
}

// "EnableDebug" of the settings file asks for a debugger at the engine's start; none can attach
// here, which the start says in its one line; without the setting nothing is said.
TEST_F(EngineThreadTest, EnableDebugSaysOnceThatNoDebuggerCouldAttach) {
    namespace fs = std::filesystem;
    const fs::path config = fs::temp_directory_path() / ("tovrix_debug_" + std::to_string(::getpid()));
    fs::create_directories(config / "Qarnworks");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    struct Case {
        const char* profile;
        bool said;
    };
    for (const Case& c : {Case{"[System]\nEnableDebug=1\n", true}, Case{"[System]\nEnableDebug=0\n", false},
                          Case{"[Other]\nEnableDebug=1\n", false}, Case{"", false}}) {
        std::ofstream(config / "Qarnworks" / "Tovrix.ini") << c.profile;
        // The pane keeps its output over a restart, so each case looks just at the text added
        // since this point.
        const std::size_t before = m_pane.GetOutputText().size();
        Start();
        Command("print('started')");
        const std::string out = m_pane.GetOutputText().substr(before);
        const std::size_t at = out.find("Velmar: couldn't start debugging.\r\n");
        EXPECT_EQ(at != std::string::npos, c.said) << c.profile << out;
        if (at != std::string::npos) {
            EXPECT_EQ(out.find("Velmar: couldn't start debugging.", at + 1), std::string::npos);
        }
        // The setting is read at the engine's start, so each profile needs a stop and a new start.
        m_pane.OnStop();
    }
    // The environment belongs to the whole process. A variable that was not set must be removed
    // again, since an empty one is not the same as none.
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(config);
}

TEST_F(EngineThreadTest, RunRefusesPipeDeviceAndDirectoryAtOnce) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tovrix_run_special_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string pipe = (dir / "pipe.js").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    alarm(20);  // a regression that blocks on the pipe ends the program instead of hanging it
    Start();
    // Opening a pipe for reading blocks until a writer comes, and /dev/zero never ends, so the
    // refusal must come before any read. The directory is a path that exists but has no text to
    // run.
    for (const std::string& path : {pipe, std::string("/dev/zero"), dir.string()}) {
        const std::string out = Command("run('" + path + "')");
        EXPECT_NE(
            out.find("Velmar: unable to open file: " + path + ".\r\nVelmar: exception: invalid script\r\n"),
            std::string::npos)
            << out;
    }
    // The alarm is process-wide; left pending, it would end the program during a later test.
    alarm(0);
    fs::remove_all(dir);
}

TEST_F(EngineThreadTest, UnconvertiblePropertyEndsContextCreationButCommandsStillRun) {
    CObjInfo& obj = CJsOutputWnd::GetMemberFuncsRef().emplace_back();
    obj.m_strName = u"withBad";
    CVarInfo& good = obj.m_arrProps.emplace_back();
    good.m_strName = u"good";
    good.m_varInit = VARIANT::Int(1);
    CVarInfo& bad = obj.m_arrProps.emplace_back();
    bad.m_strName = u"bad";
    // A type the engine cannot turn into a script value. It comes second, so that the property
    // before it has been set when the conversion fails.
    bad.m_varInit.vt = VT_DISPATCH;
    Start();
    // The errors are printed during the start, before any Submit has moved the mark, so the whole
    // output is read.
    const std::string startup = m_pane.GetOutputText();
    EXPECT_NE(startup.find("JScript: fatal error: failed to create execution context..\r\n"),
              std::string::npos);
    EXPECT_NE(startup.find("Velmar: exception: Error setting value 'bad'\r\n"), std::string::npos);
    // What was defined before the failure stays: the object keeps "good", lacks "bad", and print
    // still works.
    EXPECT_EQ(Command("print(withBad.good, typeof withBad.bad)"),
              "> print(withBad.good, typeof withBad.bad)\r\n1 undefined\r\n");
}

}  // namespace
