/*
 * Holds the working result variables in parallel arrays, one entry per variable, and publishes
 * them as steps in two ways. CommitBuffer brings all rows into memory, queues a snapshot that
 * borrows the working buffers, and has the server write the step. A blocked step runs
 * BeginBlockedStep, then PrepareRows and WriteRows for each range of rows, then EndBlockedStep,
 * and gives back the pages of large buffers as it goes. Rows given back are rebuilt on demand from
 * the prototype and the newest step. CGraphSet is simpler and keeps a full copy of its buffers for
 * each committed step.
 */
#include "runtime/document/var_set.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "runtime/document/disp_document.h"
#include "runtime/document/notify_channel.h"
#include "runtime/document/result_server.h"

namespace UniRst {
namespace {

// Memory from the aligned operator new must go back through operator delete with the same
// alignment.
constexpr std::align_val_t kBufferAlign{16};
// Buffers from this size are mapped, so that rows published in blocks can give their pages back.
constexpr std::uint64_t kMappedBytes = 1u << 20;

// A buffer of records, each a copy of the prototype. At least one record is made so that the
// buffer answers the variable's operations even on a model without elements. A large buffer is
// mapped (mapped = its bytes); unless fill, only its first record is written then.
CBaseVar* MakeBuffer(const CBaseVar& prototype, std::uint64_t records, bool fill, std::uint64_t& mapped) {
    std::size_t size = static_cast<std::size_t>(prototype.GetRecordSize());
    std::uint64_t made = records ? records : 1;
    unsigned char* bytes = nullptr;
    mapped = 0;
    // A variable of three doubles per element has records of 8 + 24 = 32 bytes, so it is mapped
    // from 32768 elements on.
    if (made * size >= kMappedBytes) {
        // Pages of an anonymous mapping read as zero and take up memory once touched, which makes
        // an unfilled buffer cheap.
        void* p = ::mmap(nullptr, made * size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        bytes = static_cast<unsigned char*>(p);
        mapped = made * size;
    } else {
        bytes = static_cast<unsigned char*>(::operator new(made* size, kBufferAlign));
        // Heap memory has no defined content, so it is filled whatever the caller asked.
        fill = true;
    }
    // The first record is written in any case: its tag is what GetRecordSize and GetCompCount read
    // when called on the buffer.
    for (std::uint64_t e = 0; e < (fill ? made : 1); ++e) std::memcpy(bytes + e * size, &prototype, size);
    return reinterpret_cast<CBaseVar*>(bytes);
}

void FreeBuffer(CBaseVar* buffer, std::uint64_t mapped) {
    if (!buffer) return;
    // mapped must be the value MakeBuffer gave for this buffer, as it picks the release function
    // and is the length to unmap.
    if (mapped)
        ::munmap(buffer, mapped);
    else
        ::operator delete(reinterpret_cast<unsigned char*>(buffer), kBufferAlign);
}

// Gives back the pages of a mapped buffer that lie wholly within rows [first, first + rows),
// but never those of the first record, which names the variable.
void ReleaseRows(CBaseVar* buffer, std::size_t size, std::uint64_t first, std::uint64_t rows) {
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(buffer);
    std::uintptr_t lo = std::max<std::uintptr_t>(base + first * size, base + size);
    std::uintptr_t hi = base + (first + rows) * size;
    // Rounds inwards to whole pages. With 4096-byte pages and 32-byte records, rows 100 to 299
    // span bytes 3200 to 9600, and just the page from 4096 to 8192 is given back. Rows of a
    // neighbouring block on the edge pages are thus left alone.
    lo = (lo + page - 1) / page * page;
    hi = hi / page * page;
    // The pages read as zero afterwards, type tags included, so the rows need the prototype again
    // before they are used as records.
    if (hi > lo) ::madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_DONTNEED);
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
        // A set that borrows its buffers, as a snapshot does, skips this and merely forgets the
        // pointers.
        for (std::size_t i = 0; i < m_vVars.size(); ++i) FreeBuffer(m_vVars[i], m_vMapped[i]);
    }
    m_vVars.clear();
    m_vRecords.clear();
    m_vPrototype.clear();
    m_vMapped.clear();
    m_vResident.clear();
    m_vStepIndex.clear();
    m_bWriting = false;
    ++m_nGeneration;
}

// Takes m_csResult itself. For a set that is not the server's working set it does nothing, so a
// snapshot being destroyed does not clear the queue.
void CVarSet::DropSnapshots() {
    if (!m_pServer || m_pServer->m_pWorkSet != this) return;
    std::lock_guard lock(m_pServer->m_csResult);
    m_pServer->ClearSnapshots();
}

// Opens a round of writing. Snapshots go first because they show the very buffers about to change;
// then rows that were given back are reloaded, so that the producer finds the newest values.
// CommitBuffer ends the round.
void CVarSet::BeginUpdate() {
    DropSnapshots();
    EnsureResident();
    m_bWriting = true;
}

// Puts tag and starting values back into a range of records. The range is not checked here, so
// callers clip it to the buffer.
void CVarSet::PrototypeRows(std::size_t index, std::uint64_t first, std::uint64_t rows) {
    const std::vector<unsigned char>& proto = m_vPrototype[index];
    auto* bytes = reinterpret_cast<unsigned char*>(m_vVars[index]);
    for (std::uint64_t e = first; e < first + rows; ++e)
        std::memcpy(bytes + e * proto.size(), proto.data(), proto.size());
}

// Every record of a buffer whose rows went to the pair in blocks, back in memory.
void CVarSet::ResidentVar(std::size_t index) {
    if (m_vResident[index]) return;
    // At least one record, to match the minimum MakeBuffer allocates.
    const std::uint64_t records = std::max<std::uint64_t>(m_vRecords[index], 1);
    // The prototype goes in first because the pages may read as zero; the newest step's values are
    // then laid over it. A variable that is in no step yet keeps the prototype.
    PrototypeRows(index, 0, records);
    const std::size_t size = m_vPrototype[index].size();
    // The step index is the variable's place in the newest step, which can differ from its place
    // here: after variable 0 is deleted, the old variable 1 sits at 0 but is still loaded as 1.
    if (m_vStepIndex[index] >= 0 && m_pServer)
        m_pServer->LoadNewestRows(m_vStepIndex[index], 0, m_vRecords[index],
                                  reinterpret_cast<unsigned char*>(m_vVars[index]), size);
    m_vResident[index] = 1;
}

void CVarSet::EnsureResident() {
    // Snapshots never get the residency arrays filled, so ResidentVar must not be called on them.
    if (!m_bOwnsBuffers) return;
    for (std::size_t i = 0; i < m_vVars.size(); ++i) ResidentVar(i);
}

// Starts publishing a step by ranges of rows. False means that no blocked step is open. It is
// refused during a BeginUpdate round, within another blocked step, without variables, or when a
// variable was made for another element count.
bool CVarSet::BeginBlockedStep(std::uint32_t stage, std::uint64_t step, double time) {
    CUniResultSvr* s = m_pServer;
    if (!s || s->m_pWorkSet != this || m_bWriting || m_bBlocked || m_vVars.empty() || m_vVars.size() > 0xFFFF)
        return false;
    const std::uint64_t elems = GetElemCount();
    for (std::uint64_t records : m_vRecords)
        if (records != elems) return false;
    // A step of small buffers only is held in memory, as a snapshot.
    if (std::none_of(m_vMapped.begin(), m_vMapped.end(), [](std::uint64_t bytes) { return bytes != 0; }))
        return false;
    {
        std::lock_guard lock(s->m_csResult);
        s->PrepareCommit();
    }
    s->EnsurePairOpen();
    // The blocks are written over the buffers that earlier snapshots show.
    DropSnapshots();
    m_nStage = stage;
    m_nStep = step;
    m_dTime = time;
    if (!s->BeginBlockedWrite(*this, elems)) return false;
    m_bBlocked = true;
    m_bBlockLost = false;
    m_nBlockFirst = m_nBlockRows = 0;
    return true;
}

// Makes one range ready for the producer: prototype first, then the newest step's values, as
// ResidentVar does for a whole buffer. The range is remembered for AllocElemVar, which may add a
// variable in the middle of a block.
void CVarSet::PrepareRows(std::uint64_t first, std::uint64_t rows) {
    m_nBlockFirst = first;
    m_nBlockRows = rows;
    for (std::size_t i = 0; i < m_vVars.size(); ++i) {
        // A resident variable already holds its values, and refilling would overwrite them.
        if (m_vResident[i] || first >= m_vRecords[i]) continue;
        // Clips the last block: 1000 records with first = 900 and rows = 200 leave 100. The test
        // above keeps the subtraction from wrapping.
        const std::uint64_t n = std::min(rows, m_vRecords[i] - first);
        PrototypeRows(i, first, n);
        if (m_vStepIndex[i] >= 0)
            m_pServer->LoadNewestRows(m_vStepIndex[i], first, n, reinterpret_cast<unsigned char*>(m_vVars[i]),
                                      m_vPrototype[i].size());
    }
}

void CVarSet::WriteRows(std::uint64_t first, std::uint64_t rows) {
    // After the first failure no further block is tried, and m_nBlockLostAt keeps the first row of
    // the block that failed.
    if (!m_bBlockLost && !m_pServer->WriteBlockedRows(*this, first, rows)) {
        m_bBlockLost = true;
        m_nBlockLostAt = first;
    }
    // Rows that did not reach the pair stay in memory.
    if (m_bBlockLost) return;
    // Small heap buffers keep their rows, having no pages to give back.
    for (std::size_t i = 0; i < m_vVars.size(); ++i)
        if (m_vMapped[i]) ReleaseRows(m_vVars[i], m_vPrototype[i].size(), first, rows);
}

// Closes the blocked step and settles where each variable's values now live. The step is counted
// whether or not it was written.
void CVarSet::EndBlockedStep() {
    CUniResultSvr* s = m_pServer;
    m_bBlocked = false;
    m_nBlockFirst = m_nBlockRows = 0;
    const bool written = s->EndBlockedWrite(*this, !m_bBlockLost);
    {
        std::lock_guard lock(s->m_csResult);
        s->m_vColumnVar.clear();
        s->m_vColumnComp.clear();
        // One entry per component: a variable of three components followed by one of a single
        // component gives variables 0, 0, 0, 1 and components 0, 1, 2, 0.
        for (std::size_t i = 0; i < m_vVars.size(); ++i)
            for (int c = 0; c < m_vVars[i]->GetCompCount(); ++c) {
                s->m_vColumnVar.push_back(static_cast<std::int16_t>(i));
                s->m_vColumnComp.push_back(static_cast<std::int16_t>(c));
            }
        s->ClearSnapshots();
        // Steps are numbered from 0, so the old count is the new step's index.
        s->m_nNewestStep = s->m_nStepCount;
        ++s->m_nStepCount;
    }
    // The step is in the pair. Else the block that could not be written and those after it
    // are still in memory, and the rows before it, which gave their pages back, take the
    // prototype: the step's loss has been reported.
    const std::uint64_t lostAt = m_bBlockLost ? m_nBlockLostAt : ~0ull;
    for (std::size_t i = 0; i < m_vVars.size(); ++i) {
        // Without a written step there is nothing to reload from, and -1 stops later loads.
        m_vStepIndex[i] = written ? static_cast<std::int32_t>(i) : -1;
        if (!m_vMapped[i]) continue;
        if (written) {
            // The rows are rebuilt at the next GetRecord or EnsureResident.
            m_vResident[i] = 0;
        } else {
            // If the block at row 600 of 1000 failed, rows 0 to 599 take the prototype and the
            // rest keep their values. If the blocks went out but closing failed, lostAt is the
            // largest value and the whole buffer is reset.
            PrototypeRows(i, 0, std::min(lostAt, std::max<std::uint64_t>(m_vRecords[i], 1)));
            m_vResident[i] = 1;
        }
    }
    if (written) s->NotifyTree(NotifyResultStep, 0);
}

std::uint64_t CVarSet::GetRecordCount(std::uint64_t index) const {
    return index < m_vRecords.size() ? m_vRecords[index] : 0;
}

CBaseVar* CVarSet::GetRecord(std::uint64_t index, std::uint64_t elem) const {
    // Loads the whole variable on first use, hence the const_cast. Inside a blocked step it must
    // not, since a full reload would overwrite the rows being filled.
    if (index < m_vResident.size() && !m_vResident[index] && !m_bBlocked)
        const_cast<CVarSet*>(this)->ResidentVar(index);
    return RecordInMemory(index, elem);
}

CBaseVar* CVarSet::RecordInMemory(std::uint64_t index, std::uint64_t elem) const {
    // On a model without elements the one record made by MakeBuffer stays out of reach here, as
    // the record count is 0.
    if (index >= m_vVars.size() || elem >= m_vRecords[index]) return nullptr;
    auto* bytes = reinterpret_cast<unsigned char*>(m_vVars[index]);
    // The stride comes from the first record's tag, which is why ReleaseRows spares that record.
    return reinterpret_cast<CBaseVar*>(bytes +
                                       elem * static_cast<std::uint64_t>(m_vVars[index]->GetRecordSize()));
}

// Adds a variable before position, or at the end when position is not below the current size. The
// set owns the buffer returned.
CBaseVar* CVarSet::AllocElemVar(const CBaseVar& prototype, ESpecialVarType kind, std::uint32_t position) {
    std::uint64_t elems = GetElemCount();
    std::uint64_t mapped = 0;
    // Made while a producer writes, its records hold the prototype at once; otherwise a mapped
    // buffer is written when its records are first needed.
    CBaseVar* buffer = MakeBuffer(prototype, elems, m_bWriting, mapped);
    const auto* protoBytes = reinterpret_cast<const unsigned char*>(&prototype);
    std::vector<unsigned char> proto(protoBytes, protoBytes + prototype.GetRecordSize());
    const std::uint8_t resident = !mapped || m_bWriting ? 1 : 0;

    // The checks report a doubtful shape but do not refuse the variable.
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
        // The six arrays share one index and have to change together.
        m_vVars.insert(m_vVars.begin() + index, buffer);
        m_vRecords.insert(m_vRecords.begin() + index, elems);
        m_vPrototype.insert(m_vPrototype.begin() + index, std::move(proto));
        m_vMapped.insert(m_vMapped.begin() + index, mapped);
        m_vResident.insert(m_vResident.begin() + index, resident);
        m_vStepIndex.insert(m_vStepIndex.begin() + index, -1);
        // A new used flag takes over the slot; otherwise a flag at or behind the insertion point
        // moves up, from 2 to 3 when inserting at 1. An unset slot of -1 is below any index and
        // stays. The displacement slot below follows the same rule.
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
        m_vPrototype.push_back(std::move(proto));
        m_vMapped.push_back(mapped);
        m_vResident.push_back(resident);
        m_vStepIndex.push_back(-1);
    }
    // A variable made inside a blocked step starts with the prototype in the rows being filled.
    if (m_bBlocked && !resident) {
        const std::size_t at = index;
        // The range is clipped to the element count, as the last block may reach past it.
        if (m_nBlockFirst < elems)
            PrototypeRows(at, m_nBlockFirst, std::min(m_nBlockRows, elems - m_nBlockFirst));
    }
    if (m_pServer) {
        std::lock_guard lock(m_pServer->m_csResult);
        m_pServer->InsertRangeEntry(index, prototype.GetCompCount());
    }
    // In a mapped buffer that is not resident, rows beyond the first may still read as zero;
    // GetRecord fills them on first use outside a blocked step.
    return buffer;
}

