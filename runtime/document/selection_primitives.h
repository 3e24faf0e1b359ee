// Selection markers: the vertices with which the model view draws a selection (points for nodes,
// quads for faces and interfaces, lines along the edges of elements). The model document owns
// two marker sets (the current one and a spare) for its lifetime; each reads the coordinates of
// that document's model and owns its vertex array. GUI thread.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/model/selections.h"

class CKorvanDoc;

class CSelectionPrimitives {
public:
    int m_iPrimType = 0;  // 0 points, 1 lines, 7 quads
    int m_iVertCount = 0;
    std::vector<float> m_pVerts;                  // x, y, z of each vertex
    std::uint8_t m_aColor[4] = {255, 0, 255, 0};  // red, green, blue, alpha
    CKorvanDoc* m_pDoc = nullptr;

    CSelectionPrimitives() = default;
    CSelectionPrimitives(const CSelectionPrimitives&) = delete;
    CSelectionPrimitives& operator=(const CSelectionPrimitives&) = delete;

    // Rebuilds the vertices from a CSelections (kinds 0 to 2) or an interface index list
    // (std::vector<std::uint32_t>, kind 3); null only clears. Entries that name no element, face
    // or node of the model add no vertices.
    void GenPrims(CSelections::ESelType kind, const void* selection);
};

// Interface index lists of the view's picking: the indices of list missing from other, ascending
// and once each; the indices of other found in list, in other's order, repeats included.
std::vector<std::uint32_t> IndexListDifference(const std::vector<std::uint32_t>& list,
                                               const std::vector<std::uint32_t>& other);
std::vector<std::uint32_t> IndexListIntersection(const std::vector<std::uint32_t>& list,
                                                 const std::vector<std::uint32_t>& other);
