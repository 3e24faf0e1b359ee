#include "kernel/contacts/interfaces.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/joint_model.h"
#include "kernel/core/clear_all.h"
#include "kernel/document_selection.h"
#include "kernel/setup/block_materials.h"
#include "kernel/setup/mesh_import.h"
#include "kernel/setup/model_assignment.h"

namespace {

using Interfaces = JointModel;

int Active_Springs() {
    int n = 0;
    for (ContactSpring* s = Spring_List.first; s; s = s->Next) n += s->Active == 1;
    return n;
}

// A 2 x 2 x 2 brick (27 nodes) in two groups split at x = 1, jointed between them: the 9 nodes
// of the plane are doubled (36 nodes) and the 4 faces on each side carry 4 springs each, all
// bound to the face opposite with weight 1 on the coincident node.
TEST_F(Interfaces, TwoGroupBrickJointedBetweenGroups) {
    Brick(2, 2, 2, 2, 2, 2);
    ASSERT_EQ(Total_Node_Num, 27);
    Group_Box(2, 1, 2, 0, 2, 0, 2);
    joint_face_3(1, 2);
    EXPECT_EQ(JointFacesMarked, 1);
    EXPECT_EQ(JointMeshUpdated, 0);
    Update_Mesh_After_Joint_Cutting();
    EXPECT_EQ(JointMeshUpdated, 1);
    EXPECT_EQ(Total_Node_Num, 36);
    EXPECT_EQ(Node_Vector.size(), 36u);
    EXPECT_EQ(Total_Spring_Num, 32);
    EXPECT_EQ(Count_Springs(), 32);
    EXPECT_EQ(Spring_Vector.size(), 32u);
    for (ContactSpring* s : Spring_Vector) {
        EXPECT_EQ(s->InContact, 1);
        EXPECT_EQ(s->Model, 1);
        EXPECT_EQ(s->Kn, -1.0);
        ASSERT_NE(s->TargetElem, nullptr);
        EXPECT_NE(s->TargetElem->Group, s->Elem->Group);
        double sum = 0.0;
        for (double w : s->Weights) sum += w;
        EXPECT_DOUBLE_EQ(sum, 1.0);
        EXPECT_NE(s->TargetElem->Nodes[0], s->Node);
    }
}

// Every face of every element marked: each of the 8 hexahedra owns its 8 nodes (64) and its
// 6 faces carry 4 springs each (192). Interior springs are bound, boundary springs are not and
// have lost their strength.
TEST_F(Interfaces, FullyJointedBrickOwnsItsNodes) {
    Brick(2, 2, 2, 2, 2, 2);
    Group_Box(2, 1, 2, 0, 2, 0, 2);
    joint_face_groupLU(1, 2);
    Update_Mesh_After_Joint_Cutting();
    EXPECT_EQ(Total_Node_Num, 64);
    EXPECT_EQ(Total_Spring_Num, 192);
    int bound = 0;
    for (ContactSpring* s : Spring_Vector) {
        bound += s->InContact == 1;
        if (s->InContact == 0) {
            EXPECT_EQ(s->Cohesion, 0.0);
            EXPECT_EQ(s->Tension, 0.0);
        }
    }
    EXPECT_EQ(bound, 12 * 2 * 4);  // 12 interior faces, seen from both sides
    // Siblings: a corner spring of a hexahedron with three joint faces has two siblings.
    for (ContactSpring* s : Spring_Vector) EXPECT_EQ(s->SiblingCount, 2);
}

// A second rebuild replaces the springs of the first; it never leaves two sets active.
TEST_F(Interfaces, SecondRebuildKeepsOneSetOfSprings) {
    Brick(2, 2, 2, 2, 2, 2);
    Group_Box(2, 1, 2, 0, 2, 0, 2);
    joint_face_3(1, 2);
    Update_Mesh_After_Joint_Cutting();
    Update_Mesh_After_Joint_Cutting();
    EXPECT_EQ(Total_Spring_Num, 32);
    EXPECT_EQ(Active_Springs(), 32);
    EXPECT_EQ(Spring_Vector.size(), 32u);
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        for (int32_t f = 0; f < e->TotalFace; ++f)
            for (int32_t k = 0; k < e->Faces[f].NodeCount; ++k)
                if (ContactSpring* s = e->Faces[f].Springs()[k]) {
                    EXPECT_EQ(s->Elem, e);
                }
}

TEST_F(Interfaces, RebuildWithoutMarksDoesNothing) {
    Brick(1, 1, 1, 1, 1, 1);
    host.ClearRecords();
    Update_Mesh_After_Joint_Cutting();
    EXPECT_EQ(JointMeshUpdated, 0);
    EXPECT_EQ(Total_Spring_Num, 0);
    EXPECT_TRUE(host.Messages().empty());
}

// Boundary marking splits no node; its springs sit on the mesh's own nodes.
// Pore and heat data set before the cut (switched on after the mesh): every split copy carries
// the data, reference temperature and pore pressure of the node it splits from, and the rebuild
// keeps those of the other nodes.
TEST_F(Interfaces, SplitNodesCarryTheDataOfTheirNode) {
    Brick(2, 2, 2, 2, 2, 2);
    Group_Box(2, 1, 2, 0, 2, 0, 2);
    ASSERT_EQ(SetGlobalValue("Config_PoreSeepage 1"), 0);
    ASSERT_EQ(SetGlobalValue("Config_Heat 1"), 0);
    auto key = [](const BlockNode* n) { return n->Coord0[0] * 100 + n->Coord0[1] * 10 + n->Coord0[2]; };
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        ASSERT_NE(n->PoreData, nullptr);
        ASSERT_NE(n->HeatData, nullptr);
        const double k = key(n);
        n->PoreData->Porosity = 0.3 + k * 1e-4;
        n->PoreData->KCoeff1 = 1e-10 * (1 + k);
        n->PoreData->IfFixPP = n->Coord0[0] == 0.0;
        n->HeatData->SpeciHeat = 800 + k;
        n->HeatData->Temp = 20 + k;
        n->Temp0 = 10 + k;
        n->PoreP() = 1e3 * k;
    }
    joint_face_3(1, 2);
    Update_Mesh_After_Joint_Cutting();
    ASSERT_EQ(Total_Node_Num, 36);
    for (const BlockNode* n = Node_List.first; n; n = n->Next) {
        const double k = key(n);
        ASSERT_NE(n->PoreData, nullptr);
        ASSERT_NE(n->HeatData, nullptr);
        EXPECT_EQ(n->PoreData->Porosity, 0.3 + k * 1e-4) << n->Id;
        EXPECT_EQ(n->PoreData->KCoeff1, 1e-10 * (1 + k)) << n->Id;
        EXPECT_EQ(n->PoreData->IfFixPP, n->Coord0[0] == 0.0 ? 1 : 0) << n->Id;
        EXPECT_EQ(n->HeatData->SpeciHeat, 800 + k) << n->Id;
        EXPECT_EQ(n->HeatData->Temp, 20 + k) << n->Id;
        EXPECT_EQ(n->Temp0, 10 + k) << n->Id;
        EXPECT_EQ(n->PoreP(), 1e3 * k) << n->Id;
    }
    // Switched off, the records go.
    ASSERT_EQ(SetGlobalValue("Config_Heat 0"), 0);
    for (const BlockNode* n = Node_List.first; n; n = n->Next) EXPECT_EQ(n->HeatData, nullptr);
}

