// The model stream: the whole runtime model as the model document stores it, field by field,
// little-endian. The reader checks every count against the bytes left and every index against
// the records it names, and stops at the first damage with 101, so a damaged stream never
// leaves a half-read model behind a result of 0.
#include <algorithm>
#include <cmath>
#include <istream>
#include <map>
#include <mutex>
#include <ostream>
#include <utility>

#include "runtime/model/model.h"
#include "runtime/model/model_file.h"
#include "runtime/model/stream_io.h"

namespace DemV {

namespace {

// The readers also return 1, for an element type or a work-area version they do not know, which
// keeps those cases apart from this code.
constexpr int kDamaged = 101;
// Multiply to turn degrees into radians, divide to turn radians into degrees: 90 * kDegree is
// about 1.5708.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// A record read: false once any field failed.
using Ok = bool;

// Selection records go straight through the stream; the view then takes up the bytes they used.
Ok ReadSel(CStreamIn& in, CSelections& sel) {
    // The tests run left to right: a failed view is not handed to sel.Read, and Resync comes last
    // because sel.Read takes its bytes from the stream itself, past the view.
    return in.Ok() && sel.Read(in.Stream()) == 0 && in.Resync();
}

void WriteSel(CStreamOut& out, const CSelections& sel) {
    // The raw stream and the view are written in turn, which keeps the bytes in order only as long
    // as CStreamOut holds nothing back.
    sel.Write(out.Stream());
}

// Node-list record: entries of (uint32 element, byte local node), end byte.
void WriteNodeList(CStreamOut& out, const CNodePosArray& list) {
    out.Count(list.size());
    for (const CNodePos& p : list) {
        out.U32(p.m_uElem);
        out.U8(static_cast<std::uint8_t>(p.m_cLocal));
    }
    out.U8(0);
}

Ok ReadNodeList(CStreamIn& in, CNodePosArray& list) {
    std::uint32_t n = 0;
    // An entry takes 5 bytes, 4 for the element and 1 for the local node, so with 12 bytes left a
    // count of 3 (15 bytes) is refused before resize allocates for it.
    if (!in.Count(n, 5)) return false;
    list.resize(n);
    for (CNodePos& p : list)
        if (!in.U32(p.m_uElem) || !in.I8(p.m_cLocal)) return false;
    return in.End();
}

void WriteInts(CStreamOut& out, const std::vector<std::int32_t>& v) {
    out.Count(v.size());
    for (std::int32_t i : v) out.I32(i);
}

Ok ReadInts(CStreamIn& in, std::vector<std::int32_t>& v) {
    std::uint32_t n = 0;
    if (!in.Count(n, 4)) return false;
    v.resize(n);
    for (std::int32_t& i : v)
        if (!in.I32(i)) return false;
    // This list carries no end byte, unlike a node list, so the next field starts right after the
    // last index.
    return true;
}

void WriteTable(CStreamOut& out, const std::vector<CTimeValue>& table) {
    out.Count(table.size());
    for (const CTimeValue& t : table) {
        out.F64(t.m_dTime);
        out.F64(t.m_dValue);
    }
}

Ok ReadTable(CStreamIn& in, std::vector<CTimeValue>& table) {
    std::uint32_t n = 0;
    // A row of the table is two doubles, 16 bytes.
    if (!in.Count(n, 16)) return false;
    table.resize(n);
    for (CTimeValue& t : table)
        if (!in.F64(t.m_dTime) || !in.F64(t.m_dValue)) return false;
    return true;
}

// The tail of condition records: continuation byte, the external function's library and name,
// end byte. A continuation byte of 0 ends the record with the defaults.
void WriteFunction(CStreamOut& out, const std::string& dll, const std::string& func) {
    out.U8(1);
    out.Text(dll);
    out.Text(func);
    out.U8(0);
}

Ok ReadFunction(CStreamIn& in, std::string& dll, std::string& func) {
    std::uint8_t more = 0;
    if (!in.U8(more)) return false;
    // A short record leaves dll and func as the caller passed them, so they hold the defaults only
    // in a fresh condition.
    if (!more) return true;
    return in.Text(dll) && in.Text(func) && in.End();
}

void WriteCondition(CStreamOut& out, const CCondition& c) {
    out.Text(c.m_strName);
    WriteSel(out, c.m_oSel);
    out.F64s(c.m_dVec, 3);
    // One byte holds both: bit 0 is the flag, the bits above it the kind. Flag 1 with kind 3 gives
    // 7, and ReadCondition gets back 7 & 1 = 1 and 7 >> 1 = 3. This needs a flag of 0 or 1 and a
    // kind below 128.
    out.U8(static_cast<std::uint8_t>(c.m_bFlagA + 2 * c.m_cKindB));
    // Kind 1 has four extra values with no count before them, so a shorter list is filled up with
    // zeros and entries past the fourth are not stored. A list of 5 and 6 goes out as 5, 6, 0, 0.
    if (c.m_cKindB == 1)
        for (std::size_t i = 0; i < 4; ++i) out.F64(i < c.m_aExtra.size() ? c.m_aExtra[i] : 0.0);
    WriteInts(out, c.m_aStages);
    out.U8(c.m_cTimeKind);
    out.F64s(c.m_dParam, 5);
    WriteTable(out, c.m_aTable);
    WriteFunction(out, c.m_strDll, c.m_strFunc);
}

Ok ReadCondition(CStreamIn& in, CCondition& c) {
    std::uint8_t packed = 0;
    if (!in.Text(c.m_strName) || !ReadSel(in, c.m_oSel) || !in.F64s(c.m_dVec, 3) || !in.U8(packed))
        return false;
    c.m_bFlagA = packed & 1;
    c.m_cKindB = packed >> 1;
    if (c.m_cKindB == 1) {
        // F64s fills memory that must already be there, so the list gets its four places before
        // the read.
        c.m_aExtra.resize(4);
        if (!in.F64s(c.m_aExtra.data(), 4)) return false;
    }
    return ReadInts(in, c.m_aStages) && in.U8(c.m_cTimeKind) && in.F64s(c.m_dParam, 5) &&
           ReadTable(in, c.m_aTable) && ReadFunction(in, c.m_strDll, c.m_strFunc);
}

void WriteAxisCondition(CStreamOut& out, const CAxisCondition& c) {
    out.Text(c.m_strName);
    WriteSel(out, c.m_oSel);
    out.Bytes(c.m_bAxis, 3);
    out.F64s(c.m_dVec, 3);
    out.I32(c.m_iValue);
    WriteInts(out, c.m_aStages);
    // Continuation byte: a reader that finds 0 here stops, without the scalar, the time settings
    // and the function.
    out.U8(1);
    out.U8(c.m_bScalar);
    out.U8(c.m_cOption);
    out.F64(c.m_dScalar);
    out.U8(c.m_cTimeKind);
    out.F64s(c.m_dParam, 5);
    WriteTable(out, c.m_aTable);
    WriteFunction(out, c.m_strDll, c.m_strFunc);
}

Ok ReadAxisCondition(CStreamIn& in, CAxisCondition& c) {
    if (!in.Text(c.m_strName) || !ReadSel(in, c.m_oSel) || !in.Bytes(c.m_bAxis, 3) || !in.F64s(c.m_dVec, 3) ||
        !in.I32(c.m_iValue) || !ReadInts(in, c.m_aStages))
        return false;
    std::uint8_t more = 0;
    if (!in.U8(more)) return false;
    // The record may end here. The members below then keep the values they had on entry, which are
    // the defaults for items made by ReadList.
    if (!more) return true;
    return in.U8(c.m_bScalar) && in.U8(c.m_cOption) && in.F64(c.m_dScalar) && in.U8(c.m_cTimeKind) &&
           in.F64s(c.m_dParam, 5) && ReadTable(in, c.m_aTable) && ReadFunction(in, c.m_strDll, c.m_strFunc);
}

void WriteSelCondition(CStreamOut& out, const CSelCondition& c) {
    out.Text(c.m_strName);
    out.U8(c.m_cKind);
    WriteSel(out, c.m_oSel);
    WriteInts(out, c.m_aStages);
    out.U8(0);
}

Ok ReadSelCondition(CStreamIn& in, CSelCondition& c) {
    return in.Text(c.m_strName) && in.U8(c.m_cKind) && ReadSel(in, c.m_oSel) && ReadInts(in, c.m_aStages) &&
           in.End();
}

// Reads a count of records of at least minBytes each through read.
template <class T, class F>
Ok ReadList(CStreamIn& in, std::vector<T>& list, std::uint64_t minBytes, F read) {
    // minBytes must not exceed the size of the shortest valid record: too large a value would
    // refuse good streams, while a smaller one only makes the check looser.
    std::uint32_t n = 0;
    if (!in.Count(n, minBytes)) return false;
    // Clearing first makes resize build fresh items. Records can end early and leave fields
    // unread, and without this the values of an old item would show through in them.
    list.clear();
    list.resize(n);
    for (T& item : list)
        if (!read(in, item)) return false;
    return true;
}

// Smallest records, for the count checks: a text is 4 bytes, a selection record 5.
constexpr std::uint64_t kMinCondition = 4 + 5 + 24 + 1 + 4 + 1 + 40 + 4 + 1;
// Counts the record up to a continuation byte of 0, the shortest form ReadAxisCondition accepts:
// 45 bytes.
constexpr std::uint64_t kMinAxisCondition = 4 + 5 + 3 + 24 + 4 + 4 + 1;
constexpr std::uint64_t kMinSelCondition = 4 + 1 + 5 + 4 + 1;
// Kind, 64-bit value, two doubles and the selection. There is no end byte, so the sum is 30.
constexpr std::uint64_t kMinSwitchCondition = 1 + 8 + 16 + 5;
constexpr std::uint64_t kMinGroup = 1 + 12 + 4 + 5 + 1;
// Six doubles, then the strength-model, damping and continuation bytes, all three 0: 51 bytes. The
// optional blocks come on top of this.
constexpr std::uint64_t kMinBulkMaterial = 48 + 3;

void WriteConditionSet(CStreamOut& out, const CConditionSet& set) {
    // ReadConditionSet takes the lists by position, with no mark to tell one from the next, so
    // moving a line here needs the same move there.
    WriteCondition(out, set.m_oHead);
    out.Count(set.m_aAxisConds.size());
    for (const CAxisCondition& c : set.m_aAxisConds) WriteAxisCondition(out, c);
    out.Count(set.m_aNodeConds.size());
    for (const CCondition& c : set.m_aNodeConds) WriteCondition(out, c);
    out.Count(set.m_aVecConds.size());
    for (const CCondition& c : set.m_aVecConds) WriteCondition(out, c);
    // Layout number of what follows. With 1, the kept conditions come before the selection
    // conditions, and the switch conditions and an end byte after them.
    out.I32(1);
    out.Count(set.m_aKeptConds.size());
    for (const CCondition& c : set.m_aKeptConds) WriteCondition(out, c);
    out.Count(set.m_aSelConds.size());
    for (const CSelCondition& c : set.m_aSelConds) WriteSelCondition(out, c);
    out.Count(set.m_aSwitchConds.size());
    for (const CSwitchCondition& c : set.m_aSwitchConds) {
        out.U8(c.m_cKind);
        // The cast keeps the bit pattern, so a value of -1 goes out as eight 0xFF bytes and I64
        // reads -1 again.
        out.U64(static_cast<std::uint64_t>(c.m_nValue));
        out.F64(c.m_dValue1);
        out.F64(c.m_dValue2);
        WriteSel(out, c.m_oSel);
    }
    out.U8(0);
}

Ok ReadSwitchCondition(CStreamIn& in, CSwitchCondition& c) {
    return in.U8(c.m_cKind) && in.I64(c.m_nValue) && in.F64(c.m_dValue1) && in.F64(c.m_dValue2) &&
           ReadSel(in, c.m_oSel);
}

Ok ReadConditionSet(CStreamIn& in, CConditionSet& set) {
    std::int32_t version = 0;
    if (!ReadCondition(in, set.m_oHead) ||
        !ReadList(in, set.m_aAxisConds, kMinAxisCondition, ReadAxisCondition) ||
        !ReadList(in, set.m_aNodeConds, kMinCondition, ReadCondition) ||
        !ReadList(in, set.m_aVecConds, kMinCondition, ReadCondition) || !in.I32(version))
        return false;
    // Layout 0 holds just the selection conditions and has no end byte, so reading one here would
    // eat into the next record. m_aKeptConds and m_aSwitchConds stay as they were.
    if (version == 0) return ReadList(in, set.m_aSelConds, kMinSelCondition, ReadSelCondition);
    if (version != 1) return false;
    return ReadList(in, set.m_aKeptConds, kMinCondition, ReadCondition) &&
           ReadList(in, set.m_aSelConds, kMinSelCondition, ReadSelCondition) &&
           ReadList(in, set.m_aSwitchConds, kMinSwitchCondition, ReadSwitchCondition) && in.End();
}

// Initial-value settings of a stage: kind byte, then the setting's record.
void WriteInitVars(CStreamOut& out, const CInitVars& init) {
    out.U8(static_cast<std::uint8_t>(init.GetKind()));
    // The casts rest on GetKind matching the real class: 0 for CInitSingleVar, 2 for CInitSelVars.
    // Kind 1 has no body and takes the default branch, so its record is 2 bytes, the kind and the
    // end byte.
    switch (init.GetKind()) {
        case 0:
            out.U8(3);
            // Nine doubles go out in one run from the first element, which needs m_dVec to be nine
            // doubles laid out without gaps.
            out.F64s(&static_cast<const CInitSingleVar&>(init).m_dVec[0][0], 9);
            break;
        case 2: {
            const auto& sel = static_cast<const CInitSelVars&>(init);
            out.Count(sel.m_aEntries.size());
            for (const CInitSelVars::CEntry& e : sel.m_aEntries) {
                out.F64s(&e.m_dVec[0][0], 9);
                out.U32(e.m_oPos.m_uElem);
                out.U8(static_cast<std::uint8_t>(e.m_oPos.m_cLocal));
                // Three zeros fill the entry up to 80 bytes: 72 for the doubles, 4 for the
                // element, 1 for the local node and these 3. The reader's count check and its
                // Skip(3) depend on this size.
                out.Zeros(3);
            }
            break;
        }
        default:
            break;
    }
    out.U8(0);
}

// An unknown kind is a damaged stream: the reader would have no setting to read it into.
Ok ReadInitVars(CStreamIn& in, std::unique_ptr<CInitVars>& init) {
    std::uint8_t kind = 0;
    if (!in.U8(kind)) return false;
    if (kind == 0) {
        auto single = std::make_unique<CInitSingleVar>();
        // Skip(1) passes over the byte that the writer puts in front of the values; it is not
        // tested.
        if (!in.Skip(1) || !in.F64s(&single->m_dVec[0][0], 9)) return false;
        // init is set only after the values were read, so a failure above leaves the caller's
        // pointer as it was.
        init = std::move(single);
    } else if (kind == 1) {
        init = std::make_unique<CInitNodeVars>();
    } else if (kind == 2) {
        auto sel = std::make_unique<CInitSelVars>();
        std::uint32_t n = 0;
        if (!in.Count(n, 80)) return false;
        sel->m_aEntries.resize(n);
        for (CInitSelVars::CEntry& e : sel->m_aEntries)
            if (!in.F64s(&e.m_dVec[0][0], 9) || !in.U32(e.m_oPos.m_uElem) || !in.I8(e.m_oPos.m_cLocal) ||
                !in.Skip(3))
                return false;
        init = std::move(sel);
    } else {
        return false;
    }
    return in.End();
}

void WriteSeq(CStreamOut& out, const std::vector<std::uint64_t>& seq) {
    out.Count(seq.size());
    for (std::uint64_t v : seq) out.U64(v);
}

Ok ReadSeq(CStreamIn& in, std::vector<std::uint64_t>& seq) {
    std::uint32_t n = 0;
    if (!in.Count(n, 8)) return false;
    seq.resize(n);
    for (std::uint64_t& v : seq)
        if (!in.U64(v)) return false;
    return true;
}

// Flag and 32-byte data block of index entry i (zeros where the lists are shorter).
void WriteIndexData(CStreamOut& out, const std::vector<std::uint8_t>& flags,
                    const std::vector<CStageData>& data, std::size_t i) {
    // An entry takes 33 bytes in either case, 1 for the flag and 32 for the data, so the reader
    // can size the whole block from the number of entries.
    out.U8(i < flags.size() ? flags[i] : 0);
    if (i < data.size())
        out.F64s(data[i].data(), 4);
    else
        out.Zeros(32);
}

void WriteStage(CStreamOut& out, const CCalcStage& stage) {
    const CCalcCtrl& c = stage.m_oCtrl;
    // ReadStage lists the same seven members in the same order; the two lists have to change
    // together.
    for (std::uint8_t b : {c.m_cKind, c.m_cSubKind, c.m_bOpt2, c.m_bFlag, c.m_cOpt4, c.m_bOpt5, c.m_bOpt6})
        out.U8(b);
    out.U64(c.m_nFirst);
    out.U64(c.m_nMaxSteps);
    out.F64(c.m_dRatio);
    out.F64(c.m_dMaxTime);
    out.F64(c.m_dCtrlValue);
    out.U64(c.m_nCount1);
    // Continuation byte for the second count and the 16 bytes. The 0 after them ends the control
    // block, not the stage.
    out.U8(1);
    out.I32(c.m_iCount2);
    out.Bytes(c.m_aReserved, 16);
    out.U8(0);

    // Empty pointers are not stored, so the others are counted first to make the count match the
    // records. Settings a, null, b give a count of 2 and come back as a, b.
    std::size_t inits = 0;
    for (const auto& init : stage.m_aInits) inits += init ? 1 : 0;
    out.Count(inits);
    for (const auto& init : stage.m_aInits)
        if (init) WriteInitVars(out, *init);
    WriteConditionSet(out, stage.m_oConds);
    WriteInts(out, stage.m_aIdx);
    out.U8(1);
    // ReadStage reads this word and drops it. It has to stay, or the continuation byte after it
    // would be read out of place.
    out.U32(0);
    out.U8(1);
    WriteInts(out, stage.m_aMatIdx);
    out.Count(stage.m_aMats.size());
    for (const CBulkMaterial& m : stage.m_aMats) m.Write(out.Stream());
    out.U8(1);
    out.U8(static_cast<std::uint8_t>(stage.m_oStrata.m_cFirst));
    out.Count(stage.m_oStrata.m_aStrata.size());
    // A stratum is 14 doubles, 112 bytes, the size the reader checks the count with.
    for (const CStatumStressData::Stratum& s : stage.m_oStrata.m_aStrata) out.F64s(s.data(), 14);
    out.U8(static_cast<std::uint8_t>(stage.m_oStrata.m_cAxis));
    // Two bytes with different jobs: this 0 ends the strata block, and the 1 after it says that
    // the two sequences follow.
    out.U8(0);
    out.U8(1);
    WriteSeq(out, stage.m_aSeqA);
    WriteSeq(out, stage.m_aSeqB);
    out.U8(1);
    // No count goes out here: the number of entries is the length of m_aIdx, and in the next loop
    // of m_aMatIdx, which both stand earlier in the stage. Flags and data past those lengths are
    // not stored.
    for (std::size_t i = 0; i < stage.m_aIdx.size(); ++i)
        WriteIndexData(out, stage.m_aIdxFlag, stage.m_aIdxData, i);
    for (std::size_t i = 0; i < stage.m_aMatIdx.size(); ++i)
        WriteIndexData(out, stage.m_aMatFlag, stage.m_aMatData, i);
    out.U8(0);
}

// Reads a continuation byte: more is false when the record ends here.
Ok More(CStreamIn& in, bool& more) {
    std::uint8_t b = 0;
    if (!in.U8(b)) return false;
    more = b != 0;
    return true;
}

// Reads the stage block by block. From the condition set on, a continuation byte of 0 between
// blocks ends the stage with success, and the members of later blocks keep the values they had, so
// the defaults hold only for a fresh stage. Once a block has begun, a field that cannot be read is
// a failure.
Ok ReadStage(CStreamIn& in, CCalcStage& stage) {
    CCalcCtrl& c = stage.m_oCtrl;
    bool more = false;
    for (std::uint8_t* b :
         {&c.m_cKind, &c.m_cSubKind, &c.m_bOpt2, &c.m_bFlag, &c.m_cOpt4, &c.m_bOpt5, &c.m_bOpt6})
        if (!in.U8(*b)) return false;
    if (!in.U64(c.m_nFirst) || !in.U64(c.m_nMaxSteps) || !in.F64(c.m_dRatio) || !in.F64(c.m_dMaxTime) ||
        !in.F64(c.m_dCtrlValue) || !in.U64(c.m_nCount1) || !More(in, more))
        return false;
    // The control block can stop at its continuation byte while the stage goes on, so unlike the
    // tests further down this one does not return when more is false.
    if (more && (!in.I32(c.m_iCount2) || !in.Bytes(c.m_aReserved, 16) || !in.End())) return false;

    std::uint32_t n = 0;
    // The shortest setting has 2 bytes, a kind of 1 and the end byte.
    if (!in.Count(n, 2)) return false;
    stage.m_aInits.resize(n);
    for (auto& init : stage.m_aInits)
        if (!ReadInitVars(in, init)) return false;
    if (!ReadConditionSet(in, stage.m_oConds) || !ReadInts(in, stage.m_aIdx) || !More(in, more)) return false;
    if (!more) return true;
    std::uint32_t ignored = 0;
    if (!in.U32(ignored) || !More(in, more)) return false;
    if (!more) return true;
    // CBulkMaterial::Read works on the stream through a view of its own, so this view has to
    // resync after each material before it reads on.
    if (!ReadInts(in, stage.m_aMatIdx) ||
        !ReadList(
            in, stage.m_aMats, kMinBulkMaterial,
            [](CStreamIn& s, CBulkMaterial& m) { return s.Ok() && m.Read(s.Stream()) == 0 && s.Resync(); }) ||
        !More(in, more))
        return false;
    if (!more) return true;
    if (!in.I8(stage.m_oStrata.m_cFirst) || !in.Count(n, 112)) return false;
    stage.m_oStrata.m_aStrata.resize(n);
    for (CStatumStressData::Stratum& s : stage.m_oStrata.m_aStrata)
        if (!in.F64s(s.data(), 14)) return false;
    if (!in.I8(stage.m_oStrata.m_cAxis) || !in.End() || !More(in, more)) return false;
    if (!more) return true;
    if (!ReadSeq(in, stage.m_aSeqA) || !ReadSeq(in, stage.m_aSeqB) || !More(in, more)) return false;
    if (!more) return true;
    auto readData = [&in](std::size_t count, std::vector<std::uint8_t>& flags,
                          std::vector<CStageData>& data) {
        // The stream has no count here for Count to test, so the size is checked by hand before
        // anything is allocated: 100 entries need 3300 bytes. The product is made in 64 bits so
        // that it cannot wrap where size_t has 32.
        if (std::uint64_t(count) * 33 > in.Left()) return false;
        flags.resize(count);
        data.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            if (!in.U8(flags[i]) || !in.F64s(data[i].data(), 4)) return false;
        return true;
    };
    // m_aIdx and m_aMatIdx were read above and give the two lengths, so this block cannot move in
    // front of them.
    return readData(stage.m_aIdx.size(), stage.m_aIdxFlag, stage.m_aIdxData) &&
           readData(stage.m_aMatIdx.size(), stage.m_aMatFlag, stage.m_aMatData) && in.End();
}

void WriteGroup(CStreamOut& out, const CGroupSet& g) {
    out.U8(g.m_bShow);
    out.I32(g.m_iId);
    out.I32(g.m_iMat);
    out.I32(g.m_iReserved);
    out.Text(g.m_strName);
    WriteSel(out, g.m_oSel);
    out.U8(0);
}

Ok ReadGroup(CStreamIn& in, CGroupSet& g) {
    return in.U8(g.m_bShow) && in.I32(g.m_iId) && in.I32(g.m_iMat) && in.I32(g.m_iReserved) &&
           in.Text(g.m_strName) && ReadSel(in, g.m_oSel) && in.End();
}

void WriteMatInfo(CStreamOut& out, const CMaterialInfo& m) {
    out.Text(m.m_strName);
    out.U8(1);
    out.U8(m.m_bCustomColor);
    // Colour and opacity take 6 bytes, and only when the flag is set. Without it the reader leaves
    // m_dwColor and m_wOpacity at the values the record started with.
    if (m.m_bCustomColor) {
        out.U32(m.m_dwColor);
        out.U16(m.m_wOpacity);
    }
    out.U8(0);
}

Ok ReadMatInfo(CStreamIn& in, CMaterialInfo& m) {
    bool more = false;
    if (!in.Text(m.m_strName) || !More(in, more)) return false;
    if (!more) return true;
    if (!in.U8(m.m_bCustomColor)) return false;
    if (m.m_bCustomColor && (!in.U32(m.m_dwColor) || !in.U16(m.m_wOpacity))) return false;
    return in.End();
}

// Contact record; pairs beyond the four a contact holds are damage.
void WriteContact(CStreamOut& out, const CSimpleContact& c) {
    out.U32(c.m_nElem1);
    out.U8(c.m_nFace1);
    out.U32(c.m_nElem2);
    out.U8(c.m_nFace2);
    // This zero and the three after the pair count are filler that ReadContact skips without
    // testing.
    out.U8(0);
    // The count is capped before it is written, since the reader refuses more than 4 and the loop
    // below indexes m_aPair with it. A count of 6 is stored as 4, with the first four pairs.
    const std::uint8_t pairs = c.m_nPairs < 4 ? c.m_nPairs : 4;
    out.U8(pairs);
    out.Zeros(3);
    for (int i = 0; i < pairs; ++i) {
        out.U8(c.m_aPair[i][0]);
        out.U8(c.m_aPair[i][1]);
    }
    out.U8(0);
}

Ok ReadContact(CStreamIn& in, CSimpleContact& c) {
    // The pair count is tested before the loop uses it as its bound; with 5 the loop would write
    // past the end of m_aPair.
    if (!in.U32(c.m_nElem1) || !in.U8(c.m_nFace1) || !in.U32(c.m_nElem2) || !in.U8(c.m_nFace2) ||
        !in.Skip(1) || !in.U8(c.m_nPairs) || !in.Skip(3) || c.m_nPairs > 4)
        return false;
    for (int i = 0; i < c.m_nPairs; ++i)
        if (!in.U8(c.m_aPair[i][0]) || !in.U8(c.m_aPair[i][1])) return false;
    return in.End();
}

void WriteSpringForce(CStreamOut& out, const CSpringForceGroup& g) {
    out.U32(g.m_oPos.m_uElem);
    out.U8(static_cast<std::uint8_t>(g.m_oPos.m_cLocal));
    // Capped like the pairs of a contact, because ReadSpringForce takes at most 4 items.
    const std::uint8_t items = g.m_nItems < 4 ? g.m_nItems : 4;
    out.U8(items);
    for (int i = 0; i < items; ++i) {
        out.U32(g.m_aItem[i].m_nContact);
        out.U8(g.m_aItem[i].m_nPair);
        out.U8(g.m_aItem[i].m_nSide);
    }
    out.U8(0);
}

Ok ReadSpringForce(CStreamIn& in, CSpringForceGroup& g) {
    // With no items the record is 7 bytes: element, local node, item count and end byte.
    // ZOzi::Read passes this as the smallest size.
    if (!in.U32(g.m_oPos.m_uElem) || !in.I8(g.m_oPos.m_cLocal) || !in.U8(g.m_nItems) || g.m_nItems > 4)
        return false;
    for (int i = 0; i < g.m_nItems; ++i)
        if (!in.U32(g.m_aItem[i].m_nContact) || !in.U8(g.m_aItem[i].m_nPair) || !in.U8(g.m_aItem[i].m_nSide))
            return false;
    return in.End();
}

void WriteContactMaterial(CStreamOut& out, const CContactMaterial& m) {
    out.I32(m.m_iContact);
    // With the contact number before them and the end byte after them, the five doubles make a
    // fixed record of 45 bytes, the size ZOzi::Read checks with.
    for (double v : {m.m_dCohesion, m.m_dFriction, m.m_dTension, m.m_dValue1, m.m_dValue2}) out.F64(v);
    out.U8(0);
}

Ok ReadContactMaterial(CStreamIn& in, CContactMaterial& m) {
    return in.I32(m.m_iContact) && in.F64(m.m_dCohesion) && in.F64(m.m_dFriction) && in.F64(m.m_dTension) &&
           in.F64(m.m_dValue1) && in.F64(m.m_dValue2) && in.End();
}

// Tag record: int32 index, byte name length (names are cut at 255 bytes), name, shown flag, value.
void WriteTag(CStreamOut& out, const CTagInfo& t) {
    out.I32(t.m_iIndex);
    // The length must fit the one byte that carries it: a name of 300 bytes is stored, and read
    // back, as its first 255.
    const std::size_t n = t.m_strName.size() < 255 ? t.m_strName.size() : 255;
    out.U8(static_cast<std::uint8_t>(n));
    out.Bytes(t.m_strName.data(), n);
    out.U8(t.m_bShow);
    out.I32(t.m_iValue);
}

Ok ReadTag(CStreamIn& in, CTagInfo& t) {
    std::uint8_t n = 0;
    if (!in.I32(t.m_iIndex) || !in.U8(n)) return false;
    // The string gets its length first because Bytes writes straight into its buffer. No end byte
    // follows the value, so the shortest record, with an empty name, is 10 bytes.
    t.m_strName.resize(n);
    return in.Bytes(t.m_strName.data(), n) && in.U8(t.m_bShow) && in.I32(t.m_iValue);
}

// Work area of the topology: incidence lists, face records, per-element masks, section.
void WriteWorkArea(CStreamOut& out, const ZOziAux& aux) {
    out.Count(aux.m_aNodeElems.size());
    for (const CNodePosArray& list : aux.m_aNodeElems) WriteNodeList(out, list);
    out.Count(aux.m_aFaces.size());
    for (const CFaceInfo& f : aux.m_aFaces) {
        const std::uint8_t count = f.m_cCount < 4 ? f.m_cCount : 4;
        out.U8(count);
        for (int k = 0; k < count; ++k) out.I32(f.m_aiNode[k]);
        // Kind 2 stores both sides, any other kind only the first. The reader sets m_cKind from
        // this byte, so a face of kind 0 comes back with kind 1.
        const std::uint8_t sides = f.m_cKind == 2 ? 2 : 1;
        out.U8(sides);
        for (const CNodePos* side : {&f.m_oFirst, &f.m_oSecond}) {
            if (side == &f.m_oSecond && sides < 2) break;
            out.U32(side->m_uElem);
            out.U8(static_cast<std::uint8_t>(side->m_cLocal));
            out.Zeros(3);
        }
        out.U8(0);
    }
    out.Count(aux.m_aHiddenFace.size());
    for (std::uint8_t mask : aux.m_aHiddenFace) out.U8(mask);
    // Version of the section data. In 2 the three doubles after the section point are angles in
    // degrees; in 1 they are the section normal.
    out.U8(2);
    out.U8(static_cast<std::uint8_t>(aux.m_cSection));
    out.F64s(aux.m_ptSection, 3);
    out.F64s(aux.m_aSectionAngle, 3);
    out.U8(0);
}

// Returns 0, 101 for damage or 1 for a version above 2; on failure aux keeps what was read so far.
// Element indices are taken as they come, since the elements stand later in the stream, and
// LinksFit tests them at the end.
int ReadWorkArea(CStreamIn& in, ZOziAux& aux) {
    std::uint32_t n = 0;
    // Even an empty incidence list has 5 bytes, its count and its end byte.
    if (!in.Count(n, 5)) return kDamaged;
    aux.m_aNodeElems.resize(n);
    for (CNodePosArray& list : aux.m_aNodeElems)
        if (!ReadNodeList(in, list)) return kDamaged;
    if (!in.Count(n, 3)) return kDamaged;
    aux.m_aFaces.resize(n);
    for (CFaceInfo& f : aux.m_aFaces) {
        std::uint8_t count = 0, sides = 0;
        // Tested before the loop, which writes count entries into f.m_aiNode.
        if (!in.U8(count) || count > 4) return kDamaged;
        f.m_cCount = count;
        for (int k = 0; k < count; ++k)
            if (!in.I32(f.m_aiNode[k])) return kDamaged;
        if (!in.U8(sides) || sides < 1 || sides > 2) return kDamaged;
        f.m_cKind = sides;
        // A one-sided face leaves m_oSecond unread, so m_cKind has to be looked at before that
        // side is used.
        for (int s = 0; s < sides; ++s) {
            CNodePos& side = s == 0 ? f.m_oFirst : f.m_oSecond;
            if (!in.U32(side.m_uElem) || !in.I8(side.m_cLocal) || !in.Skip(3)) return kDamaged;
        }
        if (!in.End()) return kDamaged;
    }
    if (!in.Count(n, 1)) return kDamaged;
    aux.m_aHiddenFace.resize(n);
    for (std::uint8_t& mask : aux.m_aHiddenFace)
        if (!in.U8(mask)) return kDamaged;
    // n still holds the number of hidden-face masks. These five arrays are not in the stream, so
    // they are set to zeros at that same length and their old contents are dropped.
    for (auto* masks :
         {&aux.m_aDrawFace, &aux.m_aElemFlag, &aux.m_aElemShow, &aux.m_aNodeSide, &aux.m_aElemCut})
        masks->assign(n, 0);
    std::uint8_t version = 0;
    if (!in.U8(version)) return kDamaged;
    // Version 0 ends the work area at this byte, with no section data and no end byte.
    if (version == 0) return 0;
    if (version > 2) return 1;
    if (!in.I8(aux.m_cSection) || !in.F64s(aux.m_ptSection, 3)) return kDamaged;
    // What these three values mean depends on the version, so they go into a local first and are
    // taken over once the end byte is read.
    double v[3];
    if (!in.F64s(v, 3) || !in.End()) return kDamaged;
    if (version == 1) {
        // Version 1 gives the normal, and the angles are worked out from it: (1, 0, 0) gives
        // atan2(1, 0) = 90 degrees and atan2(0, 1) = 0. Only ratios count, so the normal need not
        // have length 1, and it is kept as stored. A normal says nothing about the third angle,
        // which becomes 0.
        std::copy(v, v + 3, aux.m_vSectionNormal);
        aux.m_aSectionAngle[0] = std::atan2(v[0], v[2]) / kDegree;
        aux.m_aSectionAngle[1] = std::atan2(-v[1], std::sqrt(v[0] * v[0] + v[2] * v[2])) / kDegree;
        aux.m_aSectionAngle[2] = 0;
    } else {
        std::copy(v, v + 3, aux.m_aSectionAngle);
        // The way back from angles to normal: 90 and 0 give (1, 0, 0) up to rounding, 0 and 90
        // give (0, -1, 0). The result has length 1. The third angle is kept but has no part in the
        // normal.
        const double a = v[0] * kDegree, b = v[1] * kDegree;
        aux.m_vSectionNormal[0] = std::sin(a) * std::cos(b);
        aux.m_vSectionNormal[1] = -std::sin(b);
        aux.m_vSectionNormal[2] = std::cos(a) * std::cos(b);
    }
    return 0;
}

// Element indices of the work area, the node groups, the contacts and the spring-force groups
// must name records the model holds: consumers index with them.
bool LinksFit(const ZOzi& model) {
    // Runs after the whole stream is read, because the work area comes before the elements it
    // names. The contact list must hold no null entries, which is how Read builds it.
    const std::size_t elems = model.m_aElems.size();
    // Indices count from 0, so with 10 elements 9 passes and 10 does not.
    auto inElems = [elems](const CNodePos& p) { return p.m_uElem < elems; };
    if (model.m_pAux) {
        for (const CNodePosArray& list : model.m_pAux->m_aNodeElems)
            for (const CNodePos& p : list)
                if (!inElems(p)) return false;
        // The second side of a one-sided face was not read from the stream, so it is tested only
        // for kind 2.
        for (const CFaceInfo& f : model.m_pAux->m_aFaces)
            if (!inElems(f.m_oFirst) || (f.m_cKind == 2 && !inElems(f.m_oSecond))) return false;
    }
    for (const CNodeGroup& g : model.m_aNodeGroups)
        for (const CNodePos& p : g)
            if (!inElems(p)) return false;
    for (const CSimpleContact* c : model.m_aContacts)
        if (c->m_nElem1 >= elems || c->m_nElem2 >= elems) return false;
    for (const CSpringForceGroup& g : model.m_aSprFGroups) {
        if (!inElems(g.m_oPos)) return false;
        // The contact must be in the list, and the pair index must be 0 to 3, the places m_aPair
        // has.
        for (int i = 0; i < g.m_nItems; ++i)
            if (g.m_aItem[i].m_nContact >= model.m_aContacts.size() || g.m_aItem[i].m_nPair >= 4)
                return false;
    }
    return true;
}

// Guards the map below, both for the lookup in Create and for the insertion in RegisterClass.
std::mutex gClassMutex;
std::map<signed char, ElemFactoryFn>& PluginClasses() {
    // Built on the first call, so a class can be registered while other globals are still being
    // set up.
    static std::map<signed char, ElemFactoryFn> classes;
    return classes;
}

template <class T>
CVirtualElem* Make() {
    return new T;
}

}  // namespace

bool ReadStageRecord(CStreamIn& in, CCalcStage& stage) {
    // ReadStage is local to this source file; this function opens it to others, with the same rule
    // that a stage that ends early leaves its later members untouched.
    return ReadStage(in, stage);
}

// Writes through a second CStreamOut on the stream its caller is also writing to. Six constants
// come first, then three parts, each announced by a byte: the strain strengths, the damping pair
// and the extra value.
int CBulkMaterial::Write(std::ostream& stream) const {
    CStreamOut out(stream);
    for (double v : {m_dE, m_dNu, m_dDensity, m_dCohesion, m_dFriction, m_dTension}) out.F64(v);
    out.U8(static_cast<std::uint8_t>(m_iStrengthModel));
    // Model 1 alone brings four more doubles, closed by an end byte of their own; the damping pair
    // below has none.
    if (m_iStrengthModel == 1) {
        out.F64s(m_dStrainStrength, 4);
        out.U8(0);
    }
    out.U8(m_bDamping);
    if (m_bDamping) {
        out.F64(m_dDampK);
        out.F64(m_dDampM);
    }
    out.U8(1);
    out.F64(m_dExtraValue);
    out.U8(0);
    return 0;
}

// Uses its own view, so a caller with a view on the same stream must resync afterwards. On 101 the
// material can hold a mix of old and new values.
int CBulkMaterial::Read(std::istream& stream) {
    CStreamIn in(stream);
    // The damping pair is in the stream only when its flag is set, so it is cleared at the start.
    // m_dStrainStrength and m_dExtraValue are not cleared and keep their values when the record
    // leaves them out.
    m_iStrengthModel = 0;
    m_bDamping = 0;
    m_dDampK = m_dDampM = 0;
    std::uint8_t model = 0;
    bool more = false;
    if (!in.F64(m_dE) || !in.F64(m_dNu) || !in.F64(m_dDensity) || !in.F64(m_dCohesion) ||
        !in.F64(m_dFriction) || !in.F64(m_dTension) || !in.U8(model))
        return kDamaged;
    m_iStrengthModel = model;
    if (model == 1 && (!in.F64s(m_dStrainStrength, 4) || !in.End())) return kDamaged;
    if (!in.U8(m_bDamping)) return kDamaged;
    if (m_bDamping && (!in.F64(m_dDampK) || !in.F64(m_dDampM))) return kDamaged;
    if (!More(in, more)) return kDamaged;
    if (!more) return 0;
    return in.F64(m_dExtraValue) && in.End() ? 0 : kDamaged;
}

// Returns a new element that the caller owns, or null for a code that is neither built in nor
// registered. The switch comes first, so a registered class can add a code but not replace one of
// these.
CVirtualElem* CVirtualElem::Create(signed char type) {
    switch (type) {
        case 0:
            return new CElemHex8;
        case 1:
            return new CElemTet4;
        case 2:
            return new CElemWedge6;
        case 3:
            return new CElemTri3;
        case 4:
            return new CElemQuad4;
        case 5:
            return new CElemBar2;
        // The stream holds the type as an unsigned byte: -1 is stored as 255, and ZOzi::Read casts
        // it back to signed char before it gets here.
        case -1:
            return new CElemSeg2;
        case 6:
            return new CElemPar1;
        case 7:
            return new CElemPar2;
        case 8:
            return new CElemPar3;
        case 9:
            return new CElemPar4;
        case 10:
            return new CElemPar5;
        case 11:
            return new CElemPar6;
        case 12:
            return new CElemPar8;
        case 13:
            // The 1 is only a starting count; CVirtualElem::Read puts in the one from the stream.
            return new CElemParN(1);
        default:
            break;
    }
    // The lock is still held while the factory runs. std::mutex is not recursive, so a factory
    // must not call RegisterClass or ask Create for a code outside the switch.
    std::lock_guard lock(gClassMutex);
    const auto it = PluginClasses().find(type);
    return it == PluginClasses().end() ? nullptr : it->second();
}

void CVirtualElem::RegisterClass(signed char type, ElemFactoryFn make) {
    std::lock_guard lock(gClassMutex);
    // emplace does not overwrite: the first factory registered for a code stays, and later ones
    // are ignored without a sign. A null one is dropped because Create calls whatever it finds.
    if (make) PluginClasses().emplace(type, make);
}

// Particle elements of any count carry the count first (the element of 1 to 8 particles has no
// type code per count); fixed counts follow from the type.
int CVirtualElem::Write(std::ostream& stream) const {
    // The type byte is written by ZOzi::Write, not here, since the reader needs it to create the
    // object first. An element of 8 nodes and nonzero dimension takes 4 + 1 + 32 + 1 = 38 bytes.
    CStreamOut out(stream);
    auto* self = const_cast<CVirtualElem*>(this);
    // Dimension 0 is taken to mean a particle element, so a class that returns 0 has to derive
    // from CElemPar for the cast below to be valid.
    if (GetDim() != 0) {
        const auto* elem = static_cast<const CElem*>(this);
        out.I32(elem->m_iGroup);
        out.U8(elem->m_bLive);
    } else {
        auto* par = static_cast<CElemPar*>(self);
        if (GetType() == 13) out.U8(static_cast<std::uint8_t>(GetNodeCount()));
        // All group numbers go first, then all radii, then all nodes, not particle by particle.
        // Three particles take 12, 24 and 12 bytes.
        for (unsigned i = 0; i < GetNodeCount(); ++i) out.I32(par->GetNodeGrpNo()[i]);
        for (unsigned i = 0; i < GetNodeCount(); ++i) out.F64(par->GetRadius()[i]);
    }
    for (unsigned i = 0; i < GetNodeCount(); ++i) out.U32(self->GetNode()[i]);
    out.U8(0);
    return 0;
}

// The object must already be of the class its type byte names, as Create makes it. Node indices
// are not compared with the node list, which is unknown here; ZOzi::Read does that.
int CVirtualElem::Read(std::istream& stream) {
    CStreamIn in(stream);
    if (GetDim() != 0) {
        auto* elem = static_cast<CElem*>(this);
        std::int32_t group = 0;
        if (!in.I32(group) || !in.U8(elem->m_bLive)) return kDamaged;
        elem->m_iGroup = group;
    } else {
        auto* par = static_cast<CElemPar*>(this);
        if (GetType() == 13) {
            std::uint8_t count = 0;
            if (!in.U8(count) || count < 1 || count > 8) return kDamaged;
            // Has to be set before the loops, which run up to GetNodeCount.
            static_cast<CElemParN*>(this)->m_nCount = count;
        }
        for (unsigned i = 0; i < GetNodeCount(); ++i)
            if (!in.I32(par->GetNodeGrpNo()[i])) return kDamaged;
        for (unsigned i = 0; i < GetNodeCount(); ++i)
            if (!in.F64(par->GetRadius()[i])) return kDamaged;
    }
    for (unsigned i = 0; i < GetNodeCount(); ++i)
        if (!in.U32(GetNode()[i])) return kDamaged;
    return in.End() ? 0 : kDamaged;
}

int ZOzi::WriteStaticData(std::ostream& stream) const {
    CStreamOut out(stream);
    // Presence byte: 0 means that no work area follows.
    out.U8(m_pAux ? 1 : 0);
    if (m_pAux) WriteWorkArea(out, *m_pAux);
    out.I32(m_nElemNodes);
    out.I32(m_nMaxCloneGroup);
    out.I32(m_nMinElemNodes);
    out.I32(m_nMaxElemNodes);
    out.U8(m_bStoredFlag);
    out.F64(m_dModelParam);
    out.U8(1);
    out.U8(m_cMatConstMode);
    out.Zeros(16);
    out.U8(0);
    return 0;
}

// The first argument is ignored, and the layout is told from the bytes in the stream. When the
// presence byte is 0, an existing m_pAux stays in place.
int ZOzi::ReadStaticData(int, std::istream& stream) {
    CStreamIn in(stream);
    std::uint8_t hasAux = 0;
    if (!in.U8(hasAux)) return kDamaged;
    if (hasAux) {
        auto aux = std::make_unique<ZOziAux>();
        const int result = ReadWorkArea(in, *aux);
        // The work area goes into the model before the result is tested, so after a nonzero result
        // m_pAux can be partly filled.
        m_pAux = std::move(aux);
        if (result) return result;
    }
    bool more = false;
    if (!in.I32(m_nElemNodes) || !in.I32(m_nMaxCloneGroup) || !in.I32(m_nMinElemNodes) ||
        !in.I32(m_nMaxElemNodes) || !in.U8(m_bStoredFlag) || !in.F64(m_dModelParam) || !More(in, more))
        return kDamaged;
    if (!more) return 0;
    return in.U8(m_cMatConstMode) && in.Skip(16) && in.End() ? 0 : kDamaged;
}

// The order is bound to Read: nodes go out before elements, for instance, because Read tests node
// indices as each element comes in. m_pTags must not be null.
int ZOzi::Write(std::ostream& stream) const {
    CStreamOut out(stream);
    WriteStaticData(stream);
    out.Count(m_aGroups.size());
    for (const CGroupSet& g : m_aGroups) WriteGroup(out, g);
    out.Count(m_aMatInfo.size());
    for (const CMaterialInfo& m : m_aMatInfo) WriteMatInfo(out, m);
    out.Count(m_aMats.size());
    for (const CBulkMaterial& m : m_aMats) m.Write(stream);
    out.Count(m_aNodes.size());
    for (const real3<double>& p : m_aNodes) {
        out.F64(p.x);
        out.F64(p.y);
        out.F64(p.z);
    }
    // Null entries have no record, so they are left out of the count too; otherwise Read would
    // take the bytes of the next section for elements. The contacts below follow the same rule.
    std::size_t elems = 0;
    for (const CVirtualElem* e : m_aElems) elems += e ? 1 : 0;
    out.Count(elems);
    for (const CVirtualElem* e : m_aElems) {
        if (!e) continue;
        out.U8(static_cast<std::uint8_t>(e->GetType()));
        e->Write(stream);
    }
    std::size_t contacts = 0;
    for (const CSimpleContact* c : m_aContacts) contacts += c ? 1 : 0;
    out.Count(contacts);
    for (const CSimpleContact* c : m_aContacts)
        if (c) WriteContact(out, *c);
    out.Count(m_aNodeGroups.size());
    for (const CNodeGroup& g : m_aNodeGroups) WriteNodeList(out, g);
    out.Count(m_aSprFGroups.size());
    for (const CSpringForceGroup& g : m_aSprFGroups) WriteSpringForce(out, g);
    WriteConditionSet(out, m_oConds);
    out.Count(m_aStages.size());
    for (const CCalcStage& s : m_aStages) WriteStage(out, s);
    out.U64(m_nKeptWord);
    out.F64(m_dKeptValue);
    // The tail has two continuation bytes: a 0 here ends the stream before the contact materials,
    // a 0 at the next one ends it before the tags.
    out.U8(1);
    out.Count(m_aContMats.size());
    for (const CContactMaterial& m : m_aContMats) WriteContactMaterial(out, m);
    out.U8(1);
    out.Count(m_pTags->size());
    for (const CTagInfo& t : *m_pTags) WriteTag(out, t);
    out.I32(CVirtualElem::m_iDefaultTag);
    out.U8(0);
    return 0;
}

// Fills this object in place, so after a nonzero result it can hold part of the stream. The result
// is 0, 101, or 1 for an element type that Create does not know.
int ZOzi::Read(int version, std::istream& stream) {
    {
        const int result = ReadStaticData(version, stream);
        // An unknown work-area version also comes as 1; it is turned into 101 so that a 1 from
        // Read means an unknown element type.
        if (result) return result == 1 ? kDamaged : result;
    }
    // This view is made only after ReadStaticData is done, because that method reads the same
    // stream through a view of its own.
    CStreamIn in(stream);
    std::uint32_t n = 0;
    bool more = false;
    if (!ReadList(in, m_aGroups, kMinGroup, ReadGroup) || !ReadList(in, m_aMatInfo, 5, ReadMatInfo) ||
        !ReadList(in, m_aMats, kMinBulkMaterial, [](CStreamIn& s, CBulkMaterial& m) {
            return s.Ok() && m.Read(s.Stream()) == 0 && s.Resync();
        }))
        return kDamaged;
    if (!in.Count(n, 24)) return kDamaged;
    m_aNodes.resize(n);
    // NaN and infinity are valid bit patterns of a double, so the coordinates need their own test
    // after the read.
    for (real3<double>& p : m_aNodes)
        if (!in.F64(p.x) || !in.F64(p.y) || !in.F64(p.z) || !std::isfinite(p.x) || !std::isfinite(p.y) ||
            !std::isfinite(p.z))
            return kDamaged;

    if (!in.Count(n, 2)) return kDamaged;
    // The old elements are released before the list is filled again, and only after the new count
    // has passed its check.
    ReleaseElements();
    m_aElems.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint8_t type = 0;
        if (!in.U8(type)) return kDamaged;
        CVirtualElem* elem = CVirtualElem::Create(static_cast<signed char>(type));
        if (!elem) return 1;
        // The element joins the list before it is read, so that the model owns it and it does not
        // leak on the failing returns below.
        m_aElems.push_back(elem);
        // The element reads through its own view, so this one resyncs before the next type byte.
        if (elem->Read(stream) != 0 || !in.Resync()) return kDamaged;
        // The nodes are already loaded, so the indices can be tested at once: with 5 nodes an
        // index of 5 is damage.
        for (unsigned k = 0; k < elem->GetNodeCount(); ++k)
            if (elem->GetNode()[k] >= m_aNodes.size()) return kDamaged;
    }

