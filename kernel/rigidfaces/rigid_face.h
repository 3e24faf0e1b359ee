// Rigid faces: undeformable walls, segments in 2-D models and plane polygons in 3-D models,
// moved only by prescribed vertex velocities. They push block nodes, faces and edges through
// the contacts of the contact module.
//
// Ownership: the single set Rigid_Face_Set lives for the whole load of the kernel library; its
// faces are only appended (RigidFace_Add_Face) and emptied together by clear-all. Contacts
// refer to faces by their 0-based position in Faces, never by pointer, because appending may
// move the records. The parallel loops of the step and of the contact searches read Faces but
// never append to it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kernel/conditions/rotation_conditions.h"

using Vec3 = std::array<double, 3>;

// Contact of one face vertex with a free face of a block element.
struct VertexContact {
    int32_t ElementIndex = -1;      // element id - 1, position in Elem_Vector
    int32_t ElementFaceIndex = -1;  // face of that element
    double Weights[4] = {};         // weights of the contact point on the face nodes, face order
    double Force[3] = {};           // force on the vertex, global axes
    int8_t InContact = 0;
    double RelDisp[3] = {};  // vertex against block face since the contact was made, global axes
    int32_t State = 0;       // set by the force law: 0 elastic, 1 separated in tension, 2 sliding
};

struct RigidFace {
    int32_t Type = 1;  // 1 segment, 2 polygon
    int32_t Group = 1;
    std::vector<Vec3> Vertices;
    std::vector<Vec3> VertexVelocity;      // prescribed, integrated by the step
    std::vector<Vec3> VertexDisplacement;  // accumulated since the face was appended
    double Centroid[3] = {};
    double LocalCoordSystem[9] = {};  // rows t1, t2, unit normal n
    double Kn = 0.0;
    double Kt = 0.0;
    double Cohesion = 0.0;
    double Tension = 0.0;
    double FrictionAngle = 0.0;                 // degrees
    double BeltVel[3] = {};                     // surface velocity seen by the contact laws only
    int32_t Model = 1;                          // 0 null: no contacts, no condition drives it; non-zero solid
    double Extent = 0.0;                        // segment length or polygon area
    std::vector<VertexContact> VertexContacts;  // one per vertex
};

// Radial-velocity condition of rigid faces; identifier = position + 1.
struct RadialVelocityCondition {
    double Origin[3] = {};
    double Direction[3] = {};  // unit vector
    double Speed = 0.0;
    int32_t GroupLow = -1;
    int32_t GroupHigh = -1;
    int32_t Kind = -1;  // 1 about the axis, 2 from the point, -1 never set
};

struct RigidFaceSet {
    std::vector<RigidFace> Faces;
    // Search cells: cell (ix, iy, iz) is SearchCells[ix + (iy + iz * ny) * nx]; each lists
    // 0-based face indices in ascending order.
    std::vector<std::vector<int32_t>> SearchCells;
    double MaxFaceSpan = 0.0;  // running maximum of the longest vertex distance of one face
    double SearchBoxMin[3] = {1e50, 1e50, 1e50};
    double SearchBoxMax[3] = {-1e50, -1e50, -1e50};
    int32_t CellCount[3] = {0, 0, 0};
    uint8_t DeferCellRenew = 0;                     // set by readers around each append
    uint8_t FirstPFSearchPending = 1;               // for the particle contacts
    uint8_t HasMotion = 0;                          // a velocity condition was applied
    uint8_t HasBelt = 0;                            // a belt velocity was applied
    uint8_t SpringlessWarned = 0;                   // a block without springs met a face (warned)
    std::vector<RotateCondition> RotateConditions;  // identifier = position + 1
    std::vector<RadialVelocityCondition> RadialConditions;
};

extern RigidFaceSet Rigid_Face_Set;

// Records and set.
// Appends one face (checks nothing) and rebuilds the search cells unless DeferCellRenew. 0.
int RigidFace_Add_Face(RigidFaceSet& set, int32_t type, int32_t group, const std::vector<Vec3>& vertices);
// Centroid, frame and extent of one face from its vertices. 0.
int RigidFace_Update_Geometry(RigidFaceSet& set, std::size_t face);
// Clear-all step: faces, search cells, rotation and radial-velocity conditions emptied; the
// next model's first particle-face search makes initial contacts again; the other flags and
// MaxFaceSpan are kept.
void RigidFace_Clear_All();
// The set at its library-load values.
void RigidFace_Reset_To_Load();

// Search cells.
int RigidFace_Renew_Search_Cells(RigidFaceSet& set);
int RigidFace_Set_Search_Box(RigidFaceSet& set);
// Cell coordinate of x on an axis (may lie outside 0 .. n - 1).
int32_t RigidFace_Cell_Coord(const RigidFaceSet& set, int axis, double x);
// The face indices of cell (ix, iy, iz), which must lie inside the grid.
inline const std::vector<int32_t>& RigidFace_Cell(const RigidFaceSet& set, int32_t ix, int32_t iy,
                                                  int32_t iz) {
    return set.SearchCells[static_cast<std::size_t>(ix + (iy + iz * set.CellCount[1]) * set.CellCount[0])];
}

// Point test and interpolation weights (any thread).
bool RigidFace_Point_In_Face(const RigidFaceSet& set, std::size_t face, const double point[3]);
// 0 done, -1 no fan triangle holds the point (message shown, outputs unchanged).
int32_t RigidFace_Interpolation_Weights(const RigidFaceSet& set, const double point[3], std::size_t face,
                                        double weights[3], int32_t pair[2]);

// Step.
void RigidFace_Move_Faces(double dt, RigidFaceSet& set);
int RigidFace_Apply_Radial_Conditions(RigidFaceSet& set);
int RigidFace_Solver(RigidFaceSet& set);
// The rotation-condition pass with its axial-force servo, in identifier order. 0.
int RigidFace_Servo_Control(RigidFaceSet& set, double dt);

// Highest identifier of a rotation or radial-velocity condition.
inline constexpr int32_t RigidFace_Condition_Max = 100000;

extern "C" {
int32_t RigidFaceCreate(int32_t itype, int32_t igroup, int32_t TotalPoint, const double* fCoord);
int32_t API_RigidFace_Solver();
// Conditions: 0 done, -1 refused (message box, nothing changed).
int32_t RigidFaceApplyRotateCondition(int32_t IDNo, const double fOrigin[3], const double fNormal[3],
                                      double RotaVel, double AxialVel, const double GlobVel[3],
                                      int32_t GroupLow, int32_t GroupUp);
int32_t RigidFaceApplyRadialVelocity(int32_t IDNo, int32_t nType, const double fOrigin[3],
                                     const double fNormal[3], double fVel, int32_t GroupLow, int32_t GroupUp);
int32_t RigidFaceApplyServoCondition(int32_t IfServoControl, const char* ControlType, double ControlValue,
                                     double fEquiMass, const double AdjustRange[2],
                                     int32_t LocalCoordSystemID, int32_t RotateApplyID);
}
