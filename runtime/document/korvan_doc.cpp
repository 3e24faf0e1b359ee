#include "runtime/document/korvan_doc.h"

#include <cstdio>

#include "runtime/document/output_window.h"
#include "runtime/document/result_server.h"
#include "runtime/model/model_host.h"
#include "runtime/model/topology.h"

namespace {

void ModelOutput(const char* text) { OutputTextWnd(text); }

}  // namespace

CKorvanDoc::CKorvanDoc() {
    m_oCommon.m_pDoc = this;
    m_oCommon.m_pHost = this;
    m_dem.m_pAux = std::make_unique<DemV::ZOziAux>();

    CSelections selection(CSelections::SEL_NODES);
    selection.m_strName = "default";
    m_aSelections.Add(selection);
    m_mapSelNames["default"] = 0;
    m_oDisp.m_bAutoFit = true;

    m_pResultSvr = new UniRst::CUniResultSvr(this, &m_oCommon);
    m_oIndividual.m_pVarSet = m_pResultSvr->GetWorkSet();
}

CKorvanDoc::~CKorvanDoc() {
    if (DemV::ModelHost().m_pModel == &m_dem) DemV::ModelHost().m_pModel = nullptr;
    delete m_pResultSvr;  // closes the result file pair
    m_pResultSvr = nullptr;
    m_oIndividual.m_pVarSet = nullptr;
}

void CKorvanDoc::MakeCurrent() {
    DemV::CModelHost& host = DemV::ModelHost();
    host.m_pModel = &m_dem;
    host.m_pfnOutputText = &ModelOutput;
    host.m_iLanguage = m_oCommon.m_iLanguage;
}

void CKorvanDoc::ResetRstSvr() {
    std::lock_guard lock(m_pResultSvr->m_csResult);
    m_pResultSvr->Reset();
    // Plug-ins that kept the old set read the new one from their individual record.
    m_oIndividual.m_pVarSet = m_pResultSvr->GetWorkSet();
}

std::int64_t CKorvanDoc::AddPluginGroup(const char* name) {
    m_astrPluginGroups.emplace_back(name ? name : "");
    return static_cast<std::int64_t>(m_astrPluginGroups.size()) - 1;
}

std::int64_t CKorvanDoc::AddPlugin(std::int64_t group, void* module, const char* text, const char* text2,
                                   const char* text3) {
    CPluginEntry entry;
    entry.m_nGroup = group;
    entry.m_hModule = module;
    entry.m_strText = text ? text : "";
    entry.m_strText2 = text2 ? text2 : "";
    entry.m_strText3 = text3 ? text3 : "";
    m_aPlugins.push_back(std::move(entry));
    return static_cast<std::int64_t>(m_aPlugins.size()) - 1;
}

void CKorvanDoc::RequestPause() {
    m_hResumeEvent.Reset();
    m_iRunFlags.fetch_or(tovrix::RUNFLAG_PAUSED);
}

void CKorvanDoc::Continue() {
    m_iRunFlags.fetch_and(~tovrix::RUNFLAG_PAUSED);
    m_hResumeEvent.Set();
}

std::uint64_t CKorvanDoc::GetModelElemCount() const { return m_dem.m_aElems.size(); }

std::uint64_t CKorvanDoc::GetModelNodeCount() const { return m_dem.m_aNodes.size(); }

int CKorvanDoc::ShowMessage(const std::string& text, const std::string& caption, int buttons) {
    if (m_fnMessageBox) return m_fnMessageBox(text, caption, buttons);
    if (caption.empty()) std::fprintf(stderr, "%s\n", text.c_str());
    else std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    return tovrix::DefaultMessageAnswer(buttons);
}

void CKorvanDoc::OutputText(const std::string& text) { OutputTextWnd(text); }

void CKorvanDoc::RaiseScriptError(const std::string& text) {
    if (m_fnRaiseScriptError) m_fnRaiseScriptError(text);
    else OutputTextWnd(text);
}

void CKorvanDoc::WaitWhilePaused() {
    while (m_iRunFlags.load(std::memory_order_acquire) & tovrix::RUNFLAG_PAUSED) {
        m_hResumeEvent.Wait(100);  // re-test: a pause may end without the event in between
    }
}
