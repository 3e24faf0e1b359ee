// A set of result variables of one step. The result server owns one working set, which producers
// fill on the engine thread, and its step snapshots. The working set owns its buffers; a snapshot
// shows the working set's buffers as they stood at its commit, with the step's figures, and owns
// none, so that a published step is held once. A set is never copied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/document/result_var.h"

namespace UniRst {

class CUniResultSvr;

class CVarSet {
public:
    enum ESpecialVarType : int { VarOrdinary = 0, VarDisplacement = 1, VarUsedFlag = 2 };

    explicit CVarSet(CUniResultSvr* server);
    ~CVarSet();
    CVarSet(const CVarSet&) = delete;
    CVarSet& operator=(const CVarSet&) = delete;

    std::uint64_t GetSize() const { return m_vVars.size(); }
    CBaseVar* GetVar(std::uint64_t index) const { return index < m_vVars.size() ? m_vVars[index] : nullptr; }
    int GetDispVar() const { return m_nDispVar; }
    int GetUsedVar() const { return m_nUsedVar; }
    CBaseVar* GetDispVarBuffer() const { return m_pDispVar; }
    CBaseVar* GetUsedVarBuffer() const { return m_pUsedVar; }
    // Records held by the buffer of variable index (the model's element count when it was made).
    std::uint64_t GetRecordCount(std::uint64_t index) const;
    // Changes whenever the set releases its buffers (a reset, an import): a producer that kept
    // buffer pointers compares it with the number it saw when it allocated them.
    std::uint64_t GetGeneration() const { return m_nGeneration; }
    // Record e of variable index, or null outside the buffer; of the working set, every record is
    // first brought back into memory.
    CBaseVar* GetRecord(std::uint64_t index, std::uint64_t elem) const;
    // Record e as it stands in memory (the rows of a block being published).
    CBaseVar* RecordInMemory(std::uint64_t index, std::uint64_t elem) const;

    std::uint32_t GetStage() const { return m_nStage; }
    std::uint64_t GetStep() const { return m_nStep; }
    double GetTime() const { return m_dTime; }
    const std::vector<std::int16_t>& GetColumnVars() const { return m_vColumnVar; }
    const std::vector<std::int16_t>& GetColumnComps() const { return m_vColumnComp; }

    CBaseVar* AllocElemVar(const CBaseVar& prototype, ESpecialVarType kind,
                           std::uint32_t position = 0xFFFFFFFFu);
    // Called by a producer before it writes into the working buffers: the snapshot showing them
    // is dropped (the step stays in the file pair, where a view reads it back) until the next
    // commit makes a new one.
    void BeginUpdate();
    // A step published in blocks of rows, straight to the file pair, so that it is never held
    // whole: with every variable allocated (no producer writing since the last commit),
    //   if (BeginBlockedStep(stage, step, time))
    //       for each block: PrepareRows(first, rows); fill rows [first, first + rows); WriteRows(first,
    //       rows); EndBlockedStep();
    // PrepareRows gives each record of the rows its value of the newest committed step (read back
    // from the pair) or the prototype's; WriteRows puts them in the step and lets go of their
    // memory. The newest step then has no snapshot: readers read it back from the pair. False from
    // BeginBlockedStep (nothing changed) when the step is held in memory as before: no buffer
    // large enough to be mapped, no writable pair, buffers that do not match the model, or a
    // producer's writes since the last commit.
    bool BeginBlockedStep(std::uint32_t stage, std::uint64_t step, double time);
    void PrepareRows(std::uint64_t first, std::uint64_t rows);
    void WriteRows(std::uint64_t first, std::uint64_t rows);
    void EndBlockedStep();
    // Brings every record back into memory with its value of the newest committed step (the
    // prototype's for a variable made since); producers and readers of the records call it.
    void EnsureResident();
    std::uint32_t DeleteVar(std::uint32_t index);
    CVarSet* CommitBuffer(std::uint32_t stage, std::uint64_t step, double time, bool flag = false);
    void Reset();

