// Calculation stages and conditions of the runtime model: records that the model stores, copies
// whole and exports to the model file without interpreting them. The model owns its condition
// set and its stage array; each stage owns its initial-value settings.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/model/records.h"
#include "runtime/model/selections.h"

namespace DemV {

// Run-control block of a stage.
struct CCalcCtrl {
    std::uint8_t m_cKind = 0;
    std::uint8_t m_cSubKind = 0;
    std::uint8_t m_bOpt2 = 0;
    std::uint8_t m_bFlag = 0;
    std::uint8_t m_cOpt4 = 0;
    std::uint8_t m_bOpt5 = 0;
    std::uint8_t m_bOpt6 = 0;
    std::uint64_t m_nFirst = 0;
    std::uint64_t m_nMaxSteps = 1000;  // 4294967295 in stages limited by time only
    double m_dRatio = 1.0e-5;
    double m_dMaxTime = 1.0e37;  // 1.0e37: no time limit
    double m_dCtrlValue = 0.8;
    std::uint64_t m_nCount1 = 1000;
    std::int32_t m_iCount2 = 1000;
    std::uint8_t m_aReserved[16] = {};
};

}  // namespace DemV

// Strata with initial stresses.
struct CStatumStressData {
    // Bounds A and B along the vertical axis, six stress components at A, six at B.
    using Stratum = std::array<double, 14>;
    std::vector<Stratum> m_aStrata;
    std::int8_t m_cFirst = 3;  // stored only
    std::int8_t m_cAxis = 3;   // 1, 2, 3: x, y, z up; -1, -2, -3: down
};

namespace DemV {

// Initial-value setting of a stage.
class CInitVars {
public:
    virtual ~CInitVars() = default;
    virtual int GetKind() const = 0;
    virtual std::unique_ptr<CInitVars> Clone() const = 0;
};

class CInitSingleVar : public CInitVars {
public:
    double m_dVec[3][3] = {};  // three vectors of three components

    CInitSingleVar() = default;
    CInitSingleVar(double a0, double a1, double a2, double b0, double b1, double b2, double c0, double c1,
                   double c2)
        : m_dVec{{a0, a1, a2}, {b0, b1, b2}, {c0, c1, c2}} {}
    int GetKind() const override { return 0; }
    std::unique_ptr<CInitVars> Clone() const override { return std::make_unique<CInitSingleVar>(*this); }
};

class CInitNodeVars : public CInitVars {
public:
    int GetKind() const override { return 1; }
    std::unique_ptr<CInitVars> Clone() const override { return std::make_unique<CInitNodeVars>(*this); }
};

class CInitSelVars : public CInitVars {
public:
    struct CEntry {
        double m_dVec[3][3] = {};
        CNodePos m_oPos;
    };
    std::vector<CEntry> m_aEntries;

    int GetKind() const override { return 2; }
    std::unique_ptr<CInitVars> Clone() const override { return std::make_unique<CInitSelVars>(*this); }
};

// A value of a time-function table.
struct CTimeValue {
    double m_dTime = 0;
    double m_dValue = 0;
};

// A condition; also the head of a condition set.
struct CCondition {
    std::string m_strName;
    CSelections m_oSel;
    double m_dVec[3] = {};
    std::uint8_t m_bFlagA = 0;
    std::uint8_t m_cKindB = 0;     // 1: m_aExtra holds four values
    std::uint8_t m_cTimeKind = 0;  // 0 none, 1 five parameters, 2 and 3 tables, 4 external function
    std::vector<double> m_aExtra;
    std::vector<std::int32_t> m_aStages;  // stages the condition does not take part in
    double m_dParam[5] = {};
    std::vector<CTimeValue> m_aTable;
    std::string m_strDll = "ExtLoad.dll";
    std::string m_strFunc;
};

// A condition with per-axis switches.
struct CAxisCondition {
    std::string m_strName;
    CSelections m_oSel;
    std::uint8_t m_bAxis[3] = {};
    double m_dVec[3] = {};
    std::int32_t m_iValue = 0;
    std::vector<std::int32_t> m_aStages;
    double m_dScalar = 0;  // used instead of m_dVec when m_bScalar is set
    std::uint8_t m_bScalar = 0;
    std::uint8_t m_cOption = 0;
    std::uint8_t m_cTimeKind = 0;
    double m_dParam[5] = {};
    std::vector<CTimeValue> m_aTable;
    std::string m_strDll = "ExtLoad.dll";
    std::string m_strFunc;
};

struct CSelCondition {
    std::string m_strName;
    std::uint8_t m_cKind = 0;
    CSelections m_oSel;
    std::vector<std::int32_t> m_aStages;
};

struct CSwitchCondition {
    std::uint8_t m_cKind = 0;
    std::int64_t m_nValue = 10;
    double m_dValue1 = 0;
    double m_dValue2 = 0;
    CSelections m_oSel;
    std::vector<std::int32_t> m_aStages;  // stages in which the item is off
};

struct CConditionSet {
    CCondition m_oHead;
    std::vector<CAxisCondition> m_aAxisConds;
    std::vector<CCondition> m_aNodeConds;
    std::vector<CCondition> m_aVecConds;
    std::vector<CCondition> m_aKeptConds;
    std::vector<CSelCondition> m_aSelConds;
    std::vector<CSwitchCondition> m_aSwitchConds;
};

// A 32-byte data block of a stage's index lists (a cut plane: offset d, then nx, ny, nz).
using CStageData = std::array<double, 4>;

// A calculation stage; the stage order is the calculation order.
class CCalcStage {
public:
    CCalcCtrl m_oCtrl;
    std::vector<std::unique_ptr<CInitVars>> m_aInits;
    CConditionSet m_oConds;
    std::vector<std::int32_t> m_aIdx;
    std::vector<std::int32_t> m_aMatIdx;
    std::vector<CBulkMaterial> m_aMats;  // parallel to m_aMatIdx
    std::vector<std::uint8_t> m_aIdxFlag;
    std::vector<std::uint8_t> m_aMatFlag;
    std::vector<CStageData> m_aIdxData;  // parallel to m_aIdx; counts only where m_aIdxFlag is set
    std::vector<CStageData> m_aMatData;  // parallel to m_aMatIdx; counts only where m_aMatFlag is set
    CStatumStressData m_oStrata;
    std::vector<std::uint64_t> m_aSeqA;
    std::vector<std::uint64_t> m_aSeqB;

    CCalcStage() = default;
    CCalcStage(const CCalcStage& other);
    CCalcStage& operator=(const CCalcStage& other);
    CCalcStage(CCalcStage&&) noexcept = default;
    CCalcStage& operator=(CCalcStage&&) noexcept = default;
};

// A constraint set of the model: the element nodes it holds, their three fixed flags, three
// velocities and a further value, and the stages in which it is not applied.
struct CConstrainSet {
    std::string m_strName;
    CSelections m_oSel;
    std::uint8_t m_bFixed[3] = {};
    double m_dVel[3] = {};
    std::uint32_t m_nValue = 0;
    std::vector<std::int32_t> m_aStages;
};

// A force set (nodes, three force components) or a pressure set (faces, the pressure first,
// m_bPressure 1), with the stages in which it is not applied.
struct CLoadSet {
    std::string m_strName;
    CSelections m_oSel;
    double m_dValue[3] = {};
    std::uint8_t m_bPressure = 0;
    std::vector<std::int32_t> m_aStages;
};

}  // namespace DemV
