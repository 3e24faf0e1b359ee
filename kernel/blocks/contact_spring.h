// Contact spring record: one spring at one node of an element's joint face.
// The record belongs to the contacts module, which creates and frees it and owns Spring_List.
// Only the fields that the block geometry routines and the value access read or write are
// declared so far; the contacts module completes the record in its field order.
#pragma once

#include <cstdint>

struct BlockElement;
struct BlockNode;

// Joint-damage state of a spring under interface model 5 (present when Config_JSSDM is 1);
// owned by its spring.
struct JointDamageRecord {
    int32_t LawType = 1;          // 1 linear, 2 exponential
    double TensionFactor = 1.0;   // tension integrity; tension damage = 1 - factor
    double ShearFactor = 1.0;     // shear integrity
    double CharLength = 0.01;
    double NormalLimit = 0.01;
    double NormalThreshold = 0.0001;
    double ShearLimit = 0.01;
    double ShearThreshold = 0.0001;
    double Exponent = 2.0;
    double Scale = 3.0;
    double Offsets[3] = {};
};

struct ContactSpring {
    int8_t Active = 0;                   // 1 = in use; every pass skips other values
    int32_t Id = 0;
    int32_t Model = 0;              // interface model code
    int32_t FailureType = 0;        // 0 intact, 1 tension, 2 shear, 3 both
    uint8_t IfContact = 0;          // acts against a target element face
    double LocalDisp[3] = {};       // accumulated relative displacement, local axes, normal last
    double GlobalForce[3] = {};
    double Kn = -1.0;               // normal stiffness (per unit area times the area share)
    double Kt = -1.0;               // shear stiffness
    double FrictionTan = -1.0;      // tangent of the friction angle
    double Cohesion = -1.0;
    double Tension = -1.0;
    double Cohesion0 = -1.0;
    double Tension0 = -1.0;
    double FractureEnergy[2] = {};  // tensile, shear
    int32_t InitialFailureIter = -1;
    int32_t InitialFailureType = 0;
    int32_t FractureIter = -1;      // cohesion and tensile strength set to zero
    BlockElement* TargetElem = nullptr;
    int32_t TargetFace = -1;        // face index within TargetElem
    double Weights[4] = {};         // weights of the spring point on the target face nodes
    int64_t ContactState[19] = {};  // first entry read as an integer
    double UserState[6] = {};       // user interface-law state
    BlockNode* Node = nullptr;      // the face node the spring sits on
    BlockElement* Elem = nullptr;   // own element
    int32_t Face = 0;               // own face index within Elem
    const double* AreaShare = nullptr;  // the own face's area share of Node
    uint8_t IfRealJoint = 0;
    int32_t HydroSupportPropNo = -1;    // below 0: none
    JointDamageRecord* JointDamage = nullptr;
    // Fields of the condition commands' side of the merge.
    int32_t BrokenTypeNow = 0;           // 0 intact, 1 tensile, 2 shear, 3 both
    int32_t BrokenIter = -1;             // cycle of the first failure, -1 never
    int32_t CrackIter = -1;              // cycle at which the strength vanished, -1 not yet
    int32_t BrokenTypeInit = 0;          // failure state at the first failure
    int8_t InContact = 0;                // 1 = TargetElem, TargetFace and Weights are valid
    int8_t RealJointFlag = 0;            // pre-existing joint
    double* NodeArea = nullptr;          // the own node's area share on the own face
    double Ks = 0.0;
    double Force[3] = {};                // global axes
    double ShearDisp1 = 0.0;             // along the target face's first tangent
    double ShearDisp2 = 0.0;             // along its second tangent
    double NormalDisp = 0.0;             // negative = closing
    ContactSpring* Prev = nullptr;
    ContactSpring* Next = nullptr;
};
