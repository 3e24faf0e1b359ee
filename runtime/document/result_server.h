// The result server: one per model document, created and deleted by the document. It holds the
// working set that producers fill, the snapshot of the newest committed step (a view of the
// working set's buffers), the colour-range tables and the result file pair ".uvr"/".uvi"
// (result_files.cpp).
//
// Locks: m_csResult (snapshots, column tables, colour ranges) before m_csFile (the file pair),
// and both before the model's sections. Nobody waits for the GUI while holding one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/document/var_set.h"
#include "tovrix/kernel_common.h"

namespace DemV {
int& ModelLockDepth();
}

namespace UniRst {

// The result lock: recursive, and counted in the holding thread's lock depth like the model's
// sections, so that a thread holding it never waits for the GUI thread.
class CResultMutex {
public:
    void lock() {
        m_mutex.lock();
        ++DemV::ModelLockDepth();
    }
    bool try_lock() {
        if (!m_mutex.try_lock()) return false;
        ++DemV::ModelLockDepth();
        return true;
    }
    void unlock() {
        --DemV::ModelLockDepth();
        m_mutex.unlock();
    }

private:
    std::recursive_mutex m_mutex;
};

}  // namespace UniRst

class IDispDocument;

namespace UniRst {

// The result pair's data file of a document: the path less a final ".qvx" (any letter case),
// then ".uvr"; any other name keeps its whole name ("model.dat" gives "model.dat.uvr"). Empty
// for an empty path. Its index file is the same name with ".uvi" for ".uvr".
std::string ResultPairPath(const std::string& docPath);

// Where the steps of a document named docPath go until it is saved: beside its pair, the pair's
// names with ".unsaved" (and a number, "-2", when another run writes those). No document's pair
// has such a name.
std::string UnsavedPairName(const std::string& pairName, int n);

// Removes the unsaved pairs beside the document docPath that a run left behind when it ended
// without saving (killed): regular files of this user that no open pair holds locked.
void RemoveStaleUnsavedPairs(const std::string& docPath);

// Descriptor of a variable of the step read back from the file pair.
struct StepVarDesc {
    std::string sName;
    std::int64_t nDataOffset = 0;  // relative to m_nDataStart
    std::uint64_t nDataLength = 0;
    std::uint16_t nValueType = 0;
    std::uint8_t nValueSize = 0;
    std::uint8_t nCompCount = 0;
    std::uint16_t nPerElem = 0;
    std::vector<std::string> vCompNames;
};

// Where a step record goes in the data file: its head, then each variable's values, element by
// element. The sizes are known before any value is written, so every region is laid out first
// and the values of a block of rows go straight to their place.
struct StepPlacement {
    std::int64_t start = 0;
    std::vector<std::uint64_t> region;  // first value byte of each variable
    std::vector<std::size_t> bytes;     // value bytes of one element of each variable
    std::uint64_t end = 0;              // one past the record's last byte
};

inline constexpr char kUvrHeader[] = "QarnUvr 1.00";
inline constexpr std::size_t kUvrHeaderSize = 12;
inline constexpr int kResultMismatch = 161;
inline constexpr char kResultMismatchText[] = "The result file does not match the model.";
inline constexpr char kResultMismatchTextZh[] = "结果文件与模型不匹配。";

class CUniResultSvr {
public:
    // doc gives the model figures and the display; common gives the host services and the tree.
    // Either may be null (then the model has no elements and messages go to stderr).
    CUniResultSvr(IDispDocument* doc, IKernelCommon* common);
    ~CUniResultSvr();
    CUniResultSvr(const CUniResultSvr&) = delete;
    CUniResultSvr& operator=(const CUniResultSvr&) = delete;

    CVarSet* GetWorkSet() const { return m_pWorkSet; }
    IDispDocument* GetDocument() const { return m_pDoc; }
    std::int64_t GetNewestStep() const { return m_nNewestStep; }
    std::int64_t GetStepCount() const { return m_nStepCount; }
    // The snapshot of step index step when it is in memory, else null. Call under m_csResult.
    CVarSet* GetSnapshot(std::int64_t step) const;
    CVarSet* GetNewestSnapshot() const { return m_qSnapshots.empty() ? nullptr : m_qSnapshots.front(); }
    std::size_t GetSnapshotCount() const { return m_qSnapshots.size(); }
    const std::vector<std::int16_t>& GetColumnVars() const { return m_vColumnVar; }
    const std::vector<std::int16_t>& GetColumnComps() const { return m_vColumnComp; }

