/*
 * Turns line ends into "\r\n" and passes the text to a single process-wide sink. One mutex covers
 * both the sink call and its replacement, so texts from different threads do not interleave.
 */
#include "runtime/document/output_window.h"

#include <mutex>

namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

}  // namespace

void OutputTextWnd(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    std::lock_guard lock(SinkMutex());
    if (Sink()) Sink()(out);
}

void OutputTextWnd(const char* text) {
    OutputTextWnd(std::string(text ? text : ""));
}

std::function<void(const std::string&)> SetOutputTextSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(SinkMutex());
    // Moved out before the assignment below, so the caller can install it again later.
    std::function<void(const std::string&)> previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}
