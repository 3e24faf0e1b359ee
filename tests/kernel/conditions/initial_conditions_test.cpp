// Initial conditions and the stress and failure resets.
#include "kernel/conditions/initial_conditions.h"

#include <gtest/gtest.h>

#include "../core/kernel_fixture.h"
#include "condition_mesh.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/settings.h"

namespace {

using testmesh::MeshBuilder;
using testmesh::TestSelection;

// With a zero gradient, the three values passed to an initialiser apply unchanged at every
// position.
const double Zero9[9] = {};

// Fixture with four unit cubes in a 2 x 2 layout in x and z, so centroids sit at 0.5 or 1.5 on
// those axes and at y = 0.5.
class InitialConditions : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
        testmesh::Hex_Grid(mesh, 2, 1, 2);  // x 0..2, z 0..2
        testmesh::Finish_Elastic(mesh);
        // Dropping what set-up recorded lets a test assert that its own calls produced no message.
        host.ClearRecords();
    }
    void TearDown() override {
        // The global list points into this fixture's springs array, so it is emptied before the
        // fixture is destroyed.
        Spring_List = {};
        TestSelection::Unbind();
        FreshKernel::TearDown();
    }
    std::string Last_Message() const {
        const auto m = host.Messages();
        return m.empty() ? std::string() : m.back().text;
    }
    // A spring on face f of the element, at its first face node.
    ContactSpring* Spring_On(BlockElement* e, int f) {
        // Elements and the list keep raw pointers into the array, which holds at most eight
        // springs per test.
        ContactSpring& s = springs[used++];
        s = ContactSpring{};
        s.Active = 1;
        s.Elem = e;
        s.Face = f;
        // Node and NodeArea both use slot 0 of the face, so the spring's area share belongs to its
        // own node.
        s.Node = e->Nodes[e->Faces[f].Nodes[0]];
        s.NodeArea = &e->Faces[f].Mut().NodeArea[0];
        s.Kn = 2e9;
        s.Ks = 1e9;
        e->Faces[f].IfFree = 1;
        e->Faces[f].Mut().Springs[0] = &s;
        if (Spring_List.last)
            Spring_List.last->Next = &s;
        else
            Spring_List.first = &s;
        Spring_List.last = &s;
        return &s;
    }
    static int Face_Along(const BlockElement* e, int axis, double sign) {
        // The faces are axis-aligned, so the product is 1 for the wanted face and 0 or -1 for the
        // others; -1 is returned if none fits, and is not a valid argument for Spring_On.
        for (int f = 0; f < e->TotalFace; ++f)
            if (e->Faces[f].Normal()[axis] * sign > 0.5) return f;
        return -1;
    }

    MeshBuilder mesh;
    ContactSpring springs[8];
    int used = 0;
};

TEST_F(InitialConditions, GeostaticStressAtEverySubCellCentroid) {
    const double gamma = -2e4, k0 = 0.5;
    // One row per stress component, one column per coordinate: the entries in the third column
    // make all three normal stresses vary with z alone.
    const double G[9] = {0, 0, k0 * gamma, 0, 0, k0 * gamma, 0, 0, gamma};
    for (BlockElement* e : Elem_Vector)
        for (int s = 0; s < e->TotalSubCell; ++s) e->SubCells[s].Stress[3] = 7.0;  // shear kept
    ContactSpring* s = Spring_On(Elem_Vector[0], Face_Along(Elem_Vector[0], 0, -1.0));
    // The x bounds are given in reverse and must still select. The z bound 0.9 cuts through the
    // lower cubes, which are chosen all the same because their centroid is at z = 0.5.
    initial("stress", 0, 0, 0, "grad", G, "range", 'x', 2, -1, 'y', -1, 2, 'z', -1, 0.9);  // lower layer only
    for (BlockElement* e : Elem_Vector) {
        const bool chosen = e->Centroid[2] < 1;
        // The element's own stress is evaluated at its centroid: -2e4 x 0.5 = -1e4 in the lower
        // layer.
        EXPECT_DOUBLE_EQ(e->Stress[2], chosen ? gamma * e->Centroid[2] : 0.0);
        for (int c = 0; c < e->TotalSubCell; ++c) {
            const ElemSubCell& cell = e->SubCells[c];
            double z = 0;
            for (int k = 0; k < 4; ++k) z += e->Nodes[cell.Nodes[k]]->Coord()[2] / 4;
            EXPECT_NEAR(cell.Stress[2], chosen ? gamma * z : 0.0, 1e-9);
            EXPECT_NEAR(cell.Stress[0], chosen ? k0 * gamma * z : 0.0, 1e-9);
            EXPECT_EQ(cell.Stress[3], 7.0);
        }
    }
    // The spring on the x = 0 face takes half the traction of its node's share.
    const double* st = Elem_Vector[0]->SubCells[0].Stress;
    // Factors in order: the half share, the node's quarter of a unit face, the outward normal -1,
    // and the sub-cell's x stress. Compression is negative, so the force comes out positive.
    EXPECT_NEAR(s->Force[0], 0.5 * 0.25 * -1.0 * st[0], 1e-9);
    EXPECT_EQ(s->Force[1], 0.0);
    // The nodal averages were renewed.
    EXPECT_NE(Node_Averages(mesh.node(1)).Stress[2], 0.0);
}

