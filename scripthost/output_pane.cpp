#include "scripthost/output_pane.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>

#include "platform/output_file.h"
#include "platform/utf.h"
#include "scripthost/js_engine.h"
#include "tovrix/run_flags.h"

namespace {

constexpr std::size_t kTrimLimit = 0x7000;
constexpr std::size_t kTrimCount = 4096;
constexpr std::size_t kEngineStack = 16u << 20;

// The length of the text's head that a trim drops: kTrimCount bytes, extended to the end of
// the UTF-8 character it ends in.
std::size_t TrimCut(const std::string& text) {
    std::size_t cut = std::min(kTrimCount, text.size());
    while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
    return cut;
}

// Every line end becomes exactly "\r\n", whether the text used "\n" or "\r\n": a '\n' not
// already after a '\r' gets one.
std::string ToPaneLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
        out += c;
    }
    return out;
}

void* EngineThreadProc(void* pane) {
    CJsEngine::Instance().ThreadMain(static_cast<CJsOutputWnd*>(pane));
    return nullptr;
}

}  // namespace

CJsOutputWnd::CJsOutputWnd() = default;

CJsOutputWnd::~CJsOutputWnd() {
    OnStop();
    StopRecording();
}

bool CJsOutputWnd::OnRun() {
    if (m_bThread) return true;
    CJsEngine& engine = CJsEngine::Instance();
    engine.m_hStopEvent = std::make_unique<tovrix::Event>(tovrix::Event::ResetMode::Manual, false);
    engine.m_hCmdEvent = std::make_unique<tovrix::Event>(tovrix::Event::ResetMode::Manual, false);
    m_bRunEnabled = false;  // until the engine has started up
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kEngineStack);
    pthread_t thread;
    const int error = pthread_create(&thread, &attr, EngineThreadProc, this);
    pthread_attr_destroy(&attr);
    if (error != 0) {
        SetRunEnabled(true);
        ShowMessage("Failed to launch JavaScript engine, error code = " + std::to_string(error));
        return false;
    }
    m_hThread = static_cast<unsigned long>(thread);
    m_bThread = true;
    return true;
}

void CJsOutputWnd::OnStop() {
    if (!m_bThread) return;
    // The engine sees the stop only between commands: ask a running (or paused) script to
    // break first, so that the wait below ends.
    if (!m_bRunEnabled.load() && m_piRunFlags) {
        m_piRunFlags->fetch_or(tovrix::RUNFLAG_BREAK);
        m_piRunFlags->fetch_and(~(tovrix::RUNFLAG_SKIP | tovrix::RUNFLAG_PAUSED));
        if (m_pResumeEvent) m_pResumeEvent->Set();
    }
    CJsEngine::Instance().m_hStopEvent->Set();
    pthread_join(static_cast<pthread_t>(m_hThread), nullptr);
    m_bThread = false;
    m_hThread = 0;
    NotifyRunState();  // no engine: nothing runs a command now
}

void CJsOutputWnd::OnCmd() {
    if (m_bRunEnabled.load() && m_bThread) CJsEngine::Instance().m_hCmdEvent->Set();
}

void CJsOutputWnd::SetCommandText(const std::string& utf8Text) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_strCommand = utf8Text;
    m_bQuietCommand = false;
}

std::string CJsOutputWnd::GetCommandText() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_strCommand;
}

std::vector<std::string> CJsOutputWnd::GetHistory() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_arrHistory;
}

bool CJsOutputWnd::SubmitQuietCommand(const std::string& utf8Text) {
    if (!m_bThread || !m_bRunEnabled.load()) return false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_strCommand = utf8Text;
        m_bQuietCommand = true;
    }
    CJsEngine::Instance().m_hCmdEvent->Set();
    return true;
}

std::string CJsOutputWnd::TakeCommandText(bool& quiet) {
    std::lock_guard<std::mutex> guard(m_lock);
    std::string text = std::move(m_strCommand);
    m_strCommand.clear();
    quiet = m_bQuietCommand;
    m_bQuietCommand = false;
    if (!quiet) m_arrHistory.insert(m_arrHistory.begin(), text);
    return text;
}

void CJsOutputWnd::SetRunEnabled(bool enabled) {
    {
        std::lock_guard<std::mutex> guard(m_idleLock);
        m_bRunEnabled.store(enabled);
    }
    m_idleChanged.notify_all();
    if (m_fnRunStateSink) m_fnRunStateSink();
}

