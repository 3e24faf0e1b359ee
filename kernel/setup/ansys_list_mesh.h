// The model's mesh as an ANSYS element list: a counts line, one line per node, one line of ten
// integers per element (number, eight node slots, group). Engine thread.
#pragma once

#include <cstdint>

#include "kernel/blocks/block_element.h"
#include "runtime/model/element_list_file.h"

// The element in the element list's degenerate eight-slot form of its type, node numbers by the
// given map from local index; false for a type the list cannot hold.
template <class Number>
bool List_Slots(const BlockElement* e, Number number, int64_t out[8]) {
    static constexpr tovrix::ListShape kShape[9] = {
        tovrix::ListShape::None,     tovrix::ListShape::None,  tovrix::ListShape::None,
        tovrix::ListShape::Triangle, tovrix::ListShape::Quad,  tovrix::ListShape::Tet,
        tovrix::ListShape::Pyramid,  tovrix::ListShape::Wedge, tovrix::ListShape::Hex};
    if (e->ElemType < 3 || e->ElemType > 8) return false;
    int64_t ids[8] = {};
    for (int k = 0; k < tovrix::ListShapeNodes(kShape[e->ElemType]); ++k) ids[k] = number(k);
    return tovrix::ElementListSlots(kShape[e->ElemType], ids, out);
}

extern "C" {

// Writes the nodes used by an element with a model and the live elements with a model (list
// order, the records' own numbers, current coordinates) to path. The result of closing the
// file: 0 done, -1 when it could not be written.
int Grid_To_AnsysZOZI(const char* path);

}  // extern "C"
