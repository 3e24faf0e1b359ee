// Free-field strips and corner columns: refusals, the elements and nodes they build, the
// equilibrium they start in, the forces of the cycle step and their place in the cycle.
#include "kernel/conditions/free_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "../core/kernel_fixture.h"
#include "condition_mesh.h"
#include "kernel/blocks/element_forces.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/node_motion.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "physics/block_mesh.h"

namespace {

using testmesh::MeshBuilder;

// Shared by the strip, step and corner tests. The helpers read the linked lists Elem_List and
// Node_List, so elements and nodes added by the generators are seen in list order.
class FreeField : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
        host.ClearRecords();
    }
    std::string Last_Message() const {
        const auto m = host.Messages();
        return m.empty() ? std::string() : m.back().text;
    }
    static std::vector<BlockElement*> Strip() {
        std::vector<BlockElement*> out;
        // Generated elements are recognised by IfQuietBound. Corner columns carry the same mark,
        // so once they exist this returns them together with the strips.
        for (BlockElement* e = Elem_List.first; e; e = e->Next)
            if (e->IfQuietBound == 1) out.push_back(e);
        return out;
    }
    // Neighbouring strip elements share nodes; the set counts each node once, which is how the
    // tests prove the sharing.
    static std::set<BlockNode*> Strip_Nodes() {
        std::set<BlockNode*> out;
        for (BlockElement* e : Strip())
            for (int32_t i = 0; i < e->TotalVertex; ++i) out.insert(e->Nodes[i]);
        return out;
    }
    // Counts by walking the links, to be compared with the separate counter Total_Node_Num.
    static int List_Node_Count() {
        int n = 0;
        for (BlockNode* p = Node_List.first; p; p = p->Next) ++n;
        return n;
    }
    // A uniform initial stress in every element and its sub-cells.
    static void Stress_All(const double s[6]) {
        for (BlockElement* e = Elem_List.first; e; e = e->Next) {
            // The element and its sub-cells each hold a stress, and both are filled so that they
            // agree.
            std::copy_n(s, 6, e->Stress);
            for (int32_t c = 0; c < e->TotalSubCell; ++c) std::copy_n(s, 6, e->SubCells[c].Stress);
        }
    }
    MeshBuilder mesh;
};

TEST_F(FreeField, WrongDirectionOrReversedBandChangesNothing) {
    testmesh::Quad_Grid(mesh, 2, 2);
    testmesh::Finish_Elastic(mesh);
    struct Case {
        const char* dir;
        double low, up;
        const char* message;
    };
    for (const Case& c :
         {Case{"X", -0.1, 0.1, "Set free field condition, the direction string could only be: x, y, z "},
          Case{"xy", -0.1, 0.1, "Set free field condition, the direction string could only be: x, y, z "},
          Case{"x", 0.1, -0.1,
               "Set free field condition, the input low limit is greater than the top limit"}}) {
        // Earlier messages are dropped, so the last message must come from this call.
        host.ClearRecords();
        EXPECT_EQ(FreeFieldGridGenerate(c.dir, c.low, c.up), -1) << c.dir;
        EXPECT_EQ(Last_Message(), c.message) << c.dir;
        // The 2 x 2 grid has 4 elements and 9 nodes, and a refused call must leave both counts
        // alone.
        EXPECT_EQ(Total_Block_Num, 4);
        EXPECT_EQ(Total_Node_Num, 9);
        EXPECT_TRUE(FreeFieldColumns.empty());
        EXPECT_EQ(host.Output().find("applied successfully"), std::string::npos);
    }
    // An equal pair is a band of zero width: accepted.
    EXPECT_EQ(FreeFieldGridGenerate("x", 0.0, 0.0), 0);
    EXPECT_NE(host.Output().find("This free field condition applied successfully."), std::string::npos);
    EXPECT_EQ(Total_Block_Num, 6);
}

