// Fixity commands beyond their region tests: component bookkeeping, group interfaces, the
// selection variant and the automatic bottom and lateral boundaries.
#include "kernel/conditions/velocity_fixity.h"

#include <gtest/gtest.h>

#include "../core/kernel_fixture.h"
#include "condition_mesh.h"
#include "kernel/blocks/contact_spring.h"

namespace {

using testmesh::MeshBuilder;
using testmesh::TestSelection;

// Every test gets its own empty kernel, message record and mesh builder. The mesh must be built
// and passed to Finish_Elastic before any fixity command, since the tests read the results
// straight from the global Node_Vector and Elem_Vector.
class Fixity : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        // Anything recorded during setup is dropped here, so message counts and Last_Message
        // reflect only what the test itself triggers.
        host.ClearRecords();
    }
    // TestSelection is reached through static calls and is not owned by the fixture object, so it
    // is unbound here rather than left for the next test.
    void TearDown() override {
        TestSelection::Unbind();
        FreshKernel::TearDown();
    }
    // An empty record yields an empty string, so a missing refusal shows up as a text mismatch
    // instead of calling back() on an empty list.
    std::string Last_Message() const {
        const auto m = host.Messages();
        return m.empty() ? std::string() : m.back().text;
    }
    MeshBuilder mesh;
};

TEST_F(Fixity, LaterCallsOverwriteComponentWiseAndFreeKeepsTheValue) {
    testmesh::Hex_Grid(mesh, 1, 1, 1);
    testmesh::Finish_Elastic(mesh);
    // The range -1 to 2 along x encloses the whole unit cube, so node 0 can stand for all nodes.
    // The second call replaces the x value 0.5 by 0.0 and adds y, while z stays free because
    // neither call names it.
    fix("x", 0.5, "x", -1, 2);
    fix("xy", 0.0, "x", -1, 2);
    BlockNode* n = Node_Vector[0];
    EXPECT_EQ(n->IfFixVel()[0], 1);
    EXPECT_EQ(n->FixedVel()[0], 0.0);
    EXPECT_EQ(n->IfFixVel()[1], 1);
    EXPECT_EQ(n->IfFixVel()[2], 0);
    fix("zz", 0.7, "x", -1, 2);  // a repeated letter acts once
    free("y", "x", -1, 2);
    EXPECT_EQ(n->IfFixVel()[0], 1);
    EXPECT_EQ(n->IfFixVel()[1], 0);
    free("z", "x", -1, 2);
    EXPECT_EQ(n->IfFixVel()[2], 0);
    EXPECT_EQ(n->FixedVel()[2], 0.7) << "free leaves the fixed value";
}

TEST_F(Fixity, WrongDirectionLetterChangesNothing) {
    testmesh::Hex_Grid(mesh, 1, 1, 1);
    testmesh::Finish_Elastic(mesh);
    // The box holds every node and "x" alone would be valid, yet the loop below expects no flag at
    // all: one bad letter rejects the whole string, not just its own component.
    fix("xw", 1.0, "range", 'x', -1, 2, 'y', -1, 2, 'z', -1, 2);
    EXPECT_EQ(Last_Message(), "Only \"x\", \"y\", \"z\" or their combination is allowed.");
    fix("X", 1.0, 0, 0, 0, 1, 0, 0, 0, 5);
    for (BlockNode* n : Node_Vector)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(n->IfFixVel()[c], 0);
    // One message per refused call: the unknown letter w, then the capital X in the purely numeric
    // form of the command.
    EXPECT_EQ(host.Messages().size(), 2u);
}

TEST_F(Fixity, RegionAxisTextIsComparedExactly) {
    testmesh::Hex_Grid(mesh, 1, 1, 1);
    testmesh::Finish_Elastic(mesh);
    fix("x", 1.0, "X", 1, 1);
    EXPECT_EQ(Last_Message(), "位移约束的范围控制方向只能为字符串\"x\"、\"y\"、\"z\"!");
    // "xy" is accepted as a set of components but not as a region axis, which must be a single
    // letter. Fixing and freeing have separate refusal texts.
    free("x", "xy", 1, 1);
    EXPECT_EQ(Last_Message(), "位移解除约束的范围控制方向只能为字符串\"x\"、\"y\"、\"z\"!");
}

