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
    setAttribute(Qt::WA_DeleteOnClose);
    m_pEdit = new QPlainTextEdit(this);
    m_pEdit->setObjectName("ScriptText");
    m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    setCentralWidget(m_pEdit);
    SetScriptFont(font);
    m_fnAskSave = [this] {
        const QString name = m_strPath.isEmpty() ? QString("JsSource1") : QFileInfo(m_strPath).fileName();
        const auto answer =
            QMessageBox::question(this, Str(57344),
                                  (gui::Language() == 1 ? QString::fromUtf8("是否保存对%1的更改？")
                                                        : QString("Save changes to %1?"))
                                      .arg(name),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        return answer == QMessageBox::Yes ? 0 : answer == QMessageBox::No ? 1 : 2;
    };
    QMenu* file = menuBar()->addMenu(Str(POP_FILE));
    file->addAction(Str(57603).section('\t', 0, 0), QKeySequence::Save, this, [this] { Save(); });
    file->addAction(Str(57604), this, [this] {
        const QString p =
            QFileDialog::getSaveFileName(this, QString(), m_strPath, "JavaScript Source Files (*.js)");
        if (!p.isEmpty()) Save(p);
    });
    file->addAction(Str(57602), this, [this] { close(); });
    file->addSeparator();
    file->addAction(Str(57607).section('\t', 0, 0), QKeySequence::Print, this, [this] { OnFilePrint(); });
    file->addAction(Str(57609), this, [this] { OnFilePrintPreview(); });
    file->addAction(Str(57606), this, [this] { OnFilePrintSetup(); });
    QMenu* edit = menuBar()->addMenu(Language() == 1 ? QString::fromUtf8("编辑(&E)") : QString("&Edit"));
    edit->addAction("&Undo", QKeySequence::Undo, m_pEdit, &QPlainTextEdit::undo);
    edit->addAction("Cu&t", QKeySequence::Cut, m_pEdit, &QPlainTextEdit::cut);
    edit->addAction("&Copy", QKeySequence::Copy, m_pEdit, &QPlainTextEdit::copy);
    edit->addAction("&Paste", QKeySequence::Paste, m_pEdit, &QPlainTextEdit::paste);
    edit->addAction("Select &All", QKeySequence::SelectAll, m_pEdit, &QPlainTextEdit::selectAll);
    edit->addAction("&Find...", QKeySequence::Find, this, [this] {
        bool ok = false;
        const QString t =
            QInputDialog::getText(this, "Find", "Find what:", QLineEdit::Normal, QString(), &ok);
        if (ok && !t.isEmpty()) Find(t);
    });
    edit->addAction("&Replace...", QKeySequence::Replace, this, [this] {
        bool ok = false;
        const QString t =
            QInputDialog::getText(this, "Replace", "Find what:", QLineEdit::Normal, QString(), &ok);
        if (!ok || t.isEmpty()) return;
        const QString w =
            QInputDialog::getText(this, "Replace", "Replace with:", QLineEdit::Normal, QString(), &ok);
        if (ok) ReplaceAll(t, w);
    });
    QMenu* task = menuBar()->addMenu(Str(POP_TASK));
    m_pRun = task->addAction(Str(32811).isEmpty() ? QString("Run Script") : Str(32811).section('\t', 0, 0),
                             this, [this] { OnRunScript(); });
    m_pRun->setObjectName("RunScript");
    connect(task, &QMenu::aboutToShow, this, [this] { UpdateRunState(); });
    QToolBar* bar = addToolBar("Script");
    bar->addAction(m_pRun);
    connect(m_pEdit->document(), &QTextDocument::modificationChanged, this, [this] { UpdateTitle(); });
    UpdateTitle();
    resize(700, 500);
}

CScriptEditor::~CScriptEditor() = default;

QPrinter& CScriptEditor::Printer() {
    if (!m_pPrinter) m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pPrinter;
}

void CScriptEditor::OnFilePrint() {
    QPrintDialog dialog(&Printer(), this);
    if (dialog.exec() == QDialog::Accepted) m_pEdit->print(&Printer());
}

void CScriptEditor::OnFilePrintPreview() {
    QPrintPreviewDialog dialog(&Printer(), this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { m_pEdit->print(p); });
    dialog.exec();
}

void CScriptEditor::OnFilePrintSetup() {
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

bool CScriptEditor::PrintTo(const QString& pdfPath) {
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
    m_pEdit->document()->setDefaultFont(font);
}

bool CScriptEditor::Open(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    m_pEdit->setPlainText(QString::fromUtf8(file.readAll()));
    m_pEdit->document()->setModified(false);
    m_strPath = path;
    UpdateTitle();
    return true;
}

bool CScriptEditor::Save(const QString& path) {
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
    m_strPath = target;
    m_pEdit->document()->setModified(false);
    UpdateTitle();
    return true;
}

void CScriptEditor::UpdateRunState() {
    m_pRun->setEnabled(!m_fnCanRun || m_fnCanRun());
}

void CScriptEditor::OnRunScript() {
    if (m_fnCanRun && !m_fnCanRun()) return;
    // The answer to the question does not stop the run: the file as it is on disk runs.
    if (m_pEdit->document()->isModified() && m_fnAskSave() == 0) Save();
    if (m_fnRunCommand) m_fnRunCommand(RunCommandText(m_strPath));
}

bool CScriptEditor::Find(const QString& text, bool caseSensitive) {
    const QTextDocument::FindFlags flags =
        caseSensitive ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    if (m_pEdit->find(text, flags)) return true;
    QTextCursor start = m_pEdit->textCursor();
    start.movePosition(QTextCursor::Start);
    m_pEdit->setTextCursor(start);
    return m_pEdit->find(text, flags);
}

bool CScriptEditor::Replace(const QString& text, const QString& with, bool caseSensitive) {
    QTextCursor c = m_pEdit->textCursor();
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (!c.hasSelection() || c.selectedText().compare(text, cs) != 0) return Find(text, caseSensitive);
    c.insertText(with);
    return Find(text, caseSensitive);
}

int CScriptEditor::ReplaceAll(const QString& text, const QString& with, bool caseSensitive) {
    const QTextDocument::FindFlags flags =
        caseSensitive ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    QTextCursor c(m_pEdit->document());
    c.beginEditBlock();
    int count = 0;
    for (QTextCursor f = m_pEdit->document()->find(text, 0, flags); !f.isNull();
         f = m_pEdit->document()->find(text, f, flags)) {
        f.insertText(with);
        ++count;
    }
    c.endEditBlock();
    return count;
}

void CScriptEditor::closeEvent(QCloseEvent* event) {
    if (m_pEdit->document()->isModified()) {
        const int answer = m_fnAskSave();
        if (answer == 2 || (answer == 0 && !Save())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

}  // namespace gui
