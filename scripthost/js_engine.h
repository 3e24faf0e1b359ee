// The engine state of the process: the one script runtime and context, the engine thread's
// events, the script folder and the registration arrays. Private to the script host; the
// engine thread is the only user of the runtime.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/event.h"
#include "scripthost/engine/engine_api.h"
#include "scripthost/registration.h"

class CJsOutputWnd;

class CJsEngine {
public:
    static CJsEngine& Instance();

    void ThreadMain(CJsOutputWnd* pane);

    // Printing to the pane (engine thread).
    void Print(const std::u16string& text);
    void PrintA(const std::string& utf8Text);

    // The break, skip and pause test of the host functions and handlers.
    bool RunControlEntryTest();
    void WaitWhilePaused();

    // Script files: appends the text read to `text`; folder gets the file's folder with a
    // trailing '/'. 1 when the file could not be opened (after the message), else 0.
    int ReadScriptFile(const std::string& name, std::u16string& text, std::string& folder);

    // run() and debug(): the shared body.
    JsValueRef RunFile(JsValueRef* arguments, unsigned short argumentCount, bool debug);

    std::uint32_t NextSourceContext() { return m_nSourceContext++; }

    std::unique_ptr<tovrix::Event> m_hStopEvent;
    std::unique_ptr<tovrix::Event> m_hCmdEvent;

    JsRuntimeHandle m_hRuntime = nullptr;
    JsContextRef m_hContext = nullptr;
    JsValueRef m_hHostObject = nullptr;
    JsValueRef m_hGlobalObject = nullptr;
    JsPropertyIdRef m_idHost = nullptr;
    std::atomic<int> m_bRunning{0};
    std::atomic<std::uint32_t> m_nSourceContext{0};
    CJsOutputWnd* m_pOutputWnd = nullptr;
    std::u16string m_strSyntaxError;
    std::u16string m_strCommand;
    std::string m_strScriptDir;

    std::vector<CObjInfo> m_arrObjects;
    std::vector<CFuncInfo> m_arrFuncs;
    std::vector<JsHostCallback> m_arrPreFuncs;
    std::vector<JsHostCallback> m_arrPostFuncs;
    std::vector<JsHostCallback> m_arrCommandEndFuncs;  // run after each command, in order

private:
    void Startup();
    void Shutdown();
    // "EnableDebug": attaches a script debugger, or prints that none could attach.
    void AttachScriptDebugger();
    JsErrorCode CreateContext();
    void RunOneCommand();
    void RunCommand();
    int PrintScriptException();
    // Prints the pending exception, or says that it could not.
    void ReportScriptException();
    void PrintLastLocation();
    void PrintFatal(const char* what);
    // Reports a failure of the command in a fixed text, making no allocation of its own.
    void PrintFatalNoAlloc(const char16_t* text);

    // Break requests for scripts that call no host function: a watcher asks the runtime for an
    // interrupt while a command runs and the run-control word holds a break or pause.
    static bool OnInterrupt(void* state);
    void StartWatcher();
    void StopWatcher();

    std::atomic<bool> m_bCommandRunning{false};
    std::thread m_watcher;
    std::mutex m_watchLock;
    std::condition_variable m_watchWake;
    bool m_bWatcherStop = false;
};

// Formats into the engine's message buffer size: longer results are cut to 1023 units.
std::u16string LimitMessage(std::u16string text);

// The host functions print, run, debug and GetSrcDir.
JsValueRef HostPrint(JsValueRef callee, bool isConstructCall, JsValueRef* arguments,
                     unsigned short argumentCount, void* callbackState);
JsValueRef HostRun(JsValueRef callee, bool isConstructCall, JsValueRef* arguments,
                   unsigned short argumentCount, void* callbackState);
JsValueRef HostDebug(JsValueRef callee, bool isConstructCall, JsValueRef* arguments,
                     unsigned short argumentCount, void* callbackState);
JsValueRef HostGetSrcDir(JsValueRef callee, bool isConstructCall, JsValueRef* arguments,
                         unsigned short argumentCount, void* callbackState);
