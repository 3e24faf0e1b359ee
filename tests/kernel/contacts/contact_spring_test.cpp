/*
 * Checks how contact springs are made on element faces, linked to each other, deleted and
 * restored, on two unit cubes. Springs come about in two ways: CreateSpringsOnFreeFaces serves
 * faces already marked as joint and leaves the properties unset, while BreakElementFace opens a
 * face at run time, derives its stiffness and logs it for RestoreBrokenFaces. Both fill the face
 * slots, the global spring list and, on request, the edge springs. Spring_Vector is a second view
 * of the list, and the tests check that it keeps in step.
 */
#include "kernel/contacts/contact_spring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "kernel/contacts/contact_search.h"
#include "kernel/contacts/joint_model.h"
#include "kernel/core/vector_math.h"

namespace {

class Springs : public JointModel {
protected:
    void SetUp() override {
        JointModel::SetUp();
        Brick(2, 1, 1, 2, 1, 1);  // two unit cubes side by side
        // e1 is the cube at lower x, so its +x face is the one toward e2; the tests pick faces on
        // that basis.
        e1 = Elem_List.first;
        e2 = e1->Next;
        // Must come before a face is broken, since the stiffness of its springs is derived from
        // the elements' moduli.
        Elastic_Blocks(1e9, 0.25, 2000);
    }
    // Finds a face by its normal, the third row of the face frame: nx is the wanted component, +1
    // or -1, along the given axis. Returns -1 if no face matches, which cannot happen for an
    // axis-aligned cube and these values.
    static int Face_Toward(const BlockElement* e, double nx, int axis = 0) {
        for (int32_t f = 0; f < e->TotalFace; ++f)
            if (std::fabs(e->Faces[f].Frame()[2][axis] - nx) < 1e-9) return f;
        return -1;
    }
    BlockElement* e1 = nullptr;
    BlockElement* e2 = nullptr;
};

TEST_F(Springs, JointQuadFaceGetsFourUnsetSpringsAndClosedEdgeLoop) {
    If_Cal_EE_Contact = 1;
    Config_JSSDM = 1;
    const int f = Face_Toward(e1, -1.0);
    e1->Faces[f].IfFree = 1;
    CreateSpringsOnFreeFaces();
    ASSERT_EQ(Total_Spring_Num, 4);
    EXPECT_EQ(Spring_List.first->Prev, nullptr);
    ASSERT_EQ(EdgeSpringArray.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        ContactSpring* s = e1->Faces[f].Springs()[k];
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Id, k + 1);
        EXPECT_EQ(s->Model, 1);
        // -1 marks a property that no material has set yet, unlike the springs of a broken face,
        // which start with a stiffness.
        EXPECT_EQ(s->Kn, -1.0);
        EXPECT_EQ(s->Friction, -1.0);
        EXPECT_EQ(s->InContact, 0);
        EXPECT_EQ(s->Node, e1->Nodes[e1->Faces[f].Nodes[k]]);
        // The spring points at the face's own entry and holds no copy, so a later change of the
        // area reaches it.
        EXPECT_EQ(s->NodeArea, &e1->Faces[f].NodeArea()[k]);
        EXPECT_EQ(s->RdFacetNext, 1);
        EXPECT_EQ(s->RdFace, -1);
        ASSERT_TRUE(s->Jssdm);
        EXPECT_EQ(s->Jssdm->CurveType, 1);
        EXPECT_EQ(s->Jssdm->RefLength, 0.01);
        EXPECT_EQ(s->Jssdm->NormalOnset, 0.0001);
        EXPECT_EQ(s->Jssdm->Scale, 3.0);
        EXPECT_EQ(EdgeSpringArray[k].SpringA, s);
        // The modulo closes the loop: edges join springs 0-1, 1-2, 2-3 and 3-0.
        EXPECT_EQ(EdgeSpringArray[k].SpringB, e1->Faces[f].Springs()[(k + 1) % 4]);
    }
}

// The broken face brings springs 1 to 4 and four edge springs. The creation call then makes new
// springs for both joint faces, so the old edge springs have to go: the result is 2 x 4 = 8, not 4
// + 8 = 12, and none may point to a replaced spring.
TEST_F(Springs, EachCreationCallRebuildsEdgeSpringsFromTheFirst) {
    If_Cal_EE_Contact = 1;
    BreakElementFace(e1, Face_Toward(e1, 1.0));  // run-time edge springs of an earlier face
    ASSERT_EQ(EdgeSpringArray.size(), 4u);
    const int f = Face_Toward(e1, -1.0);
    e1->Faces[f].IfFree = 1;
    CreateSpringsOnFreeFaces();
    // Both joint faces of e1, once each, on the springs now in the face slots.
    ASSERT_EQ(EdgeSpringArray.size(), 8u);
    for (const EdgeSpring& edge : EdgeSpringArray) {
        const ElemFace& face = e1->Faces[edge.SpringA->Face];
        EXPECT_GT(edge.SpringA->Id, 4);  // made by this call
        bool inSlot = false;
        for (int k = 0; k < face.NodeCount; ++k) inSlot = inSlot || face.Springs()[k] == edge.SpringA;
        EXPECT_TRUE(inSlot);
    }
}

