// Direct shear of a joint with cohesion c and friction angle phi under the normal stress sigma
// over the area A = 1: the shear resistance peaks at (c + sigma tan phi) A and falls to the
// residual of the brittle law, sigma tan phi A, once the cohesion is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kernel/contacts/joint_model.h"

namespace {

using DirectShear = JointModel;

TEST_F(DirectShear, PeakAndResidualOfBrittleJoint) {
    const double c = 1e5, phi = 30.0, sigma = 2e5, A = 1.0;
    const double tanPhi = std::tan(phi * 3.141592653589793 / 180.0);
    Stacked_Pair(2, JointMaterial{1e10, 1e10, phi, c, 1e7});
    Fix(Group_Nodes(1));
    const std::vector<BlockNode*> top = Group_Nodes(2);
    for (BlockNode* n : top) {
        n->IfFixVel()[0] = n->IfFixVel()[1] = 1;  // sheared by prescribed velocity, free normal to the joint
        n->FixedVel()[0] = n->FixedVel()[1] = 0.0;
        n->LocalDamp() = 0.8;
        if (n->Coord0[2] > 1.5) {
            n->IfApplyForce()[2] = 1;
            n->AppliedForce()[2] = -sigma * A / 4.0;
        }
    }
    for (int i = 0; i < 3000; ++i) Cycle();
    double f[3];
    Interface_Force_On(2, f);
    ASSERT_NEAR(f[2], sigma * A, 0.01 * sigma * A);  // normal load carried by the joint

    for (BlockNode* n : top) n->FixedVel()[0] = 1e-3;
    double peak = 0.0;
    for (int i = 0; i < 3000; ++i) {
        Cycle();
        Interface_Force_On(2, f);
        peak = std::max(peak, -f[0]);
    }
    EXPECT_NEAR(peak, (c + sigma * tanPhi) * A, 0.02 * (c + sigma * tanPhi) * A);
    EXPECT_NEAR(-f[0], sigma * tanPhi * A, 0.02 * sigma * tanPhi * A);
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        EXPECT_EQ(s->Cohesion, 0.0);
        EXPECT_GE(s->BrokenIter, 0);
    }
}

}  // namespace
