/*
 * Sends the kernel's texts and message boxes to the bound host, or to the standard streams when
 * there is none, and polls the host's run flags for pause and break. Boxes requested inside a
 * parallel region are queued under a mutex and answered with the default button; a later flush
 * outside the region shows them. Refusals are also recorded as they are shown, in a bounded text
 * that can be taken once or forgotten, with an atomic flag that spares a lock when it is empty.
 */
#include "kernel/core/host_output.h"

#include <omp.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "kernel/core/state.h"
#include "tovrix/run_flags.h"

bool ResultsPublished = false;

namespace {

std::mutex g_queueMutex;
std::vector<std::pair<std::string, bool>> g_queuedMessages;  // text, refusal

// The host services while bound and writing to the output window; else null.
tovrix::IHostServices* OutputServices() {
    return HostOutputMode == 1 ? Host_Services : nullptr;
}

// Mode 1 writes to the host output window, mode 0 to standard output (also when bound to a
// record without host services, so that no text is lost), other modes drop the text.
void WriteOut(const std::string& text) {
    if (tovrix::IHostServices* host = OutputServices()) {
        host->OutputText(text);
    } else if (HostOutputMode == 0 || HostOutputMode == 1) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
}

}  // namespace

// The usual case costs one atomic load. Host_Services is used without a null test, so binding has
// to set it along with Host_Run_Flags.
int JUDGE_IF_STOP_KERNEL() {
    std::atomic<int>* flags = Host_Run_Flags;
    if (HostOutputMode != 1 || !flags) return 0;
    int word = flags->load(std::memory_order_acquire);
    if ((word & (tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_PAUSED)) == 0) [[likely]]
        return 0;
    // The word is read again after each wait, so a break requested during the pause is acted on at
    // once.
    while (word & tovrix::RUNFLAG_PAUSED) {
        Host_Services->WaitWhilePaused();
        word = flags->load(std::memory_order_acquire);
    }
    if ((word & tovrix::RUNFLAG_BREAK) == 0) return 0;
    if (word & tovrix::RUNFLAG_SKIP)
        Host_Services->OutputText("Script skipped by user.\n");
    else
        Host_Services->RaiseScriptError("Script broken by user.\n");
    // Clears only these two bits in one atomic step, so other flags set meanwhile survive. The
    // skip bit without a break never gets here and stays set.
    flags->fetch_and(~(tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_SKIP), std::memory_order_acq_rel);
    Host_Services->RunFlagsCleared();
    Stop_Cal = 1;
    return 1;
}

int Flush_Message_To_Host() {
    WriteOut(Message_Buffer);
    Message_Buffer.clear();
    return 0;
}

int Set_String_To_Host(const std::string& text) {
    WriteOut(text + "\n");
    return 0;
}

bool Is_Digit_String(const std::string& text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

namespace {
std::mutex g_shownMutex;
std::string g_shownMessages;
std::atomic<bool> g_anyShown{false};  // the record is not empty: forgetting an empty one costs no lock
constexpr std::size_t kShownLimit = 16384;

void Record_Shown(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_shownMutex);
    g_shownMessages += text;
    if (!text.empty() && text.back() != '\n') g_shownMessages += "\n";
    g_anyShown.store(true, std::memory_order_relaxed);
    // Drops the oldest bytes, possibly in the middle of a message: 16380 bytes plus a new 11 lose
    // the first 7.
    if (g_shownMessages.size() > kShownLimit) g_shownMessages.erase(0, g_shownMessages.size() - kShownLimit);
}
}  // namespace

std::string Kernel_Take_Shown_Messages() {
    std::lock_guard<std::mutex> lock(g_shownMutex);
    std::string texts;
    texts.swap(g_shownMessages);
    g_anyShown.store(false, std::memory_order_relaxed);
    return texts;
}

bool Kernel_Any_Shown_Messages() {
    return g_anyShown.load(std::memory_order_relaxed);
}

void Kernel_Forget_Shown_Messages() {
    if (!g_anyShown.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> lock(g_shownMutex);
    g_shownMessages.clear();
    g_anyShown.store(false, std::memory_order_relaxed);
}

namespace {
// A queued box returns before it is recorded, so a refusal counts as shown only once the flush
// displays it.
int Show_Box(const std::string& text, int buttons, bool refusal) {
    if (omp_get_level() > 0) {  // inside a parallel region, also one of a single thread
        std::lock_guard<std::mutex> lock(g_queueMutex);
        g_queuedMessages.emplace_back(text, refusal);
        return tovrix::DefaultMessageAnswer(buttons);
    }
    if (refusal) Record_Shown(text);
    if (tovrix::IHostServices* host = OutputServices()) return host->ShowMessage(text, "Kelmor", buttons);
    std::fprintf(stderr, "%s\n", text.c_str());
    return tovrix::DefaultMessageAnswer(buttons);
}
}  // namespace

int Kernel_MessageBox(const std::string& text, int buttons) {
    return Show_Box(text, buttons, true);
}

int Kernel_InfoBox(const std::string& text) {
    return Show_Box(text, tovrix::MB_OK, false);
}

// Call it outside parallel regions; inside one, Show_Box would put the texts back in the queue.
void Kernel_Flush_Queued_Messages() {
    std::vector<std::pair<std::string, bool>> texts;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        // Swapping the queue out keeps the mutex free while the modal boxes are open.
        texts.swap(g_queuedMessages);
    }
    std::vector<std::string> shown;
    for (const auto& [t, refusal] : texts) {
        bool seen = false;
        // Only the text is compared, so if one text was queued both as a refusal and as
        // information, the first entry decides whether it is recorded.
        for (const std::string& s : shown) seen = seen || s == t;
        if (seen) continue;
        shown.push_back(t);
        Show_Box(t, tovrix::MB_OK, refusal);
    }
}

void Kernel_Drop_Queued_Messages() {
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_queuedMessages.clear();
}
