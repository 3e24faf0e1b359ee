#include "app/console/console_document.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "runtime/document/output_window.h"
#include "runtime/document/result_server.h"
#include "scripthost/script_error.h"

CConsoleDocument::CConsoleDocument() : m_oDisplayPart(*this) {
    // As a new document of the GUI shell: results are shown from the result store.
    m_oDisp.m_iResultSource = 1;
    // Nothing is drawn until a picture is asked for: result primitives wait for its view.
    m_oDisplayPart.SetDeferWithoutViews(true);
    SetDisplayPart(&m_oDisplayPart);
    m_oTree.SetLanguage(m_oCommon.m_iLanguage);
    m_oTree.FillWnd();
    m_oTree.SetDocument(this);
}

CConsoleDocument::~CConsoleDocument() {
    if (m_oCommon.m_pDispCtrl == &m_oTree) m_oCommon.m_pDispCtrl = nullptr;
    SetDisplayPart(nullptr);
}

void CConsoleDocument::OnModelChanged() {
    std::vector<CTreeVisEntry> groups, tags;
    CollectGroupTree(groups, tags);
    m_oTree.CreateGrpTree(groups, tags);
    CKorvanDoc::OnModelChanged();
}

void CConsoleDocument::GenResultPrims(bool fromFile) {
    GenResultPrimsAndRedraw(fromFile);
}

void AttachConsoleDocument(CConsoleDocument& document, CJsOutputWnd& pane) {
    SetOutputTextSink([&pane](const std::string& text) { pane.AppendTextA(text.c_str()); });
    document.m_fnMessageBox = &CKorvanDoc::MessageToStderr;
    document.m_fnRaiseScriptError = [](const std::string& text) { ThrowException(text); };
    pane.m_piRunFlags = &document.m_iRunFlags;
    pane.m_pResumeEvent = &document.m_hResumeEvent;
    // No channel: every code is handled on the sender's thread before NotifyExtCall returns.
    document.m_oCommon.m_pDispCtrl = &document.Tree();
    // A model view still waiting at a command's end is rebuilt when the next command starts or
    // the document is saved (SettleModelView), not after the last command, which nothing reads.
    document.Tree().SetRebuildAtCommandEnd(false);
    document.MakeCurrent();
}

void DetachConsoleDocument(CConsoleDocument& document) {
    SetOutputTextSink(nullptr);
    document.m_fnRaiseScriptError = nullptr;
    document.m_oCommon.m_pDispCtrl = nullptr;
}
