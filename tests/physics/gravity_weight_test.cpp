// Node gravity forces add up to the weight of the model: sum over nodes of GravityForce equals
// (sum of density x volume) x Gravity for solids, plus the pore water density x porosity x
// saturation x volume under pore seepage.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/conditions/condition_mesh.h"
#include "kernel/conditions/gravity.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"

namespace {

using testmesh::MeshBuilder;

class GravityWeight : public ::testing::Test {
protected:
    void SetUp() override { Kelmor_ResetToLoadState(); }
    void TearDown() override { Kelmor_ResetToLoadState(); }

    static void Sum_Gravity(double sum[3]) {
        sum[0] = sum[1] = sum[2] = 0.0;
        for (BlockNode* n : Node_Vector)
            for (int j = 0; j < 3; ++j) sum[j] += n->GravityForce()[j];
    }
    MeshBuilder mesh;
};

TEST_F(GravityWeight, HexahedraOfTwoDensitiesWeighTheirMass) {
    // 3 x 2 x 2 cells of 0.5 x 1.5 x 2.0: volume 18.
    testmesh::Hex_Grid(mesh, 3, 2, 2, 0.5, 1.5, 2.0);
    testmesh::Finish_Elastic(mesh, 2500.0);
    double volume = 0.0, mass = 0.0;
    for (BlockElement* e : Elem_Vector) volume += e->Volume0;
    ASSERT_NEAR(volume, 18.0, 1e-12);
    // Half the cells get another density, with the node masses lumped again.
    for (BlockNode* n : Node_Vector) n->Mass() = 0.0;
    int index = 0;
    for (BlockElement* e : Elem_Vector) {
        e->Density = (index++ % 2 == 0) ? 2500.0 : 1800.0;
        for (int i = 0; i < e->TotalVertex; ++i) e->Nodes[i]->Mass() += e->Density * e->NodeWeight[i];
        mass += e->Density * e->Volume0;
    }
    const double g[3] = {0.3, -9.81, 1.2};
    for (int j = 0; j < 3; ++j) Gravity[j] = g[j];
    Apply_Gravity();
    double sum[3];
    Sum_Gravity(sum);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(sum[j], mass * g[j], 1e-9 * mass * 10.0) << "component " << j;

    // Calling it again replaces, never adds.
    Apply_Gravity();
    double again[3];
    Sum_Gravity(again);
    for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(again[j], sum[j]);
}

TEST_F(GravityWeight, PlaneModelWithDistortedQuadsWeighsItsArea) {
    testmesh::Quad_Grid(mesh, 3, 2, 1.0);
    mesh.node(6)->Coord0[0] += 0.3;  // an inner node moved: areas stay 6 in total
    mesh.node(6)->Coord0[1] -= 0.2;
    testmesh::Finish_Elastic(mesh, 2000.0);
    Apply_Gravity();
    double sum[3];
    Sum_Gravity(sum);
    EXPECT_NEAR(sum[1], 2000.0 * 6.0 * -9.8, 1e-8);
    EXPECT_DOUBLE_EQ(sum[0], 0.0);
}

TEST_F(GravityWeight, PoreWaterAddsItsWeightUnderSeepage) {
    Config_PoreSeepage = 1;
    testmesh::Hex_Grid(mesh, 2, 2, 1);
    testmesh::Finish_Elastic(mesh, 2000.0);
    for (BlockNode* n : Node_Vector) {
        ASSERT_NE(n->PoreData, nullptr);
        n->PoreData->Porosity = 0.3;
        n->PoreData->Sat = 1.7;  // clamped to 1
    }
    Apply_Gravity();
    double sum[3];
    Sum_Gravity(sum);
    const double volume = 4.0;
    EXPECT_NEAR(sum[1], (2000.0 + 1000.0 * 0.3 * 1.0) * volume * -9.8, 1e-8);
}

TEST_F(GravityWeight, NodeWithoutElementGetsNone) {
    testmesh::Hex_Grid(mesh, 1, 1, 1);
    BlockNode* loose = mesh.Node(5, 5, 5);
    testmesh::Finish_Elastic(mesh);
    loose->Mass() = 10.0;
    Apply_Gravity();
    for (int j = 0; j < 3; ++j) EXPECT_EQ(loose->GravityForce()[j], 0.0);
    EXPECT_EQ(loose->IfApplyForce()[1], 1);
}

}  // namespace
