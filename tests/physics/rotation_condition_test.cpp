// A block turned about the z axis by a rotation condition at one revolution per unit time: after
// a quarter of that time every node stands on its own circle a quarter turn further, the node
// from (1, 0, 0) at (0, 1, 0), whether node coordinates follow the displacements or not.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/conditions/rotation_conditions.h"
#include "kernel/core/kernel_fixture.h"
#include "physics/block_mesh.h"

namespace {

class RotatedBlock : public FreshKernel, public ::testing::WithParamInterface<int> {};

TEST_P(RotatedBlock, QuarterTurnCarriesEveryNodeAlongItsCircle) {
    physmesh::Use_Test_Threads();
    auto mesh = physmesh::Box(2, 2, 1, 1.0);
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000.0);
    for (BlockElement* e = Elem_List.first; e; e = e->Next) e->Group = 1;
    Large_Displace = static_cast<uint8_t>(GetParam());
    If_Virtural_Mass = 0;
    If_Rota_Fix_Vel = 1;
    If_Rota_Use_Nodal_Coord = 0;
    const double dt = 1e-3;
    Time_Step = dt;
    const double origin[3] = {0.0, 0.0, 0.0}, axis[3] = {0.0, 0.0, 1.0}, still[3] = {0.0, 0.0, 0.0};
    ASSERT_EQ(ApplyRotateCondition(1, origin, axis, 1.0, 0.0, still, 1, 1), 0);

    // The step after node motion prescribes the velocities that the next cycle's motion uses:
    // one cycle to start, then 250 chords of 2 pi / 1000.
    for (int i = 0; i < 251; ++i) {
        physmesh::Cycle();
        CalRotateCondition();
    }
    BlockNode* tracked = nullptr;
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        const double x = n->Coord0[0] + n->Displace()[0], y = n->Coord0[1] + n->Displace()[1];
        EXPECT_NEAR(x, -n->Coord0[1], 1e-6);
        EXPECT_NEAR(y, n->Coord0[0], 1e-6);
        EXPECT_NEAR(n->Displace()[2], 0.0, 1e-12);
        if (Large_Displace == 1) {
            EXPECT_NEAR(n->Coord()[0], x, 1e-12);
            EXPECT_NEAR(n->Coord()[1], y, 1e-12);
        }
        if (n->Coord0[0] == 1.0 && n->Coord0[1] == 0.0 && n->Coord0[2] == 0.0) tracked = n;
    }
    ASSERT_NE(tracked, nullptr);
    EXPECT_NEAR(tracked->Coord0[0] + tracked->Displace()[0], 0.0, 1e-6);
    EXPECT_NEAR(tracked->Coord0[1] + tracked->Displace()[1], 1.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(DisplacementModes, RotatedBlock, ::testing::Values(0, 1));

}  // namespace
