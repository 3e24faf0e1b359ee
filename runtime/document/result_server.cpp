/*
 * Shows a requested step from a snapshot in memory or, failing that, from the result file pair,
 * and readies the store for new commits. Snapshots are queued newest first, so a step index
 * becomes a queue position by its distance from m_nNewestStep. The seven colour-range tables run
 * in parallel, one entry per variable and one value per component, so the helpers here change them
 * together. Reset and PrepareCommit both close the pair, drop the snapshots and restart the
 * numbering, but PrepareCommit leaves the working set alone.
 */
#include "runtime/document/result_server.h"

#include <iostream>

#include "runtime/document/disp_ctrl.h"
#include "runtime/document/disp_document.h"

namespace UniRst {

CUniResultSvr::CUniResultSvr(IDispDocument* doc, IKernelCommon* common) : m_pDoc(doc), m_pCommon(common) {
    m_pWorkSet = new CVarSet(this);
}

CUniResultSvr::~CUniResultSvr() {
    m_bNewestWhole = false;  // nothing is brought back into memory on the way out
    EndWriteFile();
    delete m_pWorkSet;
    ClearSnapshots();
    for (CGraphSet* g : m_qGraphSnapshots) delete g;
    // Still null if no graph set was ever assigned, which delete accepts.
    delete m_pWorkGraphSet;
}

// Without a host the text goes to stderr once, whatever alsoOutput says, and gets a newline only
// if it lacks one.
void CUniResultSvr::ShowMessage(const std::string& text, bool alsoOutput) {
    tovrix::IHostServices* host = m_pCommon ? m_pCommon->m_pHost : nullptr;
    if (!host) {
        std::cerr << text;
        if (text.empty() || text.back() != '\n') std::cerr << '\n';
        return;
    }
    host->ShowMessage(text, std::string(), tovrix::MB_OK);
    if (alsoOutput) host->OutputText(text);
}

void CUniResultSvr::NotifyTree(std::uint64_t code, std::int64_t param) {
    if (m_pCommon && m_pCommon->m_pDispCtrl) m_pCommon->m_pDispCtrl->NotifyExtCall(code, param);
}

// A negative compCount gives an entry with no components.
void CUniResultSvr::InsertRangeEntry(std::size_t index, int compCount) {
    std::size_t n = static_cast<std::size_t>(compCount > 0 ? compCount : 0);
    auto insertAt = [index](auto& table, auto value) {
        // An index past the end appends: index 5 in a table of 3 entries inserts at 3.
        std::size_t at = index < table.size() ? index : table.size();
        table.insert(table.begin() + at, value);
    };
    insertAt(m_vRangeMin, std::vector<double>(n, 0.0));
    insertAt(m_vRangeMax, std::vector<double>(n, 0.0));
    insertAt(m_vRangeScale, std::vector<double>(n, 0.0));
    insertAt(m_vDataMin, std::vector<double>(n, 0.0));
    insertAt(m_vDataMax, std::vector<double>(n, 0.0));
    insertAt(m_vRangeLock, std::vector<std::uint8_t>(n, 0));
    insertAt(m_vRangeUser, std::vector<std::uint8_t>(n, 0));
}

void CUniResultSvr::EraseRangeEntry(std::size_t index) {
    auto eraseAt = [index](auto& table) {
        if (index < table.size()) table.erase(table.begin() + index);
    };
    eraseAt(m_vRangeMin);
    eraseAt(m_vRangeMax);
    eraseAt(m_vRangeScale);
    eraseAt(m_vDataMin);
    eraseAt(m_vDataMax);
    eraseAt(m_vRangeLock);
    eraseAt(m_vRangeUser);
}

// Entries added by growing have no components until ResizeRangeEntry sizes them.
void CUniResultSvr::ResizeRangeTables(std::size_t varCount) {
    m_vRangeMin.resize(varCount);
    m_vRangeMax.resize(varCount);
    m_vRangeScale.resize(varCount);
    m_vDataMin.resize(varCount);
    m_vDataMax.resize(varCount);
    m_vRangeLock.resize(varCount);
    m_vRangeUser.resize(varCount);
}

// Expects var inside the tables and compCount not negative, as neither is checked here.
void CUniResultSvr::ResizeRangeEntry(std::size_t var, int compCount) {
    std::size_t n = static_cast<std::size_t>(compCount);
    // m_vRangeMin stands for all seven tables, which holds only while they are resized together.
    if (m_vRangeMin[var].size() == n) return;
    m_vRangeMin[var].resize(n, 0.0);
    m_vRangeMax[var].resize(n, 0.0);
    m_vRangeScale[var].resize(n, 0.0);
    m_vDataMin[var].resize(n, 0.0);
    m_vDataMax[var].resize(n, 0.0);
    // Ranges of surviving components are kept, but the flags all start over: going from 3 to 6
    // components keeps three minima, adds three zeros and clears six locks.
    m_vRangeLock[var].assign(n, 0);
    m_vRangeUser[var].assign(n, 0);
}

void CUniResultSvr::ClearSnapshots() {
    while (!m_qSnapshots.empty()) {
        delete m_qSnapshots.back();
        m_qSnapshots.pop_back();
    }
}

// The front of the queue is the newest step: with m_nNewestStep 7, step 5 is at position 2 and is
// found only if at least three snapshots are held.
CVarSet* CUniResultSvr::GetSnapshot(std::int64_t step) const {
    std::int64_t pos = m_nNewestStep - step;
    if (m_nStepCount <= 0 || step < 0 || pos < 0 || pos >= static_cast<std::int64_t>(m_qSnapshots.size()))
        return nullptr;
    return m_qSnapshots[static_cast<std::size_t>(pos)];
}

void CUniResultSvr::PrepareCommit() {
    std::lock_guard file(m_csFile);
    // The pair saved with the document stays as it was saved: the steps go on in a copy.
    if (m_bPairSaved && LeaveSavedPair()) return;
    // A pair that is neither imported nor still marked as saved can take the next step as it is.
    // Otherwise the commit starts again at step 0 with no open pair, and EnsurePairOpen can then
    // open a new one.
    if (!m_bPairReadOnly && !m_bPairSaved) return;
    EndWriteFile();
    ClearSnapshots();
    m_nNewestStep = 0;
    m_nStepCount = 0;
}

void CUniResultSvr::EnsurePairOpen() {
    std::string note;
    {
        // The inner scope releases the file lock before the message box, which waits for the user.
        std::lock_guard file(m_csFile);
        if (!m_pUvrFile) note = OpenPair(nullptr);
    }
    if (!note.empty()) ShowMessage(note, true);
}

void CUniResultSvr::Reset() {
    std::lock_guard lock(m_csResult);
    // The working set is emptied in place: every plug-in's record keeps pointing at it.
    m_pWorkSet->Reset();
    EndWriteFile();
    m_pWorkSet->m_nStage = 0xFFFFFFFFu;
    m_pWorkSet->m_nStep = ~0ull;
    m_pWorkSet->m_dTime = -1.0;
    ClearSnapshots();
    m_sUsedVar = -1;
    m_sDispVar = -1;
    m_nNewestStep = 0;
    m_nStepCount = 0;
    m_vColumnVar.clear();
    m_vColumnComp.clear();
    // Old entries would no longer line up with the variables the new set gets.
    ResizeRangeTables(0);
}

// Leaves the column tables untouched when the step has no snapshot. SetCurDrawingStep calls this
// with m_csResult already held, which works because that lock is recursive.
void CUniResultSvr::UpdateStepInfo(std::int64_t step) {
    std::lock_guard lock(m_csResult);
    CVarSet* snap = GetSnapshot(step);
    if (!snap) return;
    m_vColumnVar = snap->m_vColumnVar;
    m_vColumnComp = snap->m_vColumnComp;
}

// Returns 0 when the step is shown, was already shown or no step exists; otherwise the error code
// of ReadStepInfo. After an error m_nShownStep keeps its old value, so asking for the same step
// again retries the read.
int CUniResultSvr::SetCurDrawingStep(std::int64_t step) {
    CDispDocState* state = m_pDoc ? &m_pDoc->DispState() : nullptr;
    if (state && step == state->m_nShownStep) return 0;
    CDispCtrl* tree = m_pCommon ? m_pCommon->m_pDispCtrl : nullptr;
    // A shown column past this step's columns stays: the step lacks that item and shows nothing
    // for it (its last column is another variable), and a later step with it shows it again.
    auto clampColumn = [this, state] {
        int columns = static_cast<int>(m_vColumnVar.size());
        // A negative m_iShownVar selects the last column; with no columns it becomes -1 and stays
        // unset.
        if (state && state->m_iShownVar < 0) state->m_iShownVar = columns - 1;
    };
    bool inMemory;
    {
        std::lock_guard lock(m_csResult);
        // Nothing committed and nothing imported: there is no step to show.
        if (m_nStepCount <= 0) return 0;
        // A request past the end shows the last step: 50 with 10 steps becomes 9.
        if (step > m_nStepCount - 1) step = m_nStepCount - 1;
        // The snapshots cover the newest steps without gaps: with newest step 9 and one snapshot,
        // only step 9 passes, and step 8 is read from the file.
        inMemory = step > m_nNewestStep - static_cast<std::int64_t>(m_qSnapshots.size());
        if (inMemory) {
            UpdateStepInfo(step);
            clampColumn();
            if (tree) tree->FillUniRst(GetSnapshot(step), m_pDoc);
            if (state && tree && state->m_iShowMode == 1) tree->SetShowResult(m_pDoc, state->m_iShownVar);
            if (state) state->m_nShownStep = step;
            if (m_pDoc) m_pDoc->GenResultPrims(false);
            return 0;
        }
    }
    // Read back from the file pair; ReadStepInfo shows its own message with no lock held.
    if (step < 0) step = 0;
    int rc = ReadStepInfo(step);
    if (rc != 0) return rc;
    // Taken again only now, since the lock had to be free while ReadStepInfo could show a message.
    std::lock_guard lock(m_csResult);
    clampColumn();
    if (tree) tree->FillUvr(m_pDoc);
    if (state && tree && state->m_iShowMode == 1) tree->SetShowResult(m_pDoc, state->m_iShownVar);
    if (state) state->m_nShownStep = step;
    if (m_pDoc) m_pDoc->GenResultPrims(true);
    return 0;
}

void CUniResultSvr::WriteGraphStep() {
    std::lock_guard lock(m_csGraph);
}

}  // namespace UniRst
