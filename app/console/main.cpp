// tovrix-console [--lang en|zh] [--no-lock] [--doc MODEL.qvx] [FILE.js ...]: loads the plug-ins beside the
// program, starts the engine thread and runs each file as run() does, or the lines of standard
// input as commands when no file is given. Output goes to stdout, message boxes to stderr; Ctrl-C
// asks the running script to break (and no script file after it runs), and at
// the prompt ends the session as the end of input does (the document saved), with status 130; a hang-up
// (SIGHUP) or SIGTERM breaks a running script and ends the session in the same way, with status 129 or 143.
// Messages are English unless --lang zh asks for Chinese. Exit status 0 when every script ran, 1 after an
// uncaught script error, 2 for a usage error, a model document that cannot be opened, or when every script
// ran but output (the document and standard output included) could not be written.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/console/console_document.h"
#include "app/shell/document_lock.h"
#include "app/shell/document_session.h"
#include "platform/event.h"
#include "platform/program_path.h"
#include "platform/team_waits.h"
#include "runtime/display/offscreen_script_view.h"
#include "runtime/display/offscreen_view.h"
#include "runtime/document/document_file.h"
#include "runtime/document/output_loss.h"
#include "runtime/document/result_server.h"
#include "scripthost/output_pane.h"
#include "tovrix/kernel_common.h"
#include "tovrix/message_text.h"
#include "tovrix/run_flags.h"

namespace {

// Closed standard descriptors are opened on /dev/null before anything else runs, so that no file
// of the run (the document's lock) takes their place; read-only, so that output to a closed
// standard output still fails and is reported as lost.
void OpenStandardDescriptors(int, char**, char**) {
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) ::open("/dev/null", O_RDONLY);
}
__attribute__((section(".preinit_array"),
               used)) void (*const Standard_Descriptors_Entry)(int, char**,
                                                               char**) = &OpenStandardDescriptors;

std::atomic<int>* gRunFlags = nullptr;
std::atomic<bool> gIdle{true};
std::atomic<bool> gInterrupted{false};
std::atomic<bool> gScriptBroken{false};  // Ctrl-C while a script ran: no script file after it runs
int gInterruptPipe[2] = {-1, -1};        // written by the handler, watched beside standard input

// Wakes the wait for input (one byte into the interrupt pipe), errno kept: signal-safe.
void Wake_Input_Wait() {
    const int saved = errno;
    if (gInterruptPipe[1] >= 0) {
        const ssize_t written = ::write(gInterruptPipe[1], "", 1);
        (void)written;
    }
    errno = saved;
}

extern "C" void OnInterruptSignal(int) {
    // Idle (waiting for input): the session ends as at the end of input. Otherwise ask the
    // script to break.
    if (gIdle.load()) {
        gInterrupted = true;
        Wake_Input_Wait();
        return;
    }
    gScriptBroken = true;
    if (gRunFlags) gRunFlags->fetch_or(tovrix::RUNFLAG_BREAK);
}

std::atomic<int> gEndSignal{0};

// A closed terminal (SIGHUP) or SIGTERM: a running script breaks and the session ends as at the
// end of input, the document saved and its lock removed.
extern "C" void OnEndSignal(int signal) {
    gEndSignal = signal;
    gInterrupted = true;
    Wake_Input_Wait();
    if (gRunFlags) gRunFlags->fetch_or(tovrix::RUNFLAG_BREAK);
}

