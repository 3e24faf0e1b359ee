#include "app/gui/tovrix_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/gui/commands/command_set.h"
#include "app/gui/document/tovrix_doc.h"
#include "app/gui/frame/main_frame.h"
#include "app/gui/gui_strings.h"
#include "app/gui/input_dialogs.h"
#include "app/gui/output_pane_view.h"
#include "app/gui/qt_channel.h"
#include "app/gui/script_editor.h"
#include "app/gui/ui_records.h"
#include "app/gui/views/disp_view.h"
#include "app/gui/views/model_frame.h"
#include "app/gui/views/model_view.h"
#include "app/gui/views/model_view_selection.h"
#include "app/gui/views/script_view_port.h"
#include "bindings/kit/binding_kit.h"
#include "platform/program_path.h"
#include "platform/utf.h"
#include "runtime/document/document_file.h"
#include "runtime/document/output_window.h"
#include "runtime/document/qarn_process.h"
#include "runtime/document/result_server.h"
#include "runtime/document/temp_folders.h"
#include "runtime/model/model.h"
#include "scripthost/script_error.h"

using gui::Str;

namespace {

// A document's path as the bytes the file system takes: a name that is not UTF-8 travels in the
// QString as lone surrogates (tovrix::BytesToUtf16) and comes back as its bytes; made absolute as
// the console makes it.
std::string PathBytes(const QString& path) {
    const std::string bytes = tovrix::Utf16ToBytes(path.toStdU16String());
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(bytes, error);
    return error ? bytes : absolute.string();
}

QString PathText(const std::string& bytes) {
    return QString::fromStdU16String(tovrix::BytesToUtf16(bytes));
}

constexpr int kRecentFiles = 6;

// A script's file dialog, on the GUI thread while the engine waits: the filter's
// "Name (*.a)|*.a|...||" pairs become name filters; an open dialog wants an existing file, a save
// dialog asks before it overwrites one.
bool ScriptFileDialog(const bkit::PathChoice& choice, const std::string& initial, std::string& path) {
    QStringList names;
    const QStringList pieces = QString::fromUtf8(choice.filter ? choice.filter : "").split('|');
    for (int k = 0; k + 1 < pieces.size(); k += 2)
        if (!pieces[k].isEmpty()) names << pieces[k];
    QString chosen;
    gui::RunOnGuiThread([&] {
        QFileDialog dialog(nullptr);
        dialog.setAcceptMode(choice.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(choice.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!names.isEmpty()) dialog.setNameFilters(names);
        if (choice.extension && *choice.extension)
            dialog.setDefaultSuffix(QString::fromUtf8(choice.extension));
        if (!initial.empty()) dialog.selectFile(QString::fromStdString(initial));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().front();
    });
    path = chosen.toStdString();
    return !chosen.isEmpty();
}

// The "Video Settings" dialog of a script's recording, preset to fps; the engine waits.
bool ScriptFrameRateDialog(double& fps) {
    bool accepted = false;
    gui::RunOnGuiThread([&] {
        gui::CDlgVideoSettings dialog(nullptr, true);
        dialog.m_dFrameRate = fps;
        if (dialog.exec() == QDialog::Accepted) {
            fps = dialog.m_dFrameRate;
            accepted = true;
        }
    });
    return accepted;
}

}  // namespace

CTovrixApp::CTovrixApp() {
    m_fnAskYesNo = [this](const QString& text) {
        return QMessageBox::question(m_pMainFrame.get(), Str(57344), text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    m_fnAskSave = [this](const QString& name) {
        const auto answer =
            QMessageBox::question(m_pMainFrame.get(), Str(57344),
                                  (gui::Language() == 1 ? QString::fromUtf8("是否保存对%1的更改？")
                                                        : QString("Save changes to %1?"))
                                      .arg(name),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        return answer == QMessageBox::Yes ? 0 : answer == QMessageBox::No ? 1 : 2;
    };
    m_fnMessage = [this](const QString& text) { QMessageBox::warning(m_pMainFrame.get(), Str(57344), text); };
}

CTovrixApp::~CTovrixApp() {
    CloseDocumentNow();
    // The editors go with the program (their questions were asked when the main window closed).
    CloseEditorsNow();
    m_pMainFrame.reset();
    if (m_pQtTranslator) QCoreApplication::removeTranslator(m_pQtTranslator.get());
}

bool CTovrixApp::InitInstance(const QStringList& args) {
    // Numbers stay locale-independent after Qt has set the locale.
    std::setlocale(LC_NUMERIC, "C");

    // 1. The profile: an INI file under $XDG_CONFIG_HOME/Qarnworks/.
    m_pProfile =
        std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
    m_astrRecentFiles = m_pProfile->value("Recent File List/Files").toStringList().mid(0, kRecentFiles);

    // 2.-3. The language, fixed for the run.
    const int langId = m_pProfile->value("UiSettings/LangID", 0).toInt();
    int language = 0;
    if (langId == 2052)
        language = 1;
    else if (langId == 0 && QLocale::system().language() == QLocale::Chinese)
        language = 1;
    gui::SetLanguage(language);
    // Qt's own texts in the same language: its Chinese translations (Debian's
    // qt6-translations-l10n), where they are installed.
    if (language == 1 && !m_pQtTranslator) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
            QCoreApplication::installTranslator(translator.get()))
            m_pQtTranslator = std::move(translator);
    }

    // 4. The script font, stored as a QFont string.
    const QString fontText = m_pProfile->value("ScriptView/FontType").toString();
    m_fontScript = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!fontText.isEmpty()) m_fontScript.fromString(fontText);

    // 14. The UI modules beside the program.
    if (m_strModuleFolder.empty()) m_strModuleFolder = tovrix::ProgramFolder();
    m_oUiModules.Load(m_strModuleFolder,
                      [this](const std::string& text) { m_fnMessage(QString::fromStdString(text)); });

    // Stale temporary folders of documents that no running instance holds.
    RemoveStaleTempFolders("QVX");

    // 15. The main frame.
    m_nAppLook = m_pProfile->value("Workspace/ApplicationLook", 218).toInt();
    m_pMainFrame = std::make_unique<CMainFrame>(*this);
    // The commands on the frame's actions (children of the frame: they go with it).
    new CCommandSet(*this, *m_pMainFrame);
    m_pMainFrame->Pane().m_iLanguage = language;
    if (m_pProfile->contains("Workspace/State"))
        m_pMainFrame->restoreState(m_pProfile->value("Workspace/State").toByteArray());
    m_oUiModules.NotifyAll(gui::UIN_FRAME_CREATED, nullptr, m_pMainFrame.get());

    // 17. The start page with the multisample probe for the model views, modal: start-up goes on
    // once it has closed (by itself after 6 s, or by a click or a key).
    if (m_bStartPage) {
        m_oMsFormats = gui::ProbeMultisample();
        CModelView::s_iSamples = m_oMsFormats.Best();
        gui::CDlgCover cover(m_pMainFrame.get());
        cover.m_oFormats = m_oMsFormats;
        cover.m_strStartText = StartText();
        cover.exec();
    }

    // 18. The working folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString workDir = m_pProfile->value("System/WorkDir", documents).toString();
    if (!workDir.isEmpty() && QDir(workDir).exists()) QDir::setCurrent(workDir);

    // 20. The command line: a document path, or a new document.
    const QString path = args.isEmpty() ? QString() : args.front();
    if (path.endsWith(".js", Qt::CaseInsensitive)) {
        // A script opens in the editor beside a new model.
        if (!OpenDocumentFile(QString())) return false;
        NewScriptEditor(path);
    } else if (!OpenDocumentFile(path)) {
        // A document named here that cannot be opened (missing, unreadable, held by another run)
        // has said why; start-up ends.
        return false;
    }

    // 21. The window's last size and place; the first time four fifths of the screen, centred,
    // then maximised where a window manager does it.
    if (m_pProfile->contains("Workspace/Geometry") &&
        m_pMainFrame->restoreGeometry(m_pProfile->value("Workspace/Geometry").toByteArray())) {
        m_pMainFrame->show();
    } else {
        if (const QScreen* screen = m_pMainFrame->screen()) {
            const QRect area = screen->availableGeometry();
            const QSize size(area.width() * 4 / 5, area.height() * 4 / 5);
            m_pMainFrame->setGeometry(QRect(area.topLeft() + QPoint((area.width() - size.width()) / 2,
                                                                    (area.height() - size.height()) / 2),
                                            size));
        }
        m_pMainFrame->showMaximized();
    }
    return true;
}

QString CTovrixApp::StartText() const {
    // A marquee scrolling up: the program's description and version, each UI module's
    // description, then the closing line of the system's modules.
    QString text = "<marquee scrollamount=\"1.5\" direction=\"up\" height=\"40\">\n";
    text += "Tovrix " + m_strVersion + "<br>\n";
    for (const auto& [id, module] : m_oUiModules.Modules())
        if (!module.m_strDescription.empty())
            text += QString::fromStdString(module.m_strDescription) + "<br>\n";
    for (const char* module : {"Pellun", "Odrel", "Vistal"})
        text += QString(module) + " " + m_strVersion + "<br>";
    text += "</marquee>";
    return text;
}

void CTovrixApp::AddRecentFile(const QString& path) {
    m_astrRecentFiles.removeAll(path);
    m_astrRecentFiles.prepend(path);
    while (m_astrRecentFiles.size() > kRecentFiles) m_astrRecentFiles.removeLast();
    m_pProfile->setValue("Recent File List/Files", m_astrRecentFiles);
}

CTovrixDoc* CTovrixApp::OpenDocumentFile(const QString& path) {
    if (path.endsWith(".js", Qt::CaseInsensitive)) {
        NewScriptEditor(path);
        return m_pDoc.get();
    }
    if (m_pDoc) {
        if (!path.isEmpty() && path.compare(PathText(m_pDoc->GetDocPath()), Qt::CaseInsensitive) == 0)
            return m_pDoc.get();
    }
    // A document that another run holds open is refused before the open one is closed.
    auto lock = std::make_unique<CDocumentLock>();
    if (!path.isEmpty()) {
        std::string why;
        if (!lock->Take(PathBytes(path), gui::Language(), why)) {
            m_fnMessage(QString::fromStdString(why));
            return nullptr;
        }
        if (!why.empty()) m_fnMessage(QString::fromStdString(why));  // opened without the lock
    }
    // Every editor and the old model are asked first; a cancel anywhere keeps them all.
    if (!CloseAll()) return nullptr;

    CMainFrame& frame = *m_pMainFrame;
    auto doc = std::make_unique<CTovrixDoc>();
    CTovrixDoc* d = doc.get();
    d->SetRunControl(&frame.Pane());
    auto* modelFrame = new CModelFrame(d, &frame);
    CDispCtrl& tree = modelFrame->Tree()->GetDispCtrl();
    tree.SetLanguage(gui::Language());
    tree.FillWnd();
    tree.SetChannel(frame.Channel());
    frame.Channel()->m_fnAfter = [modelFrame] { modelFrame->Tree()->Refresh(); };
    modelFrame->Tree()->SetDocument(d);
    // Code 9 to every UI module after each drawing, the view's context still current.
    modelFrame->ModelView()->m_fnDrawn = [this, d, view = modelFrame->ModelView()] {
        m_oUiModules.NotifyAll(gui::UIN_VIEW_DRAWN, d, view);
    };

    d->m_oCommon.m_iLanguage = gui::Language();
    d->m_oCommon.m_pDispCtrl = &tree;
    d->m_oCommon.m_pModelView = modelFrame->ModelView();
    d->m_oCommon.m_pScriptView = new CScriptViewPort(modelFrame->ModelView());  // owned by the view
    d->m_fnRaiseScriptError = [](const std::string& text) { ThrowException(text); };
    d->m_fnMessageBox = [this](const std::string& text, const std::string& caption, int buttons) {
        auto show = [this, text, caption, buttons] {
            const QString title = caption.empty() ? Str(57344) : QString::fromStdString(caption);
            QMessageBox::StandardButtons set = QMessageBox::Ok;
            if (buttons == tovrix::MB_OKCANCEL) set = QMessageBox::Ok | QMessageBox::Cancel;
            if (buttons == tovrix::MB_YESNO) set = QMessageBox::Yes | QMessageBox::No;
            if (buttons == tovrix::MB_YESNOCANCEL)
                set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            const int answer =
                QMessageBox::information(m_pMainFrame.get(), title, QString::fromStdString(text), set);
            switch (answer) {
                case QMessageBox::Cancel:
                    return static_cast<int>(tovrix::ID_CANCEL);
                case QMessageBox::Yes:
                    return static_cast<int>(tovrix::ID_YES);
                case QMessageBox::No:
                    return static_cast<int>(tovrix::ID_NO);
                default:
                    return static_cast<int>(tovrix::ID_OK);
            }
        };
        if (gui::OnGuiThread()) return show();
        if (DemV::ModelLockDepth() > 0) {
            // Never wait for the GUI under a model lock: the box is shown later.
            gui::PostToGuiThread([show] { show(); });
            return tovrix::DefaultMessageAnswer(buttons);
        }
        int answer = tovrix::DefaultMessageAnswer(buttons);
        gui::RunOnGuiThread([&] { answer = show(); });
        return answer;
    };
    d->MakeCurrent();
    std::string tail;
    bool emptyFile = false;
    if (!path.isEmpty()) {
        // The document stream as the console reads it; a file that cannot be read leaves no
        // document (the reader has said why). An empty file is not read: an empty model.
        const std::string file = PathBytes(path);
        std::error_code error;
        emptyFile = std::filesystem::is_regular_file(file, error) &&
                    std::filesystem::file_size(file, error) == 0 && !error;
        if (!emptyFile && ::OpenDocumentFile(*d, file, tail) != 0) {
            delete modelFrame;
            return nullptr;
        }
        d->SetPathName(file);
    }
    frame.SetModelFrame(d, modelFrame);
    m_pDoc = std::move(doc);
    m_pDocLock = std::move(lock);
    if (path.isEmpty()) {
        m_oUiModules.NotifyAll(gui::UIN_NEW_DOC, d, nullptr);
    } else {
        d->OnModelChanged();
        if (!emptyFile) {
            std::istringstream records(tail);
            const gui::UiRecordsRead read = gui::ReadUiRecords(records, m_oUiModules, d, d->m_aKeptUiRecords);
            if (read.m_bShortRead) {
                m_fnMessage("Error reading UI data.");
            } else if (read.m_iVersion != 0) {
                m_fnMessage(Str(106));
            } else {
                char text[96];
                std::snprintf(text, sizeof text, "%d elements, %d nodes readin.\n",
                              static_cast<int>(d->m_dem.m_aElems.size()),
                              static_cast<int>(d->m_dem.m_aNodes.size()));
                OutputTextWnd(text);
            }
        }
        m_oUiModules.NotifyAll(gui::UIN_DOC_OPENED, d, nullptr);
        AddRecentFile(PathText(d->GetDocPath()));
    }

    // The plug-ins in their fixed order, then the engine.
    d->Session().LoadPlugins(*d, m_strModuleFolder, [this](const std::string& text) {
        m_fnMessage(Str(133));
        OutputTextWnd(Str(133).toStdString() + " File name: " + text + "\n");
    });
    // The meshing plug-in's open-file dialog runs on the GUI thread; the engine waits.
    for (const auto& plugin : d->Session().Plugins().Plugins())
        if (auto set = reinterpret_cast<void (*)(bool (*)(const char*, const char*, std::string&))>(
                plugin->m_lib.Symbol("Retiva_SetFileDialog")))
            set([](const char* extension, const char* filter, std::string& path) {
                // "Name (*.a)|*.a|...||" becomes "Name (*.a);;...".
                QStringList names;
                const QStringList pieces = QString::fromUtf8(filter).split('|');
                for (int k = 0; k + 1 < pieces.size(); k += 2)
                    if (!pieces[k].isEmpty()) names << pieces[k];
                QString chosen;
                gui::RunOnGuiThread([&] {
                    QFileDialog dialog(nullptr);
                    dialog.setFileMode(QFileDialog::ExistingFile);
                    dialog.setNameFilters(names);
                    dialog.setDefaultSuffix(QString::fromUtf8(extension));
                    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                        chosen = dialog.selectedFiles().front();
                });
                path = chosen.toStdString();
                return !chosen.isEmpty();
            });
    // The plug-ins' script file dialogs (PickFile, doc.ReadPar, result.import, ...) likewise.
    for (const auto& plugin : d->Session().Plugins().Plugins())
        if (auto set =
                reinterpret_cast<void (*)(bkit::FileDialogFn)>(plugin->m_lib.Symbol("Bkit_SetFileDialog")))
            set(&ScriptFileDialog);
    for (const auto& plugin : d->Session().Plugins().Plugins())
        if (auto set = reinterpret_cast<void (*)(bkit::FrameRateDialogFn)>(
                plugin->m_lib.Symbol("Bkit_SetFrameRateDialog")))
            set(&ScriptFrameRateDialog);
    modelFrame->ModelView()->UpdateLogos(d->Session().Logos());
    modelFrame->ModelView()->OnInitialUpdate();
    d->Session().StartEngine(*d, frame.Pane());
    m_oUiModules.NotifyAll(gui::UIN_DOC_READY, d, nullptr);
    d->RebuildGroupTree();
    if (!path.isEmpty()) {
        // The engine registers the plug-ins' variables first; what it asks of the GUI meanwhile
        // (output, message boxes) is handled.
        while (!frame.Pane().WaitIdle(5)) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ImportResultPairBeside(*d, d->GetDocPath());
        if (d->DispState().m_iResultSource == 1 && d->StepCount() > 0) d->ShowImportedSteps();
    }
    QCoreApplication::processEvents();  // codes the start posted
    d->SetModifiedFlag(false);
    d->SetTitle(QString());
    return d;
}

bool CTovrixApp::SaveDocument(const QString& pathIn) {
    if (!m_pDoc || !m_pMainFrame->Pane().IsRunEnabled()) return false;  // not while a script runs
    QString path = pathIn.isEmpty() ? PathText(m_pDoc->GetDocPath()) : pathIn;
    if (path.isEmpty()) {
        path = QFileDialog::getSaveFileName(m_pMainFrame.get(), QString(), QString(), "Tovrix Files (*.qvx)");
        if (path.isEmpty()) return false;
        if (QFileInfo(path).suffix().isEmpty()) path += ".qvx";
    }
    const std::string file = PathBytes(path);
    // Saved under another name: that document must not be open in another run.
    std::unique_ptr<CDocumentLock> lock;
    if (file != m_pDoc->GetDocPath()) {
        lock = std::make_unique<CDocumentLock>();
        std::string why;
        if (!lock->Take(file, gui::Language(), why)) {
            m_fnMessage(QString::fromStdString(why));
            return false;
        }
        if (!why.empty()) m_fnMessage(QString::fromStdString(why));  // saved without the lock
    }
    std::ostringstream records;
    gui::WriteUiRecords(records, m_pDoc->m_aKeptUiRecords, m_oUiModules, m_pDoc.get());
    if (!::SaveDocumentFile(*m_pDoc, file, records.str())) return false;
    if (lock) m_pDocLock = std::move(lock);
    if (m_pDocLock) m_pDocLock->HoldDocumentAgain();  // the saved file is a new one
    // The results went along with the document (SaveDocumentFile): an untitled model's pair and
    // the steps of a new solve are moved beside it, a pair that belongs to another document is
    // copied.
    m_pDoc->SetPathName(file);
    m_pDoc->SetTitle(QString());
    m_pDoc->SetModifiedFlag(false);
    AddRecentFile(PathText(file));
    return true;
}

bool CTovrixApp::CloseAll() {
    if (!QueryCloseEditors() || !CloseDocument()) return false;
    CloseEditorsNow();
    return true;
}

bool CTovrixApp::QueryCloseEditors() {
    for (const QPointer<gui::CScriptEditor>& editor : m_aEditors)
        if (editor && !editor->QuerySave()) return false;
    return true;
}

void CTovrixApp::CloseEditorsNow() {
    const std::vector<QPointer<gui::CScriptEditor>> editors = m_aEditors;
    for (const QPointer<gui::CScriptEditor>& editor : editors)
        if (editor) editor->CloseAnswered();
    m_aEditors.clear();
}

bool CTovrixApp::CloseDocument() {
    if (!m_pDoc) return true;
    // A selection sheet waits in a loop of its own below this call, over the document's view, and
    // a script may wait for the sheet: the document goes only after the sheet has closed.
    if (gui::CSelectionSheet::Running() > 0) {
        m_fnMessage(gui::Language() == 1
                        ? QString::fromUtf8("选择页面仍然打开：请先完成或取消它，再关闭模型。")
                        : QString("The selection page is still open: finish or cancel it before the model is "
                                  "closed."));
        return false;
    }
    if (CQarnProcess::IsChildRunning() &&
        !m_fnAskYesNo("The calculation is running. Do you want to force the program to terminate?"))
        return false;
    if (!m_pMainFrame->Pane().IsRunEnabled()) {
        if (!m_fnAskYesNo(Str(105))) return false;
        // Forced: the script is broken first, so the document can be saved before it goes.
        BreakScript();
    }
    if (m_pDoc->IsModified()) {
        const QString path = QString::fromStdString(m_pDoc->GetDocPath());
        // A model without a file is named by its title (an import's file title, else "Untitled").
        const int answer = m_fnAskSave(path.isEmpty() ? m_pDoc->Title() : QFileInfo(path).fileName());
        if (answer == 2) return false;
        // A save that fails or is cancelled keeps the document open.
        if (answer == 0 && !SaveDocument()) return false;
    }
    CloseDocumentNow();
    return true;
}

void CTovrixApp::BreakScript() {
    CJsOutputWnd& pane = m_pMainFrame->Pane();
    // Break a running (or paused) script and wait for the engine while the GUI keeps handling
    // what the engine asks of it (output, waited notifications, message boxes).
    if (!pane.IsRunEnabled() || m_pDoc->IsPaused()) {
        m_pDoc->m_iRunFlags.fetch_and(~tovrix::RUNFLAG_SKIP);
        // As Cancel Task: the break, and the end of a pause, which gives back the run button a
        // pause held while no command ran (no command would enable it again).
        m_pDoc->OnCancelTask();
        m_pDoc->m_hResumeEvent.Set();
        while (!pane.WaitIdle(5)) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

void CTovrixApp::CloseDocumentNow() {
    if (!m_pDoc) return;
    CMainFrame& frame = *m_pMainFrame;
    BreakScript();
    m_pDoc->Session().Close();
    QCoreApplication::processEvents();  // codes the engine posted before it stopped
    frame.PaneView()->Drain();
    m_oUiModules.NotifyAll(gui::UIN_DOC_CLOSING, m_pDoc.get(), nullptr);
    CModelFrame* modelFrame = frame.ModelFrame();
    if (modelFrame) modelFrame->Tree()->GetDispCtrl().SetChannel(nullptr);
    frame.Channel()->m_fnAfter = nullptr;
    m_pDoc->m_oCommon.m_pDispCtrl = nullptr;
    m_pDoc->m_oCommon.m_pModelView = nullptr;
    m_pDoc->m_oCommon.m_pScriptView = nullptr;
    frame.SetModelFrame(nullptr, nullptr);
    m_pDoc.reset();
    m_pDocLock.reset();
    // No document's name stays in the title.
    frame.setWindowTitle(Str(57344));
}

void CTovrixApp::OnLanguage(const QString& selection) {
    int id = m_pProfile->value("UiSettings/LangID", 0).toInt();
    if (selection == "Default")
        id = 0;
    else if (selection == "English(US)")
        id = 1033;
    else if (selection == "Chinese(Simplified)")
        id = 2052;
    m_pProfile->setValue("UiSettings/LangID", id);
    m_fnMessage(Str(104));
    m_bResetWorkspace = true;
}

void CTovrixApp::SaveWorkspaceState() {
    if (!m_pMainFrame) return;
    m_pProfile->setValue("Workspace/State", m_pMainFrame->saveState());
    m_pProfile->setValue("Workspace/Geometry", m_pMainFrame->saveGeometry());
    m_pProfile->setValue("Workspace/ApplicationLook", m_nAppLook);
    if (m_bResetWorkspace) m_pProfile->remove("Workspace");
    m_pProfile->sync();
}
