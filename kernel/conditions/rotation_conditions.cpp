/*
 * Prescribes the velocities that turn ranges of element groups about moving axes.
 * ApplyRotateCondition stores a motion and its two axis nodes in a numbered record;
 * CalRotateCondition hands the records in table order to Apply_Record, which moves the origin,
 * then settles the axis and last writes the node velocities. Where two records reach the same
 * node, the later one overwrites the earlier.
 */
#include "kernel/conditions/rotation_conditions.h"

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/host_output.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "platform/numbers.h"

std::vector<RotateCondition> Block_Rotate_Conditions;

namespace {

// Where the node is now: Coord follows the displacements only under Large_Displace.
inline void Current_Position(const BlockNode* n, double* p) {
    for (int j = 0; j < 3; ++j) p[j] = Large_Displace == 1 ? n->Coord()[j] : n->Coord0[j] + n->Displace()[j];
}

// The first node of the list nearest to p among the nodes in use; a distance below 1e-12 ends
// the walk.
BlockNode* Nearest_Node(const double* p) {
    BlockNode* best = nullptr;
    double bestDistance = 0.0;
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        // Nodes without a neighbouring element are passed over. Null comes back when no node is in
        // use; at equal distance the earlier node stays, since the test below is strict.
        if (n->NeighborElemCount() == 0) continue;
        double q[3];
        Current_Position(n, q);
        const double d = Distance3(p, q);
        if (!best || d < bestDistance) {
            best = n;
            bestDistance = d;
            if (d < 1e-12) break;
        }
    }
    return best;
}

// Both axis nodes are still nodes of the model (a later mesh import or interface rebuild may
// have freed them).
bool Axis_Nodes_Linked(const RotateCondition& r) {
    // The record's pointers are compared but not followed, as the nodes behind them may be gone.
    // Apply_Record asks this before it reads their positions.
    bool first = false, second = false;
    for (const BlockNode* n = Node_List.first; n && !(first && second); n = n->Next) {
        first = first || n == r.Node1;
        second = second || n == r.Node2;
    }
    return first && second;
}

// Both ends of the group range count. A default record, such as one left in a numbering gap,
// covers group -1 alone.
inline bool Turns(const BlockElement* e, const RotateCondition& r) {
    return e->IfUsed == 1 && e->Model != 0 && r.GroupLow <= e->Group && e->Group <= r.GroupUp;
}

void Apply_Record(RotateCondition& r, double dt) {
    double axis[3] = {r.Normal[0], r.Normal[1], r.Normal[2]};
    Unit3(axis);
    for (int j = 0; j < 3; ++j) r.Origin[j] += (r.AxialVel * axis[j] + r.GlobVel[j]) * dt;

    double centre[3] = {r.Origin[0], r.Origin[1], r.Origin[2]};
    // The nodal axis needs two different linked nodes; otherwise the stored origin and normal stay
    // in use. The midpoint serves as centre, though a shift along the axis would not change turned
    // - arm.
    if (If_Rota_Use_Nodal_Coord == 1 && r.Node1 && r.Node2 && r.Node1 != r.Node2 && Axis_Nodes_Linked(r)) {
        double p1[3], p2[3];
        Current_Position(r.Node1, p1);
        Current_Position(r.Node2, p2);
        for (int j = 0; j < 3; ++j) {
            axis[j] = p2[j] - p1[j];
            centre[j] = 0.5 * (p1[j] + p2[j]);
        }
        Unit3(axis);
    }

    const double angle = r.RotaVel * dt;
    // Without an angle or an axis direction the arm is kept as it is, which leaves GlobVel as the
    // whole velocity.
    const bool rotate = angle != 0.0 && Dot3(axis, axis) > 0.0;
    const bool fix = If_Rota_Fix_Vel == 1;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        if (!Turns(e, r)) continue;
        // A node shared by several elements is handled once per element. The repeats write the
        // same value, because the loop changes velocities and not the positions they are computed
        // from.
        for (int32_t i = 0; i < e->TotalVertex; ++i) {
            BlockNode* n = e->Nodes[i];
            double p[3], arm[3], turned[3];
            Current_Position(n, p);
            for (int j = 0; j < 3; ++j) arm[j] = p[j] - centre[j];
            if (rotate)
                Rotate_Point_About_Axis(angle, axis[0], axis[1], axis[2], arm, turned);
            else
                for (int j = 0; j < 3; ++j) turned[j] = arm[j];
            for (int j = 0; j < 3; ++j) {
                // This is the chord of the arc over dt, not the tangent speed, so one step ends on
                // the circle. With an arm of 2 and an angle of 0.1 the chord is 0.19992; a tangent
                // step of 0.2 would stretch the arm to about 2.01.
                const double v = (turned[j] - arm[j]) / dt + r.GlobVel[j];
                if (fix) {
                    n->IfFixVel()[j] = 1;
                    n->FixedVel()[j] = v;
                } else {
                    n->Velocity()[j] = v;
                }
            }
        }
    }
}

}  // namespace