// Checks shape, numbering, links, records and mass of a strip beside a planar grid. The main grid
// ends at x = 0 and the strip occupies x = -2 to -1, leaving a gap of one unit.
TEST_F(FreeField, QuadrilateralStripHasTwoSharedNodeLayersOutside) {
    const int m = 4;
    testmesh::Quad_Grid(mesh, 3, m);
    testmesh::Finish_Elastic(mesh);
    const int mainNodes = Total_Node_Num;
    ASSERT_EQ(FreeFieldGridGenerate("x", -0.01, 0.01), 0);
    const auto strip = Strip();
    ASSERT_EQ(strip.size(), static_cast<std::size_t>(m));
    const auto nodes = Strip_Nodes();
    // Four separate quadrilaterals would need 16 nodes; with shared levels there are two layers of
    // five, 10 in all.
    EXPECT_EQ(nodes.size(), static_cast<std::size_t>(2 * (m + 1)));
    EXPECT_EQ(Total_Node_Num, mainNodes + 2 * (m + 1));
    EXPECT_EQ(List_Node_Count(), Total_Node_Num);
    int id = 0;
    // The new nodes continue the numbering of the main grid without a hole, in list order.
    for (BlockNode* n = Node_List.first; n; n = n->Next) EXPECT_EQ(n->Id, ++id) << "ids consecutive";
    for (BlockNode* n : nodes) {
        EXPECT_TRUE(std::fabs(n->Coord0[0] + 1.0) < 1e-12 || std::fabs(n->Coord0[0] + 2.0) < 1e-12)
            << n->Coord0[0];
        const bool end = n->Coord0[1] < 1e-12 || n->Coord0[1] > m - 1e-12;
        // A node at the top or bottom of the strip touches one element, those between touch two.
        EXPECT_EQ(n->NeighborElemCount(), end ? 1 : 2);
        EXPECT_EQ(n->NeighborElems.size(), static_cast<std::size_t>(n->NeighborElemCount()));
    }
    ASSERT_EQ(FreeFieldColumns.size(), static_cast<std::size_t>(m));
    for (std::size_t i = 0; i < strip.size(); ++i) {
        const BlockElement* e = strip[i];
        EXPECT_EQ(e->ElemType, ElemType_Quad);
        EXPECT_GT(Elem_Signed_Volume(e, true), 0.0) << "counter-clockwise";
        EXPECT_NEAR(e->Volume, 1.0, 1e-12);
        EXPECT_EQ(e->Young, 1e9);
        // Face 0 is the layer next to the main grid, facing it; the groups are the levels.
        EXPECT_NEAR(e->Faces[0].Centroid()[0], -1.0, 1e-12);
        EXPECT_NEAR(e->Faces[0].Normal()[0], 1.0, 1e-12);
        // A group pairs the two nodes of one level. They must lie at the same height, because the
        // strip is meant to move as a column with equal forces on both.
        for (const auto& group : FreeField_Node_Groups(e->ElemType, false))
            EXPECT_EQ(e->Nodes[group[0]]->Coord0[1], e->Nodes[group[1]]->Coord0[1]);
        // Records and strip elements come in the same order, so index i stands for the same pair
        // in both.
        const FreeFieldColumn& r = FreeFieldColumns[i];
        EXPECT_EQ(r.FreeElem, e);
        // The driven side is a main-grid element, found through its face at x = 0. Direction
        // counts axes from 0, and Column is 0 for a plane strip and 1 for a corner column.
        EXPECT_EQ(r.DrivenElem->IfQuietBound, 0);
        EXPECT_NEAR(r.DrivenElem->Faces[r.DrivenFace].Centroid()[0], 0.0, 1e-12);
        EXPECT_EQ(r.Direction, 0);
        EXPECT_EQ(r.FreeFace, 0);
        EXPECT_EQ(r.Column, 0);
        // Strip neighbours are linked, the strip is not glued to the main grid.
        EXPECT_EQ(e->Faces[0].NeighborElem, nullptr);
    }
    // The mass of each strip element sits at its nodes.
    double mass = 0.0;
    for (BlockNode* n : nodes) mass += n->Mass();
    // Each element has unit area and density 2000, so four of them put 8000 on the nodes in total.
    // A node left out of the mass sum would show here.
    EXPECT_NEAR(mass, 2000.0 * m, 1e-9);
    // A second call uses the main-grid faces again: a second strip beside the first.
    ASSERT_EQ(FreeFieldGridGenerate("x", -0.01, 0.01), 0);
    EXPECT_EQ(Strip().size(), static_cast<std::size_t>(2 * m));
    EXPECT_EQ(FreeFieldColumns.size(), static_cast<std::size_t>(2 * m));
}

