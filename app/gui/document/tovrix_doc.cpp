/*
 * Joins the document base class to the GUI: most overrides do the base work and then emit a signal
 * on the notifier, through which windows learn of changes. Result display turns on
 * m_oDisp.m_iResultSource: 0 reads the frames of an open stream, 1 reads the result store, whose
 * fields are read under m_csResult. Imports pick the source, then announce the new steps and show
 * the newest through ShowStep. Pause, skip and cancel are bits in the atomic m_iRunFlags, paired
 * with m_hResumeEvent, which releases a paused run.
 */
#include "app/gui/document/tovrix_doc.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>

#include "app/gui/gui_strings.h"
#include "runtime/document/output_window.h"
#include "runtime/document/result_server.h"
#include "runtime/document/var_set.h"
#include "scripthost/output_pane.h"

// The base gets a raw pointer to the display part, while m_pDisplay keeps ownership; the
// destructor therefore has to take that pointer back.
CTovrixDoc::CTovrixDoc() : m_pDisplay(std::make_unique<CDocDisplay>(*this)) {
    // A new shell document shows results from its result store.
    m_oDisp.m_iResultSource = 1;
    SetDisplayPart(m_pDisplay.get());
}

// The order matters. The session closes while the notifier and display part still exist, closing()
// then makes the views let go of the buffers, and the base's pointer is cleared last. Members are
// destroyed before the base destructor runs, so the base would otherwise hold a dangling display
// pointer.
CTovrixDoc::~CTovrixDoc() {
    m_oSession.Close();
    emit m_oNotifier.closing();
    SetDisplayPart(nullptr);
}

void CTovrixDoc::UpdateAllViews(int hint) {
    CKorvanDoc::UpdateAllViews(hint);
}

void CTovrixDoc::OnModelChanged() {
    RebuildGroupTree();
    CKorvanDoc::OnModelChanged();
    SetModifiedFlag();
    emit m_oNotifier.modelChanged();
}

void CTovrixDoc::OnSelectionChanged(const std::uint8_t* colour) {
    CKorvanDoc::OnSelectionChanged(colour);
    SetModifiedFlag();
    emit m_oNotifier.selectionChanged();
}

// Called on the engine thread, so the signal is queued to the notifier's thread instead of being
// emitted here. The notifier is also the context object: Qt drops a call still queued when it is
// destroyed, so the captured this is not used after that.
void CTovrixDoc::RunFlagsCleared() {
    QMetaObject::invokeMethod(
        &m_oNotifier, [this] { emit m_oNotifier.runFlagsChanged(); }, Qt::QueuedConnection);
}

void CTovrixDoc::OnCalcDone() {
    CKorvanDoc::OnCalcDone();
    emit m_oNotifier.runFlagsChanged();
}

void CTovrixDoc::FitView() {
    CKorvanDoc::FitView();
}

void CTovrixDoc::GenResultPrims(bool fromFile) {
    GenResultPrimsAndRedraw(fromFile);
}

void CTovrixDoc::RegenShownPrims() {
    CKorvanDoc::RegenShownPrims();
    emit m_oNotifier.displayChanged();
}

void CTovrixDoc::RefreshFromResultStore() {
    UniRst::CUniResultSvr* server = m_pResultSvr;
    if (!server || server->GetStepCount() == 0) {
        m_pDisplay->GenDynResultPrim(false, true);
        return;
    }
    // The snapshot queue holds the newest steps. With newest step 9 and 4 snapshots, steps 6 to 9
    // pass (greater than 5), while step 5 has to come from the file.
    auto inMemory = [&] {
        return m_oDisp.m_nShownStep >
               server->GetNewestStep() - static_cast<std::int64_t>(server->GetSnapshotCount());
    };
    // A step of the file was read back when it was chosen (SetCurDrawingStep).
    {
        // One lock spans the test and the generation, so another holder of m_csResult cannot
        // change the store between them. A step that is neither in memory nor backed by an open
        // file leaves the buffers as they are.
        std::lock_guard lock(server->m_csResult);
        if (inMemory())
            m_pDisplay->GenPrimRst(true);
        else if (server->IsFileOpen())
            m_pDisplay->GenPrimUvr(true);
    }
    CKorvanDoc::UpdateAllViews(0);
}

