#include "scripthost/js_engine.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string_view>

#include "platform/input_file.h"
#include "platform/profile.h"
#include "platform/utf.h"
#include "scripthost/output_pane.h"
#include "scripthost/run_control.h"
#include "scripthost/script_error.h"
#include "tovrix/run_flags.h"

using tovrix::Utf16ToUtf8;
using tovrix::Utf8ToUtf16;

namespace {

constexpr int kBreakBits = tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_SKIP;

// The host's string resource 101 in its two languages.
const char16_t* SyntaxErrorPrefix(int language) {
    return language == 1 ? u"语法错误: " : u"Syntax error: ";
}

}  // namespace

std::u16string LimitMessage(std::u16string text) {
    if (text.size() > 1023) text.resize(1023);
    return text;
}

CJsEngine& CJsEngine::Instance() {
    static CJsEngine engine;
    return engine;
}

void CJsEngine::Print(const std::u16string& text) {
    if (m_pOutputWnd) m_pOutputWnd->AppendTextW(text.c_str());
}

void CJsEngine::PrintA(const std::string& utf8Text) {
    if (m_pOutputWnd) m_pOutputWnd->AppendTextA(utf8Text.c_str());
}

void CJsEngine::PrintFatalNoAlloc(const char16_t* text) {
    // Memory may have run out: the text goes to the pane as it is, and a pane that cannot take
    // it loses it rather than the engine thread.
    try {
        m_pOutputWnd->SetLastCommandResult(JsErrorFatal);
        m_pOutputWnd->AppendTextW(text);
    } catch (...) {
    }
}

void CJsEngine::PrintFatal(const char* what) {
    Print(LimitMessage(u"JScript: fatal error: " + Utf8ToUtf16(what) + u".\n"));
}

void CJsEngine::ThreadMain(CJsOutputWnd* pane) {
    tovrix::Event* events[2] = {m_hStopEvent.get(), m_hCmdEvent.get()};
    m_pOutputWnd = pane;
    if (pane->m_pRegisteredEvent) {
        // The runtime starts while the shell loads the plug-ins; a stop before they are in ends
        // the thread without a context.
        const bool made = StartRuntime();
        tovrix::Event* gate[2] = {m_hStopEvent.get(), pane->m_pRegisteredEvent};
        if (tovrix::Event::WaitAny(gate, 2, -1) == 0) {
            // The stop's break was meant for a running script: none ran.
            if (pane->m_piRunFlags) pane->m_piRunFlags->fetch_and(~kBreakBits);
            Shutdown();
            return;
        }
        if (made) StartContext();
    } else {
        Startup();
    }
    StartWatcher();
    pane->SetRunEnabled(true);
    m_bRunning = 1;
    while (m_bRunning) {
        const int which = tovrix::Event::WaitAny(events, 2, 20);
        if (which == 0) {
            m_bRunning = 0;
        } else if (which == 1) {
            RunOneCommand();
        } else if (which == tovrix::Event::kWaitTimeout) {
            // A break or skip that no call consumed must not reach the next command; the
            // shell's marks of the request follow.
            if (pane->m_piRunFlags && (pane->m_piRunFlags->fetch_and(~kBreakBits) & kBreakBits))
                pane->NotifyRunState();
        }
        JsIdle(nullptr);
    }
    StopWatcher();
    Shutdown();
}

void CJsEngine::Startup() {
    if (StartRuntime()) StartContext();
}

bool CJsEngine::StartRuntime() {
    try {
        m_strSyntaxError = SyntaxErrorPrefix(m_pOutputWnd ? m_pOutputWnd->m_iLanguage : 0);
        m_nSourceContext = 0;
        // The shell's threads event is set however the runtime ends up (made, failed or thrown).
        struct SetWhenDone {
            tovrix::Event* event;
            ~SetWhenDone() {
                if (event) event->Set();
            }
        } threads{m_pOutputWnd ? m_pOutputWnd->m_pThreadsEvent : nullptr};
        const auto started = [](void* event) { static_cast<tovrix::Event*>(event)->Set(); };
        const JsErrorCode code =
            JsCreateRuntimeWithThreadsHook(JsRuntimeAttributeNone, JsRuntimeVersion11,
                                           threads.event ? +started : nullptr, threads.event, &m_hRuntime);
        if (code != JsNoError) {
            m_hRuntime = nullptr;
            PrintFatal("failed to create runtime.");
            return false;
        }
        JsSetInterruptCallback(m_hRuntime, &CJsEngine::OnInterrupt, this);
        return true;
    } catch (...) {
        Print(u"Velmar: fatal error: internal error.\r\n");
        return false;
    }
}