// The band at the far side, x = 2, makes the strip grow in the positive direction, so its inner
// face is at x = 3 with the normal pointing back along -x.
TEST_F(FreeField, HexahedralFacesGiveOneHexahedronEach) {
    testmesh::Hex_Grid(mesh, 2, 2, 2, 1.0, 1.0, 0.5);
    testmesh::Finish_Elastic(mesh);
    ASSERT_EQ(FreeFieldGridGenerate("x", 1.99, 2.01), 0);
    const auto strip = Strip();
    ASSERT_EQ(strip.size(), 4u);
    // The face has 2 x 2 elements and so 3 x 3 nodes, and two layers of these make 18.
    EXPECT_EQ(Strip_Nodes().size(), 18u);
    for (const BlockElement* e : strip) {
        EXPECT_EQ(e->ElemType, ElemType_Hex);
        EXPECT_GT(Elem_Signed_Volume(e, true), 0.0);
        EXPECT_NEAR(e->Volume, 0.5, 1e-12);  // a 1 x 0.5 face, one element thick
        EXPECT_NEAR(e->Faces[0].Centroid()[0], 3.0, 1e-12);
        EXPECT_NEAR(e->Faces[0].Normal()[0], -1.0, 1e-12);
        // The two nodes of a group differ in x alone; y and z must match exactly.
        for (const auto& group : FreeField_Node_Groups(e->ElemType, false))
            for (int a : {1, 2}) EXPECT_EQ(e->Nodes[group[0]]->Coord0[a], e->Nodes[group[1]]->Coord0[a]);
    }
}

TEST_F(FreeField, TetrahedralFacesGiveOneWedgeEach) {
    auto tets = physmesh::Box(1, 2, 2, 1.0, true);
    // This mesh does not pass through Finish_Elastic, so face neighbours and material are set
    // here. The neighbour links have to exist before the call, as they tell outer faces from inner
    // ones.
    testmesh::Link_Face_Neighbours();
    MeshBuilder::Elastic(1e9, 0.25, 2000.0);
    ASSERT_EQ(FreeFieldGridGenerate("y", -0.01, 0.01), 0);
    const auto strip = Strip();
    ASSERT_EQ(strip.size(), 4u);  // two triangles on each of the two cell faces at y = 0
    // Two cell faces in a row have six nodes, and the wedges share them in two layers.
    EXPECT_EQ(Strip_Nodes().size(), 12u);
    double volume = 0.0;
    for (const BlockElement* e : strip) {
        EXPECT_EQ(e->ElemType, ElemType_Wedge);
        EXPECT_GT(Elem_Signed_Volume(e, true), 0.0);
        volume += e->Volume;
        for (int32_t i = 0; i < e->TotalVertex; ++i) EXPECT_LT(e->Nodes[i]->Coord0[1], -0.5);
    }
    // Two unit cell faces, each cut into two triangles, extruded by one unit, give a volume of 2.
    EXPECT_NEAR(volume, 2.0, 1e-12);
}

// The strip takes over the stress of its neighbour. Applied forces have to balance that stress and
// the weight, or the strip would start to move in the first cycle.
TEST_F(FreeField, StripStartsInEquilibriumWithEqualGroupForces) {
    testmesh::Quad_Grid(mesh, 2, 3);
    testmesh::Finish_Elastic(mesh);
    const double stress[6] = {-1e5, -3e5, -1e5, 2e4, 0.0, 0.0};
    Stress_All(stress);
    // Stress and gravity are set before the strip is generated, because its starting forces are
    // worked out from them at that moment.
    Gravity[1] = -9.81;
    ASSERT_EQ(FreeFieldGridGenerate("x", -0.01, 0.01), 0);
    for (const BlockElement* e : Strip()) {
        EXPECT_EQ(e->Stress[1], -3e5);
        for (int32_t c = 0; c < e->TotalSubCell; ++c) EXPECT_EQ(e->SubCells[c].Stress[3], 2e4);
        // Equal applied forces on the two nodes of a level keep them moving together.
        for (const auto& group : FreeField_Node_Groups(e->ElemType, false))
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(e->Nodes[group[0]]->AppliedForce()[c], e->Nodes[group[1]]->AppliedForce()[c]);
    }
    for (BlockNode* n : Strip_Nodes()) {
        EXPECT_GT(n->Mass(), 0.0);
        EXPECT_DOUBLE_EQ(n->GravityForce()[1], n->Mass() * -9.81);
        EXPECT_EQ(n->InternalForce()[0], 0.0);
        EXPECT_EQ(n->IfFixVel()[0] + n->IfFixVel()[1], 0);
    }
    // One cycle from rest: the stressed, weighted strip does not move.
    for (BlockNode* n : Node_Vector) n->LocalDamp() = 0.0;
    // Forces come before motion, as in a cycle: the movement step turns the sum of internal,
    // gravity and applied forces into the acceleration checked below.
    Cal_Block_Force();
    Cal_Node_Movement();
    for (BlockNode* n : Strip_Nodes())
        for (int c = 0; c < 2; ++c) EXPECT_NEAR(n->Acceleration()[c], 0.0, 1e-6) << n->Coord0[0] << " " << c;
}

