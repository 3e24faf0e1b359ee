// An elastic column on a fixed base, laterally confined, settling under its own weight:
// vertical stress rho g (H - z) and lateral stress nu / (1 - nu) times it.
#include <gtest/gtest.h>

#include <cmath>

#include "block_mesh.h"

namespace {

TEST(ElasticColumn, GravityStressIsTheOverburden) {
    ResetSettingsToLoad();
    physmesh::Use_Test_Threads();
    Iter_Now = 0;
    If_Virtural_Mass = 0;
    Time_Step = 1e-3;
    const double rho = 2000, g = 9.81, nu = 0.25, height = 10.0;
    auto mesh = physmesh::Box(1, 1, 10, 1.0);
    testmesh::MeshBuilder::Elastic(1e8, nu, rho);
    for (BlockNode* n : Node_Vector) {
        n->IfFixVel[0] = n->IfFixVel[1] = 1;
        if (n->Coord0[2] < 1e-9) n->IfFixVel[2] = 1;
        n->GravityForce[2] = -n->Mass * g;
    }
    int k = 0;
    do {
        physmesh::Cycle();
    } while (++k < 100 || (Solid_Unbal_Ratio > 1e-8 && k < 100000));
    ASSERT_LT(Solid_Unbal_Ratio, 1e-6);
    for (BlockElement* e : Elem_Vector) {
        const double sv = -rho * g * (height - e->Centroid[2]);
        EXPECT_NEAR(e->Stress[2], sv, 1e-3 * rho * g * height) << "z = " << e->Centroid[2];
        EXPECT_NEAR(e->Stress[0], nu / (1 - nu) * sv, 1e-3 * rho * g * height);
        EXPECT_NEAR(e->Stress[1], nu / (1 - nu) * sv, 1e-3 * rho * g * height);
    }
    mesh.reset();
    ResetSettingsToLoad();
}

}  // namespace