void CJsEngine::StartContext() {
    try {
        if (CreateContext() != JsNoError) {
            PrintFatal("failed to create execution context.");
            // A definition that failed on a pending exception would block every later command.
            bool pending = false;
            if (m_hContext && JsSetCurrentContext(m_hContext) == JsNoError &&
                JsHasException(&pending) == JsNoError && pending)
                PrintScriptException();
            if (!m_hContext) return;
        }
        if (JsSetCurrentContext(m_hContext) != JsNoError) {
            PrintFatal("failed to set current context.");
            return;
        }
        if (tovrix::ReadProfileInt("System", "EnableDebug", 0) != 0) AttachScriptDebugger();
    } catch (...) {
        Print(u"Velmar: fatal error: internal error.\r\n");
    }
}

void CJsEngine::AttachScriptDebugger() {
    // No debug application can be had on this platform: the engine's start reports the failure
    // and scripts run without a debugger.
    if (JsStartDebugging(nullptr) != JsNoError) Print(u"Velmar: couldn't start debugging.\r\n");
}

void CJsEngine::Shutdown() {
    try {
        if (JsSetCurrentContext(nullptr) != JsNoError) {
            PrintFatal("failed to cleanup current context.");
        } else if (m_hRuntime && JsDisposeRuntime(m_hRuntime) != JsNoError) {
            PrintFatal("failed to cleanup m_hRuntime.");
        }
    } catch (...) {
        Print(u"Velmar: fatal error: internal error.\r\n");
    }
    m_hRuntime = nullptr;
    m_hContext = nullptr;
    m_hHostObject = m_hGlobalObject = nullptr;
    m_idHost = nullptr;
    m_arrObjects.clear();
    m_arrFuncs.clear();
    m_arrPostFuncs.clear();
    m_arrPreFuncs.clear();
    m_arrCommandEndFuncs.clear();
}

JsErrorCode CJsEngine::CreateContext() {
    JsErrorCode code = JsCreateContext(m_hRuntime, nullptr, &m_hContext);
    if (code != JsNoError) {
        m_hContext = nullptr;
        return code;
    }
    auto finish = [](JsErrorCode failure) {
        JsErrorCode reset = JsSetCurrentContext(nullptr);
        return failure != JsNoError ? failure : reset;
    };
    if ((code = JsSetCurrentContext(m_hContext)) != JsNoError) return code;
    if ((code = JsCreateObject(&m_hHostObject)) != JsNoError) return finish(code);
    if ((code = JsGetGlobalObject(&m_hGlobalObject)) != JsNoError) return finish(code);
    if ((code = JsGetPropertyIdFromName(u"host", &m_idHost)) != JsNoError) return finish(code);
    if ((code = JsSetProperty(m_hGlobalObject, m_idHost, m_hHostObject, true)) != JsNoError)
        return finish(code);

    static const std::pair<const char16_t*, JsNativeFunction> kHostFunctions[] = {
        {u"print", HostPrint}, {u"run", HostRun}, {u"debug", HostDebug}, {u"GetSrcDir", HostGetSrcDir}};
    for (const auto& [name, fn] : kHostFunctions)
        if ((code = DefineHostCallback(m_hGlobalObject, name, fn, nullptr)) != JsNoError) return finish(code);
    for (const CFuncInfo& func : m_arrFuncs) {
        JsSetNativeName(func.m_pfnCallback, func.m_strName);
        if ((code = DefineHostCallback(m_hGlobalObject, func.m_strName.c_str(), func.m_pfnCallback,
                                       nullptr)) != JsNoError)
            return finish(code);
    }
    for (CObjInfo& object : m_arrObjects)
        if ((code = RegisterScriptObject(m_hGlobalObject, object)) != JsNoError) return finish(code);
    for (std::size_t i = 0; i < m_arrPostFuncs.size(); ++i) m_arrPostFuncs[i]();
    return finish(JsNoError);
}

