// Two blocks joined across a crack, the lower one fixed, the upper one under gravity. Fluid
// pressure p on the crack faces lifts the upper block with a = (p A - m g) / m once p A exceeds
// its weight, and leaves it resting below that.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "kernel/conditions/simple_hydro_frac.h"
#include "kernel/contacts/joint_model.h"

namespace {

struct LiftCase {
    double pressureOverWeight;  // p A / (m g)
};

class HydraulicLift : public JointModel, public ::testing::WithParamInterface<LiftCase> {
protected:
    static void Hydro_Cycle() {
        Cal_Block_Force();
        CalContactForceKernel();
        CalSimpleHydrFracBound();
        Cal_Node_Movement();
        ++Iter_Now;
    }
};

TEST_P(HydraulicLift, LiftsAboveTheWeightAndRestsBelow) {
    const double g = 9.8, area = 1.0;
    // Crack without strength between two unit cubes; the lower one held.
    Stacked_Pair(2, JointMaterial{1e10, 1e10, 30.0, 0.0, 0.0});
    RealJoint(1, 1, 2);
    Fix(Group_Nodes(1));
    const std::vector<BlockNode*> top = Group_Nodes(2);
    double mass = 0.0;
    for (const BlockNode* n : top) mass += n->Mass();

    Gravity[0] = Gravity[1] = 0.0;
    Gravity[2] = -g;
    Apply_Gravity();
    for (BlockNode* n : top) n->LocalDamp() = 0.8;
    for (int i = 0; i < 3000; ++i) Cycle();
    for (BlockNode* n : top) {
        n->LocalDamp() = 0.0;
        for (double& v : n->Velocity()) v = 0.0;
    }
    const double z0 = top[0]->Displace()[2];

    const double p = GetParam().pressureOverWeight * mass * g / area;
    const double injection[3] = {0.5, 0.5, 1.0};
    ASSERT_EQ(SetSimpleHydrFracPram(1, p, injection, 10.0, 1.0, 1), 0);
    const double dt = Time_Step;
    double drift = 0.0;
    auto run = [&](int cycles) {
        for (int i = 0; i < cycles; ++i) {
            Hydro_Cycle();
            drift = std::max(drift, std::fabs(top[0]->Displace()[2] - z0));
        }
    };
    run(500);
    const double v1 = Mean_Velocity(top, 2);
    run(1500);
    const double v2 = Mean_Velocity(top, 2);
    if (p * area > mass * g) {
        const double expected = (p * area - mass * g) / mass;
        EXPECT_NEAR((v2 - v1) / (1500 * dt), expected, 0.05 * expected);
    } else {
        // Only the joint's elastic closure changes (below 1e-5 m); lifting at 0.1 m/s2 would pass 2e-3 m.
        EXPECT_LT(drift, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(Pressures, HydraulicLift,
                         ::testing::Values(LiftCase{0.5}, LiftCase{0.9}, LiftCase{2.0}, LiftCase{3.0}),
                         [](const ::testing::TestParamInfo<LiftCase>& info) {
                             return "TenthsOfWeight" + std::to_string(static_cast<int>(
                                                           info.param.pressureOverWeight * 10 + 0.5));
                         });

}  // namespace
