// The model file of the separate calculation program: header "RARO", materials, nodes,
// elements, node groups, contacts with their materials, spring-force groups, switchable
// conditions and the stage section, little-endian.
#include <algorithm>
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

void WriteCount(CStreamOut& out, std::uint64_t n, int w) {
    if (w == 1)
        out.U8(static_cast<std::uint8_t>(n));
    else if (w == 2)
        out.U16(static_cast<std::uint16_t>(n));
    else
        out.U32(static_cast<std::uint32_t>(n));
}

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
    if (m.m_iStrengthModel == 1) out.F64s(m.m_dStrainStrength, 4);
    out.U8(m.m_bDamping);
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
    StageSwitch(const std::vector<std::int32_t>& stages, std::size_t count) {
        for (std::int32_t s : stages)
            if (s >= 0 && static_cast<std::size_t>(s) < count) off.insert(s);
    }
    bool On(std::size_t s) const { return off.count(static_cast<std::int32_t>(s)) == 0; }
};

template <class T>
std::vector<StageSwitch> Switches(const std::vector<T>& items, std::size_t count) {
    std::vector<StageSwitch> out;
    for (const T& item : items) out.emplace_back(item.m_aStages, count);
    return out;
}

void WriteEntries(CStreamOut& out, const CSelections& sel) {
    out.U32(static_cast<std::uint32_t>(sel.size()));
    for (const CNodePos& p : sel) {
        out.U32(p.m_uElem);
        out.U8(static_cast<std::uint8_t>(p.m_cLocal));
    }
}

template <class T>
void WriteTimeFunction(CStreamOut& out, const T& c) {
    switch (c.m_cTimeKind) {
        case 0:
            out.U32(0);
            break;
        case 1:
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
    double b[18] = {};
    const double lo = std::min(e[0], e[1]), hi = std::max(e[0], e[1]);
    if (a >= 1 && a <= 3) {
        b[a - 1] = lo;
        b[3 + a - 1] = hi;
    } else if (a <= -1 && a >= -3) {
        b[-a - 1] = -hi;
        b[3 - a - 1] = -lo;
    }
    if (a != 0) {
        const bool forward = a > 0 ? e[1] > e[0] : e[0] > e[1];
        for (int k = 0; k < 6; ++k) {
            b[6 + k] = forward ? e[2 + k] : e[8 + k];
            b[12 + k] = forward ? e[8 + k] : e[2 + k];
        }
    }
    out.F64s(b, 18);
}

bool Fits16(std::int32_t v) {
    return v >= -32768 && v <= 65535;
}

}  // namespace

void ZOzi::WriteGlobalNodes(std::ostream& stream, bool) const {
    CStreamOut out(stream);
    for (const real3<double>& n : m_aNodes) {
        out.F64(n.x);
        out.F64(n.y);
        out.F64(n.z);
    }
}

void ZOzi::WriteElemsV(std::ostream& stream, unsigned w) const {
    CStreamOut out(stream);
    for (CVirtualElem* e : m_aElems) {
        if (!e) continue;
        out.U8(static_cast<std::uint8_t>(e->GetType()));
        if (e->GetDim() != 0) {
            out.U8(static_cast<const CElem*>(e)->m_bLive);
            WriteCount(out, static_cast<std::uint64_t>(static_cast<std::uint32_t>(e->GetGroupNo())),
                       static_cast<int>(w));
        } else {
            // Particles: the first w bytes of their data, the first node index.
            WriteCount(out, e->GetNode(0), static_cast<int>(w));
        }
        for (unsigned k = 0; k < e->GetNodeCount(); ++k) out.U32(e->GetNode(static_cast<int>(k)));
    }
}

