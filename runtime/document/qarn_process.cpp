/*
 * Runs a shell command as a child process and forwards what it prints to the output window. Launch
 * releases the previous child, checks that the program exists, spawns the shell and starts three
 * threads: two readers and a watcher. They share one Redirector: m_lock serialises Launch,
 * PutStdIn and Shutdown, while m_doneLock and m_doneCv carry the end of the child and of its
 * streams to WaitChild and WaitOutput. The end of the child and the end of its output are separate
 * events, and either may come first.
 */
#include "runtime/document/qarn_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

#include "runtime/document/output_window.h"

extern char** environ;

namespace {

struct Redirector {
    std::mutex m_lock;  // Launch and Shutdown, one at a time
    pid_t m_dwProcessId = 0;
    int m_hStdInWrite = -1;
    int m_hStdOutRead = -1;
    int m_hStdErrRead = -1;
    std::thread m_hStdOutThread, m_hStdErrThread, m_hWatchThread;
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_iExitStatus{-1};
    int m_nReadersDone = 0;  // reader threads that reached the end of their stream (m_doneLock)
    std::mutex m_doneLock;
    std::condition_variable m_doneCv;
    CQarnProcess::DoneFn m_pfnDone = nullptr;
    // At exit the threads of the last child are joined (a joinable thread would end the process).
    ~Redirector();
};

Redirector& Redir() {
    static Redirector r;
    return r;
}

// Resetting to -1 makes a second close harmless; otherwise it could hit an unrelated file that had
// been given the same number.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Both streams go to the output window; a read that is cut inside a UTF-8 sequence keeps the
// tail for the next read.
void ReaderProc(int fd) {
    Redirector& r = Redir();
    std::string pending;
    char buffer[256];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The 50 ms limit lets the thread notice m_bStop even when a program left behind by the
        // child holds the pipe open and silent.
        const int ready = ::poll(&p, 1, 50);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) {
            if (r.m_bStop.load()) break;
            continue;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;  // end of the stream or a broken pipe
        pending.append(buffer, static_cast<std::size_t>(n));
        // Keep an incomplete last sequence for the next read.
        std::size_t cut = pending.size();
        // Looks back at most three bytes for the lead byte of the last sequence. For a tail of E6
        // 89, back = 1 is a continuation byte and back = 2 finds E6, which needs 3 bytes, so the
        // cut falls before E6. With E6 89 BE the need equals back and nothing is held.
        for (std::size_t back = 1; back <= 3 && back <= pending.size(); ++back) {
            const unsigned char c = static_cast<unsigned char>(pending[pending.size() - back]);
            if ((c & 0xC0) == 0x80) continue;
            const std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (need > back) cut = pending.size() - back;
            break;
        }
        if (cut == 0) continue;
        OutputTextWnd(pending.substr(0, cut));
        pending.erase(0, cut);
    }
    // No more bytes will come, so an incomplete tail is passed on as it is.
    if (!pending.empty()) OutputTextWnd(pending);
    {
        std::lock_guard lock(r.m_doneLock);
        ++r.m_nReadersDone;
    }
    r.m_doneCv.notify_all();
}

void WatchProc(pid_t pid) {
    Redirector& r = Redir();
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    {
        std::lock_guard lock(r.m_doneLock);
        // The status is stored before m_bRunning is cleared, so a caller that sees the child as
        // ended also reads its final status.
        r.m_iExitStatus = status;
        r.m_bRunning = false;
    }
    r.m_doneCv.notify_all();
    // Runs on the watcher thread, so the callback must not call Launch or Shutdown: both join this
    // very thread.
    if (r.m_pfnDone) r.m_pfnDone();
}

// Builtins and keywords may have no file on PATH, so a search alone would refuse a command such as
// "cd /tmp && ls".
bool IsShellWord(std::string_view word) {
    static const char* const kWords[] = {
        "cd",   "echo", "exit",  "export", "set",    "test",  "[",       "true",    "false",  ":",
        ".",    "exec", "eval",  "read",   "printf", "pwd",   "type",    "command", "ulimit", "umask",
        "wait", "kill", "trap",  "shift",  "unset",  "alias", "getopts", "return",  "break",  "continue",
        "if",   "for",  "while", "case",   "until",  "{",     "(",       "!"};
    for (const char* w : kWords)
        if (word == w) return true;
    return false;
}

// The command's program can be found: the first word is a shell word or an executable file
// (by its path, or on PATH). Commands whose first word the shell expands are left to the shell.
bool ProgramFound(const std::string& command) {
    const std::size_t begin = command.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return false;
    const std::size_t end = command.find_first_of(" \t\r\n;&|<>()", begin);
    const std::string word =
        command.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    // The word is empty when the command begins with an operator, as in "(ls)"; the shell then
    // judges it.
    if (word.empty() || IsShellWord(word)) return true;
    // The '=' also lets through a leading assignment such as "A=1 prog", whose first word is no
    // program.
    if (word.find_first_of("$`\"'\\*?=~") != std::string::npos) return true;
    auto executable = [](const std::string& path) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
    };
    if (word.find('/') != std::string::npos) return executable(word);
    const char* pathList = std::getenv("PATH");
    std::string_view paths = pathList ? pathList : "/usr/bin:/bin";
    while (true) {
        const std::size_t colon = paths.find(':');
        std::string dir(paths.substr(0, colon));
        // An empty PATH element means the current directory: "/usr/bin::/bin" searches /usr/bin,
        // "." and /bin.
        if (dir.empty()) dir = ".";
        if (executable(dir + "/" + word)) return true;
        if (colon == std::string_view::npos) break;
        paths.remove_prefix(colon + 1);
    }
    return false;
}

