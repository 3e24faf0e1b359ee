#include "runtime/document/var_set.h"

#include <cstring>
#include <new>

#include "runtime/document/disp_document.h"
#include "runtime/document/notify_channel.h"
#include "runtime/document/result_server.h"

namespace UniRst {
namespace {

constexpr std::align_val_t kBufferAlign{16};

// A buffer of records, each a copy of the prototype. At least one record is made so that the
// buffer answers the variable's operations even on a model without elements.
CBaseVar* MakeBuffer(const CBaseVar& prototype, std::uint64_t records) {
    std::size_t size = static_cast<std::size_t>(prototype.GetRecordSize());
    std::uint64_t made = records ? records : 1;
    auto* bytes = static_cast<unsigned char*>(::operator new(made* size, kBufferAlign));
    for (std::uint64_t e = 0; e < made; ++e) std::memcpy(bytes + e * size, &prototype, size);
    return reinterpret_cast<CBaseVar*>(bytes);
}

void FreeBuffer(CBaseVar* buffer) {
    if (buffer) ::operator delete(reinterpret_cast<unsigned char*>(buffer), kBufferAlign);
}

}  // namespace

CVarSet::CVarSet(CUniResultSvr* server) : m_pServer(server) {}

CVarSet::~CVarSet() {
    m_nUsedVar = -1;
    m_pUsedVar = nullptr;
    m_nDispVar = -1;
    m_pDispVar = nullptr;
    ReleaseBuffers();
}

void CVarSet::ReleaseBuffers() {
    if (m_bOwnsBuffers) {
        // No snapshot may go on showing buffers that are freed.
        DropSnapshots();
        for (CBaseVar* v : m_vVars) FreeBuffer(v);
    }
    m_vVars.clear();
    m_vRecords.clear();
    ++m_nGeneration;
}

void CVarSet::DropSnapshots() {
    if (!m_pServer || m_pServer->m_pWorkSet != this) return;
    std::lock_guard lock(m_pServer->m_csResult);
    m_pServer->ClearSnapshots();
}

void CVarSet::BeginUpdate() {
    DropSnapshots();
}

std::uint64_t CVarSet::GetRecordCount(std::uint64_t index) const {
    return index < m_vRecords.size() ? m_vRecords[index] : 0;
}

CBaseVar* CVarSet::GetRecord(std::uint64_t index, std::uint64_t elem) const {
    if (index >= m_vVars.size() || elem >= m_vRecords[index]) return nullptr;
    auto* bytes = reinterpret_cast<unsigned char*>(m_vVars[index]);
    return reinterpret_cast<CBaseVar*>(bytes +
                                       elem * static_cast<std::uint64_t>(m_vVars[index]->GetRecordSize()));
}

CBaseVar* CVarSet::AllocElemVar(const CBaseVar& prototype, ESpecialVarType kind, std::uint32_t position) {
    std::uint64_t elems = GetElemCount();
    CBaseVar* buffer = MakeBuffer(prototype, elems);

    auto check = [this, &prototype](ESpecialVarType k) {
        if (!m_pServer) return;
        if (k == VarUsedFlag) {
            if (prototype.GetCompCount() != 1)
                m_pServer->ShowMessage("Used flag should be 1 dimension.\r\n", true);
            if (prototype.GetValueSize() != 1)
                m_pServer->ShowMessage("Used flag should be char or BYTE type.\r\n", true);
        } else if (k == VarDisplacement) {
            int c = prototype.GetCompCount();
            if (c != 2 && c != 3) m_pServer->ShowMessage("Displacement should be 2D or 3D.\r\n", true);
        }
    };

    std::size_t index;
    if (position < GetSize()) {
        index = position;
        m_vVars.insert(m_vVars.begin() + index, buffer);
        m_vRecords.insert(m_vRecords.begin() + index, elems);
        if (kind == VarUsedFlag) {
            check(kind);
            m_nUsedVar = static_cast<std::int32_t>(index);
            m_pUsedVar = buffer;
        } else if (m_nUsedVar >= static_cast<std::int32_t>(index)) {
            ++m_nUsedVar;
        }
        if (kind == VarDisplacement) {
            check(kind);
            m_nDispVar = static_cast<std::int32_t>(index);
            m_pDispVar = buffer;
        } else if (m_nDispVar >= static_cast<std::int32_t>(index)) {
            ++m_nDispVar;
        }
    } else {
        index = m_vVars.size();
        if (kind == VarUsedFlag) {
            check(kind);
            m_nUsedVar = static_cast<std::int32_t>(index);
            m_pUsedVar = buffer;
        }
        if (kind == VarDisplacement) {
            check(kind);
            m_nDispVar = static_cast<std::int32_t>(index);
            m_pDispVar = buffer;
        }
        m_vVars.push_back(buffer);
        m_vRecords.push_back(elems);
    }
    if (m_pServer) {
        std::lock_guard lock(m_pServer->m_csResult);
        m_pServer->InsertRangeEntry(index, prototype.GetCompCount());
    }
    return buffer;
}

std::uint32_t CVarSet::DeleteVar(std::uint32_t index) {
    if (index >= GetSize()) {
        if (m_pServer) m_pServer->ShowMessage("CVarset bound exceeded.\r\n", true);
        return static_cast<std::uint32_t>(GetSize());
    }
    auto i = static_cast<std::int32_t>(index);
    if (i == m_nUsedVar) {
        m_nUsedVar = -1;
        m_pUsedVar = nullptr;
    } else if (i < m_nUsedVar) {
        --m_nUsedVar;
    }
    if (i == m_nDispVar) {
        m_nDispVar = -1;
        m_pDispVar = nullptr;
    } else if (i < m_nDispVar) {
        --m_nDispVar;
    }
    DropSnapshots();
    FreeBuffer(m_vVars[index]);
    m_vVars.erase(m_vVars.begin() + index);
    m_vRecords.erase(m_vRecords.begin() + index);
    if (m_pServer) {
        std::lock_guard lock(m_pServer->m_csResult);
        m_pServer->EraseRangeEntry(index);
    }
    return static_cast<std::uint32_t>(GetSize());
}

CVarSet* CVarSet::CommitBuffer(std::uint32_t stage, std::uint64_t step, double time, bool /*flag*/) {
    CUniResultSvr* s = m_pServer;
    if (!s || s->m_pWorkSet != this) return this;  // only the working set publishes steps
    std::uint64_t elems = GetElemCount();
    if (m_vVars.size() > 0xFFFF) {
        s->ShowMessage("Too many result variables; the step is not committed.\r\n", true);
        return this;
    }
    // A buffer made for another element count would be read past its end.
    for (std::uint64_t records : m_vRecords) {
        if (records != elems) {
            s->ShowMessage("Result variables do not match the model; the step is not committed.\r\n", true);
            return this;
        }
    }
    m_nStage = stage;
    m_nStep = step;
    m_dTime = time;
    {
        std::lock_guard lock(s->m_csResult);
        s->PrepareCommit();
        s->m_vColumnVar.clear();
        s->m_vColumnComp.clear();
        for (std::size_t i = 0; i < m_vVars.size(); ++i) {
            for (int c = 0; c < m_vVars[i]->GetCompCount(); ++c) {
                s->m_vColumnVar.push_back(static_cast<std::int16_t>(i));
                s->m_vColumnComp.push_back(static_cast<std::int16_t>(c));
            }
        }
        s->ClearSnapshots();
        // The snapshot shows the working buffers: producers drop it before they write again.
        auto* snap = new CVarSet(s);
        snap->m_bOwnsBuffers = false;
        snap->m_vVars = m_vVars;
        snap->m_vRecords = m_vRecords;
        snap->m_nElemCount = elems;
        snap->m_nStage = m_nStage;
        snap->m_nStep = m_nStep;
        snap->m_dTime = m_dTime;
        snap->m_nUsedVar = m_nUsedVar;
        snap->m_nDispVar = m_nDispVar;
        snap->m_vColumnVar = s->m_vColumnVar;
        snap->m_vColumnComp = s->m_vColumnComp;
        if (m_nUsedVar >= 0) snap->m_pUsedVar = snap->m_vVars[m_nUsedVar];
        if (m_nDispVar >= 0) snap->m_pDispVar = snap->m_vVars[m_nDispVar];
        s->m_qSnapshots.push_front(snap);
        s->m_nNewestStep = s->m_nStepCount;
        ++s->m_nStepCount;
    }
    s->NotifyTree(NotifyResultStep, 0);
    s->EnsurePairOpen();
    s->WriteStep();
    return this;
}

void CVarSet::Reset() {
    m_nUsedVar = -1;
    m_pUsedVar = nullptr;
    m_nDispVar = -1;
    m_pDispVar = nullptr;
    ReleaseBuffers();
    if (m_pServer) {
        std::lock_guard lock(m_pServer->m_csResult);
        m_pServer->m_vColumnVar.clear();
        m_pServer->m_vColumnComp.clear();
    }
}

std::uint64_t CVarSet::GetElemCount() const {
    IDispDocument* doc = m_pServer ? m_pServer->GetDocument() : nullptr;
    return doc ? doc->GetModelElemCount() : 0;
}

std::uint64_t CVarSet::GetNodeCount() const {
    IDispDocument* doc = m_pServer ? m_pServer->GetDocument() : nullptr;
    return doc ? doc->GetModelNodeCount() : 0;
}

std::uint64_t CVarSet::GetStepCount() const {
    return m_pServer ? static_cast<std::uint64_t>(m_pServer->m_nStepCount) : 0;
}

int CVarSet::SetCurDrawingStep(std::int64_t step) {
    return m_pServer ? m_pServer->SetCurDrawingStep(step) : 0;
}

void CVarSet::BeginWriteFile(const char* name) {
    if (m_pServer) m_pServer->BeginWriteFile(name);
}

void CVarSet::EndWriteFile() {
    if (m_pServer) m_pServer->EndWriteFile();
}

int CVarSet::ImportUvrFile(const std::string& name) {
    return m_pServer ? m_pServer->ImportUvrFile(name) : 1;
}

CGraphSet::~CGraphSet() {
    for (CBaseVar* v : m_vVars) FreeBuffer(v);
    for (auto& step : m_vSteps)
        for (CBaseVar* v : step) FreeBuffer(v);
}

CBaseVar* CGraphSet::AllocVar(const CBaseVar& prototype) {
    if (!m_vVars.empty()) {
        const CBaseVar* first = m_vVars.front();
        if (first->GetCompCount() != prototype.GetCompCount() ||
            first->GetPerElemCount() != prototype.GetPerElemCount() ||
            first->GetValueSize() != prototype.GetValueSize())
            return nullptr;
    }
    std::uint64_t elems = GetElemCount();
    CBaseVar* buffer = MakeBuffer(prototype, elems);
    m_vVars.push_back(buffer);
    m_vRecords.push_back(elems);
    return buffer;
}

CGraphSet* CGraphSet::CommitBuffer(std::uint32_t /*stage*/, std::uint64_t /*step*/, double /*time*/) {
    std::unique_lock<std::recursive_mutex> lock;
    if (m_pServer) lock = std::unique_lock(m_pServer->m_csGraph);
    std::vector<CBaseVar*> copies;
    for (std::size_t i = 0; i < m_vVars.size(); ++i) {
        std::size_t bytes =
            static_cast<std::size_t>(m_vVars[i]->GetRecordSize()) * (m_vRecords[i] ? m_vRecords[i] : 1);
        auto* copy = static_cast<unsigned char*>(::operator new(bytes, kBufferAlign));
        std::memcpy(copy, m_vVars[i], bytes);
        copies.push_back(reinterpret_cast<CBaseVar*>(copy));
    }
    m_vSteps.push_back(std::move(copies));
    return this;
}

CBaseVar* CGraphSet::GetStepVar(std::uint64_t step, std::uint64_t index) const {
    if (step >= m_vSteps.size() || index >= m_vSteps[step].size()) return nullptr;
    return m_vSteps[step][index];
}

std::uint64_t CGraphSet::GetElemCount() const {
    IDispDocument* doc = m_pServer ? m_pServer->GetDocument() : nullptr;
    return doc ? doc->GetModelElemCount() : 0;
}

}  // namespace UniRst
