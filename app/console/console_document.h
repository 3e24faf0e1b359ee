// The console's stand-in for the model document: it owns the run-control word, the resume
// event and the host services that plug-ins reach through IKernelCommon. One per program run;
// it outlives the engine thread and the plug-ins.
#pragma once

#include <atomic>
#include <string>

#include "platform/event.h"
#include "scripthost/output_pane.h"
#include "tovrix/host_services.h"

class ConsoleDocument : public tovrix::IHostServices {
public:
    explicit ConsoleDocument(CJsOutputWnd& pane) : m_pane(pane) {}

    // Prints the box to stderr and answers with the default (first) button.
    int ShowMessage(const std::string& text, const std::string& caption, int buttons) override;
    void OutputText(const std::string& text) override;
    std::atomic<int>* RunFlags() override { return &m_iRunFlags; }
    void RaiseScriptError(const std::string& text) override;

    std::atomic<int> m_iRunFlags{0};
    tovrix::Event m_hResumeEvent{tovrix::Event::ResetMode::Manual, false};

private:
    CJsOutputWnd& m_pane;
};
