// The output window service: every component appends its text through OutputTextWnd. The shell
// installs one sink for the process (the GUI's output pane, the console's standard output);
// without a sink the text is dropped. Callable from any thread; the sink is called under the
// service's own lock, so a sink must not call back into it.
#pragma once

#include <functional>
#include <string>

// Appends UTF-8 text; every "\n" not already preceded by "\r" becomes "\r\n".
void OutputTextWnd(const char* text);
void OutputTextWnd(const std::string& text);

// Installs the sink (null removes it); returns the previous one.
std::function<void(const std::string&)> SetOutputTextSink(std::function<void(const std::string&)> sink);