TEST_F(Fixity, GroupInterfaceFreeFacesAndOwnGroup) {
    // Three hexahedra along x, groups 1, 2, 2.
    testmesh::Hex_Grid(mesh, 3, 1, 1);
    testmesh::Finish_Elastic(mesh);
    Elem_Vector[0]->Group = 1;
    Elem_Vector[1]->Group = 2;
    Elem_Vector[2]->Group = 2;
    // Counts the nodes on the plane at x whose x component is fixed. The exact comparison works
    // because grid coordinates are whole numbers; a full plane of this 3 x 1 x 1 row has four
    // nodes.
    auto fixedX = [](double x) {
        int count = 0;
        for (BlockNode* n : Node_Vector)
            if (n->Coord0[0] == x && n->IfFixVel()[0] == 1) ++count;
        return count;
    };
    // Only the x flag is cleared, since every command in this test fixes x alone.
    auto reset = [] {
        for (BlockNode* n : Node_Vector) n->IfFixVel()[0] = 0;
    };
    // Elements 0 and 1 meet at x = 1, so exactly the four nodes there are fixed. The face at x = 2
    // lies inside group 2 and must not count as an interface.
    fix_by_group("x", 0.0, 1, 2);  // the face between groups 1 and 2
    EXPECT_EQ(fixedX(1), 4);
    EXPECT_EQ(fixedX(0) + fixedX(2) + fixedX(3), 0);
    reset();
    fix_by_group("x", 0.0, 2, 0);  // the free faces of group 2 reach every node of it
    EXPECT_EQ(fixedX(3), 4);
    EXPECT_EQ(fixedX(2), 4);  // via the free side faces of both elements
    EXPECT_EQ(fixedX(0), 0);
    reset();
    fix_by_group("x", 0.0, 2, 1);  // faces of group 2 against group 1
    EXPECT_EQ(fixedX(1), 4);
    EXPECT_EQ(fixedX(2) + fixedX(3), 0);
    reset();
    // Element 1 is the only member of group 2 that touches group 1. Without its model no face
    // remains to be fixed, although element 2 is still in the group.
    Elem_Vector[1]->Model = 0;  // elements without a model are skipped
    fix_by_group("x", 0.0, 2, 1);
    EXPECT_EQ(fixedX(1), 0);
}

TEST_F(Fixity, BySelectionPerAxisFlags) {
    testmesh::Hex_Grid(mesh, 2, 1, 1);
    testmesh::Finish_Elastic(mesh);
    // Flags and values start out non-zero so that a component that was released can be told from
    // one that was left alone.
    for (BlockNode* n : Node_Vector) {
        n->IfFixVel()[0] = n->IfFixVel()[1] = 1;
        n->FixedVel()[0] = 9.0;
    }
    // The list holds a repeated pair and one whose first number, 99, exceeds the 12 nodes; the
    // call must still return 0. Selection numbers start at 0 while mesh.node starts at 1, so the
    // pair 0, 0 means mesh.node(1).
    TestSelection::Set(Selection_Nodes, {{0, 0}, {0, 0}, {99, 0}, {0, 8}});
    // Flag -1 releases x, zeroes its fixed value and sets the velocity to 2.0; flag 0 leaves y as
    // it was; flag 1 fixes z at 3.0.
    EXPECT_EQ(FixBySel(-1, 0, 1, 2.0, 5.0, 3.0), 0);
    BlockNode* n = mesh.node(1);
    EXPECT_EQ(n->IfFixVel()[0], 0);
    EXPECT_EQ(n->FixedVel()[0], 0.0);
    EXPECT_EQ(n->Velocity()[0], 2.0);
    EXPECT_EQ(n->IfFixVel()[1], 1);  // flag 0: unchanged
    EXPECT_EQ(n->IfFixVel()[2], 1);
    EXPECT_EQ(n->FixedVel()[2], 3.0);
    EXPECT_EQ(mesh.node(2)->IfFixVel()[2], 0);

    TestSelection::Set(Selection_Elements, {{1, 0}});
    // A value no earlier call used marks the nodes this call reached: the eight corners of one
    // hexahedron. The face selection below does the same with 6.0 and expects four.
    EXPECT_EQ(FixBySel(0, 0, 1, 0, 0, 4.0), 0);
    int fixed = 0;
    for (BlockNode* m : Node_Vector) fixed += m->FixedVel()[2] == 4.0;
    EXPECT_EQ(fixed, 8);

    TestSelection::Set(Selection_Faces, {{0, 0}});
    EXPECT_EQ(FixBySel(0, 0, 1, 0, 0, 6.0), 0);
    fixed = 0;
    for (BlockNode* m : Node_Vector) fixed += m->FixedVel()[2] == 6.0;
    EXPECT_EQ(fixed, 4);

    TestSelection::Set(3, {{0, 0}});
    EXPECT_EQ(FixBySel(1, 1, 1, 0, 0, 0), -1);
    EXPECT_EQ(Last_Message(), "No such selection type, please check!");
    // The unknown type 3 is still set, yet the message is now about the absent selection, so
    // presence is checked before the type.
    TestSelection::Present() = false;
    EXPECT_EQ(FixBySel(1, 1, 1, 0, 0, 0), -1);
    EXPECT_EQ(Last_Message(), "There is no current selection set, please check!");
}

