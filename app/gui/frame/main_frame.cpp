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
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrinter>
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
#include "app/gui/gui_strings.h"
#include "app/gui/lock_keys.h"
#include "app/gui/output_pane_view.h"
#include "app/gui/qt_channel.h"
#include "app/gui/toolbar_customize.h"
#include "app/gui/tovrix_app.h"
#include "app/gui/views/disp_view.h"
#include "app/gui/views/model_frame.h"
#include "app/gui/views/model_view.h"
#include "app/gui/windows_dialog.h"
#include "runtime/document/output_window.h"
#include "runtime/model/topology.h"

using gui::Str;

namespace {

constexpr int kLookFirst = 210;
constexpr int kLookLast = 218;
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

CMainFrame::CMainFrame(CTovrixApp& app) : m_rApp(app) {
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
    ApplyToolbarLayouts(gui::LoadToolbarLayouts(m_rApp.Profile(), m_aToolbarDefaults,
                                                [this](int id) { return BarItem("", id) != nullptr; }));
    ApplyLook(m_rApp.m_nAppLook);
    // Files dropped on the window are opened.
    setAcceptDrops(true);
    // Accelerators without a menu item: help, context help, the next and the previous pane.
    const struct {
        int id;
        QKeySequence key;
        std::function<void()> run;
    } keys[] = {
        {57670, QKeySequence(Qt::Key_F1), [this] { m_rApp.OnHelp(57670); }},
        {57669, QKeySequence(Qt::SHIFT | Qt::Key_F1), [] { QWhatsThis::enterWhatsThisMode(); }},
        {57680, QKeySequence(Qt::Key_F6), [this] { NextPane(true); }},
        {57681, QKeySequence(Qt::SHIFT | Qt::Key_F6), [this] { NextPane(false); }},
    };
    for (const auto& key : keys) {
        QAction* action = MakeAction(key.id);
        action->setEnabled(true);
        action->setShortcut(key.key);
        connect(action, &QAction::triggered, this, key.run);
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

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
    timer->start(100);
}

CMainFrame::~CMainFrame() {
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
    action->setEnabled(false);  // until a handler is connected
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
    // The commands that replace or close windows run once the menu or button that asked for them
    // is done with its event: an editor's menu may be among the windows they close.
    auto connectTo = [this](int id, auto handler) {
        QAction* action = MakeAction(id);
        action->setEnabled(true);
        const bool closes = id == 57600 || id == 57601;
        connect(action, &QAction::triggered, this, handler,
                closes ? Qt::QueuedConnection : Qt::AutoConnection);
        return action;
    };
    QStyle* st = style();
    connectTo(57600, [this] {
        m_rApp.OpenDocumentFile(QString());
    })->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    connectTo(32814, [this] {
        m_rApp.NewScriptEditor();
    })->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    connectTo(57601, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QString(), QString(), "Tovrix Files (*.qvx);;JavaScript Source Files (*.js)");
        if (!path.isEmpty()) m_rApp.OpenDocumentFile(path);
    })->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
    connectTo(57603, [this] {
        m_rApp.SaveDocument();
    })->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    connectTo(57604, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QString(), QString(), "Tovrix Files (*.qvx)");
        if (!path.isEmpty()) m_rApp.SaveDocument(QFileInfo(path).suffix().isEmpty() ? path + ".qvx" : path);
    });
    MakeAction(32789)->setIcon(st->standardIcon(QStyle::SP_FileDialogInfoView));
    connectTo(32811, [this] { OnRunScript(); })->setIcon(st->standardIcon(QStyle::SP_MediaPlay));
    connectTo(32790, [this] {
        if (m_pDoc) m_pDoc->OnPauseContinue();
    })->setIcon(st->standardIcon(QStyle::SP_MediaPause));
    connectTo(32791, [this] {
        if (m_pDoc) m_pDoc->OnJumpNext();
    })->setIcon(st->standardIcon(QStyle::SP_MediaSeekForward));
    connectTo(32792, [this] {
        if (m_pDoc) m_pDoc->OnCancelTask();
    })->setIcon(st->standardIcon(QStyle::SP_MediaStop));
    for (int id : {32790, 32791, 32792}) Action(id)->setCheckable(true);
    MakeAction(32783)->setIcon(st->standardIcon(QStyle::SP_MessageBoxInformation));
    MakeAction(32785)->setIcon(st->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    MakeAction(32786)->setIcon(st->standardIcon(QStyle::SP_DialogResetButton));
    MakeAction(32795)->setIcon(st->standardIcon(QStyle::SP_MediaVolume));
    MakeAction(32796)->setIcon(st->standardIcon(QStyle::SP_DesktopIcon));

    m_pToolBar = new QToolBar(Str(124), this);
    m_pToolBar->setObjectName("Standard");
    for (int id : {57600, 32814, 57601, 57603, 32789, 0, 32811, 32790, 32791, 32792, 0, 32783, 32785, 32786,
                   0, 32795, 32796}) {
        if (id == 0)
            m_pToolBar->addSeparator();
        else
            m_pToolBar->addAction(Action(id));
    }

    m_pStepBar = new QToolBar(Str(320), this);
    m_pStepBar->setObjectName("ResultSteps");
    connectTo(32848, [this] { OnStepBack(); })->setIcon(st->standardIcon(QStyle::SP_MediaSeekBackward));
    m_pStepBar->addAction(Action(32848));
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
    QAction* next = connectTo(32850, [this] { OnStepNext(); });
    next->setIcon(st->standardIcon(QStyle::SP_MediaSeekForward));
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
    m_mapActions[126] = customize;
    connect(customize, &QAction::triggered, this, [this] { OnViewCustomize(); });
    m_aToolbarDefaults = {{"Standard",
                           Str(124),
                           false,
                           {{57600},
                            {32814},
                            {57601},
                            {57603},
                            {32789},
                            {0},
                            {32811},
                            {32790},
                            {32791},
                            {32792},
                            {0},
                            {32783},
                            {32785},
                            {32786},
                            {0},
                            {32795},
                            {32796}}},
                          {"ResultSteps", Str(320), false, {{32848}, {32849}, {32850}}}};
    // The defaults until the stored layouts are read (once every command exists).
    ApplyToolbarLayouts(m_aToolbarDefaults);
}

