// Rigid-face rotation, radial-velocity and servo conditions: their set-up calls and the per-step
// rotation pass with its axial-force servo.
#include <cmath>
#include <cstring>

#include "kernel/core/host_output.h"
#include "kernel/core/named_tables.h"
#include "kernel/core/settings.h"
#include "kernel/core/vector_math.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_monitors.h"
#include "platform/numbers.h"

namespace {

// Exact comparison without a tolerance, so a very short vector still counts as non-zero. NaN
// components also pass as non-zero, which is why Axis_Ok needs Finite3 as well.
bool Is_Zero(const double v[3]) {
    return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0;
}

bool Finite3(const double v[3]) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Tests the upper end only; the callers refuse ids below 1 themselves. Since the id sets the
// length of the condition table, this limit also bounds how far one call can grow it.
bool Id_Below_Max(int32_t id, const char* what) {
    if (id <= RigidFace_Condition_Max) return true;
    Kernel_MessageBox(tovrix::FormatC("The rigid-face %s condition id %d is above the highest id %d.", what,
                                      id, RigidFace_Condition_Max));
    return false;
}

bool Axis_Ok(const double* normal, const char* what) {
    // The null test has to come first, because both helpers read all three components.
    if (normal && Finite3(normal) && !Is_Zero(normal)) return true;
    Kernel_MessageBox(
        tovrix::FormatC("The axis of a rigid-face %s condition must be a finite non-zero vector.", what));
    return false;
}

// Both ends are inclusive: 3 to 5 takes groups 3, 4 and 5, and a low end above the high end takes
// none. Faces with Model 0 are passed over and keep the velocity they had.
bool In_Range(const RigidFace& f, int32_t low, int32_t high) {
    return low <= f.Group && f.Group <= high && f.Model != 0;
}

}  // namespace

// Sets vertex velocities but moves no vertex. It also advances state kept in the conditions, the
// origin and under servo the axial velocity, so it belongs once in a step: a second call would
// advance both again.
int RigidFace_Servo_Control(RigidFaceSet& set, double dt) {
    const long count = static_cast<long>(set.Faces.size());
    for (RotateCondition& rc : set.RotateConditions) {
        const double* a = rc.Normal;
        const int32_t low = rc.GroupLow, high = rc.GroupUp;
        double w = rc.AxialVel;
        if (rc.IfServo == 1) {
            const double F = RigidFace_Get_Monitor_Value(set, low, high, rc.LocalCoordID, "rg_bzLocalForce") +
                             RigidFace_Get_Monitor_Value(set, low, high, rc.LocalCoordID, "rg_pzLocalForce");
            // Integrates the force error into a velocity: target 1000, measured 400, mass 10000
            // and dt 0.01 add 600 / 10000 * 0.01 = 0.0006. The clamped value is stored and is the
            // start of the next step, so no excess builds up outside the range while the force
            // stays off target.
            w += (rc.ServoValue - F) / rc.EquiMass * dt;
            if (w < rc.ServoAdjustRange0) w = rc.ServoAdjustRange0;
            if (w > rc.ServoAdjustRange1) w = rc.ServoAdjustRange1;
            rc.AxialVel = w;
        }
        // The faces travel with the axis: the axial and global velocities join the chord.
        double travel[3];
        for (int k = 0; k < 3; ++k) {
            // The set-up call stores Normal with unit length, so w is the true speed along the
            // axis.
            travel[k] = w * a[k] + rc.GlobVel[k];
            rc.Origin[k] += travel[k] * dt;
        }
        const double theta = rc.RotaVel * dt;
        // Without a turn the chord stays zero and the face only travels. The test also keeps a
        // zero dt out of the division below and a zero axis out of the rotation.
        const bool turns = theta != 0.0 && !Is_Zero(a) && dt != 0.0;
        const double* o = rc.Origin;
#pragma omp parallel for schedule(static)
        for (long i = 0; i < count; ++i) {
            RigidFace& f = set.Faces[static_cast<std::size_t>(i)];
            if (!In_Range(f, low, high)) continue;
            for (std::size_t k = 0; k < f.Vertices.size(); ++k) {
                const double r[3] = {f.Vertices[k][0] - o[0], f.Vertices[k][1] - o[1],
                                     f.Vertices[k][2] - o[2]};
                double chord[3] = {0.0, 0.0, 0.0};
                if (turns) {
                    double rr[3];
                    Rotate_Point_About_Axis(theta, a[0], a[1], a[2], r, rr);
                    // The velocity follows the chord, not the tangent, so that one step of dt ends
                    // on the circle. At radius 1 with theta 0.1 and dt 0.01 its size is 2
                    // sin(0.05) / 0.01, about 9.996; the tangential 10 would move the vertex
                    // slightly outwards every step.
                    for (int j = 0; j < 3; ++j) chord[j] = (rr[j] - r[j]) / dt;
                }
                // An assignment, not a sum: where the group ranges of two conditions overlap, the
                // later one in the table decides.
                for (int j = 0; j < 3; ++j) f.VertexVelocity[k][j] = chord[j] + travel[j];
            }
        }
    }
    return 0;
}

