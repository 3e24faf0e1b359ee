// The model file of the separate calculation program: header "RARO", materials, nodes,
// elements, node groups, contacts with their materials, spring-force groups, switchable
// conditions and the stage section, little-endian.
#include "runtime/model/model_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/numbers.h"
#include "runtime/model/model.h"
#include "runtime/model/model_host.h"
#include "runtime/model/stream_io.h"

namespace DemV {

namespace {

constexpr std::int32_t kSectionMark = 450495349;

// Widths 1 and 2 are written as such, and any other width as four bytes. The cast drops high bits
// without a warning, so the caller must choose a width that holds the value: 300 at width 1 goes
// out as 44.
void WriteCount(CStreamOut& out, std::uint64_t n, int w) {
    if (w == 1)
        out.U8(static_cast<std::uint8_t>(n));
    else if (w == 2)
        out.U16(static_cast<std::uint16_t>(n));
    else
        out.U32(static_cast<std::uint32_t>(n));
}

// Mode 0 turns Young's modulus and Poisson's ratio into bulk and shear modulus; any other mode
// writes the pair as stored. With E = 30 and nu = 0.25 mode 0 writes 30 / (3 * 0.5) = 20 and 30 /
// (2 * 1.25) = 12. A ratio of exactly 0.5 makes the first divisor zero. InputModelV holds the
// inverse under the same mode.
void WriteElastic(CStreamOut& out, const CBulkMaterial& m, std::uint8_t mode) {
    if (mode == 0) {
        out.F64(m.m_dE / (3.0 * (1.0 - 2.0 * m.m_dNu)));
        out.F64(m.m_dE / (2.0 * (1.0 + m.m_dNu)));
    } else {
        out.F64(m.m_dE);
        out.F64(m.m_dNu);
    }
}

// Strength model with its values and the damping pair, shared by every material entry.
void WriteStrengthAndDamping(CStreamOut& out, const CBulkMaterial& m) {
    out.U8(static_cast<std::uint8_t>(m.m_iStrengthModel));
    // The four strain strengths follow only for model 1, so the byte before them decides how long
    // the record is.
    if (m.m_iStrengthModel == 1) out.F64s(m.m_dStrainStrength, 4);
    out.U8(m.m_bDamping);
    // The flag byte is always present, while the two damping values exist only when it is set.
    if (m.m_bDamping) {
        out.F64(m.m_dDampK);
        out.F64(m.m_dDampM);
    }
}

void WriteStrengths(CStreamOut& out, const CBulkMaterial& m) {
    out.F64(m.m_dDensity);
    out.F64(m.m_dCohesion);
    out.F64(m.m_dFriction);
    out.F64(m.m_dTension);
}

// An item is on in stage s unless s is one of its (valid) excluded stages.
struct StageSwitch {
    std::set<std::int32_t> off;
    // Stage numbers outside 0 to count - 1 are dropped and repeats collapse in the set. With three
    // stages, the list {1, 1, 7, -2} leaves only stage 1 off, so the item is on in stages 0 and 2.
    // An empty list means on everywhere.
    StageSwitch(const std::vector<std::int32_t>& stages, std::size_t count) {
        for (std::int32_t s : stages)
            if (s >= 0 && static_cast<std::size_t>(s) < count) off.insert(s);
    }
    bool On(std::size_t s) const { return off.count(static_cast<std::int32_t>(s)) == 0; }
};

// The result runs parallel to items: switch i belongs to items[i]. WriteStagesV relies on this
// when it walks a condition list and its switches with one index.
template <class T>
std::vector<StageSwitch> Switches(const std::vector<T>& items, std::size_t count) {
    std::vector<StageSwitch> out;
    for (const T& item : items) out.emplace_back(item.m_aStages, count);
    return out;
}

// An entry takes five bytes, a 32-bit element index and the local node, without the three padding
// bytes that node groups and spring-force groups have.
void WriteEntries(CStreamOut& out, const CSelections& sel) {
    out.U32(static_cast<std::uint32_t>(sel.size()));
    for (const CNodePos& p : sel) {
        out.U32(p.m_uElem);
        out.U8(static_cast<std::uint8_t>(p.m_cLocal));
    }
}

// The caller writes the kind byte first, and this adds only what belongs to that kind. Kinds 0 to
// 3 start with a count of value pairs, kind 4 has two texts and no count, and an unknown kind adds
// nothing.
template <class T>
void WriteTimeFunction(CStreamOut& out, const T& c) {
    switch (c.m_cTimeKind) {
        case 0:
            out.U32(0);
            break;
        case 1:
            // The count of three pairs stands for six doubles; the five parameters fill five of
            // them, and the zero after them completes the last pair.
            out.U32(3);
            out.F64s(c.m_dParam, 5);
            out.F64(0.0);
            break;
        case 2:
        case 3:
            out.U32(static_cast<std::uint32_t>(c.m_aTable.size()));
            for (const CTimeValue& t : c.m_aTable) {
                out.F64(t.m_dTime);
                out.F64(t.m_dValue);
            }
            break;
        case 4:
            out.Text(c.m_strDll);
            out.Text(c.m_strFunc);
            break;
        default:
            break;
    }
}

// The 18 doubles of a stratum block for the strata axis a.
void WriteStratum(CStreamOut& out, const CStatumStressData::Stratum& e, int a) {
    // Starting from zeros matters: the bounds of the two axes not in use, and the whole block for
    // axis 0, go out as zero.
    double b[18] = {};
    const double lo = std::min(e[0], e[1]), hi = std::max(e[0], e[1]);
    // Slots 0 to 2 hold the lower bounds of the three axes and slots 3 to 5 the upper ones; only
    // the slot of the strata axis is filled.
    if (a >= 1 && a <= 3) {
        b[a - 1] = lo;
        b[3 + a - 1] = hi;
    } else if (a <= -1 && a >= -3) {
        // A negative axis mirrors the interval, so the bounds change sign and swap places. For a =
        // -3 with bounds 2 and 10, b[2] becomes -10 and b[5] becomes -2.
        b[-a - 1] = -hi;
        b[3 - a - 1] = -lo;
    }
    if (a != 0) {
        // The six values from e[2] go with bound e[0] and the six from e[8] with e[1]. They are
        // ordered so that the set of the lower written bound comes first. In the example of axis
        // -3 with e[0] = 2 and e[1] = 10, the lower written bound is -10, so forward is false and
        // e[8] to e[13] lead.
        const bool forward = a > 0 ? e[1] > e[0] : e[0] > e[1];
        for (int k = 0; k < 6; ++k) {
            b[6 + k] = forward ? e[2 + k] : e[8 + k];
            b[12 + k] = forward ? e[8 + k] : e[2 + k];
        }
    }
    out.F64s(b, 18);
}

// The model-file form of an initial-value setting, after its kind byte: kind 0, byte 3 and nine
// doubles; kind 1, nothing; kind 2, the entry count and the entries.
void WriteV(CStreamOut& out, const CInitVars& init) {
    if (init.GetKind() == 0) {
        out.U8(3);
        out.F64s(&static_cast<const CInitSingleVar&>(init).m_dVec[0][0], 9);
    } else if (init.GetKind() == 2) {
        const auto& sel = static_cast<const CInitSelVars&>(init);
        out.U32(static_cast<std::uint32_t>(sel.m_aEntries.size()));
        for (const CInitSelVars::CEntry& e : sel.m_aEntries) {
            // One entry fills 80 bytes: nine doubles, the element index, the local node and three
            // zeros.
            out.F64s(&e.m_dVec[0][0], 9);
            out.U32(e.m_oPos.m_uElem);
            out.U8(static_cast<std::uint8_t>(e.m_oPos.m_cLocal));
            out.Zeros(3);
        }
    }
}

// Accepts whatever fits 16 bits in either the signed or the unsigned reading, because the writer
// keeps just the low 16 bits. Both -1 and 65535 pass, and both are stored as 0xFFFF.
bool Fits16(std::int32_t v) {
    return v >= -32768 && v <= 65535;
}

}  // namespace

// Coordinates are written as three doubles, 24 bytes a node, whatever the flag says. The node
// count is not written here; OutputModelV puts it ahead of this block.
void ZOzi::WriteGlobalNodes(std::ostream& stream, bool) const {
    CStreamOut out(stream);
    for (const real3<double>& n : m_aNodes) {
        out.F64(n.x);
        out.F64(n.y);
        out.F64(n.z);
    }
}

// Writes one variable-length record per element. The width w applies to the group number, while
// node indices stay 32-bit at any width.
void ZOzi::WriteElemsV(std::ostream& stream, unsigned w) const {
    CStreamOut out(stream);
    for (CVirtualElem* e : m_aElems) {
        if (!e) continue;
        out.U8(static_cast<std::uint8_t>(e->GetType()));
        // The cast to CElem below is valid only for elements with a dimension; particles take the
        // other branch and have no live byte.
        if (e->GetDim() != 0) {
            out.U8(static_cast<const CElem*>(e)->m_bLive);
            // A negative group number keeps its low bytes only: -1 is written as 0xFF at width 1
            // and as 0xFFFF at width 2.
            WriteCount(out, static_cast<std::uint64_t>(static_cast<std::uint32_t>(e->GetGroupNo())),
                       static_cast<int>(w));
        } else {
            // Particles: the first w bytes of their data, the first node index.
            WriteCount(out, e->GetNode(0), static_cast<int>(w));
        }
        for (unsigned k = 0; k < e->GetNodeCount(); ++k) out.U32(e->GetNode(static_cast<int>(k)));
    }
}

// Writes the sections in file order straight to the stream. The result is 0 on success, 1 for an
// unsupported width, a contact material without its contact or a failed stream, and 2 for a stage
// index that does not fit. Only the width is checked before the first byte, so after other
// failures the stream already holds part of a model and must be discarded.
int ZOzi::OutputModelV(std::ostream& stream, int w, bool d) {
    if (w != 1 && w != 2 && w != 4) return 1;
    CStreamOut out(stream);
    out.Bytes("RARO", 4);
    out.Bytes("    1.00", 8);
    out.I32(0);
    out.I32(0);
    // Bit 0 carries d and the bits above it the width code: w = 1, 2 and 4 give codes 0, 1 and 2.
    // For w = 4 and d set the word is 5, from which InputModelV gets (5 >> 1) & 3 = 2 and the
    // width 1 << 2 = 4.
    out.I32(w == 1 ? (d ? 1 : 0) : (w & ~1) | (d ? 1 : 0));
    out.U8(m_aContacts.empty() ? 0 : 1);
    bool kind1 = false;
    // One stage whose control kind is 1 is enough to raise this flag for the whole file.
    for (const CCalcStage& s : m_aStages) kind1 = kind1 || s.m_oCtrl.m_cKind == 1;
    out.U8(kind1 ? 1 : 0);
    out.U8(m_cFileFlag1);
    out.U8(m_cFileFlag2);
    WriteCount(out, m_aMats.size(), w);
    for (const CBulkMaterial& m : m_aMats) {
        // 56 is the size of the seven doubles that follow: two elastic constants, four strengths
        // and the extra value. The strength model and damping after them vary in length and are
        // not part of it.
        out.U16(56);
        WriteElastic(out, m, m_cMatConstMode);
        WriteStrengths(out, m);
        out.F64(m.m_dExtraValue);
        WriteStrengthAndDamping(out, m);
    }
    WriteCount(out, m_aIntMats.size(), w);
    for (const CInterMaterial& m : m_aIntMats) {
        // Without the extra value there are six doubles, hence 48. The two material indices come
        // last, after the variable part.
        out.U16(48);
        WriteElastic(out, m, m_cMatConstMode);
        WriteStrengths(out, m);
        WriteStrengthAndDamping(out, m);
        out.I32(m.m_iMat1);
        out.I32(m.m_iMat2);
    }
    // The flag d chooses the precision of this one value: eight bytes when set, otherwise four
    // after narrowing to float.
    if (d) {
        out.F64(m_dModelParam);
    } else {
        const float f = static_cast<float>(m_dModelParam);
        out.Bytes(&f, 4);
    }
    out.I32(static_cast<std::int32_t>(m_aNodes.size()));
    out.I32(static_cast<std::int32_t>(m_aElems.size()));
    WriteGlobalNodes(stream, d);
    WriteElemsV(stream, static_cast<unsigned>(w));
    out.U32(static_cast<std::uint32_t>(m_aNodeGroups.size()));
    out.I32(m_nMaxCloneGroup);
    for (const CNodeGroup& g : m_aNodeGroups) {
        out.U16(static_cast<std::uint16_t>(g.size()));
        for (const CNodePos& p : g) {
            out.U32(p.m_uElem);
            out.U8(static_cast<std::uint8_t>(p.m_cLocal));
            out.Zeros(3);
        }
    }
    out.U32(static_cast<std::uint32_t>(m_aContacts.size()));
    for (const CSimpleContact* c : m_aContacts) {
        out.U32(c->m_nElem1);
        out.U32(c->m_nElem2);
        out.U8(c->m_nPairs);
        for (unsigned k = 0; k < c->m_nPairs && k < 4; ++k) {
            out.U8(c->m_aPair[k][0]);
            out.U8(c->m_aPair[k][1]);
        }
    }
    int result = 0;
    out.U32(static_cast<std::uint32_t>(m_aContMats.size()));
    for (const CContactMaterial& c : m_aContMats) {
        // The unsigned cast lets one comparison catch negative indices too, as -1 becomes
        // 4294967295. The loop goes on after an error so that every bad entry is reported, and the
        // function returns after the loop.
        if (static_cast<std::uint32_t>(c.m_iContact) >= m_aContacts.size()) {
            ModelOutputText(
                tovrix::FormatC("Error in contact material, contact index(%d) exceeds contact count(%d).\r\n",
                                c.m_iContact, static_cast<int>(m_aContacts.size()))
                    .c_str());
            result = 1;
        }
        out.I32(c.m_iContact);
        // Pads the index to eight bytes, which makes each entry 48 bytes with its five doubles.
        out.Zeros(4);
        out.F64(c.m_dCohesion);
        out.F64(c.m_dFriction);
        out.F64(c.m_dTension);
        out.F64(c.m_dValue1);
        out.F64(c.m_dValue2);
    }
    if (result) return result;
    out.U32(static_cast<std::uint32_t>(m_aSprFGroups.size()));
    for (const CSpringForceGroup& g : m_aSprFGroups) {
        out.U8(g.m_nItems);
        out.U32(g.m_oPos.m_uElem);
        out.U8(static_cast<std::uint8_t>(g.m_oPos.m_cLocal));
        out.Zeros(3);
        for (unsigned k = 0; k < g.m_nItems && k < 4; ++k) {
            out.U32(g.m_aItem[k].m_nContact);
            // The pair number is shifted to start at 1 so that its sign can carry the side, which
            // zero could not do. Pair 2 is written as 3 for side 0 and as -3 for the other side.
            const std::int32_t pair = g.m_aItem[k].m_nPair + 1;
            out.I32(g.m_aItem[k].m_nSide ? -pair : pair);
        }
    }
    // The order of this list matters later: each stage stores one on/off byte per switchable
    // condition, in the same order and without a count.
    out.U32(static_cast<std::uint32_t>(m_oConds.m_aSwitchConds.size()));
    for (const CSwitchCondition& c : m_oConds.m_aSwitchConds) {
        out.U8(c.m_cKind);
        out.U64(static_cast<std::uint64_t>(c.m_nValue));
        out.F64(c.m_dValue1);
        out.F64(c.m_dValue2);
        c.m_oSel.Write(stream);
    }
    out.I32(kSectionMark);
    return WriteStagesV(stream);
}

// Checks the indices of all stages before writing, so a refusal adds no bytes of the stage
// section. Then it writes the stage count and one record per stage, in which conditions kept once
// for the whole model are filtered by their excluded stages.
int ZOzi::WriteStagesV(std::ostream& stream) {
    CStreamOut out(stream);
    const std::size_t count = m_aStages.size();
    // Indices of the stage lists are 16-bit in the file: refuse what does not fit.
    for (std::size_t s = 0; s < count; ++s) {
        const CCalcStage& st = m_aStages[s];
        for (const std::vector<std::int32_t>* list : {&st.m_aIdx, &st.m_aMatIdx})
            for (std::int32_t v : *list)
                if (!Fits16(v)) {
                    ModelOutputText(tovrix::FormatC("Stage %d: the index %d does not fit the model file.\r\n",
                                                    static_cast<int>(s + 1), v)
                                        .c_str());
                    return 2;
                }
    }
    const CConditionSet& c = m_oConds;
    const auto sw = Switches(c.m_aSwitchConds, count);
    const auto ax = Switches(c.m_aAxisConds, count);
    const auto no = Switches(c.m_aNodeConds, count);
    const auto ve = Switches(c.m_aVecConds, count);
    const auto ke = Switches(c.m_aKeptConds, count);
    const auto se = Switches(c.m_aSelConds, count);
    out.U32(static_cast<std::uint32_t>(count));
    for (std::size_t s = 0; s < count; ++s) {
        const CCalcStage& st = m_aStages[s];
        const CCalcCtrl& k = st.m_oCtrl;
        double head[3];
        bool headSet = false;
        for (int i = 0; i < 3; ++i) {
            // The model-wide vector and the stage's own are added. Only the sum is tested, so 5
            // and -5 cancel out and that component counts as not set.
            head[i] = c.m_oHead.m_dVec[i] + st.m_oConds.m_oHead.m_dVec[i];
            headSet = headSet || head[i] != 0.0;
        }
        auto anyOn = [s](const std::vector<StageSwitch>& v) {
            for (const StageSwitch& x : v)
                if (x.On(s)) return true;
            return false;
        };
        // Tells whether this stage has a condition block at the end of its record. Switchable
        // conditions are left out of the test because they have their own bytes in the stage.
        const bool condBit = headSet || anyOn(ax) || anyOn(no) || anyOn(ve) || anyOn(ke) || anyOn(se);
        // Kind in the low four bits and sub-kind above them: kind 2 with sub-kind 1 gives 18. A
        // kind of 16 or more would spill into the sub-kind.
        out.U8(static_cast<std::uint8_t>(k.m_cKind + 16 * k.m_cSubKind));
        std::uint16_t word = k.m_bFlag ? 1 : 0;
        // The second option counts only for control kinds 0 and 2; for other kinds the bit stays
        // clear even if the option is set.
        if (k.m_bOpt2 && (k.m_cKind == 0 || k.m_cKind == 2)) word |= 2;
        if (condBit) word |= 4;
        out.U16(word);
        out.I32(k.m_iCount2);
        out.U64(k.m_nFirst);
        out.U64(k.m_nMaxSteps);
        out.F64(k.m_dRatio);
        out.F64(k.m_dMaxTime);
        out.F64(k.m_dCtrlValue);
        out.U8(k.m_cOpt4);
        out.U64(k.m_nCount1);
        out.U8(static_cast<std::uint8_t>(k.m_bOpt5 + 2 * k.m_bOpt6));
        out.I32(32721);
        for (const StageSwitch& x : sw) out.U8(x.On(s) ? 1 : 0);
        out.I32(853849);
        const bool strata = !st.m_oStrata.m_aStrata.empty();
        // The strata together count as one more initial-value setting, whatever their number, and
        // are written first under kind 4.
        out.U32(static_cast<std::uint32_t>(st.m_aInits.size() + (strata ? 1 : 0)));
        if (strata) {
            out.U8(4);
            out.U32(static_cast<std::uint32_t>(st.m_oStrata.m_aStrata.size()));
            for (const CStatumStressData::Stratum& e : st.m_oStrata.m_aStrata)
                WriteStratum(out, e, st.m_oStrata.m_cAxis);
        }
        for (const std::unique_ptr<CInitVars>& init : st.m_aInits) {
            // The pointer is used without a test, so the list must not hold empty entries. The
            // kind byte has to come first because WriteV leaves it out.
            out.U8(static_cast<std::uint8_t>(init->GetKind()));
            WriteV(out, *init);
        }
        out.U32(static_cast<std::uint32_t>(st.m_aIdx.size()));
        // The flag and data lists run parallel to the index lists: entry i's block is data[i].
        for (std::size_t i = 0; i < st.m_aIdx.size(); ++i) {
            // Fits16 has already accepted the value, so the mask only folds negatives into 16
            // bits: -1 becomes 65535.
            out.U16(static_cast<std::uint16_t>(st.m_aIdx[i] & 0xFFFF));
            const std::uint8_t flag = i < st.m_aIdxFlag.size() ? st.m_aIdxFlag[i] : 0;
            out.U8(flag);
            if (flag) {
                // A data list shorter than the index list is tolerated: a missing block is
                // replaced by a value-initialised one, so the four doubles announced by the flag
                // are still there.
                const CStageData block = i < st.m_aIdxData.size() ? st.m_aIdxData[i] : CStageData{};
                out.F64s(block.data(), 4);
            }
        }
        out.U32(static_cast<std::uint32_t>(st.m_aMatIdx.size()));
        for (std::size_t i = 0; i < st.m_aMatIdx.size(); ++i) {
            out.U16(static_cast<std::uint16_t>(st.m_aMatIdx[i] & 0xFFFF));
            out.U16(48);
            // As with the blocks above, an index without a material of its own gets a
            // default-constructed one, which keeps the record complete.
            const CBulkMaterial m = i < st.m_aMats.size() ? st.m_aMats[i] : CBulkMaterial{};
            WriteElastic(out, m, m_cMatConstMode);
            WriteStrengths(out, m);
            WriteStrengthAndDamping(out, m);
            const std::uint8_t flag = i < st.m_aMatFlag.size() ? st.m_aMatFlag[i] : 0;
            out.U8(flag);
            if (flag) {
                const CStageData block = i < st.m_aMatData.size() ? st.m_aMatData[i] : CStageData{};
                out.F64s(block.data(), 4);
            }
        }
        // Must stay in step with bit 4 of the option word, since that bit is what announces the
        // block below.
        if (!condBit) continue;
        out.U8(headSet ? 1 : 0);
        if (headSet) out.F64s(head, 3);
        auto countOn = [s](const std::vector<StageSwitch>& v) {
            std::int32_t n = 0;
            for (const StageSwitch& x : v) n += x.On(s);
            return n;
        };
        // Every list starts with the number of conditions on in this stage. It has to match the
        // entries written, so counting and skipping use the same switches.
        out.I32(countOn(ax));
        for (std::size_t i = 0; i < c.m_aAxisConds.size(); ++i) {
            if (!ax[i].On(s)) continue;
            const CAxisCondition& a = c.m_aAxisConds[i];
            out.U8(a.m_bScalar);
            out.U8(a.m_cOption);
            out.U8(1);
            // One bit per axis: the first and third together give 5.
            out.U8(static_cast<std::uint8_t>((a.m_bAxis[0] ? 1 : 0) + (a.m_bAxis[1] ? 2 : 0) +
                                             (a.m_bAxis[2] ? 4 : 0)));
            if (a.m_bScalar)
                out.F64(a.m_dScalar);
            else
                out.F64s(a.m_dVec, 3);
            out.I32(a.m_iValue);
            WriteEntries(out, a.m_oSel);
            out.U8(a.m_cTimeKind);
            WriteTimeFunction(out, a);
        }
        out.I32(countOn(no));
        for (std::size_t i = 0; i < c.m_aNodeConds.size(); ++i) {
            if (!no[i].On(s)) continue;
            const CCondition& n = c.m_aNodeConds[i];
            out.U8(1);
            out.F64s(n.m_dVec, 3);
            out.U32(static_cast<std::uint32_t>(n.m_oSel.size()));
            // Counts how many entries of this selection fall on each global node, since
            // neighbouring elements share nodes. If two elements both select the same corner, both
            // entries carry 2. The counting pass must finish first, because even the first entry
            // needs the final number.
            std::vector<std::uint16_t> multiplicity(m_aNodes.size(), 0);
            // Resolves an element and local node to a global node index, or -1 if any step is out
            // of range. The element's range and pointer are tested before it is used. Entries that
            // do not resolve are still written, with a multiplicity of 0.
            auto nodeOf = [&](const CNodePos& p) -> std::int64_t {
                if (p.m_uElem >= m_aElems.size() || !m_aElems[p.m_uElem] || p.m_cLocal < 0 ||
                    static_cast<unsigned>(p.m_cLocal) >= m_aElems[p.m_uElem]->GetNodeCount())
                    return -1;
                const unsigned node = m_aElems[p.m_uElem]->GetNode(p.m_cLocal);
                return node < m_aNodes.size() ? std::int64_t(node) : -1;
            };
            for (const CNodePos& p : n.m_oSel)
                if (nodeOf(p) >= 0) ++multiplicity[static_cast<std::size_t>(nodeOf(p))];
            for (const CNodePos& p : n.m_oSel) {
                out.U32(p.m_uElem);
                out.U8(static_cast<std::uint8_t>(p.m_cLocal));
                const std::int64_t node = nodeOf(p);
                out.U16(node >= 0 ? multiplicity[static_cast<std::size_t>(node)] : 0);
            }
            out.U8(n.m_cTimeKind);
            WriteTimeFunction(out, n);
        }
        out.I32(countOn(ve));
        for (std::size_t i = 0; i < c.m_aVecConds.size(); ++i) {
            if (!ve[i].On(s)) continue;
            const CCondition& v = c.m_aVecConds[i];
            // The low bits hold the kind plus one and the top bit the flag: kind 1 with the flag
            // set gives 130.
            out.U8(static_cast<std::uint8_t>((v.m_cKindB + 1) + 128 * (v.m_bFlagA ? 1 : 0)));
            out.F64s(v.m_dVec, 3);
            // Kind 1 has room for exactly four extra values, so a shorter list is filled up with
            // zeros and a longer one is cut.
            if (v.m_cKindB == 1)
                for (int e = 0; e < 4; ++e)
                    out.F64(e < static_cast<int>(v.m_aExtra.size()) ? v.m_aExtra[e] : 0.0);
            WriteEntries(out, v.m_oSel);
            out.U8(v.m_cTimeKind);
            WriteTimeFunction(out, v);
        }
        out.I32(countOn(se));
        for (std::size_t i = 0; i < c.m_aSelConds.size(); ++i) {
            if (!se[i].On(s)) continue;
            out.U8(c.m_aSelConds[i].m_cKind);
            WriteEntries(out, c.m_aSelConds[i].m_oSel);
        }
    }
    // Write errors are not tested along the way; the state of the stream at the end stands for all
    // of them.
    return stream ? 0 : 1;
}

}  // namespace DemV

