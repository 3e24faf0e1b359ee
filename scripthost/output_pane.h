// The output and command pane without its window: output text with its record file, the
// command box with its history, the run state, and control of the engine thread. The shell
// creates one pane for the life of the program; the engine thread prints into it. A GUI view
// shows the text through the output sink.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/event.h"
#include "scripthost/registration.h"

class CJsOutputWnd {
public:
    CJsOutputWnd();
    ~CJsOutputWnd();  // stops the engine first
    CJsOutputWnd(const CJsOutputWnd&) = delete;
    CJsOutputWnd& operator=(const CJsOutputWnd&) = delete;

    // Engine control (shell thread).
    bool OnRun();   // starts the engine thread; false after "Failed to launch JavaScript engine" box
    void OnStop();  // asks the engine to end (breaking a running script) and waits for its thread
    void OnCmd();   // runs the command box's text when the engine is idle

    // The command box.
    void SetCommandText(const std::string& utf8Text);
    std::string GetCommandText() const;
    std::vector<std::string> GetHistory() const;  // newest first
    // Runs a text as a command without echo or history (the console's script files). False
    // when the engine is busy.
    bool SubmitQuietCommand(const std::string& utf8Text);

    // Idle state (the run button): enabled while no command runs.
    bool IsRunEnabled() const { return m_bRunEnabled.load(); }
    // Whether the engine thread runs (between OnRun and OnStop): without it no command is taken.
    bool IsEngineRunning() const { return m_bThread; }
    bool WaitIdle(int timeoutMs);
    // 0 when the last command ran, else the engine code with which it failed (uncaught error,
    // compile error, no context, ...).
    unsigned LastCommandResult() const { return m_nLastResult.load(); }

    // Output: every "\n" becomes "\r\n"; beyond 0x7000 characters the first 4096 go. Both
    // return 0. Callable from any thread.
    int AppendTextA(const char* utf8Text);
    int AppendTextW(const char16_t* text);
    std::string GetOutputText() const;
    // Receives each appended piece (after line-end conversion); set before the engine starts.
    std::function<void(const std::string&)> m_fnOutputSink;
    // Told, on the engine's thread, each time a command starts or ends (IsRunEnabled changes);
    // set before the engine starts.
    std::function<void()> m_fnRunStateSink;

    // Recording: the bytes shown are appended to the file. False (and off) when it cannot open.
    // A write that fails ends the recording and is reported once, naming the file and the
    // reason; the output goes on to the pane.
    bool StartRecording(const std::string& path);
    void StopRecording();
    bool IsRecording() const;
    // Told of a record file that lost output (the shell's lost-output count); true when the
    // failure is to be shown. Unset: every failure is shown. Called under the pane's lock: it must
    // not write to the pane.
    std::function<bool(const std::string& path)> m_fnOutputLost;

    // The file dialog of run() and debug(): returns the chosen path, or nothing for cancel.
    // Unset (no GUI) answers cancel.
    std::function<std::optional<std::string>()> m_fnOpenScriptDialog;
    // Message boxes of the pane; unset prints to stderr.
    std::function<void(const std::string& text)> m_fnMessageBox;

    // The document's run-control word and resume event; set by the shell before OnRun.
    std::atomic<int>* m_piRunFlags = nullptr;
    tovrix::Event* m_pResumeEvent = nullptr;
    // Set before OnRun: the engine thread makes its runtime at once and binds the registered
    // objects only once this event is set, so that the plug-ins load while the runtime starts.
    // Unset: the registrations are complete when OnRun is called.
    tovrix::Event* m_pRegisteredEvent = nullptr;
    // Set before OnRun (optional): the engine sets it once its runtime's helper threads run, or
    // once the runtime failed; a shell that loads the plug-ins after it keeps their loads from
    // holding up the start of those threads.
    tovrix::Event* m_pThreadsEvent = nullptr;
    int m_iLanguage = 0;  // 0 English, 1 Chinese: texts of the host's own resources

    // The registration arrays of the plug-in contract.
    static std::vector<CFuncInfo>& GetGlobalFuncsRef();
    static std::vector<CObjInfo>& GetMemberFuncsRef();
    static std::vector<JsHostCallback>& GetPreFuncsRef();
    static std::vector<JsHostCallback>& GetPostFuncsRef();
    // Run on the engine thread after every command, whether it ended normally or not.
    static std::vector<JsHostCallback>& GetCommandEndFuncsRef();
    static std::uint32_t GetCurrentSourceContext();

    // Engine side.
    std::string TakeCommandText(bool& quiet);  // reads, records in history (unless quiet), clears
    void SetRunEnabled(bool enabled);
    // Tells the run-state sink that the run-control word changed without a command's start or end.
    void NotifyRunState() {
        if (m_fnRunStateSink) m_fnRunStateSink();
    }
    void SetLastCommandResult(unsigned code) { m_nLastResult.store(code); }
    void ShowMessage(const std::string& text);

private:
    void AppendConverted(std::string text);
    // Closes the record file; the text to show when it lost output (errnum, or the close's), else empty.
    std::string CloseRecordLocked(int errnum);

    mutable std::mutex m_lock;
    std::string m_strOutput;
    std::string m_strCommand;
    bool m_bQuietCommand = false;
    std::vector<std::string> m_arrHistory;
    FILE* m_pRecFile = nullptr;
    std::string m_strRecPath;
    std::atomic<bool> m_bRunEnabled{true};
    std::mutex m_idleLock;  // with m_idleChanged: the run state changes, for WaitIdle
    std::condition_variable m_idleChanged;
    std::atomic<unsigned> m_nLastResult{0};
    bool m_bThread = false;
    unsigned long m_hThread = 0;  // pthread_t of the engine thread
};
