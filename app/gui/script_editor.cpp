/*
 * Shows a JavaScript file as plain text in a main window and hands it to the application to run.
 * Open and Save move text between the disk and m_pEdit, and m_strPath holds the file's path, empty
 * until the text has a file. The document's modified flag drives the title, the save question on
 * closing and the one before a run. The constructor builds a menu bar with the editor's own
 * commands; BuildMenus can be called again with the application's commands to replace it. Running
 * and permission to run go through callbacks that may be left unset.
 */
#include "app/gui/script_editor.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QToolBar>

#include "app/gui/gui_strings.h"
#include "platform/replace_file.h"

namespace gui {

QString RunCommandText(const QString& path) {
    QString quoted;
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        if (u == '\\')
            quoted += "\\\\";
        else if (u == '"')
            quoted += "\\\"";
        else if (u == '\n')
            quoted += "\\n";
        else if (u == '\r')
            quoted += "\\r";
        else if (u == '\t')
            quoted += "\\t";
        else if (u < 0x20 || u == 0x7F || u == 0x2028 || u == 0x2029)
            quoted += QString::asprintf("\\u%04X", static_cast<unsigned>(u));
        else
            quoted += c;
    }
    return "run(\"" + quoted + "\");";
}

CScriptEditor::CScriptEditor(const QFont& font, QWidget* parent) : QMainWindow(parent) {
    setObjectName("ScriptEditor");
    // An accepted close deletes the window, so it must be created with new, and a pointer kept
    // elsewhere is not valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_pEdit = new QPlainTextEdit(this);
    m_pEdit->setObjectName("ScriptText");
    m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    setCentralWidget(m_pEdit);
    // Needs m_pEdit, so it comes after the edit widget is created.
    SetScriptFont(font);
    m_fnAskSave = [this] {
        const QString name = m_strPath.isEmpty() ? QString("JsSource1") : QFileInfo(m_strPath).fileName();
        const auto answer =
            QMessageBox::question(this, Str(57344),
                                  (gui::Language() == 1 ? QString::fromUtf8("是否保存对%1的更改？")
                                                        : QString("Save changes to %1?"))
                                      .arg(name),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // Closing the box with Escape counts as Cancel and gives 2, so dismissing the question
        // does not discard text.
        return answer == QMessageBox::Yes ? 0 : answer == QMessageBox::No ? 1 : 2;
    };
    // The string may carry a shortcut after a tab; section keeps the part before it, so "Run\tF5"
    // would give "Run".
    m_pRun = new QAction(Str(32811).section('\t', 0, 0), this);
    m_pRun->setObjectName("RunScript");
    m_pRun->setStatusTip(Prompt(32811));
    connect(m_pRun, &QAction::triggered, this, [this] { OnRunScript(); });
    m_pBar = addToolBar("Script");
    m_pBar->setObjectName("ScriptBar");
    m_pBar->addAction(m_pRun);
    m_pPlugins = new QAction(Str(32797), this);
    m_pPlugins->setEnabled(false);
    // m_pRun must exist by now, as the task menu takes it. Called without a command source, this
    // gives a window that works before the application adds its own entries.
    BuildMenus();
    connect(m_pEdit->document(), &QTextDocument::modificationChanged, this, [this] { UpdateTitle(); });
    UpdateTitle();
    resize(700, 500);
}

CScriptEditor::~CScriptEditor() = default;

void CScriptEditor::BuildMenus(const std::function<QAction*(int)>& command,
                               const std::function<void(QMenu*, QAction*)>& fillRecent) {
    QMenuBar* bar = menuBar();
    // Empties the bar first, so that a second call replaces the entries of the first instead of
    // adding to them.
    bar->clear();
    auto app = [&](QMenu* menu, std::initializer_list<int> ids) {
        if (!command) return;
        for (int id : ids)
            if (QAction* action = command(id)) menu->addAction(action);
    };
    // Adds one of the editor's own commands. The shortcut comes from key and not from the string,
    // so the part after the tab is cut off. The object name is "edit" and the id, for example
    // "edit57603" for Save, which lets the action be looked up by name.
    auto own = [&](QMenu* menu, int id, const QKeySequence& key, auto handler) {
        QAction* action = menu->addAction(Str(id).section('\t', 0, 0), key, this, handler);
        action->setObjectName(QString("edit%1").arg(id));
        action->setStatusTip(Prompt(id));
        return action;
    };
    QMenu* file = bar->addMenu(Str(POP_FILE));
    if (command) {
        QMenu* fresh = file->addMenu(Str(POP_NEW));
        app(fresh, {57600, 32814});
        app(file, {57601});
    }
    own(file, 57602, QKeySequence(), [this] { close(); });
    own(file, 57603, QKeySequence::Save, [this] { Save(); });
    own(file, 57604, QKeySequence(), [this] {
        const QString p =
            QFileDialog::getSaveFileName(this, QString(), m_strPath, "JavaScript Source Files (*.js)");
        // A cancelled dialog gives an empty path. It must not reach Save, where an empty path
        // means the current file and would overwrite it.
        if (!p.isEmpty()) Save(p);
    });
    file->addSeparator();
    own(file, 57607, QKeySequence::Print, [this] { OnFilePrint(); });
    own(file, 57609, QKeySequence(), [this] { OnFilePrintPreview(); });
    own(file, 57606, QKeySequence(), [this] { OnFilePrintSetup(); });
    if (command) {
        // This separator marks the place: fillRecent gets it as the item to insert the recent
        // files before.
        QAction* recentEnd = file->addSeparator();
        if (fillRecent) {
            connect(file, &QMenu::aboutToShow, this,
                    [file, recentEnd, fillRecent] { fillRecent(file, recentEnd); });
            // Filled once now as well, so the list is there before the menu is first opened.
            fillRecent(file, recentEnd);
        }
        app(file, {57665});
    }

    QMenu* edit = bar->addMenu(Str(POP_EDIT));
    own(edit, 57643, QKeySequence::Undo, [this] { m_pEdit->undo(); });
    edit->addSeparator();
    own(edit, 57635, QKeySequence::Cut, [this] { m_pEdit->cut(); });
    own(edit, 57634, QKeySequence::Copy, [this] { m_pEdit->copy(); });
    own(edit, 57637, QKeySequence::Paste, [this] { m_pEdit->paste(); });
    own(edit, 57642, QKeySequence::SelectAll, [this] { m_pEdit->selectAll(); });
    edit->addSeparator();
    own(edit, 57636, QKeySequence::Find, [this] {
        bool ok = false;
        const QString t =
            QInputDialog::getText(this, Str(10201), Str(10202), QLineEdit::Normal, QString(), &ok);
        if (ok && !t.isEmpty()) Find(t);
    });
    own(edit, 57641, QKeySequence::Replace, [this] {
        bool ok = false;
        const QString t =
            QInputDialog::getText(this, Str(10203), Str(10202), QLineEdit::Normal, QString(), &ok);
        if (!ok || t.isEmpty()) return;
        const QString w =
            QInputDialog::getText(this, Str(10203), Str(10204), QLineEdit::Normal, QString(), &ok);
        // Only a cancel stops here. An empty replacement is accepted and deletes the occurrences.
        if (ok) ReplaceAll(t, w);
    });

    QMenu* task = bar->addMenu(Str(POP_TASK));
    task->addAction(m_pRun);
    // The state is worked out as the menu opens, since what m_fnCanRun looks at can change without
    // the editor being told.
    connect(task, &QMenu::aboutToShow, this, [this] { UpdateRunState(); });
    if (!command) return;

    QMenu* view = bar->addMenu(Str(POP_VIEW));
    QMenu* toolbars = view->addMenu(Str(POP_EDITOR_TOOLBARS));
    // The toolbar's own action, so its check mark follows the toolbar when it is hidden in another
    // way.
    QAction* toggle = m_pBar->toggleViewAction();
    toggle->setText(Str(59392));
    toggle->setStatusTip(Prompt(59392));
    toolbars->addAction(toggle);
    app(view, {32826});
    QMenu* tools = bar->addMenu(Str(POP_TOOLS));
    app(tools, {32793, 32794, 32826});
    bar->addAction(m_pPlugins);
    QMenu* help = bar->addMenu(Str(POP_HELP));
    app(help, {32798, 32799, 57666, 32800, 32801});
    help->addSeparator();
    app(help, {57664});
    if (QAction* language = command(32802)) bar->addAction(language);
    // The frame's accelerators without a menu item (help, context help).
    for (int id : {57670, 57669})
        if (QAction* action = command(id)) addAction(action);
}

QPrinter& CScriptEditor::Printer() {
    // Created on first use and then shared by the three print commands, so the page setup chosen
    // in one holds for the others while the window lives.
    if (!m_pPrinter) m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pPrinter;
}

void CScriptEditor::OnFilePrint() {
    QPrintDialog dialog(&Printer(), this);
    if (dialog.exec() == QDialog::Accepted) m_pEdit->print(&Printer());
}

void CScriptEditor::OnFilePrintPreview() {
    QPrintPreviewDialog dialog(&Printer(), this);
    // The preview asks for the pages again whenever its settings change, so the printing sits in
    // the handler and uses the printer it is given.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { m_pEdit->print(p); });
    dialog.exec();
}

void CScriptEditor::OnFilePrintSetup() {
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

bool CScriptEditor::PrintTo(const QString& pdfPath) {
    // An old file is removed first; otherwise its size would pass for success below when the
    // printing writes nothing.
    QFile::remove(pdfPath);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    m_pEdit->print(&printer);
    return QFileInfo(pdfPath).size() > 0;
}

void CScriptEditor::UpdateTitle() {
    const QString name = m_strPath.isEmpty() ? QString("JsSource1") : QFileInfo(m_strPath).fileName();
    setWindowTitle(name + (m_pEdit->document()->isModified() ? "*" : ""));
}

void CScriptEditor::SetScriptFont(const QFont& font) {
    m_pEdit->setFont(font);
    // Printing lays the text out from the document, so the document's default font must match the
    // widget's.
    m_pEdit->document()->setDefaultFont(font);
}

bool CScriptEditor::Open(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    m_pEdit->setPlainText(QString::fromUtf8(file.readAll()));
    // Loading is not an edit: without this the state of the text could ask for saving before the
    // user types.
    m_pEdit->document()->setModified(false);
    m_strPath = path;
    // Called directly because modificationChanged reports a change of the flag, not of the path.
    UpdateTitle();
    return true;
}

bool CScriptEditor::Save(const QString& path) {
    // An empty argument means the current file, and when there is none either, the user is asked
    // for a name.
    QString target = path.isEmpty() ? m_strPath : path;
    if (target.isEmpty()) {
        target = QFileDialog::getSaveFileName(this, QString(), QString(), "JavaScript Source Files (*.js)");
        if (target.isEmpty()) return false;
    }
    // Written whole beside the file and renamed over it, a link another user planted never
    // followed (platform/replace_file.h).
    const QByteArray bytes = m_pEdit->toPlainText().toUtf8();
    std::string why;
    if (!tovrix::WriteFileReplacing(QFile::encodeName(target).toStdString(), bytes.toStdString(), why)) {
        const QString text = gui::Language() == 1 ? QString::fromUtf8("无法写入文件%1。")
                                                  : QString("Cannot write the file %1.");
        QMessageBox::warning(this, Str(57344), text.arg(target) + " (" + QString::fromStdString(why) + ")");
        return false;
    }
    // Set after the write has succeeded, so a failed Save under a new name keeps the old path and
    // the modified flag.
    m_strPath = target;
    m_pEdit->document()->setModified(false);
    UpdateTitle();
    return true;
}

void CScriptEditor::UpdateRunState() {
    // With no m_fnCanRun set, running is allowed.
    m_pRun->setEnabled(!m_fnCanRun || m_fnCanRun());
}

void CScriptEditor::OnRunScript() {
    // Checked again here, because the toolbar button can be pressed without the task menu having
    // refreshed the action.
    if (m_fnCanRun && !m_fnCanRun()) return;
    // The answer to the question does not stop the run: the file as it is on disk runs.
    if (m_pEdit->document()->isModified() && m_fnAskSave() == 0) Save();
    if (m_fnRunCommand) m_fnRunCommand(RunCommandText(m_strPath));
}

bool CScriptEditor::Find(const QString& text, bool caseSensitive) {
    const QTextDocument::FindFlags flags =
        caseSensitive ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    // The search starts at the cursor and selects what it finds, so repeated calls step through
    // the text.
    if (m_pEdit->find(text, flags)) return true;
    QTextCursor start = m_pEdit->textCursor();
    start.movePosition(QTextCursor::Start);
    // The second search covers the whole text from the start. When it fails too, the cursor stays
    // at the start.
    m_pEdit->setTextCursor(start);
    return m_pEdit->find(text, flags);
}

bool CScriptEditor::Replace(const QString& text, const QString& with, bool caseSensitive) {
    QTextCursor c = m_pEdit->textCursor();
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Replaces only a selection that equals the text, normally the one Find made. Otherwise the
    // call just finds, so a first Replace selects and a second one replaces. The result tells
    // whether a further occurrence was found, not whether one was replaced.
    if (!c.hasSelection() || c.selectedText().compare(text, cs) != 0) return Find(text, caseSensitive);
    c.insertText(with);
    return Find(text, caseSensitive);
}

int CScriptEditor::ReplaceAll(const QString& text, const QString& with, bool caseSensitive) {
    const QTextDocument::FindFlags flags =
        caseSensitive ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    QTextCursor c(m_pEdit->document());
    // One edit block around the loop makes the whole replacement a single undo step.
    c.beginEditBlock();
    int count = 0;
    // The search goes on from f, which stands after the inserted text. Replacing "a" with "aa"
    // therefore ends, since inserted text is not searched again.
    for (QTextCursor f = m_pEdit->document()->find(text, 0, flags); !f.isNull();
         f = m_pEdit->document()->find(text, f, flags)) {
        f.insertText(with);
        ++count;
    }
    c.endEditBlock();
    return count;
}

bool CScriptEditor::QuerySave() {
    if (!m_pEdit->document()->isModified()) return true;
    const int answer = m_fnAskSave();
    // Discard allows the close at once. Save allows it only if the file was written, so cancelling
    // the file name dialog of an untitled text keeps the window open.
    return answer == 1 || (answer == 0 && Save());
}

void CScriptEditor::CloseAnswered() {
    m_bAnswered = true;
    close();
    // Still valid after an accepted close, as Qt deletes a WA_DeleteOnClose window later from the
    // event loop. The reset matters when the window lives on.
    m_bAnswered = false;
}

void CScriptEditor::closeEvent(QCloseEvent* event) {
    // CloseAnswered sets m_bAnswered so that the question is not put twice. Ignoring the event
    // keeps the window and its text.
    if (!m_bAnswered && !QuerySave()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace gui
