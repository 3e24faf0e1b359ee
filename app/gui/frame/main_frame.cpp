#include "app/gui/frame/main_frame.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>
#include <QWidgetAction>
#include <algorithm>

#include "app/gui/document/tovrix_doc.h"
#include "app/gui/frame/command_ids.h"
#include "app/gui/frame/shell.h"
#include "app/gui/gui_strings.h"
#include "app/gui/lock_keys.h"
#include "app/gui/output_pane_view.h"
#include "app/gui/qt_channel.h"
#include "app/gui/toolbar_customize.h"
#include "app/gui/views/disp_view.h"
#include "app/gui/views/model_frame.h"
#include "app/gui/views/model_view.h"
#include "app/gui/windows_dialog.h"
#include "runtime/document/output_window.h"
#include "runtime/model/topology.h"

using gui::Str;

namespace {

// The slider of the step popup: Enter or Escape on it closes the popup, leaving the step the
// last move showed.
class CStepSlider : public QSlider {
public:
    CStepSlider(QMenu* menu) : QSlider(Qt::Horizontal), m_pMenu(menu) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            m_pMenu->close();
            return;
        }
        QSlider::keyPressEvent(event);
    }

private:
    QMenu* m_pMenu;
};

constexpr char kCoordSample[] = "X:0.000000E+000, Y:0.000000E+000, Z:0.000000E+000";

// The palette of an application look.
QPalette LookPalette(int look) {
    QPalette palette = QStyleFactory::create("Fusion")->standardPalette();
    auto tint = [&](const QColor& window, const QColor& button) {
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::Button, button);
    };
    switch (look) {
        case 211:
            tint(QColor(0xF7, 0xF6, 0xF3), QColor(0xDB, 0xD8, 0xD1));
            palette.setColor(QPalette::Highlight, QColor(0x31, 0x6A, 0xC5));
            break;
        case 212:
            tint(QColor(0xEC, 0xE9, 0xD8), QColor(0xE3, 0xE0, 0xCC));
            palette.setColor(QPalette::Highlight, QColor(0x31, 0x6A, 0xC5));
            break;
        case 213:
            tint(QColor(0xC3, 0xDA, 0xF9), QColor(0x9E, 0xBE, 0xF5));
            palette.setColor(QPalette::Highlight, QColor(0xFF, 0xC0, 0x6F));
            palette.setColor(QPalette::HighlightedText, Qt::black);
            break;
        case 214:
            tint(QColor(0xEE, 0xED, 0xE5), QColor(0xD4, 0xD0, 0xC8));
            palette.setColor(QPalette::Highlight, QColor(0xC1, 0xD2, 0xEE));
            palette.setColor(QPalette::HighlightedText, Qt::black);
            break;
        case 215:
            tint(QColor(0xD5, 0xE4, 0xF2), QColor(0xC4, 0xD8, 0xEE));
            break;
        case 216:
            tint(QColor(0x35, 0x35, 0x35), QColor(0x45, 0x45, 0x45));
            palette.setColor(QPalette::WindowText, Qt::white);
            palette.setColor(QPalette::ButtonText, Qt::white);
            palette.setColor(QPalette::Base, QColor(0x25, 0x25, 0x25));
            palette.setColor(QPalette::Text, Qt::white);
            break;
        case 217:
            tint(QColor(0xE6, 0xE8, 0xEC), QColor(0xD8, 0xDB, 0xE0));
            break;
        case 218:
            tint(QColor(0xDD, 0xEE, 0xF0), QColor(0xC8, 0xE4, 0xE8));
            break;
        default:
            break;
    }
    return palette;
}

}  // namespace

