#include "kernel/contacts/contact_force_step.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/contacts/contact_search.h"
#include "kernel/contacts/joint_model.h"

namespace {

class ForceStep : public JointModel {
protected:
    void SetUp() override {
        JointModel::SetUp();
        Stacked_Pair(1, JointMaterial{1e10, 1e10, 30.0, 1e5, 1e5});
        lower = Elem_List.first;
        upper = lower->Next;
    }
    BlockElement* lower = nullptr;
    BlockElement* upper = nullptr;
};

// Equal and opposite: the own node takes -F, the target nodes +w F.
TEST_F(ForceStep, SpringForcesActOnBothSidesAndSumToZero) {
    for (BlockNode* n : Group_Nodes(2)) n->DeltDisp[2] = -1e-6;  // closing
    CalContactForceKernel();
    double total[3] = {0, 0, 0}, upperZ = 0.0;
    for (BlockNode* n : Node_Vector)
        for (int k = 0; k < 3; ++k) total[k] += n->InternalForce[k];
    for (BlockNode* n : Group_Nodes(2)) upperZ -= n->InternalForce[2];  // -ForceSum is the applied force
    for (double t : total) EXPECT_NEAR(t, 0.0, 1e-6);
    // 8 springs of 1e10 x 0.25 x 0.5 each, closed by 1e-6: the upper block is pushed up.
    EXPECT_NEAR(upperZ, 8 * 1.25e9 * 1e-6, 1e-3);
}

TEST_F(ForceStep, NulledTargetEndsContactExceptHydroSupport) {
    ContactSpring* hydro = nullptr;
    for (ContactSpring* s : Spring_Vector)
        if (s->Elem == lower) {
            s->Model = 20;
            hydro = s;
            break;
        }
    upper->Model = 0;
    CalContactForceKernel();
    for (ContactSpring* s : Spring_Vector) {
        if (s == hydro) {
            EXPECT_EQ(s->InContact, 1);
        } else if (s->Elem == lower) {
            EXPECT_EQ(s->InContact, 0);
        }
        EXPECT_EQ(s->Force[2], 0.0);
        EXPECT_EQ(s->NormalDisp, 0.0);
    }
}

TEST_F(ForceStep, SiblingsWithEqualNormalsBothKeepTheirContact) {
    ContactSpring* a = Spring_Vector[0];
    ContactSpring* b = Spring_Vector[1];
    a->SiblingCount = b->SiblingCount = 1;
    a->Siblings[0] = b;
    b->Siblings[0] = a;
    b->TargetElem = a->TargetElem;
    b->TargetFace = a->TargetFace;
    DropSiblingContacts();
    EXPECT_EQ(a->InContact, 1);
    EXPECT_EQ(b->InContact, 1);
}

TEST_F(ForceStep, IntactSpringIsNeverReleasedFailedOneIsAfterHalfTolerance) {
    ContactSpring* s = nullptr;
    for (ContactSpring* c : Spring_Vector)
        if (c->Elem == upper) s = c;
    ASSERT_NE(s, nullptr);
    s->Node->Displace[0] = 1.0;  // slid far
    ReleaseSeparatedSpringContacts();
    EXPECT_EQ(s->InContact, 1);
    s->BrokenTypeNow = 2;
    s->Cohesion = 0.0;
    s->Node->Displace[0] = 0.4 * Contact_Detect_Tol;
    ReleaseSeparatedSpringContacts();
    EXPECT_EQ(s->InContact, 1);
    s->Node->Displace[0] = 0.6 * Contact_Detect_Tol;
    ReleaseSeparatedSpringContacts();
    EXPECT_DOUBLE_EQ(s->RefRelDisp[0], 0.6 * Contact_Detect_Tol);
    EXPECT_EQ(s->InContact, 1);  // rebound at once to its previous target, which still faces it
    EXPECT_EQ(s->TargetElem, lower);
}

TEST_F(ForceStep, WaterPressurePushesOpenJointNodesIntoTheirElements) {
    SimpleFSI = 1;
    const double surface[3] = {0, 0, 3}, below[3] = {0, 0, -1};
    for (int k = 0; k < 3; ++k) {
        SimpleFSI_PointA[k] = surface[k];
        SimpleFSI_PointB[k] = below[k];
    }
    SimpleFSI_Dir[0] = SimpleFSI_Dir[1] = 0.0;
    SimpleFSI_Dir[2] = 1.0;
    for (ContactSpring* s : Spring_Vector) s->InContact = 0;
    CalJointWaterPressure();
    for (ContactSpring* s : Spring_Vector) EXPECT_EQ(s->Cohesion, 0.0);
    // Depth 2 at the joint z = 1; p = 9800 h A along each face's outward normal, summed over
    // the face's nodes (area shares sum to the unit face area).
    double up = 0.0, down = 0.0;
    for (BlockNode* n : Group_Nodes(2))
        if (n->Coord0[2] < 1.5) up += n->InternalForce[2];
    for (BlockNode* n : Group_Nodes(1))
        if (n->Coord0[2] > 0.5) down += n->InternalForce[2];
    EXPECT_NEAR(up, -9800.0 * 2.0 * 1.0, 1e-6);  // own normal of the upper block's face is -z
    EXPECT_NEAR(down, 9800.0 * 2.0 * 1.0, 1e-6);
}

}  // namespace