void ResizeRotateConditionTable(std::vector<RotateCondition>& table, std::size_t n) {
    table.resize(n);
}

void Set_Rotate_Motion(RotateCondition& r, const double origin[3], const double normal[3], double rotaVel,
                       double axialVel, const double globVel[3], int32_t groupLow, int32_t groupUp) {
    for (int j = 0; j < 3; ++j) {
        r.Origin[j] = origin[j];
        r.Normal[j] = normal[j];
        r.GlobVel[j] = globVel[j];
    }
    Unit3(r.Normal);
    // Turns become radians: 0.5 turns per unit time is stored as 3.14159.
    r.RotaVel = rotaVel * 2.0 * Pi;
    r.AxialVel = axialVel;
    r.GroupLow = groupLow;
    r.GroupUp = groupUp;
}

void Empty_Rotate_Condition_List() {
    std::vector<RotateCondition>().swap(Block_Rotate_Conditions);
}

extern "C" int ApplyRotateCondition(int32_t n, const double origin[3], const double normal[3], double rotaVel,
                                    double axialVel, const double globVel[3], int32_t groupLow,
                                    int32_t groupUp) {
    if (n < 1) {
        Kernel_MessageBox(tovrix::FormatC(
            Kernel_Tr(
                "The number of a block rotation condition should be at least 1, now it is %d, please check!",
                "块体单元转动条件设置的序号应该不小于1，现在为%d，请检查!"),
            n));
        return -1;
    }
    if (n > Rotate_Condition_Max) {
        Kernel_MessageBox(
            tovrix::FormatC(Kernel_Tr("Rotation condition number %d is larger than %d, please check!",
                                      "转动条件序号%d大于%d，请检查!"),
                            n, Rotate_Condition_Max));
        return -1;
    }
    // The table grows but does not shrink here. Growth may move the records, so the reference
    // below is taken after it.
    if (Block_Rotate_Conditions.size() < static_cast<std::size_t>(n))
        ResizeRotateConditionTable(Block_Rotate_Conditions, static_cast<std::size_t>(n));
    RotateCondition& r = Block_Rotate_Conditions[static_cast<std::size_t>(n) - 1];
    // The second axis node is the one nearest to the axis tip origin + normal, a point on the axis
    // (the normal's components taken as a point would lie on the axis only for an origin at 0).
    const double tip[3] = {origin[0] + normal[0], origin[1] + normal[1], origin[2] + normal[2]};
    // The search uses the normal at its given length. If that is short against the node spacing,
    // both searches can find the same node, and Apply_Record then keeps to the stored axis.
    r.Node1 = Nearest_Node(origin);
    r.Node2 = Nearest_Node(tip);
    Set_Rotate_Motion(r, origin, normal, rotaVel, axialVel, globVel, groupLow, groupUp);
    return 0;
}

extern "C" void CalRotateCondition() {
    // The same step length moves the origin, sets the angle and divides the chord, so the three
    // stay consistent.
    const double dt = If_Virtural_Mass == 1 ? Virtural_Step : Time_Step;
    for (RotateCondition& r : Block_Rotate_Conditions) Apply_Record(r, dt);
}

KELMOR_MODULE(rotation_conditions) {
    modules.AddLoadReset("rotation_conditions", &Empty_Rotate_Condition_List);
    modules.SetCycleStep(kelmor::CycleSlot::RotationConditions, &CalRotateCondition);
}