void CJsEngine::RunOneCommand() {
    CJsOutputWnd* pane = m_pOutputWnd;
    pane->SetRunEnabled(false);
    bool quiet = false;
    m_strCommand = tovrix::BytesToUtf16(pane->TakeCommandText(quiet));
    if (!quiet) Print(u"> " + m_strCommand + u"\n");
    pane->SetLastCommandResult(0);
    if (!m_strCommand.empty()) RunCommand();
    RunCommandEndFuncs();
    // Reset before enabling, so that a command queued right after the enable is not lost.
    m_hCmdEvent->Reset();
    pane->SetRunEnabled(true);
}

void CJsEngine::RunCommandEndFuncs() {
    try {
        for (std::size_t i = 0; i < m_arrCommandEndFuncs.size(); ++i) m_arrCommandEndFuncs[i]();
    } catch (const std::bad_alloc&) {
        PrintFatalNoAlloc(u"Velmar: fatal error: out of memory.\r\n");
    } catch (...) {
        PrintFatalNoAlloc(u"Velmar: fatal error: internal error.\r\n");
    }
}

void CJsEngine::RunCommand() {
    m_bCommandRunning = true;
    try {
        JsHandleScope scope;
        const std::uint32_t sourceContext = NextSourceContext();
        JsValueRef result = nullptr;
        const JsErrorCode code = JsRunScript(m_strCommand.c_str(), sourceContext, u"", &result);
        m_pOutputWnd->SetLastCommandResult(code);
        if (code == JsErrorScriptException) {
            ReportScriptException();
        } else if (code == JsErrorScriptCompile) {
            JsValueRef exception = nullptr, message = nullptr;
            JsPropertyIdRef id = nullptr;
            const char16_t* text = nullptr;
            std::size_t length = 0;
            if (JsGetAndClearException(&exception) == JsNoError &&
                JsGetPropertyIdFromName(u"message", &id) == JsNoError &&
                JsGetProperty(exception, id, &message) == JsNoError &&
                JsStringToPointer(message, &text, &length) == JsNoError) {
                Print(LimitMessage(m_strSyntaxError + std::u16string(text, length) + u"\r\n"));
                PrintLastLocation();
            }
        } else if (code != JsNoError) {
            Print(u"JScript: fatal error: failed to run script.\r\n");
        }
        // The promise jobs the command queued run now; a rejection that no handler took is
        // reported as an uncaught error.
        for (JsErrorCode jobs = JsRunPendingJobs(); jobs != JsNoError && jobs != JsErrorInExceptionState;
             jobs = JsRunPendingJobs()) {
            m_pOutputWnd->SetLastCommandResult(jobs);
            if (jobs != JsErrorScriptException) {
                Print(u"JScript: fatal error: failed to run script.\r\n");
                break;
            }
            ReportScriptException();
        }
    } catch (const std::bad_alloc&) {
        PrintFatalNoAlloc(u"Velmar: fatal error: out of memory.\r\n");
    } catch (...) {
        PrintFatalNoAlloc(u"Velmar: fatal error: internal error.\r\n");
    }
    m_bCommandRunning = false;
}

namespace {

// Clears an exception that reading a thrown value raised in its turn.
void DropPendingException() {
    bool pending = false;
    if (JsHasException(&pending) == JsNoError && pending) {
        JsValueRef ignored = nullptr;
        JsGetAndClearException(&ignored);
    }
}

}  // namespace

