#include "runtime/document/korvan_doc.h"

#include <algorithm>
#include <cstdio>

#include "runtime/document/disp_ctrl.h"
#include "runtime/document/output_window.h"
#include "runtime/document/result_server.h"
#include "runtime/model/model_host.h"
#include "runtime/model/topology.h"

namespace {

void ModelOutput(const char* text) {
    OutputTextWnd(text);
}

}  // namespace

CKorvanDoc::CKorvanDoc() {
    m_oCommon.m_pDoc = this;
    m_oCommon.m_pHost = this;
    m_aSelPrim[0].m_pDoc = m_aSelPrim[1].m_pDoc = this;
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
    if (DemV::ModelHost().m_pHost == this) {
        // The language goes with the document: later texts of the runtime read the load one.
        DemV::ModelHost().m_pHost = nullptr;
        DemV::ModelHost().m_iLanguage = 0;
    }
    delete m_pResultSvr;  // closes the result file pair
    m_pResultSvr = nullptr;
    m_oIndividual.m_pVarSet = nullptr;
}

void CKorvanDoc::MakeCurrent() {
    DemV::CModelHost& host = DemV::ModelHost();
    host.m_pModel = &m_dem;
    host.m_pfnOutputText = &ModelOutput;
    host.m_pHost = this;
    host.m_iLanguage = m_oCommon.m_iLanguage;
}

void CKorvanDoc::ResetRstSvr() {
    std::lock_guard lock(m_pResultSvr->m_csResult);
    m_pResultSvr->Reset();
    // Plug-ins that kept the old set read the new one from their individual record.
    m_oIndividual.m_pVarSet = m_pResultSvr->GetWorkSet();
}

bool CKorvanDoc::CopyCurrentSelection(CSelections& out) {
    std::lock_guard lock(m_csSelections);
    if (m_iCurSel < 0 || static_cast<std::uint64_t>(m_iCurSel) >= m_aSelections.size()) return false;
    out = m_aSelections[static_cast<std::uint64_t>(m_iCurSel)];
    return true;
}

void CKorvanDoc::AddMaterial(const char* name, int kind, const DemV::CBulkMaterial& material) {
    DemV::CModelWriteLock lock(m_dem);
    const std::size_t index = m_dem.m_aMatInfo.size();
    DemV::CGroupSet group;
    group.m_strName = name ? name : "";
    group.m_iId = kind;
    group.m_iMat = static_cast<std::int32_t>(index);
    m_dem.m_aGroups.push_back(std::move(group));
    m_dem.m_aMats.resize(index + 1);
    m_dem.m_aMats[index] = material;
    DemV::CMaterialInfo info;
    info.m_strName = name ? name : "";
    m_dem.m_aMatInfo.push_back(info);
}

void CKorvanDoc::AddInterMaterial(const char* name, int materialA, int materialB,
                                  const DemV::CBulkMaterial& material) {
    CInterMaterialEntry entry;
    entry.m_strName = name ? name : "";
    static_cast<DemV::CBulkMaterial&>(entry.m_oMaterial) = material;
    entry.m_oMaterial.m_iMat1 = materialA;
    entry.m_oMaterial.m_iMat2 = materialB;
    m_aInterMaterials.push_back(std::move(entry));
}

void CKorvanDoc::SetInterMaterial(std::uint64_t index, const char* name, int materialA, int materialB,
                                  const DemV::CBulkMaterial& material) {
    if (index >= m_aInterMaterials.size()) return;
    CInterMaterialEntry& entry = m_aInterMaterials[index];
    entry.m_strName = name ? name : "";
    static_cast<DemV::CBulkMaterial&>(entry.m_oMaterial) = material;
    entry.m_oMaterial.m_iMat1 = materialA;
    entry.m_oMaterial.m_iMat2 = materialB;
}

void CKorvanDoc::ApplyMaterials() {
    DemV::CModelWriteLock lock(m_dem);
    m_dem.m_aIntMats.Clear();
    for (const CInterMaterialEntry& entry : m_aInterMaterials) m_dem.m_aIntMats.Add(entry.m_oMaterial);
}

void CKorvanDoc::AddStage(const char* name, const DemV::CCalcCtrl& control, const CStatumStressData& stress) {
    m_astrStages.emplace_back(name ? name : "");
    DemV::CModelWriteLock lock(m_dem);
    m_dem.m_aStages.emplace_back();
    m_dem.m_aStages.back().m_oCtrl = control;
    m_dem.m_aStages.back().m_oStrata = stress;
}