    if (!in.Count(n, 13)) return kDamaged;
    ReleaseContacts();
    m_aContacts.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        // As with the elements, the model owns the contact first and the read comes second.
        m_aContacts.push_back(new CSimpleContact);
        if (!ReadContact(in, *m_aContacts.back())) return kDamaged;
    }
    if (!in.Count(n, 5)) return kDamaged;
    m_aNodeGroups.resize(n);
    for (CNodeGroup& g : m_aNodeGroups)
        if (!ReadNodeList(in, g)) return kDamaged;
    if (!ReadList(in, m_aSprFGroups, 7, ReadSpringForce) || !ReadConditionSet(in, m_oConds) ||
        !ReadList(in, m_aStages, 90, ReadStage) || !in.U64(m_nKeptWord) || !in.F64(m_dKeptValue) ||
        !More(in, more))
        return kDamaged;
    // A stream that ends here leaves m_aContMats and the tags as they were.
    if (more) {
        if (!ReadList(in, m_aContMats, 45, ReadContactMaterial) || !More(in, more)) return kDamaged;
        if (more) {
            // The tags go into a local list and are taken over only once the default tag and the
            // end byte are read, so a damaged tag block does not replace the tags in use.
            std::vector<CTagInfo> tags;
            std::int32_t defaultTag = 0;
            if (!ReadList(in, tags, 10, ReadTag) || !in.I32(defaultTag) || !in.End()) return kDamaged;
            m_pTags->assign(tags.begin(), tags.end());
            // The map is derived from the list, so it is emptied and rebuilt with it; otherwise
            // names of the former list would still be found.
            m_pTagMap->clear();
            for (const CTagInfo& t : tags) m_pTagMap->emplace(t.m_strName, t.m_iIndex);
            // A static member: it is set for the whole process, and SwapModel does not exchange
            // it.
            CVirtualElem::m_iDefaultTag = defaultTag;
        }
    }
    return LinksFit(*this) ? 0 : kDamaged;
}

