#include "kernel/hostlink/host_link.h"

#include <omp.h>

#include <cstdio>
#include <mutex>
#include <vector>

#include "kernel/core/state.h"
#include "tovrix/kernel_common.h"

namespace {
std::mutex g_queueMutex;
std::vector<std::string> g_queuedMessages;

tovrix::IHostServices* Services() {
    return (HostOutputMode == 1 && Host_Common) ? Host_Common->m_pHost : nullptr;
}
}  // namespace

int Flush_Message_To_Host() {
    if (HostOutputMode == 1) {
        if (tovrix::IHostServices* host = Services()) host->OutputText(Message_Buffer);
    } else if (HostOutputMode == 0) {
        std::fwrite(Message_Buffer.data(), 1, Message_Buffer.size(), stdout);
        std::fflush(stdout);
    }
    Message_Buffer.clear();
    return 0;
}

void Set_String_To_Host(const std::string& text) {
    if (HostOutputMode == 1) {
        if (tovrix::IHostServices* host = Services()) host->OutputText(text + "\r\n");
    } else if (HostOutputMode == 0) {
        std::fputs(text.c_str(), stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
    }
}

int Kernel_MessageBox(const std::string& text, int buttons) {
    if (omp_in_parallel()) {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        g_queuedMessages.push_back(text);
        return tovrix::ID_OK;
    }
    if (tovrix::IHostServices* host = Services()) return host->ShowMessage(text, "Kelmor", buttons);
    std::fprintf(stderr, "%s\n", text.c_str());
    return buttons == tovrix::MB_YESNO || buttons == tovrix::MB_YESNOCANCEL ? tovrix::ID_YES : tovrix::ID_OK;
}

void Kernel_Flush_Queued_Messages() {
    std::vector<std::string> texts;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        texts.swap(g_queuedMessages);
    }
    std::vector<std::string> shown;
    for (const std::string& t : texts) {
        bool seen = false;
        for (const std::string& s : shown) seen = seen || s == t;
        if (seen) continue;
        shown.push_back(t);
        Kernel_MessageBox(t);
    }
}
