// Host services without a GUI, for the console shell and for tests: output text goes to
// standard output, message boxes to stderr answered with their default button, and every text,
// message and raised script error is kept so that tests can read it back. The object owns its
// own run-control word. Thread-safe: message boxes may come from any thread.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tovrix/host_services.h"

namespace tovrix {

class ConsoleHost : public IHostServices {
public:
    struct Message {
        std::string text;
        std::string caption;
        int buttons = MB_OK;
        int answer = ID_OK;
    };

    int ShowMessage(const std::string& text, const std::string& caption, int buttons) override;
    void OutputText(const std::string& text) override;
    std::atomic<int>* RunFlags() override { return &runFlags_; }
    // Records the error; while one is pending, later ones are ignored (the first wins).
    void RaiseScriptError(const std::string& text) override;

    // Everything written by OutputText, in order.
    std::string Output() const;
    std::vector<Message> Messages() const;
    // The pending script error, if any; TakeScriptError also clears it.
    std::optional<std::string> PendingScriptError() const;
    std::optional<std::string> TakeScriptError();
    // Forgets the kept output, messages and pending error.
    void ClearRecords();

private:
    mutable std::mutex mutex_;
    std::atomic<int> runFlags_{0};
    std::string output_;
    std::vector<Message> messages_;
    std::optional<std::string> pendingError_;
};

}  // namespace tovrix
