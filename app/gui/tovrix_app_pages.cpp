// CTovrixApp: the commands of the shell's own pages (language, about, options) and its script
// editors.
#include <algorithm>

#include "app/gui/main_frame.h"
#include "app/gui/options_sheet.h"
#include "app/gui/output_pane_view.h"
#include "app/gui/script_editor.h"
#include "app/gui/start_page.h"
#include "app/gui/tovrix_app.h"
#include "app/gui/tovrix_doc.h"

void CTovrixApp::OnLanguageDialog() {
    gui::CDlgLanguage dialog(m_pMainFrame.get());
    const int id = m_pProfile->value("UiSettings/LangID", 0).toInt();
    dialog.m_strLanguage = id == 1033 ? "English(US)" : id == 2052 ? "Chinese(Simplified)" : "Default";
    if (dialog.exec() == QDialog::Accepted) OnLanguage(dialog.m_strLanguage);
}

void CTovrixApp::OnAppAbout() {
    gui::CAboutDlg dialog(m_strVersion, m_pMainFrame.get());
    dialog.exec();
}

void CTovrixApp::OnOptions() {
    gui::COptionsSheet sheet(m_pMainFrame.get());
    sheet.Fill(*m_pProfile, m_fontScript);
    if (sheet.exec() != QDialog::Accepted) return;
    const int changed = sheet.Store(*m_pProfile);
    if ((changed & 1) && m_pDoc) m_pDoc->UpdateAllViews(2);
    if (changed & 2) SetScriptFont(sheet.m_lfScript);
}

gui::CScriptEditor* CTovrixApp::NewScriptEditor(const QString& path) {
    auto* editor = new gui::CScriptEditor(m_fontScript);
    if (!path.isEmpty() && !editor->Open(path)) {
        delete editor;
        m_fnMessage(QString("Cannot read the file %1.").arg(path));
        return nullptr;
    }
    editor->m_fnCanRun = [this] {
        return m_pDoc && m_pMainFrame && m_pMainFrame->ModelFrame() && m_pMainFrame->Pane().IsRunEnabled();
    };
    editor->m_fnRunCommand = [this](const QString& text) {
        if (m_pMainFrame && m_pMainFrame->PaneView()) m_pMainFrame->PaneView()->RunCommand(text);
    };
    m_aEditors.erase(std::remove(m_aEditors.begin(), m_aEditors.end(), nullptr), m_aEditors.end());
    m_aEditors.emplace_back(editor);
    editor->UpdateRunState();
    editor->show();
    return editor;
}

void CTovrixApp::SetScriptFont(const QFont& font) {
    m_fontScript = font;
    for (const QPointer<gui::CScriptEditor>& editor : m_aEditors)
        if (editor) editor->SetScriptFont(font);
}

void CTovrixApp::UpdateEditors() {
    for (const QPointer<gui::CScriptEditor>& editor : m_aEditors)
        if (editor) editor->UpdateRunState();
}