TEST_F(Springs, IneligibleElementsGetNoSprings) {
    // Every face is marked as joint, so only the elements themselves, one rigid and one with model
    // 0, can be the reason that no spring is made.
    for (int32_t f = 0; f < e1->TotalFace; ++f) e1->Faces[f].IfFree = e2->Faces[f].IfFree = 1;
    e1->IfRigid = 1;
    e2->Model = 0;
    CreateSpringsOnFreeFaces();
    EXPECT_EQ(Total_Spring_Num, 0);
    EXPECT_EQ(Spring_List.first, nullptr);
}

TEST_F(Springs, BrokenFaceStiffnessFromModuli) {
    const int f = Face_Toward(e1, 1.0);
    BlockNode* n = e1->Nodes[e1->Faces[f].Nodes[0]];
    // Taken before the break, because the new spring adds its normal stiffness to the virtual mass
    // of its node.
    const double before = n->VMass();
    BreakElementFace(e1, f);
    ASSERT_EQ(Total_Spring_Num, 4);
    ContactSpring* s = e1->Faces[f].Springs()[0];
    // In a unit cube 0.5 is the distance from the centroid to a face.
    const double h = 0.5, A = e1->Faces[f].NodeArea()[0];
    EXPECT_NEAR(s->Kn, 5.0 * e1->Bulk * A / h, 1e-6 * s->Kn);
    EXPECT_NEAR(s->Ks, 5.0 * e1->Shear * A / h, 1e-6 * s->Ks);
    EXPECT_NEAR(n->VMass() - before, s->Kn, 1e-9 * s->Kn);
    EXPECT_EQ(s->Model, 2);
    EXPECT_EQ(s->Cohesion, 0.0);
    EXPECT_EQ(e1->Faces[f].IfBroken, 1);
    ASSERT_EQ(BrokenFaceElems.size(), 1u);
    // The log keeps the element as Id - 1, counted from 0, and the face index at the same position
    // of a parallel list.
    EXPECT_EQ(BrokenFaceElems[0], e1->Id - 1);
    EXPECT_EQ(BrokenFaceIndices[0], f);
}

// Springs of different faces on the same node are siblings. The two faces share one edge with two
// nodes, and each node carries one spring per face, which makes 2 x 2 = 4.
TEST_F(Springs, SecondBrokenFaceLinksCornerSiblingsOnce) {
    BreakElementFace(e1, Face_Toward(e1, 1.0));
    BreakElementFace(e1, Face_Toward(e1, 1.0, 1));  // shares an edge with the first
    int withSiblings = 0;
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) {
        std::set<ContactSpring*> seen;
        for (int k = 0; k < s->SiblingCount; ++k) {
            // The insertion fails on a repeated pointer, so this catches a sibling that was linked
            // twice.
            EXPECT_TRUE(seen.insert(s->Siblings[k]).second);
            EXPECT_EQ(s->Siblings[k]->Node, s->Node);
        }
        withSiblings += s->SiblingCount > 0;
    }
    EXPECT_EQ(withSiblings, 4);  // the two springs at each end of the shared edge
}

TEST_F(Springs, DeletedSpringsLeaveNoSiblingOrEdgeReference) {
    If_Cal_EE_Contact = 1;
    const int a = Face_Toward(e1, 1.0), b = Face_Toward(e1, 1.0, 1);  // sharing an edge
    BreakElementFace(e1, a);
    BreakElementFace(e1, b);
    // Fills the vector with all eight springs first, so that the count of 4 below shows deletion
    // taking them out.
    Rebuild_Spring_Vector();
    ASSERT_EQ(EdgeSpringArray.size(), 8u);
    std::set<ContactSpring*> gone;
    for (int k = 0; k < e1->Faces[a].NodeCount; ++k) {
        // Kept for comparing addresses only; after the deletion these pointers must not be
        // followed.
        gone.insert(e1->Faces[a].Springs()[k]);
        Spring_Delete(e1->Faces[a].Springs()[k]);
        e1->Faces[a].Mut().Springs[k] = nullptr;
    }
    EXPECT_EQ(Total_Spring_Num, 4);
    EXPECT_EQ(Spring_Vector.size(), 4u);
    ASSERT_EQ(EdgeSpringArray.size(), 4u);  // the edges of face b only
    for (const EdgeSpring& edge : EdgeSpringArray) {
        EXPECT_EQ(gone.count(edge.SpringA), 0u);
        EXPECT_EQ(gone.count(edge.SpringB), 0u);
    }
    for (int k = 0; k < e1->Faces[b].NodeCount; ++k) {
        const ContactSpring* s = e1->Faces[b].Springs()[k];
        EXPECT_EQ(s->SiblingCount, 0);
        // The slots beyond the count must be null as well, so no stale pointer is left behind.
        for (const ContactSpring* p : s->Siblings) EXPECT_EQ(p, nullptr);
    }
}