CMainFrame::CMainFrame(IShell& shell) : m_rShell(shell) {
    setObjectName("MainFrame");
    setWindowTitle(Str(57344));
    m_pChannel = new CQtNotifyChannel(this);
    // A run's settle draws what waits at once.
    m_pChannel->m_fnBeforeSettlePaint = [this] { DrawNow(); };
    m_pDrawTimer = new QTimer(this);
    m_pDrawTimer->setSingleShot(true);
    connect(m_pDrawTimer, &QTimer::timeout, this, [this] {
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    });
    BuildOutputPane();
    // The user images, before the toolbars that may show them; a missing file leaves none.
    const QImage userImages(QDir::current().filePath("UserImages.bmp"));
    if (userImages.height() >= 16)
        for (int x = 0; x + 16 <= userImages.width(); x += 16)
            m_aUserImages.emplace_back(QPixmap::fromImage(userImages.copy(x, 0, 16, 16)));
    BuildToolbars();
    BuildStatusBar();
    // Every command of both menus exists before the stored toolbar layouts name them.
    BuildMenus(true);
    BuildMenus(false);
    ApplyToolbarLayouts(gui::LoadToolbarLayouts(m_rShell.Profile(), m_aToolbarDefaults,
                                                [this](int id) { return BarItem("", id) != nullptr; }));
    ApplyLook(m_rShell.AppLook());
    // Files dropped on the window are opened.
    setAcceptDrops(true);
    // Accelerators without a menu item: help, context help, the next and the previous pane.
    const struct {
        int id;
        QKeySequence key;
    } keys[] = {
        {cmd::Help, QKeySequence(Qt::Key_F1)},
        {cmd::ContextHelp, QKeySequence(Qt::SHIFT | Qt::Key_F1)},
        {cmd::NextPane, QKeySequence(Qt::Key_F6)},
        {cmd::PrevPane, QKeySequence(Qt::SHIFT | Qt::Key_F6)},
    };
    for (const auto& key : keys) {
        QAction* action = MakeAction(key.id);
        action->setShortcut(key.key);
        addAction(action);
    }
    // The lock keys and the context help's click, wherever the focus is.
    qApp->installEventFilter(this);
    UpdateLockKeys();

    // Output of every thread and of child processes reaches the pane and its record file.
    SetOutputTextSink([this](const std::string& text) { m_wndOutput.AppendTextA(text.c_str()); });
    // run() without a path asks for the file on the GUI thread; the engine waits.
    m_wndOutput.m_fnOpenScriptDialog = []() -> std::optional<std::string> {
        QString chosen;
        gui::RunOnGuiThread([&] {
            chosen = QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                                  "JavaScript File (*.js);;All Files (*)");
        });
        if (chosen.isEmpty()) return std::nullopt;
        return chosen.toStdString();
    };
    m_wndOutput.m_fnMessageBox = [](const std::string& text) {
        gui::PostToGuiThread(
            [text] { QMessageBox::warning(nullptr, Str(57344), QString::fromStdString(text)); });
    };
    // The commands follow the keyboard focus and the active window (the editors' commands, the
    // step box) as they follow the document and the run state.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateCommandStates(); });
}

CMainFrame::~CMainFrame() {
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    qApp->removeEventFilter(this);
    SetOutputTextSink(nullptr);
    m_wndOutput.OnStop();
    // The pane's window goes before the pane it shows.
    delete m_pOutputDock;
    m_pOutputDock = nullptr;
    m_pPaneView = nullptr;
}

QAction* CMainFrame::Action(int id) const {
    auto it = m_mapActions.find(id);
    return it == m_mapActions.end() ? nullptr : it->second;
}

QAction* CMainFrame::MakeAction(int id) {
    if (QAction* existing = Action(id)) return existing;
    const QString text = Str(id);
    const int tab = static_cast<int>(text.indexOf('\t'));
    auto* action = new QAction(tab < 0 ? text : text.left(tab), this);
    action->setObjectName(QString("cmd%1").arg(id));
    if (tab >= 0) action->setShortcut(QKeySequence(text.mid(tab + 1)));
    // The prompt shows in the status bar's message pane while the item is under the mouse.
    action->setStatusTip(gui::Prompt(id));
    if (!gui::Tip(id).isEmpty()) action->setToolTip(gui::Tip(id));
    action->setEnabled(false);  // until its command says otherwise
    m_mapActions[id] = action;
    return action;
}

void CMainFrame::BuildOutputPane() {
    m_pPaneView = new COutputPaneView(m_wndOutput, this);
    m_pPaneView->m_fnRunStateChanged = [this] { UpdateCommandStates(); };
    m_pOutputDock = new QDockWidget(Str(157), this);
    m_pOutputDock->setObjectName("Output");
    m_pOutputDock->setWidget(m_pPaneView);
    m_pOutputDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                               QDockWidget::DockWidgetClosable);
    addDockWidget(Qt::BottomDockWidgetArea, m_pOutputDock);
}

