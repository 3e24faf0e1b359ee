// The window of the output and command pane: the output text, the command box and the run
// button over the program's CJsOutputWnd. Text reaches the view through a locked queue that
// the GUI thread drains, so a printing engine never waits for the GUI; the view keeps the same
// window rule as the pane (beyond 0x7000 characters the first 4096 go).
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class CJsOutputWnd;

class COutputPaneView : public QWidget {
public:
    COutputPaneView(CJsOutputWnd& pane, QWidget* parent = nullptr);
    ~COutputPaneView() override;

    // Appends one piece with the pane's line ends; any thread, never blocks on the GUI.
    void QueueText(const std::string& text);
    // Shows what is queued (GUI thread); tests call it to settle the view.
    void Drain();
    // The text shown, with "\r\n" line ends.
    const std::string& ShownText() const { return m_strShown; }

    QComboBox* CommandBox() const { return m_wndCmd; }
    QPushButton* RunButton() const { return m_btnRun; }
    // The record toggle: "○" while not recording, "●" (checked) while the pane's text is
    // appended to the record file.
    QPushButton* RecordButton() const { return m_btnRec; }
    // The toggle clicked: closes the record file, or asks for one (save dialog) and opens it for
    // appending; a file that cannot be opened leaves recording off.
    void OnRec();
    QPlainTextEdit* TextView() const { return m_pText; }
    // Puts the text into the command box and runs it (OnCmd) when the engine is ready.
    void RunCommand(const QString& text);

    // The window rule for one piece: returns true when the first 4096 characters were dropped.
    static bool AppendShown(std::string& shown, const std::string& piece);

    // Runs on the GUI thread as a command starts and as it ends, after the run button follows:
    // the main frame's commands follow the run state with it.
    std::function<void()> m_fnRunStateChanged;

    // Text is shown at most this often: every showing repaints the window, which a software
    // renderer draws on all cores while the kernel's team wants them.
    static constexpr int Drain_Gap_Ms = 250;
    // While a command runs, after its first text: a solve's progress is shown once a second,
    // and what is still queued when the command ends at once.
    static constexpr int Run_Drain_Gap_Ms = 1000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateRunButton();
    void ShowRecording(bool on);
    bool CommandRunning() const;

    CJsOutputWnd& m_rPane;
    QPlainTextEdit* m_pText = nullptr;
    QComboBox* m_wndCmd = nullptr;
    QPushButton* m_btnRun = nullptr;
    QPushButton* m_btnRec = nullptr;
    QTimer* m_pDrainTimer = nullptr;  // the next showing of queued text
    std::mutex m_lock;
    std::vector<std::string> m_aQueued;
    std::atomic<bool> m_bDrainPosted{false};
    QElapsedTimer m_oSinceDrain;  // since text was last shown
    bool m_bWasRunning = false;   // a command ran when the run state was last looked at
    bool m_bShownInRun = false;   // text was last shown while a command ran
    std::string m_strShown;
};