TEST_F(FreeField, NewNodesCarryTheirOwnCopyOfThePoreData) {
    // Seepage is on before the mesh is built, since the next loop writes through PoreData of every
    // node.
    Config_PoreSeepage = 1;
    testmesh::Quad_Grid(mesh, 1, 2);
    testmesh::Finish_Elastic(mesh);
    for (BlockNode* n = Node_List.first; n; n = n->Next) n->PoreData->Sat = 0.7;
    ASSERT_EQ(FreeFieldGridGenerate("x", -0.01, 0.01), 0);
    std::set<NodePoreData*> seen;
    for (BlockNode* n = Node_List.first; n; n = n->Next) {
        ASSERT_NE(n->PoreData, nullptr);
        EXPECT_EQ(n->PoreData->Sat, 0.7);
        // The set holds addresses, so a second node pointing to the same record makes the
        // insertion fail. A shared record would let one node's saturation change another's.
        EXPECT_TRUE(seen.insert(n->PoreData).second) << "one record per node";
    }
}

TEST_F(FreeField, MainGridNodesInTheBandKeepFixityAndCarryTheirReaction) {
    testmesh::Quad_Grid(mesh, 2, 2);
    testmesh::Finish_Elastic(mesh);
    BlockNode* fixed = mesh.node(1);  // (0, 0)
    fixed->IfFixVel()[0] = fixed->IfFixVel()[1] = 1;
    // The reaction carried over is the displayed internal force minus the gravity force: 7 - 0 = 7
    // in x and 5 - (-2) = 7 in y.
    fixed->InternalForceShow()[0] = 7.0;
    fixed->InternalForceShow()[1] = 5.0;
    fixed->GravityForce()[1] = -2.0;
    BlockNode* inside = mesh.node(2);  // (1, 0), outside the band
    inside->InternalForceShow()[0] = 3.0;
    ASSERT_EQ(FreeFieldGridGenerate("x", -0.01, 0.01), 0);
    EXPECT_EQ(fixed->IfFixVel()[0], 1);
    EXPECT_EQ(fixed->IfFixVel()[1], 1);
    EXPECT_EQ(fixed->IfApplyForce()[0], 1);
    EXPECT_EQ(fixed->AppliedForce()[0], 7.0);
    EXPECT_EQ(fixed->AppliedForce()[1], 7.0);
    // The node at x = 1 has a displayed force too, but lies outside the band and gets no applied
    // force from it.
    EXPECT_EQ(inside->IfApplyForce()[0], 0);
    EXPECT_EQ(inside->AppliedForce()[0], 0.0);
    // The strip's copies are free.
    for (BlockNode* n : Strip_Nodes()) EXPECT_EQ(n->IfFixVel()[0] + n->IfFixVel()[1] + n->IfFixVel()[2], 0);
}