void CMainFrame::BuildToolbars() {
    const struct {
        int id;
        QStyle::StandardPixmap icon;
    } icons[] = {
        {cmd::FileNew, QStyle::SP_FileIcon},
        {cmd::NewScript, QStyle::SP_FileDialogContentsView},
        {cmd::FileOpen, QStyle::SP_DialogOpenButton},
        {cmd::FileSave, QStyle::SP_DialogSaveButton},
        {cmd::InfoButton, QStyle::SP_FileDialogInfoView},
        {cmd::RunScript, QStyle::SP_MediaPlay},
        {cmd::PauseContinue, QStyle::SP_MediaPause},
        {cmd::JumpNext, QStyle::SP_MediaSeekForward},
        {cmd::CancelTask, QStyle::SP_MediaStop},
        {cmd::NodalInfo, QStyle::SP_MessageBoxInformation},
        {cmd::Section, QStyle::SP_ToolBarHorizontalExtensionButton},
        {cmd::UndoSection, QStyle::SP_DialogResetButton},
        {cmd::ResultVideo, QStyle::SP_MediaVolume},
        {cmd::Screenshot, QStyle::SP_DesktopIcon},
        {cmd::StepBack, QStyle::SP_MediaSeekBackward},
        {cmd::StepNext, QStyle::SP_MediaSeekForward},
    };
    QStyle* st = style();
    for (const auto& icon : icons) MakeAction(icon.id)->setIcon(st->standardIcon(icon.icon));

    m_pToolBar = new QToolBar(Str(124), this);
    m_pToolBar->setObjectName("Standard");
    for (int id : std::initializer_list<int>{cmd::FileNew, cmd::NewScript, cmd::FileOpen, cmd::FileSave,
                                             cmd::InfoButton, 0, cmd::RunScript, cmd::PauseContinue,
                                             cmd::JumpNext, cmd::CancelTask, 0, cmd::NodalInfo, cmd::Section,
                                             cmd::UndoSection, 0, cmd::ResultVideo, cmd::Screenshot}) {
        if (id == 0)
            m_pToolBar->addSeparator();
        else
            m_pToolBar->addAction(Action(id));
    }

    m_pStepBar = new QToolBar(Str(320), this);
    m_pStepBar->setObjectName("ResultSteps");
    m_pStepBar->addAction(Action(cmd::StepBack));
    m_pStepBox = new QComboBox(m_pStepBar);
    m_pStepBox->setObjectName("StepBox");
    m_pStepBox->setEditable(true);
    m_pStepBox->setInsertPolicy(QComboBox::NoInsert);
    m_pStepBox->addItems({Str(10001), Str(10002)});
    m_pStepBox->setEditText(QString());
    m_pStepBox->setMinimumWidth(90);
    // What the person types and selects stays until they enter a step, choose one from the list
    // or leave the box (eventFilter); then the box follows the shown step again.
    connect(m_pStepBox->lineEdit(), &QLineEdit::textEdited, this, [this] { m_bStepHeld = true; });
    connect(m_pStepBox, &QComboBox::textActivated, this, [this](const QString& t) {
        m_bStepHeld = false;
        OnStepGoto(t);
    });
    connect(m_pStepBox->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        m_bStepHeld = false;
        OnStepGoto(m_pStepBox->lineEdit()->text());
    });
    // The combo box hands its focus events to its line edit directly: both are watched.
    m_pStepBox->installEventFilter(this);
    m_pStepBox->lineEdit()->installEventFilter(this);
    auto* boxAction = new QWidgetAction(this);
    boxAction->setDefaultWidget(m_pStepBox);
    m_pStepBoxAction = boxAction;
    QAction* next = Action(cmd::StepNext);
    m_pSliderButton = new QToolButton(m_pStepBar);
    m_pSliderButton->setObjectName("StepSlider");
    m_pSliderButton->setDefaultAction(next);
    m_pSliderButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(m_pSliderButton);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillSliderMenu(menu); });
    connect(menu, &QMenu::aboutToHide, this, [this] { m_pSlider = nullptr; });
    m_pSliderButton->setMenu(menu);
    auto* sliderAction = new QWidgetAction(this);
    sliderAction->setDefaultWidget(m_pSliderButton);
    m_pSliderAction = sliderAction;

    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    addToolBar(Qt::TopToolBarArea, m_pStepBar);
    m_mapToolbars = {{"Standard", m_pToolBar}, {"ResultSteps", m_pStepBar}};

    // The buttons of each toolbar as the user left them (the defaults the first time).
    auto* customize = new QAction(Str(125), this);
    customize->setObjectName("cmd126");
    m_mapActions[cmd::Customize] = customize;
    m_aToolbarDefaults = {
        {"Standard",
         Str(124),
         false,
         {{cmd::FileNew},
          {cmd::NewScript},
          {cmd::FileOpen},
          {cmd::FileSave},
          {cmd::InfoButton},
          {0},
          {cmd::RunScript},
          {cmd::PauseContinue},
          {cmd::JumpNext},
          {cmd::CancelTask},
          {0},
          {cmd::NodalInfo},
          {cmd::Section},
          {cmd::UndoSection},
          {0},
          {cmd::ResultVideo},
          {cmd::Screenshot}}},
        {"ResultSteps", Str(320), false, {{cmd::StepBack}, {cmd::StepBox}, {cmd::StepNext}}}};
    // The defaults until the stored layouts are read (once every command exists).
    ApplyToolbarLayouts(m_aToolbarDefaults);
}

QAction* CMainFrame::BarItem(const QString& toolbar, int id) const {
    // The step box and the slider are widgets of the result-step toolbar only.
    if (id == cmd::StepBox || id == cmd::StepNext)
        return toolbar.isEmpty() || toolbar == "ResultSteps"
                   ? (id == cmd::StepBox ? m_pStepBoxAction : m_pSliderAction)
                   : nullptr;
    if (id == cmd::Customize) return nullptr;
    return Action(id);
}

