// Rotation conditions: the table and its refusals, the axis nodes, and the velocities the step
// prescribes (chord of the circle from the present position, global velocity, origin travel,
// group range, nodal axis, settings).
#include "kernel/conditions/rotation_conditions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "../core/kernel_fixture.h"
#include "condition_mesh.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"

namespace {

using testmesh::MeshBuilder;

constexpr double Pi = 3.141592653589793;
const double Zero[3] = {0.0, 0.0, 0.0};
const double AxisZ[3] = {0.0, 0.0, 1.0};

// Fixture for the rotation step. Each test starts from a small elastic mesh, sets conditions with
// ApplyRotateCondition, runs CalRotateCondition directly and then reads the velocities and fixity
// flags left on the nodes. No solver cycle runs in between, so nodes stay where they are unless a
// test writes their displacement itself.
class RotationConditions : public FreshKernel {
protected:
    // 2 x 2 x 1 unit hexahedra: nodes on the integer points x, y in 0..2, z in 0..1.
    void SetUp() override {
        FreshKernel::SetUp();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        testmesh::Hex_Grid(mesh, 2, 2, 1);
        testmesh::Finish_Elastic(mesh);
        // With every element in group 1, a condition with the group range 1 to 1 takes the whole
        // mesh, and a range such as 5 to 4 takes nothing.
        for (BlockElement* e = Elem_List.first; e; e = e->Next) e->Group = 1;
        // With virtual mass off the step divides by Time_Step; switched on, it uses Virtural_Step
        // instead, as the settings test shows.
        If_Virtural_Mass = 0;
        Time_Step = 0.01;
        host.ClearRecords();
    }
    // Searches by the initial coordinates, so a node is still found under its grid point after a
    // test has displaced it. The exact comparison works because the grid points are small whole
    // numbers. Callers must ask for an existing grid point, since they use the result without a
    // null check.
    static BlockNode* Node_At(double x, double y, double z) {
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            if (n->Coord0[0] == x && n->Coord0[1] == y && n->Coord0[2] == z) return n;
        return nullptr;
    }
    // With no message recorded this gives an empty string, so a missing refusal shows up as a
    // failed comparison instead of a read from an empty list.
    std::string Last_Message() const {
        const auto messages = host.Messages();
        return messages.empty() ? std::string() : messages.back().text;
    }
    // Condition 1: about the vertical axis through (1, 1) at one revolution per unit time.
    static void Spin_About_Centre(const double globVel[3] = Zero) {
        const double origin[3] = {1.0, 1.0, 0.0};
        // A fatal assertion in a helper leaves only the helper; the calling test carries on after
        // it.
        ASSERT_EQ(ApplyRotateCondition(1, origin, AxisZ, 1.0, 0.0, globVel, 1, 1), 0);
    }
    static void Expect_Velocity(const double* v, double x, double y, double z, double tol = 1e-12) {
        EXPECT_NEAR(v[0], x, tol);
        EXPECT_NEAR(v[1], y, tol);
        EXPECT_NEAR(v[2], z, tol);
    }
    // Chord velocity of a point at arm (ax, ay) from the axis over one step at one revolution.
    static void Chord(double ax, double ay, double dt, double out[2]) {
        const double th = 2.0 * Pi * dt;
        out[0] = (ax * std::cos(th) - ay * std::sin(th) - ax) / dt;
        out[1] = (ax * std::sin(th) + ay * std::cos(th) - ay) / dt;
    }

