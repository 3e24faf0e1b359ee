// The document a result-pair checker opens a pair for: a model of a given element count and no
// display; the result server is set by the checker and outlives its use here.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/document/disp_document.h"
#include "runtime/document/result_server.h"

class CheckDocument : public IDispDocument {
public:
    explicit CheckDocument(std::uint64_t elems) : elems_(elems) {}
    CDispDocState& DispState() override { return state_; }
    UniRst::CUniResultSvr* ResultServer() override { return server; }
    std::uint64_t GetModelElemCount() const override { return elems_; }
    std::uint64_t GetModelNodeCount() const override { return 0; }
    std::string GetDocPath() const override { return {}; }
    void GenResultPrims(bool) override {}
    void ResetRstSvr() override {
        if (server) server->Reset();
    }
    void OnCalcDone() override {}
    void UpdateStepCombo(std::int64_t) override {}

    UniRst::CUniResultSvr* server = nullptr;

private:
    std::uint64_t elems_;
    CDispDocState state_;
};