QAction* CMainFrame::BarItem(const QString& toolbar, int id) const {
    // The step box and the slider are widgets of the result-step toolbar only.
    if (id == 32849 || id == 32850)
        return toolbar.isEmpty() || toolbar == "ResultSteps"
                   ? (id == 32849 ? m_pStepBoxAction : m_pSliderAction)
                   : nullptr;
    if (id == 126) return nullptr;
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
        if (id != 126 && id != 32849 && id != 32850 && !action->text().isEmpty() &&
            (!action->icon().isNull() || !m_aUserImages.empty()))
            commands.push_back(id);
    gui::CDlgCustomizeToolbars dialog(
        m_aToolbarLayouts, m_aToolbarDefaults, commands,
        [this](int id) { return id == 126 ? nullptr : Action(id); }, this);
    dialog.SetUserImages(m_aUserImages);
    if (dialog.exec() != QDialog::Accepted) return;
    ApplyToolbarLayouts(dialog.Layouts());
    gui::SaveToolbarLayouts(m_rApp.Profile(), m_aToolbarLayouts);
}

QMenu* CMainFrame::createPopupMenu() {
    QMenu* menu = QMainWindow::createPopupMenu();
    if (!menu) menu = new QMenu(this);
    menu->addSeparator();
    menu->addAction(Action(126));
    return menu;
}

