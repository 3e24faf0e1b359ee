// Particles inherit the state of the blocks that hold their initial centres: under a uniform
// node velocity and displacement every located particle takes exactly that velocity and moves by
// that displacement (the node weights of a point sum to 1); a particle outside every element of
// the range keeps its state; elements without cohesion leave their particles unbonded, and the
// elements of the range are switched off after the hand-over unless asked to stay.
#include "kernel/particles/particle_inherit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/setup/block_materials.h"
#include "kernel/setup/mesh_generators.h"
#include "kernel/setup/model_assignment.h"
#include "particle_fixture.h"

namespace {

// A unit cube of 2 x 2 x 2 bricks of group 1 displaced by d at speed v, and three spheres: two
// bonded ones inside and one far outside.
void Deformed_Cube(double cohesion) {
    partfix::Reset();
    ASSERT_EQ(GenBrick3DKernel(1, 1, 1, 2, 2, 2, 1), 0);
    model_1(1);
    prop_2(2000, 1e8, 0.25, cohesion, cohesion, 30, 0, -100, 100);
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        const double v[3] = {1, -2, 3}, d[3] = {0.01, 0.02, -0.005};
        for (int a = 0; a < 3; ++a) {
            n->Velocity()[a] = v[a];
            n->Displace()[a] = d[a];
            n->Coord()[a] = n->Coord0[a] + d[a];
        }
    }
    partfix::Add(2, 0.1, 0.23, 0.31, 0.27);
    partfix::Add(2, 0.1, 0.43, 0.31, 0.27);
    partfix::Add(2, 0.1, 5, 5, 5);
    ASSERT_EQ(Balls[0].PP().size(), 1u);
    ASSERT_EQ(Balls[0].PP()[0].IfIniContact, 1);
}

TEST(ParticleInheritance, UniformBlockMotionPassesExactlyToTheParticles) {
    Deformed_Cube(1e6);
    Balls[2].Velocity[0] = 7.0;
    ASSERT_EQ(Ball_Inherit_Info_From_Block(1, 1, 1), 0);
    const double v[3] = {1, -2, 3}, d[3] = {0.01, 0.02, -0.005};
    for (int i = 0; i < 2; ++i)
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(Balls[i].Velocity[a], v[a], 1e-12) << i;
            EXPECT_NEAR(Balls[i].Displace[a], d[a], 1e-12) << i;
            EXPECT_NEAR(Balls[i].Centroid[a], Balls[i].Cold().Centroid0[a] + d[a], 1e-12) << i;
        }
    EXPECT_EQ(Balls[2].Velocity[0], 7.0);  // outside every element
    EXPECT_EQ(Balls[2].Centroid[0], 5.0);
    EXPECT_EQ(Balls[0].PP()[0].IfIniContact, 1);  // the elements had cohesion
    for (const BlockNode* n = Node_List.first; n; n = n->Next)
        for (int a = 0; a < 3; ++a) ASSERT_EQ(n->Coord()[a], n->Coord0[a]);
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) ASSERT_EQ(e->Model, 0);
}

TEST(ParticleInheritance, ElementsWithoutCohesionLeaveTheParticlesUnbonded) {
    Deformed_Cube(0.0);
    ASSERT_EQ(Ball_Inherit_Info_From_Block(1, 1, 0), 0);
    ASSERT_FALSE(Balls[0].PP().empty());
    for (const PPContact& c : Balls[0].PP()) {
        EXPECT_EQ(c.IfIniContact, 0);
        EXPECT_EQ(c.FailType, 1);
        EXPECT_EQ(c.Tension, 0.0);
    }
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) ASSERT_NE(e->Model, 0);  // kept
    Deformed_Cube(1e6);
    ASSERT_EQ(Ball_Inherit_Info_From_Block(2, 3, 1), 0);  // no element of these groups
    EXPECT_EQ(Balls[0].Velocity[0], 0.0);
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) ASSERT_NE(e->Model, 0);
}

}  // namespace