void CKorvanDoc::OnSelectionChanged(const std::uint8_t* colour) {
    if (colour) std::copy(colour, colour + 4, m_pSelPrim->m_aColor);
    CSelections selection;
    if (!CopyCurrentSelection(selection)) return;
    DemV::CModelDrawLock lock(m_dem);
    if (selection.m_eType == CSelections::SEL_INTERFACES) {
        // A channel holds element entries, never an interface index list: it gets no markers.
        const std::vector<std::uint32_t> none;
        m_pSelPrim->GenPrims(selection.m_eType, &none);
        return;
    }
    m_pSelPrim->GenPrims(selection.m_eType, &selection);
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

std::uint64_t CKorvanDoc::GetModelElemCount() const {
    return m_dem.m_aElems.size();
}

std::uint64_t CKorvanDoc::GetModelNodeCount() const {
    return m_dem.m_aNodes.size();
}

int CKorvanDoc::ShowMessage(const std::string& text, const std::string& caption, int buttons) {
    if (m_fnMessageBox) return m_fnMessageBox(text, caption, buttons);
    if (caption.empty())
        std::fprintf(stderr, "%s\n", text.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    return tovrix::DefaultMessageAnswer(buttons);
}

void CKorvanDoc::OutputText(const std::string& text) {
    OutputTextWnd(text);
}

void CKorvanDoc::RaiseScriptError(const std::string& text) {
    if (m_fnRaiseScriptError)
        m_fnRaiseScriptError(text);
    else
        OutputTextWnd(text);
}

void CKorvanDoc::WaitWhilePaused() {
    while (m_iRunFlags.load(std::memory_order_acquire) & tovrix::RUNFLAG_PAUSED) {
        m_hResumeEvent.Wait(100);  // re-test: a pause may end without the event in between
    }
}

void CKorvanDoc::UpdateAllViews(int hint) {
    if (m_pDisplayPart) m_pDisplayPart->UpdateAllViews(hint);
}

void CKorvanDoc::CollectGroupTree(std::vector<CTreeVisEntry>& groups, std::vector<CTreeVisEntry>& tags) {
    DemV::CModelWriteLock lock(m_dem);
    if (!m_dem.m_aElems.empty() && (!m_dem.m_pTags || m_dem.m_pTags->size() == 0)) m_dem.AddTag(nullptr);
    for (const DemV::CGroupSet& g : m_dem.m_aGroups) groups.push_back({g.m_strName, g.m_bShow != 0});
    if (m_dem.m_pTags)
        for (std::size_t i = 0; i < m_dem.m_pTags->size(); ++i) {
            const DemV::CTagInfo& t = (*m_dem.m_pTags)[i];
            tags.push_back({t.m_strName, t.m_bShow != 0});
        }
}

void CKorvanDoc::GenResultPrimsAndRedraw(bool fromFile) {
    if (m_pResultSvr) {
        std::lock_guard lock(m_pResultSvr->m_csResult);
        CKorvanDoc::GenResultPrims(fromFile);
    } else {
        CKorvanDoc::GenResultPrims(fromFile);
    }
    CKorvanDoc::UpdateAllViews(0);
}

void CKorvanDoc::OnModelChanged() {
    if (m_pDisplayPart) m_pDisplayPart->OnModelChanged();
}

void CKorvanDoc::RedrawModel() {
    if (m_pDisplayPart) m_pDisplayPart->RedrawModel();
}

void CKorvanDoc::GenDrawLines() {
    if (m_pDisplayPart) m_pDisplayPart->GenDrawLines();
}

void CKorvanDoc::FitView() {
    if (m_pDisplayPart) m_pDisplayPart->FitView();
}

void CKorvanDoc::GenResultPrims(bool fromFile) {
    if (m_pDisplayPart) m_pDisplayPart->GenResultPrims(fromFile);
}

void ResetDocumentResults(IKernelCommon* common) {
    if (!common) return;
    if (common->m_pDispCtrl)
        common->m_pDispCtrl->NotifyExtCall(NotifyResetResults | NotifyWaitFlag, 0);
    else if (common->m_pDoc)
        common->m_pDoc->ResetRstSvr();
}
