// The runtime binding vistal.tpq in a running engine: the run-control test of its handlers, the
// utilities and timers, references to selection channels, the channel methods and the channel
// dump file, and the script-made result variables.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "binding_engine.h"
#include "runtime/document/qarn_process.h"
#include "runtime/document/result_var.h"
#include "runtime/document/var_set.h"
#include "tovrix/run_flags.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so the bytes compare exactly with a dump. A file that cannot be opened
// gives an empty string rather than a failure here; the comparison that follows has to catch it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// The stream is a temporary, so it is flushed and closed at the end of the statement, and a script
// may open the file straight afterwards. Existing content is replaced, which lets one name serve
// many damaged variants in turn.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives each test an engine with one known channel and a private working folder. Tests act through
// scripts and check the outcome through error texts, printed output or the document's fields.
// Scripts may use bare file names, because SetUp makes the folder current and TearDown restores
// the earlier one.
class Vistal : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        {
            // A new document's channels: one "default" of type nodes, current.
            std::lock_guard lock(engine.m_document.m_csSelections);
            CSelections first(CSelections::SEL_NODES);
            first.m_strName = "default";
            // The channel list, the name-to-index map and the current index describe the same
            // thing in three places. Writing the fields directly bypasses the script methods, so
            // all three have to be set together under the lock.
            engine.m_document.m_aSelections.assign(1, first);
            engine.m_document.m_mapSelIndex = {{"default", 0}};
            engine.m_document.m_iCurSel = 0;
        }
        ASSERT_TRUE(engine.Run("sel.group();"));
        saved = fs::current_path();
        // The process id in the name keeps test processes running side by side out of each other's
        // folder. The old current folder is stored first, since it is gone from the process once
        // current_path is set.
        folder = fs::temp_directory_path() / ("tovrix_vistal_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        fs::current_path(folder);
    }
    void TearDown() override {
        // The process leaves the folder before it is deleted; otherwise the current directory
        // would be one that no longer exists, and relative paths in later tests would fail.
        fs::current_path(saved);
        fs::remove_all(folder);
    }
    // Two hexahedra side by side in the document's model.
    void TwoElements() { ASSERT_TRUE(engine.Run("kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);")); }
    // Three channels: default (nodes 0/0, 1/3), a (elements 1), b (no type); b current.
    void ThreeChannels() {
        std::lock_guard lock(engine.m_document.m_csSelections);
        auto& list = engine.m_document.m_aSelections;
        // Replaces the entries alone; the channel keeps the name "default" and the node type given
        // in SetUp. An entry is an element index with a local node number, so 1/3 is local node 3
        // of element 1.
        list[0].assign({CNodePos(0, 0), CNodePos(1, 3)});
        CSelections a(CSelections::SEL_ELEMS);
        a.m_strName = "a";
        // An element entry has no local node and carries -1 in its place.
        a.assign({CNodePos(1, -1)});
        CSelections b;
        b.m_strName = "b";
        list.Add(a);
        list.Add(b);
        // The map is rewritten by hand because the channels were added straight to the list. A
        // missing name here would make lookups such as sel.ref('a') fail although the channel
        // exists.
        engine.m_document.m_mapSelIndex = {{"default", 0}, {"a", 1}, {"b", 2}};
        engine.m_document.m_iCurSel = 2;
    }
    // Flattens the whole selection state into one string, so a single comparison covers the
    // current index, each channel's type and entries, and the name map. For example "2|default:0
    // 0/0 1/3|...|default=0" means channel 2 is current, and default has type 0, holds two entries
    // and is mapped to index 0.
    std::string Channels() {
        std::lock_guard lock(engine.m_document.m_csSelections);
        std::string text = std::to_string(engine.m_document.m_iCurSel);
        for (const CSelections& c : engine.m_document.m_aSelections) {
            text += "|" + c.m_strName + ":" + std::to_string(c.m_eType);
            for (const CNodePos& e : c)
                text += " " + std::to_string(e.m_uElem) + "/" + std::to_string(e.m_cLocal);
        }
        for (const auto& [name, index] : engine.m_document.m_mapSelIndex)
            text += "|" + name + "=" + std::to_string(index);
        return text;
    }
    // A mark in the output pane (which drops its oldest text as it grows), for OutputSince.
    std::string OutputSize() {
        static int serial = 0;
        const std::string mark = "<<vistal mark " + std::to_string(++serial) + ">>";
        EXPECT_TRUE(engine.Run("print('" + mark + "');"));
        return mark;
    }
    // What the handlers printed since the mark, without the lines that carry the test's results.
    std::string OutputSince(const std::string& mark) const {
        const std::string out = engine.Output();
        const std::size_t at = out.rfind(mark);
        if (at == std::string::npos) return "<mark lost>";
        const std::string all = out.substr(out.find('\n', at) + 1);
        std::string printed;
        for (std::size_t pos = 0; pos < all.size();) {
            std::size_t end = all.find('\n', pos);
            // A last line without a newline runs to the end of the text; otherwise the end lies
            // one past the newline, so that the next pass starts on a fresh line.
            end = end == std::string::npos ? all.size() : end + 1;
            if (all.compare(pos, 2, "<<") != 0) printed += all.substr(pos, end - pos);
            pos = end;
        }
        return printed;
    }

    fs::path saved, folder;
};

