// A unit cube resting on another, turned 45 degrees about the vertical: no corner of either
// bottom or top face lies over the other face, so only the edges cross. With edge-to-edge
// contacts the upper block rests on the crossings under gravity; with node-to-face springs
// alone it falls through the lower block.
#include <gtest/gtest.h>

#include <vector>

#include "kernel/conditions/gravity.h"
#include "kernel/contacts/edge_contacts.h"
#include "kernel/contacts/joint_model.h"
#include "kernel/setup/grid_edits.h"

namespace {

class CrossingEdges : public JointModel {
protected:
    // Mean vertical displacement of the upper block after the given time under gravity.
    double Settle(bool edgeContacts, int cycles) {
        If_Cal_EE_Contact = edgeContacts ? 1 : 0;
        If_Renew_Contact = 1;
        Stacked_Pair(1, JointMaterial{1e10, 1e10, 30.0, 0.0, 0.0});
        const double centre[3] = {0.5, 0.5, 0.0}, vertical[3] = {0.0, 0.0, 1.0};
        Blcok_Rotate_Modify_Coord(45.0, centre, vertical, 2, 2);
        EXPECT_EQ(EdgeSpringArray.empty(), !edgeContacts);
        Fix(Group_Nodes(1));
        const std::vector<BlockNode*> upper = Group_Nodes(2);
        Gravity[2] = -9.8;
        Apply_Gravity();
        for (int i = 0; i < cycles; ++i) {
            Cal_Block_Force();
            CalContactForceKernel();
            CalEdgeSpringForce();
            Cal_Node_Movement();
            ++Iter_Now;
        }
        double sum = 0.0;
        for (const BlockNode* n : upper) sum += n->Displace()[2];
        return sum / static_cast<double>(upper.size());
    }
};

// 0.2 s of free fall take the block down g t^2 / 2 = 0.196.
constexpr int Cycles = 2000;

TEST_F(CrossingEdges, EdgeContactsHoldTheTurnedBlockOnTheCrossings) {
    const double drop = Settle(true, Cycles);
    EXPECT_GT(drop, -1e-3);  // the weight 2000 g on the crossings' springs compresses them by micrometres
}

TEST_F(CrossingEdges, NodeToFaceSpringsAloneLetItPassThrough) {
    const double drop = Settle(false, Cycles);
    EXPECT_NEAR(drop, -0.5 * 9.8 * 0.2 * 0.2, 0.01);
}

}  // namespace
