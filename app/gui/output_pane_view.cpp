#include "app/gui/output_pane_view.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "scripthost/output_pane.h"

namespace {

constexpr std::size_t kTrimLimit = 0x7000;
constexpr std::size_t kTrimCount = 4096;

QString ForWidget(const std::string& text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    s.remove(QLatin1Char('\r'));
    return s;
}

}  // namespace

bool COutputPaneView::AppendShown(std::string& shown, const std::string& piece) {
    bool trimmed = false;
    if (shown.size() > kTrimLimit) {
        // Whole characters go: a multi-byte one that straddles the cut goes with it.
        std::size_t cut = kTrimCount;
        while (cut < shown.size() && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) ++cut;
        shown.erase(0, cut);
        trimmed = true;
    }
    shown += piece;
    return trimmed;
}

COutputPaneView::COutputPaneView(CJsOutputWnd& pane, QWidget* parent) : QWidget(parent), m_rPane(pane) {
    m_pText = new QPlainTextEdit(this);
    m_pText->setObjectName("OutputText");
    m_pText->setReadOnly(true);
    m_pText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_wndCmd = new QComboBox(this);
    m_wndCmd->setObjectName("CommandBox");
    m_wndCmd->setEditable(true);
    m_wndCmd->setInsertPolicy(QComboBox::NoInsert);
    m_wndCmd->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_btnRun = new QPushButton(">", this);
    m_btnRun->setObjectName("RunButton");
    m_btnRun->setFixedWidth(32);

    m_btnRec = new QPushButton(this);
    m_btnRec->setObjectName("RecordButton");
    m_btnRec->setCheckable(true);
    m_btnRec->setFixedWidth(32);
    ShowRecording(false);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_wndCmd);
    bottom->addWidget(m_btnRun);
    bottom->addWidget(m_btnRec);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_pText);
    layout->addLayout(bottom);

    connect(m_btnRun, &QPushButton::clicked, this, [this] { RunCommand(m_wndCmd->currentText()); });
    connect(m_btnRec, &QPushButton::clicked, this, [this] { OnRec(); });
    // A person's keys reach the combo box (the line edit is its focus proxy), which hands them
    // to the line edit directly: the filter watches both.
    m_wndCmd->installEventFilter(this);
    m_wndCmd->lineEdit()->installEventFilter(this);

    m_rPane.m_fnOutputSink = [this](const std::string& text) { QueueText(text); };
    // The buttons and commands follow a command's start at once, before its first cycles: each
    // change repaints the window.
    m_rPane.m_fnRunStateSink = [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                UpdateRunButton();
                if (m_fnRunStateChanged) m_fnRunStateChanged();
            },
            Qt::QueuedConnection);
    };
    m_pDrainTimer = new QTimer(this);
    m_pDrainTimer->setSingleShot(true);
    connect(m_pDrainTimer, &QTimer::timeout, this, [this] { Drain(); });
    // The engine tells each switch of the run state from its own thread (m_fnRunStateSink above).
    UpdateRunButton();
}

COutputPaneView::~COutputPaneView() {
    m_rPane.m_fnOutputSink = nullptr;
    m_rPane.m_fnRunStateSink = nullptr;
}

bool COutputPaneView::eventFilter(QObject* watched, QEvent* event) {
    // Enter without Ctrl in the command box runs its text (before the combo box handles the key).
    if ((watched == m_wndCmd || watched == m_wndCmd->lineEdit()) && event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(press->modifiers() & Qt::ControlModifier)) {
            RunCommand(m_wndCmd->lineEdit()->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void COutputPaneView::QueueText(const std::string& text) {
    {
        std::lock_guard lock(m_lock);
        m_aQueued.push_back(text);
    }
    if (!m_bDrainPosted.exchange(true))
        QMetaObject::invokeMethod(
            this,
            [this] {
                // A command's first text (its echo) comes after a quiet spell: shown at once.
                const int gap = CommandRunning() && m_bShownInRun ? Run_Drain_Gap_Ms : Drain_Gap_Ms;
                const qint64 wait = m_oSinceDrain.isValid() ? gap - m_oSinceDrain.elapsed() : 0;
                if (wait > 0)
                    m_pDrainTimer->start(static_cast<int>(wait));
                else
                    Drain();
            },
            Qt::QueuedConnection);
}

void COutputPaneView::Drain() {
    m_pDrainTimer->stop();  // a showing still due would come after this one, in a later command's run
    // A write error ends the recording (the pane reports it in this text): the toggle follows.
    if (m_btnRec->isChecked() && !m_rPane.IsRecording()) ShowRecording(false);
    std::vector<std::string> pieces;
    {
        std::lock_guard lock(m_lock);
        pieces.swap(m_aQueued);
        m_bDrainPosted = false;
    }
    if (pieces.empty()) return;
    m_bShownInRun = CommandRunning();
    m_oSinceDrain.start();
    bool trimmed = false;
    std::string added;
    for (const std::string& piece : pieces) {
        if (AppendShown(m_strShown, piece)) {
            trimmed = true;
            added.clear();
        } else {
            added += piece;
        }
    }
    if (trimmed) {
        m_pText->setPlainText(ForWidget(m_strShown));
    } else {
        QTextCursor cursor(m_pText->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(ForWidget(added));
    }
    m_pText->verticalScrollBar()->setValue(m_pText->verticalScrollBar()->maximum());
}

void COutputPaneView::RunCommand(const QString& text) {
    // A command signalled but not yet taken by the engine counts as running: its text must not
    // be replaced before the engine has read it. With no engine (no model open) nothing would
    // take it: the text stays in the box.
    if (!m_rPane.IsEngineRunning() || !m_rPane.WaitIdle(0)) return;
    const std::string command = text.toStdString();
    // Every command enters the history at the top, an empty one and a repeat too.
    m_wndCmd->insertItem(0, text);
    m_rPane.SetCommandText(command);
    m_rPane.OnCmd();
    m_wndCmd->setEditText(QString());
    UpdateRunButton();
}

bool COutputPaneView::CommandRunning() const {
    return m_rPane.IsEngineRunning() && !m_rPane.IsRunEnabled();
}

void COutputPaneView::UpdateRunButton() {
    const bool running = CommandRunning();
    if (m_bWasRunning && !running) Drain();  // the command's last lines, not a second later
    m_bWasRunning = running;
    m_btnRun->setEnabled(m_rPane.IsRunEnabled() && m_rPane.IsEngineRunning());
    // A write error ends the recording (the pane reports it): the toggle follows.
    if (m_btnRec->isChecked() && !m_rPane.IsRecording()) ShowRecording(false);
}

void COutputPaneView::ShowRecording(bool on) {
    m_btnRec->setText(on ? QStringLiteral("\u25CF") : QStringLiteral("\u25CB"));  // "●" and "○"
    m_btnRec->setChecked(on);
}

void COutputPaneView::OnRec() {
    if (m_rPane.IsRecording()) {
        m_rPane.StopRecording();
        ShowRecording(false);
        return;
    }
    ShowRecording(false);  // the click's own toggle is undone until a file is open
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({"Log Files (*.log)", "Text Files (*.txt)", "All Files (*.*)"});
    dialog.setDefaultSuffix("log");
    dialog.selectFile("Output");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // An existing file is appended to; one that cannot be opened leaves recording off.
    if (m_rPane.StartRecording(dialog.selectedFiles().front().toStdString())) ShowRecording(true);
}