// Many of these calls carry wrong arguments on purpose. If a handler checked its arguments before
// the run flags, sleep('x') or DelVar(1.5) would give its own error text instead of the break
// message.
TEST_F(Vistal, EveryHandlerMakesTheRunControlTestFirst) {
    for (const char* call :
         {"sel.size()",       "sel.resize(-5)", "abort()",       "sleep('x')",          "GetCurDir(1)",
          "new Timer(3)",     "DelVar(1.5)",    "pause(1.5)",    "result.GetStepNum()", "refcopy(1, 2)",
          "sel.box(1)",       "sel.pick(2)",    "draw.point(1)", "draw.commit()",       "view.Zoom(0)",
          "view.SaveJpeg(1)", "view.EndRec()",  "mesh.dump(1)",  "mesh.refresh()",      "vwctrl.Update()",
          "result.import(1)", "doc.ReadPar()"}) {
        // The meshing plug-in's mesh object, when it loads, takes the name from vistal's.
        if (std::string(call).rfind("mesh.", 0) == 0 && engine.ValueOf("typeof mesh.refresh") != "function")
            continue;
        // The extra low bit shows that handling a break clears just the request bits: the flags go
        // in as RUNFLAG_BREAK | 1 and must come out as 1.
        engine.m_host.flags = tovrix::RUNFLAG_BREAK | 1;
        EXPECT_EQ(engine.ErrorOf(std::string("var v = ") + call), "Script broken by user.\r\n") << call;
        EXPECT_EQ(engine.m_host.flags.load(), 1) << call;  // bits 31 and 30 cleared, the others kept
        // Marking runs a script of its own, so it comes before the flags are set; a pending
        // request should meet the call under test and not the print.
        const std::string from = OutputSize();
        // With the skip bit added, the call is passed over instead of ending the script: no error,
        // not even from abort(), and a line in the output.
        engine.m_host.flags = tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_SKIP;
        EXPECT_EQ(engine.ErrorOf(call), "<none>") << call;
        // The message is 23 characters plus "\r\n", hence 25. Comparing this prefix leaves room
        // for anything printed after it.
        EXPECT_EQ(OutputSince(from).substr(0, 25), "Script skipped by user.\r\n") << call;
        EXPECT_EQ(engine.m_host.flags.load(), 0) << call;
    }
    // The list still has its single channel, so neither pass let sel.resize act on it.
    EXPECT_EQ(engine.ValueOf("sel.size()"), "1");
}

TEST_F(Vistal, PauseTimesOutAndChecksItsCount) {
    const std::string from = OutputSize();
    // A count of zero times out at once, which exercises the whole pause and continue path without
    // anybody answering. The flags must be empty afterwards, or the next handler would see a
    // leftover request.
    EXPECT_EQ(engine.ErrorOf("pause(0)"), "<none>");
    EXPECT_EQ(OutputSince(from), "Script paused by statement.\r\nScript continued due to time-out.\r\n");
    EXPECT_EQ(engine.m_host.flags.load(), 0);
    EXPECT_EQ(engine.ErrorOf("pause(1.5)"), "MilliSeconds argument must be integer.");
    EXPECT_EQ(engine.ErrorOf("pause('1')"), "MilliSeconds argument must be integer.");
    EXPECT_EQ(engine.ErrorOf("pause(1, 2)"), "Usage: pause();\nUsage: pause(MilliSeconds);");
}

// Unlike pause, sleep accepts a fractional count such as 10.9. It refuses strings, negatives and
// non-finite numbers, and also 4294967296, which is 2^32 and so one more than 32 unsigned bits can
// hold.
TEST_F(Vistal, SleepRefusesBadCountsAndABreakEndsIt) {
    for (const char* call :
         {"sleep('10')", "sleep(-1)", "sleep(NaN)", "sleep(Infinity)", "sleep(4294967296)"})
        EXPECT_EQ(engine.ErrorOf(call), "Invalid MilliSeconds argument") << call;
    EXPECT_EQ(engine.ErrorOf("sleep()"), "Usage: sleep(MilliSeconds);");
    EXPECT_EQ(engine.ErrorOf("sleep(10.9)"), "<none>");
    // A sleep of ten minutes ends on the break request, which it raises.
    std::thread breaker([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // fetch_or adds the request in one atomic step while the script thread may be reading the
        // flags. Should the request arrive before the sleep has begun, the handler's first test
        // raises the same error, so the result does not depend on the 50 ms.
        engine.m_host.flags.fetch_or(tovrix::RUNFLAG_BREAK);
    });
    EXPECT_EQ(engine.ErrorOf("sleep(600000)"), "Script broken by user.\r\n");
    // The thread captures the fixture and must be joined before the test ends; destroying a
    // joinable std::thread terminates the process.
    breaker.join();
    EXPECT_EQ(engine.m_host.flags.load(), 0);
}