TEST_F(FreeField, EmptyBandStillTransfersTheReactions) {
    // A triangle whose apex (2, 1) lies in the band, none of its edge centroids.
    mesh.Node(0, 0);
    mesh.Node(2, 1);
    mesh.Node(0, 2);
    mesh.Element(ElemType_Triangle, {1, 2, 3});
    testmesh::Finish_Elastic(mesh);
    mesh.node(2)->InternalForceShow()[1] = 4.0;
    mesh.node(2)->GravityForce()[1] = -1.0;
    // The edge centroids are at x = 1, 1 and 0, so the band from 1.9 to 2.1 holds no face and no
    // strip is built. The reaction transfer goes by node position and still reaches the apex: 4 -
    // (-1) = 5.
    ASSERT_EQ(FreeFieldGridGenerate("x", 1.9, 2.1), 0);
    EXPECT_EQ(Total_Block_Num, 1);
    EXPECT_TRUE(FreeFieldColumns.empty());
    EXPECT_EQ(mesh.node(2)->IfApplyForce()[1], 1);
    EXPECT_EQ(mesh.node(2)->AppliedForce()[1], 5.0);
    EXPECT_EQ(mesh.node(1)->IfApplyForce()[1], 0);
    EXPECT_NE(host.Output().find("applied successfully"), std::string::npos);
}

TEST_F(FreeField, AnyFaceNotAlongTheAxisRefusesTheWholeCall) {
    // Two quadrilaterals stacked on the left; the upper one leans, so its left edge is tilted.
    mesh.Node(0, 0);
    mesh.Node(1, 0);
    mesh.Node(1, 1);
    mesh.Node(0, 1);
    mesh.Node(1, 2);
    mesh.Node(0.6, 2);
    mesh.Element(ElemType_Quad, {1, 2, 3, 4});
    mesh.Element(ElemType_Quad, {4, 3, 5, 6});
    testmesh::Finish_Elastic(mesh);
    // The lower edge has its centroid at x = 0 and the leaning one at x = 0.3, so both are in the
    // band. The good edge must not leave a strip element behind when the second is refused.
    ASSERT_EQ(FreeFieldGridGenerate("x", -0.01, 0.35), -1);  // the parallel edge is collected first
    EXPECT_EQ(Last_Message(),
              "Error. The normal direction of the face of free field element should be parallel to one "
              "direction of Cartesian coordinates.\n");
    EXPECT_EQ(Total_Block_Num, 2);
    EXPECT_EQ(Total_Node_Num, 6);
    EXPECT_EQ(List_Node_Count(), 6);
    EXPECT_TRUE(FreeFieldColumns.empty());
    // Node 1 lies in the band and would have been marked by the transfer, had the call gone that
    // far.
    EXPECT_EQ(mesh.node(1)->IfApplyForce()[0], 0) << "no reaction transfer after a refusal";
    EXPECT_EQ(host.Output().find("applied successfully"), std::string::npos);
}

TEST_F(FreeField, FaceOfUnknownKindRefusesBeforeAnythingIsBuilt) {
    testmesh::Quad_Grid(mesh, 1, 3);
    testmesh::Finish_Elastic(mesh);
    // A corrupted face record in the band, behind the faces already collected.
    BlockElement* last = Elem_List.last;
    // A face with a single node matches no known shape. It sits on the last of three elements, so
    // two valid faces come before it and must not have been built yet.
    for (int32_t f = 0; f < last->TotalFace; ++f)
        if (std::fabs(last->Faces[f].Centroid()[0]) < 1e-9) last->Faces[f].NodeCount = 1;
    EXPECT_EQ(FreeFieldGridGenerate("x", -0.01, 0.01), -1);
    EXPECT_EQ(Last_Message(), "Host element type error when generating free field elements.\n");
    EXPECT_EQ(Total_Block_Num, 3);
    EXPECT_EQ(Total_Node_Num, 8);
    EXPECT_TRUE(FreeFieldColumns.empty());
}