// Returns the number of variables left, or the unchanged number when the index is out of range.
// Buffer pointers to the deleted variable end here.
std::uint32_t CVarSet::DeleteVar(std::uint32_t index) {
    if (index >= GetSize()) {
        if (m_pServer) m_pServer->ShowMessage("CVarset bound exceeded.\r\n", true);
        return static_cast<std::uint32_t>(GetSize());
    }
    auto i = static_cast<std::int32_t>(index);
    // Deleting a special variable empties its slot; deleting one before it moves the index down,
    // from 3 to 2.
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
    // Snapshots point at the buffer, so they go before it is freed.
    DropSnapshots();
    FreeBuffer(m_vVars[index], m_vMapped[index]);
    m_vVars.erase(m_vVars.begin() + index);
    m_vRecords.erase(m_vRecords.begin() + index);
    m_vPrototype.erase(m_vPrototype.begin() + index);
    m_vMapped.erase(m_vMapped.begin() + index);
    m_vResident.erase(m_vResident.begin() + index);
    m_vStepIndex.erase(m_vStepIndex.begin() + index);
    if (m_pServer) {
        std::lock_guard lock(m_pServer->m_csResult);
        m_pServer->EraseRangeEntry(index);
    }
    return static_cast<std::uint32_t>(GetSize());
}

