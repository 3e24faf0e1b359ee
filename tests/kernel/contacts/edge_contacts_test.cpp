/*
 * Checks the forces and the renewal of edge-to-edge contacts on a stacked pair of blocks. The
 * fixture picks an edge spring of the lower block, the tests hang hand-made contacts on it, and
 * CalEdgeSpringForce then works on the global EdgeSpringArray. Failure of an edge contact is
 * written back to the two face springs at the ends of the edge.
 */
#include "kernel/contacts/edge_contacts.h"

#include <gtest/gtest.h>

#include "kernel/contacts/joint_model.h"

namespace {

class EdgeContacts : public JointModel {
protected:
    void SetUp() override {
        JointModel::SetUp();
        If_Cal_EE_Contact = 1;
        Stacked_Pair(2, JointMaterial{1e10, 1e10, 30.0, 1e3, 1e3});
        ASSERT_FALSE(EdgeSpringArray.empty());
        // Keeps a pointer into the global array, so the array must not be rebuilt or grow while a
        // test uses edge. The last match wins.
        for (EdgeSpring& e : EdgeSpringArray)
            if (e.SpringA->Elem->Group == 1) edge = &e;
        ASSERT_NE(edge, nullptr);
        upper = Elem_List.first->Next;
    }
    // A contact of the lower block's edge with an edge of the upper block's bottom face.
    EdgeContact& Add_Contact(int32_t faceNodeA, int32_t faceNodeB) {
        const ElemFace& bottom = upper->Faces[edge->SpringA->TargetFace];
        EdgeContact c;
        // Puts the contact at the middle of both edges; each pair of weights adds up to 1.
        c.WeightA = c.WeightB = 0.5;
        c.TargetWeightA = c.TargetWeightB = 0.5;
        c.TargetElem = upper;
        c.TargetFace = edge->SpringA->TargetFace;
        c.TargetNodeA = bottom.Nodes[faceNodeA];
        c.TargetNodeB = bottom.Nodes[faceNodeB];
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int k = 0; k < 9; ++k) c.Frame[k] = identity[k];
        edge->EdgeContacts.push_back(c);
        // The reference holds only until the next contact is added to this edge.
        return edge->EdgeContacts.back();
    }
    EdgeSpring* edge = nullptr;
    BlockElement* upper = nullptr;
};

TEST_F(EdgeContacts, NothingWithoutEdgeSprings) {
    EdgeSpringArray.clear();
    CalEdgeSpringForce();
    for (BlockNode* n : Node_Vector) EXPECT_EQ(n->InternalForce()[2], 0.0);
}

TEST_F(EdgeContacts, BrittleTensionBreaksBothEndSprings) {
    Add_Contact(0, 1);
    edge->SpringB->BrokenTypeNow = 2;                            // already failed in shear: keeps its state
    for (BlockNode* n : Group_Nodes(1)) n->DeltDisp()[2] = 1.0;  // pulled apart (local n = +z here)
    CalEdgeSpringForce();
    EXPECT_EQ(edge->SpringA->Tension, 0.0);
    EXPECT_EQ(edge->SpringB->Cohesion, 0.0);
    EXPECT_EQ(edge->SpringA->BrokenTypeNow, 1);
    EXPECT_EQ(edge->SpringB->BrokenTypeNow, 2);
    for (double f : edge->EdgeContacts[0].Force) EXPECT_EQ(f, 0.0);
}

TEST_F(EdgeContacts, RenewalRemovesContactsOfSpringsInFaceContact) {
    Add_Contact(0, 1);
    // With renewal on, an edge contact is dropped when its end springs already carry a face
    // contact.
    If_Renew_Contact = 1;
    CalEdgeSpringForce();  // both end springs are bound to the upper block
    EXPECT_TRUE(edge->EdgeContacts.empty());
}

}  // namespace
