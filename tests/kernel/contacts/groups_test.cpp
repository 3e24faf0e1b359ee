/*
 * Checks the operations that assign group numbers or rigid marks to the elements of small
 * generated bricks. Each test builds a brick whose elements start in group 1, applies one
 * operation, then walks the element list from its head to see which elements changed. Expected
 * results rest on centroid or node positions, so brick sizes and plane origins are chosen
 * together. Refused calls must return -1, leave a message and change no group.
 */
#include "kernel/contacts/groups.h"

#include <gtest/gtest.h>

#include <set>

#include "kernel/contacts/joint_model.h"
#include "kernel/core/modules.h"
#include "kernel/core/named_tables.h"
#include "kernel/document_selection.h"

namespace {

using Groups = JointModel;

TEST_F(Groups, CharacteristicLengthOfUnitCube) {
    Brick(1, 1, 1, 1, 1, 1);
    EXPECT_NEAR(Elem_Characteristic_Length(Elem_List.first), 1.0, 1e-12);
    Group_1(4, 0.99, 1.01);
    EXPECT_EQ(Elem_List.first->Group, 4);
}

TEST_F(Groups, PlaneSideIncludesTheOriginPlaneOnlyAbove) {
    Brick(2, 1, 1, 2, 1, 1);  // centroids at x = 0.5 and 1.5
    double n[3] = {2, 0, 0};
    const double o[3] = {0.5, 0.5, 0.5};  // the first centroid itself: never chosen
    // With 1 the side the normal points to is taken: the second centroid gives 2 * (1.5 - 0.5) =
    // 2, the first gives 0.
    Group_4(3, n, o, 1);
    EXPECT_EQ(Elem_List.first->Group, 1);
    EXPECT_EQ(Elem_List.first->Next->Group, 3);
    const double o2[3] = {0.5, 0.0, 0.0};
    Group_4(5, n, o2, 0);
    EXPECT_EQ(Elem_List.first->Group, 1);  // on the plane: s = 0, not below
}

TEST_F(Groups, PlaneCutThroughSharedFaceChoosesBothNeighbours) {
    Brick(2, 1, 1, 2, 1, 1);
    // The plane x = 1 holds the four shared nodes, which count on both sides, so each cube has
    // nodes above and below although the plane enters neither.
    const double n[3] = {1, 0, 0}, o[3] = {1.0, 0.3, 0.3};
    Group_7(6, n, o, 1, 1);
    EXPECT_EQ(Elem_List.first->Group, 6);
    EXPECT_EQ(Elem_List.first->Next->Group, 6);
}

TEST_F(Groups, PlaneCutCountsANodeAtTheOriginOnNeitherSide) {
    Brick(1, 1, 1, 1, 1, 1);  // a corner node at the origin
    BlockElement* e = Elem_List.first;
    bool cornerAtOrigin = false;
    for (int32_t i = 0; i < e->TotalVertex; ++i) {
        const double* x = e->Nodes[i]->Coord();
        cornerAtOrigin = cornerAtOrigin || (x[0] == 0.0 && x[1] == 0.0 && x[2] == 0.0);
    }
    // The first case below means something only if a node lies exactly at the origin, so the test
    // stops here otherwise.
    ASSERT_TRUE(cornerAtOrigin);
    struct Case {
        double normal[3], origin[3];
        bool chosen;
    };
    const Case cases[] = {
        {{1, 1, 1}, {0, 0, 0}, false},   // the seven other nodes all lie above
        {{1, 0, 0}, {0, 0, 0}, true},    // three other nodes on the plane count on both sides
        {{1, 1, 1}, {1.5, 0, 0}, true},  // a plane through the cube
    };
    for (const Case& c : cases) {
        // A chosen element keeps group 6, so without this reset a later case that expects no
        // choice would see the earlier result.
        e->Group = 1;
        Group_7(6, c.normal, c.origin, 1, 1);
        EXPECT_EQ(e->Group, c.chosen ? 6 : 1) << c.normal[1] << " " << c.origin[0];
    }
}

int Group_Uploads = 0;
int Count_Group_Upload() {
    ++Group_Uploads;
    return 0;
}

TEST_F(Groups, TablePolygonGroupsCentroidsInsideAndRefusesAnUnknownName) {
    Brick(2, 1, 1, 2, 1, 1);  // centroids at x = 0.5 and 1.5
    // Four x, y, z points of the unit square at z = 0. The centroid at (0.5, 0.5, 0.5) counts as
    // inside although it lies off that plane.
    const double square[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    ASSERT_EQ(Creat_Table(1, "left", 4, square), 0);
    auto saved = kelmor::Kernel_Modules().GetHook<kelmor::Hook::Set_Group_To_Host>();
    // Only EXPECT checks follow the swap, and they do not return early on failure, so the saved
    // hook is put back at the end in either case.
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::Set_Group_To_Host>(&Count_Group_Upload);
    Group_Uploads = 0;
    EXPECT_EQ(Group_6(4, "left"), 0);
    EXPECT_EQ(Elem_List.first->Group, 4);
    EXPECT_EQ(Elem_List.first->Next->Group, 1);
    EXPECT_EQ(Group_Uploads, 1);
    // Names are matched with case. The refusal comes before any group changes, and the upload
    // count stays at 1.
    EXPECT_EQ(Group_6(5, "Left"), -1);
    EXPECT_EQ(Last_Message(), "Table name error. Couldn't find table with the name \"Left\". \n");
    EXPECT_EQ(Elem_List.first->Group, 4);
    EXPECT_EQ(Elem_List.first->Next->Group, 1);
    EXPECT_EQ(Group_Uploads, 1);
    kelmor::Kernel_Modules().ReplaceHookForTest<kelmor::Hook::Set_Group_To_Host>(saved);
}

TEST_F(Groups, PatternedGroupingGivesEachCornerItsElement) {
    Brick(2, 2, 1, 2, 2, 1);
    random_block_group_cell_ball(1);
    std::set<int32_t> groups;
    for (BlockElement* e = Elem_List.first; e; e = e->Next) groups.insert(e->Group);
    // Four distinct numbers for four elements mean one group each; the smallest is 2, so none
    // stays in the starting group 1.
    EXPECT_EQ(groups.size(), 4u);
    EXPECT_EQ(*groups.begin(), 2);
}

TEST_F(Groups, FractionsSplitMainGroup) {
    Brick(4, 4, 1, 4, 4, 1);
    const double fractions[2] = {0.5, 0.5};
    random_block_group_1(2, fractions, 1);
    // Which element gets which group is random, so only membership is checked: both new groups
    // follow main group 1, and no element remains in it.
    for (BlockElement* e = Elem_List.first; e; e = e->Next) EXPECT_TRUE(e->Group == 2 || e->Group == 3);
}

TEST_F(Groups, RigidSettersMarkElementsAndNodes) {
    Brick(2, 1, 1, 2, 1, 1);
    const double xr[2] = {0, 1}, yr[2] = {0, 1}, zr[2] = {0, 1};
    Stiff_Wall_2(xr, yr, zr);
    BlockElement* e = Elem_List.first;
    EXPECT_EQ(e->IfRigid, 1);
    // The second centroid, at x = 1.5, is outside the box, so this element stays deformable even
    // though the four nodes it shares with the first are now rigid.
    EXPECT_EQ(e->Next->IfRigid, 0);
    for (int32_t i = 0; i < e->TotalVertex; ++i) EXPECT_EQ(e->Nodes[i]->IfRigid(), 1);
    UnStiff_Wall_1(1);
    EXPECT_EQ(e->IfRigid, 0);
    EXPECT_EQ(e->Nodes[0]->IfRigid(), 0);
}

TEST_F(Groups, SelectionOfUnknownKindIsRefused) {
    Brick(1, 1, 1, 1, 1, 1);
    testmesh::TestSelection::Set(7, {{0, 0}});
    EXPECT_EQ(Group_By_Sel(9), -1);
    EXPECT_EQ(Last_Message(), "No such selection type, please check!");
    EXPECT_EQ(Elem_List.first->Group, 1);
    testmesh::TestSelection::Unbind();
}

}  // namespace