namespace DemV {

namespace {

// Takes the width in bytes, with anything but 1 and 2 read as four. On failure n keeps its old
// value.
bool ReadCount(CStreamIn& in, unsigned width, std::uint64_t& n) {
    std::uint8_t b8 = 0;
    std::uint16_t b16 = 0;
    std::uint32_t b32 = 0;
    switch (width) {
        case 1:
            if (!in.U8(b8)) return false;
            n = b8;
            return true;
        case 2:
            if (!in.U16(b16)) return false;
            n = b16;
            return true;
        default:
            if (!in.U32(b32)) return false;
            n = b32;
            return true;
    }
}

// A count read as int32 that must be 0 or more and fit minBytes per entry in what is left.
bool ReadFitting(CStreamIn& in, std::uint64_t minBytes, std::uint64_t& n) {
    std::int32_t v = 0;
    if (!in.I32(v) || v < 0) return false;
    n = static_cast<std::uint64_t>(v);
    // Dividing what is left avoids the overflow that n * minBytes could bring. With 100 bytes left
    // and 9 per entry, 11 entries pass and 12 do not. A minBytes of 0 turns the test off for
    // callers that make it later. Passing it keeps a damaged count from causing a huge allocation.
    return minBytes == 0 || n <= in.Left() / minBytes;
}

}  // namespace

// Parses the whole stream into local containers and touches the model only once everything has
// been accepted, so a return of 101 leaves the model as it was. The model's m_cMatConstMode must
// be set beforehand, because it decides how the elastic pair is understood.
int InputModelV(ZOzi& model, std::istream& stream) {
    constexpr int kDamaged = 101;
    CStreamIn in(stream);
    std::int32_t word = 0, ignored = 0;
    if (!in.Skip(12) || !in.I32(ignored) || !in.I32(ignored) || !in.I32(word)) return kDamaged;
    // Bit 0 is shifted away, and codes 0, 1 and 2 give widths of 1, 2 and 4 bytes.
    const unsigned widthCode = (static_cast<std::uint32_t>(word) >> 1) & 3;
    if (widthCode == 3) return kDamaged;  // a count width of 8 is not defined
    const unsigned width = 1u << widthCode;

    std::uint64_t n = 0;
    // The divisor is the smallest material record accepted here: length, six doubles, strength
    // model and damping flag, 53 bytes in all. The test comes before the vector is sized.
    if (!ReadCount(in, width, n) || n > in.Left() / (2 + 6 * 8 + 4 + 1)) return kDamaged;
    std::vector<CBulkMaterial> mats(static_cast<std::size_t>(n));
    for (CBulkMaterial& m : mats) {
        std::uint16_t length = 0;
        double a = 0, b = 0;
        if (!in.U16(length) || !in.F64(a) || !in.F64(b)) return kDamaged;
        if (model.m_cMatConstMode == 0) {
            // Gets Young's modulus and Poisson's ratio back from bulk modulus a and shear modulus
            // b. For 20 and 12 this gives 2160 / 72 = 30 and 36 / 144 = 0.25.
            m.m_dE = 9.0 * a * b / (3.0 * a + b);
            m.m_dNu = (3.0 * a - 2.0 * b) / (2.0 * (3.0 * a + b));
        } else {
            m.m_dE = a;
            m.m_dNu = b;
        }
        if (!in.F64(m.m_dDensity) || !in.F64(m.m_dCohesion) || !in.F64(m.m_dFriction) ||
            !in.F64(m.m_dTension) || !in.I32(m.m_iStrengthModel) || !in.U8(m.m_bDamping))
            return kDamaged;
        m.m_dDampK = m.m_dDampM = 0;
        if (m.m_bDamping && (!in.F64(m.m_dDampK) || !in.F64(m.m_dDampM))) return kDamaged;
    }

    std::uint64_t nodes = 0, elems = 0;
    // Both counts stand before the node data, so the element count is tested here only for its
    // sign. Its size is checked after the coordinates, when the bytes left really belong to the
    // elements and what follows.
    if (!ReadFitting(in, 0, nodes) || !ReadFitting(in, 0, elems) || nodes > in.Left() / 24) return kDamaged;
    std::vector<real3<double>> coords(static_cast<std::size_t>(nodes));
    for (real3<double>& c : coords)
        if (!in.F64(c.x) || !in.F64(c.y) || !in.F64(c.z) || !std::isfinite(c.x) || !std::isfinite(c.y) ||
            !std::isfinite(c.z))
            return kDamaged;
    // The smallest element is a tetrahedron: type byte, group number of the given width and four
    // 32-bit node indices.
    if (elems > in.Left() / (1 + width + 16)) return kDamaged;
    std::vector<std::unique_ptr<CVirtualElem>> built;
    built.reserve(static_cast<std::size_t>(elems));
    // The minimum starts high so that the first element lowers it; with no elements the values
    // stay 0, 32768 and 0.
    std::int32_t elemNodes = 0, minNodes = 32768, maxNodes = 0;
    for (std::uint64_t i = 0; i < elems; ++i) {
        std::uint8_t type = 0;
        // Types above 2 are refused here, so exactly one of the three cases below creates the
        // element and e is never null.
        if (!in.U8(type) || type > 2) return kDamaged;
        std::unique_ptr<CElem> e;
        if (type == 0) e = std::make_unique<CElemHex8>();
        if (type == 1) e = std::make_unique<CElemTet4>();
        if (type == 2) e = std::make_unique<CElemWedge6>();
        std::uint64_t group = 0;
        if (!ReadCount(in, width, group)) return kDamaged;
        e->m_iGroup = static_cast<std::int32_t>(group);
        for (unsigned k = 0; k < e->GetNodeCount(); ++k) {
            std::uint32_t node = 0;
            // Each node index is checked against the node count while reading, so no stored
            // element points past the node array.
            if (!in.U32(node) || node >= nodes) return kDamaged;
            e->GetNode(static_cast<int>(k)) = node;
        }
        const auto count = static_cast<std::int32_t>(e->GetNodeCount());
        elemNodes += count;
        minNodes = std::min(minNodes, count);
        maxNodes = std::max(maxNodes, count);
        built.push_back(std::move(e));
    }
    // Depends on built being complete, which is why it serves only the sections after the
    // elements. The range test comes first and protects the lookup.
    auto validPos = [&](std::uint32_t elem, std::uint8_t local) {
        return elem < built.size() && local < built[elem]->GetNodeCount();
    };

    std::uint64_t groupCount = 0;
    std::int32_t maxClone = 0;
    if (!ReadFitting(in, 1, groupCount) || !in.I32(maxClone)) return kDamaged;
    std::vector<CNodeGroup> groups(static_cast<std::size_t>(groupCount));
    for (CNodeGroup& g : groups) {
        std::uint8_t entries = 0;
        if (!in.U8(entries)) return kDamaged;
        for (unsigned k = 0; k < entries; ++k) {
            std::uint32_t elem = 0;
            std::uint8_t local = 0;
            if (!in.U32(elem) || !in.U8(local) || !in.Skip(3) || !validPos(elem, local)) return kDamaged;
            g.push_back(CNodePos(elem, static_cast<std::int8_t>(local)));
        }
    }

    std::uint64_t contactCount = 0;
    if (!ReadFitting(in, 9, contactCount)) return kDamaged;
    std::vector<CSimpleContact> contacts(static_cast<std::size_t>(contactCount));
    for (CSimpleContact& c : contacts) {
        // The limit of four also bounds the loop below, which fills m_aPair by this number.
        if (!in.U32(c.m_nElem1) || !in.U32(c.m_nElem2) || !in.U8(c.m_nPairs) || c.m_nPairs > 4)
            return kDamaged;
        // The first number of a pair is a local node of the first element and the second one of
        // the second element, so each is checked against its own element.
        for (unsigned k = 0; k < c.m_nPairs; ++k)
            if (!in.U8(c.m_aPair[k][0]) || !in.U8(c.m_aPair[k][1]) ||
                !validPos(c.m_nElem1, c.m_aPair[k][0]) || !validPos(c.m_nElem2, c.m_aPair[k][1]))
                return kDamaged;
    }

    std::uint64_t springCount = 0;
    if (!ReadFitting(in, 9, springCount)) return kDamaged;
    std::vector<CSpringForceGroup> springs(static_cast<std::size_t>(springCount));
    for (CSpringForceGroup& g : springs) {
        std::uint32_t elem = 0;
        std::uint8_t local = 0;
        if (!in.U8(g.m_nItems) || g.m_nItems > 4 || !in.U32(elem) || !in.U8(local) || !in.Skip(3) ||
            !validPos(elem, local))
            return kDamaged;
        g.m_oPos = CNodePos(elem, static_cast<std::int8_t>(local));
        for (unsigned k = 0; k < g.m_nItems; ++k) {
            std::uint32_t contact = 0, raw = 0;
            if (!in.U32(contact) || !in.U32(raw) || contact >= contacts.size()) return kDamaged;
            // Only the low byte counts, read as signed: its sign gives the side and its size the
            // pair number starting at 1, so 0 is not a valid value. Both 3 and -3 lead to pair 2,
            // with side 0 and side 1.
            const auto p = static_cast<std::int8_t>(raw & 0xFF);
            if (p == 0) return kDamaged;
            const unsigned pair = p > 0 ? static_cast<unsigned>(p - 1) : static_cast<unsigned>(-(p + 1));
            // The contact index was checked just before, so its pair count can be looked up here.
            // A spring-force item can thus refer only to a pair that its contact really has.
            if (pair >= contacts[contact].m_nPairs) return kDamaged;
            g.m_aItem[k].m_nContact = contact;
            g.m_aItem[k].m_nPair = static_cast<std::uint8_t>(pair);
            g.m_aItem[k].m_nSide = p > 0 ? 0 : 1;
        }
    }

    std::uint64_t stageCount = 0;
    if (!in.Skip(4) || !ReadFitting(in, 90, stageCount)) return kDamaged;
    std::vector<CCalcStage> stages(static_cast<std::size_t>(stageCount));
    for (CCalcStage& s : stages)
        if (!ReadStageRecord(in, s)) return kDamaged;

    // Taken only after parsing, so the lock is not held while the stream is read. No path below
    // returns an error.
    CModelWriteLock lock(model);
    // The new elements and contacts are appended with push_back further down, so the old ones have
    // to be gone by then.
    model.ReleaseElements();
    model.ReleaseContacts();
    model.m_aMats.assign(mats.begin(), mats.end());
    model.m_aNodes.assign(coords.begin(), coords.end());
    // With the room reserved, push_back need not reallocate between e.release() and the model
    // taking the pointer, which could otherwise lose an element if memory ran out.
    model.m_aElems.reserve(built.size());
    for (std::unique_ptr<CVirtualElem>& e : built) model.m_aElems.push_back(e.release());
    // The counts of the elements read, not the empty start values: the Patran result header
    // carries the element-node count.
    model.m_nElemNodes = elemNodes;
    model.m_nMinElemNodes = minNodes;
    model.m_nMaxElemNodes = maxNodes;
    model.m_aNodeGroups.assign(groups.begin(), groups.end());
    model.m_nMaxCloneGroup = maxClone;
    // The model keeps contacts as raw pointers, so each one read gets its own heap copy instead of
    // an address inside the local vector.
    for (const CSimpleContact& c : contacts) model.m_aContacts.push_back(new CSimpleContact(c));
    model.m_aSprFGroups.assign(springs.begin(), springs.end());
    model.m_aStages.clear();
    // Stages are moved because their initial values are held by unique_ptr and cannot be copied.
    for (CCalcStage& s : stages) model.m_aStages.push_back(std::move(s));
    return 0;
}

}  // namespace DemV
