/*
 * Deep copy of a calculation stage, needed because its initial-value settings are held by
 * unique_ptr and have to be cloned one by one.
 */
#include "runtime/model/stages.h"

#include <utility>

namespace DemV {

// A member missing from this list would be default-initialised in copies.
CCalcStage::CCalcStage(const CCalcStage& other)
    : m_oCtrl(other.m_oCtrl),
      m_oConds(other.m_oConds),
      m_aIdx(other.m_aIdx),
      m_aMatIdx(other.m_aMatIdx),
      m_aMats(other.m_aMats),
      m_aIdxFlag(other.m_aIdxFlag),
      m_aMatFlag(other.m_aMatFlag),
      m_aIdxData(other.m_aIdxData),
      m_aMatData(other.m_aMatData),
      m_oStrata(other.m_oStrata),
      m_aSeqA(other.m_aSeqA),
      m_aSeqB(other.m_aSeqB) {
    m_aInits.reserve(other.m_aInits.size());
    for (const auto& init : other.m_aInits) m_aInits.push_back(init ? init->Clone() : nullptr);
}

CCalcStage& CCalcStage::operator=(const CCalcStage& other) {
    if (this != &other) {
        // A copy that throws leaves the target unchanged.
        CCalcStage copy(other);
        *this = std::move(copy);
    }
    return *this;
}

}  // namespace DemV
