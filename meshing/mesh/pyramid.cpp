/*
 * Holds the pyramid's connectivity tables and registers its factory function during static
 * initialisation.
 */
#include "meshing/mesh/pyramid.h"

namespace DemV {

const int CUdePyra5::m_aiEdgeNodes[8][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};
// Entries index m_aiEdgeNodes, with -1 padding the triangles: face 1 is 0, 5, 4, the edges 0-1,
// 1-4 and 0-4.
const int CUdePyra5::m_aiFaceEdges[5][4] = {
    {0, 1, 2, 3}, {0, 5, 4, -1}, {1, 6, 5, -1}, {2, 7, 6, -1}, {3, 4, 7, -1}};
const int CUdePyra5::m_aiFaceNodes[5][4] = {
    {0, 1, 2, 3}, {0, 1, 4, -1}, {1, 2, 4, -1}, {2, 3, 4, -1}, {3, 0, 4, -1}};
const char* const CUdePyra5::m_strTypeString = "Pyr5    ";

namespace {

CVirtualElem* MakePyramid() {
    return new CUdePyra5();
}

// Registered when the plug-in library loads.
const bool kRegistered = (CVirtualElem::RegisterClass(20, &MakePyramid), true);

}  // namespace

}  // namespace DemV
