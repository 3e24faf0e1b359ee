// CTovrixApp: the root of the GUI program. Start-up (settings in an INI file under
// $XDG_CONFIG_HOME/Qarnworks/, language, script font, UI modules, main frame, working folder,
// the first document), the one model document's open and close, the language command and the
// workspace reset at exit. One per process, created after QApplication; GUI thread.
#pragma once

#include <QFont>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QTranslator>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>

#include "app/gui/frame/shell.h"
#include "app/gui/start_page.h"
#include "app/gui/ui_modules.h"
#include "app/shell/document_lock.h"

class CMainFrame;
class CTovrixDoc;
namespace gui {
class CScriptEditor;
struct WindowEntry;
}  // namespace gui

class CTovrixApp : public IShell {
public:
    CTovrixApp();
    ~CTovrixApp();

    // The start-up sequence; false ends the program. args are the command-line arguments
    // after the program name (a document path, or none for a new document).
    bool InitInstance(const QStringList& args);

    // Opens a model document (none: a new one); the open document when it is the same path.
    // Null when the previous document refuses to close or the file cannot be opened.
    CTovrixDoc* OpenDocumentFile(const QString& path) override;
    // Writes the document and the UI modules' records (a path of its own, else the document's,
    // else one asked for). False when nothing was written: no document, a script running, the
    // dialog cancelled, or a failed write (reported; an earlier file stays intact).
    bool SaveDocument(const QString& path = QString()) override;
    // Asks the closing questions, then closes the document. False when the user refused.
    bool CloseDocument() override;
    // Every editor's save question, then the document's; false (nothing closed) when one is
    // cancelled. True: the editors and the document are closed.
    bool CloseAll() override;
    // Asks each modified editor its save question; false when one is cancelled or its save
    // fails. Closes nothing.
    bool QueryCloseEditors();
    // Closes every editor without asking again (after QueryCloseEditors).
    void CloseEditorsNow();
    // Closes without asking; a running script is broken first and waited for while the GUI
    // keeps processing events.
    void CloseDocumentNow();

    void OnLanguage(const QString& selection);  // "Default", "English(US)" or "Chinese(Simplified)"
    // Language...: the language dialog, then OnLanguage after OK.
    void OnLanguageDialog() override;
    // Help > About...
    void OnAppAbout() override;
    // Tools > Options...: the options sheet; after OK what changed is written and the views
    // and editors concerned take it (hint 2).
    void OnOptions() override;
    // A recent file's item: opened as any document; a file that is gone leaves the list.
    void OnOpenRecentFile(const QString& path) override;
    // Help: Contents, Help Topics and F1 (32799, 57667, 57670) open the help file, Index (57666)
    // at its index, Search (32800) at its search, context help (57669) at the topic of what was
    // clicked. "Failed to launch help." when the help cannot be shown.
    void OnHelp(int command, const QString& topic = QString()) override;
    // Where the help file lies: Tovrix.html in the program's folder unless set.
    QString HelpFile() const;
    QString m_strHelpFile;
    // Opens a URL with the desktop's viewer; tests replace it.
    std::function<bool(const QUrl& url)> m_fnOpenUrl;
    // The windows the windows dialog lists: the model window, then each editor.
    std::vector<gui::WindowEntry> WindowEntries() override;
    // A script editor, empty or with a ".js" file (null when the file cannot be read).
    gui::CScriptEditor* NewScriptEditor(const QString& path = QString()) override;
    // The script font for every open editor at once, and for the next ones.
    void SetScriptFont(const QFont& font);
    const std::vector<QPointer<gui::CScriptEditor>>& Editors() const { return m_aEditors; }
    // Run Script and the editors' run state follow the engine.
    void UpdateEditors() override;
    // The start page with the multisample probe (the program sets it; tests leave it off).
    bool m_bStartPage = false;
    gui::CMsFormats m_oMsFormats;
    QString m_strVersion = "1.0";
    // The start page's text (HTML): the program, the UI modules and the system's modules with
    // their versions, scrolling up.
    QString StartText() const;
    // Saves the workspace and deletes it again when a reset was asked for (at exit).
    void SaveWorkspaceState() override;

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    CTovrixDoc* Document() const { return m_pDoc.get(); }
    const gui::CUiModules& UiModules() const { return m_oUiModules; }
    QSettings& Profile() override { return *m_pProfile; }
    const QFont& ScriptFont() const { return m_fontScript; }
    // Where plug-ins and UI modules are found: the program's folder unless set before start-up.
    std::string m_strModuleFolder;
    int m_nAppLook = 218;
    bool m_bResetWorkspace = false;
    QStringList m_astrRecentFiles;  // newest first, at most 6
    int AppLook() const override { return m_nAppLook; }
    void SetAppLook(int look) override { m_nAppLook = look; }
    const QStringList& RecentFiles() const override { return m_astrRecentFiles; }
    void AskResetWorkspace() override { m_bResetWorkspace = true; }

    // Answers a question box (Yes/No); tests replace it. Returns true for Yes.
    std::function<bool(const QString& text)> m_fnAskYesNo;
    // The save question of a modified document ("Save changes to <name>?"): 0 save, 1 discard,
    // 2 cancel. Tests replace it.
    std::function<int(const QString& name)> m_fnAskSave;
    // Shows a message of the shell's own (a module or plug-in that cannot load); tests replace it.
    std::function<void(const QString& text)> m_fnMessage;

    void AddRecentFile(const QString& path);

private:
    void BreakScript();

    std::unique_ptr<QSettings> m_pProfile;
    // Qt's own Chinese texts (standard buttons, file dialogs) while the program runs in Chinese.
    std::unique_ptr<QTranslator> m_pQtTranslator;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<CTovrixDoc> m_pDoc;
    std::unique_ptr<CDocumentLock> m_pDocLock;  // the open document's file, held while it is open
    gui::CUiModules m_oUiModules;
    QFont m_fontScript;
    std::vector<QPointer<gui::CScriptEditor>> m_aEditors;
};
