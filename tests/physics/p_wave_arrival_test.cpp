// A constrained P wave in a laterally rolled bar of hexahedra: a step velocity at one end
// reaches a station at distance L at t = L / c, c = sqrt(M / rho) with the constrained modulus
// M = E (1 - nu) / ((1 + nu) (1 - 2 nu)), and carries the stress rho c v behind its front.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "block_mesh.h"
#include "kernel/solver/time_step.h"

namespace {

TEST(PWaveArrival, StepVelocityReachesTheStationAtLOverC) {
    ResetSettingsToLoad();
    physmesh::Use_Test_Threads();
    Iter_Now = 0;
    Time_Now = 0.0;
    If_Virtural_Mass = 0;
    const double rho = 2000, young = 1e8, nu = 0.25, h = 1.0, v0 = 0.01;
    const int cells = 60, station = 30;
    const double c = std::sqrt(young * (1 - nu) / ((1 + nu) * (1 - 2 * nu)) / rho);
    const double length = station * h;
    auto mesh = physmesh::Box(cells, 1, 1, h);
    testmesh::MeshBuilder::Elastic(young, nu, rho);
    std::vector<BlockNode*> stationNodes;
    for (BlockNode* n : Node_Vector) {
        n->IfFixVel()[1] = n->IfFixVel()[2] = 1;  // rolled laterally: uniaxial strain
        n->LocalDamp() = 0.0;
        if (n->Coord0[0] < 1e-9) {
            n->IfFixVel()[0] = 1;
            n->FixedVel()[0] = v0;
        }
        if (std::fabs(n->Coord0[0] - length) < 1e-9) stationNodes.push_back(n);
    }
    ASSERT_EQ(stationNodes.size(), 4u);
    // The kernel's critical step of the rolled bar: at most the chain's limit h / c (its
    // dilatation along x alone), times 0.9.
    ASSERT_EQ(Cal_TimeStep(1.0), 0);
    const double dt = Time_Step;
    ASSERT_LE(dt, 0.9 * h / c * (1 + 1e-12));
    ASSERT_GE(dt, 0.5 * h / c);
    auto stationVelocity = [&] {
        double v = 0.0;
        for (BlockNode* n : stationNodes) v += n->Velocity()[0] / 4.0;
        return v;
    };

    // Arrival: behind the front the station moves at the driven velocity, u = v0 (t - t_a). The
    // explicit chain spreads the front's rise over a few cells and rings behind it, more so at a
    // lower Courant number, but the long waves that carry the mean motion travel at c: t_a = t -
    // u / v0, taken from the mean displacement over the half transit time after 1.25 L / c
    // (before the wave reflected at the far end returns at 3 L / c), lies within 1 % of L / c.
    auto stationDisplacement = [&] {
        double u = 0.0;
        for (BlockNode* n : stationNodes) u += n->Displace()[0] / 4.0;
        return u;
    };
    const double expected = length / c;
    double arrivalSum = 0.0;
    int samples = 0;
    while (Time_Now < 1.75 * expected) {
        physmesh::Cycle();
        if (Time_Now < 1.25 * expected) continue;
        arrivalSum += Time_Now - stationDisplacement() / v0;
        ++samples;
    }
    ASSERT_GT(samples, 0);
    EXPECT_NEAR(arrivalSum / samples, expected, 0.01 * expected) << "dt " << dt;

    // Impedance: behind the front, next to the driven end, the stress is -rho c v0 within 1 %
    // (the explicit front's overshoot has moved on with it).
    const BlockElement* first = nullptr;
    for (BlockElement* e : Elem_Vector)
        if (e->Centroid[0] < h) first = e;
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->Stress[0], -rho * c * v0, 0.01 * rho * c * v0);
    mesh.reset();
    ResetSettingsToLoad();
}

}  // namespace