int CJsEngine::PrintScriptException() {
    JsValueRef exception = nullptr, message = nullptr;
    JsPropertyIdRef id = nullptr;
    const char16_t* text = nullptr;
    std::size_t length = 0;
    if (JsErrorCode c = JsGetAndClearException(&exception); c != JsNoError) return static_cast<int>(c);
    // The engine's own out-of-memory exception is the bare text "out of memory", which has no
    // message: it is reported as what it is.
    if (JsStringToPointer(exception, &text, &length) == JsNoError &&
        std::u16string_view(text, length) == u"out of memory") {
        Print(u"Velmar: exception: out of memory\r\n");
        PrintLastLocation();
        return 0;
    }
    // An error's message; any other value (a number, a string, a plain object) as its string form.
    // A value that has neither (a symbol, an object without toString) cannot be printed.
    JsErrorCode c = JsGetPropertyIdFromName(u"message", &id);
    if (c == JsNoError) c = JsGetProperty(exception, id, &message);
    if (c == JsNoError) c = JsStringToPointer(message, &text, &length);
    if (c != JsNoError) {
        DropPendingException();
        JsValueRef shown = nullptr;
        c = JsConvertValueToString(exception, &shown);
        if (c == JsNoError) c = JsStringToPointer(shown, &text, &length);
        if (c != JsNoError) {
            DropPendingException();
            return static_cast<int>(c);
        }
    }
    Print(LimitMessage(u"Velmar: exception: " + std::u16string(text, length) + u"\r\n"));
    PrintLastLocation();
    return 0;
}

void CJsEngine::ReportScriptException() {
    if (PrintScriptException() == 0) return;
    Print(u"JScript: fatal error: failed to print exception.\r\n");
    PrintLastLocation();
}

// The file and line of the error just printed, as a line of its own.
void CJsEngine::PrintLastLocation() {
    std::u16string file;
    unsigned line = 0;
    if (JsGetLastExceptionLocation(&file, &line) != JsNoError || file.empty()) return;
    Print(LimitMessage(u"    at " + file + u":" + Utf8ToUtf16(std::to_string(line)) + u"\r\n"));
}

void CJsEngine::WaitWhilePaused() {
    std::atomic<int>* flags = m_pOutputWnd ? m_pOutputWnd->m_piRunFlags : nullptr;
    if (!flags) return;
    while (flags->load() & tovrix::RUNFLAG_PAUSED) {
        tovrix::Event* resume = m_pOutputWnd->m_pResumeEvent;
        if (!resume) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        // The shell clears bit 29 before it sets the event; an event found set while the bit
        // is still set is left over from an earlier resume.
        if (resume->Wait(20) && (flags->load() & tovrix::RUNFLAG_PAUSED)) resume->Reset();
    }
}

bool CJsEngine::RunControlEntryTest() {
    std::atomic<int>* flags = m_pOutputWnd ? m_pOutputWnd->m_piRunFlags : nullptr;
    if (!flags) return false;
    WaitWhilePaused();
    const int word = flags->load();
    if (!(word & tovrix::RUNFLAG_BREAK)) return false;
    if (word & tovrix::RUNFLAG_SKIP)
        Print(u"Script skipped by user.\r\n");
    else
        ThrowException(u"Script broken by user.\r\n");
    flags->fetch_and(~kBreakBits);
    // A skipped call lets the script go on: the shell's marks of the request follow now.
    m_pOutputWnd->NotifyRunState();
    return true;
}

bool CJsEngine::OnInterrupt(void* state) {
    auto* engine = static_cast<CJsEngine*>(state);
    std::atomic<int>* flags = engine->m_pOutputWnd ? engine->m_pOutputWnd->m_piRunFlags : nullptr;
    if (!flags) return true;
    engine->WaitWhilePaused();
    const int word = flags->load();
    // A skip is left to the next host call, which then returns undefined.
    if ((word & tovrix::RUNFLAG_BREAK) && !(word & tovrix::RUNFLAG_SKIP)) {
        ThrowException(u"Script broken by user.\r\n");
        flags->fetch_and(~kBreakBits);
    }
    return true;
}

