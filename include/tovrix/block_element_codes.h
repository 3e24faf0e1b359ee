// The block kernel's element type codes, shared with the mesh file parsers of the runtime.
// Codes below 5 are planar (faces are edges, sub-cells triangles).
#pragma once

#include <cstdint>

enum ElementTypeCode : int32_t {
    ElemType_Triangle = 3,
    ElemType_Quad = 4,
    ElemType_Tet = 5,
    ElemType_Pyramid = 6,
    ElemType_Wedge = 7,
    ElemType_Hex = 8,
};

inline constexpr int32_t Max_Elem_Vertex = 8;
