// The command table: one row per command of the main window. A new command is a row here (and,
// when it needs more than a few lines, a function of its own beside the rows).
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QStatusBar>
#include <QWhatsThis>

#include "app/gui/commands/command_set.h"
#include "app/gui/document/tovrix_doc.h"
#include "app/gui/frame/command_ids.h"
#include "app/gui/frame/main_frame.h"
#include "app/gui/frame/shell.h"
#include "app/gui/gui_strings.h"
#include "app/gui/output_pane_view.h"
#include "app/gui/views/model_view.h"

namespace {

using Ctx = CCommandContext;

// The rules shared by several commands.
bool HaveDoc(const Ctx& c) {
    return c.Doc() != nullptr;
}
bool DocIdle(const Ctx& c) {
    return c.Doc() && !c.Running();
}
bool HaveSteps(const Ctx& c) {
    return c.Steps() > 0;
}
bool HaveElements(const Ctx& c) {
    return c.HasElements();
}
bool HaveSection(const Ctx& c) {
    return c.HasElements() && c.Doc()->m_dem.m_pAux && c.Doc()->m_dem.m_pAux->m_cSection != 0;
}

// A handler on the model view.
template <typename F>
std::function<void(Ctx&, bool)> OnView(F f) {
    return [f](Ctx& c, bool) {
        if (CModelView* view = c.View()) f(*view, c);
    };
}

// The mesh and particle imports: the file dialog, then the document's import (into a model
// without elements, while no script runs).
std::function<void(Ctx&, bool)> ImportMesh(int id, const char* filter) {
    return [id, filter = QString(filter)](Ctx& c, bool) {
        CTovrixDoc* doc = c.Doc();
        if (!doc || c.Running() || doc->HasElements()) return;
        QFileDialog dialog(nullptr);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(filter.split(";;"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        doc->OnImportMesh(id, dialog.selectedFiles().front());
    };
}
bool CanImportMesh(const Ctx& c) {
    return DocIdle(c) && !c.HasElements();
}

void ImportResult(Ctx& c, bool) {
    CTovrixDoc* doc = c.Doc();
    if (!doc) return;
    const QString path = QFileDialog::getOpenFileName(nullptr, QString(), doc->ResultFileName(),
                                                      "Universal Result Files (*.uvr);;All Files (*)");
    if (!path.isEmpty()) doc->OnImportResult(path);
}

void SaveAs(Ctx& c, bool) {
    const QString path = QFileDialog::getSaveFileName(&c.frame, QString(), QString(), "Tovrix Files (*.qvx)");
    if (!path.isEmpty()) c.shell.SaveDocument(QFileInfo(path).suffix().isEmpty() ? path + ".qvx" : path);
}

void Open(Ctx& c, bool) {
    const QString path = QFileDialog::getOpenFileName(&c.frame, QString(), QString(),
                                                      "Tovrix Files (*.qvx);;JavaScript Source Files (*.js)");
    if (!path.isEmpty()) c.shell.OpenDocumentFile(path);
}

std::vector<CommandRow> MakeTable() {
    using R = CommandRow;
    std::vector<R> rows = {
        // File. New, Open, Close and Exit replace or close windows, an editor's menu among them.
        {cmd::FileNew, [](Ctx& c, bool) { c.shell.OpenDocumentFile(QString()); }, nullptr, nullptr,
         R::Queued},
        {cmd::NewScript, [](Ctx& c, bool) { c.shell.NewScriptEditor(QString()); }},
        {cmd::FileOpen, Open, nullptr, nullptr, R::Queued},
        {cmd::FileClose, [](Ctx& c, bool) { c.shell.CloseDocument(); }, nullptr, nullptr, R::Queued},
        // Saving and the imports wait until no script changes the model.
        {cmd::FileSave, [](Ctx& c, bool) { c.shell.SaveDocument(QString()); }, DocIdle},
        {cmd::FileSaveAs, SaveAs, DocIdle},
        // The result import needs elements; the mesh imports a model without them.
        {cmd::ImportResult, ImportResult, [](const Ctx& c) { return DocIdle(c) && c.HasElements(); }},
        {cmd::ImportAnsysMesh,
         ImportMesh(cmd::ImportAnsysMesh,
                    "Ansys Mesh Files (*.qdat);;Ansys Mesh Files (Old version) (*.dat);;All Files (*)"),
         CanImportMesh},
        {cmd::ImportGmshMesh, ImportMesh(cmd::ImportGmshMesh, "Gmsh mesh Files (*.msh);;All Files (*)"),
         CanImportMesh},
        {cmd::ImportGidMesh, ImportMesh(cmd::ImportGidMesh, "GiD Mesh Files (*.msh);;All Files (*)"),
         CanImportMesh},
        {cmd::ImportParticles,
         ImportMesh(cmd::ImportParticles, "Particle File (*.dat);;Particle File (*.txt);;All Files (*)"),
         CanImportMesh},
        {cmd::Print, OnView([](CModelView& v, Ctx& c) { v.OnFilePrint(&c.frame.Printer()); })},
        {cmd::PrintPreview, OnView([](CModelView& v, Ctx& c) { v.OnFilePrintPreview(&c.frame.Printer()); })},
        {cmd::PrintSetup,
         [](Ctx& c, bool) {
             QPageSetupDialog dialog(&c.frame.Printer(), &c.frame);
             dialog.exec();
         }},
        {cmd::Exit, [](Ctx& c, bool) { c.frame.close(); }, nullptr, nullptr, R::Queued},

        // View. The information and section commands need elements; the section is checked while shown.
        {cmd::NodalInfo, OnView([](CModelView& v, Ctx&) { v.OnInfo(0); }), HaveElements},
        {cmd::ElemInfo, OnView([](CModelView& v, Ctx&) { v.OnInfo(2); }), HaveElements},
        {cmd::Section, OnView([](CModelView& v, Ctx&) { v.OnViewSection(); }), HaveElements, HaveSection,
         R::Checkable},
        {cmd::UndoSection, OnView([](CModelView& v, Ctx&) { v.OnUndoSection(); }), HaveSection},
        {cmd::Customize, [](Ctx& c, bool) { c.frame.OnViewCustomize(); }},
        // The check mark follows the bar.
        {cmd::StatusBar, [](Ctx& c, bool on) { c.frame.statusBar()->setVisible(on); }, nullptr,
         [](const Ctx& c) { return !c.frame.statusBar()->isHidden(); }, R::Checkable},
        {cmd::ResetLayout,
         [](Ctx& c, bool) {
             QMessageBox::information(&c.frame, gui::Str(57344), gui::Str(104));
             c.shell.AskResetWorkspace();
         }},
        {cmd::Windows, [](Ctx& c, bool) { c.frame.OnWindowManager(); }},
        {cmd::NextPane, [](Ctx& c, bool) { c.frame.NextPane(true); }},
        {cmd::PrevPane, [](Ctx& c, bool) { c.frame.NextPane(false); }},

        // View Results: the step commands need stored steps.
        {cmd::StepBack, [](Ctx& c, bool) { c.frame.OnStepBack(); },
         [](const Ctx& c) { return HaveSteps(c) && c.Doc()->DispState().m_nShownStep > 0; }},
        {cmd::StepBox, [](Ctx& c, bool) { c.frame.OnStepCommand(); }, HaveSteps},
        {cmd::StepNext, [](Ctx& c, bool) { c.frame.OnStepNext(); }, HaveSteps},

        // Task: pause, skip and break are checked while asked for; a script runs while none does.
        {cmd::PauseContinue,
         [](Ctx& c, bool) {
             if (c.Doc()) c.Doc()->OnPauseContinue();
         },
         HaveDoc, [](const Ctx& c) { return c.Doc() && c.Doc()->IsPaused(); }, R::Checkable},
        {cmd::JumpNext,
         [](Ctx& c, bool) {
             if (c.Doc()) c.Doc()->OnJumpNext();
         },
         HaveDoc, [](const Ctx& c) { return c.Doc() && c.Doc()->IsSkipRequested(); }, R::Checkable},
        {cmd::CancelTask,
         [](Ctx& c, bool) {
             if (c.Doc()) c.Doc()->OnCancelTask();
         },
         HaveDoc, [](const Ctx& c) { return c.Doc() && c.Doc()->IsBreakRequested(); }, R::Checkable},
        {cmd::RunScript, [](Ctx& c, bool) { c.frame.OnRunScript(); }, DocIdle},

        // Tools.
        {cmd::Options, [](Ctx& c, bool) { c.shell.OnOptions(); }},
        {cmd::ResultVideo, OnView([](CModelView& v, Ctx&) { v.OnMakeResultVideo(); }), HaveSteps},
        {cmd::Screenshot, OnView([](CModelView& v, Ctx&) { v.OnToolsScreen(); })},
        {cmd::Plugins, [](Ctx& c, bool) { c.frame.OnPluginsMenu(); }},

        // Help and language.
        {cmd::Language, [](Ctx& c, bool) { c.shell.OnLanguageDialog(); }},
        {cmd::About, [](Ctx& c, bool) { c.shell.OnAppAbout(); }},
        {cmd::ContextHelp, [](Ctx&, bool) { QWhatsThis::enterWhatsThisMode(); }},
    };
    for (int id : {cmd::HelpContents, cmd::HelpIndex, cmd::HelpSearch, cmd::HelpTopics, cmd::Help})
        rows.push_back({id, [id](Ctx& c, bool) { c.shell.OnHelp(id, QString()); }});
    // The application looks: one checked at a time.
    for (int id = cmd::LookFirst; id <= cmd::LookLast; ++id)
        rows.push_back({id, [id](Ctx& c, bool) { c.frame.ApplyLook(id); }, nullptr,
                        [id](const Ctx& c) { return c.shell.AppLook() == id; }, R::Checkable});
    return rows;
}

}  // namespace

const std::vector<CommandRow>& CommandTable() {
    static const std::vector<CommandRow> table = MakeTable();
    return table;
}