void CJsEngine::StartWatcher() {
    if (!m_hRuntime) return;
    m_bWatcherStop = false;
    m_watcher = std::thread([this] {
        std::unique_lock<std::mutex> lock(m_watchLock);
        while (!m_bWatcherStop) {
            m_watchWake.wait_for(lock, std::chrono::milliseconds(10));
            std::atomic<int>* flags = m_pOutputWnd ? m_pOutputWnd->m_piRunFlags : nullptr;
            if (!flags || !m_bCommandRunning) continue;
            const int word = flags->load();
            const bool breakNow = (word & tovrix::RUNFLAG_BREAK) && !(word & tovrix::RUNFLAG_SKIP);
            if (breakNow || (word & tovrix::RUNFLAG_PAUSED)) JsRequestInterrupt(m_hRuntime);
        }
    });
}

void CJsEngine::StopWatcher() {
    if (!m_watcher.joinable()) return;
    {
        std::lock_guard<std::mutex> guard(m_watchLock);
        m_bWatcherStop = true;
    }
    m_watchWake.notify_all();
    m_watcher.join();
}

int CJsEngine::ReadScriptFile(const std::string& name, std::u16string& text, std::string& folder) {
    std::string bytes;
    bool read = false;
    try {
        read = tovrix::ReadInputFile(name, tovrix::kTextFileBound, bytes);
    } catch (const std::bad_alloc&) {
        Print(u"Velmar: fatal error.\r\n");
        text.clear();
        return 0;
    }
    if (!read) {
        PrintA("Velmar: unable to open file: " + name + ".\n");
        text.clear();
        return 1;
    }
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(name, error);
    if (error) full = name;
    folder = full.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    text += tovrix::BytesToUtf16(bytes);
    return 0;
}

JsValueRef CJsEngine::RunFile(JsValueRef* arguments, unsigned short argumentCount, bool debug) {
    if (RunControlEntryTest()) return nullptr;
    std::u16string name;
    if (argumentCount > 1) {
        const char16_t* chars = nullptr;
        std::size_t length = 0;
        if (JsStringToPointer(arguments[1], &chars, &length) != JsNoError) {
            ThrowException(u"invalid filename argument");
            return nullptr;
        }
        name.assign(chars, length);
    }
    std::string path = tovrix::Utf16ToBytes(name);
    if (path.empty()) {
        std::optional<std::string> chosen;
        if (m_pOutputWnd && m_pOutputWnd->m_fnOpenScriptDialog) chosen = m_pOutputWnd->m_fnOpenScriptDialog();
        if (!chosen || chosen->empty()) return nullptr;  // cancelled
        path = *chosen;
        name = tovrix::BytesToUtf16(path);
    }
    // A relative name resolves against the calling script's folder; the process's current
    // folder is never changed.
    std::string resolved = path;
    if (path[0] != '/' && !m_strScriptDir.empty())
        resolved = (std::filesystem::path(m_strScriptDir) / path).string();
    std::u16string text = debug ? u"debugger;\r\n" : u"";
    std::string folder;
    ReadScriptFile(resolved, text, folder);
    if (text.empty()) {
        ThrowException(u"invalid script\r\n");
        return nullptr;
    }
    const std::string outerDir = m_strScriptDir;
    m_strScriptDir = folder;
    const std::uint32_t sourceContext = NextSourceContext();
    JsValueRef result = nullptr;
    const JsErrorCode code = JsRunScript(text.c_str(), sourceContext, name.c_str(), &result);
    m_strScriptDir = outerDir;
    if (code != JsNoError) {
        ThrowException(u"failed to run script.");  // the file's own error, when pending, wins
        return nullptr;
    }
    JsValueRef value = nullptr;
    if (JsCreateObject(&value) != JsNoError) {
        ThrowException(u"Failed to create return value.");
        return nullptr;
    }
    if (JsBoolToBoolean(true, &value) != JsNoError) {
        ThrowException(u"Failed to convert return value.");
        return nullptr;
    }
    return value;
}

bool JsRunControlEntryTest() {
    return CJsEngine::Instance().RunControlEntryTest();
}

void JsRunControlWaitWhilePaused() {
    CJsEngine::Instance().WaitWhilePaused();
}