bool CJsOutputWnd::WaitIdle(int timeoutMs) {
    // A command signalled but not yet picked up counts as running. The engine resets the command
    // event before it enables the run, and every change of the run state wakes the wait.
    const auto idle = [this] {
        const auto& cmd = CJsEngine::Instance().m_hCmdEvent;
        const bool queued = m_bThread && cmd && cmd->IsSet();
        return !queued && m_bRunEnabled.load();
    };
    std::unique_lock<std::mutex> lock(m_idleLock);
    if (timeoutMs < 0) {
        m_idleChanged.wait(lock, idle);
        return true;
    }
    return m_idleChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), idle);
}

void CJsOutputWnd::ShowMessage(const std::string& text) {
    if (m_fnMessageBox)
        m_fnMessageBox(text);
    else
        std::cerr << text << std::endl;
}

int CJsOutputWnd::AppendTextA(const char* utf8Text) {
    if (utf8Text) AppendConverted(ToPaneLineEnds(utf8Text));
    return 0;
}

int CJsOutputWnd::AppendTextW(const char16_t* text) {
    if (text) AppendConverted(ToPaneLineEnds(tovrix::Utf16ToUtf8(text)));
    return 0;
}

void CJsOutputWnd::AppendConverted(std::string text) {
    std::function<void(const std::string&)> sink;
    std::string lost;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The trim looks at the text before the new piece is added; it drops whole characters (a
        // multi-byte one that straddles the cut goes with it).
        if (m_strOutput.size() > kTrimLimit) m_strOutput.erase(0, TrimCut(m_strOutput));
        m_strOutput += text;
        if (m_pRecFile) {
            errno = 0;
            const bool written = std::fwrite(text.data(), 1, text.size(), m_pRecFile) == text.size() &&
                                 std::fflush(m_pRecFile) == 0;
            if (!written) lost = CloseRecordLocked(errno);
        }
        sink = m_fnOutputSink;
    }
    if (sink) sink(text);
    if (!lost.empty()) ShowMessage(lost);
}

std::string CJsOutputWnd::GetOutputText() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_strOutput;
}

bool CJsOutputWnd::StartRecording(const std::string& path) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_pRecFile) return true;
    m_pRecFile = tovrix::OpenOutputStream(path, "ab");
    if (m_pRecFile) m_strRecPath = path;
    return m_pRecFile != nullptr;
}

void CJsOutputWnd::StopRecording() {
    std::string lost;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_pRecFile) lost = CloseRecordLocked(0);
    }
    if (!lost.empty()) ShowMessage(lost);
}

std::string CJsOutputWnd::CloseRecordLocked(int errnum) {
    errno = 0;
    const bool closed = std::fclose(m_pRecFile) == 0;
    m_pRecFile = nullptr;
    if (closed && errnum == 0) return std::string();
    if (errnum == 0) errnum = errno ? errno : EIO;
    // A file is shown once however often it is recorded to (the shell's count decides).
    if (m_fnOutputLost && !m_fnOutputLost(m_strRecPath)) return std::string();
    return "Error! The record file \"" + m_strRecPath +
           "\" cannot be written; recording stops: " + tovrix::FileErrorText(errnum);
}

bool CJsOutputWnd::IsRecording() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pRecFile != nullptr;
}

std::vector<CFuncInfo>& CJsOutputWnd::GetGlobalFuncsRef() {
    return CJsEngine::Instance().m_arrFuncs;
}
std::vector<CObjInfo>& CJsOutputWnd::GetMemberFuncsRef() {
    return CJsEngine::Instance().m_arrObjects;
}
std::vector<JsHostCallback>& CJsOutputWnd::GetPreFuncsRef() {
    return CJsEngine::Instance().m_arrPreFuncs;
}
std::vector<JsHostCallback>& CJsOutputWnd::GetPostFuncsRef() {
    return CJsEngine::Instance().m_arrPostFuncs;
}
std::vector<JsHostCallback>& CJsOutputWnd::GetCommandEndFuncsRef() {
    return CJsEngine::Instance().m_arrCommandEndFuncs;
}
std::uint32_t CJsOutputWnd::GetCurrentSourceContext() {
    return CJsEngine::Instance().NextSourceContext();
}
