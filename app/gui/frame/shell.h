// IShell: what the main window and its commands ask of the program that owns them (the open
// document, the editors, the settings and the help). The program implements it; the window and
// the commands know it only through this, so they never include the program.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "app/gui/windows_dialog.h"

class QSettings;
class CTovrixDoc;
namespace gui {
class CScriptEditor;
}

class IShell {
public:
    virtual ~IShell() = default;

    virtual QSettings& Profile() = 0;
    // The application look (210-218) the window shows and stores.
    virtual int AppLook() const = 0;
    virtual void SetAppLook(int look) = 0;
    virtual const QStringList& RecentFiles() const = 0;

    // Opens a model document or a ".js" file (none: a new document); null when nothing opened.
    virtual CTovrixDoc* OpenDocumentFile(const QString& path) = 0;
    virtual void OnOpenRecentFile(const QString& path) = 0;
    virtual bool SaveDocument(const QString& path) = 0;
    virtual bool CloseDocument() = 0;
    // Every editor's save question, then the document's; false (nothing closed) on a cancel.
    virtual bool CloseAll() = 0;
    virtual void SaveWorkspaceState() = 0;
    // The layout goes back to the defaults when the program ends.
    virtual void AskResetWorkspace() = 0;
    virtual gui::CScriptEditor* NewScriptEditor(const QString& path) = 0;
    // The editors' commands follow the run state.
    virtual void UpdateEditors() = 0;

    virtual void OnLanguageDialog() = 0;
    virtual void OnAppAbout() = 0;
    virtual void OnOptions() = 0;
    virtual void OnHelp(int command, const QString& topic) = 0;
    virtual std::vector<gui::WindowEntry> WindowEntries() = 0;
};