int ZOzi::OutputModelV(std::ostream& stream, int w, bool d) {
    if (w != 1 && w != 2 && w != 4) return 1;
    CStreamOut out(stream);
    out.Bytes("RARO", 4);
    out.Bytes("    1.00", 8);
    out.I32(0);
    out.I32(0);
    out.I32(w == 1 ? (d ? 1 : 0) : (w & ~1) | (d ? 1 : 0));
    out.U8(m_aContacts.empty() ? 0 : 1);
    bool kind1 = false;
    for (const CCalcStage& s : m_aStages) kind1 = kind1 || s.m_oCtrl.m_cKind == 1;
    out.U8(kind1 ? 1 : 0);
    out.U8(m_cFileFlag1);
    out.U8(m_cFileFlag2);
    WriteCount(out, m_aMats.size(), w);
    for (const CBulkMaterial& m : m_aMats) {
        out.U16(56);
        WriteElastic(out, m, m_cMatConstMode);
        WriteStrengths(out, m);
        out.F64(m.m_dExtraValue);
        WriteStrengthAndDamping(out, m);
    }
    WriteCount(out, m_aIntMats.size(), w);
    for (const CInterMaterial& m : m_aIntMats) {
        out.U16(48);
        WriteElastic(out, m, m_cMatConstMode);
        WriteStrengths(out, m);
        WriteStrengthAndDamping(out, m);
        out.I32(m.m_iMat1);
        out.I32(m.m_iMat2);
    }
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
        if (static_cast<std::uint32_t>(c.m_iContact) >= m_aContacts.size()) {
            ModelOutputText(
                tovrix::FormatC("Error in contact material, contact index(%d) exceeds contact count(%d).\r\n",
                                c.m_iContact, static_cast<int>(m_aContacts.size()))
                    .c_str());
            result = 1;
        }
        out.I32(c.m_iContact);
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
            const std::int32_t pair = g.m_aItem[k].m_nPair + 1;
            out.I32(g.m_aItem[k].m_nSide ? -pair : pair);
        }
    }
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
            head[i] = c.m_oHead.m_dVec[i] + st.m_oConds.m_oHead.m_dVec[i];
            headSet = headSet || head[i] != 0.0;
        }
        auto anyOn = [s](const std::vector<StageSwitch>& v) {
            for (const StageSwitch& x : v)
                if (x.On(s)) return true;
            return false;
        };
        const bool condBit = headSet || anyOn(ax) || anyOn(no) || anyOn(ve) || anyOn(ke) || anyOn(se);
        out.U8(static_cast<std::uint8_t>(k.m_cKind + 16 * k.m_cSubKind));
        std::uint16_t word = k.m_bFlag ? 1 : 0;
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
        out.U32(static_cast<std::uint32_t>(st.m_aInits.size() + (strata ? 1 : 0)));
        if (strata) {
            out.U8(4);
            out.U32(static_cast<std::uint32_t>(st.m_oStrata.m_aStrata.size()));
            for (const CStatumStressData::Stratum& e : st.m_oStrata.m_aStrata)
                WriteStratum(out, e, st.m_oStrata.m_cAxis);
        }
        for (const std::unique_ptr<CInitVars>& init : st.m_aInits) {
            out.U8(static_cast<std::uint8_t>(init->GetKind()));
            if (init->GetKind() == 0) {
                out.U8(3);
                out.F64s(&static_cast<const CInitSingleVar&>(*init).m_dVec[0][0], 9);
            } else if (init->GetKind() == 2) {
                const auto& sel = static_cast<const CInitSelVars&>(*init);
                out.U32(static_cast<std::uint32_t>(sel.m_aEntries.size()));
                for (const CInitSelVars::CEntry& e : sel.m_aEntries) {
                    out.F64s(&e.m_dVec[0][0], 9);
                    out.U32(e.m_oPos.m_uElem);
                    out.U8(static_cast<std::uint8_t>(e.m_oPos.m_cLocal));
                    out.Zeros(3);
                }
            }
        }
        out.U32(static_cast<std::uint32_t>(st.m_aIdx.size()));
        for (std::size_t i = 0, data = 0; i < st.m_aIdx.size(); ++i) {
            out.U16(static_cast<std::uint16_t>(st.m_aIdx[i] & 0xFFFF));
            const std::uint8_t flag = i < st.m_aIdxFlag.size() ? st.m_aIdxFlag[i] : 0;
            out.U8(flag);
            if (flag) {
                const CStageData block = data < st.m_aIdxData.size() ? st.m_aIdxData[data] : CStageData{};
                out.F64s(block.data(), 4);
                ++data;
            }
        }
        out.U32(static_cast<std::uint32_t>(st.m_aMatIdx.size()));
        for (std::size_t i = 0, data = 0; i < st.m_aMatIdx.size(); ++i) {
            out.U16(static_cast<std::uint16_t>(st.m_aMatIdx[i] & 0xFFFF));
            out.U16(48);
            const CBulkMaterial m = i < st.m_aMats.size() ? st.m_aMats[i] : CBulkMaterial{};
            WriteElastic(out, m, m_cMatConstMode);
            WriteStrengths(out, m);
            WriteStrengthAndDamping(out, m);
            const std::uint8_t flag = i < st.m_aMatFlag.size() ? st.m_aMatFlag[i] : 0;
            out.U8(flag);
            if (flag) {
                const CStageData block = data < st.m_aMatData.size() ? st.m_aMatData[data] : CStageData{};
                out.F64s(block.data(), 4);
                ++data;
            }
        }
        if (!condBit) continue;
        out.U8(headSet ? 1 : 0);
        if (headSet) out.F64s(head, 3);
        auto countOn = [s](const std::vector<StageSwitch>& v) {
            std::int32_t n = 0;
            for (const StageSwitch& x : v) n += x.On(s);
            return n;
        };
        out.I32(countOn(ax));
        for (std::size_t i = 0; i < c.m_aAxisConds.size(); ++i) {
            if (!ax[i].On(s)) continue;
            const CAxisCondition& a = c.m_aAxisConds[i];
            out.U8(a.m_bScalar);
            out.U8(a.m_cOption);
            out.U8(1);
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
            std::vector<std::uint16_t> multiplicity(m_aNodes.size(), 0);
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
            out.U8(static_cast<std::uint8_t>((v.m_cKindB + 1) + 128 * (v.m_bFlagA ? 1 : 0)));
            out.F64s(v.m_dVec, 3);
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
    return stream ? 0 : 1;
}

}  // namespace DemV