// Exchanges two models member by member. Elements and contacts are not copied: the lists trade
// their pointers. A model can thus be read into a second object and taken over only when Read
// returns 0. A data member added to ZOzi needs a line here, or it would stay behind with the old
// object.
void ZOzi::SwapModel(ZOzi& other) {
    std::swap(m_bSharedGroupsOnly, other.m_bSharedGroupsOnly);
    std::swap(m_bStoredFlag, other.m_bStoredFlag);
    std::swap(m_cFileFlag1, other.m_cFileFlag1);
    std::swap(m_cFileFlag2, other.m_cFileFlag2);
    std::swap(m_cMatConstMode, other.m_cMatConstMode);
    std::swap(m_pAux, other.m_pAux);
    std::swap(m_nElemNodes, other.m_nElemNodes);
    std::swap(m_nMaxCloneGroup, other.m_nMaxCloneGroup);
    std::swap(m_nMinElemNodes, other.m_nMinElemNodes);
    std::swap(m_nMaxElemNodes, other.m_nMaxElemNodes);
    std::swap(m_dModelParam, other.m_dModelParam);
    m_aNodes.swap(other.m_aNodes);
    m_aElems.swap(other.m_aElems);
    m_aGroups.swap(other.m_aGroups);
    m_aContacts.swap(other.m_aContacts);
    m_aMatInfo.swap(other.m_aMatInfo);
    m_aMats.swap(other.m_aMats);
    // Not part of what Write stores, but exchanged with the rest, like the file flags above.
    m_aIntMats.swap(other.m_aIntMats);
    m_aContMats.swap(other.m_aContMats);
    m_aNodeGroups.swap(other.m_aNodeGroups);
    m_aSprFGroups.swap(other.m_aSprFGroups);
    m_aStages.swap(other.m_aStages);
    // The list and the map go as a pair, since the map holds indices taken from the list.
    std::swap(m_pTags, other.m_pTags);
    std::swap(m_pTagMap, other.m_pTagMap);
    std::swap(m_oConds, other.m_oConds);
    std::swap(m_nKeptWord, other.m_nKeptWord);
    std::swap(m_dKeptValue, other.m_dKeptValue);
}

}  // namespace DemV