// The step on a one-element strip beside one quadrilateral: rho 2000, E 1e9, G 4e8, unit
// edge, area share 0.5 per node.
class FreeFieldStep : public FreeField {
protected:
    void SetUp() override {
        FreeField::SetUp();
        testmesh::Quad_Grid(mesh, 1, 1);
        testmesh::Finish_Elastic(mesh);
        ASSERT_EQ(FreeFieldGridGenerate("x", -0.01, 0.01), 0);
        ASSERT_EQ(FreeFieldColumns.size(), 1u);
        // This points into the vector, so it holds only while no record is added to
        // FreeFieldColumns.
        record = &FreeFieldColumns[0];
        // Forces left by the generation are cleared, so what the tests read afterwards is the
        // contribution of the step alone.
        for (BlockNode* n = Node_List.first; n; n = n->Next)
            for (int c = 0; c < 3; ++c) n->InternalForce()[c] = 0.0;
    }
    // The left edge of the single quadrilateral: nodes are numbered along x first, so node 1 is at
    // (0, 0) and node 3 at (0, 1).
    BlockNode* Main(double y) const { return y < 0.5 ? mesh.node(1) : mesh.node(3); }
    BlockNode* Strip_Node(double x, double y) const {
        // Matches within 1e-9 and returns null when no strip node is at the position.
        for (BlockNode* n : Strip_Nodes())
            if (std::fabs(n->Coord()[0] - x) < 1e-9 && std::fabs(n->Coord()[1] - y) < 1e-9) return n;
        return nullptr;
    }
    FreeFieldColumn* record = nullptr;
};

TEST_F(FreeFieldStep, ZeroRelativeVelocityAndUnchangedStressAddNothing) {
    // Strip and main grid move alike, so the dashpots see no relative velocity, and the stress
    // still equals the one stored in the record.
    for (BlockNode* n = Node_List.first; n; n = n->Next) n->Velocity()[1] = 0.3;
    CalFreeFieldBoundKernel();
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(n->InternalForce()[c], 0.0);
}

TEST_F(FreeFieldStep, DashpotActsOnTheNearestMainNodeOnly) {
    // Only the lower node of the strip's inner layer moves, 0.01 along the normal and 0.02 along
    // the face. The main node at the same height has to take all of the force.
    Strip_Node(-1.0, 0.0)->Velocity()[0] = 0.01;
    Strip_Node(-1.0, 0.0)->Velocity()[1] = 0.02;
    CalFreeFieldBoundKernel();
    // The normal speed comes from E: sqrt(1e9 / 2000) is about 707, so the force is 2000 x 707 x
    // 0.01 x 0.5, about 7071. The shear part uses G and a speed of about 447, giving about 8944.
    // Both are negative because InternalForce is subtracted in the node update, which drags the
    // node along with the strip.
    const double rho = 2000.0, cN = std::sqrt(1e9 / rho), cS = std::sqrt(4e8 / rho), A = 0.5;
    EXPECT_NEAR(Main(0)->InternalForce()[0], -rho * cN * 0.01 * A, 1e-9);
    EXPECT_NEAR(Main(0)->InternalForce()[1], -rho * cS * 0.02 * A, 1e-9);
    EXPECT_EQ(Main(1)->InternalForce()[0], 0.0);
    EXPECT_EQ(Strip_Node(-1.0, 0.0)->InternalForce()[0], 0.0) << "the strip gets no reaction";
}

TEST_F(FreeFieldStep, StressChangeIsTheTractionOnTheDrivenFace) {
    // The step uses the change since generation, not the total stress. With n = -x a change of
    // -1e5 in Stress[0] becomes a push of +1e5, and +2e4 in Stress[3] becomes -2e4 along y. Each
    // node takes half.
    record->FreeElem->Stress[0] -= 1e5;  // more compression in the free field
    record->FreeElem->Stress[3] += 2e4;
    CalFreeFieldBoundKernel();
    // The node update subtracts InternalForce: each main node is pushed by (sigma - sigma0) n A,
    // n = -x the driven face's outward normal.
    for (double y : {0.0, 1.0}) {
        EXPECT_NEAR(-Main(y)->InternalForce()[0], 1e5 * 0.5, 1e-9);
        EXPECT_NEAR(-Main(y)->InternalForce()[1], -2e4 * 0.5, 1e-9);
    }
}

TEST_F(FreeFieldStep, FaceNormalAwayFromTheAxisGivesOnlyTheDashpot) {
    // Making y the direction also exchanges the dashpot roles: the y velocity is now normal and
    // meets the larger speed cN. The stress change would load both main nodes, so the zero at the
    // upper one shows that the traction was left out.
    record->Direction = 1;  // the coupled face's normal (x) is not within 0.9 of y
    record->FreeElem->Stress[1] -= 1e5;
    Strip_Node(-1.0, 0.0)->Velocity()[1] = 0.02;
    CalFreeFieldBoundKernel();
    const double rho = 2000.0, cN = std::sqrt(1e9 / rho);
    EXPECT_NEAR(Main(0)->InternalForce()[1], -rho * cN * 0.02 * 0.5, 1e-9);
    EXPECT_EQ(Main(1)->InternalForce()[1], 0.0);
}