TEST_F(Vistal, TimersAccumulateTheirRunningIntervals) {
    // t and a are script globals that live on between the calls below, so each check continues
    // from the timer state the previous one left.
    ASSERT_TRUE(engine.Run("var t = new Timer(), a = 0;"));
    EXPECT_EQ(engine.ValueOf("t.Last()"), "0");
    EXPECT_EQ(engine.ValueOf("t.Sum() >= 0 && t.Time() >= 0"), "true");
    // The comma expression yields its last operand. After a 20 ms sleep Stop returns at least
    // 0.02, so times are in seconds. A second Stop returns the same value instead of closing
    // another interval, and Time is 0 while the timer is stopped.
    EXPECT_EQ(engine.ValueOf("sleep(20), a = t.Stop(), a >= 0.02 && a === t.Stop() && t.Time() === 0"),
              "true");
    EXPECT_EQ(engine.ValueOf("t.Sum() === a && t.Last() === a"), "true");
    // The second Continue comes while the timer already runs and must not begin the interval anew:
    // Time still covers the sleep. Sum adds the running interval to the finished one, hence at
    // least a + 0.02.
    EXPECT_EQ(
        engine.ValueOf("t.Continue(), sleep(20), t.Continue(), t.Time() >= 0.02 && t.Sum() >= a + 0.02"),
        "true");
    // Restart forgets the interval that Stop has just closed, so Last is back at 0.
    EXPECT_EQ(engine.ValueOf("t.Stop(), t.Restart(), t.Last()"), "0");
    EXPECT_EQ(engine.ValueOf("Object.getOwnPropertyNames(t).join()"), "Restart,Continue,Sum,Stop,Time,Last");
    EXPECT_EQ(engine.ErrorOf("Timer()"),
              "Unsupported opperation while calling 'Timer()'. Please use 'new' operator.");
    EXPECT_EQ(engine.ErrorOf("new Timer(5)"), "Usage: var tm1 = new Timer();");
    EXPECT_EQ(engine.ErrorOf("t.Stop(1)"), "Usage: var seconds = tm1.Stop();");
    // Moving a method to a plain object calls it with a this that is no timer, and it has to
    // notice that rather than use the object's contents.
    EXPECT_EQ(engine.ErrorOf("var o = {f: t.Stop}; o.f()"), "Invalid timer object");
    EXPECT_EQ(engine.ErrorOf("var o = {f: t.Restart}; o.f()"), "Invalid timer object");
}

