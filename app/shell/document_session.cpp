#include "app/shell/document_session.h"

#include <filesystem>

#include "platform/numbers.h"
#include "runtime/document/qarn_process.h"
#include "runtime/document/result_server.h"
#include "runtime/document/var_set.h"
#include "tovrix/message_text.h"

namespace {

constexpr int kChildGraceMs = 3000;

}  // namespace

int CDocumentSession::LoadPlugins(CKorvanDoc& document, const std::string& folder,
                                  const std::function<void(const std::string&)>& report) {
    m_bOpen = true;
    m_oPlugins.SetResultSet(document.m_oIndividual.m_pVarSet);
    return m_oPlugins.LoadFolder(folder, &document.m_oCommon, report);
}

bool CDocumentSession::StartEngine(CKorvanDoc& document, CJsOutputWnd& pane) {
    m_bOpen = true;
    m_pPane = &pane;
    pane.m_piRunFlags = &document.m_iRunFlags;
    pane.m_pResumeEvent = &document.m_hResumeEvent;
    return pane.OnRun();
}

void CDocumentSession::Close() {
    if (!m_bOpen) return;
    if (m_pPane) m_pPane->OnStop();
    if (CQarnProcess::IsChildRunning()) CQarnProcess::WaitChild(kChildGraceMs);
    m_oPlugins.ResetAll();
    m_oPlugins.UnloadAll();
    m_pPane = nullptr;
    m_bOpen = false;
}

std::vector<CLogoData> CDocumentSession::Logos() const {
    std::vector<CLogoData> logos;
    for (const auto& p : m_oPlugins.Plugins()) {
        const CLogoData& logo = p->m_individual.m_oLogo;
        if (logo.m_iWidth != 0 && logo.m_pPixels) logos.push_back(logo);
    }
    return logos;
}

void ImportResultPairBeside(CKorvanDoc& document, const std::string& docPath) {
    const std::string data = UniRst::ResultPairPath(docPath);
    if (data.empty()) return;
    // The steps of a run that ended without saving the document (killed) are not the document's.
    UniRst::RemoveStaleUnsavedPairs(docPath);
    const std::string base = data.substr(0, data.size() - 4);
    std::error_code error;
    if (!std::filesystem::exists(base + ".uvr", error) || !std::filesystem::exists(base + ".uvi", error))
        return;
    const int rc = document.m_pResultSvr->GetWorkSet()->ImportUvrFile(base + ".uvr");
    // A pair that holds no step is an emptied one; a pair of another model has said so itself.
    const std::string& why = document.m_pResultSvr->GetFileError();
    if (rc == 0 || rc == UniRst::kResultMismatch || why == "the result files hold no step") return;
    document.ShowMessage(
        tovrix::FormatC(
            tovrix::Pick_Text(document.m_oCommon.m_iLanguage,
                              "The result files %s.uvr and %s.uvi beside the document cannot be "
                              "read (%s); the document opens without its earlier result steps.",
                              "文档旁的结果文件%s.uvr和%s.uvi无法读取（%s）；文档打开时不含此前的结果步。"),
            base.c_str(), base.c_str(), why.c_str()),
        "", tovrix::MB_OK);
}