void CTovrixDoc::ShowResultChange() {
    if (m_oDisp.m_iResultSource == 1) return RefreshFromResultStore();
    if (m_oDisp.m_iResultSource != 0) return;
    if (m_dem.m_pMsrFile) {
        SetDynResult(static_cast<std::uint64_t>(m_oDisp.m_nShownStep), m_oDisp.m_iShownVar,
                     m_oDisp.m_bHideExcavated, false, 1);
        CKorvanDoc::UpdateAllViews(0);
    } else {
        m_pDisplay->GenDynResultPrim(false, true);
    }
}

void CTovrixDoc::UpdateStepCombo(std::int64_t step) {
    // A step shown as it is published: the step list and its controls follow the count at once.
    emit m_oNotifier.stepsChanged();
    emit m_oNotifier.stepShown(step);
}

// Flips the low bit of m_bShow; an index out of range is ignored. Nothing is redrawn or signalled
// here, so the caller has to do that.
void CTovrixDoc::ToggleGroup(int group) {
    DemV::CModelWriteLock lock(m_dem);
    if (group >= 0 && static_cast<std::size_t>(group) < m_dem.m_aGroups.size())
        m_dem.m_aGroups[static_cast<std::size_t>(group)].m_bShow ^= 1;
}

void CTovrixDoc::ToggleTag(int tag) {
    DemV::CModelWriteLock lock(m_dem);
    if (m_dem.m_pTags && tag >= 0 && static_cast<std::size_t>(tag) < m_dem.m_pTags->size())
        (*m_dem.m_pTags)[static_cast<std::size_t>(tag)].m_bShow ^= 1;
}

// The packed colour has red in the low byte: 0x00804020 gives red 32, green 64, blue 128.
// SetGroupColor packs in the same order and drops alpha.
QColor CTovrixDoc::GroupColor(int group) const {
    const std::uint32_t c = GroupDisplayColor(group);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                  static_cast<int>(c >> 16 & 0xFF));
}

void CTovrixDoc::SetGroupColor(int group, const QColor& colour) {
    SetGroupUserColor(group, static_cast<std::uint32_t>(colour.red()) |
                                 static_cast<std::uint32_t>(colour.green()) << 8 |
                                 static_cast<std::uint32_t>(colour.blue()) << 16);
}

void CTovrixDoc::SetModelColour(int colourMode, std::uint32_t colour, int transparency, bool fractures) {
    m_iColorMode = colourMode;
    m_crUniform = colour;
    // The dialog's choice 3 is stored as 8; other values are stored unchanged, so the test for 1
    // below still matches the dialog's numbering.
    m_iTransparency = transparency == 3 ? 8 : transparency;
    if (m_iTransparency == 1) {
        // Semitransparent (fast) blends onto the background: a black one.
        QSettings profile(QSettings::IniFormat, QSettings::UserScope, "Qarnworks", "Tovrix");
        // A missing entry reads as 0, which is already black, so nothing is written or signalled
        // then. The value is stored before the signal because listeners read it back.
        if (profile.value("ModelView/BackColor", 0).toUInt() != 0) {
            profile.setValue("ModelView/BackColor", 0);
            profile.sync();
            emit m_oNotifier.backColourChanged();
        }
    }
    // Compared before the member is overwritten; the primitives are generated anew just when the
    // fracture setting really changed.
    const bool fracturesChanged = fractures != m_bShowFractures;
    m_bShowFractures = fractures;
    ApplyDisplaySettings();
    if (fracturesChanged) {
        if (m_dem.m_pMsrFile) {
            SetDynResult(static_cast<std::uint64_t>(m_oDisp.m_nShownStep), m_oDisp.m_iShownVar,
                         m_oDisp.m_bHideExcavated, true, 1);
        } else {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            GenPrim(false);
            QApplication::restoreOverrideCursor();
        }
    }
    RebuildGroupTree();
    SetModifiedFlag();
    CKorvanDoc::UpdateAllViews(0);
}

// Gives 0 when the current source has nothing open. It takes m_csResult itself, so a caller must
// not already hold that lock unless the mutex allows re-entry.
std::int64_t CTovrixDoc::StepCount() const {
    if (m_oDisp.m_iResultSource == 1 && m_pResultSvr) {
        std::lock_guard lock(m_pResultSvr->m_csResult);
        return m_pResultSvr->m_nStepCount;
    }
    // The frames of an open result stream.
    if (m_oDisp.m_iResultSource == 0 && m_dem.m_pMsrFile)
        return static_cast<std::int64_t>(m_dem.m_nMsrFrames);
    return 0;
}