// Publishes the working buffers as one step. It returns this set whether or not the step was
// taken, so the result does not tell the two apart.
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
    // The snapshot hands out bare pointers and cannot reload rows, so they must be in memory now.
    EnsureResident();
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
        // Older snapshots share these buffers and would show the new values under an old step.
        s->ClearSnapshots();
        // The snapshot shows the working buffers: producers drop it before they write again.
        auto* snap = new CVarSet(s);
        snap->m_bOwnsBuffers = false;
        // Copies pointers, not values, so a commit costs little memory however large the model is.
        snap->m_vVars = m_vVars;
        snap->m_vRecords = m_vRecords;
        // Fixed at this moment, whereas GetElemCount asks the document anew.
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
    // The buffers are on show from here on; the next round of writing has to start with
    // BeginUpdate.
    m_bWriting = false;
    for (std::size_t i = 0; i < m_vVars.size(); ++i) m_vStepIndex[i] = static_cast<std::int32_t>(i);
    // Sent after the lock is released and before the step is written, as the snapshot can already
    // serve it.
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
        // The column tables describe variables that no longer exist.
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
    // Graph buffers come from operator new whatever their size, so there is no mapped case to tell
    // apart.
    for (CBaseVar* v : m_vVars) ::operator delete(reinterpret_cast<unsigned char*>(v), kBufferAlign);
    for (auto& step : m_vSteps)
        for (CBaseVar* v : step) ::operator delete(reinterpret_cast<unsigned char*>(v), kBufferAlign);
}