    MeshBuilder mesh;
};

TEST_F(RotationConditions, TableGrowsToTheNumberAndAnotherCallReplacesOnlyItsRecord) {
    const double origin[3] = {1.0, 2.0, 3.0}, normal[3] = {0.0, 3.0, 4.0}, vg[3] = {0.5, 0.0, 0.0};
    // Number 3 on an empty table also creates records 1 and 2, which must hold the defaults
    // checked in the loop.
    ASSERT_EQ(ApplyRotateCondition(3, origin, normal, 2.0, 0.7, vg, 4, 9), 0);
    ASSERT_EQ(Block_Rotate_Conditions.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        const RotateCondition& d = Block_Rotate_Conditions[i];
        EXPECT_EQ(d.GroupLow, -1);
        EXPECT_EQ(d.GroupUp, -1);
        EXPECT_EQ(d.RotaVel, 0.0);
        EXPECT_EQ(d.Node1, nullptr);
        EXPECT_STREQ(d.ServoType, "null");
        EXPECT_EQ(d.LocalCoordID, -1);
        EXPECT_EQ(d.ServoAdjustRange0, -1e20);
        EXPECT_EQ(d.ServoAdjustRange1, 1e20);
    }
    const RotateCondition& r = Block_Rotate_Conditions[2];
    // The speed is given in revolutions and stored in radians: 2 revolutions times 2 pi is 4 pi.
    EXPECT_DOUBLE_EQ(r.RotaVel, 4.0 * Pi);
    // The normal (0, 3, 4) has length 5 and is stored as the unit vector (0, 0.6, 0.8).
    Expect_Velocity(r.Normal, 0.0, 0.6, 0.8);
    Expect_Velocity(r.Origin, 1.0, 2.0, 3.0);
    Expect_Velocity(r.GlobVel, 0.5, 0.0, 0.0);
    EXPECT_EQ(r.AxialVel, 0.7);
    EXPECT_EQ(r.GroupLow, 4);
    EXPECT_EQ(r.GroupUp, 9);

    ASSERT_EQ(ApplyRotateCondition(1, Zero, AxisZ, 1.0, 0.0, Zero, 1, 1), 0);
    EXPECT_EQ(Block_Rotate_Conditions.size(), 3u);
    EXPECT_EQ(Block_Rotate_Conditions[0].GroupLow, 1);
    EXPECT_EQ(Block_Rotate_Conditions[1].GroupLow, -1);
    EXPECT_EQ(Block_Rotate_Conditions[2].GroupUp, 9);

    // Re-applying a number replaces its values; the origin restarts from the given point.
    Block_Rotate_Conditions[2].IfServo = 1;
    Block_Rotate_Conditions[2].Origin[0] = 50.0;
    ASSERT_EQ(ApplyRotateCondition(3, Zero, AxisZ, 0.5, 0.0, Zero, 2, 2), 0);
    EXPECT_EQ(Block_Rotate_Conditions[2].Origin[0], 0.0);
    EXPECT_DOUBLE_EQ(Block_Rotate_Conditions[2].RotaVel, Pi);
    EXPECT_EQ(Block_Rotate_Conditions[2].GroupLow, 2);
    EXPECT_EQ(Block_Rotate_Conditions[2].IfServo, 1);  // servo fields are kept
}

TEST_F(RotationConditions, NumberBelowOneIsRefusedAndChangesNothing) {
    ASSERT_EQ(ApplyRotateCondition(2, Zero, AxisZ, 1.0, 0.0, Zero, 1, 1), 0);
    for (int n : {0, -3}) {
        host.ClearRecords();
        // The refused call carries group 7, so any write into the existing record would show in
        // its GroupLow, which must stay 1.
        EXPECT_EQ(ApplyRotateCondition(n, Zero, AxisZ, 5.0, 0.0, Zero, 7, 7), -1);
        EXPECT_EQ(Last_Message(),
                  "块体单元转动条件设置的序号应该不小于1，现在为" + std::to_string(n) + "，请检查!");
        ASSERT_EQ(Block_Rotate_Conditions.size(), 2u);
        EXPECT_EQ(Block_Rotate_Conditions[1].GroupLow, 1);
    }
    // A number that would size the table past memory.
    host.ClearRecords();
    EXPECT_EQ(ApplyRotateCondition(2147483647, Zero, AxisZ, 5.0, 0.0, Zero, 7, 7), -1);
    EXPECT_EQ(Last_Message(), "转动条件序号2147483647大于1000000，请检查!");
    EXPECT_EQ(Block_Rotate_Conditions.size(), 2u);
}

TEST_F(RotationConditions, AxisNodesAreNearestToOriginAndToOriginPlusNormal) {
    const double origin[3] = {1.0, 1.0, 0.0};
    ASSERT_EQ(ApplyRotateCondition(1, origin, AxisZ, 1.0, 0.0, Zero, 1, 1), 0);
    EXPECT_EQ(Block_Rotate_Conditions[0].Node1, Node_At(1, 1, 0));
    // The second axis node is the one nearest to (1, 1, 0) + (0, 0, 1). Taking the normal itself
    // as a point would find the node at (0, 0, 1).
    EXPECT_EQ(Block_Rotate_Conditions[0].Node2, Node_At(1, 1, 1));  // not the node at (0, 0, 1)
}

TEST_F(RotationConditions, NodesGetTheChordOfTheirCircleAndTheAxisOnlyTheGlobalVelocity) {
    const double vg[3] = {0.0, 0.0, 0.25};
    Spin_About_Centre(vg);
    CalRotateCondition();
    double chord[2];
    BlockNode* corner = Node_At(2, 2, 1);
    Chord(1.0, 1.0, 0.01, chord);
    // The three flags add up to 3 only if x, y and z are all prescribed.
    EXPECT_EQ(corner->IfFixVel()[0] + corner->IfFixVel()[1] + corner->IfFixVel()[2], 3);
    Expect_Velocity(corner->FixedVel(), chord[0], chord[1], 0.25, 1e-9);
    // One step carries the node through 2 pi dt = 0.0628318... rad on its circle.
    const double moved[2] = {1.0 + chord[0] * 0.01, 1.0 + chord[1] * 0.01};
    // The arm (1, 1) starts at the angle pi / 4, so the difference is the angle turned in one
    // step. The radius check below tells a chord from a tangent: a tangential move would stretch
    // the radius from 1.4142 to about 1.4170.
    EXPECT_NEAR(std::atan2(moved[1], moved[0]) - Pi / 4, 2 * Pi * 0.01, 1e-12);
    EXPECT_NEAR(std::hypot(moved[0], moved[1]), std::sqrt(2.0), 1e-12);
    // A node on the axis has no arm, so the rotation adds nothing and just the global velocity is
    // left.
    Expect_Velocity(Node_At(1, 1, 0)->FixedVel(), 0.0, 0.0, 0.25);
}

TEST_F(RotationConditions, ChordStartsFromThePresentPositionWithoutLargeDisplacement) {
    ASSERT_EQ(Large_Displace, 0);
    Spin_About_Centre();
    BlockNode* n = Node_At(2, 1, 0);
    // The displaced arm (0, 1) gives a chord velocity of about (-6.279, -0.197). The initial arm
    // (1, 0) would give (-0.197, 6.279), so the check fails if the step ignores the displacement.
    n->Displace()[0] = -1.0;  // now at (1, 2, 0): arm (0, 1)
    n->Displace()[1] = 1.0;
    CalRotateCondition();
    double chord[2];
    Chord(0.0, 1.0, 0.01, chord);
    Expect_Velocity(n->FixedVel(), chord[0], chord[1], 0.0, 1e-9);
}

TEST_F(RotationConditions, SettingsChooseVelocityOrFixityAndTheTimeIncrement) {
    // With 0 the result goes into the node's Velocity and its directions stay free; with 1 it goes
    // into FixedVel and the directions are fixed.
    If_Rota_Fix_Vel = 0;
    Spin_About_Centre();
    CalRotateCondition();
    BlockNode* n = Node_At(2, 1, 0);
    double chord[2];
    Chord(1.0, 0.0, 0.01, chord);
    EXPECT_EQ(n->IfFixVel()[0] + n->IfFixVel()[1] + n->IfFixVel()[2], 0);
    Expect_Velocity(n->Velocity(), chord[0], chord[1], 0.0, 1e-9);

    If_Rota_Fix_Vel = 1;
    If_Virtural_Mass = 1;
    // The chord velocity depends on the increment: for arm (1, 0) its y part falls from about
    // 6.279 at 0.01 to 6.180 at 0.05, so using the wrong step is noticed.
    Virtural_Step = 0.05;
    CalRotateCondition();
    Chord(1.0, 0.0, 0.05, chord);
    Expect_Velocity(n->FixedVel(), chord[0], chord[1], 0.0, 1e-9);
}

TEST_F(RotationConditions, OriginTravelsWithAxialAndGlobalVelocityEvenWhenNothingTurns) {
    const double origin[3] = {1.0, 1.0, 0.0}, normal[3] = {0.0, 0.0, 2.0}, vg[3] = {1.0, 0.0, 0.0};
    ASSERT_EQ(ApplyRotateCondition(1, origin, normal, 0.0, 3.0, vg, 5, 4), 0);  // no group
    for (int i = 0; i < 4; ++i) CalRotateCondition();
    // Four steps of 0.01 move the origin by 0.04 in x and 0.12 in z. The normal was given with
    // length 2, so an axial travel along the raw vector would come to 0.24.
    Expect_Velocity(Block_Rotate_Conditions[0].Origin, 1.0 + 4 * 0.01, 1.0, 4 * 3.0 * 0.01);
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        EXPECT_EQ(n->IfFixVel()[0] + n->IfFixVel()[1] + n->IfFixVel()[2], 0);

    // RotaVel 0 with no global velocity holds the chosen nodes at rest.
    ASSERT_EQ(ApplyRotateCondition(2, origin, AxisZ, 0.0, 0.0, Zero, 1, 1), 0);
    // Condition 1 is still in the table and runs too, but its empty group range leaves these nodes
    // to condition 2.
    CalRotateCondition();
    BlockNode* n = Node_At(2, 2, 1);
    EXPECT_EQ(n->IfFixVel()[2], 1);
    Expect_Velocity(n->FixedVel(), 0.0, 0.0, 0.0);
}

TEST_F(RotationConditions, OnlyLiveModelledElementsOfTheGroupRangeTurn) {
    BlockNode* far = Node_At(2, 2, 1);
    BlockNode* near = Node_At(0, 0, 1);
    // Each corner column of the grid belongs to a single element. Changing the element at a corner
    // therefore decides alone whether that corner turns, while a node shared with an unchanged
    // neighbour would still be taken through the neighbour.
    for (BlockElement* e = Elem_List.first; e; e = e->Next) {
        bool hasFar = false, hasNear = false;
        for (int i = 0; i < e->TotalVertex; ++i) {
            hasFar = hasFar || e->Nodes[i] == far;
            hasNear = hasNear || e->Nodes[i] == near;
        }
        if (hasFar) e->Group = 2;
        if (hasNear) e->Model = 0;
    }
    Spin_About_Centre();
    CalRotateCondition();
    EXPECT_EQ(far->IfFixVel()[0], 0);
    EXPECT_EQ(near->IfFixVel()[0], 0);
    // This corner's element kept group 1 and its model, so it shows that the condition did act.
    EXPECT_EQ(Node_At(2, 0, 1)->IfFixVel()[0], 1);
}

TEST_F(RotationConditions, NodalAxisFollowsTheAxisNodesUnlessTheyAreOne) {
    If_Rota_Use_Nodal_Coord = 1;
    Spin_About_Centre();
    BlockNode* n = Node_At(2, 1, 0);
    // Both axis nodes shifted by +1 in x: the axis passes through (2, 1), where n now stands.
    Node_At(1, 1, 0)->Displace()[0] = 1.0;
    Node_At(1, 1, 1)->Displace()[0] = 1.0;
    CalRotateCondition();
    // The moved axis leaves n without an arm, hence no velocity; the stored origin (1, 1) would
    // still give it an arm of (1, 0).
    Expect_Velocity(n->FixedVel(), 0.0, 0.0, 0.0, 1e-9);

    // A normal so short that both axis nodes are one node: the stored axis and origin.
    Node_At(1, 1, 0)->Displace()[0] = Node_At(1, 1, 1)->Displace()[0] = 0.0;
    // The second axis node is sought with the normal as given, before it is made unit: (1, 1, 0.1)
    // is 0.1 from the node at z = 0 and 0.9 from the one at z = 1. Two equal nodes define no
    // direction.
    const double origin[3] = {1.0, 1.0, 0.0}, tiny[3] = {0.0, 0.0, 0.1};
    ASSERT_EQ(ApplyRotateCondition(1, origin, tiny, 1.0, 0.0, Zero, 1, 1), 0);
    ASSERT_EQ(Block_Rotate_Conditions[0].Node1, Block_Rotate_Conditions[0].Node2);
    CalRotateCondition();
    double chord[2];
    Chord(1.0, 0.0, 0.01, chord);
    Expect_Velocity(n->FixedVel(), chord[0], chord[1], 0.0, 1e-9);
}

TEST_F(RotationConditions, NodalAxisFallsBackToTheStoredAxisOnceAnAxisNodeLeftTheModel) {
    If_Rota_Use_Nodal_Coord = 1;
    Spin_About_Centre();
    BlockNode& gone = *BlockNode_New();  // stands for a node freed by a later mesh import
    // An axis towards this distant point would be far from vertical, so the expected chord about z
    // also proves that the node was not used.
    gone.Coord0[0] = 50.0;
    Block_Rotate_Conditions[0].Node2 = &gone;
    CalRotateCondition();
    double chord[2];
    Chord(1.0, 0.0, 0.01, chord);
    Expect_Velocity(Node_At(2, 1, 0)->FixedVel(), chord[0], chord[1], 0.0, 1e-9);
    // Deleted after the step, because the condition points to it while the step runs.
    BlockNode_Delete(&gone);
}

TEST_F(RotationConditions, ZeroNormalTurnsNothingAndKeepsNumbersFinite) {
    const double vg[3] = {0.0, 2.0, 0.0};
    ASSERT_EQ(ApplyRotateCondition(1, Zero, Zero, 1.0, 5.0, vg, 1, 1), 0);
    CalRotateCondition();
    // A zero vector cannot be made unit, as dividing by its length would give NaN. Without a
    // direction the axial velocity 5 moves nothing, and the origin travels by the global part
    // alone: 2 times 0.01.
    Expect_Velocity(Block_Rotate_Conditions[0].Origin, 0.0, 0.02, 0.0);
    Expect_Velocity(Node_At(2, 2, 1)->FixedVel(), 0.0, 2.0, 0.0);
}

TEST_F(RotationConditions, SettingsResetAndClearAllEmptyTheTable) {
    const kelmor::CycleEntry& slot =
        kelmor::Kernel_Modules().CycleStep(kelmor::CycleSlot::RotationConditions);
    EXPECT_EQ(slot.step, &CalRotateCondition);
    ASSERT_EQ(ApplyRotateCondition(2, Zero, AxisZ, 1.0, 0.0, Zero, 1, 1), 0);
    Reset_Global_Settings();
    EXPECT_TRUE(Block_Rotate_Conditions.empty());
    // The table is filled again so that the second emptiness check tests delete_all_dynamic_memory
    // and not the reset before it.
    ASSERT_EQ(ApplyRotateCondition(1, Zero, AxisZ, 1.0, 0.0, Zero, 1, 1), 0);
    delete_all_dynamic_memory();
    EXPECT_TRUE(Block_Rotate_Conditions.empty());
}

}  // namespace
