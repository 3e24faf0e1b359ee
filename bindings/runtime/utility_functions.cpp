// The global utilities: abort, pause, sleep, message boxes, the current folder, the file dialog,
// copying one referenced object into another and the automation-object stand-in.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>

#include "bindings/runtime/vistal.h"
#include "platform/utf.h"
#include "runtime/document/korvan_doc.h"
#include "runtime/document/qarn_process.h"
#include "scripthost/native_reference.h"
#include "tovrix/kernel_common.h"

namespace vistal {

namespace {

tovrix::IHostServices* Host() {
    IKernelCommon* common = bkit::Common();
    return common ? common->m_pHost : nullptr;
}

void ShowOk(const std::string& text) {
    if (tovrix::IHostServices* host = Host()) host->ShowMessage(text, "", tovrix::MB_OK);
}

bool BreakRequested() {
    tovrix::IHostServices* host = Host();
    return host && (host->RunFlags()->load() & tovrix::RUNFLAG_BREAK);
}

// The string form of any value; false when the engine refuses the conversion (its exception is
// dropped so that the caller's text is raised).
bool StringOf(JsValueRef value, std::u16string& out) {
    JsValueRef text = nullptr;
    const char16_t* chars = nullptr;
    std::size_t length = 0;
    if (JsConvertValueToString(value, &text) != JsNoError ||
        JsStringToPointer(text, &chars, &length) != JsNoError) {
        bool pending = false;
        if (JsHasException(&pending) == JsNoError && pending) {
            JsValueRef ignored = nullptr;
            JsGetAndClearException(&ignored);
        }
        return false;
    }
    out.assign(chars, length);
    return true;
}

// The live channel that a 12-unit reference text names, or null.
CSelections* ReferencedChannel(const std::u16string& text) {
    const void* address = nullptr;
    if (DecodeNativeReference(text.data(), text.size(), &address) != JsNoError) return nullptr;
    return ChannelOfReference(address);
}

JsValueRef Text(const std::string& utf8, const char* failText = "Invalid return value.") {
    const std::u16string wide = tovrix::BytesToUtf16(utf8);
    JsValueRef result = nullptr;
    if (JsPointerToString(wide.data(), wide.size(), &result) != JsNoError) return bkit::Fail(failText);
    return result;
}

bool CurrentFolder(std::string& out) {
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer)) return false;
    out = buffer;
    return true;
}

constexpr const char* kPauseUsage = "Usage: pause();\nUsage: pause(MilliSeconds);";
constexpr const char* kCdUsage = "Usage: SetCurDir(stringDirPath);\nUsage: cd(stringDirPath);";

}  // namespace

BKIT_HANDLER(Abort) {
    bkit::Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    return bkit::Fail("Script aborted.");
}

BKIT_HANDLER(Pause) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0, 1}, kPauseUsage)) return nullptr;
    int timeoutMs = -1;
    if (call.Size() == 1) {
        VARIANT v;
        if (JsValueToVariant(call.At(0), &v) != JsNoError)
            return bkit::Fail("Invalid MilliSeconds argument.");
        if (v.vt != VT_I4 && v.vt != VT_INT && v.vt != VT_UI4 && v.vt != VT_UINT)
            return bkit::Fail("MilliSeconds argument must be integer.");
        const auto count = static_cast<std::uint32_t>(v.llVal);
        // 0xFFFFFFFF waits without end; so do counts beyond the wait's range (weeks).
        timeoutMs = count > static_cast<std::uint32_t>(INT_MAX) ? -1 : static_cast<int>(count);
    }
    tovrix::IHostServices* host = Host();
    CKorvanDoc* doc = Doc();
    if (!host || !doc) return nullptr;
    doc->m_hResumeEvent.Reset();
    bkit::OutputText("Script paused by statement.\n");
    host->RunFlags()->fetch_or(tovrix::RUNFLAG_PAUSED);
    const bool resumed = doc->m_hResumeEvent.Wait(timeoutMs);
    // The paused bit goes first on a time-out, so that the entry test below does not wait on it.
    if (!resumed) host->RunFlags()->fetch_and(~tovrix::RUNFLAG_PAUSED);
    if (!call.Enter()) return nullptr;
    if (!resumed) bkit::OutputText("Script continued due to time-out.\n");
    return nullptr;
}

BKIT_HANDLER(Alert) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: alert(string);")) return nullptr;
    std::string text;
    if (!call.Read(bkit::Str(0, "Invalid argument", text))) return nullptr;
    ShowOk(text);
    return nullptr;
}

BKIT_HANDLER(Msg) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.AtLeast(1, "Usage: msg(var1, ...);")) return nullptr;
    std::string joined;
    for (int i = 0; i < call.Size(); ++i) {
        std::u16string piece;
        if (!StringOf(call.At(i), piece)) return bkit::Fail("Invalid argument");
        std::string bref;
        if (CSelections* channel = ReferencedChannel(piece); channel && channel->GetBref(bref) == 0)
            joined += bref;
        else
            joined += bkit::NarrowText(piece.data(), piece.size());
    }
    ShowOk(joined);
    return nullptr;
}

