// Contact spring record: one spring at one node of an element's joint face.
// The record belongs to the contacts module, which creates and frees it and owns Spring_List.
// Only the fields that the block geometry routines read or write are declared so far; the
// contacts module completes the record in its field order.
#pragma once

#include <cstdint>

struct BlockElement;
struct BlockNode;

struct ContactSpring {
    int8_t Active = 0;                   // 1 = in use; every pass skips other values
    int32_t Id = 0;
    int32_t Model = 0;                   // interface model code
    BlockNode* Node = nullptr;           // the face node the spring sits on
    int32_t BrokenTypeNow = 0;           // 0 intact, 1 tensile, 2 shear, 3 both
    int32_t BrokenIter = -1;             // cycle of the first failure, -1 never
    int32_t CrackIter = -1;              // cycle at which the strength vanished, -1 not yet
    int32_t BrokenTypeInit = 0;          // failure state at the first failure
    int8_t InContact = 0;                // 1 = TargetElem, TargetFace and Weights are valid
    int8_t RealJointFlag = 0;            // pre-existing joint
    BlockElement* Elem = nullptr;        // own element
    int32_t Face = 0;                    // own face index within Elem
    BlockElement* TargetElem = nullptr;  // joined element, or null
    int32_t TargetFace = -1;             // face index within TargetElem, -1 none
    double Weights[4] = {};              // weights of the spring point on the target face nodes
    double* NodeArea = nullptr;          // the own node's area share on the own face
    double Kn = 0.0;
    double Ks = 0.0;
    double Force[3] = {};                // global axes
    double ShearDisp1 = 0.0;             // along the target face's first tangent
    double ShearDisp2 = 0.0;             // along its second tangent
    double NormalDisp = 0.0;             // negative = closing
    ContactSpring* Prev = nullptr;
    ContactSpring* Next = nullptr;
};
