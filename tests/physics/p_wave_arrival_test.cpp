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
    // The kernel's critical step (0.9 h / c for these cubes) is the safety margin: a Courant
    // number of 0.9 keeps the explicit front within about a cell.
    ASSERT_EQ(Cal_TimeStep(1.0), 0);
    const double dt = Time_Step;
    ASSERT_NEAR(dt, 0.9 * h / c, 1e-9 * dt);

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
    auto stationVelocity = [&] {
        double v = 0.0;
        for (BlockNode* n : stationNodes) v += n->Velocity()[0] / 4.0;
        return v;
    };

    // Arrival: the first cycle whose station velocity exceeds 5 % of the driven velocity, timed
    // at the end of that cycle (a cycle's velocity is the one over its step). The explicit chain
    // spreads the front's rise over about one cell; at Courant 0.9 and 30 cells its 5 % foot
    // leads L / c by less than half a step (a lower Courant number or a longer path widens the
    // rise and the lead), so the arrival must lie within one time step of L / c.
    double arrival = -1.0;
    const int maxCycles = static_cast<int>(2.0 * length / c / dt);
    for (int k = 0; k < maxCycles && arrival < 0.0; ++k) {
        physmesh::Cycle();
        if (stationVelocity() > 0.05 * v0) arrival = Time_Now;
    }
    ASSERT_GT(arrival, 0.0) << "no arrival within twice the transit time";
    const double expected = length / c;
    EXPECT_NEAR(arrival, expected, dt) << "dt " << dt;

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