void CMainFrame::ApplyToolbarLayouts(const std::vector<gui::ToolbarLayout>& layouts) {
    // User toolbars that are gone.
    for (auto it = m_mapToolbars.begin(); it != m_mapToolbars.end();) {
        const bool kept = std::any_of(layouts.begin(), layouts.end(),
                                      [&](const gui::ToolbarLayout& l) { return l.name == it->first; });
        if (kept || it->second == m_pToolBar || it->second == m_pStepBar) {
            ++it;
            continue;
        }
        removeToolBar(it->second);
        delete it->second;
        it = m_mapToolbars.erase(it);
    }
    for (const gui::ToolbarLayout& layout : layouts) {
        QToolBar*& bar = m_mapToolbars[layout.name];
        if (!bar) {
            bar = new QToolBar(layout.caption, this);
            bar->setObjectName(layout.name);
            addToolBar(Qt::TopToolBarArea, bar);
        }
        if (layout.user) bar->setWindowTitle(layout.caption);
        bar->clear();
        for (QAction* proxy : bar->findChildren<QAction*>("UserImageButton", Qt::FindDirectChildrenOnly))
            delete proxy;
        for (const gui::ToolbarEntry& e : layout.entries) {
            if (!e.shown) continue;
            QAction* action = e.id == 0 ? nullptr : BarItem(layout.name, e.id);
            if (e.id == 0) {
                bar->addSeparator();
            } else if (action && layout.user && e.image >= 0 &&
                       e.image < static_cast<int>(m_aUserImages.size())) {
                // The command behind a user image of its own: it runs the command and follows
                // its state.
                auto* proxy =
                    new QAction(m_aUserImages[static_cast<std::size_t>(e.image)], action->text(), bar);
                proxy->setObjectName("UserImageButton");
                proxy->setProperty("command", e.id);
                proxy->setStatusTip(action->statusTip());
                proxy->setToolTip(action->toolTip());
                auto follow = [proxy, action] {
                    proxy->setEnabled(action->isEnabled());
                    proxy->setCheckable(action->isCheckable());
                    proxy->setChecked(action->isChecked());
                };
                follow();
                connect(action, &QAction::changed, proxy, follow);
                connect(proxy, &QAction::triggered, action, [action] { action->trigger(); });
                bar->addAction(proxy);
            } else if (action) {
                bar->addAction(action);
            }
        }
    }
    m_aToolbarLayouts = layouts;
    if (menuBar()->actions().size() > 0) BuildMenus(m_pDoc != nullptr);
}

void CMainFrame::OnViewCustomize() {
    std::vector<int> commands;
    for (const auto& [id, action] : m_mapActions)
        // A command without an image of its own may take a user image.
        if (id != cmd::Customize && id != cmd::StepBox && id != cmd::StepNext && !action->text().isEmpty() &&
            (!action->icon().isNull() || !m_aUserImages.empty()))
            commands.push_back(id);
    gui::CDlgCustomizeToolbars dialog(
        m_aToolbarLayouts, m_aToolbarDefaults, commands,
        [this](int id) { return id == cmd::Customize ? nullptr : Action(id); }, this);
    dialog.SetUserImages(m_aUserImages);
    if (dialog.exec() != QDialog::Accepted) return;
    ApplyToolbarLayouts(dialog.Layouts());
    gui::SaveToolbarLayouts(m_rShell.Profile(), m_aToolbarLayouts);
}

QMenu* CMainFrame::createPopupMenu() {
    QMenu* menu = QMainWindow::createPopupMenu();
    if (!menu) menu = new QMenu(this);
    menu->addSeparator();
    menu->addAction(Action(cmd::Customize));
    return menu;
}

void CMainFrame::FillSliderMenu(QMenu* menu) {
    // Built anew at every drop-down, so it spans the steps that exist now.
    menu->clear();
    auto* holder = new QWidgetAction(menu);
    auto* slider = new CStepSlider(menu);
    slider->setObjectName("StepSliderControl");
    slider->setFixedSize(400, 40);
    const std::int64_t count = m_pDoc ? m_pDoc->StepCount() : 0;
    slider->setRange(0, static_cast<int>(count - 1));
    slider->setValue(m_pDoc ? static_cast<int>(m_pDoc->DispState().m_nShownStep) : 0);
    connect(slider, &QSlider::valueChanged, this, [this](int position) {
        if (m_pDoc) m_pDoc->OnTimeStepSlider(position);
    });
    connect(slider, &QSlider::sliderReleased, menu, &QMenu::close);
    holder->setDefaultWidget(slider);
    menu->addAction(holder);
    // The keys go to the slider while the popup is open.
    menu->setActiveAction(holder);
    QTimer::singleShot(0, slider, [slider] { slider->setFocus(Qt::PopupFocusReason); });
    m_pSlider = slider;
}

void CMainFrame::BuildStatusBar() {
    // The idle text; a menu prompt shows over it (QStatusBar's temporary message) and goes again.
    m_pMessagePane = new QLabel(Str(57345), this);
    m_pMessagePane->setObjectName("MessagePane");
    statusBar()->addWidget(m_pMessagePane, 1);
    m_pCoordPane = new QLabel(Str(109), this);
    m_pCoordPane->setObjectName("CoordPane");
    m_pCoordPane->setFixedWidth(m_pCoordPane->fontMetrics().horizontalAdvance(kCoordSample));
    QPalette palette = m_pCoordPane->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    m_pCoordPane->setPalette(palette);
    statusBar()->addPermanentWidget(m_pCoordPane);
    for (int k = 0; k < 3; ++k) {
        const int id = 59137 + k;
        auto* indicator = new QLabel(this);
        indicator->setObjectName(QString("Indicator%1").arg(id));
        // As wide as its text, shown or not.
        indicator->setFixedWidth(indicator->fontMetrics().horizontalAdvance(Str(id)) + 8);
        indicator->setAlignment(Qt::AlignCenter);
        statusBar()->addPermanentWidget(indicator);
        m_apLockPanes[k] = indicator;
    }
}

