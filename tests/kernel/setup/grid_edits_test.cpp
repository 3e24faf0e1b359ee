// Grid edits: rotation, translation, scaling and shrinking of a group range with the restart of
// the moved nodes' kinematics, the carried displacement and the spring release, and the random
// perturbations in a box or a group.
#include "kernel/setup/grid_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kernel/contacts/joint_model.h"
#include "kernel/core/modules.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/setup/mesh_generators.h"

namespace {

class GridEdits : public JointModel {
protected:
    // Finds a node by position so that tests need not rely on numbering. It returns the first
    // match within 1e-9 on each axis, or null, so a test has to look a node up before an edit
    // moves it.
    static BlockNode* Node_At(double x, double y, double z) {
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            if (std::fabs(n->Coord()[0] - x) < 1e-9 && std::fabs(n->Coord()[1] - y) < 1e-9 &&
                std::fabs(n->Coord()[2] - z) < 1e-9)
                return n;
        return nullptr;
    }
    static std::vector<std::array<double, 3>> Coords() {
        std::vector<std::array<double, 3>> out;
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            out.push_back({n->Coord()[0], n->Coord()[1], n->Coord()[2]});
        return out;
    }
};

// The hook is a plain function pointer and cannot carry state, so the count is global and has to
// be zeroed by the test that uses it.
int mesh_pushes = 0;
int Count_Mesh_Push() {
    ++mesh_pushes;
    return 0;
}

TEST_F(GridEdits, UnitSquareTurnedAQuarterAboutZMapsXOntoY) {
    ASSERT_EQ(GenBrick2DKernel(1, 1, 1, 1, 1), 0);
    BlockNode* n = Node_At(1, 0, 0);
    ASSERT_NE(n, nullptr);
    const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    // The corner (1, 0) turns to (0, 1), and the centroid (0.5, 0.5) to (-0.5, 0.5).
    Blcok_Rotate_Modify_Coord(90.0, origin, axis, 1, 1);
    EXPECT_NEAR(n->Coord()[0], 0.0, 1e-12);
    EXPECT_NEAR(n->Coord()[1], 1.0, 1e-12);
    EXPECT_NEAR(n->Coord()[2], 0.0, 1e-12);
    EXPECT_EQ(n->Coord0[1], n->Coord()[1]);
    // The centroid follows the nodes.
    EXPECT_NEAR(Elem_List.first->Centroid[0], -0.5, 1e-12);
    EXPECT_NEAR(Elem_List.first->Centroid[1], 0.5, 1e-12);
}

TEST_F(GridEdits, ZeroAngleOrAxisLeavesPositionsButRestartsKinematics) {
    ASSERT_EQ(GenBrick2DKernel(1, 1, 1, 1, 1), 0);
    BlockNode* n = Node_At(1, 1, 0);
    // Made nonzero first, because the edit has to clear both even though no position changes.
    n->Velocity()[0] = n->Displace()[0] = 0.5;
    const double origin[3] = {0, 0, 0}, noAxis[3] = {0, 0, 0};
    Blcok_Rotate_Modify_Coord(30.0, origin, noAxis, 1, 1);
    EXPECT_EQ(n->Coord()[0], 1.0);
    EXPECT_EQ(n->Velocity()[0], 0.0);
    EXPECT_EQ(n->Displace()[0], 0.0);
}

TEST_F(GridEdits, MovingARangeCarriesTheSharedNodesAndDeformsTheNeighbour) {
    ASSERT_EQ(GenBrick2DKernel(2, 1, 2, 1, 1), 0);
    Group_Box(2, 1, 2, 0, 1, -1, 1);
    BlockNode* shared = Node_At(1, 0, 0);
    BlockNode* far = Node_At(2, 0, 0);
    const double offset[3] = {1, 0, 0};
    // The left square's right edge lands on x = 2, where the far edge of the right square has
    // stayed, so that square's volume drops to 0.
    Blcok_Move_Modify_Coord(offset, 1, 1);
    EXPECT_EQ(shared->Coord()[0], 2.0);
    EXPECT_EQ(far->Coord()[0], 2.0);  // the other group's own node stays: its element is flattened
    EXPECT_NEAR(Elem_List.first->Next->Volume, 0.0, 1e-12);
}

TEST_F(GridEdits, AfterPublicationTheDisplacementIsCarriedAndNoMeshIsPushed) {
    ASSERT_EQ(GenBrick2DKernel(1, 1, 1, 1, 1), 0);
    BlockNode* n = Node_At(1, 0, 0);
    n->Displace()[0] = 0.1;
    ResultsPublished = true;
    mesh_pushes = 0;
    auto& modules = kelmor::Kernel_Modules();
    // The module table is shared by the kernel, so the former hook is kept and put back after the
    // last edit.
    auto saved = modules.ReplaceHookForTest<kelmor::Hook::Set_Mesh_To_Host>(&Count_Mesh_Push);
    const double offset[3] = {1, 0, 0};
    Blcok_Move_Modify_Coord(offset, 1, 1);
    // Cleared between the two edits, so that the move runs as after publication and the scaling as
    // before it; the one push counted comes from the scaling.
    ResultsPublished = false;
    const double centre[3] = {0, 0, 0};
    Blcok_Zoom_Modify_Coord(centre, 2.0, 1, 1);
    modules.ReplaceHookForTest<kelmor::Hook::Set_Mesh_To_Host>(saved);
    EXPECT_EQ(mesh_pushes, 1);  // only the edit before any publication pushed
    // The sum of the displacement 0.1 and the move of 1. The scaling, made with the flag clear,
    // adds nothing to it.
    EXPECT_NEAR(n->NodeVec5[0], 1.1, 1e-15);
    EXPECT_EQ(n->Displace()[0], 0.0);
    EXPECT_EQ(n->Coord()[0], 4.0);  // moved to 2, then scaled about the origin by 2
}

TEST_F(GridEdits, SpringsOnAndOntoMovedBlocksLoseContactButHydraulicSupportsKeepIt) {
    Stacked_Pair(1, JointMaterial{1e10, 1e10, 30.0, 0.0, 0.0});
    std::vector<ContactSpring*> springs;
    for (ContactSpring* s = Spring_List.first; s; s = s->Next)
        if (s->Elem->Group == 2) springs.push_back(s);
    ASSERT_FALSE(springs.empty());
    for (ContactSpring* s : springs) {
        // Contact is confirmed, and force and normal displacement are made nonzero, so that a
        // release shows.
        ASSERT_EQ(s->InContact, 1);
        s->Force[2] = 5.0;
        s->NormalDisp = -1e-6;
    }
    // Changed only here, so one spring of the moved block takes the exception while the others go
    // the ordinary way.
    springs[0]->Model = Interface_HydroSupport;
    std::vector<ContactSpring*> below;  // the other side's springs, bound to the moved block
    for (ContactSpring* s = Spring_List.first; s; s = s->Next)
        if (s->Elem->Group == 1 && s->InContact == 1) below.push_back(s);
    ASSERT_FALSE(below.empty());
    const double offset[3] = {0, 0, 0.5};
    Blcok_Move_Modify_Coord(offset, 2, 2);
    for (ContactSpring* s : below) EXPECT_EQ(s->InContact, 0);
    EXPECT_EQ(springs[0]->InContact, 1);
    // The support keeps its contact yet loses force and normal displacement like the rest.
    for (ContactSpring* s : springs) {
        EXPECT_EQ(s->Force[2], 0.0);
        EXPECT_EQ(s->NormalDisp, 0.0);
        if (s != springs[0]) {
            EXPECT_EQ(s->InContact, 0);
        }
    }
}

TEST_F(GridEdits, ShrinkingByAHalfHalvesTheDistanceToTheCentroid) {
    ASSERT_EQ(GenBrick2DKernel(1, 1, 1, 1, 1), 0);
    Blcok_Shrunken_Modify_Coord(0.5, 1, 1);
    // A corner at 0 goes to 0.5 + 0.5 * (0 - 0.5) = 0.25, and one at 1 goes to 0.75.
    EXPECT_NE(Node_At(0.25, 0.25, 0), nullptr);
    EXPECT_NE(Node_At(0.75, 0.75, 0), nullptr);
}

TEST_F(GridEdits, NonFiniteArgumentsAreRefusedAndChangeNothing) {
    ASSERT_EQ(GenBrick2DKernel(1, 1, 1, 1, 1), 0);
    const auto before = Coords();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, bad[3] = {nan, 0, 0};
    Blcok_Rotate_Modify_Coord(std::numeric_limits<double>::infinity(), origin, axis, 1, 1);
    Blcok_Move_Modify_Coord(bad, 1, 1);
    Blcok_Zoom_Modify_Coord(origin, nan, 1, 1);
    Blcok_Shrunken_Modify_Coord(nan, 1, 1);
    random_grid_1("xy", nan, 0, 1, 0, 1, 0, 1);
    // The last two calls have finite amounts but axis strings that are refused, one for a letter
    // other than x, y or z and one for a repeated letter. The seven calls leave seven messages in
    // all.
    random_grid_2("xq", 0.1, 1);
    random_grid_2("xx", 0.1, 1);
    EXPECT_EQ(Coords(), before);
    EXPECT_EQ(host.Messages().size(), 7u);
}

TEST_F(GridEdits, RandomBoxMovesEachAxisWithinTheAmplitude) {
    Brick(2, 2, 2, 2, 2, 2);
    const auto before = Coords();
    random_grid_1("x", 0.01, -1, 3, -1, 3, -1, 3);
    EXPECT_EQ(Coords(), before);  // one letter: nothing
    random_grid_1("xyz", 0.01, -1, 3, -1, 3, -1, 3);
    const auto after = Coords();
    bool moved = false;
    for (std::size_t i = 0; i < before.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            // The slack of 1e-15 covers rounding. The flag below is needed because an edit that
            // did nothing would also pass this bound.
            EXPECT_LE(std::fabs(after[i][k] - before[i][k]), 0.01 + 1e-15);
            moved = moved || after[i][k] != before[i][k];
        }
    EXPECT_TRUE(moved);
    for (BlockNode* n = Node_List.first; n; n = n->Next) EXPECT_EQ(n->Coord0[0], n->Coord()[0]);
}

TEST_F(GridEdits, RandomGroupInTheXYPlaneKeepsColumnsAlongZStraight) {
    Brick(2, 2, 1, 2, 2, 1);
    std::vector<double> z;
    for (BlockNode* n = Node_List.first; n; n = n->Next) z.push_back(n->Coord()[2]);
    random_grid_2("xy", 0.05, 1);
    std::size_t i = 0;
    for (BlockNode* n = Node_List.first; n; n = n->Next, ++i) EXPECT_EQ(n->Coord()[2], z[i]);
    // Every element's vertical edges stay parallel to z: the top node above each bottom node.
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        for (int32_t a = 0; a < e->TotalVertex; ++a) {
            const BlockNode* b = e->Nodes[a];
            if (b->Coord()[2] != 0.0) continue;
            // Counts top nodes whose x and y equal the bottom node's exactly, which holds only if
            // both ends of a column got the same offset; separate random offsets would part them.
            int above = 0;
            for (int32_t c = 0; c < e->TotalVertex; ++c) {
                const BlockNode* t = e->Nodes[c];
                if (t->Coord()[2] == 1.0 && t->Coord()[0] == b->Coord()[0] && t->Coord()[1] == b->Coord()[1])
                    ++above;
            }
            // Zero would mean a tilted column, and more than one that two columns had fallen
            // together.
            EXPECT_EQ(above, 1) << "element " << e->Id << " node " << a;
        }
}

}  // namespace