    int SetCurDrawingStep(std::int64_t step);
    void UpdateStepInfo(std::int64_t step);
    int ReadStepInfo(std::int64_t step);
    // Empties the store (the document's reset): closes the pair, new working set, counters 0.
    void Reset();

    // The step read back by ReadStepInfo.
    const std::vector<StepVarDesc>& GetStepVars() const { return m_vStepVars; }
    std::uint32_t GetReadStage() const { return m_nStage; }
    std::uint64_t GetReadStep() const { return m_nStep; }
    // True when the step of this index is the one read back from the file pair.
    bool IsReadBack(std::int64_t step) const { return m_bStepRead && step >= 0 && step == m_nReadIndex; }
    double GetReadTime() const { return m_dTime; }
    std::int16_t GetReadUsedVar() const { return m_sUsedVar; }
    std::int16_t GetReadDispVar() const { return m_sDispVar; }
    // Copies the value bytes of count elements from firstElem of variable var of the step read
    // back into out (count x C x P x S bytes). False when nothing is read back or out of range.
    bool ReadStepValues(int var, std::uint64_t firstElem, std::uint64_t count, void* out);
    bool IsFileOpen() const {
        std::lock_guard lock(m_csFile);
        return m_pUvrFile != nullptr;
    }
    // Why the last import or read-back refused the file pair.
    const std::string& GetFileError() const { return m_sFileError; }
    // The pair being written takes the name of the data file uvrPath (its index beside it, named
    // ".uvi"), so that it lies beside a document saved under a new name. An imported pair, or
    // none, stays. Returns the text that tells why the pair could not move, else an empty text.
    std::string MovePair(const std::string& uvrPath);
    // The pair being written is copied to the data file uvrPath (and its index) and the copy is
    // written from then on; the earlier pair is closed whole, its locks released, for the document
    // it belongs to. A pair that cannot be copied is closed too, and the next step starts a new
    // pair under the document's name. An imported pair, or none, stays. Returns the text that
    // tells why the copy failed, else an empty text.
    std::string CopyPair(const std::string& uvrPath);
    // Saving the document as docPath takes its results along: StagePair makes ready what goes
    // beside the document (copies of a pair that must stay where it is, made and flushed at the
    // staging names; the pair being written as it is), PlacePair renames it over the pair's
    // names, closed whole: its count and trailer written. Until then the document's own pair is
    // untouched. A pair that is already the document's is left as it is. False with the reason;
    // after a failed StagePair nothing changed, DropStagedPair takes back what it made.
    bool StagePair(const std::string& docPath, std::string& why);
    bool PlacePair(std::string& why);
    void DropStagedPair();

    // Messages of the store: message box and output window (stderr without a host).
    void ShowMessage(const std::string& text, bool alsoOutput);
    void NotifyTree(std::uint64_t code, std::int64_t param);

