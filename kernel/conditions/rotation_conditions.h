// Rotation conditions: a range of element groups turns as a rigid body about an axis at a
// prescribed angular speed while the axis travels with a prescribed velocity. Each condition is
// a numbered RotateCondition; every cycle, after node motion, CalRotateCondition gives each node
// of the chosen groups the velocity that carries it along its circle over one time step (through
// FixedVel / IfFixVel, or into Velocity), which the next node update consumes.
//
// Ownership: the record type is shared with the rigid faces, which keep a table of their own
// (servo fields included; the block step ignores them). The block table owns its records; a
// record points at two model nodes it does not own, which the step follows only while they are
// still in the node list. The table lives from ApplyRotateCondition to
// the settings reset or clear-all, which empty it; it is not part of the state dump. Engine
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct BlockNode;

inline constexpr std::size_t Servo_Type_Size = 31;

struct RotateCondition {
    double Normal[3] = {};       // unit axis direction (zero when set from a zero normal)
    BlockNode* Node1 = nullptr;  // node nearest the origin when the condition was set
    BlockNode* Node2 = nullptr;  // node nearest origin + normal when the condition was set
    double RotaVel = 0.0;        // radians per unit time
    double AxialVel = 0.0;       // speed of the origin along the axis
    double GlobVel[3] = {};      // translation of the origin and of every node
    int32_t GroupLow = -1;
    int32_t GroupUp = -1;
    double Origin[3] = {};  // a point on the axis; moved every cycle
    uint8_t IfServo = 0;    // rigid-face servo fields from here on
    char ServoType[Servo_Type_Size] = "null";
    double ServoValue = 0.0;
    int32_t LocalCoordID = -1;
    double EquiMass = 0.0;
    double ServoAdjustRange0 = -1e20;  // limits of the servo-adjusted axial speed
    double ServoAdjustRange1 = 1e20;
};

// Highest condition number: a table sized by a larger one would outgrow memory.
inline constexpr int32_t Rotate_Condition_Max = 1000000;

// The block elements' table; condition n is record n - 1.
extern std::vector<RotateCondition> Block_Rotate_Conditions;

// The table gets exactly n records: new ones are default records, those beyond n are removed.
void ResizeRotateConditionTable(std::vector<RotateCondition>& table, std::size_t n);
// The motion of a rotation condition: the axis through origin along the unit normal, the turns
// per second rotaVel (stored in radians), the axial and global velocities and the group range.
void Set_Rotate_Motion(RotateCondition& r, const double origin[3], const double normal[3], double rotaVel,
                       double axialVel, const double globVel[3], int32_t groupLow, int32_t groupUp);

extern "C" {

// Sets condition n (from 1) of the block table, growing it to n records: the axis through
// origin along normal, rotaVel revolutions per unit time, the origin's axial speed and the
// global velocity, on the elements of groups groupLow to groupUp. 0, or -1 after a message for
// n below 1 or above Rotate_Condition_Max (nothing changed).
int ApplyRotateCondition(int32_t n, const double origin[3], const double normal[3], double rotaVel,
                         double axialVel, const double globVel[3], int32_t groupLow, int32_t groupUp);

// Per-cycle step after node motion: moves every condition's origin and prescribes the nodes'
// velocities for the next cycle.
void CalRotateCondition();

}  // extern "C"