BKIT_HANDLER(Sleep) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: sleep(MilliSeconds);")) return nullptr;
    double ms = 0;
    if (!call.Read(bkit::NumT(0, "Invalid MilliSeconds argument", ms))) return nullptr;
    // A negative, non-finite or out-of-range count would be a wait without end.
    const double whole = std::trunc(ms);
    if (!(whole >= 0 && whole <= 4294967295.0)) return bkit::Fail("Invalid MilliSeconds argument");
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(whole));
    // Slices of at most 10 ms, so that a break request ends the sleep: a cancelled script is not
    // held for the rest of a long wait.
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end || BreakRequested()) break;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(10)));
    }
    call.Enter();
    return nullptr;
}

BKIT_HANDLER(PickFile) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.AtLeast(3, "Usage: PickFile(filename, filespec, extension[, bLoad]);"))
        return nullptr;
    bool load = true;
    if (call.Size() >= 4 && !call.Read(bkit::Bool(3, "Invalid bLoad argument", load))) return nullptr;
    std::string name, filter, extension;
    if (!call.Read({bkit::Str(0, "Invalid filename argument", name),
                    bkit::Str(1, "Invalid filespec argument", filter),
                    bkit::Str(2, "Invalid extension argument", extension)}))
        return nullptr;
    const std::string filespec = filter + " (*." + extension + ")|*." + extension + "|All Files (*.*)|*.*||";
    bkit::PathChoice choice;
    choice.filter = filespec.c_str();
    choice.extension = extension.c_str();
    choice.save = !load;
    std::string path;
    // Without a window the dialog answers cancel.
    if (!bkit::AskFilePath(choice, name, path)) return nullptr;
    return Text(path, "PickFile failed to create return value.");
}

BKIT_HANDLER(SetCurDir) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, kCdUsage)) return nullptr;
    std::string path;
    if (!call.Read(bkit::Str(0, "Invalid stringDirPath argument", path))) return nullptr;
    if (::chdir(path.c_str()) != 0)
        return bkit::Fail("Failed to change directory(" + std::to_string(errno) + ").");
    std::string now;
    if (!CurrentFolder(now)) return bkit::Fail("Invalid return value.");
    return Text(now);
}

BKIT_HANDLER(GetCurDir) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: var strPath = GetCurDir();")) return nullptr;
    std::string now;
    if (!CurrentFolder(now)) return bkit::Fail("Invalid return value.");
    return Text(now);
}

BKIT_HANDLER(Pwd) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: pwd();")) return nullptr;
    std::string now;
    if (!CurrentFolder(now)) return bkit::Fail("Invalid return value.");
    JsValueRef result = Text(now);
    if (result) bkit::OutputText(now + "\n");
    return result;
}

// Runs the command line through the shell with its output in the output window and waits for
// it to end; nothing to wait for when it could not start (the runner has said so).
BKIT_HANDLER(Sys) {
    bkit::Call call(argv, argc);
    if (!call.Enter()) return nullptr;
    if (call.Size() == 0) return nullptr;
    if (!call.Count({1}, "Usage: Usage: sys(strCmd);")) return nullptr;
    std::string command;
    if (!call.Read(bkit::Str(0, "Invalid strCmd argument", command))) return nullptr;
    if (CQarnProcess::Launch(command.c_str(), nullptr) == 1) {
        CQarnProcess::WaitChild(-1);
        // The child's last lines reach the output window before the script goes on.
        CQarnProcess::WaitOutput(1000);
    }
    return nullptr;
}

JsValueRef ActiveXObject(JsValueRef, bool construct, JsValueRef* argv, unsigned short argc, void*) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: obj = new ActiveXObject(\"server.class\");"))
        return nullptr;
    std::string id;
    if (!call.Read(bkit::Str(0, "Invalid ActiveX object name.", id))) return nullptr;
    if (!construct)
        return bkit::Fail("Unsupported opperation while calling 'ActiveXObject(\"" + id +
                          "\");'. Please use 'new' operator.");
    // There is no automation (COM) runtime here.
    return bkit::Fail("ActiveXObject is not available on this platform.");
}

BKIT_HANDLER(RefCopy) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: refcopy(rSrc, rDest);")) return nullptr;
    CSelections* objects[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        std::u16string text;
        if (!StringOf(call.At(i), text)) return bkit::Fail("invalid argument");
        objects[i] = ReferencedChannel(text);
        if (!objects[i])
            return bkit::Fail("Argument " + std::to_string(i + 1) + " is not a valid reference.");
    }
    int copied = 1;
    if (CKorvanDoc* doc = Doc()) {
        std::lock_guard lock(doc->m_csSelections);
        copied = objects[1]->Copy(*objects[0]);
    }
    if (copied != 0)
        return bkit::Fail(
            "refcopy failed. please ensure both the source and the destination are of the same type.");
    return nullptr;
}

}  // namespace vistal