void CMainFrame::FillSliderMenu(QMenu* menu) {
    // Built anew at every drop-down, so it spans the steps that exist now.
    menu->clear();
    auto* holder = new QWidgetAction(menu);
    auto* slider = new QSlider(Qt::Horizontal);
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
    auto handled = [this](int id, auto handler) {
        QAction* action = MakeAction(id);
        action->setEnabled(true);
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // Queued as New and Open are (BuildToolbars).
    for (int id : {57602, 57665}) {
        QAction* action = handled(id, [] {});
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(
            action, &QAction::triggered, this,
            [this, id] {
                if (id == 57602)
                    m_rApp.CloseDocument();
                else
                    close();
            },
            Qt::QueuedConnection);
    }
    handled(32802, [this] { m_rApp.OnLanguageDialog(); });
    handled(32793, [this] { m_rApp.OnOptions(); });
    handled(57664, [this] { m_rApp.OnAppAbout(); });
    handled(32783, [this] {
        if (m_pModelFrame) m_pModelFrame->ModelView()->OnInfo(0);
    });
    handled(32784, [this] {
        if (m_pModelFrame) m_pModelFrame->ModelView()->OnInfo(2);
    });
    handled(32785, [this] {
        if (m_pModelFrame) m_pModelFrame->ModelView()->OnViewSection();
    })->setCheckable(true);
    handled(32786, [this] {
        if (m_pModelFrame) m_pModelFrame->ModelView()->OnUndoSection();
    });
    handled(57607, [this] {
        if (m_pModelFrame) m_pModelFrame->ModelView()->OnFilePrint(&Printer());
    });
    handled(57609, [this] {
        if (m_pModelFrame) m_pModelFrame->ModelView()->OnFilePrintPreview(&Printer());
    });
    handled(32796, [this] {
        if (m_pModelFrame) m_pModelFrame->ModelView()->OnToolsScreen();
    });
    handled(32772, [this] {
        if (!m_pDoc) return;
        const QString path = QFileDialog::getOpenFileName(nullptr, QString(), m_pDoc->ResultFileName(),
                                                          "Universal Result Files (*.uvr);;All Files (*)");
        if (!path.isEmpty()) m_pDoc->OnImportResult(path);
    });
    // The mesh and particle imports: the file dialog, then the document's import.
    const struct {
        int id;
        const char* filter;
    } imports[] = {
        {32774, "Ansys Mesh Files (*.qdat);;Ansys Mesh Files (Old version) (*.dat);;All Files (*)"},
        {32777, "Gmsh mesh Files (*.msh);;All Files (*)"},
        {32776, "GiD Mesh Files (*.msh);;All Files (*)"},
        {32817, "Particle File (*.dat);;Particle File (*.txt);;All Files (*)"},
    };
    for (const auto& import : imports)
        handled(import.id, [this, id = import.id, filter = QString(import.filter)] {
            if (!m_pDoc || !m_wndOutput.IsRunEnabled() || m_pDoc->HasElements()) return;
            QFileDialog dialog(nullptr);
            dialog.setFileMode(QFileDialog::ExistingFile);
            dialog.setNameFilters(filter.split(";;"));
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
            m_pDoc->OnImportMesh(id, dialog.selectedFiles().front());
        });
    handled(32795, [this] {
        if (m_pModelFrame) m_pModelFrame->ModelView()->OnMakeResultVideo();
    });
    handled(32826, [this] {
        QMessageBox::information(this, Str(57344), Str(104));
        m_rApp.m_bResetWorkspace = true;
    });
    QAction* statusAction = handled(59393, [this](bool on) { statusBar()->setVisible(on); });
    statusAction->setCheckable(true);
    statusAction->setChecked(true);
    handled(32797, [this] { OnPluginsMenu(); });
    handled(131, [this] { OnWindowManager(); })->setText(Str(132));
    handled(57606, [this] {
        QPageSetupDialog dialog(&Printer(), this);
        dialog.exec();
    });
    for (int id : {32799, 57666, 32800, 57667}) handled(id, [this, id] { m_rApp.OnHelp(id); });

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
    add(fileNew, {57600, 32814});
    add(file, {57601, 57602});
    if (withDocument) {
        add(file, {57603, 57604});
        QMenu* import = file->addMenu(Str(gui::POP_IMPORT));
        add(import, {32771, 32772, 32773, 32774, 32775, 32776, 32777, 32817});
        QMenu* exportMenu = file->addMenu(Str(gui::POP_EXPORT));
        add(exportMenu, {32778, 32779, 32780, 32781, 32782, 32803});
        add(file, {0, 57607, 57609});
    }
    add(file, {57606, 0});
    // The recent files, filled each time the menu opens, before the separator above Exit.
    QAction* recentEnd = file->addSeparator();
    connect(file, &QMenu::aboutToShow, this, [this, file, recentEnd] { FillRecentFiles(file, recentEnd); });
    FillRecentFiles(file, recentEnd);
    add(file, {57665});

    QMenu* view = bar->addMenu(Str(gui::POP_VIEW));
    if (withDocument) add(view, {32783, 32784, 0, 32785, 32786, 0});
    QMenu* toolbars = view->addMenu(Str(gui::POP_TOOLBARS));
    for (const gui::ToolbarLayout& layout : m_aToolbarLayouts)
        if (QToolBar* bar = m_mapToolbars.count(layout.name) ? m_mapToolbars[layout.name] : nullptr)
            toolbars->addAction(bar->toggleViewAction());
    toolbars->addAction(m_pOutputDock->toggleViewAction());
    toolbars->addSeparator();
    toolbars->addAction(Action(126));
    add(view, {59393});
    if (withDocument) add(view, {32787, 32788});
    QMenu* look = view->addMenu(Str(gui::POP_LOOK));
    auto* looks = new QActionGroup(look);
    for (int id = kLookFirst; id <= kLookLast; ++id) {
        QAction* action = handled(id, [this, id] { ApplyLook(id); });
        action->setCheckable(true);
        action->setChecked(id == m_rApp.m_nAppLook);
        looks->addAction(action);
        look->addAction(action);
    }
    add(view, {32826, 0, 131});

    if (withDocument) {
        QMenu* results = bar->addMenu(Str(gui::POP_VIEW_RESULTS));
        add(results, {32848, 32849, 32850});
        QMenu* task = bar->addMenu(Str(gui::POP_TASK));
        QMenu* select = task->addMenu(Str(gui::POP_SELECT));
        add(select, {32807, 32808, 32809});
        add(task, {32790, 32791, 32792, 0, 32811});
    }
    QMenu* tools = bar->addMenu(Str(gui::POP_TOOLS));
    add(tools, {32793});
    if (withDocument)
        add(tools, {32795, 32796, 32826});
    else
        add(tools, {32794, 32826});
    if (withDocument) bar->addAction(MakeAction(32797));
    QMenu* help = bar->addMenu(Str(gui::POP_HELP));
    if (withDocument)
        add(help, {32798, 32799, 57666, 32800, 32801, 0, 57664});
    else
        add(help, {57667, 0, 57664});
    if (withDocument)
        bar->addAction(MakeAction(32802));
    else
        view->addAction(MakeAction(32802));
}

void CMainFrame::FillRecentFiles(QMenu* menu, QAction* before) {
    for (QAction* action : menu->actions())
        if (action->property("recentFile").isValid()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    const QStringList& files = m_rApp.m_astrRecentFiles;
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
            item, &QAction::triggered, this, [this, path = files[k]] { m_rApp.OnOpenRecentFile(path); },
            Qt::QueuedConnection);
        menu->insertAction(before, item);
    }
}