    std::uint64_t GetElemCount() const;
    std::uint64_t GetNodeCount() const;
    std::uint64_t GetStepCount() const;
    int SetCurDrawingStep(std::int64_t step);

    void BeginWriteFile(const char* name);
    void EndWriteFile();
    int ImportUvrFile(const std::string& name);

private:
    friend class CUniResultSvr;
    void ReleaseBuffers();
    // The working set drops the server's snapshots, which show its buffers.
    void DropSnapshots();

    std::vector<CBaseVar*> m_vVars;
    std::vector<std::int16_t> m_vColumnVar;
    std::vector<std::int16_t> m_vColumnComp;
    std::uint32_t m_nStage = 0xFFFFFFFFu;
    std::uint64_t m_nStep = ~0ull;
    double m_dTime = -1.0;
    std::int32_t m_nUsedVar = -1;
    CBaseVar* m_pUsedVar = nullptr;
    std::int32_t m_nDispVar = -1;
    CBaseVar* m_pDispVar = nullptr;
    CUniResultSvr* m_pServer = nullptr;
    std::vector<std::uint64_t> m_vRecords;  // records per buffer, parallel to m_vVars
    std::uint64_t m_nElemCount = 0;         // element count of a snapshot
    std::uint64_t m_nGeneration = 0;
    bool m_bOwnsBuffers = true;  // false in a snapshot: its buffers are the working set's
    // Per buffer of the working set, parallel to m_vVars: the prototype record; the bytes of a
    // mapped buffer (0 for a small one on the heap, always in memory); whether every record
    // holds its value in memory; the variable's index in the newest step of the pair (-1 for
    // one made since).
    std::vector<std::vector<unsigned char>> m_vPrototype;
    std::vector<std::uint64_t> m_vMapped;
    std::vector<std::uint8_t> m_vResident;
    std::vector<std::int32_t> m_vStepIndex;
    bool m_bWriting = false;  // a producer writes the buffers (BeginUpdate until the commit)
    bool m_bBlocked = false;  // between BeginBlockedStep and EndBlockedStep
    bool m_bBlockLost = false;
    std::uint64_t m_nBlockLostAt = 0;  // first row of the block that could not be written
    std::uint64_t m_nBlockFirst = 0;
    std::uint64_t m_nBlockRows = 0;
    void ResidentVar(std::size_t index);
    void PrototypeRows(std::size_t index, std::uint64_t first, std::uint64_t rows);
};

// History variables: records of one shape per element, kept in memory per committed step.
// Nothing in the system fills one; the server never creates its working history set.
class CGraphSet {
public:
    explicit CGraphSet(CUniResultSvr* server) : m_pServer(server) {}
    ~CGraphSet();
    CGraphSet(const CGraphSet&) = delete;
    CGraphSet& operator=(const CGraphSet&) = delete;

    // Registers a history variable of the prototype's shape; null when it differs from the first.
    CBaseVar* AllocVar(const CBaseVar& prototype);
    // Keeps a copy of every variable as the next history step; returns this set.
    CGraphSet* CommitBuffer(std::uint32_t stage, std::uint64_t step, double time);
    CBaseVar* GetVar(std::uint64_t index) const { return index < m_vVars.size() ? m_vVars[index] : nullptr; }
    // Variable index of history step s, or null.
    CBaseVar* GetStepVar(std::uint64_t step, std::uint64_t index) const;
    std::uint64_t GetSize() const { return m_vVars.size(); }
    std::uint64_t GetElemCount() const;
    std::uint64_t GetStepCount() const { return m_vSteps.size(); }

private:
    CUniResultSvr* m_pServer;
    std::vector<CBaseVar*> m_vVars;
    std::vector<std::uint64_t> m_vRecords;
    std::vector<std::vector<CBaseVar*>> m_vSteps;
};

}  // namespace UniRst
