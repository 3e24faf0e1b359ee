// Block element types: node, face and sub-cell counts and the local tables of each type.
// The table is constant data shared by the whole kernel; nothing creates or frees it.
#pragma once

#include <cstdint>

#include "tovrix/block_element_codes.h"

inline constexpr int32_t Max_Elem_Face = 6;
inline constexpr int32_t Max_Face_Node = 4;
inline constexpr int32_t Max_Elem_SubCell = 10;

struct ElementTypeInfo {
    int32_t Code;
    int32_t TotalVertex;
    int32_t TotalFace;
    int32_t TotalSubCell;
    double SubCellSets;                                  // complete decompositions formed by the sub-cells
    int32_t FaceNodeCount[Max_Elem_Face];                // 2 for planar types, 3 or 4 otherwise
    int32_t FaceNodes[Max_Elem_Face][Max_Face_Node];     // mesh set-up face table
    int32_t NewFaceNodes[Max_Elem_Face][Max_Face_Node];  // single new element face table
    int32_t SubCellVertexCount;                          // 3 (triangles) or 4 (tetrahedra)
    int32_t SubCellNodes[Max_Elem_SubCell][4];           // sub-cell table; second half is the second set
};

// The table entry of a type code, or null for a code outside 3..8.
const ElementTypeInfo* Element_Type_Info(int32_t typeCode);

inline constexpr bool Elem_Type_Is_2D(int32_t typeCode) {
    return typeCode < 5;
}
