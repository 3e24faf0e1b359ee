// Two blocks joined by a brittle interface of tensile strength T over the area A = 1: pulled
// apart by a slowly rising force on the upper block's top nodes, the joint holds while the pull
// stays below T A and separates once it passes T A.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/contacts/joint_model.h"

namespace {

using JointTension = JointModel;

TEST_F(JointTension, SeparatesWhenThePullExceedsStrengthTimesArea) {
    const double T = 1e5, A = 1.0;
    Stacked_Pair(2, JointMaterial{1e10, 1e10, 30.0, 1e7, T});
    Fix(Group_Nodes(1));
    const std::vector<BlockNode*> top = Group_Nodes(2);
    std::vector<BlockNode*> pulled;
    for (BlockNode* n : top)
        if (n->Coord0[2] > 1.5) pulled.push_back(n);
    ASSERT_EQ(pulled.size(), 4u);
    for (BlockNode* n : top) n->LocalDamp() = 0.8;  // quasi-static loading

    const int steps = 12000;
    const double maxPull = 1.2 * T * A;
    double failedAt = -1.0;
    for (int i = 0; i < steps && failedAt < 0.0; ++i) {
        const double pull = maxPull * (i + 1) / steps;
        for (BlockNode* n : pulled) {
            n->IfApplyForce()[2] = 1;
            n->AppliedForce()[2] = pull / 4.0;
        }
        Cycle();
        for (ContactSpring* s = Spring_List.first; s; s = s->Next)
            if (s->BrokenIter >= 0) failedAt = pull;
    }
    ASSERT_GT(failedAt, 0.0) << "the joint never separated";
    EXPECT_GT(failedAt, 0.98 * T * A);
    EXPECT_LT(failedAt, 1.03 * T * A);
    // Once separated the joint carries nothing and the pulled block leaves.
    for (int i = 0; i < 200; ++i) Cycle();
    double f[3];
    Interface_Force_On(2, f);
    EXPECT_NEAR(f[2], 0.0, 1e-6 * T);
    EXPECT_GT(Mean_Velocity(top, 2), 0.0);
}

}  // namespace
