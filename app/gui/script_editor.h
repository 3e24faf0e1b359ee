// The script editor: a window holding one ".js" file as plain text in the script font, with the
// edit commands (undo, cut, copy, paste, select all, find, replace) and Run Script, which saves
// the text when asked and runs the file through the output pane's command box. Opened by
// File > New > JavaScript and by opening a ".js" file; several may be open. GUI thread.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QToolBar;
class QPlainTextEdit;
class QPrinter;

namespace gui {

// The command that runs a file: run("...") with the path as a script string (backslash, double
// quote and control characters escaped), so no path can end the string early.
QString RunCommandText(const QString& path);

class CScriptEditor : public QMainWindow {
public:
    explicit CScriptEditor(const QFont& font, QWidget* parent = nullptr);
    ~CScriptEditor() override;

    // Menu 388: the editor's own commands with the application's (command(id) gives the
    // application's action of an id, null when it has none; fillRecent puts the recent files
    // before an item of the File menu each time it opens). Without command the editor's own
    // menus alone.
    void BuildMenus(const std::function<QAction*(int id)>& command = {},
                    const std::function<void(QMenu*, QAction*)>& fillRecent = {});
    // Reads the file as raw bytes; false when it cannot be read (nothing changes).
    bool Open(const QString& path);
    // Writes the text as raw bytes (a path of its own, else the file's); false when not written.
    bool Save(const QString& path = QString());
    // The save question of modified text, asked once for a close to come: false when the user
    // cancels or the save fails (the editor stays as it is); true when it may close.
    bool QuerySave();
    // Closes after QuerySave without asking again.
    void CloseAnswered();
    // Hint 2: the script font again.
    void SetScriptFont(const QFont& font);
    // The save question when modified (its answer is not used), then the run command.
    void OnRunScript();
    // Run Script enabled exactly while m_fnCanRun allows it.
    void UpdateRunState();
    // Finds the next occurrence from the cursor (wrapping once); replace puts text over the
    // found one and finds the next; replaceAll every one. false when none is found.
    bool Find(const QString& text, bool caseSensitive = false);
    bool Replace(const QString& text, const QString& with, bool caseSensitive = false);
    int ReplaceAll(const QString& text, const QString& with, bool caseSensitive = false);

    // File > Print..., Print Preview and Print Setup...: the text on as many pages as it needs.
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    // Prints the text into a PDF file; false when it cannot be written.
    bool PrintTo(const QString& pdfPath);

    QPlainTextEdit* Edit() const { return m_pEdit; }
    const QString& Path() const { return m_strPath; }
    QAction* RunAction() const { return m_pRun; }
    // Whether Run Script is possible (a model document open, no script running), and the
    // command box that runs a text; set by the application.
    std::function<bool()> m_fnCanRun;
    std::function<void(const QString&)> m_fnRunCommand;
    // The save question of modified text: 0 save, 1 discard, 2 cancel (the window stays open).
    // Tests replace it.
    std::function<int()> m_fnAskSave;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateTitle();
    QPrinter& Printer();
    QPlainTextEdit* m_pEdit;
    QAction* m_pRun;
    QToolBar* m_pBar = nullptr;
    QAction* m_pPlugins = nullptr;  // no handler in an editor: shown disabled
    QString m_strPath;
    bool m_bAnswered = false;              // QuerySave was answered for the close under way
    std::unique_ptr<QPrinter> m_pPrinter;  // kept between Print Setup and Print
};

}  // namespace gui