void CMainFrame::BuildMenus(bool withDocument) {
    QMenuBar* bar = menuBar();
    bar->clear();
    MakeAction(cmd::Windows)->setText(Str(132));
    for (int id : {cmd::Section, cmd::StatusBar}) MakeAction(id)->setCheckable(true);

    auto add = [&](QMenu* menu, std::initializer_list<int> ids) {
        for (int id : ids) {
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(MakeAction(id));
        }
    };
    QMenu* file = bar->addMenu(Str(gui::POP_FILE));
    QMenu* fileNew = file->addMenu(Str(gui::POP_NEW));
    add(fileNew, {cmd::FileNew, cmd::NewScript});
    add(file, {cmd::FileOpen, cmd::FileClose});
    if (withDocument) {
        add(file, {cmd::FileSave, cmd::FileSaveAs});
        QMenu* import = file->addMenu(Str(gui::POP_IMPORT));
        add(import, {cmd::ImportExecData, cmd::ImportResult, cmd::ImportPatranMesh, cmd::ImportAnsysMesh,
                     cmd::ImportGidData, cmd::ImportGidMesh, cmd::ImportGmshMesh, cmd::ImportParticles});
        QMenu* exportMenu = file->addMenu(Str(gui::POP_EXPORT));
        add(exportMenu, {cmd::ExportExecData, cmd::ExportResult, cmd::ExportPatranMesh,
                         cmd::ExportPatranResults, cmd::ExportGidMesh, cmd::ExportGidResults});
        add(file, {0, cmd::Print, cmd::PrintPreview});
    }
    add(file, {cmd::PrintSetup, 0});
    // The recent files, filled each time the menu opens, before the separator above Exit.
    QAction* recentEnd = file->addSeparator();
    connect(file, &QMenu::aboutToShow, this, [this, file, recentEnd] { FillRecentFiles(file, recentEnd); });
    FillRecentFiles(file, recentEnd);
    add(file, {cmd::Exit});

    QMenu* view = bar->addMenu(Str(gui::POP_VIEW));
    if (withDocument) add(view, {cmd::NodalInfo, cmd::ElemInfo, 0, cmd::Section, cmd::UndoSection, 0});
    QMenu* toolbars = view->addMenu(Str(gui::POP_TOOLBARS));
    for (const gui::ToolbarLayout& layout : m_aToolbarLayouts)
        if (QToolBar* bar = m_mapToolbars.count(layout.name) ? m_mapToolbars[layout.name] : nullptr)
            toolbars->addAction(bar->toggleViewAction());
    toolbars->addAction(m_pOutputDock->toggleViewAction());
    toolbars->addSeparator();
    toolbars->addAction(Action(cmd::Customize));
    add(view, {cmd::StatusBar});
    if (withDocument) add(view, {cmd::ImageResolution, cmd::ModelVisibility});
    QMenu* look = view->addMenu(Str(gui::POP_LOOK));
    auto* looks = new QActionGroup(look);
    for (int id = cmd::LookFirst; id <= cmd::LookLast; ++id) {
        QAction* action = MakeAction(id);
        action->setCheckable(true);
        action->setChecked(id == m_rShell.AppLook());
        looks->addAction(action);
        look->addAction(action);
    }
    add(view, {cmd::ResetLayout, 0, cmd::Windows});

    if (withDocument) {
        QMenu* results = bar->addMenu(Str(gui::POP_VIEW_RESULTS));
        add(results, {cmd::StepBack, cmd::StepBox, cmd::StepNext});
        QMenu* task = bar->addMenu(Str(gui::POP_TASK));
        QMenu* select = task->addMenu(Str(gui::POP_SELECT));
        add(select, {cmd::SelectNodes, cmd::SelectFaces, cmd::SelectElems});
        add(task, {cmd::PauseContinue, cmd::JumpNext, cmd::CancelTask, 0, cmd::RunScript});
    }
    QMenu* tools = bar->addMenu(Str(gui::POP_TOOLS));
    add(tools, {cmd::Options});
    if (withDocument)
        add(tools, {cmd::ResultVideo, cmd::Screenshot, cmd::ResetLayout});
    else
        add(tools, {cmd::CalcControl, cmd::ResetLayout});
    if (withDocument) bar->addAction(MakeAction(cmd::Plugins));
    QMenu* help = bar->addMenu(Str(gui::POP_HELP));
    if (withDocument)
        add(help, {cmd::DynamicHelp, cmd::HelpContents, cmd::HelpIndex, cmd::HelpSearch, cmd::HelpButton, 0,
                   cmd::About});
    else
        add(help, {cmd::HelpTopics, 0, cmd::About});
    if (withDocument)
        bar->addAction(MakeAction(cmd::Language));
    else
        view->addAction(MakeAction(cmd::Language));
}

