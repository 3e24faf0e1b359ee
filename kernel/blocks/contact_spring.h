// Contact spring records: a ContactSpring at one node of one joint face of an element, its
// strain-softening record JssdmState, the EdgeSpring of one face edge with its edge-to-edge
// contacts, and the process-wide containers that hold them.
//
// Ownership: springs are taken from a stable pool and owned by Spring_List (creation order);
// they never move, so faces (ElemFace::Springs), siblings and edge springs point at them.
// A spring owns its Jssdm record and its Candidates list. Springs are freed only by clear-all
// (Free_All_Springs) and by element splitting (Spring_Delete). Spring_Vector mirrors the list
// for the parallel loops and is rebuilt after springs are added. Edge springs are values in
// EdgeSpringArray, emptied by clear-all.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct BlockElement;
struct BlockNode;

// Strain-softening state of an interface-model-5 spring, present when Config_JSSDM was 1 at
// the spring's creation.
struct JssdmState {
    int32_t CurveType = 1;  // 1 linear, 2 exponential
    double NormalIntegrity = 1.0;
    double ShearIntegrity = 1.0;
    double RefLength = 0.01;
    double NormalUltimate = 0.01;
    double NormalOnset = 0.0001;
    double ShearUltimate = 0.01;
    double ShearOnset = 0.0001;
    double Power = 2.0;
    double Scale = 3.0;
    double ShearRef[2] = {0.0, 0.0};
    double NormalRef = 0.0;
};

// Fields are grouped for the spring force pass: the first cache line holds what the pass and
// the force-list walk read of every spring, the second the weights and Coulomb strengths (both
// written only when a contact or failure state changes), the third what the laws write every
// cycle, the fourth the state of the other laws; the rest is search and rigid-face data.
struct alignas(64) ContactSpring {
    // Selection and topology.
    int8_t Active = 0;             // 1 = in use; every pass skips other values
    int8_t InContact = 0;          // 1 = TargetElem, TargetFace and Weights are valid
    int8_t RealJointFlag = 0;      // pre-existing joint
    int8_t RdContact = 0;          // in contact with a rigid face
    int32_t Model = 0;             // interface model code
    BlockElement* Elem = nullptr;  // own element
    BlockElement* TargetElem = nullptr;
    int32_t TargetFace = -1;
    int32_t Face = 0;            // own face index within Elem
    BlockNode* Node = nullptr;   // the face node the spring sits on
    double* NodeArea = nullptr;  // the own node's entry of the own face's NodeArea shares
    int32_t BrokenIter = -1;     // cycle of the first failure, -1 never
    int32_t CrackIter = -1;      // cycle at which the strength vanished, -1 not yet
    int32_t BrokenTypeInit = 0;  // failure state at the first failure
    int32_t Id = 0;
    // Target weights and strength: read every cycle, written when the state changes.
    double Weights[4] = {};  // target face node weights, in the face's node order
    double Kn = 0.0;
    double Ks = 0.0;
    double Friction = 0.0;  // tangent of the friction angle
    double Cohesion = 0.0;
    // Written every cycle.
    double Force[3] = {};     // force on the own node, global axes
    double ShearDisp1 = 0.0;  // along the target face's first tangent
    double ShearDisp2 = 0.0;  // along its second tangent
    double NormalDisp = 0.0;  // negative = closing
    double Tension = 0.0;
    int32_t BrokenTypeNow = 0;  // 0 intact, 1 tensile, 2 shear, 3 both
    int32_t HydroSupport = -1;  // 1-based hydraulic-support material, -1 none
    // State of the softening, fracture-energy and rate laws.
    double CohesionInit = 0.0;
    double TensionInit = 0.0;
    double FracEnergyI = 0.0;
    double FracEnergyII = 0.0;
    std::unique_ptr<JssdmState> Jssdm;  // owned
    double RefRelDisp[3] = {};          // relative displacement at the last release
    double UdmP[6] = {};
    int32_t SiblingCount = 0;
    // 1 while the contact is one the search made under large displacement: its normal force is
    // that of the penetration, never above Kn max(0, -NormalDisp), NormalDisp the signed gap.
    int8_t TouchContact = 0;
    ContactSpring* Siblings[3] = {};  // springs on the same element node on other joint faces
    // Rigid-face contact state.
    double RdWeights[3] = {};
    int32_t RdFacet = 0;
    int32_t RdFacetNext = 1;
    int32_t RdFace = -1;
    int32_t RdState = 0;  // 0 elastic, 1 separated, 2 sliding
    double RdForce[3] = {};
    double RdFrame[9] = {};
    std::vector<BlockElement*> Candidates;  // potential targets, nearest first
    ContactSpring* Prev = nullptr;
    ContactSpring* Next = nullptr;
};

// One edge-to-edge contact of an edge spring with an edge of another element.
struct EdgeContact {
    double WeightA = 0.0;
    double WeightB = 0.0;
    double RelDisp[3] = {};
    double Force[3] = {};
    int32_t TargetNodeA = 0;
    int32_t TargetNodeB = 0;
    BlockElement* TargetElem = nullptr;
    int32_t TargetFace = -1;
    double TargetWeightA = 0.0;
    double TargetWeightB = 0.0;
    double Frame[9] = {};
};

// One contact of a block edge with a rigid-face edge (written by the rigid-face module).
struct RdEdgeContact {
    double WeightA = 0.0;
    double WeightB = 0.0;
    double RdWeightA = 0.0;
    double RdWeightB = 0.0;
    int32_t RdFace = -1;
    int32_t RdNodeA = -1;
    int32_t RdNodeB = -1;
    double Force[3] = {};
    double RelDisp[3] = {};
    double Frame[9] = {};
};

// The edge between two consecutive nodes of one joint face.
struct EdgeSpring {
    ContactSpring* SpringA = nullptr;
    ContactSpring* SpringB = nullptr;
    int32_t NodeA = 0;  // element-local node indices
    int32_t NodeB = 0;
    std::vector<EdgeContact> EdgeContacts;
    std::vector<RdEdgeContact> RdEdgeContacts;
};

// Edge springs of the model (values).
extern std::vector<EdgeSpring> EdgeSpringArray;
// Faces broken during the run: (element position in Elem_Vector, face index), in order.
extern std::vector<int32_t> BrokenFaceElems;
extern std::vector<int32_t> BrokenFaceIndices;