TEST_F(Fixity, AutoFixesBottomAndSidesOfABox) {
    testmesh::Hex_Grid(mesh, 2, 2, 2);  // nodes 0..2 on each axis
    testmesh::Finish_Elastic(mesh);
    testing::internal::CaptureStdout();
    ASSERT_EQ(FixAuto(0.001), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(host.Output().find("The bottom and surrounding boundaries are applied successfully!"),
              std::string::npos);
    // Side nodes get both x and y whichever way their side faces, and only bottom nodes get z. So
    // (0, 0, 0) has all three, (1, 1, 0) only z, and (1, 1, 2) on the top none.
    for (BlockNode* n : Node_Vector) {
        const double x = n->Coord0[0], y = n->Coord0[1], z = n->Coord0[2];
        const bool side = x == 0 || x == 2 || y == 0 || y == 2;
        const bool bottom = z == 0;
        EXPECT_EQ(n->IfFixVel()[0], side ? 1 : 0) << x << " " << y << " " << z;
        EXPECT_EQ(n->IfFixVel()[1], side ? 1 : 0) << x << " " << y << " " << z;
        EXPECT_EQ(n->IfFixVel()[2], bottom ? 1 : 0) << x << " " << y << " " << z;
    }
}

TEST_F(Fixity, AutoCarriesMarksAcrossLinkedSpringsAndRefusesMismatchedIds) {
    // Two cubes with their own nodes: "left" is enclosed (every face has a neighbour), "right"
    // carries springs on its face towards left, linked to left's face with weights 1 at the
    // coincident nodes. Left's nodes get marks only through those springs.
    testmesh::Hex_Grid(mesh, 1, 1, 1);
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) mesh.Node(i + 3.0, j, k);  // ids 9..16
    // Nodes were created with i running fastest, so the last two of each layer are swapped to go
    // round the quadrilateral instead of crossing it.
    mesh.Element(ElemType_Hex, {9, 10, 12, 11, 13, 14, 16, 15});
    testmesh::Finish_Elastic(mesh);
    BlockElement* left = Elem_Vector[0];
    BlockElement* right = Elem_Vector[1];
    int rf = -1, lf = -1;
    // The normals of these axis-aligned cubes have x components of -1, 0 or 1, so a threshold of
    // 0.5 picks the two facing faces. The index stays -1 if none is found, and the assertions
    // below stop before it is used.
    for (int f = 0; f < 6; ++f) {
        if (right->Faces[f].Normal()[0] < -0.5) rf = f;
        if (left->Faces[f].Normal()[0] > 0.5) lf = f;
        left->Faces[f].NeighborElem = right;
        left->Faces[f].NeighborFace = 0;
    }
    ASSERT_GE(rf, 0);
    ASSERT_GE(lf, 0);
    // Static storage keeps the springs alive after the test body, because faces still point at
    // them; each one is reset in the loop in case the test runs again in the same process.
    static ContactSpring springs[4];
    ElemFace& face = right->Faces[rf];
    face.IfFree = 1;
    const ElemFace& target = left->Faces[lf];
    Spring_List = {};
    for (int k = 0; k < 4; ++k) {
        ContactSpring& s = springs[k];
        s = ContactSpring{};
        s.Active = 1;
        s.Node = right->Nodes[face.Nodes[k]];
        s.Elem = right;
        s.Face = rf;
        s.InContact = 1;
        s.TargetElem = left;
        s.TargetFace = lf;
        for (int m = 0; m < 4; ++m) {
            const BlockNode* t = left->Nodes[target.Nodes[m]];
            // Only y and z are compared because the cubes stand apart, at x = 1 and x = 3. The
            // spring at (3, 0, 1) thus gives weight 1 to left's node (1, 0, 1) and 0 to the other
            // three.
            s.Weights[m] =
                (t->Coord0[1] == s.Node->Coord0[1] && t->Coord0[2] == s.Node->Coord0[2]) ? 1.0 : 0.0;
        }
        face.Mut().Springs[k] = &s;
        if (Spring_List.last)
            Spring_List.last->Next = &s;
        else
            Spring_List.first = &s;
        Spring_List.last = &s;
    }
    testing::internal::CaptureStdout();
    ASSERT_EQ(FixAuto(0.001), 0);
    testing::internal::GetCapturedStdout();
    for (BlockNode* n : Node_Vector) {
        const bool onLeft = n->Coord0[0] < 2;
        // Left's nodes at x = 0 belong to no linked face, so they stay free even at the bottom.
        const bool reached = !onLeft || n->Coord0[0] == 1;  // right's nodes, left's joined face
        const bool bottom = reached && n->Coord0[2] == 0;
        EXPECT_EQ(n->IfFixVel()[0], reached ? 1 : 0) << "node " << n->Id;
        EXPECT_EQ(n->IfFixVel()[1], reached ? 1 : 0) << "node " << n->Id;
        EXPECT_EQ(n->IfFixVel()[2], bottom ? 1 : 0) << "node " << n->Id;
    }
    // A target-face node with a number outside the node count stops before any fixity.
    for (BlockNode* n : Node_Vector) n->IfFixVel()[0] = n->IfFixVel()[1] = n->IfFixVel()[2] = 0;
    left->Nodes[target.Nodes[0]]->Id = 99;
    EXPECT_EQ(FixAuto(0.001), -1);
    EXPECT_EQ(Last_Message(), "Node number mismatch 4.");
    for (BlockNode* n : Node_Vector) EXPECT_EQ(n->IfFixVel()[0] + n->IfFixVel()[1] + n->IfFixVel()[2], 0);
    // A bottom-face node of the right cube.
    left->Nodes[target.Nodes[0]]->Id = 1;
    // Id 0 lies just below the first valid number, as 99 lay above the last. The number closing
    // the message tells which check stopped the command: 4 for a spring's target face, 1 for a
    // bottom face.
    mesh.node(9)->Id = 0;
    EXPECT_EQ(FixAuto(0.001), -1);
    EXPECT_EQ(Last_Message(), "Node number mismatch 1.");
    // The global list still points at springs owned by this test, so it is emptied before the
    // kernel is torn down.
    Spring_List = {};
}

TEST_F(Fixity, AutoOnAPlaneModelFixesTheWholeOutline) {
    testmesh::Quad_Grid(mesh, 2, 2);
    testmesh::Finish_Elastic(mesh);
    testing::internal::CaptureStdout();
    ASSERT_EQ(FixAuto(0.001), 0);
    testing::internal::GetCapturedStdout();
    for (BlockNode* n : Node_Vector) {
        // Of the nine nodes only (1, 1) is interior. A plane model gets no z fixity, even though
        // all its nodes share one z.
        const bool outline = n->Coord0[0] != 1 || n->Coord0[1] != 1;
        EXPECT_EQ(n->IfFixVel()[0], outline ? 1 : 0);
        EXPECT_EQ(n->IfFixVel()[1], outline ? 1 : 0);
        EXPECT_EQ(n->IfFixVel()[2], 0);
    }
}

}  // namespace
