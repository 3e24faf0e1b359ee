// Transfer faces: ties between the free faces of one group of block elements and the elements
// of other groups whose meshes do not match. Each record stands for one node of a free face: the
// node is located in (or on a face of) an element of another group, and a penalty spring with
// normal and shear stiffness and Mohr-Coulomb limits carries force between the node and the
// nodes of that element, spread by interpolation weights.
//
// Ownership: TransFaceSet owns its records by value; records name elements by their position
// in Elem_Vector and are only appended (creation, restore). The step and the setters skip
// records whose positions lie outside the current element vector.
#pragma once

#include <cstdint>
#include <vector>

struct TransFace {
    int32_t ElemIndex = -1;    // own element: position in Elem_Vector
    int32_t FaceIndex = -1;    // the free face of the own element
    int32_t NodeLocal = -1;    // the tied node: index in the own element's node table
    int32_t FaceNodePos = -1;  // position of the node in the face (its area share)
    int32_t Model = 1;         // 0 none, 1 linear, 2 brittleMC, 3 idealMC, 4 SSMC
    double Kn = 0.0;           // normal stiffness per unit area
    double Kt = 0.0;           // shear stiffness per unit area
    double Friction = 0.0;     // tangent of the friction angle
    double Cohesion = 0.0;
    double Tension = 0.0;
    double Compression = 0.0;  // cap of the normal force per unit area; 0: no cap
    double CohesionInit = 0.0;
    double TensionInit = 0.0;
    double Force[3] = {};     // on the tied node, global axes
    double RelDisp[3] = {};   // accumulated, the face's local axes
    int32_t BrokenType = 0;   // last computation: 0, 1 tension, 2 shear, 3 both, 4 compression cap
    int32_t TargetElem = -1;  // position in Elem_Vector, -1 none
    double Weights[8] = {};   // of the target's nodes, in its node order
};

struct TransFaceSetRecords {
    std::vector<TransFace> Faces;
};
extern TransFaceSetRecords TransFaceSet;

// Bytes of one record in the state dump.
inline constexpr int Trans_Face_Record_Bytes = 208;

extern "C" {
// Transfer faces on the free faces of the live, non-rigid elements of groups low..up that carry
// none yet; targets searched at once. Returns 0.
int API_TRFF_CrtTransFace(int32_t groupLow, int32_t groupUp);
int API_TRFF_SetTransModel(int32_t model, int32_t groupLow, int32_t groupUp);
int API_TRFF_SetTransMat(double kn, double kt, double frictionAngle, double cohesion, double tension,
                         double compression, int32_t groupLow, int32_t groupUp);
int API_TRFF_SetTransMatByCoord(double kn, double kt, double frictionAngle, double cohesion, double tension,
                                double compression, const double x[2], const double y[2], const double z[2]);
int API_TRFF_CalculateAll();
// Value access by the 1-based record number and a value name ("Mat", "Model", "Weight",
// "BrokenType", "Force", "RelDisp", and read-only "ElemID", "FaceID", "NodeLocalID",
// "FaceNodePos", "NodeID", "TargetElemID"); component ids are 1-based. 0, or -1 with a message.
int API_TRFF_GetValue(int32_t id, const char* name, int32_t component, double* value);
int API_TRFF_SetValue(int32_t id, const char* name, int32_t component, double value);
}

// The per-cycle step. Returns 0.
int TRFF_CalculateAllKernel(TransFaceSetRecords& set);