TEST_F(InitialConditions, SpringsKeepTotalDisplacementsWhenContactQuantityIsOn) {
    Contact_Cal_Quantity = 1;
    BlockElement* e = Elem_Vector[0];
    ContactSpring* s = Spring_On(e, Face_Along(e, 0, -1.0));
    s->TargetElem = Elem_Vector[1];
    s->TargetFace = Face_Along(Elem_Vector[1], 0, 1.0);
    const double G[9] = {};
    // The closing expected below is 12500 / 2e9 = 6.25e-6.
    initial("stress", -1e5, -1e5, -1e5, G, 0, 0);
    // T = 0.5 x 1/4 x (-1) x (-1e5) = +12500 along x; the target frame has n = +x, so the
    // spring is closed by T / Kn (negative normal displacement under compression).
    const double T = 0.5 * 0.25 * 1e5;
    EXPECT_NEAR(s->NormalDisp, -T / s->Kn, 1e-18);
    EXPECT_NEAR(s->ShearDisp1, 0.0, 1e-18);
    // In this mode the stress goes into the spring's displacement, so the force stays at zero.
    EXPECT_EQ(s->Force[0], 0.0);
}

TEST_F(InitialConditions, ShearStressAndPorePressureWriteOnlyTheirComponents) {
    const double G[9] = {1, 0, 0, 5, 5, 5, 5, 5, 5};
    for (BlockElement* e : Elem_Vector) e->SubCells[0].Stress[0] = 3.0;
    initial("tstress", 1, 2, 3, G, 0, 0);
    for (BlockElement* e : Elem_Vector) {
        EXPECT_EQ(e->SubCells[0].Stress[0], 3.0);
        // The second value and second gradient row land in Stress[4]. A centroid at (0.5, 0.5,
        // 0.5) gives 2 + 5 x 1.5 = 9.5.
        EXPECT_DOUBLE_EQ(e->Stress[4], 2.0 + 5 * (e->Centroid[0] + e->Centroid[1] + e->Centroid[2]));
    }
    // Pore pressure is a scalar: the two 99s and the rows of fives must have no effect, so a node
    // at x = 2 gets 12.
    initial("fpp", 10, 99, 99, "grad", G, "range", 'x', -1, 3, 'y', -1, 2, 'z', -1, 3);
    for (BlockNode* n : Node_Vector) EXPECT_EQ(n->PoreP(), 10 + n->Coord0[0]);
}

