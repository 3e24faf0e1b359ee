// The model's topology work area: per node the element corners that use it, one record per
// distinct element face (single or shared by two elements), per-element face masks and the
// section plane. Derived data: the model-changed notification and the importers rebuild it with
// ZOzi::FindIdenticalNodes and ZOzi::FindIdenticalFacesByGrp; the display rebuilds the draw
// masks with ZOzi::GenFacesByDifGrp and ZOzi::FindElemCut. The model owns it (ZOzi::m_pAux).
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include "runtime/model/selections.h"

namespace DemV {

// One distinct face of the mesh.
struct CFaceInfo {
    std::int32_t m_aiNode[4] = {-1, -1, -1, -1};  // distinct nodes ascending; -1 after the last
    CNodePos m_oFirst;                            // element and face of the first side
    CNodePos m_oSecond;                           // second side; (-1, -1) while single
    std::uint8_t m_cCount = 0;                    // distinct nodes (3 or 4)
    std::uint8_t m_cKind = 0;                     // 0 being built, 1 single face, 2 face pair
};

class ZOziAux {
public:
    std::vector<CNodePosArray> m_aNodeElems;  // per node: (element, local node) in element order
    std::deque<CFaceInfo> m_aFaces;           // in discovery order, in blocks that never move
    std::vector<std::uint8_t> m_aHiddenFace;  // per element: bit f, face f lies inside a group
    std::vector<std::uint8_t> m_aDrawFace;    // per element: bit f, face f (particle f) is drawn
    std::vector<std::uint8_t> m_aElemFlag;    // per element: compared across face pairs
    std::vector<std::uint8_t> m_aElemShow;    // per element: 1 drawn
    std::vector<std::uint8_t> m_aNodeSide;    // per element: bit j, node j on the section's + side
    std::vector<std::uint8_t> m_aElemCut;     // per element: 1 nodes on both sides of the section
    std::int8_t m_cSection = 0;               // 0 no section
    double m_ptSection[3] = {std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0};
    double m_aSectionAngle[3] = {0.0, 0.0, 0.0};   // yaw, pitch, roll in degrees
    double m_vSectionNormal[3] = {0.0, 0.0, 1.0};  // (sin a cos b, -sin b, cos a cos b)
};

}  // namespace DemV