extern "C" {

int32_t RigidFaceApplyRotateCondition(int32_t IDNo, const double fOrigin[3], const double fNormal[3],
                                      double RotaVel, double AxialVel, const double GlobVel[3],
                                      int32_t GroupLow, int32_t GroupUp) {
    if (IDNo < 1) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr(
                "The number of a rigid face rotation condition should be at least 1, now it is %d, please "
                "check!",
                "刚性面转动条件设置的序号应该不小于1，现在为%d，请检查!"),
            IDNo));
        return -1;
    }
    // Every test comes before the first write, so a refused call leaves the set as it was.
    if (!Id_Below_Max(IDNo, "rotation") || !Axis_Ok(fNormal, "rotation")) return -1;
    RigidFaceSet& set = Rigid_Face_Set;
    // The block contact forces read vertex velocities only while this flag is 1.
    set.HasMotion = 1;
    // Ids count from 1: id 5 on a table of 2 grows it to 5 entries and uses index 4, while an id
    // already in the table overwrites its entry.
    if (set.RotateConditions.size() < static_cast<std::size_t>(IDNo))
        ResizeRotateConditionTable(set.RotateConditions, static_cast<std::size_t>(IDNo));
    RotateCondition& rc = set.RotateConditions[static_cast<std::size_t>(IDNo - 1)];
    for (int k = 0; k < 3; ++k) {
        rc.Origin[k] = fOrigin[k];
        rc.Normal[k] = fNormal[k];
        rc.GlobVel[k] = GlobVel[k];
    }
    rc.Node1 = nullptr;
    Unit3(rc.Normal);
    // Revolutions per unit time become radians: 0.5 is stored as 3.14159.
    rc.RotaVel = RotaVel * 2.0 * Pi;
    // The servo fields are not touched here, so an id applied again keeps its servo settings but
    // starts from this axial velocity.
    rc.AxialVel = AxialVel;
    rc.GroupLow = GroupLow;
    rc.GroupUp = GroupUp;
    return 0;
}

int32_t RigidFaceApplyRadialVelocity(int32_t IDNo, int32_t nType, const double fOrigin[3],
                                     const double fNormal[3], double fVel, int32_t GroupLow,
                                     int32_t GroupUp) {
    if (IDNo < 1) {
        Kernel_MessageBox("The rigid-face radial-velocity condition id must be at least 1.");
        return -1;
    }
    if (!Id_Below_Max(IDNo, "radial-velocity")) return -1;
    // The axis is read by the cylinder mode only.
    if (nType == 1 && !Axis_Ok(fNormal, "radial-velocity")) return -1;
    RigidFaceSet& set = Rigid_Face_Set;
    set.HasMotion = 1;
    // Ids skipped by the growth get value-initialised entries until they are applied themselves.
    if (set.RadialConditions.size() < static_cast<std::size_t>(IDNo))
        set.RadialConditions.resize(static_cast<std::size_t>(IDNo));
    RadialVelocityCondition& rc = set.RadialConditions[static_cast<std::size_t>(IDNo - 1)];
    rc.Kind = nType;
    for (int k = 0; k < 3; ++k) {
        rc.Origin[k] = fOrigin[k];
        rc.Direction[k] = fNormal[k];
    }
    Unit3(rc.Direction);
    rc.Speed = fVel;
    rc.GroupLow = GroupLow;
    rc.GroupHigh = GroupUp;
    return 0;
}

int32_t RigidFaceApplyServoCondition(int32_t IfServoControl, const char* ControlType, double ControlValue,
                                     double fEquiMass, const double AdjustRange[2],
                                     int32_t LocalCoordSystemID, int32_t RotateApplyID) {
    const char* type = ControlType ? ControlType : "";
    // A null type has become an empty string, so it is refused here and can still be printed in
    // the message.
    if (std::strcmp(type, "AxialForce") != 0) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr("Rigid face servo: the only servo type is AxialForce, now it is %s, please check!",
                      "刚性面伺服设置，伺服类型只有AxialForce，现在为%s，请检查!"),
            type));
        return -1;
    }
    // Written as a negation so that NaN is refused too; the servo step divides by this mass.
    if (!(fEquiMass > 0.0)) {
        Kernel_MessageBox(
            Kernel_Tr("Rigid face servo: the equivalent mass should be greater than 0.0, please check!",
                      "刚性面伺服设置中的等效质量设置，等效质量应该大于0.0，请检查!"));
        return -1;
    }
    // Valid ids run from 1 to size - 1: a table of 3 entries admits 1 and 2.
    if (LocalCoordSystemID < 1 ||
        static_cast<std::size_t>(LocalCoordSystemID) >= Local_Coord_Systems.size()) {
        Kernel_MessageBox(Kernel_Tr(
            "Rigid face servo: the local coordinate system ID is below 1 or above the largest local "
            "coordinate system ID set, please check!",
            "刚性面伺服设置中的局部坐标系ID设置，ID号小于1或者超过已经设置的局部坐标系最大ID号，请检查!"));
        return -1;
    }
    RigidFaceSet& set = Rigid_Face_Set;
    // Here the last valid id equals the table size, as entries are stored at id - 1. The rotation
    // condition must therefore be applied before its servo.
    if (RotateApplyID < 1 || static_cast<std::size_t>(RotateApplyID) > set.RotateConditions.size()) {
        Kernel_MessageBox(Kernel_Tr(
            "Rigid face servo: the rotation ID is below 1 or above the largest ID set, please check!",
            "刚性面伺服设置中的转动施加ID号设置，ID号小于1或者超过已经设置的最大ID号，请检查!"));
        return -1;
    }
    RotateCondition& rc = set.RotateConditions[static_cast<std::size_t>(RotateApplyID - 1)];
    // The servo step acts on the value 1 alone; with 0 the settings are stored but AxialVel stays
    // constant.
    rc.IfServo = static_cast<uint8_t>(IfServoControl);
    std::snprintf(rc.ServoType, sizeof rc.ServoType, "%s", type);
    rc.ServoValue = ControlValue;
    rc.EquiMass = fEquiMass;
    rc.ServoAdjustRange0 = AdjustRange[0];
    rc.ServoAdjustRange1 = AdjustRange[1];
    rc.LocalCoordID = LocalCoordSystemID;
    return 0;
}

}  // extern "C"