TEST_F(InitialConditions, DisplaceRebasesUnderLargeDisplacements) {
    BlockNode* n = mesh.node(2);
    n->Displace()[0] = 0.5;
    // Moving Coord but not Coord0 makes the two positions give different results, 1.5 against 1.0.
    n->Coord()[0] = n->Coord0[0] + 0.5;
    const double G[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    initial("displace", 0, 0, 0, "grad", G, "range", 'x', -1, 3, 'y', -1, 2, 'z', -1, 3);
    EXPECT_EQ(n->Displace()[0], 1.0) << "without Large_Displace only Displace, at Coord0";
    EXPECT_EQ(n->Coord0[0], 1.0);

    Large_Displace = 1;
    initial("displace", 0, 0, 0, "grad", G, "range", 'x', -1, 3, 'y', -1, 2, 'z', -1, 3);
    EXPECT_EQ(n->Coord0[0], 1.5);      // rebased on Coord
    EXPECT_EQ(n->NodeVec5[0], 1.0);    // the displacement removed
    EXPECT_EQ(n->Displace()[0], 1.0);  // evaluated at the Coord0 before the rebase
    // Repeating the call shows that NodeVec5 accumulates: the displacement of 1.0 left by the
    // previous call is added to the 1.0 already there.
    initial("displace", 0, 0, 0, "grad", G, "range", 'x', -1, 3, 'y', -1, 2, 'z', -1, 3);
    EXPECT_EQ(n->NodeVec5[0], 2.0);
}

TEST_F(InitialConditions, WrongTypeRefusedExceptInAnEmptyGroupRange) {
    Stop_Cal = 0;
    // The type match is case-sensitive, but no element has a group from 50 to 60, so the bad name
    // goes unreported.
    initial("Stress", 1, 1, 1, Zero9, 50, 60);
    EXPECT_EQ(Stop_Cal, 0);
    EXPECT_TRUE(host.Messages().empty());
    initial("Stress", 1, 1, 1, Zero9, 0, 0);
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_EQ(Last_Message(),
              "Error. Only \"velocity\", \"displace\",\"fpp\", \"stress\" and \"tstress\" are allowed "
              "to initialize. Now the type is \"Stress\"\n");
    for (BlockElement* e : Elem_Vector) EXPECT_EQ(e->Stress[0], 0.0);
    TestSelection::Set(Selection_Nodes, {{0, 0}});
    // An abbreviated name is refused as well, even with a valid node selection.
    EXPECT_EQ(initial_by_sel("vel", 1, 1, 1, Zero9), -1);
}

TEST_F(InitialConditions, BySelectionUsesCurrentCoordsExceptDisplaceOnElements) {
    const double G[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    BlockNode* n = mesh.node(2);
    // Coord0 stays at 1.0, so a result of 1.25 or 1.0 tells which position was used.
    n->Coord()[0] = 1.25;
    TestSelection::Set(Selection_Nodes, {{0, 1}, {1, 0}});
    EXPECT_EQ(initial_by_sel("velocity", 0, 0, 0, G), 0);
    EXPECT_EQ(n->Velocity()[0], 1.25);
    TestSelection::Set(Selection_Elements, {{0, 0}});
    EXPECT_EQ(initial_by_sel("displace", 0, 0, 0, G), 0);
    EXPECT_EQ(n->Displace()[0], 1.0);
    EXPECT_EQ(initial_by_sel("stress", 4, 4, 4, Zero9), 0);
    EXPECT_EQ(Elem_Vector[0]->Stress[1], 4.0);
    EXPECT_EQ(Elem_Vector[1]->Stress[1], 0.0);
    TestSelection::Set(9, {});
    EXPECT_EQ(initial_by_sel("stress", 4, 4, 4, Zero9), -1);
    EXPECT_EQ(Last_Message(), "No such selection type, please check!");
}

TEST_F(InitialConditions, ClearStressByCylinderZeroesStressesAndSpringsInsideOnly) {
    for (BlockElement* e : Elem_Vector) {
        e->Stress[0] = 9.0;
        for (int c = 0; c < e->TotalSubCell; ++c) e->SubCells[c].Stress[0] = 9.0;
    }
    BlockElement* in = nullptr;
    BlockElement* out = nullptr;
    // The conditional picks which pointer to assign; out ends up as the last element that is not
    // the lower-left one.
    for (BlockElement* e : Elem_Vector) (e->Centroid[0] == 0.5 && e->Centroid[2] == 0.5 ? in : out) = e;
    ContactSpring* near = Spring_On(in, Face_Along(in, 2, 1.0));
    ContactSpring* far = Spring_On(out, Face_Along(out, 2, -1.0));
    near->Force[0] = far->Force[0] = 3.0;
    near->NormalDisp = far->NormalDisp = -1e-3;
    // Axis through the lower-left element's centroid.
    Clear_Stress(0.5, -1, 0.5, 0.5, 2, 0.5, 0, 0.1);
    for (BlockElement* e : Elem_Vector) {
        EXPECT_EQ(e->SubCells[0].Stress[0], e == in ? 0.0 : 9.0);
        EXPECT_EQ(e->Stress[0], e == in ? 0.0 : 9.0)
            << "the element's own stress is cleared with its sub-cells'";
    }
    EXPECT_EQ(near->Force[0], 0.0);
    // Clearing by cylinder resets the spring's force but leaves its displacement.
    EXPECT_EQ(near->NormalDisp, -1e-3);
    EXPECT_EQ(far->Force[0], 3.0) << "springs of elements outside the cylinder keep their forces";
    // No element is in group 7, so the stresses outside the cylinder survive this call; the call
    // without arguments then clears every element.
    Clear_Stress(7);
    EXPECT_EQ(Elem_Vector[1]->SubCells[0].Stress[0], 9.0);
    Clear_Stress();
    for (BlockElement* e : Elem_Vector) {
        EXPECT_EQ(e->SubCells[0].Stress[0], 0.0);
        EXPECT_EQ(e->Stress[0], 0.0);
    }
}

TEST_F(InitialConditions, BlockStateClearsFailureRecordsOnly) {
    BlockElement* e = Elem_Vector[0];
    e->State = 8;
    e->FailIter = 40;
    e->PlasticStrain[2] = 0.01;
    e->Stress[2] = -5.0;
    ContactSpring* s = Spring_On(e, 0);
    s->BrokenTypeNow = 3;
    s->BrokenTypeInit = 1;
    s->BrokenIter = 12;
    s->CrackIter = 30;
    s->ShearDisp1 = 1e-4;
    s->NormalDisp = -2e-4;
    // With this switch on, the normal displacement carries the pre-compression, so the reset drops
    // the shear part and keeps the normal one.
    Contact_Cal_Quantity = 1;
    Initial_Block_State();
    EXPECT_EQ(e->State, 0);
    // The iteration records go back to -1, not 0.
    EXPECT_EQ(e->FailIter, -1);
    EXPECT_EQ(e->PlasticStrain[2], 0.0);
    EXPECT_EQ(e->Stress[2], -5.0);
    EXPECT_EQ(s->BrokenTypeNow + s->BrokenTypeInit, 0);
    EXPECT_EQ(s->BrokenIter, -1);
    EXPECT_EQ(s->CrackIter, -1);
    EXPECT_EQ(s->ShearDisp1, 0.0);
    EXPECT_EQ(s->NormalDisp, -2e-4) << "the normal pre-compression is kept";
    // With the switch off, the same reset clears the normal displacement too.
    Contact_Cal_Quantity = 0;
    Initial_Block_State();
    EXPECT_EQ(s->NormalDisp, 0.0);
}

}  // namespace