// Clamps the step to the stored range: with 10 steps, 12 shows step 9 and -3 shows step 0. The
// early return for an empty source keeps count - 1 from becoming -1.
void CTovrixDoc::ShowStep(std::int64_t step) {
    const std::int64_t count = StepCount();
    if (count <= 0) return;
    if (step < 0) step = 0;
    if (step > count - 1) step = count - 1;
    UpdateStepCombo(step);
    if (m_oDisp.m_iResultSource == 1 && m_pResultSvr) {
        m_pResultSvr->SetCurDrawingStep(step);
        emit m_oNotifier.resultsChanged();
    } else if (m_oDisp.m_iResultSource == 0) {
        SetDynResultEx(static_cast<std::uint64_t>(step), m_oDisp.m_iShownVar, false, false, 0, nullptr);
        CKorvanDoc::UpdateAllViews(0);
    }
}

// The word is loaded once so that both bits come from the same moment. BREAK with SKIP means jump
// to the next task; BREAK alone means cancel.
bool CTovrixDoc::IsSkipRequested() const {
    const int flags = m_iRunFlags.load();
    return (flags & tovrix::RUNFLAG_BREAK) && (flags & tovrix::RUNFLAG_SKIP);
}

bool CTovrixDoc::IsBreakRequested() const {
    const int flags = m_iRunFlags.load();
    return (flags & tovrix::RUNFLAG_BREAK) && !(flags & tovrix::RUNFLAG_SKIP);
}

void CTovrixDoc::ResumeFromPause() {
    // The bit is cleared before the event is set, so a woken thread does not still find itself
    // paused.
    m_iRunFlags.fetch_and(~tovrix::RUNFLAG_PAUSED);
    m_hResumeEvent.Set();
    ReleaseRunButton();
}

// Enables the run button again just when the pause itself disabled it. If a command was running at
// the time, the button was already off and is left alone.
void CTovrixDoc::ReleaseRunButton() {
    if (m_bPauseHoldsButton && m_pRunControl) m_pRunControl->SetRunEnabled(true);
    m_bPauseHoldsButton = false;
}

void CTovrixDoc::OnPauseContinue() {
    if (!IsPaused()) {
        // Reset before the flag is raised: a thread that sees PAUSED and waits must not pass on a
        // signal left from the last Continue.
        m_hResumeEvent.Reset();
        m_iRunFlags.fetch_or(tovrix::RUNFLAG_PAUSED);
        // A pause while no command runs keeps the command box from running one until Continue.
        if (m_pRunControl && m_pRunControl->IsRunEnabled()) {
            m_pRunControl->SetRunEnabled(false);
            m_bPauseHoldsButton = true;
        }
        OutputTextWnd(gui::Str(10003).toStdString());
    } else {
        m_iRunFlags.fetch_and(~tovrix::RUNFLAG_PAUSED);
        OutputTextWnd(gui::Str(10004).toStdString());
        m_hResumeEvent.Set();
        ReleaseRunButton();
    }
    emit m_oNotifier.runFlagsChanged();
}

void CTovrixDoc::OnJumpNext() {
    // Both bits go in with one atomic operation, since BREAK seen alone would read as a cancel.
    // The paused run is released afterwards, so it wakes with the request already in place.
    m_iRunFlags.fetch_or(tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_SKIP);
    if (IsPaused()) ResumeFromPause();
    emit m_oNotifier.runFlagsChanged();
}

void CTovrixDoc::OnCancelTask() {
    m_iRunFlags.fetch_or(tovrix::RUNFLAG_BREAK);
    if (IsPaused()) ResumeFromPause();
    emit m_oNotifier.runFlagsChanged();
}

// A title set explicitly wins over the path. Just the last extension is cut: "beam.v2.dat" gives
// "beam.v2".
QString CTovrixDoc::Title() const {
    if (!m_strTitle.isEmpty()) return m_strTitle;
    const QString path = QString::fromStdString(GetDocPath());
    return path.isEmpty() ? QString("Untitled") : QFileInfo(path).completeBaseName();
}