// Switch 0 opens faces toward a null neighbour, switch 1 those on the model boundary. With both
// cubes active and switch 1 off nothing is opened. At the end e1 has springs on all six faces, 6 x
// 4 = 24, and the null element e2 has none.
TEST_F(Springs, AutoCreateBreaksTowardNullNeighbourAndBoundaryOnRequest) {
    Rebuild_Spring_Vector();
    If_Auto_Create_Contact[0] = 1;
    If_Auto_Create_Contact[1] = 0;
    AutoCreateFaceContacts();
    EXPECT_EQ(Total_Spring_Num, 0);
    e2->Model = 0;
    AutoCreateFaceContacts();
    EXPECT_EQ(Total_Spring_Num, 4);  // the face toward the nulled neighbour
    EXPECT_EQ(e1->Faces[Face_Toward(e1, 1.0)].IfFree, 1);
    EXPECT_EQ(Spring_Vector.size(), 4u);
    If_Auto_Create_Contact[1] = 1;
    AutoCreateFaceContacts();
    EXPECT_EQ(Total_Spring_Num, 24);  // and its five boundary faces
    EXPECT_EQ(Spring_Vector.size(), 24u);
}

TEST_F(Springs, RestoreRecreatesBrokenFacesInOrderAndSkipsJointFaces) {
    BreakElementFace(e1, 2);
    BreakElementFace(e2, 4);
    // Copies, because the global lists are filled again below as if read from a recorded run.
    const std::vector<int32_t> elems = BrokenFaceElems, faces = BrokenFaceIndices;
    RestoreBrokenFaces();  // all already joint: nothing new
    EXPECT_EQ(Total_Spring_Num, 8);
    EXPECT_EQ(Spring_Vector.size(), 8u);
    // A fresh model with the log of the recorded run.
    Free_All_Springs();
    for (BlockElement* e : {e1, e2})
        for (int32_t f = 0; f < e->TotalFace; ++f) e->Faces[f].IfFree = 0;
    BrokenFaceElems = elems;
    BrokenFaceIndices = faces;
    BrokenFaceElems.push_back(99);  // names no element: skipped
    BrokenFaceIndices.push_back(0);
    RestoreBrokenFaces();
    EXPECT_EQ(Total_Spring_Num, 8);
    // Faces are restored in log order, which fixes the numbering: 1 to 4 on the face of e1, then 5
    // to 8 on that of e2.
    EXPECT_EQ(e1->Faces[2].Springs()[0]->Id, 1);
    EXPECT_EQ(e2->Faces[4].Springs()[0]->Id, 5);
}

TEST_F(Springs, UnboundSpringLosesStrengthAndBoundOneGetsWeights) {
    joint_face_3(1, 1);
    Update_Mesh_After_Joint_Cutting();
    // The shared face of the two cubes: topological binding, weight 1 on the coincident node.
    int bound = 0;
    for (ContactSpring* s : Spring_Vector) {
        if (s->InContact != 1) {
            // A spring that finds no target has nothing to be bonded to, so its strength is taken
            // away.
            EXPECT_EQ(s->Cohesion, 0.0);
            EXPECT_EQ(s->Tension, 0.0);
            continue;
        }
        ++bound;
        const ElemFace& tf = s->TargetElem->Faces[s->TargetFace];
        for (int k = 0; k < tf.NodeCount; ++k) {
            const bool same = Distance3(s->TargetElem->Nodes[tf.Nodes[k]]->Coord0, s->Node->Coord0) < 1e-5;
            EXPECT_EQ(s->Weights[k], same ? 1.0 : 0.0);
        }
    }
    // Four springs on each side of the shared face, each bound to the other cube.
    EXPECT_EQ(bound, 8);
}

}  // namespace
