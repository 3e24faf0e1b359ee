// An elastic column on a fixed base, laterally confined, settling under its own weight:
// vertical stress rho g (H - z), lateral stress nu / (1 - nu) times it, and the top settling by
// rho g H^2 / (2 M) with the constrained modulus M = E (1 - nu) / ((1 + nu) (1 - 2 nu)).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "block_mesh.h"
#include "kernel/solver/time_step.h"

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
        n->IfFixVel()[0] = n->IfFixVel()[1] = 1;
        if (n->Coord0[2] < 1e-9) n->IfFixVel()[2] = 1;
        n->GravityForce()[2] = -n->Mass() * g;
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

// The same column of hexahedra or of tetrahedra (five per cell), brought to rest by local
// damping. Every node moves only vertically, so the lateral strains vanish and each element's
// stresses are M and lambda times its vertical strain; equilibrium of a layer makes its
// volume-mean vertical stress the overburden at mid-layer. (A single tetrahedron departs from
// it: the split weights the nodes of one plane unevenly, so the plane does not settle as one and
// the tetrahedra take some in-plane shear.) Linear elements with lumped weights give the exact
// node displacements of the layered column. Tolerance: 1 % of each analytic value; the
// displacement of every node within 1 % of the top settlement.
class ElasticColumnOfType : public ::testing::TestWithParam<bool> {};

TEST_P(ElasticColumnOfType, StressesAndTopSettlementMatchTheConstrainedColumn) {
    const bool tets = GetParam();
    ResetSettingsToLoad();
    physmesh::Use_Test_Threads();
    Iter_Now = 0;
    If_Virtural_Mass = 0;
    const double rho = 2000, g = 9.81, young = 1e8, nu = 0.25, h = 1.0;
    const int layers = 8;
    const double height = layers * h;
    const double constrained = young * (1 - nu) / ((1 + nu) * (1 - 2 * nu));
    auto mesh = physmesh::Box(1, 1, layers, h, tets);
    testmesh::MeshBuilder::Elastic(young, nu, rho);
    // Local damping can add up to alpha times the unbalanced force to it, which lowers the
    // stable step below the undamped one: half the critical step.
    ASSERT_EQ(Cal_TimeStep(0.5), 0);
    for (BlockNode* n : Node_Vector) {
        n->IfFixVel()[0] = n->IfFixVel()[1] = 1;
        if (n->Coord0[2] < 1e-9) n->IfFixVel()[2] = 1;
        n->GravityForce()[2] = -n->Mass() * g;
        n->LocalDamp() = 0.8;
    }
    int k = 0;
    do {
        physmesh::Cycle();
    } while (++k < 100 || (Solid_Unbal_Ratio > 1e-9 && k < 200000));
    ASSERT_LT(Solid_Unbal_Ratio, 1e-7) << "cycles " << k;

    // Volume mean of the stress over each layer.
    std::vector<std::array<double, 4>> layer(layers, {0.0, 0.0, 0.0, 0.0});
    for (BlockElement* e : Elem_Vector) {
        auto& l = layer[static_cast<std::size_t>(std::floor(e->Centroid[2] / h))];
        for (int j = 0; j < 3; ++j) l[j] += e->Stress[j] * e->Volume;
        l[3] += e->Volume;
    }
    for (int i = 0; i < layers; ++i) {
        const auto& l = layer[static_cast<std::size_t>(i)];
        const double sv = -rho * g * (height - (i + 0.5) * h);
        const double sh = nu / (1 - nu) * sv;
        EXPECT_NEAR(l[2] / l[3], sv, 0.01 * std::fabs(sv)) << "layer " << i;
        EXPECT_NEAR(l[0] / l[3], sh, 0.01 * std::fabs(sh)) << "layer " << i;
        EXPECT_NEAR(l[1] / l[3], sh, 0.01 * std::fabs(sh)) << "layer " << i;
    }
    const double settlement = rho * g * height * height / (2 * constrained);
    for (BlockNode* n : Node_Vector) {
        const double z = n->Coord0[2];
        // w(z) = rho g z (2 H - z) / (2 M), downwards
        const double w = rho * g * z * (2 * height - z) / (2 * constrained);
        EXPECT_NEAR(n->Displace()[2], -w, 0.01 * settlement) << "z = " << z;
        if (z > height - 1e-9) {
            EXPECT_NEAR(n->Displace()[2], -settlement, 0.01 * settlement);
        }
    }
    mesh.reset();
    ResetSettingsToLoad();
}

INSTANTIATE_TEST_SUITE_P(HexahedraAndTetrahedra, ElasticColumnOfType, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Tetrahedra" : "Hexahedra";
                         });

}  // namespace
