// CTovrixApp: the commands of the shell's own pages (language, about, options) and its script
// editors.
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "app/gui/document/tovrix_doc.h"
#include "app/gui/frame/main_frame.h"
#include "app/gui/gui_strings.h"
#include "app/gui/options_sheet.h"
#include "app/gui/output_pane_view.h"
#include "app/gui/script_editor.h"
#include "app/gui/start_page.h"
#include "app/gui/tovrix_app.h"
#include "app/gui/windows_dialog.h"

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
    if (m_pMainFrame) {
        CMainFrame* frame = m_pMainFrame.get();
        editor->BuildMenus([frame](int id) { return frame->Action(id); },
                           [frame](QMenu* menu, QAction* before) { frame->FillRecentFiles(menu, before); });
    }
    if (!path.isEmpty()) AddRecentFile(QFileInfo(path).absoluteFilePath());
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

void CTovrixApp::OnOpenRecentFile(const QString& path) {
    if (OpenDocumentFile(path) || QFileInfo::exists(path)) return;
    m_astrRecentFiles.removeAll(path);
    m_pProfile->setValue("Recent File List/Files", m_astrRecentFiles);
}

QString CTovrixApp::HelpFile() const {
    if (!m_strHelpFile.isEmpty()) return m_strHelpFile;
    return QDir(QString::fromStdString(m_strModuleFolder)).filePath("Tovrix.html");
}

void CTovrixApp::OnHelp(int command, const QString& topic) {
    const QString file = HelpFile();
    QUrl url = QUrl::fromLocalFile(file);
    if (command == 57666)
        url.setFragment("index");
    else if (command == 32800)
        url.setFragment("search");
    else if (command == 57669 && !topic.isEmpty())
        url.setFragment(topic);
    const bool shown =
        QFileInfo(file).isFile() && (m_fnOpenUrl ? m_fnOpenUrl(url) : QDesktopServices::openUrl(url));
    if (!shown) m_fnMessage(gui::Str(10200));
}

std::vector<gui::WindowEntry> CTovrixApp::WindowEntries() {
    std::vector<gui::WindowEntry> entries;
    if (m_pDoc && m_pMainFrame) {
        CMainFrame* frame = m_pMainFrame.get();
        entries.push_back({frame->windowTitle(),
                           [frame] {
                               frame->raise();
                               frame->activateWindow();
                           },
                           [this] { return SaveDocument(); }, [this] { return CloseDocument(); }});
    }
    for (const QPointer<gui::CScriptEditor>& editor : m_aEditors) {
        // A closed editor may wait for its deletion a while.
        if (!editor || !editor->isVisible()) continue;
        QPointer<gui::CScriptEditor> e = editor;
        entries.push_back({editor->windowTitle(),
                           [e] {
                               if (!e) return;
                               e->raise();
                               e->activateWindow();
                           },
                           [e] { return e && e->Save(); }, [e] { return !e || e->close(); }});
    }
    return entries;
}
