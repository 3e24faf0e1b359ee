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
    // Record e of variable index, or null outside the buffer.
    CBaseVar* GetRecord(std::uint64_t index, std::uint64_t elem) const;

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