// Needs m_lock held. The kill comes before the joins, since the watcher blocks in waitpid until
// the child ends. The read ends are closed after the readers are joined, so that no thread polls a
// closed or reused descriptor. m_bStop is cleared last, ready for the next child's readers.
void ShutdownLocked(Redirector& r) {
    r.m_bStop = true;
    CloseFd(r.m_hStdInWrite);
    if (r.m_bRunning.load() && r.m_dwProcessId > 0) ::kill(r.m_dwProcessId, SIGKILL);
    if (r.m_hWatchThread.joinable()) r.m_hWatchThread.join();
    if (r.m_hStdOutThread.joinable()) r.m_hStdOutThread.join();
    if (r.m_hStdErrThread.joinable()) r.m_hStdErrThread.join();
    CloseFd(r.m_hStdOutRead);
    CloseFd(r.m_hStdErrRead);
    r.m_bStop = false;
}

Redirector::~Redirector() {
    std::lock_guard lock(m_lock);
    ShutdownLocked(*this);
}

}  // namespace

int CQarnProcess::Launch(const char* command, DoneFn done) {
    Redirector& r = Redir();
    std::lock_guard lock(r.m_lock);
    ShutdownLocked(r);
    // Set after the old watcher has been joined, so the previous child's end cannot run the new
    // callback.
    r.m_pfnDone = done;
    const std::string text = command ? command : "";
    auto fail = [&] {
        OutputTextWnd("Unable to start " + text + "\n");
        return 0;
    };
    // /bin/sh itself would start even for a missing program, so posix_spawn would report success.
    if (!ProgramFound(text)) return fail();

    int in[2], out[2], err[2];
    // Close-on-exec keeps the parent's pipe ends out of the child; holding in[1] itself, it would
    // not see the end of its input. The copies made by dup2 do not carry the flag and stay open.
    if (::pipe2(in, O_CLOEXEC) != 0) return fail();
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]), ::close(in[1]);
        return fail();
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
        return fail();
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::string shell = "sh", flag = "-c", line = text;
    char* argv[] = {shell.data(), flag.data(), line.data(), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
    // The child's ends are closed next in this process: while it held out[1] or err[1], the
    // readers would not reach the end of the stream.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]), ::close(out[1]), ::close(err[1]);
    if (error != 0) {
        ::close(in[1]), ::close(out[0]), ::close(err[0]);
        return fail();
    }
    // A child that has gone leaves a broken pipe, not a signal.
    ::signal(SIGPIPE, SIG_IGN);
    r.m_dwProcessId = pid;
    r.m_hStdInWrite = in[1];
    r.m_hStdOutRead = out[0];
    r.m_hStdErrRead = err[0];
    r.m_iExitStatus = -1;
    // Set before the watcher starts; with a child that ends at once, a later store would overwrite
    // the watcher's false.
    r.m_bRunning = true;
    {
        std::lock_guard done(r.m_doneLock);
        r.m_nReadersDone = 0;
    }
    r.m_hStdOutThread = std::thread(ReaderProc, out[0]);
    r.m_hStdErrThread = std::thread(ReaderProc, err[0]);
    r.m_hWatchThread = std::thread(WatchProc, pid);
    return 1;
}

// The pipe stays open after the text, so later calls can add more; the child sees the end of its
// input when ShutdownLocked closes it.
void CQarnProcess::PutStdIn(const char* text) {
    Redirector& r = Redir();
    std::lock_guard lock(r.m_lock);
    if (!text || !*text || r.m_hStdInWrite < 0) return;
    std::size_t left = std::strlen(text);
    while (left > 0) {
        // A pipe may take just part of the text, so the loop goes on from the first unwritten
        // byte.
        const ssize_t n = ::write(r.m_hStdInWrite, text, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // write errors are ignored
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

pid_t CQarnProcess::GetProcHandle() {
    return Redir().m_dwProcessId;
}

int CQarnProcess::IsChildRunning() {
    return Redir().m_bRunning.load() ? 1 : 0;
}

bool CQarnProcess::WaitChild(int timeoutMs) {
    Redirector& r = Redir();
    std::unique_lock lock(r.m_doneLock);
    // WatchProc clears m_bRunning under m_doneLock, so its wake-up cannot slip in between this
    // test and the wait.
    auto ended = [&] { return !r.m_bRunning.load(); };
    if (timeoutMs < 0) {
        r.m_doneCv.wait(lock, ended);
        return true;
    }
    return r.m_doneCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ended);
}

bool CQarnProcess::WaitOutput(int timeoutMs) {
    Redirector& r = Redir();
    std::unique_lock lock(r.m_doneLock);
    // Before the first Launch the count is 0, so the call waits the full time and returns false.
    return r.m_doneCv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [&] { return r.m_nReadersDone >= 2; });
}

int CQarnProcess::GetExitStatus() {
    // This is the raw wait status, to be taken apart with WIFEXITED and WEXITSTATUS: an exit code
    // of 3 is held as 0x300 = 768.
    return Redir().m_iExitStatus.load();
}

void CQarnProcess::Shutdown() {
    Redirector& r = Redir();
    std::lock_guard lock(r.m_lock);
    ShutdownLocked(r);
}
