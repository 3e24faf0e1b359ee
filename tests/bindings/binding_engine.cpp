#include "binding_engine.h"

#include <cstdlib>

#include "scripthost/script_error.h"

void RecordingHost::RaiseScriptError(const std::string& text) { ThrowException(text); }

BindingEngine& BindingEngine::Get() {
    static BindingEngine* engine = [] {
        auto* e = new BindingEngine();
        std::atexit([] {
            BindingEngine& self = Get();
            self.m_pane.OnStop();
            self.m_plugins.UnloadAll();
        });
        return e;
    }();
    return *engine;
}

BindingEngine::BindingEngine() {
    m_pane.m_piRunFlags = &m_host.flags;
    m_common.m_pHost = &m_host;
    m_plugins.LoadFolder(TOVRIX_BIN_DIR, &m_common, [](const std::string& text) { ADD_FAILURE() << text; });
    EXPECT_TRUE(m_pane.OnRun());
    m_pane.WaitIdle(-1);
}

bool BindingEngine::Run(const std::string& script) {
    EXPECT_TRUE(m_pane.SubmitQuietCommand(script));
    m_pane.WaitIdle(-1);
    return m_pane.LastCommandResult() == 0;
}

std::string BindingEngine::Marked(const std::string& expression, const std::string& body) {
    // The text travels through print as JSON, between markers, so its line ends stay exact.
    Run("var __r; try { " + body + " } catch (e) { __r = e instanceof Error ? e.message : 'thrown ' + e; }\n"
        "print('<<' + JSON.stringify(String(__r)) + '>>');");
    const std::string out = Output();
    const auto begin = out.rfind("<<");
    const auto end = out.rfind(">>");
    if (begin == std::string::npos || end == std::string::npos || end < begin) return "<no result>";
    std::string json = out.substr(begin + 3, end - begin - 4);  // without the quotes
    std::string text;
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (json[i] != '\\' || i + 1 >= json.size()) {
            text += json[i];
            continue;
        }
        const char c = json[++i];
        text += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return text;
}

std::string BindingEngine::ErrorOf(const std::string& expression) {
    return Marked(expression, "__r = '<none>'; " + expression + ";");
}

std::string BindingEngine::ValueOf(const std::string& expression) {
    return Marked(expression, "__r = (" + expression + ");");
}

void BindingTest::SetUp() {
    engine.m_host.flags = 0;
    ASSERT_TRUE(engine.Run("dyna.Clear();"));
    engine.m_host.messages.clear();
}