    std::int64_t m_nNewestStep = 0;
    std::int64_t m_nStepCount = 0;
    std::vector<std::int16_t> m_vColumnVar;
    std::vector<std::int16_t> m_vColumnComp;
    CVarSet* m_pWorkSet = nullptr;
    CGraphSet* m_pWorkGraphSet = nullptr;
    std::vector<std::vector<double>> m_vRangeMin;
    std::vector<std::vector<double>> m_vRangeMax;
    std::vector<std::vector<double>> m_vRangeScale;
    std::vector<std::vector<double>> m_vDataMin;
    std::vector<std::vector<double>> m_vDataMax;
    std::vector<std::vector<std::uint8_t>> m_vRangeLock;
    std::vector<std::vector<std::uint8_t>> m_vRangeUser;
    std::deque<CVarSet*> m_qSnapshots;
    std::deque<CGraphSet*> m_qGraphSnapshots;
    mutable CResultMutex m_csResult;
    mutable std::recursive_mutex m_csFile;
    mutable std::recursive_mutex m_csGraph;

protected:
    friend class CVarSet;
    void WriteStep();
    // The blocked step of CVarSet: its head laid out, its rows, then its length and index entry.
    bool BeginBlockedWrite(const CVarSet& set, std::uint64_t elems);
    bool WriteBlockedRows(const CVarSet& set, std::uint64_t first, std::uint64_t rows);
    bool EndBlockedWrite(const CVarSet& set, bool whole);
    // Copies the values of rows [first, first + rows) of variable var of the newest step in the
    // pair into records of recordSize bytes (values after the head); false when the newest step
    // is not whole in the pair.
    bool LoadNewestRows(std::int32_t var, std::uint64_t first, std::uint64_t rows, unsigned char* records,
                        std::size_t recordSize);
    void WriteGraphStep();
    void BeginWriteFile(const char* name);
    void EndWriteFile();
    int ImportUvrFile(const std::string& name);

private:
    void InsertRangeEntry(std::size_t index, int compCount);
    void EraseRangeEntry(std::size_t index);
    void ResizeRangeTables(std::size_t varCount);
    void ResizeRangeEntry(std::size_t var, int compCount);
    void ClearSnapshots();
    // Called under m_csResult before a commit: a pair opened by an import is read-only, so the
    // store starts over (numbering and a new pair) rather than count steps no index records.
    void PrepareCommit();
    // Opens a pair named after the document when none is open (the first commit).
    void EnsurePairOpen();
    // Opens the pair of BeginWriteFile under the file lock, each file locked while it is open;
    // a pair locked by another run gives way to the next free name ("temprslt-2.uvr"). Returns
    // the text that tells so, to be shown once the lock is released, else an empty text.
    std::string OpenPair(const char* name);
    void CloseFiles();
    // A step write to the pair failed (errnum): recorded for ReadStepInfo, then as LostWrite.
    std::string StoreFailed(const std::string& name, int errnum);
    bool ReadStepHeader(std::int64_t step, std::uint64_t& elemCount, std::string& why);

    IDispDocument* m_pDoc = nullptr;
    IKernelCommon* m_pCommon = nullptr;
    std::FILE* m_pUvrFile = nullptr;
    std::FILE* m_pUviFile = nullptr;
    std::string m_sUvrName;  // the names of the pair being written, for its error texts
    std::string m_sUviName;
    bool m_bPairReadOnly = false;    // the open pair was imported
    std::int64_t m_nPairSteps = 0;   // steps the open imported index records
    bool m_bStepRead = false;        // m_vStepVars describe a step of the open pair
    std::int64_t m_nReadIndex = -1;  // the step index they describe
    std::vector<StepVarDesc> m_vStepVars;
    std::int64_t m_nDataStart = 0;
    std::uint64_t m_nReadElemCount = 0;
    std::int16_t m_sUsedVar = -1;
    std::int16_t m_sDispVar = -1;
    std::uint32_t m_nStage = 0;
    std::uint64_t m_nStep = 0;
    double m_dTime = 0.0;
    std::string m_sFileError;
    StepPlacement m_oNewest;  // the newest step of the pair, when m_bNewestWhole
    bool m_bNewestWhole = false;
    int m_iStoreError = 0;         // why the first step that did not fit the pair failed
    std::int64_t m_nLostFrom = 0;  // the index of that step: it and the later ones are not stored
    StepPlacement m_oBlocked;      // the step being written in blocks
    // The pair being written holds steps of a named document that it has not saved: it is
    // removed when it closes unsaved.
    bool m_bPairUnsaved = false;
    // The pair being written lies, closed whole, beside the saved document: the next step goes to
    // a copy of it, the saved one stays as it was saved.
    bool m_bPairSaved = false;
    // What StagePair made ready: the files to rename, their new names, and copies to take over.
    struct StagedPair {
        bool active = false;
        std::string fromUvr, fromUvi;  // the names the files have now
        std::string toUvr, toUvi;      // the pair's names beside the document
        std::FILE* copyUvr = nullptr;  // copies made at fromUvr/fromUvi, to replace the open files
        std::FILE* copyUvi = nullptr;
        std::uint64_t openIndexSize = 0;   // the index's size before its count and trailer
        std::FILE* closedIndex = nullptr;  // the index whose count and trailer were written
    } m_oStaged;
    // Copies the saved pair to the unsaved names and goes on in the copy; false when it cannot.
    bool LeaveSavedPair();
};

}  // namespace UniRst