// Corner columns of a box with strips on its x-min and y-min planes.
class FreeFieldCorner : public FreeField {
protected:
    void Box(int nx, int ny, int nz) {
        testmesh::Hex_Grid(mesh, nx, ny, nz);
        testmesh::Finish_Elastic(mesh);
        // The vertical stress differs from the horizontal ones, so that a record that mixed up
        // components would be noticed.
        const double stress[6] = {-1e5, -1e5, -2e5, 0.0, 0.0, 0.0};
        Stress_All(stress);
        Gravity[2] = -9.81;
    }
    void Strips() {
        ASSERT_EQ(FreeFieldGridGenerate("x", -0.01, 0.01), 0);
        ASSERT_EQ(FreeFieldGridGenerate("y", -0.01, 0.01), 0);
    }
    // A column drives two strips and therefore appears in two records; this returns it once, in
    // order of creation.
    static std::vector<BlockElement*> Columns() {
        std::vector<BlockElement*> out;
        for (const FreeFieldColumn& r : FreeFieldColumns)
            if (r.Column == 1 && std::find(out.begin(), out.end(), r.FreeElem) == out.end())
                out.push_back(r.FreeElem);
        return out;
    }
};

TEST_F(FreeFieldCorner, StackedColumnsShareLevelsBeyondBothStrips) {
    const int m = 3;
    Box(2, 2, m);
    Strips();
    // Counts are taken after the strips, so the differences below belong to the columns alone.
    const int elems = Total_Block_Num, nodes = Total_Node_Num;
    const std::size_t planeRecords = FreeFieldColumns.size();
    FreeFieldGrid_3D_ColumnGenerate();
    const auto columns = Columns();
    ASSERT_EQ(columns.size(), static_cast<std::size_t>(m));
    EXPECT_EQ(Total_Block_Num, elems + m);
    // Each level has four nodes and stacked columns share the level between them: m + 1 levels, 16
    // nodes for three columns.
    EXPECT_EQ(Total_Node_Num, nodes + 4 * (m + 1));
    EXPECT_EQ(List_Node_Count(), Total_Node_Num);
    EXPECT_EQ(FreeFieldColumns.size(), planeRecords + 2 * m);
    for (const BlockElement* col : columns) {
        EXPECT_EQ(col->ElemType, ElemType_Hex);
        EXPECT_EQ(col->IfQuietBound, 1);
        EXPECT_GT(Elem_Signed_Volume(col, true), 0.0);
        EXPECT_NEAR(col->Volume, 1.0, 1e-12);
        for (int32_t i = 0; i < col->TotalVertex; ++i) {
            const double* x = col->Nodes[i]->Coord0;
            // The columns fill the square from -2 to -1 in both x and y, diagonally off the corner
            // of the box and level with the strips.
            EXPECT_TRUE(x[0] > -2.0 - 1e-12 && x[0] < -1.0 + 1e-12) << x[0];
            EXPECT_TRUE(x[1] > -2.0 - 1e-12 && x[1] < -1.0 + 1e-12) << x[1];
        }
        // A level of four nodes lies at one height and carries one applied force.
        for (const auto& level : FreeField_Node_Groups(ElemType_Hex, true))
            for (int32_t i : level) {
                EXPECT_EQ(col->Nodes[i]->Coord0[2], col->Nodes[level[0]]->Coord0[2]);
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(col->Nodes[i]->AppliedForce()[c], col->Nodes[level[0]]->AppliedForce()[c]);
            }
    }
    // Each column drives the side faces of both strip elements of its corner.
    for (std::size_t k = planeRecords; k < FreeFieldColumns.size(); k += 2) {
        const FreeFieldColumn& toA = FreeFieldColumns[k];
        const FreeFieldColumn& toB = FreeFieldColumns[k + 1];
        EXPECT_EQ(toA.FreeElem, toB.FreeElem);
        EXPECT_EQ(toA.FreeFace, 0);
        EXPECT_EQ(toA.Direction, 1);
        EXPECT_EQ(toB.Direction, 0);
        EXPECT_EQ(toA.DrivenElem->IfQuietBound, 1);
        EXPECT_EQ(toB.DrivenElem->IfQuietBound, 1);
        EXPECT_NEAR(toA.DrivenElem->Faces[toA.DrivenFace].Normal()[1], -1.0, 1e-12);
        EXPECT_NEAR(toB.DrivenElem->Faces[toB.DrivenFace].Normal()[0], -1.0, 1e-12);
        EXPECT_NEAR(toB.FreeElem->Faces[toB.FreeFace].Normal()[0], 1.0, 1e-12);
        EXPECT_EQ(toA.InitStress[2], -2e5);
    }
}