// sys runs the command line through the shell, its output and error in the output window, and
// returns once the child has ended; a command that cannot start is said so.
TEST_F(Vistal, SysRunsACommandAndWaitsForIt) {
    EXPECT_EQ(engine.ErrorOf("sys()"), "<none>");
    EXPECT_EQ(engine.ErrorOf("sys(1)"), "Invalid strCmd argument");
    EXPECT_EQ(engine.ErrorOf("sys('a', 'b')"), "Usage: Usage: sys(strCmd);");
    const std::size_t start = engine.Output().size();
    // The trailing sleep keeps the child alive after its last output. A sys that returned as soon
    // as the text had arrived would be caught by the check that no child is running.
    ASSERT_TRUE(engine.Run("sys('echo vistal-sys-out; echo vistal-sys-err 1>&2; sleep 0.2');"));
    EXPECT_EQ(CQarnProcess::IsChildRunning(), 0);
    EXPECT_NE(CQarnProcess::GetExitStatus(), -1);
    // The readers hand the last lines over as the pipes close.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto shown = [&](const char* text) { return engine.Output().find(text, start) != std::string::npos; };
    while (!(shown("vistal-sys-out") && shown("vistal-sys-err")) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(shown("vistal-sys-out"));
    EXPECT_TRUE(shown("vistal-sys-err"));
    // Run must succeed here: a command that cannot start is reported as text in the output and
    // does not raise a script error.
    ASSERT_TRUE(engine.Run("sys('no_such_program_of_tovrix --now');"));
    EXPECT_NE(engine.Output().find("Unable to start no_such_program_of_tovrix --now", start),
              std::string::npos);
}

TEST_F(Vistal, UtilityTextsAndMessageBoxes) {
    struct Case {
        const char* call;
        const char* error;
    };
    for (const Case& c : {
             Case{"abort()", "Script aborted."},
             Case{"abort(1, 2, 3)", "Script aborted."},
             Case{"alert(1)", "Invalid argument"},
             Case{"alert()", "Usage: alert(string);"},
             Case{"msg()", "Usage: msg(var1, ...);"},
             Case{"msg({toString: function () { throw new Error('x'); }})", "Invalid argument"},
             Case{"PickFile('a', 'Mesh')", "Usage: PickFile(filename, filespec, extension[, bLoad]);"},
             Case{"PickFile('a', 'Mesh', 'msh', 1)", "Invalid bLoad argument"},
             Case{"PickFile(1, 'Mesh', 'msh')", "Invalid filename argument"},
             Case{"PickFile('a', 2, 'msh')", "Invalid filespec argument"},
             Case{"PickFile('a', 'Mesh', 3, false)", "Invalid extension argument"},
             Case{"cd(1)", "Invalid stringDirPath argument"},
             Case{"SetCurDir()", "Usage: SetCurDir(stringDirPath);\nUsage: cd(stringDirPath);"},
             Case{"cd('no such folder')", "Failed to change directory(2)."},
             Case{"GetCurDir(1)", "Usage: var strPath = GetCurDir();"},
             Case{"pwd(1)", "Usage: pwd();"},
             Case{"refcopy(1)", "Usage: refcopy(rSrc, rDest);"},
             Case{"new ActiveXObject()", "Usage: obj = new ActiveXObject(\"server.class\");"},
             Case{"new ActiveXObject(1)", "Invalid ActiveX object name."},
             Case{"ActiveXObject('Excel.Application')",
                  "Unsupported opperation while calling 'ActiveXObject(\"Excel.Application\");'. Please use "
                  "'new' "
                  "operator."},
             Case{"new ActiveXObject('Excel.Application')",
                  "ActiveXObject is not available on this platform."},
         })
        EXPECT_EQ(engine.ErrorOf(c.call), c.error) << c.call;
    // A cancelled dialog returns undefined and raises nothing, so a script has to test the value.
    EXPECT_EQ(engine.ValueOf("PickFile('a', 'Mesh', 'msh')"), "undefined");  // no dialog: cancelled
    // The failed cd calls in the table must have left the working folder alone.
    EXPECT_EQ(fs::current_path(), folder);
    // Cleared first so that the list below holds exactly the three boxes of the next script. msg
    // joins its arguments without separators, giving "a1true", and shows a live reference in
    // readable form instead of its raw characters.
    engine.m_host.messages.clear();
    ASSERT_TRUE(engine.Run("alert('hello'); msg('a', 1, true); msg(sel.ref());"));
    EXPECT_EQ(engine.m_host.messages, (std::vector<std::string>{"hello", "a1true", "CSelections<Nodes>[0]"}));
}

TEST_F(Vistal, FolderChangesReachTheProcessAlsoWithANonAsciiName) {
    // The literal is split before "ck" because c is a hexadecimal digit: written in one piece, the
    // escape \xB6 would go on and swallow it. The bytes are UTF-8.
    const fs::path sub = folder /
                         "\xE5\xB2\xA9\xE7\x9F\xB3 r\xC3\xB6"
                         "ck";
    fs::create_directories(sub);
    const std::string from = OutputSize();
    EXPECT_EQ(engine.ValueOf("cd('" + sub.string() + "')"), sub.string());
    EXPECT_EQ(fs::current_path(), sub);
    // The expression gives the path if both functions agree and "false" otherwise. The output
    // check after it expects the path once, so pwd prints it while cd and GetCurDir print nothing.
    EXPECT_EQ(engine.ValueOf("pwd() === GetCurDir() && GetCurDir()"), sub.string());
    EXPECT_EQ(OutputSince(from), sub.string() + "\r\n");
    EXPECT_EQ(engine.ValueOf("SetCurDir('..')"), folder.string());
}

TEST_F(Vistal, ReferencesNameOnlyLiveChannels) {
    ThreeChannels();
    // A node channel copied into the element channel carries its type; the name stays.
    EXPECT_EQ(engine.ErrorOf("refcopy(sel.ref(0), sel.ref('a'))"), "<none>");
    EXPECT_EQ(Channels(), "2|default:0 0/0 1/3|a:0 0/0 1/3|b:-1|a=1|b=2|default=0");
    EXPECT_EQ(engine.ErrorOf("refcopy(5, sel.ref())"), "Argument 1 is not a valid reference.");
    EXPECT_EQ(engine.ErrorOf("refcopy(sel.ref(), 'x')"), "Argument 2 is not a valid reference.");
    // The exception thrown inside toString does not reach the script; the handler reports its own
    // text in its place.
    EXPECT_EQ(engine.ErrorOf("refcopy({toString: function () { throw 1; }}, 1)"), "invalid argument");
    // A forged string: the marker after eight units that name no live object.
    EXPECT_EQ(engine.ErrorOf("refcopy(sel.ref(), sel.ref().slice(0, 7) + 'A' + sel.ref().slice(8))"),
              "Argument 2 is not a valid reference.");
    EXPECT_EQ(engine.ErrorOf("refcopy('\\u0801\\u0202\\u0503\\u0404\\u0405\\u0106\\u0407\\u0808' + "
                             "sel.ref().slice(8), sel.ref())"),
              "Argument 1 is not a valid reference.");
    // A reference kept across a resize that removed its channel.
    EXPECT_EQ(engine.ErrorOf("var r2 = sel.ref(2); sel.resize(2); refcopy(sel.ref(0), r2)"),
              "Argument 2 is not a valid reference.");
    // Growing the list back to three puts a new channel at index 2. The old reference must still
    // be refused, since it stands for the channel that was removed and not for its position.
    EXPECT_EQ(engine.ErrorOf("sel.resize(3); refcopy(sel.ref(0), r2)"),
              "Argument 2 is not a valid reference.");
    engine.m_host.messages.clear();
    ASSERT_TRUE(engine.Run("msg(r2);"));
    ASSERT_EQ(engine.m_host.messages.size(), 1u);
    EXPECT_EQ(engine.m_host.messages[0].find("CSelections"), std::string::npos);  // the characters only
}

// The rows form one continuous session, not independent cases: each runs on the channels left by
// those before it, so moving or removing a row changes what later ones should give.
TEST_F(Vistal, ChannelMethodsAndTheirTexts) {
    struct Case {
        const char* script;
        const char* result;  // the value, or the error message
    };
    // Some steps to follow: sel.new('a') returns 1 and makes that channel current. sel.ren with
    // one argument renames the current channel, so 'default' is no longer found. sel.resize
    // returns the old size and names the added channels after their index, so after resize(4) the
    // sum sel.name(3) + sel.chn('Ch2') is "Ch3" and 2 joined to "Ch32".
    const Case cases[] = {
        {"sel.size()", "1"},
        {"sel.name()", "default"},
        {"sel.chn('default')", "0"},
        {"sel.chn('Default')", "Channel name not found."},
        {"sel.new('a')", "1"},
        {"sel.chn()", "1"},
        {"sel.new('a')", "Channel of the same name already exists."},
        {"sel.new(1)", "Invalid strChannelName."},
        {"sel.new()", "Usage: sel.new(strChannelName);"},
        {"sel.ref(5)", "iChannel must be between 0 and maxChannel(=1)"},
        {"sel.ref(1.5)", "Usage: sel.ref();\nUsage: sel.get(iChannel);\nsel.get(strChannelName);"},
        {"sel.ref(1, 2)", "Usage: sel.ref();\nUsage: sel.get(iChannel);\nsel.get(strChannelName);"},
        {"sel.ref('a').length", "12"},
        {"sel.set(true)", "Usage: sel.set(iChannel);\nUsage: sel.set(strChannelName);"},
        {"sel.set()", "Usage: sel.set(iChannel);\nsel.set(strChannelName);"},
        {"sel.set(7)", "iChannel must be between 0 and maxChannel(=1)"},
        {"sel.set('default') === sel.ref(0)", "true"},
        {"sel.chn()", "0"},
        {"sel.ren(5)", "Invalid strNewName argument."},
        {"sel.ren(true, 'x')", "Invalid iChannel argument."},
        {"sel.ren(1, 2, 3)",
         "Usage: sel.ren(iChannel, strChannelName);\nsel.ren(strChannelName, "
         "strNewName);\nsel.ren(strNewName);"},
        {"sel.ren('x'), sel.chn('x')", "0"},
        {"sel.chn('default')", "Channel name not found."},
        {"sel.ren('a', 'y'), sel.name(1)", "y"},
        {"sel.name('y')", "Usage: var strChannel = sel.name();\nUsage: var strChannel = sel.name(iChannel);"},
        {"sel.name(2)", "iChannel must be between 0 and maxChannel(=1)"},
        {"sel.chn(1)", "Usage: var iChannel = sel.chn();\nUsage: var iChannel = sel.chn(strChannelName);"},
        {"sel.size(1)", "Usage: var nChannels = sel.size();"},
        {"sel.resize(4)", "2"},
        {"sel.name(3) + sel.chn('Ch2')", "Ch32"},
        {"sel.resize(1)", "4"},
        {"sel.chn('Ch3')", "Channel name not found."},
        {"sel.resize(1.5)", "Invalid nChannels argument."},
        {"sel.resize(0)", "Invalid nChannels argument."},
        {"sel.resize(65536)", "Invalid nChannels argument."},
        {"sel.resize()", "Usage: sel.resize(nChannels);\nUsage: var nOldSize = sel.resize(nChannels);"},
        {"sel.group(1, 'a')", "iGrpMain and iGrpSecond must be number."},
        {"sel.group('a')", "iGrpMain must be number."},
        {"sel.group(1, 2, 3)", "Usage: sel.group(iGrpMain, iGrpSecond);\nsel.group(null);\nsel.group();"},
        {"sel.group(3)", "undefined"},
        {"sel.group(null)", "undefined"},
        {"sel.add(0)", "Usage: sel.add(iChannel1, iChannel2, iDestChannel);"},
        {"sel.sub(0, 0, 0, 0)", "Usage: sel.sub(iChannel1, iChannel2, iDestChannel);"},
        {"sel.inter(0, 0, true)", "Invalid destination channel."},
        {"sel.inter(true, 0)", "Invalid source channel."},
        {"sel.inter(0, 'nope')", "Channel name not found."},
    };
    for (const Case& c : cases) EXPECT_EQ(engine.ValueOf(c.script), c.result) << c.script;
}

TEST_F(Vistal, SetOnTheCurrentIndexOnlySaysSo) {
    const std::string from = OutputSize();
    // Setting a different channel returns its reference; setting the one already current returns
    // undefined and prints a notice, so the result cannot be relied on as a reference.
    EXPECT_EQ(engine.ValueOf("sel.set(0)"), "undefined");
    EXPECT_EQ(OutputSince(from), "Channel already made current.\r\n");
}

TEST_F(Vistal, TheListHoldsAtMostWhatADumpCanStore) {
    // 65535 is the largest value of the two-byte channel count in a dump, so both resize and
    // sel.new stop there.
    EXPECT_EQ(engine.ValueOf("sel.resize(65535), sel.size()"), "65535");
    EXPECT_EQ(engine.ErrorOf("sel.new('one more')"), "A selection list holds at most 65535 channels.");
    // Index 65534 is the last channel and is removed by the resize. The current index then falls
    // back to 0 instead of pointing past the end.
    EXPECT_EQ(engine.ValueOf("sel.set(65534), sel.resize(2), sel.chn()"),
              "0");  // the current channel stays valid
}

TEST_F(Vistal, CombinationsWriteTheDestinationAndPrintItsCount) {
    ThreeChannels();
    const std::string from = OutputSize();
    // Union of default with itself into b (index 2, current): nodes 0/0 and 1/3.
    EXPECT_EQ(engine.ErrorOf("sel.add(0, 'default')"), "<none>");
    EXPECT_EQ(engine.ErrorOf("sel.sub(0, 0, 'a')"), "<none>");
    EXPECT_EQ(OutputSince(from), "2 nodes selected.\r\n0 nodes selected.\r\n");
    EXPECT_EQ(Channels(), "2|default:0 0/0 1/3|a:0|b:0 0/0 1/3|a=1|b=2|default=0");
    // Channel a now receives the two nodes that default and b share, which the element count
    // further down relies on.
    EXPECT_EQ(engine.ErrorOf("sel.set(1); sel.inter(0, 2, 1); sel.chn()"), "<none>");
    EXPECT_EQ(engine.ValueOf("sel.chn()"), "1");
    {
        std::lock_guard lock(engine.m_document.m_csSelections);
        // Changes the type alone and leaves the two entries, to get operands of different types
        // without building another channel.
        engine.m_document.m_aSelections[1].m_eType = CSelections::SEL_ELEMS;
    }
    const std::string before = Channels();
    EXPECT_EQ(engine.ErrorOf("sel.add(0, 1, 2)"), "The types of the two operands are different.");
    // The type check comes before any write, so the destination b keeps its old content.
    EXPECT_EQ(Channels(), before);
    engine.m_common.m_iLanguage = tovrix::LANG_CHINESE;
    const std::string chinese = OutputSize();
    // Source and destination may be the same channel: the union of a with itself still has 2
    // entries. The language is switched back before the text is compared, so that later messages
    // are in English again.
    EXPECT_EQ(engine.ErrorOf("sel.add(1, 1, 1)"), "<none>");
    engine.m_common.m_iLanguage = tovrix::LANG_ENGLISH;
    EXPECT_EQ(OutputSince(chinese), "选择了 2 个单元.\r\n");
}

class VistalDump : public Vistal {
protected:
    // Writes the current channels to s.bin in the test folder and returns the bytes, leaving the
    // file there for a later sel.restore.
    std::string Dump() {
        EXPECT_EQ(engine.ErrorOf("sel.dump('s.bin')"), "<none>");
        return ReadFile(folder / "s.bin");
    }
};

TEST_F(VistalDump, ANewDocumentDumpsToItsFiftyFiveBytes) {
    // The document's channels are those of a new document; the counts are the model's.
    const auto le32 = [](std::uint64_t v) {
        std::string b;
        for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    // Layout: 20 header bytes, node and element counts of 4 each, one byte, a two-byte channel
    // count, the records, then the current index in 4 bytes and a last byte. A record has a
    // two-byte index, a four-byte type, the name with a length byte, a four-byte entry count, the
    // entries and one byte. Zeros are added as std::string(n, '\0') because a literal converted to
    // a string would end at the first one.
    const std::string expected =
        std::string("QARN Sel Dump 1.0000") + le32(engine.m_document.m_dem.m_aNodes.size()) +
        le32(engine.m_document.m_dem.m_aElems.size()) + "\x01\x01" + std::string(1, '\0') +
        std::string(6, '\0') +
        "\x07"
        "default" +
        std::string(4, '\0') + std::string(1, '\0') + std::string(4, '\0') + std::string(1, '\0');
    ASSERT_EQ(expected.size(), 55u);
    EXPECT_EQ(Dump(), expected);
    EXPECT_EQ(engine.ErrorOf("sel.dump(1)"), "Invalid strPath argument");
    EXPECT_EQ(engine.ErrorOf("sel.dump('no/such/folder/s.bin')"), "Failed to open file for writing.");
    EXPECT_EQ(engine.ErrorOf("sel.dump('')"), "<none>");  // the dialog, cancelled
}

TEST_F(VistalDump, ARestoreOnTheSameMeshGivesTheChannelsBack) {
    TwoElements();
    ThreeChannels();
    const std::string before = Channels();
    const std::string bytes = Dump();
    // The fixed part takes 36 bytes, and each record 12 plus its name plus 5 per entry: 29 for
    // default with two entries, 18 for a with one, 13 for b with none, 96 in total.
    EXPECT_EQ(bytes.size(), 36u + (12 + 7 + 10) + (12 + 1 + 5) + (12 + 1));
    // Drops two channels and renames the third, so that the comparison can succeed only if the
    // restore rebuilds list, names and current index.
    ASSERT_TRUE(engine.Run("sel.resize(1); sel.ren('other');"));
    EXPECT_EQ(engine.ErrorOf("sel.restore('s.bin')"), "<none>");
    EXPECT_EQ(Channels(), before);
    EXPECT_EQ(engine.ValueOf("sel.name(sel.chn())"), "b");
}

TEST_F(VistalDump, BadFilesAreRefusedAndTheChannelsStay) {
    TwoElements();
    ThreeChannels();
    const std::string good = Dump();
    const std::string before = Channels();
    // Feeds one damaged file to sel.restore and checks two things: the exact error, and that the
    // channels are as before. A restore that filled the document while still reading would fail
    // the second check.
    auto refused = [&](const std::string& bytes, const std::string& text, const std::string& label) {
        WriteFile(folder / "bad.bin", bytes);
        EXPECT_EQ(engine.ErrorOf("sel.restore('bad.bin')"), text) << label;
        EXPECT_EQ(Channels(), before) << label;
    };
    // Every truncation.
    for (std::size_t n = 0; n < good.size(); ++n)
        refused(good.substr(0, n), "Error reading dump file.", "truncated to " + std::to_string(n));
    std::string header = good;
    header[0] = 'q';
    refused(header, "The file is not a valid selection dump file.", "header");
    // One element more in the file's count.
    std::string mesh = good;
    // Offset 24 is the low byte of the element count, after the 20 header bytes and the four of
    // the node count. The file now claims 3 elements against the model's 2.
    mesh[24] = static_cast<char>(mesh[24] + 1);
    refused(mesh, "The opening dump file does not match the mesh.", "element count");
    std::string nodes = good;
    nodes[20] = static_cast<char>(nodes[20] + 1);
    refused(nodes, "The opening dump file does not match the mesh.", "node count");
    // Field offsets in the first record (channel "default": two node entries).
    const std::size_t record = 31, entries = record + 2 + 4 + 1 + 7, firstEntry = entries + 4;
    struct Corruption {
        std::size_t at;
        std::string bytes;
        const char* label;
    };
    // The indices are the first invalid ones: 3 for three channels, element 2 for two elements,
    // local node 8 for a hexahedron numbered 0 to 7. The explicit lengths keep the zero bytes that
    // a plain literal would lose.
    for (const Corruption& c : {
             Corruption{record, std::string("\x03\x00", 2), "record index not below the count"},
             Corruption{entries, std::string("\xFF\xFF\xFF\x7F", 4), "huge entry count"},
             Corruption{firstEntry, std::string("\x02\x00\x00\x00", 4), "element index past the model"},
             Corruption{firstEntry + 4, std::string("\x08", 1), "local node past the element"},
             Corruption{29, std::string("\xFF\xFF", 2), "channel count beyond the records"},
         }) {
        std::string bytes = good;
        // Replaces as many bytes as it inserts, so everything behind the damaged field stays at
        // its offset and the file length is unchanged.
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        refused(bytes, "Error reading dump file.", c.label);
    }
    EXPECT_EQ(engine.ErrorOf("sel.restore('missing.bin')"), "Failed to open file for reading.");
    EXPECT_EQ(Channels(), before);
    // Another mesh: one element more.
    ASSERT_TRUE(engine.Run("dyna.Clear(); kelmor.GenBrick3D(3, 1, 1, 3, 1, 1, 1);"));
    ASSERT_EQ(engine.m_document.m_dem.m_aElems.size(), 3u);
    // The undamaged dump is refused once the model has three elements, because its entries refer
    // to elements and nodes of the mesh it was made on.
    refused(good, "The opening dump file does not match the mesh.", "bigger mesh");
}

TEST_F(VistalDump, ACurrentIndexOfMinusOneKeepsAValidCurrentChannel) {
    TwoElements();
    ThreeChannels();
    std::string bytes = Dump();
    // The current index lies in the four bytes before the last one; four 0xFF bytes make it -1.
    // The dump was made with channel 2 current and channel 1 is chosen before the restore, so a
    // result of 1 means the index in use was kept.
    bytes.replace(bytes.size() - 5, 4, std::string(4, '\xFF'));
    WriteFile(folder / "keep.bin", bytes);
    ASSERT_TRUE(engine.Run("sel.set(1);"));
    EXPECT_EQ(engine.ErrorOf("sel.restore('keep.bin')"), "<none>");
    EXPECT_EQ(engine.ValueOf("sel.chn()"), "1");
}

TEST_F(Vistal, ResultVariablesWriteTheTestStepIntoFittingSetsOnly) {
    TwoElements();
    engine.m_document.ResetRstSvr();
    UniRst::CVarSet* set = engine.m_document.m_oIndividual.m_pVarSet;
    engine.m_plugins.SetResultSet(set);
    // The set is still empty, so the step is refused and the step count stays 0. DefVar2 then
    // defines the variables that PutStep3 needs; the order of these calls matters.
    EXPECT_EQ(engine.ErrorOf("PutStep3(1)"), "The result set does not hold the variables of the test step.");
    EXPECT_EQ(engine.ValueOf("result.GetStepNum()"), "0");
    ASSERT_TRUE(engine.Run("DefVar2(); DefVar2();"));
    ASSERT_EQ(set->GetSize(), 2u);
    EXPECT_EQ(set->GetVar(0)->GetName(), "Strain");
    EXPECT_EQ(set->GetVar(0)->GetRecordSize(), 392);
    // The arguments are component and slot: 5 and 7 are the last of the 6 components and 8 slots,
    // so the zero fill is checked at the far end of the record.
    EXPECT_EQ(set->GetRecord(1, 1)->GetDouble(5, 7), 0.0);  // zero-filled
    EXPECT_EQ(engine.ErrorOf("PutStep2(1)"), "The result set does not hold the variables of the test step.");
    EXPECT_EQ(engine.ErrorOf("PutStep3('1')"), "Invalid value argument");
    EXPECT_EQ(engine.ErrorOf("PutStep3()"), "Usage: PutStep3(value);");
    EXPECT_EQ(engine.ErrorOf("PutStep3(1)"), "<none>");
    EXPECT_EQ(engine.ValueOf("result.GetStepNum()"), "1");
    // Integers outside the single stored step are accepted without an error; what ShowStep refuses
    // is a value that is not an integer, including the string '0'.
    for (const char* call : {"result.ShowStep(1)", "result.ShowStep(-1)", "result.ShowStep(0)"})
        EXPECT_EQ(engine.ErrorOf(call), "<none>") << call;
    EXPECT_EQ(engine.ErrorOf("result.ShowStep(1.5)"), "iStep argument must be integer.");
    EXPECT_EQ(engine.ErrorOf("result.ShowStep('0')"), "iStep argument must be integer.");
    const std::string from = OutputSize();
    // These four report a wrong argument count by printing their usage, and the script runs on.
    // result.clear(1) therefore clears nothing, and the values checked next are still there.
    ASSERT_TRUE(engine.Run("result.ShowStep(); result.GetStepNum(1); result.clear(1); doc.CalcDone(1);"));
    EXPECT_EQ(OutputSince(from),
              "Usage: result.ShowStep(iStep);\r\nUsage: var n = result.GetStepNum();\r\n"
              "Usage: result.clear();\r\nUsage: doc.ClearResult();\r\nUsage: doc.CalcDone();\r\n");
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(set->GetRecord(0, 0)->GetDouble(0, s), s < 4 ? 0.0 : 1e9) << s;
        // Doubles are compared exactly, so the multiplication order matters: 1e9 * 1.44 may round
        // differently from (1e9 * 1.2) * 1.2. Slots 0 to 3 and 4 to 7 carry different values,
        // which would expose swapped slots.
        EXPECT_EQ(set->GetRecord(1, 1)->GetDouble(0, s), s < 4 ? 1.2e9 : (1e9 * 1.2) * 1.2) << s;
        EXPECT_EQ(set->GetRecord(1, 1)->GetDouble(3, s), 0.0) << s;
    }
    // The text dump: a header per variable, then per hexahedron its 8 slots of 6 components.
    EXPECT_EQ(engine.ErrorOf("result.dump('r.txt')"), "<none>");
    const auto rows = ReadRows((folder / "r.txt").string());
    // Two variables, each with two header lines and one line per hexahedron, make 8 rows; the
    // values of the second variable start at row 6.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Category", "0:", "Strain"}));
    EXPECT_EQ(rows[1],
              (std::vector<std::string>{"Node0:", "ex", "ey", "ez", "txy", "tyz", "txz", "Node1:", "..."}));
    ASSERT_EQ(rows[2].size(), 48u);
    // A value stands at slot * 6 + component. Position 23 is the last component of slot 3 and
    // position 24 the first of slot 4, where the values change from 0 to 1e9.
    EXPECT_EQ(rows[2][4 * 6 - 1], "0");
    EXPECT_EQ(rows[2][4 * 6], "1e+09");
    EXPECT_EQ(rows[3][0], "1e+09");
    EXPECT_EQ(rows[3][4 * 6], "1.2e+09");
    EXPECT_EQ(rows[7][4 * 6], "1.44e+09");
    EXPECT_EQ(engine.ErrorOf("result.dump(1)"), "Invalid filename argument");
    EXPECT_EQ(engine.ErrorOf("result.dump('a', 'b')"),
              "Usage: result.dump();\nUsage: result.dump(filename);");
    EXPECT_EQ(engine.ErrorOf("result.dump('no/such/folder/r.txt')"), "Can not open file for writing.");
    EXPECT_EQ(engine.ErrorOf("DelVar(1.5)"), "Invalid iVar argument.");
    EXPECT_EQ(engine.ErrorOf("DelVar('0')"), "Invalid iVar argument.");
    // -1 is an integer, so it passes the argument check and is stopped by the set's own bounds
    // check, whose text differs. The set keeps both variables.
    EXPECT_EQ(engine.ErrorOf("DelVar(-1)"), "CVarset bound exceeded.\r\n");
    EXPECT_EQ(set->GetSize(), 2u);
    EXPECT_EQ(engine.ErrorOf("DelVar(0)"), "<none>");
    EXPECT_EQ(set->GetSize(), 1u);
    EXPECT_EQ(engine.ErrorOf("DefVar2(1)"), "Usage: DefVar2();");
}

}  // namespace

TEST_F(Vistal, FileDialogsAnswerCancelWithoutAWindow) {
    CPointSpriteBuffer& buffer = engine.m_document.m_oDisplay.m_oParticlePrims;
    // A marker value: had doc.ReadPar gone on after the cancelled dialog and loaded or cleared
    // particles, the count would no longer be 7.
    buffer.m_nCount = 7;
    for (const char* call :
         {"doc.ReadPar()", "mesh.dump()", "result.import('no such file.msr')", "view.BeginRec()"}) {
        if (std::string(call).rfind("mesh.", 0) == 0 && engine.ValueOf("typeof mesh.dump") != "function")
            continue;
        EXPECT_EQ(engine.ErrorOf(call), "<none>") << call;
    }
    EXPECT_EQ(buffer.m_nCount, 7);
    // The count was set by hand with no particles added for it, so it goes back to 0 before the
    // fixture is torn down.
    buffer.m_nCount = 0;
}
