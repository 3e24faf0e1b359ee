// The host seam: what a shell (GUI or console) offers the kernel and the plug-ins.
// The shell owns the object for the life of the document; the kernel keeps a plain pointer
// to it from InitKelmor until its reset. Every function is called on the engine thread,
// except ShowMessage, which may be called from any thread (OpenMP workers queue instead).
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tovrix/run_flags.h"

namespace tovrix {

// Buttons and answers of a message box.
enum MessageButtons : int { MB_OK = 0, MB_OKCANCEL = 1, MB_YESNOCANCEL = 3, MB_YESNO = 4 };
enum MessageAnswer : int { ID_OK = 1, ID_CANCEL = 2, ID_YES = 6, ID_NO = 7 };

// The answer of a message box that nobody sees: its default (first) button.
inline int DefaultMessageAnswer(int buttons) {
    return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? ID_YES : ID_OK;
}

class IHostServices {
public:
    virtual ~IHostServices() = default;

    // Modal message box; without a GUI it prints to stderr and answers with the default button.
    virtual int ShowMessage(const std::string& text, const std::string& caption, int buttons) = 0;

    // Appends UTF-8 text to the output pane (and its record file).
    virtual void OutputText(const std::string& text) = 0;

    // The document's run-control word (bits of run_flags.h); never null.
    virtual std::atomic<int>* RunFlags() = 0;

    // Raises a script exception on the engine thread; it takes effect when the running
    // native callback returns. The first pending exception wins.
    virtual void RaiseScriptError(const std::string& text) = 0;

    // Blocks the engine thread while the pause bit of RunFlags() is set. A document with a
    // resume event overrides this; the default re-reads the word every 10 ms.
    virtual void WaitWhilePaused() {
        while (RunFlags()->load() & RUNFLAG_PAUSED)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // Told on the engine thread once the kernel has taken a break or skip off RunFlags() (a
    // shell's marks of them follow); the default does nothing.
    virtual void RunFlagsCleared() {}
};

}  // namespace tovrix
