/*
 * Serves a program without a GUI: message boxes go to stderr and are answered at once with the
 * default for their buttons, script output goes to stdout, and both are recorded. A script error
 * is not printed but stays pending until it is taken or the records are cleared. Every method
 * holds the one mutex, and the readers return copies.
 */
#include "platform/console_host.h"

#include <cstdio>

namespace tovrix {

int ConsoleHost::ShowMessage(const std::string& text, const std::string& caption, int buttons) {
    const int answer = DefaultMessageAnswer(buttons);
    std::lock_guard<std::mutex> lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), stderr);
    if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
    messages_.push_back({text, caption, buttons, answer});
    return answer;
}

void ConsoleHost::OutputText(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    output_ += text;
}

void ConsoleHost::RaiseScriptError(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The first error is kept; later ones are dropped while it is pending.
    if (!pendingError_) pendingError_ = text;
}

std::string ConsoleHost::Output() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
}

std::vector<ConsoleHost::Message> ConsoleHost::Messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

std::optional<std::string> ConsoleHost::PendingScriptError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pendingError_;
}

std::optional<std::string> ConsoleHost::TakeScriptError() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<std::string> error;
    // Reads and clears under one lock, so an error is handed out once.
    error.swap(pendingError_);
    return error;
}

void ConsoleHost::ClearRecords() {
    std::lock_guard<std::mutex> lock(mutex_);
    output_.clear();
    messages_.clear();
    pendingError_.reset();
}

}  // namespace tovrix