TEST_F(Interfaces, BoundaryMarkingSplitsNoNode) {
    Brick(2, 1, 1, 2, 1, 1);
    joint_face_boundary_1(1);
    Update_Mesh_After_Joint_Cutting();
    EXPECT_EQ(Total_Node_Num, 12);
    EXPECT_EQ(Total_Spring_Num, 10 * 4);  // 5 boundary faces per element
}

struct PairCase {
    int g1, g2;
    int marked;  // marked faces of a 2 x 1 x 1 brick, element 1 in group 1, element 2 in group 2
};

class PairRule : public Interfaces, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairRule, MarksTheFacesOfTheRule) {
    Brick(2, 1, 1, 2, 1, 1);
    Group_Box(2, 1, 2, 0, 1, 0, 1);
    joint_face_3(GetParam().g1, GetParam().g2);
    int marked = 0;
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        for (int32_t f = 0; f < e->TotalFace; ++f) marked += e->Faces[f].IfFree;
    EXPECT_EQ(marked, GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(Groups, PairRule,
                         ::testing::Values(PairCase{1, 2, 2},     // the shared face, both sides
                                           PairCase{1, 1, 6},     // every face of group 1
                                           PairCase{1, 0, 5},     // boundary faces of group 1
                                           PairCase{-1, -1, 2},   // between different groups
                                           PairCase{0, 0, 10},    // same group: none shared; all boundary
                                           PairCase{2, -1, 2}));  // touching group 2

// From inside the first cube along +x the walk marks the face whose first edge runs along x
// (y = 0 of cube 1), continues from that edge's end along the same direction into cube 2 (its
// y = 0 face) and marks nothing else.
TEST_F(Interfaces, LineFitWalksAlongTheFaceEdges) {
    Brick(2, 1, 1, 2, 1, 1);
    double p[3] = {0.5, 0.5, 0.5}, q[3] = {2.5, 0.5, 0.5};
    joint_face_line_fit(p, q);
    int marked = 0;
    for (BlockElement* e = Elem_List.first; e; e = e->Next)
        for (int32_t f = 0; f < e->TotalFace; ++f) {
            const ElemFace& face = e->Faces[f];
            const bool onWalk =
                std::fabs(face.Centroid()[1]) < 1e-9 && std::fabs(face.Centroid()[2] - 0.5) < 1e-9;
            EXPECT_EQ(face.IfFree, onWalk ? 1 : 0) << "face centroid " << face.Centroid()[0] << " "
                                                   << face.Centroid()[1] << " " << face.Centroid()[2];
            marked += face.IfFree;
        }
    EXPECT_EQ(marked, 2);
}

TEST_F(Interfaces, NormalAndBoxTestsAreStrict) {
    Brick(1, 1, 1, 1, 1, 1);
    double n[3] = {0, 0, 2};
    joint_face_1(n);
    int marked = 0;
    BlockElement* e = Elem_List.first;
    for (int32_t f = 0; f < e->TotalFace; ++f) marked += e->Faces[f].IfFree;
    EXPECT_EQ(marked, 2);
    EXPECT_DOUBLE_EQ(n[2], 1.0);  // normalised in place
    // A centroid on a bound of joint_face_5 is not inside; bounds in either order.
    joint_face_5(1.0, 0.0, 0.0, 1.0, 0.0, 0.5);
    marked = 0;
    for (int32_t f = 0; f < e->TotalFace; ++f) marked += e->Faces[f].IfFree;
    EXPECT_EQ(marked, 2);
}

TEST_F(Interfaces, SelectionMarksFacesAndRefusesOtherTypes) {
    Brick(1, 1, 1, 1, 1, 1);
    testmesh::TestSelection::Set(Selection_Elements, {{0, 0}});
    EXPECT_EQ(joint_face_sel(), -1);
    EXPECT_EQ(Last_Message(), "Only face type is allowed for creating interface, please check!");
    EXPECT_EQ(JointFacesMarked, 0);
    testmesh::TestSelection::Set(Selection_Faces, {{0, 0}, {0, 9}, {5, 0}});
    EXPECT_EQ(joint_face_sel(), 0);  // entries beyond the element or its faces are skipped
    EXPECT_EQ(Elem_List.first->Faces[0].IfFree, 1);
    EXPECT_EQ(JointFacesMarked, 1);
    testmesh::TestSelection::Unbind();
}

// Two hexahedra along x with their bottom and top faces marked: the first takes copies of the
// four nodes it shares with the second, so the faces between them (no joint faces) hold
// distinct coincident nodes. Each merge joins them again, the copies surviving, and frees the
// four old nodes; the pointer vectors then hold no freed node.
class NodeMerge : public JointModel, public ::testing::WithParamInterface<bool> {};

TEST_P(NodeMerge, JoinsTheCopiesAcrossFacesThatAreNoJointFaces) {
    Brick(2, 1, 1, 2, 1, 1);
    double up[3] = {0, 0, 1};
    joint_face_1(up);
    ASSERT_EQ(Total_Node_Num, 16);
    BlockElement* A = Elem_List.first;
    BlockElement* B = A->Next;
    auto shared = [&] {
        int n = 0;
        for (int32_t i = 0; i < A->TotalVertex; ++i)
            for (int32_t j = 0; j < B->TotalVertex; ++j) n += A->Nodes[i] == B->Nodes[j];
        return n;
    };
    ASSERT_EQ(shared(), 0);
    if (GetParam())
        Merge_Group_Nodes_By_Faces(1, 1, 1e-6);
    else
        Merge_Group_Nodes_By_Cells(1, 1, 1e-6);
    EXPECT_EQ(shared(), 4);
    int listed = 0;
    for (const BlockNode* n = Node_List.first; n; n = n->Next) ++listed;
    EXPECT_EQ(listed, 12);
    for (int32_t i = 0; i < B->TotalVertex; ++i)
        if (B->Nodes[i]->Coord0[0] == 1.0) {
            EXPECT_GT(B->Nodes[i]->Id, InitNodeCount);  // the copy was kept
            EXPECT_EQ(B->Nodes[i]->NeighborElemCount(), 2);
        }
    EXPECT_EQ(Node_Vector.size(), 12u);
    // Another pair of groups joins nothing.
    Merge_Group_Nodes_By_Faces(1, 2, 1e-6);
    EXPECT_EQ(shared(), 4);
}

INSTANTIATE_TEST_SUITE_P(ByCellsAndByFaces, NodeMerge, ::testing::Values(false, true));

TEST_F(Interfaces, ClearAllFreesSpringsAndFlags) {
    Brick(2, 2, 2, 2, 2, 2);
    Group_Box(2, 1, 2, 0, 2, 0, 2);
    joint_face_3(1, 2);
    Update_Mesh_After_Joint_Cutting();
    delete_all_dynamic_memory();
    EXPECT_EQ(Total_Spring_Num, 0);
    EXPECT_EQ(Spring_List.first, nullptr);
    EXPECT_TRUE(Spring_Vector.empty());
    EXPECT_EQ(JointFacesMarked, 0);
    EXPECT_EQ(JointMeshUpdated, 0);
}

}  // namespace

// Materials set before the interfaces: the rebuild resets the node state, and the doubled nodes
// take back the mass and stiffness shares of the materials their elements hold, so the model
// weighs what its elements weigh.
TEST_F(Interfaces, RebuildKeepsTheMassOfMaterialsSetBefore) {
    Brick(2, 2, 2, 2, 2, 2);
    Group_Box(2, 1, 2, 0, 2, 0, 2);
    model_1(1);
    prop_1(2500.0, 1e9, 0.25, 0, 0, 0, 0, 1);
    prop_1(2500.0, 1e9, 0.25, 0, 0, 0, 0, 2);
    joint_face_3(1, 2);
    Update_Mesh_After_Joint_Cutting();
    ASSERT_EQ(Total_Node_Num, 36);
    double mass = 0.0;
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        EXPECT_GT(n->Mass(), 0.0);
        EXPECT_GT(n->VMass(), 0.0);
        mass += n->Mass();
    }
    EXPECT_NEAR(mass, 2500.0 * 8.0, 1e-9 * 2500.0 * 8.0);  // 2 x 2 x 2 m of density 2500
    // Writing the same material again changes nothing.
    prop_1(2500.0, 1e9, 0.25, 0, 0, 0, 0, 1);
    double again = 0.0;
    for (BlockNode* n = Node_List.first; n; n = n->Next) again += n->Mass();
    EXPECT_NEAR(again, mass, 1e-9 * mass);
}