CBaseVar* CGraphSet::AllocVar(const CBaseVar& prototype) {
    // Variables of a graph set must agree with the first in components, values per element and
    // value size, or nullptr is returned: after three doubles, three floats are refused because 4
    // bytes are not 8.
    if (!m_vVars.empty()) {
        const CBaseVar* first = m_vVars.front();
        if (first->GetCompCount() != prototype.GetCompCount() ||
            first->GetPerElemCount() != prototype.GetPerElemCount() ||
            first->GetValueSize() != prototype.GetValueSize())
            return nullptr;
    }
    std::uint64_t elems = GetElemCount();
    std::size_t size = static_cast<std::size_t>(prototype.GetRecordSize());
    std::uint64_t made = elems ? elems : 1;
    auto* bytes = static_cast<unsigned char*>(::operator new(made* size, kBufferAlign));
    for (std::uint64_t e = 0; e < made; ++e) std::memcpy(bytes + e * size, &prototype, size);
    CBaseVar* buffer = reinterpret_cast<CBaseVar*>(bytes);
    m_vVars.push_back(buffer);
    m_vRecords.push_back(elems);
    return buffer;
}

CGraphSet* CGraphSet::CommitBuffer(std::uint32_t /*stage*/, std::uint64_t /*step*/, double /*time*/) {
    // Stays empty without a server; otherwise it holds the graph lock until return.
    std::unique_lock<std::recursive_mutex> lock;
    if (m_pServer) lock = std::unique_lock(m_pServer->m_csGraph);
    std::vector<CBaseVar*> copies;
    for (std::size_t i = 0; i < m_vVars.size(); ++i) {
        std::size_t bytes =
            static_cast<std::size_t>(m_vVars[i]->GetRecordSize()) * (m_vRecords[i] ? m_vRecords[i] : 1);
        auto* copy = static_cast<unsigned char*>(::operator new(bytes, kBufferAlign));
        // A copy of the values, unlike the snapshot of CVarSet, so the producer may go on writing
        // into its buffers at once.
        std::memcpy(copy, m_vVars[i], bytes);
        copies.push_back(reinterpret_cast<CBaseVar*>(copy));
    }
    m_vSteps.push_back(std::move(copies));
    return this;
}

CBaseVar* CGraphSet::GetStepVar(std::uint64_t step, std::uint64_t index) const {
    // Tested against that step's own list, as a variable added later is missing from earlier
    // steps. The set keeps ownership of the buffer.
    if (step >= m_vSteps.size() || index >= m_vSteps[step].size()) return nullptr;
    return m_vSteps[step][index];
}

std::uint64_t CGraphSet::GetElemCount() const {
    IDispDocument* doc = m_pServer ? m_pServer->GetDocument() : nullptr;
    return doc ? doc->GetModelElemCount() : 0;
}

}  // namespace UniRst
