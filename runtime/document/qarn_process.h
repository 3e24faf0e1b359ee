// The child-process runner: one child at a time for the whole process, started from a command
// line through "/bin/sh -c" (running the user's command line is its job) with its standard
// input, output and error on pipes. Two reader threads hand the child's output and error text to
// the output window (OutputTextWnd); a watcher thread reaps the child and runs the completion
// callback. Launch replaces a previous child: its pipes and threads are released first (a child
// still running is killed). All functions may be called from any thread.
#pragma once

#include <sys/types.h>

#include <string>

class CQarnProcess {
public:
    typedef int (*DoneFn)();

    // Starts the command; 1 when it started, 0 after "Unable to start <command>\n" in the output
    // window (the shell cannot start, or the command's program is not found).
    static int Launch(const char* command, DoneFn done);
    // Writes the text (no terminator) to the child's standard input; nothing when no child.
    static void PutStdIn(const char* text);
    // The child's process id; 0 when none was started.
    static pid_t GetProcHandle();
    // 1 while the child runs, 0 when it ended or none was started.
    static int IsChildRunning();
    // Waits up to timeoutMs (negative: without limit) for the child to end; true when no child
    // runs any more.
    static bool WaitChild(int timeoutMs);
    // Waits up to timeoutMs for the child's output and error streams to reach their end (a
    // program the child left running may keep them open); true when both were read to the end.
    static bool WaitOutput(int timeoutMs);
    // The child's exit status (as waitpid reports it), -1 while it runs or when none was started.
    static int GetExitStatus();
    // Releases the child's pipes and threads; a child still running is killed.
    static void Shutdown();
};