TEST_F(FreeFieldCorner, NothingWithoutStripsOfTwoDirections) {
    Box(2, 2, 1);
    FreeFieldGrid_3D_ColumnGenerate();
    EXPECT_EQ(Total_Block_Num, 4);
    EXPECT_TRUE(FreeFieldColumns.empty());
    // Two strips on opposite sides share the x direction and form no corner, so the second call
    // must add nothing. The four records left are two per strip.
    ASSERT_EQ(FreeFieldGridGenerate("x", -0.01, 0.01), 0);
    ASSERT_EQ(FreeFieldGridGenerate("x", 1.99, 2.01), 0);
    const int elems = Total_Block_Num, nodes = Total_Node_Num;
    FreeFieldGrid_3D_ColumnGenerate();
    EXPECT_EQ(Total_Block_Num, elems);
    EXPECT_EQ(Total_Node_Num, nodes);
    EXPECT_EQ(FreeFieldColumns.size(), 4u);
}

TEST_F(FreeFieldCorner, OneElementWideBoxGetsItsColumnsAtTheStripsCorner) {
    // Each strip element has free sides on both ends across the other strip's axis; the column
    // goes to the side where the other strip lies, at either corner.
    struct Case {
        double x, y;  // the strip planes
        double cx, cy;
    };
    for (const Case& c :
         {Case{0, 0, -1.5, -1.5}, Case{1, 1, 2.5, 2.5}, Case{0, 1, -1.5, 2.5}, Case{1, 0, 2.5, -1.5}}) {
        // Every case needs an empty kernel. The records point to elements, so they are cleared
        // together with them.
        Free_All_Elements_And_Nodes();
        FreeFieldColumns.clear();
        MeshBuilder local;
        testmesh::Hex_Grid(local, 1, 1, 2);
        testmesh::Finish_Elastic(local);
        ASSERT_EQ(FreeFieldGridGenerate("x", c.x - 0.01, c.x + 0.01), 0);
        ASSERT_EQ(FreeFieldGridGenerate("y", c.y - 0.01, c.y + 0.01), 0);
        FreeFieldGrid_3D_ColumnGenerate();
        const auto columns = Columns();
        // The box is two elements high, which gives two stacked columns at the one corner where
        // the strips meet.
        ASSERT_EQ(columns.size(), 2u) << c.x << c.y;
        for (const BlockElement* col : columns) {
            // A strip on the plane at 0 is centred at -1.5 and one on the plane at 1 at 2.5, and
            // the column takes one coordinate from each.
            EXPECT_NEAR(col->Centroid[0], c.cx, 1e-12) << c.x << c.y;
            EXPECT_NEAR(col->Centroid[1], c.cy, 1e-12) << c.x << c.y;
        }
    }
}

TEST(FreeFieldModule, StepHookAndClearAreInTheirSlots) {
    const kelmor::ModuleRegistry& modules = kelmor::Kernel_Modules();
    // The cycle reaches the step through this slot and not by a direct call, so a wrong or empty
    // slot would drop the boundary forces without any error.
    EXPECT_EQ(modules.CycleStep(kelmor::CycleSlot::FreeFieldBounds).step, &CalFreeFieldBoundKernel);
    EXPECT_EQ(modules.GetHook<kelmor::Hook::FreeField_Equalize_All_Columns>(),
              &FreeFieldGrid_Average_InternalForce);
    // An empty record is enough to show that the clear step, fetched from its slot and called,
    // empties the vector.
    FreeFieldColumns.push_back({});
    modules.ClearStep(kelmor::ClearSlot::FreeFieldColumns)();
    EXPECT_TRUE(FreeFieldColumns.empty());
}

}  // namespace