void CMainFrame::FillRecentFiles(QMenu* menu, QAction* before) {
    for (QAction* action : menu->actions())
        if (action->property("recentFile").isValid()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    const QStringList& files = m_rShell.RecentFiles();
    if (files.isEmpty()) {
        auto* none = new QAction(Str(57616), menu);
        none->setProperty("recentFile", -1);
        none->setEnabled(false);
        menu->insertAction(before, none);
        return;
    }
    for (int k = 0; k < files.size(); ++k) {
        // "&1 path": the number is the item's key. An ampersand of the path is shown as one.
        QString shown = QDir::toNativeSeparators(files[k]);
        shown.replace('&', "&&");
        auto* item = new QAction(QString("&%1 %2").arg(k + 1).arg(shown), menu);
        item->setProperty("recentFile", k);
        item->setStatusTip(gui::Prompt(57616));
        connect(
            item, &QAction::triggered, this, [this, path = files[k]] { m_rShell.OnOpenRecentFile(path); },
            Qt::QueuedConnection);
        menu->insertAction(before, item);
    }
}

void CMainFrame::OnPluginsMenu() {
    // Menu 385, then one popup per plug-in group with its entries numbered from 32827; shown
    // under the menu bar's Plugins button.
    QMenu menu(gui::Language() == 1 ? QString::fromUtf8("插件(&P)") : QString("&Plug-ins"), this);
    menu.setObjectName("PluginsMenu");
    menu.addAction(gui::Language() == 1 ? QString::fromUtf8("刷新列表(&R)") : QString("&Refresh list"));
    if (m_pDoc && m_pModelFrame) {
        std::vector<QMenu*> groups;
        for (const std::string& name : m_pDoc->m_astrPluginGroups)
            groups.push_back(new QMenu(QString::fromStdString(name), &menu));
        unsigned command = cmd::PluginFirst;
        m_pModelFrame->m_nFirstPluginCmd = static_cast<int>(command);
        for (CKorvanDoc::CPluginEntry& entry : m_pDoc->m_aPlugins) {
            if (entry.m_nGroup < 0 || static_cast<std::size_t>(entry.m_nGroup) >= groups.size()) continue;
            entry.m_nCommand = command;
            m_pModelFrame->m_nLastPluginCmd = static_cast<int>(command++);
            QAction* item = groups[static_cast<std::size_t>(entry.m_nGroup)]->addAction(
                QString::fromStdString(entry.m_strText));
            connect(item, &QAction::triggered, this, [this, command = entry.m_nCommand] {
                if (m_pModelFrame) m_pModelFrame->OnCommand(command);
            });
        }
        for (QMenu* group : groups) menu.addMenu(group);
    }
    // The button's bottom-left corner, the bottom one pixel up; without the button nothing shows.
    QMenuBar* bar = menuBar();
    QAction* button = Action(cmd::Plugins);
    const QRect at = button && bar->actions().contains(button) ? bar->actionGeometry(button) : QRect();
    if (at.isEmpty()) return;
    m_pPluginsMenu = &menu;
    menu.exec(bar->mapToGlobal(QPoint(at.left(), at.bottom())));
    m_pPluginsMenu = nullptr;
}

void CMainFrame::OnWindowManager() {
    gui::CDlgWindows dialog([this] { return m_rShell.WindowEntries(); }, this);
    // Modal to the main window only: the editors it activates stay free to take the keyboard.
    dialog.setWindowModality(Qt::WindowModal);
    dialog.exec();
}

void CMainFrame::NextPane(bool forward) {
    if (!m_pModelFrame) return;
    QWidget* panes[2] = {m_pModelFrame->Tree(), m_pModelFrame->ModelView()};
    QWidget* focus = QApplication::focusWidget();
    int at = -1;
    for (int k = 0; k < 2; ++k)
        if (focus && (focus == panes[k] || panes[k]->isAncestorOf(focus))) at = k;
    const int next = at < 0 ? (forward ? 0 : 1) : (at + 1) % 2;
    panes[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

QPrinter& CMainFrame::Printer() {
    if (!m_pPrinter) m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pPrinter;
}

QLabel* CMainFrame::LockPane(int indicator) const {
    const int k = indicator - 59137;
    return k >= 0 && k < 3 ? m_apLockPanes[k] : nullptr;
}

void CMainFrame::UpdateLockKeys() {
    const unsigned state = gui::LockKeyState();
    const unsigned bits[3] = {gui::LOCK_CAPS, gui::LOCK_NUM, gui::LOCK_SCROLL};
    for (int k = 0; k < 3; ++k) {
        const QString text = (state & bits[k]) ? Str(59137 + k) : QString();
        if (m_apLockPanes[k] && m_apLockPanes[k]->text() != text) m_apLockPanes[k]->setText(text);
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) return event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    activateWindow();
    // Opened after the drop has ended: the source waits for its answer meanwhile.
    QTimer::singleShot(0, this, [this, paths] {
        for (const QString& path : paths) m_rShell.OpenDocumentFile(path);
    });
}

void CMainFrame::ApplyLook(int look) {
    m_rShell.SetAppLook(look);
    const bool classic = look == 210;
    QStyle* styleObject = QStyleFactory::create(classic ? "Windows" : "Fusion");
    if (!styleObject) styleObject = QStyleFactory::create("Fusion");
    QApplication::setStyle(styleObject);
    QApplication::setPalette(LookPalette(look));
    m_rShell.Profile().setValue("Workspace/ApplicationLook", look);
    if (QAction* action = Action(look)) action->setChecked(true);
}

void CMainFrame::SetModelFrame(CTovrixDoc* doc, CModelFrame* frame) {
    if (m_pDoc && m_pDoc != doc) disconnect(&m_pDoc->Notifier(), nullptr, this, nullptr);
    if (doc && doc != m_pDoc) {
        // The commands, the step box and the title follow what the document tells.
        CDocNotifier* notifier = &doc->Notifier();
        auto states = [this] { UpdateCommandStates(); };
        for (auto changed :
             {&CDocNotifier::modelChanged, &CDocNotifier::selectionChanged, &CDocNotifier::stepsChanged,
              &CDocNotifier::resultsChanged, &CDocNotifier::runFlagsChanged, &CDocNotifier::displayChanged})
            connect(notifier, changed, this, states);
        connect(notifier, &CDocNotifier::modified, this, states);
        connect(notifier, &CDocNotifier::stepShown, this, [this](qint64 step) { UpdateStepCombo(step); });
        connect(notifier, &CDocNotifier::titleChanged, this,
                [this](const QString& title) { setWindowTitle(title + " - " + Str(57344)); });
        connect(notifier, &CDocNotifier::closing, this, [this] { m_pDoc = nullptr; });
    }
    m_pDoc = doc;
    if (m_pModelFrame && m_pModelFrame != frame) {
        m_pModelFrame->hide();
        m_pModelFrame->deleteLater();
    }
    m_pModelFrame = frame;
    // The coordinates under the cursor belonged to the view that is gone.
    m_pCoordPane->setText(Str(109));
    if (frame) {
        frame->ModelView()->m_pCoordPane = m_pCoordPane;
        frame->ModelView()->m_fnEnableControls = [this](int enable) { EnableControls(enable); };
        // A plug-in entry's text goes into the command box and runs there unless a script runs.
        frame->m_fnRunCommand = [this](const QString& text) {
            if (!m_pPaneView) return;
            if (m_wndOutput.IsRunEnabled())
                m_pPaneView->RunCommand(text);
            else
                m_pPaneView->CommandBox()->setEditText(text);
        };
    }
    const bool docked = m_pOutputDock && m_pOutputDock->isVisible() && !m_pOutputDock->isFloating();
    if (!frame && centralWidget() && docked) m_iDockHeight = m_pOutputDock->height();
    if (frame)
        setCentralWidget(frame);
    else
        takeCentralWidget();
    // The next model frame gets back the room the pane gave up when the last one went.
    // The layout settles after the frame is placed, so the height is given back afterwards.
    if (frame && docked && m_iDockHeight > 0)
        QTimer::singleShot(0, this, [this] {
            if (m_pModelFrame && m_pOutputDock && !m_pOutputDock->isFloating())
                resizeDocks({m_pOutputDock}, {m_iDockHeight}, Qt::Vertical);
        });
    BuildMenus(doc != nullptr);
    UpdateCommandStates();
}

void CMainFrame::UpdateStepCombo(std::int64_t step) {
    // A step number the person is typing stays until they enter it or leave the box.
    if (m_bStepHeld) return;
    m_pStepBox->setEditText(QString::number(step));
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest) {
        const bool running = m_wndOutput.IsEngineRunning() && !m_wndOutput.IsRunEnabled();
        if (running && m_oSinceDrawn.isValid() && m_oSinceDrawn.elapsed() < Run_Draw_Gap_Ms) {
            // Held back: the timer asks for the drawing again (the widgets stay marked dirty).
            if (!m_pDrawTimer->isActive())
                m_pDrawTimer->start(static_cast<int>(Run_Draw_Gap_Ms - m_oSinceDrawn.elapsed()));
            return true;
        }
        m_pDrawTimer->stop();
        m_oSinceDrawn.start();
    }
    return QMainWindow::event(event);
}

void CMainFrame::DrawNow() {
    m_oSinceDrawn.invalidate();
    if (!m_pDrawTimer->isActive()) return;
    m_pDrawTimer->stop();
    QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // The lock keys may change in any window of the program, and while another program had the
    // keyboard.
    if ((event->type() == QEvent::KeyRelease && watched->isWindowType()) ||
        event->type() == QEvent::ApplicationStateChange)
        UpdateLockKeys();
    // Context help (Shift+F1): the help topic of what was clicked.
    if (event->type() == QEvent::WhatsThis && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->whatsThis().isEmpty()) {
            QString topic;
            for (QWidget* w = widget; w && topic.isEmpty(); w = w->parentWidget()) topic = w->objectName();
            QWhatsThis::leaveWhatsThisMode();
            m_rShell.OnHelp(cmd::ContextHelp, topic);
            return true;
        }
    }
    // Going into the step box holds it; leaving it lets it go, and it reads the shown step again
    // (what was typed and not entered is dropped). A popup (the list, a menu) or another window
    // taking the focus for a while does neither.
    if ((watched == m_pStepBox || watched == m_pStepBox->lineEdit()) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            const bool left = m_bStepHeld && event->type() == QEvent::FocusOut;
            m_bStepHeld = event->type() == QEvent::FocusIn;
            if (left && m_pDoc && m_pDoc->StepCount() > 0) UpdateStepCombo(m_pDoc->DispState().m_nShownStep);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::ListSteps(std::int64_t count) {
    // "Begin", every stored step by its number (the number the box reads), "End".
    // A person may be editing the box while a solve publishes steps: the text, the cursor and the
    // selection stay as they were.
    const QSignalBlocker block(m_pStepBox);
    QLineEdit* edit = m_pStepBox->lineEdit();
    const QString text = m_pStepBox->currentText();
    const int cursor = edit->cursorPosition();
    const int selStart = edit->selectionStart();
    const int selLength = edit->selectionLength();
    // Steps published one by one during a solve are added behind those listed, so that a long
    // solve does not rebuild the whole list at every step.
    const std::int64_t listed = m_pStepBox->count() >= 2 ? m_pStepBox->count() - 2 : -1;
    if (listed >= 0 && count >= listed) {
        QStringList more;
        more.reserve(static_cast<int>(count - listed));
        for (std::int64_t k = listed; k < count; ++k) more << QString::number(k);
        m_pStepBox->insertItems(static_cast<int>(listed) + 1, more);
    } else {
        m_pStepBox->clear();
        m_pStepBox->addItem(Str(10001));
        QStringList steps;
        steps.reserve(static_cast<int>(std::max<std::int64_t>(count, 0)));
        for (std::int64_t k = 0; k < count; ++k) steps << QString::number(k);
        m_pStepBox->addItems(steps);
        m_pStepBox->addItem(Str(10002));
    }
    // With no step stored (a new document, the results cleared) no step is shown.
    m_pStepBox->setEditText(count > 0 ? text : QString());
    if (count <= 0) return;
    if (selStart >= 0 && selLength > 0) {
        // The cursor stays at the end of the selection it was at.
        if (cursor == selStart)
            edit->setSelection(selStart + selLength, -selLength);
        else
            edit->setSelection(selStart, selLength);
    } else {
        edit->setCursorPosition(cursor);
    }
}

void CMainFrame::EnableControls(int enable) {
    // The close request is refused while disabled (closeEvent). The window flags stay as they
    // are: changing them on a shown top-level window unmaps it.
    m_bCloseEnabled = enable != 0;
}

void CMainFrame::UpdateCommandStates() {
    m_rShell.UpdateEditors();
    const std::int64_t stepCount = m_pDoc ? m_pDoc->StepCount() : 0;
    // The box holds "Begin", the listed steps, "End".
    if (stepCount != m_pStepBox->count() - 2) ListSteps(stepCount);
    m_pStepBox->setEnabled(stepCount > 0);
    emit commandStatesChanged();
}

void CMainFrame::OnStepGoto(const QString& text) {
    if (!m_pDoc) return;
    const std::int64_t count = m_pDoc->StepCount();
    if (count <= 0) return;
    std::int64_t step = 0;
    if (text == Str(10001)) {
        step = 0;
    } else if (text == Str(10002)) {
        step = count - 1;
    } else if (StreamSteps()) {
        m_pModelFrame->ModelView()->OnComboStep(text);
        return;
    } else {
        // The leading decimal number; 0 when there is none.
        const std::string s = text.trimmed().toStdString();
        char* end = nullptr;
        const long long value = std::strtoll(s.c_str(), &end, 10);
        step = end == s.c_str() ? 0 : value;
    }
    m_pDoc->ShowStep(step);
}

void CMainFrame::OnStepCommand() {
    if (!m_pStepBox || !(m_pStepBox->hasFocus() || m_pStepBox->lineEdit()->hasFocus())) return;
    m_bStepHeld = false;
    OnStepGoto(m_pStepBox->lineEdit()->text());
}

bool CMainFrame::StreamSteps() const {
    return m_pDoc && m_pModelFrame && m_pDoc->DispState().m_iResultSource == 0 && m_pDoc->m_dem.m_pMsrFile;
}

void CMainFrame::OnStepBack() {
    if (StreamSteps()) return m_pModelFrame->ModelView()->OnStepPrev();
    if (!m_pDoc) return;
    const std::int64_t shown = m_pDoc->DispState().m_nShownStep;
    if (shown > 0) m_pDoc->ShowStep(shown - 1);
}

void CMainFrame::OnStepNext() {
    if (StreamSteps()) return m_pModelFrame->ModelView()->OnStepNext();
    if (!m_pDoc) return;
    const std::int64_t shown = m_pDoc->DispState().m_nShownStep;
    if (shown + 1 < m_pDoc->StepCount()) m_pDoc->ShowStep(shown + 1);
}

void CMainFrame::OnRunScript() {
    if (!m_pDoc || !m_wndOutput.IsRunEnabled()) return;
    m_pPaneView->RunCommand("run();");
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_bCloseEnabled || !m_rShell.CloseAll()) {
        event->ignore();
        return;
    }
    m_rShell.SaveWorkspaceState();
    event->accept();
    if (m_fnClosed) m_fnClosed();
}
