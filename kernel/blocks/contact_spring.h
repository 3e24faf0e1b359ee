// Contact spring record: one spring at one node of an element's joint face.
// The record belongs to the contacts module, which creates and frees it and owns Spring_List.
// Only the fields that the block geometry routines read or write are declared so far; the
// contacts module completes the record in its field order.
#pragma once

#include <cstdint>

struct BlockElement;
struct BlockNode;

struct ContactSpring {
    int8_t Active = 0;  // 1 = in use; every pass skips other values
    int32_t Id = 0;
    int32_t Model = 0;             // interface model code
    BlockNode* Node = nullptr;     // the face node the spring sits on
    BlockElement* Elem = nullptr;  // own element
    int32_t Face = 0;              // own face index within Elem
    double Weights[4] = {};        // weights of the spring point on the target face nodes
    ContactSpring* Prev = nullptr;
    ContactSpring* Next = nullptr;
};
