#include "app/console/console_document.h"

#include <cstdio>

#include "scripthost/script_error.h"

int ConsoleDocument::ShowMessage(const std::string& text, const std::string& caption, int buttons) {
    if (caption.empty()) std::fprintf(stderr, "%s\n", text.c_str());
    else std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    return (buttons == tovrix::MB_YESNO || buttons == tovrix::MB_YESNOCANCEL) ? tovrix::ID_YES : tovrix::ID_OK;
}

void ConsoleDocument::OutputText(const std::string& text) { m_pane.AppendTextA(text.c_str()); }

void ConsoleDocument::RaiseScriptError(const std::string& text) { ThrowException(text); }
