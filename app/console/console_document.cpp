#include "app/console/console_document.h"

#include <cstdio>

#include "runtime/document/output_window.h"
#include "scripthost/script_error.h"

void AttachConsoleDocument(CKorvanDoc& document, CJsOutputWnd& pane) {
    SetOutputTextSink([&pane](const std::string& text) { pane.AppendTextA(text.c_str()); });
    document.m_fnMessageBox = [](const std::string& text, const std::string& caption, int buttons) {
        if (caption.empty())
            std::fprintf(stderr, "%s\n", text.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
        return tovrix::DefaultMessageAnswer(buttons);
    };
    document.m_fnRaiseScriptError = [](const std::string& text) { ThrowException(text); };
    pane.m_piRunFlags = &document.m_iRunFlags;
    pane.m_pResumeEvent = &document.m_hResumeEvent;
    document.MakeCurrent();
}

void DetachConsoleDocument(CKorvanDoc& document) {
    SetOutputTextSink(nullptr);
    document.m_fnRaiseScriptError = nullptr;
}
