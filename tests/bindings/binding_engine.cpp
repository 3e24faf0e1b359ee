#include "binding_engine.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "bindings/kit/binding_kit.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/state.h"
#include "runtime/document/output_window.h"
#include "scripthost/script_error.h"

namespace {

std::atomic<int>* gFlags = nullptr;
IKernelCommon* gCommon = nullptr;

// bindingTestReset(): the document close's reset of the kernel, then the kernel bound to the
// document again, as the plug-ins of the next document bind it; on the engine thread, as the
// kernel asks. (The meshing plug-in's reset would also unbind its stores from the document until
// the plug-in loads again: the geo tests clear the store themselves.)
JsValueRef ResetToLoad(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    IKernelIndividual* individual = Host_Individual;
    Kelmor_ResetToLoadState();
    bkit::BindKernel(gCommon, individual);
    return nullptr;
}

// bindingTestSetRunFlags(word): sets the run-control word from the script, as the shell's
// Task commands would between two calls.
JsValueRef SetRunFlags(JsValueRef, bool, JsValueRef* args, unsigned short argc, void*) {
    double word = 0;
    if (argc > 1 && JsNumberToDouble(args[1], &word) == JsNoError)
        gFlags->store(static_cast<int>(static_cast<long long>(word)));
    return nullptr;
}

// bindingTestReadKind(kind, value): reads value as one of the kit's argument kinds (0 number or
// word "low"/"high" of 1 to 2, 1 file path, 2 pair table of at least 4 pieces, 3 identifier)
// and returns what the kit made of it as text; a refusal raises "bad" or "short".
JsValueRef ReadKind(JsValueRef, bool, JsValueRef* args, unsigned short argc, void*) {
    bkit::Call call(args, argc);
    int32_t kind = 0;
    if (!call.Read(bkit::Int(0, "kind", kind))) return nullptr;
    std::string text;
    if (kind == 0) {
        static const char* const words[] = {"low", "high"};
        int32_t value = 0;
        bkit::WordChoice choice{words, 2, 1, 2, &value};
        if (!call.Read(bkit::Word(1, "bad", choice))) return nullptr;
        text = std::to_string(value);
    } else if (kind == 1) {
        bool cancelled = false;
        bkit::PathChoice choice{"Text files (*.txt)|*.txt||", "txt", false, &text, &cancelled};
        if (!call.Read(bkit::FilePath(1, "bad", choice))) return nullptr;
        if (cancelled) text = "cancelled";
    } else if (kind == 2) {
        bkit::PairTable table;
        if (!call.Read(bkit::Pairs(1, "bad", "short", table, 4))) return nullptr;
        for (std::size_t k = 0; k < table.times.size(); ++k)
            text += std::to_string(table.times[k]) + ":" + std::to_string(table.values[k]) + ";";
    } else {
        int32_t id = 0;
        if (!call.Read(bkit::Id(1, "iNode", id))) return nullptr;
        text = std::to_string(id);
    }
    JsValueRef result = nullptr;
    const std::u16string wide(text.begin(), text.end());
    JsPointerToString(wide.data(), wide.size(), &result);
    return result;
}

}  // namespace

BindingEngine& BindingEngine::Get() {
    static BindingEngine* engine = [] {
        auto* e = new BindingEngine();
        std::atexit([] {
            BindingEngine& self = Get();
            self.m_pane.OnStop();
            self.m_plugins.UnloadAll();
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::path(self.m_document.GetDocPath()).parent_path(),
                                        ignored);
        });
        return e;
    }();
    return *engine;
}

