// CMainFrame: the program's main window: menu bar (menu 128 without a document, 130 with one),
// the Standard toolbar, the result-step toolbar with the step box and the slider button, the
// status bar with the coordinate pane and CAP, NUM, SCRL, and the output and command pane docked
// at the bottom. It owns the output pane (and with it the engine thread's control) for the life
// of the program and routes the process's output window there. GUI thread.
#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/gui/toolbar_customize.h"
#include "scripthost/output_pane.h"

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QPrinter;
class QSlider;
class QToolBar;
class QToolButton;
class CModelFrame;
class COutputPaneView;
class CQtNotifyChannel;
class IShell;
class CTovrixDoc;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(IShell& shell);
    ~CMainFrame() override;

    CJsOutputWnd& Pane() { return m_wndOutput; }
    COutputPaneView* PaneView() const { return m_pPaneView; }
    QDockWidget* OutputDock() const { return m_pOutputDock; }
    QToolBar* StandardBar() const { return m_pToolBar; }
    QToolBar* StepBar() const { return m_pStepBar; }
    QComboBox* StepBox() const { return m_pStepBox; }
    QToolButton* SliderButton() const { return m_pSliderButton; }
    QLabel* CoordPane() const { return m_pCoordPane; }
    // The status bar's message pane (the idle text; menu prompts show over it) and the lock-key
    // panes CAP, NUM and SCRL (their text while the key is on, empty while it is off).
    QLabel* MessagePane() const { return m_pMessagePane; }
    QLabel* LockPane(int indicator) const;
    void UpdateLockKeys();
    CQtNotifyChannel* Channel() const { return m_pChannel; }
    QAction* Action(int id) const;
    // The slider of the open step popup, or null.
    QSlider* StepSlider() const { return m_pSlider; }

    // Writes the step into every step box.
    void UpdateStepCombo(std::int64_t step);
    // Lists the stored steps in the step box (when their count changes).
    void ListSteps(std::int64_t count);
    // Enables or greys the window's close command.
    void EnableControls(int enable);
    // Called once the window has accepted its close (the program ends there, never because its
    // last other window closed).
    std::function<void()> m_fnClosed;
    // Puts the model frame of a document in the centre (null removes it) and shows its menus.
    void SetModelFrame(CTovrixDoc* doc, CModelFrame* frame);
    CModelFrame* ModelFrame() const { return m_pModelFrame; }
    CTovrixDoc* Document() const { return m_pDoc; }
    // The step box from the document, then commandStatesChanged: called whenever the document,
    // the run state, the focus or the active window may have changed a command's state.
    void UpdateCommandStates();
    void ApplyLook(int look);
    void OnStepGoto(const QString& text);
    // The step command: the step typed in the step box that has the keyboard focus.
    void OnStepCommand();
    void OnStepBack();
    void OnStepNext();
    // The steps are those of the model's open result stream (the view's step commands).
    bool StreamSteps() const;
    void OnRunScript();
    // Toolbar customisation (View > Toolbars > Customize..., and the toolbars' pop-up menu):
    // the dialog, then its layouts applied and kept in the settings.
    void OnViewCustomize();
    void ApplyToolbarLayouts(const std::vector<gui::ToolbarLayout>& layouts);
    const std::vector<gui::ToolbarLayout>& ToolbarLayouts() const { return m_aToolbarLayouts; }
    const std::vector<gui::ToolbarLayout>& ToolbarDefaults() const { return m_aToolbarDefaults; }
    // The user images of the toolbars: ".\UserImages.bmp" of the folder the program started in,
    // as 16 x 16 images from its left.
    const std::vector<QIcon>& UserImages() const { return m_aUserImages; }
    // The toolbar of an object name ("Standard", "ResultSteps", "User1", ...), or null.
    QToolBar* Toolbar(const QString& name) const {
        auto it = m_mapToolbars.find(name);
        return it == m_mapToolbars.end() ? nullptr : it->second;
    }
    QMenu* createPopupMenu() override;
    // The recent files as File menu items ("&1 path", ...) before `before`, replacing the ones
    // put there earlier; a disabled "Recent Files" while the list is empty.
    void FillRecentFiles(QMenu* menu, QAction* before);
    // The Plugins popup under the menu bar's Plugins button.
    void OnPluginsMenu();
    QMenu* PluginsMenu() const { return m_pPluginsMenu; }
    // The windows dialog (command 131).
    void OnWindowManager();
    // F6 and Shift+F6: the keyboard focus to the next or the previous pane of the model frame.
    void NextPane(bool forward);
    // The printer that Print Setup sets up and printing uses.
    QPrinter& Printer();

    // While a command runs the window is drawn at most this often: each drawing composes the
    // whole window, which a software renderer does on all cores while the kernel's team wants
    // them. What waits is drawn when the gap has passed, or at once by DrawNow.
    static constexpr int Run_Draw_Gap_Ms = 100;
    void DrawNow();

signals:
    // The commands read their enabled and checked states again.
    void commandStatesChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* MakeAction(int id);
    void BuildMenus(bool withDocument);
    void BuildToolbars();
    void BuildStatusBar();
    void BuildOutputPane();
    void FillSliderMenu(QMenu* menu);
    // What a toolbar shows for a command: its action, or the step box and the slider (the
    // result-step toolbar's own widgets; toolbar "" asks whether the id is known at all).
    QAction* BarItem(const QString& toolbar, int id) const;

    IShell& m_rShell;
    CJsOutputWnd m_wndOutput;
    COutputPaneView* m_pPaneView = nullptr;
    QDockWidget* m_pOutputDock = nullptr;
    // The docked pane's height while a model frame was shown; without one the pane fills the window.
    int m_iDockHeight = 0;
    QToolBar* m_pToolBar = nullptr;
    QToolBar* m_pStepBar = nullptr;
    QComboBox* m_pStepBox = nullptr;
    // The person has gone into the step box (clicked or tabbed into it, typed) and not yet
    // entered a step or left the box: the box keeps what they typed and selected. (The line
    // edit's modified flag cannot tell: its completer clears it when what was typed starts
    // several listed steps.)
    bool m_bStepHeld = false;
    QToolButton* m_pSliderButton = nullptr;
    QSlider* m_pSlider = nullptr;
    QLabel* m_pMessagePane = nullptr;
    QLabel* m_pCoordPane = nullptr;
    QLabel* m_apLockPanes[3] = {nullptr, nullptr, nullptr};
    QMenu* m_pPluginsMenu = nullptr;  // while shown
    std::unique_ptr<QPrinter> m_pPrinter;
    CQtNotifyChannel* m_pChannel = nullptr;
    QElapsedTimer m_oSinceDrawn;     // since the window was last drawn
    QTimer* m_pDrawTimer = nullptr;  // the drawing held back by Run_Draw_Gap_Ms
    CModelFrame* m_pModelFrame = nullptr;
    CTovrixDoc* m_pDoc = nullptr;
    std::map<int, QAction*> m_mapActions;
    QAction* m_pStepBoxAction = nullptr;
    QAction* m_pSliderAction = nullptr;
    std::map<QString, QToolBar*> m_mapToolbars;
    std::vector<gui::ToolbarLayout> m_aToolbarLayouts, m_aToolbarDefaults;
    std::vector<QIcon> m_aUserImages;
    bool m_bCloseEnabled = true;
};
