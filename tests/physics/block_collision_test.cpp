// Two free blocks meeting across a joint without strength: the contact forces act in equal and
// opposite pairs, so the total momentum stays what it was (relative 1e-9), while the blocks
// rebound.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/contacts/joint_model.h"

namespace {

using BlockCollision = JointModel;

double Momentum_Z() {
    double p = 0.0;
    for (BlockNode* n = Node_List.first; n; n = n->Next) p += n->Mass() * n->Velocity()[2];
    return p;
}

TEST_F(BlockCollision, MomentumIsConserved) {
    Stacked_Pair(2, JointMaterial{1e10, 1e10, 30.0, 0.0, 0.0});
    for (BlockNode* n = Node_List.first; n; n = n->Next) n->LocalDamp() = 0.0;
    const std::vector<BlockNode*> lower = Group_Nodes(1), upper = Group_Nodes(2);
    for (BlockNode* n : lower) n->Velocity()[2] = 1.0;
    for (BlockNode* n : upper) n->Velocity()[2] = -0.5;
    const double p0 = Momentum_Z();
    ASSERT_GT(std::fabs(p0), 0.0);
    for (int i = 0; i < 3000; ++i) Cycle();
    EXPECT_NEAR(Momentum_Z(), p0, 1e-9 * std::fabs(p0));
    // The blocks rebound: they now move apart.
    EXPECT_GT(Mean_Velocity(upper, 2) - Mean_Velocity(lower, 2), 0.0);
}

}  // namespace
