// Value records of the runtime model: materials, material display records, groups, element tags,
// node groups, spring-force groups and contacts. The model keeps them in its typed arrays (the
// contacts through owning pointers); copies are deep.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "runtime/model/selections.h"

namespace DemV {

// Bulk material; also the body of an interface material and of a stage's material change.
struct CBulkMaterial {
    double m_dE = 3.0e10;
    double m_dNu = 0.25;
    double m_dDensity = 2500;
    double m_dCohesion = 1.0e5;
    double m_dFriction = 30;  // degrees
    double m_dTension = 1.0e5;
    double m_dDampM = 0;
    double m_dDampK = 0;
    std::int32_t m_iStrengthModel = 0;  // 1: distributed strain strength (m_dStrainStrength)
    double m_dStrainStrength[4] = {5.0e-4, 1.0e-6, 5.0e-4, 1.0e-5};  // max/min tensile, max/min shear
    std::uint8_t m_bDamping = 0;                                     // the two damping ratios are set
    double m_dExtraValue = 0;                                        // stored and exported unchanged

    // Bulk-material record of the model stream. Read clears the strength model, the damping flag
    // and both ratios first; 101 for a bad end byte or a truncated record.
    int Write(std::ostream& out) const;
    int Read(std::istream& in);
};

// Interface material between the materials m_iMat1 and m_iMat2.
struct CInterMaterial : CBulkMaterial {
    std::int32_t m_iMat1 = -1;
    std::int32_t m_iMat2 = -1;
};

// Contact material of contact m_iContact.
struct CContactMaterial {
    std::int32_t m_iContact = -1;
    double m_dCohesion = 1.0e5;
    double m_dFriction = 30;
    double m_dTension = 1.0e5;
    double m_dValue1 = 0;
    double m_dValue2 = 0;
};

// Display record of one material (one per group).
struct CMaterialInfo {
    std::string m_strName;
    std::uint32_t m_dwColor = 0;      // 0x00RRGGBB
    std::uint16_t m_wOpacity = 0;     // alpha = value / 100
    std::uint8_t m_bCustomColor = 0;  // 0: palette colour by index modulo 40
};

// Group record; an element's m_iGroup indexes the group array.
struct CGroupSet {
    std::uint8_t m_bShow = 1;
    std::int32_t m_iId = 0;    // group number of the source
    std::int32_t m_iMat = -1;  // material index
    std::int32_t m_iReserved = 0;
    std::string m_strName;
    CSelections m_oSel;
};

// Element tag record; m_iIndex equals its position in the tag array.
struct CTagInfo {
    std::uint8_t m_bShow = 1;
    std::int32_t m_iIndex = 0;
    std::int32_t m_iValue = 0;
    std::string m_strName;
};

// Element-node occurrences at one position that move as one node.
struct CNodeGroup : CNodePosArray {};

// The contact node pairs that meet at one node.
struct CSpringForceGroup {
    struct CItem {
        std::uint32_t m_nContact = 0;  // index into the model's contact array
        std::uint8_t m_nPair = 0;      // pair within that contact
        std::uint8_t m_nSide = 0;      // 0 first element, 1 second element
    };
    CNodePos m_oPos;
    std::uint8_t m_nItems = 0;  // at most 4
    CItem m_aItem[4];
};

// Contact between two element faces; owned by the model's contact array.
struct CSimpleContact {
    std::uint32_t m_nElem1 = 0;
    std::uint32_t m_nElem2 = 0;
    std::uint8_t m_nFace1 = 0;
    std::uint8_t m_nFace2 = 0;
    std::uint8_t m_aPair[4][2] = {};  // local node of element 1, local node of element 2
    std::uint8_t m_nPairs = 0;
};

}  // namespace DemV