void CMainFrame::OnPluginsMenu() {
    // Menu 385 (it exists only in Chinese), then one popup per plug-in group with its entries
    // numbered from 32827; shown under the menu bar's Plugins button.
    QMenu menu(gui::Language() == 1 ? QString::fromUtf8("插件(&P)") : QString("&Plug-ins"), this);
    menu.setObjectName("PluginsMenu");
    menu.addAction(gui::Language() == 1 ? QString::fromUtf8("刷新列表(&R)") : QString("&Refresh list"));
    if (m_pDoc && m_pModelFrame) {
        std::vector<QMenu*> groups;
        for (const std::string& name : m_pDoc->m_astrPluginGroups)
            groups.push_back(new QMenu(QString::fromStdString(name), &menu));
        unsigned command = 32827;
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
    QAction* button = Action(32797);
    const QRect at = button && bar->actions().contains(button) ? bar->actionGeometry(button) : QRect();
    if (at.isEmpty()) return;
    m_pPluginsMenu = &menu;
    menu.exec(bar->mapToGlobal(QPoint(at.left(), at.bottom())));
    m_pPluginsMenu = nullptr;
}

void CMainFrame::OnWindowManager() {
    gui::CDlgWindows dialog([this] { return m_rApp.WindowEntries(); }, this);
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
        for (const QString& path : paths) m_rApp.OpenDocumentFile(path);
    });
}