void CTovrixDoc::SetTitle(const QString& title) {
    m_strTitle = title;
    // Sends Title() rather than the argument, so an empty title announces the fallback name.
    emit m_oNotifier.titleChanged(Title());
}

int CTovrixDoc::OnImportMesh(int command, const QString& path) {
    const std::string file = path.toStdString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int rc = 1;
    switch (command) {
        case 32774:
            rc = QFileInfo(path).suffix().compare("qdat", Qt::CaseInsensitive) == 0
                     ? m_dem.ImportAnsysQdat(file.c_str())
                     : m_dem.ImportAnsysMesh(file.c_str());
            break;
        case 32777:
            rc = m_dem.ImportGmsh(file.c_str());
            break;
        case 32776:
            rc = m_dem.ImportGidMesh(file.c_str());
            break;
        case 32817:
            // The auxiliary part is created on first need. The write lock ends with this block,
            // before the import starts.
            if (!m_dem.m_pAux) {
                DemV::CModelWriteLock lock(m_dem);
                m_dem.m_pAux = std::make_unique<DemV::ZOziAux>();
            }
            rc = m_dem.ImportParFile(file.c_str());
            break;
        default:
            break;
    }
    // Restored before any message box below can open, so the user does not face it with a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (command == 32774 || command == 32777) {
        // Success needs elements too: a file that parses but yields none is reported as a format
        // error.
        if (rc == 0 && GetModelElemCount() > 0) {
            OnModelChanged();
            char text[96];
            std::snprintf(text, sizeof text, "%d elements, %d nodes readin.\n",
                          static_cast<int>(GetModelElemCount()), static_cast<int>(GetModelNodeCount()));
            OutputTextWnd(text);
        } else {
            ShowMessage("File format error.", "", tovrix::MB_OK);
        }
    } else if (command == 32776 || command == 32817) {
        OnModelChanged();
    }
    SetTitle(QFileInfo(path).completeBaseName());
    emit m_oNotifier.modelChanged();
    return rc;
}

QString CTovrixDoc::ResultFileName() const {
    const std::string path = GetDocPath();
    return QString::fromStdString(UniRst::ResultPairPath(path.empty() ? Title().toStdString() : path));
}

int CTovrixDoc::OnImportResult(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    int rc = 1;
    if (ext == "msr") {
        rc = ImportDynamicResult(path.toStdString().c_str());
        if (rc == 0) {
            ShowImportedStream();
            emit m_oNotifier.resultsChanged();
            emit m_oNotifier.stepsChanged();
            CKorvanDoc::UpdateAllViews(0);
        }
        return rc;
    } else if ((ext == "uvr" || ext == "uvi") && m_pResultSvr) {
        // Kept because the source switches to the store before the import runs; a failed import
        // puts it back.
        const int source = m_oDisp.m_iResultSource;
        m_oDisp.m_iResultSource = 1;
        QString pair = path;
        // The pair is imported through its ".uvr" name: "run.uvi" becomes "run.uvr".
        if (ext == "uvi") pair = pair.left(pair.size() - 3) + "uvr";
        rc = m_pResultSvr->GetWorkSet()->ImportUvrFile(pair.toStdString());
        if (rc != 0) {
            // The store kept what it showed: so does the document, and the user learns why.
            m_oDisp.m_iResultSource = source;
            // A mismatch shows no message here; the caller gets the code.
            if (rc != UniRst::kResultMismatch) {
                const QString why = QString::fromStdString(m_pResultSvr->GetFileError());
                ShowMessage((gui::Language() == 1 ? QString::fromUtf8("无法导入结果文件 %1：%2。")
                                                  : QString("The result file %1 cannot be imported: %2."))
                                .arg(pair, why)
                                .toStdString(),
                            "", tovrix::MB_OK);
            }
            return rc;
        }
    } else {
        // Also reached for ".uvr" and ".uvi" when the document has no result store.
        ShowMessage(gui::Str(138).toStdString(), "", tovrix::MB_OK);
        return 1;
    }
    ShowImportedSteps();
    return rc;
}

void CTovrixDoc::ShowImportedSteps() {
    emit m_oNotifier.resultsChanged();
    emit m_oNotifier.stepsChanged();
    const std::int64_t steps = StepCount();
    // Steps count from 0, so 12 imported steps show step 11.
    if (steps > 0) ShowStep(steps - 1);
    CKorvanDoc::UpdateAllViews(0);
}
