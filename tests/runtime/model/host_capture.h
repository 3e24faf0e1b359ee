// Captures the runtime model's output-window text for the duration of a test.
#pragma once

#include <string>

#include "runtime/model/model_host.h"

class HostCapture {
public:
    HostCapture() {
        Text().clear();
        m_saved = DemV::ModelHost();
        DemV::ModelHost().m_pfnOutputText = [](const char* t) { Text() += t; };
    }
    ~HostCapture() { DemV::ModelHost() = m_saved; }
    static std::string& Text() {
        static std::string text;
        return text;
    }

private:
    DemV::CModelHost m_saved;
};