void CMainFrame::ApplyLook(int look) {
    m_rApp.m_nAppLook = look;
    const bool classic = look == 210;
    QStyle* styleObject = QStyleFactory::create(classic ? "Windows" : "Fusion");
    if (!styleObject) styleObject = QStyleFactory::create("Fusion");
    QApplication::setStyle(styleObject);
    QApplication::setPalette(LookPalette(look));
    m_rApp.Profile().setValue("Workspace/ApplicationLook", look);
    if (QAction* action = Action(look)) action->setChecked(true);
}

void CMainFrame::SetModelFrame(CTovrixDoc* doc, CModelFrame* frame) {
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
        frame->m_fnRunCommand = [this](const QString& text) {
            if (m_pPaneView && m_wndOutput.IsRunEnabled()) m_pPaneView->RunCommand(text);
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
            m_rApp.OnHelp(57669, topic);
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
    m_pStepBox->clear();
    m_pStepBox->addItem(Str(10001));
    for (std::int64_t k = 0; k < count; ++k) m_pStepBox->addItem(QString::number(k));
    m_pStepBox->addItem(Str(10002));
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
    m_rApp.UpdateEditors();
    const bool running = !m_wndOutput.IsRunEnabled();
    const std::int64_t stepCount = m_pDoc ? m_pDoc->StepCount() : 0;
    const bool haveSteps = stepCount > 0;
    // The box holds "Begin", the listed steps, "End".
    if (stepCount != m_pStepBox->count() - 2) ListSteps(stepCount);
    if (QAction* a = Action(32849)) a->setEnabled(haveSteps);
    m_pStepBox->setEnabled(haveSteps);
    Action(32850)->setEnabled(haveSteps);
    Action(32848)->setEnabled(haveSteps && m_pDoc->DispState().m_nShownStep > 0);
    for (int id : {32790, 32791, 32792}) Action(id)->setEnabled(m_pDoc != nullptr);
    Action(32790)->setChecked(m_pDoc && m_pDoc->IsPaused());
    Action(32791)->setChecked(m_pDoc && m_pDoc->IsSkipRequested());
    Action(32792)->setChecked(m_pDoc && m_pDoc->IsBreakRequested());
    Action(32811)->setEnabled(m_pDoc && !running);
    if (QAction* a = Action(32795)) a->setEnabled(haveSteps);
    // Saving and the imports wait until no script changes the model.
    for (int id : {57603, 57604})
        if (QAction* a = Action(id)) a->setEnabled(m_pDoc && !running);
    // The result import needs elements.
    if (QAction* a = Action(32772)) a->setEnabled(m_pDoc && !running && m_pDoc->HasElements());
    // The information and section commands need elements; the section is checked while shown.
    const bool elements = m_pDoc && m_pDoc->HasElements();
    for (int id : {32783, 32784, 32785})
        if (QAction* a = Action(id)) a->setEnabled(elements);
    const bool section = elements && m_pDoc->m_dem.m_pAux && m_pDoc->m_dem.m_pAux->m_cSection != 0;
    if (QAction* a = Action(32785)) a->setChecked(section);
    if (QAction* a = Action(32786)) a->setEnabled(section);
    // The mesh and particle imports need a model without elements.
    for (int id : {32774, 32776, 32777, 32817})
        if (QAction* a = Action(id)) a->setEnabled(m_pDoc && !running && !m_pDoc->HasElements());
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
    if (!m_bCloseEnabled || !m_rApp.CloseAll()) {
        event->ignore();
        return;
    }
    m_rApp.SaveWorkspaceState();
    event->accept();
    if (m_fnClosed) m_fnClosed();
}