// The next line of standard input, without its end, from the bytes read so far in pending;
// false at the end of input or once interrupted.
bool ReadInputLine(std::string& line, std::string& pending) {
    for (;;) {
        if (gInterrupted) return false;
        const std::size_t end = pending.find('\n');
        if (end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return true;
        }
        pollfd watched[2] = {{0, POLLIN, 0}, {gInterruptPipe[0], POLLIN, 0}};
        if (::poll(watched, gInterruptPipe[0] >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (gInterrupted) return false;
        char buffer[4096];
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            if (pending.empty()) return false;
            line.swap(pending);
            pending.clear();
            return true;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

// A script string literal holding the text.
std::string QuoteScriptString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

int gLanguage = tovrix::LANG_ENGLISH;

// A failed write (a reader that went away, a full disk) is lost output: said once on stderr, and
// the exit status becomes 2; the scripts go on.
void WriteStdout(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    const bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    if ((std::fflush(stdout) == 0 && written) || !tovrix::NoteLostOutput("<standard output>")) return;
    const int error = errno;
    std::clearerr(stdout);
    std::fprintf(stderr,
                 tovrix::Pick_Text(gLanguage,
                                   "tovrix-console: the output could not be written to standard output (%s); "
                                   "the scripts go on, and the exit status will be 2.\n",
                                   "tovrix-console: 无法写入标准输出（%s）；脚本继续运行，退出状态将为2。\n"),
                 std::strerror(error));
    std::fflush(stderr);
}

// The longest the plug-ins wait for the engine's threads before they load anyway.
constexpr int kEngineThreadsWaitMs = 10000;

int Usage() {
    std::fprintf(stderr,
                 "Usage: tovrix-console [--lang en|zh] [--no-lock] [--doc MODEL.qvx] [FILE.js ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    tovrix::Set_Team_Waits_In_Main(argv);
    // A reader of the output that went away (`| head`) makes the writes fail (EPIPE) and is
    // reported as lost output, instead of ending the run before the document is saved.
    std::signal(SIGPIPE, SIG_IGN);
    std::string docPath;
    std::vector<std::string> files;
    int language = tovrix::LANG_ENGLISH;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("Usage: tovrix-console [--lang en|zh] [--no-lock] [--doc MODEL.qvx] [FILE.js ...]\n");
            return 0;
        } else if (arg == "--doc") {
            if (i + 1 >= argc) return Usage();
            docPath = argv[++i];
        } else if (arg == "--no-lock") {
            CDocumentLock::SetOpenWithoutLock(true);
        } else if (arg == "--lang") {
            const std::string name = i + 1 < argc ? argv[++i] : "";
            if (name != "en" && name != "zh") return Usage();
            language = name == "zh" ? tovrix::LANG_CHINESE : tovrix::LANG_ENGLISH;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage();
        } else {
            files.push_back(arg);
        }
    }
    CJsOutputWnd pane;
    pane.m_fnOutputSink = WriteStdout;
    pane.m_fnMessageBox = [](const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    };
    pane.m_fnOutputLost = tovrix::NoteLostOutput;  // a lost record file makes the exit status 2
    // Without --doc the document is a new model: its result file pair is "temprslt.uvr" and
    // "temprslt.uvi" in the working folder. With --doc the document file is opened (a new model
    // when it does not exist yet), its result pair lies beside it, and it is saved at exit.
    CConsoleDocument document;
    document.m_oCommon.m_iLanguage = language;  // before the document becomes current and binds
    pane.m_iLanguage = language;
    gLanguage = language;
    AttachConsoleDocument(document, pane);
    // The offscreen view over the document's display part (its EGL context is made on first
    // use), so image and video commands work without X.
    CDocDisplay& display = document.Display();
    COffscreenModelView view(display);
    // The script view object draws on the offscreen view.
    COffscreenScriptView scriptView(view, display);
    document.m_oCommon.m_pScriptView = &scriptView;
    std::string docTail;
    bool docExists = false;
    // The signals that end a session are answered before the document is locked, so that none
    // leaves the lock behind.
    if (::pipe2(gInterruptPipe, O_CLOEXEC | O_NONBLOCK) != 0) gInterruptPipe[0] = gInterruptPipe[1] = -1;
    struct sigaction action = {};
    action.sa_handler = OnInterruptSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = OnEndSignal;
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    gRunFlags = &document.m_iRunFlags;
    CDocumentLock docLock;  // released after the save at exit
    if (!docPath.empty()) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(docPath, error);
        if (!error) docPath = absolute.string();
        // One run at a time on a document: another run's open document is refused, unread.
        std::string why;
        if (!docLock.Take(docPath, language, why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            DetachConsoleDocument(document);
            return 2;
        }
        if (!why.empty()) std::fprintf(stderr, "%s\n", why.c_str());  // opened without the lock
        docExists = std::filesystem::exists(docPath, error);
        if (docExists && OpenDocumentFile(document, docPath, docTail) != 0) {
            DetachConsoleDocument(document);
            return 2;
        }
        document.SetPathName(docPath);
        if (docExists) document.OnModelChanged();
    }

    CDocumentSession session;
    // The engine makes its runtime while the plug-ins load and register their objects. They load
    // once the engine's helper threads run (a few milliseconds): each library load holds the
    // loader's lock, which the start of every thread waits for.
    tovrix::Event registered(tovrix::Event::ResetMode::Manual, false);
    tovrix::Event engineThreads(tovrix::Event::ResetMode::Manual, false);
    pane.m_pRegisteredEvent = &registered;
    pane.m_pThreadsEvent = &engineThreads;
    if (!session.StartEngine(document, pane)) return 1;
    engineThreads.Wait(kEngineThreadsWaitMs);
    session.LoadPlugins(document, tovrix::ProgramFolder(), [&](const std::string& text) {
        document.ShowMessage(text, "tovrix-console", tovrix::MB_OK);
    });
    registered.Set();

    // A file-size limit makes the write fail (EFBIG) and is reported as lost output.
    std::signal(SIGXFSZ, SIG_IGN);

    pane.WaitIdle(-1);
    if (docExists)
        ImportResultPairBeside(document, docPath);
    else if (!docPath.empty())
        UniRst::RemoveStaleUnsavedPairs(docPath);  // the steps of a killed run that never saved it

    int status = 0;
    auto runCommand = [&](const std::string& text, bool quiet) {
        document.Tree().SettleModelView();  // what the last command changed, before this one reads it
        gIdle = false;
        if (quiet) {
            pane.SubmitQuietCommand(text);
        } else {
            pane.SetCommandText(text);
            pane.OnCmd();
        }
        pane.WaitIdle(-1);
        gIdle = true;
        if (pane.LastCommandResult() != 0) status = 1;
    };
    if (!files.empty()) {
        gIdle = false;  // Ctrl-C between files ends the run as Ctrl-C in a script does
        for (const std::string& file : files) {
            if (gInterrupted || gScriptBroken) break;  // the files after a broken one are not run
            std::error_code error;
            const std::string path = std::filesystem::absolute(file, error).string();
            runCommand("run(" + QuoteScriptString(error ? file : path) + ");", true);
            gIdle = false;
        }
    } else {
        std::fprintf(stderr,
                     "tovrix-console: reading script commands; every object, method and setting is in "
                     "docs/scripting.md.\n");
        std::string line, pending;
        while (ReadInputLine(line, pending)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            runCommand(line, false);
        }
    }
    gIdle = false;
    pane.OnStop();  // the engine stops before the document is saved
    if (!docPath.empty()) {
        document.Tree().SettleModelView();
        SaveDocumentFile(document, docPath, docTail);
    }
    docLock.Release();
    session.Close();
    document.m_oCommon.m_pScriptView = nullptr;
    DetachConsoleDocument(document);
    if (status == 0 && tovrix::OutputWasLost()) status = 2;
    if (gInterrupted) status = gEndSignal ? 128 + gEndSignal : 130;
    return status;
}
