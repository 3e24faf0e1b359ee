// A document and host for the result store tests: a model of a given element count, a path in a
// temporary folder, and a record of the messages and display calls.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/document/disp_document.h"
#include "runtime/document/result_server.h"
#include "tovrix/host_services.h"

class FakeHost : public tovrix::IHostServices {
public:
    int ShowMessage(const std::string& text, const std::string&, int) override {
        boxes.push_back(text);
        return tovrix::ID_OK;
    }
    void OutputText(const std::string& text) override { output += text; }
    std::atomic<int>* RunFlags() override { return &flags; }
    void RaiseScriptError(const std::string&) override {}

    std::vector<std::string> boxes;
    std::string output;
    std::atomic<int> flags{0};
};

class FakeDocument : public IDispDocument {
public:
    explicit FakeDocument(std::uint64_t elems, std::string path = {})
        : elemCount(elems), path(std::move(path)) {}
    CDispDocState& DispState() override { return state; }
    UniRst::CUniResultSvr* ResultServer() override { return server; }
    std::uint64_t GetModelElemCount() const override { return elemCount; }
    std::uint64_t GetModelNodeCount() const override { return elemCount * 8; }
    std::string GetDocPath() const override { return path; }
    void GenResultPrims(bool fromFile) override { (fromFile ? primsFromFile : primsFromMemory)++; }
    void ResetRstSvr() override {
        ++resets;
        if (server) server->Reset();
    }
    void OnCalcDone() override {
        ++calcDone;
        log += 'C';
    }
    void OnModelChanged() override { log += 'M'; }
    void UpdateStepCombo(std::int64_t step) override { comboStep = step; }

    std::uint64_t elemCount;
    std::string path;
    CDispDocState state;
    UniRst::CUniResultSvr* server = nullptr;
    int primsFromFile = 0;
    int primsFromMemory = 0;
    int resets = 0;
    int calcDone = 0;
    std::string log;  // M a model change, C a calculation done, in the order handled
    std::int64_t comboStep = -2;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovrix-results-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

// What a save of the named document docPath does to its results (SaveDocumentFile): the steps
// written apart go beside it under the pair's names, closed whole.
inline bool SaveResults(UniRst::CUniResultSvr& server, const std::string& docPath) {
    std::string why;
    return server.StagePair(docPath, why) && server.PlacePair(why);
}
