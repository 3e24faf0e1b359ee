// A host stand-in for the tests: it records the message-box texts and answers each box with its
// default button, owns its run-control word, and passes output text and script errors to the
// handlers a test sets (without them it drops both).
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "tovrix/host_services.h"

class RecordingHost : public tovrix::IHostServices {
public:
    int ShowMessage(const std::string& text, const std::string&, int buttons) override {
        messages.push_back(text);
        return tovrix::DefaultMessageAnswer(buttons);
    }
    void OutputText(const std::string& text) override {
        if (onOutput) onOutput(text);
    }
    std::atomic<int>* RunFlags() override { return &flags; }
    void RaiseScriptError(const std::string& text) override {
        if (onScriptError) onScriptError(text);
    }

    std::atomic<int> flags{0};
    std::vector<std::string> messages;
    std::function<void(const std::string&)> onOutput;
    std::function<void(const std::string&)> onScriptError;
};