BindingEngine::BindingEngine() {
    // The document as the console attaches it, with the recording host's services.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("binding_tests_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    m_document.SetPathName((folder / "model.qvx").string());
    SetOutputTextSink([this](const std::string& text) { m_pane.AppendTextA(text.c_str()); });
    m_document.m_fnMessageBox = [this](const std::string& text, const std::string& caption, int buttons) {
        return m_host.ShowMessage(text, caption, buttons);
    };
    m_document.m_fnRaiseScriptError = [](const std::string& text) { ThrowException(text); };
    m_document.MakeCurrent();
    m_host.onOutput = [this](const std::string& text) { m_pane.AppendTextA(text.c_str()); };
    m_host.onScriptError = [](const std::string& text) { ThrowException(text); };
    m_pane.m_fnOutputSink = [this](const std::string& text) {
        std::lock_guard lock(m_printedLock);
        m_printed += text;
    };
    m_pane.m_piRunFlags = &m_host.flags;
    m_common.m_pHost = &m_host;
    gFlags = &m_host.flags;
    gCommon = &m_common;
    CJsOutputWnd::GetGlobalFuncsRef().push_back({u"bindingTestSetRunFlags", SetRunFlags});
    CJsOutputWnd::GetGlobalFuncsRef().push_back({u"bindingTestReadKind", ReadKind});
    CJsOutputWnd::GetGlobalFuncsRef().push_back({u"bindingTestReset", ResetToLoad});
    m_plugins.SetResultSet(m_document.m_oIndividual.m_pVarSet);
    m_plugins.LoadFolder(TOVRIX_BIN_DIR, &m_common, [](const std::string& text) { ADD_FAILURE() << text; });
    m_loadOutput = m_pane.GetOutputText();
    EXPECT_TRUE(m_pane.OnRun());
    m_pane.WaitIdle(-1);
}

std::string BindingEngine::Output() const {
    std::lock_guard lock(m_printedLock);
    return m_printed;
}

bool BindingEngine::Restart() {
    {
        // The document's own default set again, and no current set until a test makes one.
        std::lock_guard lock(m_document.m_csSelections);
        m_document.m_aSelections.resize(1);
        m_document.m_iCurSel = -1;
    }
    m_host.flags = 0;
    // The clear also drops the document's result steps.
    const bool ran = Run("bindingTestReset(); dyna.Clear();");
    m_host.messages.clear();
    std::lock_guard lock(m_printedLock);
    m_printed.clear();
    return ran;
}

bool BindingEngine::Run(const std::string& script) {
    EXPECT_TRUE(m_pane.SubmitQuietCommand(script));
    m_pane.WaitIdle(-1);
    return m_pane.LastCommandResult() == 0;
}

std::string BindingEngine::Marked(const std::string& expression, const std::string& body) {
    // The text travels through print as JSON, between markers, so its line ends stay exact.
    static int serial = 0;
    const std::string mark = "<<" + std::to_string(++serial) + ":";
    Run("var __r; try { " + body +
        " } catch (e) { __r = e instanceof Error ? e.message : 'thrown ' + e; }\n"
        "print('" +
        mark + "' + JSON.stringify(String(__r)) + '<<end>>');");
    const std::string out = Output();
    auto begin = out.rfind(mark);
    if (begin == std::string::npos) return "<no result>";
    begin += mark.size();
    const auto end = out.find("\"<<end>>", begin);
    if (end == std::string::npos || end < begin + 1) return "<no result>";
    const std::string json = out.substr(begin + 1, end - begin - 1);  // without the quotes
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

std::string Raised(std::string kernelText) {
    while (!kernelText.empty() && (kernelText.back() == '\n' || kernelText.back() == '\r'))
        kernelText.pop_back();
    return kernelText + "\r\n";
}

std::string BindingEngine::ErrorOf(const std::string& expression) {
    return Marked(expression, "__r = '<none>'; " + expression + ";");
}

std::string BindingEngine::ValueOf(const std::string& expression) {
    return Marked(expression, "__r = (" + expression + ");");
}

void BindingEngine::SetSelection(CSelections::ESelType kind, const std::vector<CNodePos>& entries) {
    CSelections set(kind);
    for (const CNodePos& p : entries) set.Add(p);
    std::lock_guard lock(m_document.m_csSelections);
    set.m_strName = "test";
    m_document.m_aSelections.Add(set);
    m_document.m_iCurSel = static_cast<int>(m_document.m_aSelections.size() - 1);
}

void BindingEngine::ClearSelection() {
    std::lock_guard lock(m_document.m_csSelections);
    m_document.m_iCurSel = -1;
}

void BindingTest::SetUp() {
    ASSERT_TRUE(engine.Restart());
}

std::vector<std::vector<std::string>> ReadRows(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# column ", 0) == 0) continue;  // a history's column lines above its header
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string f; fields >> f;) row.push_back(f);
        rows.push_back(row);
    }
    return rows;
}
