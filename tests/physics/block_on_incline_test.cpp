// A block resting on a fixed block across a frictional joint without cohesion or tension,
// under gravity tilted by theta (the joint plane is the incline). It stays for theta < phi and
// slides with a = g (sin theta - cos theta tan phi) for theta > phi.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kernel/contacts/joint_model.h"

namespace {

struct InclineCase {
    double theta, phi;  // degrees
    bool slides;
};

class BlockOnIncline : public JointModel, public ::testing::WithParamInterface<InclineCase> {};

TEST_P(BlockOnIncline, StaysBelowFrictionAngleSlidesAbove) {
    const InclineCase c = GetParam();
    const double g = 9.8, pi = 3.141592653589793;
    const double th = c.theta * pi / 180.0, ph = c.phi * pi / 180.0;
    Stacked_Pair(2, JointMaterial{1e10, 1e10, c.phi, 0.0, 0.0});
    Fix(Group_Nodes(1));
    const std::vector<BlockNode*> top = Group_Nodes(2);

    // Settle under the normal component with damping, then add the tangential one without.
    Gravity[0] = 0.0;
    Gravity[1] = 0.0;
    Gravity[2] = -g * std::cos(th);
    Apply_Gravity();
    for (BlockNode* n : top) n->LocalDamp() = 0.8;
    for (int i = 0; i < 3000; ++i) Cycle();
    for (BlockNode* n : top) {
        n->LocalDamp() = 0.0;
        for (double& v : n->Velocity()) v = 0.0;
    }
    const double x0 = top[0]->Displace()[0];
    Gravity[0] = g * std::sin(th);
    Apply_Gravity();

    const double dt = Time_Step;
    double drift = 0.0;  // largest x displacement of a top node since the settling
    auto run = [&](int cycles) {
        for (int i = 0; i < cycles; ++i) {
            Cycle();
            drift = std::max(drift, std::fabs(top[0]->Displace()[0] - x0));
        }
    };
    run(500);
    const double v1 = Mean_Velocity(top, 0);
    run(1500);
    const double v2 = Mean_Velocity(top, 0);
    const double measured = (v2 - v1) / (1500 * dt);
    if (c.slides) {
        const double expected = g * (std::sin(th) - std::cos(th) * std::tan(ph));
        EXPECT_NEAR(measured, expected, 0.02 * expected);
    } else {
        // Elastic joint shear only (about 1e-6 m); sliding at even 0.1 m/s2 would pass 2e-3 m.
        EXPECT_LT(drift, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(Friction, BlockOnIncline,
                         ::testing::Values(InclineCase{10.0, 30.0, false}, InclineCase{40.0, 30.0, true},
                                           InclineCase{50.0, 20.0, true}));

}  // namespace
